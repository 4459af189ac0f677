#!/usr/bin/python3
"""The third-party parts a package carries: their licences and notices, and its bill of materials.

    terceiros.py licencas <output folder> [--fonte <Debian source package folder>]...
                 [--qt <Qt prefix>] [--pe <MinGW-w64 C++ compiler>]
        writes <output folder>/licencas/, the folder that goes into the program's folder, and
        <output folder>/componentes.json, what `sbom` reads: each part's name, version, licence,
        supplier, source and the files of the program's folder that hold it.
        - Each --fonte is a folder holding a Debian source package (.dsc and its files) that a
          library shipped with the program was built from: its debian/copyright and licence
          files are taken from the unpacked source.
        - --qt names the prefix of that static Qt, whose configuration says which of the parts
          Qt bundles (zlib, libpng, FreeType, ...) were built in; their notices are Qt's own
          (qt_attribution.json and the licence files it names).
        - --pe says the program is a Windows one, linked by that MinGW-w64 compiler: the
          runtime it links into every exe and DLL (libstdc++, libgcc, the C runtime start-up,
          winpthreads), and the NSIS stub of the front end, are taken from the Debian packages
          installed here, with their copyright files.
    terceiros.py sbom <componentes.json> <folder> <output.json> [--pacote <file>]
                 [--programa <the program's folder in it>] [--versao <version>]
        writes a CycloneDX 1.5 bill of materials (JSON) of the folder's files, each with its
        SHA-256 and the parts it holds. With --pacote, it describes that package (its SHA-256)
        as holding the folder; without, the folder itself (the copy that goes into it). The
        folder is the program's, or, with --programa, holds it there (a Debian package's tree).
        The version is the product's unless given.

Nothing here is written by hand but the program's own licence (instaladores/licenca.txt) and, per
source package, the SPDX expression and supplier of its licence (FONTES below).
"""
import argparse
import datetime
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
import uuid

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.normpath(os.path.join(AQUI, ".."))
with open(os.path.join(RAIZ, "produto.json"), encoding="utf-8") as produto:
    PRODUTO = json.load(produto)
PROGRAMA = "RelLicensaCliente"
VISOR = PROGRAMA + "-demonstracao"
# Debian's copyright file of a part, under a name that no upstream licence file (COPYRIGHT) takes
# on Windows, whose file names ignore case.
COPYRIGHT_DEBIAN = "debian-copyright.txt"

# Per source package: the licence of what the program ships from it, as an SPDX expression (the
# parts under other licences that Qt bundles are listed apart, from Qt's own notices), its
# supplier, the files of the program's folder that hold it, and its licence files in the
# unpacked source besides debian/copyright.
FONTES = {
    "qt6-base": {
        "nome": "Qt Base (Core, Gui, Widgets)",
        "licenca": "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only",
        "fornecedor": "The Qt Company",
        "arquivos": [PROGRAMA + ".exe"],
        "textos": ["LICENSES/LGPL-3.0-only.txt", "LICENSES/GPL-2.0-only.txt",
                   "LICENSES/GPL-3.0-only.txt", "LICENSES/Qt-GPL-exception-1.0.txt"],
    },
    "openssl": {
        "nome": "OpenSSL",
        "licenca": "Apache-2.0",
        "fornecedor": "The OpenSSL Project",
        "arquivos": ["DLL/lib/libssl-3-x64.dll", "DLL/lib/libcrypto-3-x64.dll"],
        "textos": ["LICENSE.txt"],
    },
    "postgresql": {
        "nome": "PostgreSQL client library (libpq)",
        "licenca": "PostgreSQL",
        "fornecedor": "The PostgreSQL Global Development Group",
        "arquivos": ["DLL/lib/libpq.dll"],
        "textos": ["COPYRIGHT"],
    },
}
# The MinGW-w64 toolchain's parts linked into every exe and DLL it makes, by the file the linker
# takes them from; and the NSIS stub at the head of the front end. Their Debian packages'
# copyright files hold their licence texts or name those in /usr/share/common-licenses.
RUNTIME_MINGW = {
    "libstdc++.a": ("GCC runtime libraries (libstdc++, libgcc)", "GPL-3.0-or-later WITH GCC-exception-3.1",
                    "Free Software Foundation"),
    "crt2.o": ("MinGW-w64 C runtime start-up and winpthreads", "ZPL-2.1 AND MIT AND BSD-3-Clause",
               "The MinGW-w64 project"),
}
STUB_NSIS = ("NSIS installer stub (with its LZMA decoder)", "Zlib AND CPL-1.0", "NSIS contributors")

