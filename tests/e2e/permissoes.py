#!/usr/bin/python3
"""Checks security descriptors (SDDL) that the installers ask Windows to put on the program's
folder and on what it holds:

    permissoes.py <sddl>...

Each must make Administrators the owner, keep the parent's permissions out (a protected DACL)
and grant users, authenticated users, interactive users and everyone at most reading and
running: no right to write, append, delete, create or remove entries, or change permissions or
owner. Prints what is wrong and exits 1, or exits 0.
"""
import re
import sys

# Accounts that any user is, by SDDL abbreviation.
QUALQUER_USUARIO = {"BU": "Users", "AU": "Authenticated Users", "WD": "Everyone",
                    "IU": "Interactive", "BG": "Guests", "AN": "Anonymous"}
# The rights' letters and masks, as Windows defines them for files and folders.
DIREITOS = {
    "GA": 0x10000000, "GX": 0x20000000, "GW": 0x40000000, "GR": 0x80000000,
    "FA": 0x001F01FF, "FR": 0x00120089, "FW": 0x00120116, "FX": 0x001200A0,
    "RC": 0x00020000, "SD": 0x00010000, "WD": 0x00040000, "WO": 0x00080000,
    "CC": 0x00000001, "DC": 0x00000002, "LC": 0x00000004, "SW": 0x00000008,
    "RP": 0x00000010, "WP": 0x00000020, "DT": 0x00000040, "LO": 0x00000080,
    "CR": 0x00000100,
}
# What users may have: read and run (FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, GENERIC_READ,
# GENERIC_EXECUTE).
PERMITIDO = 0x001200A9 | 0x80000000 | 0x20000000


def mascara(direitos):
    if direitos.lower().startswith("0x"):
        return int(direitos, 16)
    letras = [direitos[i:i + 2] for i in range(0, len(direitos), 2)]
    desconhecidas = [l for l in letras if l not in DIREITOS]
    if desconhecidas:
        raise ValueError("unknown rights %s" % desconhecidas)
    total = 0
    for letra in letras:
        total |= DIREITOS[letra]
    return total


def problemas(sddl):
    achados = []
    dono = re.search(r"O:([A-Z]{2}|S-[0-9-]+)", sddl)
    if not dono or dono.group(1) != "BA":
        achados.append("the owner is not Administrators (BA)")
    dacl = re.search(r"D:([A-Z]*)((?:\([^)]*\))*)", sddl)
    if not dacl:
        return achados + ["no DACL"]
    if "P" not in dacl.group(1):
        achados.append("the DACL is not protected: the parent's permissions flow in")
    for ace in re.findall(r"\(([^)]*)\)", dacl.group(2)):
        campos = ace.split(";")
        if len(campos) < 6:
            achados.append("malformed entry (%s)" % ace)
            continue
        tipo, direitos, conta = campos[0], campos[2], campos[5]
        if tipo != "A" or conta not in QUALQUER_USUARIO:
            continue
        try:
            demais = mascara(direitos) & ~PERMITIDO
        except ValueError as erro:
            achados.append("(%s): %s" % (ace, erro))
            continue
        if demais:
            achados.append("%s may do more than read and run: (%s), rights 0x%08X"
                           % (QUALQUER_USUARIO[conta], ace, demais))
    return achados


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    erros = ["%s: %s" % (sddl, p) for sddl in sys.argv[1:] for p in problemas(sddl)]
    for erro in erros:
        print(erro)
    sys.exit(1 if erros else 0)


if __name__ == "__main__":
    main()
