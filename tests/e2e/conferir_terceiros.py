#!/usr/bin/python3
"""Checks packages as a distributor would before handing them over: each has its bill of
materials beside it, valid against CycloneDX 1.5's published schema; it lists every file the
package holds, with its SHA-256; every part it names has its licence texts in the package; and
the parts found in the shipped files themselves are in it, at the versions inside the binaries:
the DLLs that the exes and DLLs import, and the version strings of what is linked in statically.

    conferir_terceiros.py <package>...          checks the packages (.deb, .zip, .msi, .exe)
    conferir_terceiros.py --provar <package>    also checks that each fault the check is for,
                                                made in a copy of the package's contents and bill
                                                of materials, is found

The schema is CycloneDX's own, from its npm package, which scripts/dependencias.sh keeps in
~/.cache/lancador (LANCADOR_CACHE); the validator is Debian's python3-jsonschema.
"""
import copy
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import jsonschema

CACHE = os.environ.get("LANCADOR_CACHE") or os.path.join(
    os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "lancador")
ESQUEMAS = os.path.join(CACHE, "cyclonedx-library-10.3.0", "package", "res", "schema")
SBOM_DA_PASTA = "RelLicensaCliente.cdx.json"

# Version strings that parts linked in statically leave in a binary: the part's reference in the
# bill of materials (its end, after the file's; a source package's name may end in its release,
# postgresql-15) and the pattern whose first group is the version.
ASSINATURAS = [
    ("qt6-base", rb"Qt (\d+\.\d+\.\d+) \((?:[\w-]+ )+build"),
    ("qt6-base/zlib", rb"(?:de|in)flate (\d+\.\d+\.\d+) Copyright"),
    ("qt6-base/libpng", rb"libpng version (\d+\.\d+\.\d+)"),
    ("qt6-base/pcre2", rb"\b(10\.\d+) 20\d\d-\d\d-\d\d\x00"),
    ("openssl", rb"OpenSSL (\d+\.\d+\.\d+) +\d+ \w+ 20\d\d"),
    ("gcc-runtime", rb"GCC: \(GNU\) (\d+)[.-]"),
]
# Parts that name themselves in a DLL's version resource: its ProductName, and the part's
# reference.
PRODUTOS = {"PostgreSQL": "postgresql"}


def falhar(mensagem):
    sys.exit("conferir_terceiros.py: " + mensagem)


def sha256(caminho):
    with open(caminho, "rb") as arquivo:
        return hashlib.sha256(arquivo.read()).hexdigest()


def validador():
    if not os.path.isdir(ESQUEMAS):
        falhar("CycloneDX's schema is not in %s: run scripts/dependencias.sh" % ESQUEMAS)
    esquemas = {}
    for caminho in glob.glob(os.path.join(ESQUEMAS, "*.schema.json")):
        with open(caminho, encoding="utf-8") as arquivo:
            esquemas["http://cyclonedx.org/schema/" + os.path.basename(caminho)] = json.load(arquivo)
    bom = esquemas["http://cyclonedx.org/schema/bom-1.5.SNAPSHOT.schema.json"]
    resolvedor = jsonschema.RefResolver("http://cyclonedx.org/schema/bom-1.5.schema.json", bom,
                                        store=esquemas)
    spdx = set(esquemas["http://cyclonedx.org/schema/spdx.SNAPSHOT.schema.json"]["enum"])
    return jsonschema.Draft7Validator(bom, resolver=resolvedor), spdx


def desempacotar(pacote, destino):
    if pacote.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", pacote, destino], check=True)
    elif pacote.endswith(".zip"):
        with zipfile.ZipFile(pacote) as arquivo:
            arquivo.extractall(destino)
    elif pacote.endswith(".msi"):
        subprocess.run(["msiextract", "-C", destino, pacote], check=True, capture_output=True)
    elif pacote.endswith(".exe"):
        # The front end holds the MSI, which holds the program's folder.
        sete = shutil.which("7zz") or shutil.which("7z")
        subprocess.run([sete, "x", "-o" + destino + "/frente", pacote], check=True,
                       capture_output=True)
        for msi in glob.glob(destino + "/frente/**/*.msi", recursive=True):
            desempacotar(msi, destino + "/msi")
    else:
        falhar("a package of an unknown kind: " + pacote)