# The parts Qt bundles that its sources name but that this build cannot hold: code for other
# platforms, and code behind a feature of Qt's, which the build's configuration says is on or off.
QT_DE_OUTRAS_PLATAFORMAS = {
    "android-native-style", "android-gradle-wrapper", "forkfd", "qeventdispatcher_cf", "pixman",
    "vera_font", "dejayvu",
}
# By the start of the part's Id, in lower case: every Vulkan part (the allocator, the API
# registry) needs Qt's Vulkan feature, every OpenGL header its OpenGL one.
QT_POR_RECURSO = {
    "libjpeg": "jpeg", "md4c": "textmarkdownreader", "vulkan": "vulkan", "opengl": "opengl",
    "libpsl": "publicsuffix_qt",
}


def recurso_da_parte(ident):
    """The feature of Qt's that a bundled part needs, None when it needs none."""
    return next((recurso for inicio, recurso in QT_POR_RECURSO.items()
                 if ident.lower().startswith(inicio)), None)
# Where the modules this program links keep their parts' notices.
QT_PASTAS = ["src/3rdparty", "src/corelib", "src/gui", "src/widgets",
             "src/plugins/platforms/windows"]


def falhar(mensagem):
    sys.exit("terceiros.py: " + mensagem)


def executar(*comando, **opcoes):
    resultado = subprocess.run(comando, capture_output=True, text=True, **opcoes)
    if resultado.returncode != 0:
        falhar("%s failed:\n%s%s" % (" ".join(comando), resultado.stdout, resultado.stderr))
    return resultado.stdout


def campos_dsc(pasta):
    dscs = glob.glob(os.path.join(pasta, "*.dsc"))
    if len(dscs) != 1:
        falhar("%s should hold one .dsc, holds %d" % (pasta, len(dscs)))
    campos = {}
    with open(dscs[0], encoding="utf-8") as dsc:
        for linha in dsc:
            chave, _, valor = linha.partition(":")
            if valor and not linha[0].isspace() and chave in ("Source", "Version"):
                campos[chave] = valor.strip()
    return dscs[0], campos["Source"], campos["Version"]


def endereco_da_fonte(pacote, versao):
    """Where Debian keeps every version of a source package for good."""
    return "https://snapshot.debian.org/package/%s/%s/" % (pacote, urllib.parse.quote(versao))


def copiar(origem, destino):
    os.makedirs(os.path.dirname(destino), exist_ok=True)
    shutil.copyfile(origem, destino)


def recursos_do_qt(prefixo):
    """The features of the static Qt at prefix, on (True) or off (False), from its headers."""
    recursos = {}
    for cabecalho in glob.glob(os.path.join(prefixo, "include", "*", "qt*-config*.h")):
        with open(cabecalho, encoding="utf-8") as texto:
            for nome, valor in re.findall(r"#define QT_FEATURE_(\w+) (-?1)\b", texto.read()):
                recursos[nome] = valor == "1"
    if not recursos:
        falhar("no feature of Qt found in %s/include" % prefixo)
    return recursos


