#!/usr/bin/env bash
# The packages as a distributor checks them before handing them over (conferir_terceiros.py):
# each has its bill of materials beside it and one in the program's folder, valid against
# CycloneDX's schema, listing every file with its SHA-256; every part they name has its licence
# texts in the package; the parts found in the binaries themselves (the DLLs they import, the
# version strings of what is linked in statically) are listed, at the versions inside. Then, in
# copies, each of those faults is made and must be found.
#   e2e_terceiros.sh <build tree>
# Linux: the Debian packages, made here by cpack. Windows: the zip, the MSI and the EXE that
# scripts/windows.sh left in <build tree>/pacotes.
set -euo pipefail
arvore=$(cd "$1" && pwd)
conferir=$(dirname "$0")/conferir_terceiros.py
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT

if [ -f "$arvore/CPackConfig.cmake" ] && grep -q '"DEB"' "$arvore/CPackConfig.cmake"; then
    cpack -G DEB --config "$arvore/CPackConfig.cmake" -B "$trabalho" >"$trabalho/cpack.log" 2>&1 || {
        tail -n 20 "$trabalho/cpack.log"
        exit 1
    }
    pacotes=("$trabalho"/*.deb)
else
    pacotes=("$arvore"/pacotes/*-windows-x64*.zip "$arvore"/pacotes/*.msi "$arvore"/pacotes/*.exe)
    [ -f "${pacotes[0]}" ] || {
        echo "no packages in $arvore/pacotes: run scripts/windows.sh" >&2
        exit 1
    }
fi
/usr/bin/python3 "$conferir" --provar "${pacotes[@]}"