def arquivos_em(pasta):
    return {os.path.relpath(os.path.join(raiz, nome), pasta).replace(os.sep, "/")
            for raiz, _, nomes in os.walk(pasta) for nome in nomes
            if not os.path.islink(os.path.join(raiz, nome))}


def versao_de_origem(versao):
    """The upstream version in a Debian version: 1:6.4.2+dfsg-10 -> 6.4.2."""
    versao = versao.split(":", 1)[-1]
    versao = versao.rsplit("-", 1)[0] if "-" in versao else versao
    return re.split(r"[+~]", versao)[0]


def partes(componente):
    yield componente
    for parte in componente.get("components", []):
        yield from partes(parte)


def importacoes(caminho):
    with open(caminho, "rb") as arquivo:
        if arquivo.read(2) != b"MZ":
            return []
    saida = subprocess.run(["objdump", "-p", caminho], check=True, capture_output=True,
                           text=True).stdout
    return re.findall(r"DLL Name: (\S+)", saida)


def identificador(ref):
    """A part's own reference, without the file's that holds it: 'qt6-base/zlib'."""
    return ref.rsplit(":", 1)[-1]


def conferir_parte(onde, parte, programa, spdx):
    """Each licence text the part names is in the package, and its licence is an SPDX one."""
    achados = []
    textos = [p["value"] for p in parte.get("properties", [])
              if p["name"] == "rellicensacliente:licenca"]
    if not textos:
        achados.append("%s: %s has no licence text" % (onde, parte["name"]))
    for texto in textos:
        caminho = os.path.join(programa, texto)
        if not os.path.isfile(caminho) or os.path.getsize(caminho) == 0:
            achados.append("%s: the licence text %s of %s is not in the package"
                           % (onde, texto, parte["name"]))
    for licenca in parte.get("licenses", []):
        for termo in re.findall(r"[\w.+-]+", licenca.get("expression", "")):
            if termo not in ("AND", "OR", "WITH", *spdx) and not termo.startswith("LicenseRef-"):
                achados.append("%s: %s's licence %s is no SPDX identifier"
                               % (onde, parte["name"], termo))
    return achados


def versoes_diferem(achada, listada):
    """A version found in a binary against the bill of materials': GCC's gives its major only."""
    origem = versao_de_origem(listada or "")
    return not (origem == achada or origem.startswith(achada + "."))


def valor_no_recurso(conteudo, chave):
    """A string of a Windows binary's version resource (UTF-16, after its key and padding)."""
    marca = (chave + "\0").encode("utf-16-le")
    inicio = conteudo.find(marca)
    if inicio < 0:
        return None
    inicio += len(marca)
    while conteudo[inicio:inicio + 2] == b"\0\0":
        inicio += 2
    fim = inicio
    while conteudo[fim:fim + 2] not in (b"\0\0", b""):
        fim += 2
    return conteudo[inicio:fim].decode("utf-16-le")


def versoes_no_recurso(conteudo):
    """(part, version) from a Windows binary's version resource, for the parts in PRODUTOS."""
    produto = valor_no_recurso(conteudo, "ProductName")
    if produto in PRODUTOS:
        yield PRODUTOS[produto], valor_no_recurso(conteudo, "ProductVersion")


def e_a_parte(parte, ref):
    """Whether a part of the bill of materials is the one a version string names."""
    ident = identificador(parte["bom-ref"])
    if ref == "gcc-runtime":
        return parte["name"].startswith("GCC")
    return ident == ref or re.fullmatch(re.escape(ref) + r"-[\d.]+", ident) is not None