def partes_do_qt(fonte, recursos, licencas, base):
    """The parts Qt bundles that this build holds, with their notices copied under base."""
    partes = []
    for pasta in QT_PASTAS:
        for raiz, subpastas, nomes in os.walk(os.path.join(fonte, pasta)):
            subpastas.sort()
            if "qt_attribution.json" not in nomes:
                continue
            with open(os.path.join(raiz, "qt_attribution.json"), encoding="utf-8") as arquivo:
                # Some notices keep line breaks inside their strings.
                atribuicoes = json.loads(arquivo.read(), strict=False)
            for parte in atribuicoes if isinstance(atribuicoes, list) else [atribuicoes]:
                ident = parte["Id"]
                recurso = recurso_da_parte(ident)
                if ident in QT_DE_OUTRAS_PLATAFORMAS or ident.startswith("xcb"):
                    continue
                if recurso is not None and not recursos.get(recurso, False):
                    continue
                pasta_da_parte = os.path.join(base, "terceiros", ident)
                textos = []
                nomes_das_licencas = parte.get("LicenseFiles") or (
                    [parte["LicenseFile"]] if parte.get("LicenseFile") else [])
                for nome in nomes_das_licencas:
                    destino = os.path.join(pasta_da_parte, os.path.basename(nome))
                    copiar(os.path.join(raiz, nome), os.path.join(licencas, destino))
                    textos.append(destino)
                aviso = os.path.join(pasta_da_parte, "ATRIBUICAO.txt")
                os.makedirs(os.path.join(licencas, pasta_da_parte), exist_ok=True)
                with open(os.path.join(licencas, aviso), "w", encoding="utf-8") as saida:
                    for campo in ("Name", "Version", "License", "LicenseId", "Copyright",
                                  "Homepage", "DownloadLocation"):
                        if parte.get(campo):
                            saida.write("%s: %s\n" % (campo, str(parte[campo]).strip()))
                partes.append({
                    "ref": "qt6-base/" + ident,
                    "nome": parte["Name"],
                    "versao": parte.get("Version"),
                    "licenca": parte.get("LicenseId") or parte.get("License"),
                    "textos": [aviso] + textos,
                })
                if ident == "freetype":
                    # The FreeType License asks for this credit in the documentation.
                    ano = max(re.findall(r"\b(?:19|20)\d\d\b", parte.get("Copyright", "")))
                    partes[-1]["credito"] = ("Portions of this software are copyright © %s The "
                                             "FreeType Project (www.freetype.org). All rights "
                                             "reserved." % ano)
    return partes


def componente_de_fonte(pasta, licencas, prefixo_qt):
    """A library built from the Debian source package in pasta, its texts copied into
    licencas."""
    dsc, pacote, versao = campos_dsc(pasta)
    familia = "postgresql" if pacote.startswith("postgresql") else pacote
    if familia not in FONTES:
        falhar("no licence is known for the source package %s (FONTES)" % pacote)
    dados = FONTES[familia]
    with tempfile.TemporaryDirectory() as trabalho:
        fonte = os.path.join(trabalho, "fonte")
        executar("dpkg-source", "--no-check", "--no-copy", "-x", dsc, fonte)
        textos = [os.path.join(pacote, COPYRIGHT_DEBIAN)]
        copiar(os.path.join(fonte, "debian", "copyright"), os.path.join(licencas, textos[0]))
        for nome in dados["textos"]:
            destino = os.path.join(pacote, os.path.basename(nome))
            copiar(os.path.join(fonte, nome), os.path.join(licencas, destino))
            textos.append(destino)
        partes = []
        if familia == "qt6-base":
            if not prefixo_qt:
                falhar("Qt's prefix (--qt) is needed to tell which of its parts it holds")
            partes = partes_do_qt(fonte, recursos_do_qt(prefixo_qt), licencas, pacote)
    return {
        "ref": pacote, "nome": dados["nome"], "versao": versao, "licenca": dados["licenca"],
        "fornecedor": dados["fornecedor"], "arquivos": dados["arquivos"], "textos": textos,
        "purl": "pkg:deb/debian/%s@%s?arch=source" % (pacote, urllib.parse.quote(versao)),
        "fonte": endereco_da_fonte(pacote, versao), "partes": partes,
    }


