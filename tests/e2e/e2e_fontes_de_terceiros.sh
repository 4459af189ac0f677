#!/usr/bin/env bash
# The archive of the sources of what the Windows packages bundle: it unpacks; it holds exactly the
# source packages of Qt, OpenSSL and PostgreSQL, each of which dpkg-source extracts whole; the
# upstream version of each is the one inside the shipped binaries (Qt's in the program, which
# links it statically; OpenSSL's in libcrypto; PostgreSQL's in libpq's version resource); and the
# script and toolchain file that built them are there.
#   e2e_fontes_de_terceiros.sh <archive> <the program's installed folder>
set -euo pipefail
arquivo=$1 programa=$2
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
falhar() {
    echo "FAIL: $*" >&2
    exit 1
}

tar -xf "$arquivo" -C "$trabalho" || falhar "$arquivo does not unpack"
raiz="$trabalho/$(basename "$arquivo" .tar)"
[ -f "$raiz/LEIA-ME.txt" ] || falhar "no LEIA-ME.txt in the archive"
for arquivo_de_construcao in windows_bibliotecas.sh mingw-w64.cmake; do
    [ -f "$raiz/construcao/$arquivo_de_construcao" ] ||
        falhar "the archive lacks construcao/$arquivo_de_construcao"
done

# The text of a shipped file that should hold the version, ASCII and UTF-16 strings alike.
textos() { strings -a "$1" && strings -a -el "$1"; }
declare -A onde=(
    [qt6-base]="$programa/RelLicensaCliente.exe"
    [openssl]="$programa/DLL/lib/libcrypto-3-x64.dll"
    [postgresql]="$programa/DLL/lib/libpq.dll"
)
encontrados=""
for dsc in "$raiz"/*/*.dsc; do
    pacote=$(sed -n 's/^Source: //p' "$dsc")
    versao=$(sed -n 's/^Version: //p' "$dsc")
    familia=${pacote%-[0-9]*} # postgresql-15 is PostgreSQL's
    [ -n "${onde[$familia]:-}" ] || falhar "a source package nothing shipped is built from: $pacote"
    encontrados+="$familia "
    (cd "$trabalho" && dpkg-source -x "$dsc" "extraida-$pacote" >/dev/null 2>&1) ||
        falhar "dpkg-source cannot extract $(basename "$dsc")"
    [ -f "$trabalho/extraida-$pacote/debian/copyright" ] ||
        falhar "$pacote extracted without its debian/copyright"
    # The upstream version: no epoch, no Debian revision, no repack suffix (+dfsg).
    original=${versao#*:}
    original=${original%-*}
    original=${original%%+*}
    [[ $(textos "${onde[$familia]}") == *"$original"* ]] ||
        falhar "$pacote $versao: $original is not in $(basename "${onde[$familia]}")"
    rm -rf "$trabalho/extraida-$pacote"
done
[ "$encontrados" = "openssl postgresql qt6-base " ] ||
    falhar "the archive's source packages: [$encontrados], not Qt's, OpenSSL's and PostgreSQL's"
echo "e2e_fontes_de_terceiros: ok"
