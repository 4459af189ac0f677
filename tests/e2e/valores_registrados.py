#!/usr/bin/python3
"""A value of each of the program's entries in Add/Remove Programs, read from the key exported
by `reg export` (UTF-16; `reg query` prints in a legacy code page, which loses accented folders):

    valores_registrados.py <exported .reg file> <value name>

prints the value of every subkey whose DisplayName names the program, one line each: strings as
they are, numbers in hexadecimal (0x...).
"""
import re
import sys

PROGRAMA = "Licensa Clientes"


def valor(texto):
    """A value as the .reg file writes it: "string", dword:hex, or hex(kind):bytes."""
    if texto.startswith('"'):
        return re.sub(r"\\(.)", r"\1", texto[1:-1])
    if texto.startswith("dword:"):
        return "0x%x" % int(texto[6:], 16)
    tipo, _, octetos = texto.partition(":")
    dados = bytes(int(o, 16) for o in re.split(r"[,\s\\]+", octetos) if o)
    if tipo in ("hex(2)", "hex(7)"):  # REG_EXPAND_SZ, REG_MULTI_SZ: UTF-16
        return dados.decode("utf-16-le").rstrip("\0")
    return dados.hex()


def main():
    arquivo, nome = sys.argv[1:3]
    with open(arquivo, encoding="utf-16") as entrada:
        # Long values continue on the next line after a backslash.
        texto = re.sub(r"\\\r?\n\s*", "", entrada.read())
    for secao in re.split(r"\r?\n(?=\[)", texto):
        valores = dict(re.findall(r'^"((?:[^"\\]|\\.)*)"=(.*)$', secao, re.M))
        if PROGRAMA in valor(valores.get("DisplayName", '""')) and nome in valores:
            print(valor(valores[nome].rstrip("\r")))


if __name__ == "__main__":
    main()