def pacote_instalado(arquivo):
    """The Debian package that installed arquivo, its version and its source package's."""
    dono = executar("dpkg-query", "-S", os.path.realpath(arquivo)).split(":")[0]
    campos = executar("dpkg-query", "-W", "-f=${Version}\t${source:Package}\t${source:Version}",
                      dono).split("\t")
    return dono, campos[0], campos[1], campos[2]


def componente_instalado(arquivo, nome, licenca, fornecedor, arquivos, licencas):
    """A part taken from a Debian package installed here, with its copyright file, and the
    common licence texts that file refers to."""
    dono, versao, fonte, versao_da_fonte = pacote_instalado(arquivo)
    copyright = "/usr/share/doc/%s/copyright" % dono
    textos = [os.path.join(dono, COPYRIGHT_DEBIAN)]
    copiar(copyright, os.path.join(licencas, textos[0]))
    with open(copyright, encoding="utf-8") as texto:
        comuns = sorted(set(re.findall(r"/usr/share/common-licenses/([\w.+-]+)", texto.read())))
    for comum in comuns:
        if os.path.isfile("/usr/share/common-licenses/" + comum):
            textos.append(os.path.join(dono, comum))
            copiar("/usr/share/common-licenses/" + comum, os.path.join(licencas, textos[-1]))
    return {
        "ref": dono, "nome": nome, "versao": versao, "licenca": licenca, "fornecedor": fornecedor,
        "arquivos": arquivos, "textos": textos,
        "purl": "pkg:deb/debian/%s@%s?arch=amd64" % (dono, urllib.parse.quote(versao)),
        "fonte": endereco_da_fonte(fonte, versao_da_fonte), "partes": [],
    }


def nossos(licencas, windows):
    """The program, and the stand-in viewer with its report definition that only the
    demonstration carries (its licence text comes with it: cmake/Licencas.cmake)."""
    copiar(os.path.join(AQUI, "licenca.txt"), os.path.join(licencas, PROGRAMA, "LICENCA.txt"))
    comum = {"versao": PRODUTO["versao"], "licenca": "LicenseRef-" + PROGRAMA,
             "fornecedor": PRODUTO["editor"], "partes": []}
    return [
        dict(comum, ref=PROGRAMA, nome=PRODUTO["nome"],
             arquivos=[PROGRAMA + (".exe" if windows else "")],
             textos=[os.path.join(PROGRAMA, "LICENCA.txt")]),
        dict(comum, ref=VISOR, nome="Visualizador de relatórios substituto (demonstração)",
             arquivos=["jasperviewer.jar", "relatorios/"],
             textos=[os.path.join(VISOR, "LICENCA.txt")]),
    ]


def indice(componentes):
    """LEIA-ME.txt: which part is in which file, under which licence, with which texts."""
    linhas = ["Licenças do %s e das partes de terceiros que ele contém" % PRODUTO["nome"], ""]

    def descrever(componente, recuo):
        espaco = " " * recuo
        linhas.append("%s%s %s" % (espaco, componente["nome"], componente.get("versao") or ""))
        linhas.append("%s  licença: %s" % (espaco, componente.get("licenca") or "(ver o aviso)"))
        if componente.get("fonte"):
            linhas.append("%s  fonte: %s" % (espaco, componente["fonte"]))
        if "arquivos" in componente:
            linhas.append("%s  em: %s" % (espaco, ", ".join(componente["arquivos"])
                                          or "o instalador .exe, não a pasta do programa"))
        linhas.append("%s  textos: %s" % (espaco, ", ".join(componente["textos"])))
        if componente.get("credito"):
            linhas.append("%s  %s" % (espaco, componente["credito"]))
        for parte in componente.get("partes", []):
            descrever(parte, recuo + 4)
    for componente in componentes:
        descrever(componente, 0)
        linhas.append("")
    return "\n".join(linhas)


