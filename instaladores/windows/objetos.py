#!/usr/bin/python3
"""The kit that relinks the Windows program with another Qt: the program's own object files and
static libraries, as the build linked them, with the command that linked them.

    objetos.py <build tree> <Qt prefix> <output .zip>

The program links Qt statically. Qt is under the LGPL 3, which lets whoever receives the program
run it with a Qt of their own: the kit holds everything of the program's own that the link takes
(taken from the build tree as the last link of RelLicensaCliente.exe named it), and religar.sh,
that link's command with Qt's prefix and the compiler as parameters. Qt's own libraries and
objects are not in it: they come from the Qt the user builds (the third-party sources archive has
the script and options this one was built with).
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import zipfile

AQUI = os.path.dirname(os.path.abspath(__file__))
PROGRAMA = "app/RelLicensaCliente.exe"


def comando_de_ligacao(arvore):
    """The link command of the program, as ninja runs it, split into words."""
    comandos = subprocess.run(["ninja", "-C", arvore, "-t", "commands", PROGRAMA], check=True,
                              capture_output=True, text=True).stdout.splitlines()
    # The link is the last command, between the post-build steps that share its line.
    for parte in comandos[-1].split(" && "):
        palavras = shlex.split(parte)
        if palavras and palavras[0].endswith("g++-posix") and "-o" in palavras and \
                palavras[palavras.index("-o") + 1] == PROGRAMA:
            return palavras
    sys.exit("objetos.py: no link of %s in its last command: %s" % (PROGRAMA, comandos[-1]))


def kit(arvore, qt, pasta):
    """Copies the program's inputs of the link into pasta/objetos and writes pasta/religar.sh."""
    palavras = comando_de_ligacao(arvore)
    qt = os.path.realpath(qt)
    argumentos = []
    saida_seguinte = False
    for palavra in palavras[1:]:
        if saida_seguinte:
            argumentos.append('"$SAIDA"')
            saida_seguinte = False
            continue
        if palavra.startswith("-Wl,--out-implib,"):
            continue  # an import library of the exe, which nothing uses
        if palavra == "-o":
            argumentos.append("-o")
            saida_seguinte = True
            continue
        caminho = palavra if os.path.isabs(palavra) else os.path.join(arvore, palavra)
        real = os.path.realpath(caminho) if os.path.exists(caminho) else None
        if real and real.startswith(qt + os.sep):
            argumentos.append('"$QT"/' + shlex.quote(os.path.relpath(real, qt)))
        elif real and os.path.isfile(real) and not palavra.startswith("-"):
            # One of the program's own objects or libraries: into the kit, at its path in the tree.
            relativo = os.path.relpath(real, os.path.realpath(arvore))
            if relativo.startswith(".."):
                sys.exit("objetos.py: the link takes %s, neither the program's nor Qt's" % palavra)
            destino = os.path.join(pasta, "objetos", relativo)
            os.makedirs(os.path.dirname(destino), exist_ok=True)
            shutil.copyfile(real, destino)
            argumentos.append(shlex.quote(relativo))
        else:
            argumentos.append(shlex.quote(palavra))
    with open(os.path.join(AQUI, "religar.sh.in"), encoding="utf-8") as modelo:
        roteiro = modelo.read().replace("@COMPILADOR@", shlex.quote(os.path.basename(palavras[0])))
    roteiro = roteiro.replace("@ARGUMENTOS@", " \\\n    ".join(argumentos))
    with open(os.path.join(pasta, "religar.sh"), "w", encoding="utf-8") as saida:
        saida.write(roteiro)
    os.chmod(os.path.join(pasta, "religar.sh"), 0o755)
    shutil.copyfile(os.path.join(AQUI, "objetos-LEIA-ME.txt"), os.path.join(pasta, "LEIA-ME.txt"))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    arvore, qt, zip_de_saida = (os.path.abspath(a) for a in sys.argv[1:])
    nome = os.path.splitext(os.path.basename(zip_de_saida))[0]
    with tempfile.TemporaryDirectory() as trabalho:
        pasta = os.path.join(trabalho, nome)
        kit(arvore, qt, pasta)
        if os.path.exists(zip_de_saida):
            os.remove(zip_de_saida)
        with zipfile.ZipFile(zip_de_saida, "w", zipfile.ZIP_DEFLATED) as arquivo:
            for raiz, subpastas, nomes in os.walk(pasta):
                subpastas.sort()
                for nome_do_arquivo in sorted(nomes):
                    caminho = os.path.join(raiz, nome_do_arquivo)
                    informacao = zipfile.ZipInfo.from_file(caminho, os.path.relpath(caminho, trabalho))
                    informacao.compress_type = zipfile.ZIP_DEFLATED
                    with open(caminho, "rb") as conteudo:
                        arquivo.writestr(informacao, conteudo.read())


if __name__ == "__main__":
    main()