def conferir_binario(nome, conteudo, contidos):
    """The parts whose version strings the file holds are listed in it, at those versions."""
    achados = []
    achadas = {(ref, m.decode()) for ref, padrao in ASSINATURAS
               for m in re.findall(padrao, conteudo)}
    if conteudo[:2] == b"MZ":
        achadas |= set(versoes_no_recurso(conteudo))
    for ref, versao in sorted(achadas):
        candidatos = [p for p in contidos if e_a_parte(p, ref)]
        if not candidatos:
            achados.append("%s holds %s %s, which its bill of materials does not list"
                           % (nome, ref, versao))
        elif all(versoes_diferem(versao, p.get("version")) for p in candidatos):
            achados.append("%s holds %s %s, its bill of materials says %s"
                           % (nome, ref, versao, ", ".join(p.get("version", "none")
                                                            for p in candidatos)))
    return achados


def problemas(bom, pacote, raiz, validar, spdx):
    """What is wrong with a package unpacked at raiz (or a program's folder, without pacote) and
    its bill of materials: a list of sentences, empty when nothing is."""
    achados = [("the bill of materials is not valid CycloneDX 1.5: %s at %s"
                % (erro.message[:200], "/".join(map(str, erro.absolute_path))))
               for erro in validar.iter_errors(bom)][:5]
    if achados:
        return achados
    principal = bom["metadata"]["component"]
    if pacote and principal.get("hashes", [{}])[0].get("content") != sha256(pacote):
        achados.append("the bill of materials gives another SHA-256 for the package")
    listados = {a["name"]: a for a in bom["components"]}
    # The names are relative to the package's root, or to the program's folder in it.
    candidatas = [raiz] + [os.path.dirname(c) for c in
                           glob.glob(raiz + "/**/" + SBOM_DA_PASTA, recursive=True)]
    base = next((c for c in candidatas
                 if all(os.path.isfile(os.path.join(c, n)) for n in listados)), None)
    if base is None:
        return achados + ["files the bill of materials lists are not in the package"]
    licencas = glob.glob(raiz + "/**/licencas/", recursive=True)
    if not licencas:
        return achados + ["the package holds no licencas/ folder"]
    programa = os.path.dirname(os.path.dirname(licencas[0]))
    presentes = arquivos_em(base) - ({SBOM_DA_PASTA} if pacote is None else set())
    for nome in sorted(presentes - set(listados)):
        achados.append("%s is in the package but not in its bill of materials" % nome)
    minusculas = [nome.lower() for nome in listados]
    for nome in sorted(listados):
        if minusculas.count(nome.lower()) > 1:
            achados.append("%s: another file's name differs only in case (one file on Windows)"
                           % nome)
    for parte in principal.get("components", []):
        achados += conferir_parte(principal["name"], parte, programa, spdx)
    for nome, arquivo in sorted(listados.items()):
        caminho = os.path.join(base, nome)
        with open(caminho, "rb") as binario:
            conteudo = binario.read()
        if arquivo["hashes"][0]["content"] != hashlib.sha256(conteudo).hexdigest():
            achados.append("%s: another SHA-256 than the bill of materials gives" % nome)
        contidos = [p for c in arquivo.get("components", []) for p in partes(c)]
        if conteudo[:2] == b"MZ" or conteudo[:4] == b"\x7fELF" or nome.endswith(".jar"):
            if not contidos:
                achados.append("%s is a program or library the bill of materials gives no "
                               "part for" % nome)
        for parte in contidos:
            achados += conferir_parte(nome, parte, programa, spdx)
        # A DLL that a shipped exe or DLL imports from its own folder is a part too.
        for dll in importacoes(caminho):
            vizinha = os.path.normpath(os.path.join(os.path.dirname(nome), dll))
            if os.path.isfile(os.path.join(base, vizinha)) and vizinha not in listados:
                achados.append("%s imports %s, which the bill of materials does not list"
                               % (nome, vizinha))
        achados += conferir_binario(nome, conteudo, contidos)
    return achados