def licencas(argumentos):
    saida = os.path.abspath(argumentos.saida)
    pasta = os.path.join(saida, "licencas")
    shutil.rmtree(pasta, ignore_errors=True)
    componentes = nossos(pasta, bool(argumentos.pe))
    for fonte in argumentos.fonte:
        componentes.append(componente_de_fonte(fonte, pasta, argumentos.qt))
    if argumentos.pe:
        ligados = ["*.exe", "*.dll"]
        for arquivo, (nome, licenca, fornecedor) in RUNTIME_MINGW.items():
            caminho = executar(argumentos.pe, "-print-file-name=" + arquivo).strip()
            componentes.append(componente_instalado(caminho, nome, licenca, fornecedor, ligados,
                                                    pasta))
        stub = "/usr/share/nsis/Stubs/lzma-x86-unicode"
        # The stub is in the front end only, not in the program's folder.
        componentes.append(componente_instalado(stub, *STUB_NSIS, [], pasta))
    with open(os.path.join(pasta, "LEIA-ME.txt"), "w", encoding="utf-8") as leia:
        leia.write(indice(componentes))
    for raiz, _, nomes in os.walk(pasta):
        if len({nome.lower() for nome in nomes}) != len(nomes):
            falhar("%s holds files whose names differ only in case, one file on Windows: %s"
                   % (raiz, ", ".join(sorted(nomes))))
    with open(os.path.join(saida, "componentes.json"), "w", encoding="utf-8") as manifesto:
        json.dump(componentes, manifesto, ensure_ascii=False, indent=1)


def sha256(caminho):
    resumo = hashlib.sha256()
    with open(caminho, "rb") as arquivo:
        for bloco in iter(lambda: arquivo.read(1 << 20), b""):
            resumo.update(bloco)
    return resumo.hexdigest()


def licenca_cdx(expressao):
    """A licence in CycloneDX's form: an SPDX expression, or a name where the source's notice
    gives one that is not."""
    if re.fullmatch(r"[A-Za-z0-9.+-]+( (AND|OR|WITH) [A-Za-z0-9.+-]+)*", expressao or ""):
        return [{"expression": expressao}]
    return [{"license": {"name": expressao or "NOASSERTION"}}]


def cdx(componente, ref_pai=""):
    ref = ref_pai + componente["ref"]
    saida = {"type": "application" if componente["ref"] in (PROGRAMA, VISOR) else "library",
             "bom-ref": ref, "name": componente["nome"]}
    if componente.get("versao"):
        saida["version"] = componente["versao"]
    if componente.get("fornecedor"):
        saida["supplier"] = {"name": componente["fornecedor"]}
    saida["licenses"] = licenca_cdx(componente.get("licenca"))
    if componente.get("purl"):
        saida["purl"] = componente["purl"]
    if componente.get("fonte"):
        saida["externalReferences"] = [{"type": "distribution", "url": componente["fonte"],
                                       "comment": "Debian source package"}]
    saida["properties"] = [{"name": "rellicensacliente:licenca", "value": "licencas/" + texto}
                           for texto in componente["textos"]]
    if componente.get("partes"):
        saida["components"] = [cdx(parte, ref + ":") for parte in componente["partes"]]
    return saida


def arquivos_da_pasta(pasta, excluir):
    for raiz, subpastas, nomes in os.walk(pasta):
        subpastas.sort()
        for nome in sorted(nomes):
            caminho = os.path.join(raiz, nome)
            relativo = os.path.relpath(caminho, pasta).replace(os.sep, "/")
            if os.path.abspath(caminho) != excluir and not os.path.islink(caminho):
                yield relativo, caminho


def contem(componente, relativo, programa):
    """Whether the file holds the part: its files are named by their path in the program's
    folder, by "*.<extension>" at any depth, or by "<folder>/" for all a folder holds."""
    if programa:
        if not relativo.startswith(programa + "/"):
            return False
        relativo = relativo[len(programa) + 1:]
    for modelo in componente["arquivos"]:
        if modelo == relativo or (modelo.startswith("*") and relativo.endswith(modelo[1:])) or \
                (modelo.endswith("/") and relativo.startswith(modelo)):
            return True
    return False


