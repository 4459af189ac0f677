#!/usr/bin/python3
"""Takes the build machine's folders out of a Windows program linked against the static Qt:

    tirar_caminhos.py <exe or DLL> <folder>...

Qt compiles its install prefix into QtCore ("qt_prfxpath=" and the prefix) and the paths of a few
of its sources into Widgets, all under the folder where the Windows libraries were built. Each
folder named is rewritten in place as "." followed by as many "/" as make up its length: the
strings keep their length (the compiler has counted some of them) and become paths relative to
the program's folder. Qt then looks for its plugins and settings under the program's own folder,
which only administrators may change, rather than in a folder of the build machine's name that
any user could create on the program's drive.
"""
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    caminho, pastas = sys.argv[1], [p.rstrip("/") for p in sys.argv[2:]]
    with open(caminho, "rb") as arquivo:
        dados = arquivo.read()
    for pasta in pastas:
        trocada = "." + "/" * (len(pasta) - 1)
        for codificacao in ("utf-8", "utf-16-le"):
            dados = dados.replace(pasta.encode(codificacao), trocada.encode(codificacao))
    with open(caminho, "wb") as arquivo:
        arquivo.write(dados)


if __name__ == "__main__":
    main()