def conferir(pacote, bom, raiz, validar, spdx):
    """The package's problems, and those of the bill of materials in its program's folder."""
    achados = problemas(bom, pacote, raiz, validar, spdx)
    internos = glob.glob(raiz + "/**/" + SBOM_DA_PASTA, recursive=True)
    if not internos and pacote.endswith((".deb", ".zip", ".msi", ".exe")) and \
            not os.path.basename(pacote).startswith("rellicensacliente-demonstracao"):
        achados.append("the program's folder holds no bill of materials")
    for interno in internos:
        with open(interno, encoding="utf-8") as arquivo:
            achados += ["in the program's folder: " + a for a in
                        problemas(json.load(arquivo), None, os.path.dirname(interno), validar,
                                  spdx)]
    return achados


def primeira(bom, condicao):
    """The first part, in any file, for which condicao holds."""
    return next(p for a in bom["components"] for c in a.get("components", []) for p in partes(c)
                if condicao(p))


def faltas(bom):
    """The faults the check is for, each as (what it is, a function that makes it in a copy of
    the bill of materials and of the unpacked package), for those this package can have."""
    def sem_texto(b, r):
        texto = primeira(b, lambda p: p.get("properties"))["properties"][-1]["value"]
        os.remove(glob.glob(r + "/**/" + texto, recursive=True)[0])
        b["components"] = [a for a in b["components"] if not a["name"].endswith(texto)]

    def sem_parte(b, r):
        for arquivo in b["components"]:
            if arquivo.get("components"):
                arquivo["components"] = []
                return

    def outra_versao(b, r):
        primeira(b, lambda p: p["bom-ref"].endswith(":qt6-base"))["version"] = "6.4.1+dfsg-1"

    def arquivo_mudado(b, r):
        with open(glob.glob(r + "/**/licencas/*/*", recursive=True)[0], "a") as arquivo:
            arquivo.write("\n")

    def sem_zlib(b, r):
        qt = primeira(b, lambda p: p["bom-ref"].endswith(":qt6-base"))
        qt["components"] = [p for p in qt["components"] if not p["bom-ref"].endswith("/zlib")]

    def fora_do_esquema(b, r):
        b["components"][0]["hashes"][0]["alg"] = "SHA-0"

    lista = [("a licence text left out", sem_texto), ("a file's parts left out", sem_parte),
             ("a file changed after the bill of materials was made", arquivo_mudado),
             ("a bill of materials outside the schema", fora_do_esquema)]
    if any(p["bom-ref"].endswith(":qt6-base") for a in bom["components"]
           for p in a.get("components", [])):
        lista += [("another version of Qt than the one inside the program", outra_versao),
                  ("the zlib inside Qt left out", sem_zlib)]
    return lista


def main():
    provar = sys.argv[1:2] == ["--provar"]
    pacotes = sys.argv[2:] if provar else sys.argv[1:]
    if not pacotes:
        sys.exit(__doc__)
    validar, spdx = validador()
    falhou = False
    for pacote in pacotes:
        if not os.path.isfile(pacote + ".cdx.json"):
            print("%s: no bill of materials beside it" % os.path.basename(pacote))
            falhou = True
            continue
        with open(pacote + ".cdx.json", encoding="utf-8") as arquivo:
            bom = json.load(arquivo)
        with tempfile.TemporaryDirectory() as trabalho:
            raiz = os.path.join(trabalho, "pacote")
            desempacotar(pacote, raiz)
            achados = conferir(pacote, bom, raiz, validar, spdx)
            for achado in achados:
                print("%s: %s" % (os.path.basename(pacote), achado))
            falhou |= bool(achados)
            print("%s: %s" % (os.path.basename(pacote), "FAULTS" if achados else "sound"))
            if not provar or achados:
                continue
            for descricao, fazer in faltas(bom):
                copia_do_bom, copia = copy.deepcopy(bom), os.path.join(trabalho, "copia")
                shutil.rmtree(copia, ignore_errors=True)
                shutil.copytree(raiz, copia, symlinks=True)
                fazer(copia_do_bom, copia)
                achados = problemas(copia_do_bom, pacote, copia, validar, spdx)
                print("  %s: %s" % (descricao, achados[0] if achados else "NOT FOUND"))
                falhou |= not achados
    sys.exit(1 if falhou else 0)


if __name__ == "__main__":
    main()