def importacoes(caminho):
    """The DLLs a Windows exe or DLL imports, by name, from its import table; none for others."""
    with open(caminho, "rb") as arquivo:
        if arquivo.read(2) != b"MZ":
            return []
    return re.findall(r"DLL Name: (\S+)", executar("objdump", "-p", caminho))


def sbom(argumentos):
    with open(argumentos.componentes, encoding="utf-8") as manifesto:
        componentes = json.load(manifesto)
    saida = os.path.abspath(argumentos.saida)
    presentes = list(arquivos_da_pasta(os.path.abspath(argumentos.pasta), saida))
    arquivos = []
    for relativo, caminho in presentes:
        arquivo = {"type": "file", "bom-ref": "arquivo:" + relativo, "name": relativo,
                   "hashes": [{"alg": "SHA-256", "content": sha256(caminho)}]}
        donos = [c for c in componentes if contem(c, relativo, argumentos.programa)]
        if donos:
            arquivo["components"] = [cdx(c, "arquivo:%s:" % relativo) for c in donos]
        arquivos.append(arquivo)
    # A DLL that an exe or DLL imports is looked for in its own folder first.
    dependencias = []
    por_caminho = {a["name"].lower(): a["bom-ref"] for a in arquivos}
    for relativo, caminho in presentes:
        pasta = os.path.dirname(relativo)
        usadas = [por_caminho[os.path.join(pasta, dll).lower()] for dll in importacoes(caminho)
                  if os.path.join(pasta, dll).lower() in por_caminho]
        if usadas:
            dependencias.append({"ref": "arquivo:" + relativo, "dependsOn": usadas})
    versao = argumentos.versao or PRODUTO["versao"]
    if argumentos.pacote:
        principal = {"type": "file", "bom-ref": "pacote", "name": os.path.basename(argumentos.pacote),
                     "version": versao,
                     "hashes": [{"alg": "SHA-256", "content": sha256(argumentos.pacote)}]}
        # Parts of the package outside the program's folder (the front end's stub).
        if argumentos.pacote.endswith(".exe"):
            principal["components"] = [cdx(c, "pacote:") for c in componentes if not c["arquivos"]]
    else:
        principal = {"type": "application", "bom-ref": "pasta", "name": PROGRAMA,
                     "version": versao}
    principal["supplier"] = {"name": PRODUTO["editor"]}
    bom = {
        "bomFormat": "CycloneDX", "specVersion": "1.5",
        "serialNumber": "urn:uuid:" + str(uuid.uuid4()), "version": 1,
        "metadata": {
            "timestamp": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
            "component": principal,
        },
        # The package or folder holds its files, each file the parts nested in it; a file
        # depends on the DLLs it imports.
        "components": arquivos,
        "dependencies": dependencias,
    }
    with open(saida, "w", encoding="utf-8") as arquivo:
        json.dump(bom, arquivo, ensure_ascii=False, indent=1)
        arquivo.write("\n")


def main():
    analisador = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    comandos = analisador.add_subparsers(dest="comando", required=True)
    para_licencas = comandos.add_parser("licencas")
    para_licencas.add_argument("saida")
    para_licencas.add_argument("--fonte", action="append", default=[])
    para_licencas.add_argument("--qt")
    para_licencas.add_argument("--pe")
    para_sbom = comandos.add_parser("sbom")
    para_sbom.add_argument("componentes")
    para_sbom.add_argument("pasta")
    para_sbom.add_argument("saida")
    para_sbom.add_argument("--pacote")
    para_sbom.add_argument("--programa")
    para_sbom.add_argument("--versao")
    argumentos = analisador.parse_args()
    {"licencas": licencas, "sbom": sbom}[argumentos.comando](argumentos)


if __name__ == "__main__":
    main()
