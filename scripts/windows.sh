#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64 against the Qt and libpq that
# scripts/windows_bibliotecas.sh builds from Debian's sources (once per machine), and leaves:
#   build-windows/instalado/       the program's folder for the tests and a demonstration:
#                                  RelLicensaCliente.exe, DLL\lib\ (libpq.dll with the OpenSSL DLLs
#                                  it needs), and the stand-in jasperviewer.jar and relatorios\
#   build-windows/pacotes/         for sites: the program's own files as a zip, and its installers
#                                  (NSIS and MSI), signed when LANCADOR_CERTIFICADO names the
#                                  site's certificate; the whole folder above as a zip named as a
#                                  demonstration; each with its bill of materials beside it
#                                  (<package>.cdx.json); the sources of the libraries they bundle
#                                  (RelLicensaCliente-<version>-fontes-de-terceiros.tar) and the
#                                  program's object files to relink it with another Qt
#                                  (RelLicensaCliente-<version>-objetos.zip)
# Every folder of the program holds licencas/ (its licence, and each bundled part's) and its own
# bill of materials, RelLicensaCliente.cdx.json.
# With --testes it then runs the Windows tests, under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/dependencias.sh windows
eval "$(bash scripts/windows_bibliotecas.sh | tail -n 1)"

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANCADOR_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$QT_WINDOWS/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DLANCADOR_LIBPQ="$LIBPQ_WINDOWS/libpq.dll" \
    -DLANCADOR_LIBPQ_DEPENDENCIAS="$LIBPQ_WINDOWS/libssl-3-x64.dll;$LIBPQ_WINDOWS/libcrypto-3-x64.dll" \
    -DLANCADOR_FONTES_DEBIAN="$QT_WINDOWS/fonte-debian;$OPENSSL_WINDOWS/fonte-debian;$LIBPQ_WINDOWS/fonte-debian" \
    >/dev/null
cmake --build build-windows
rm -rf build-windows/instalado
cmake --install build-windows --prefix build-windows/instalado --strip >/dev/null
# With the site's certificate in the environment, the program's exe and DLLs are signed (and the
# installers, by instaladores.py); see docs/guia-do-administrador.md.
python3 scripts/assinar.py build-windows/instalado/*.exe build-windows/instalado/DLL/lib/*.dll
# The bill of materials of a folder of the program, in it, once its files are signed; of a
# package, beside it.
sbom() { # <folder> <output> [--pacote <package>]
    local pasta=$1 saida=$2
    shift 2
    /usr/bin/python3 instaladores/terceiros.py sbom build-windows/terceiros/componentes.json \
        "$pasta" "$saida" "$@"
}
sbom build-windows/instalado build-windows/instalado/RelLicensaCliente.cdx.json
versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
nome="RelLicensaCliente-$versao-windows-x64"
rm -rf build-windows/zip && mkdir -p build-windows/zip build-windows/pacotes
# The site's zip holds what the installers install: the program and its client library.
cmake --install build-windows --prefix "build-windows/zip/$nome" --strip --component programa >/dev/null
python3 scripts/assinar.py "build-windows/zip/$nome"/*.exe "build-windows/zip/$nome"/DLL/lib/*.dll
sbom "build-windows/zip/$nome" "build-windows/zip/$nome/RelLicensaCliente.cdx.json"
cp -a build-windows/instalado "build-windows/zip/$nome-demonstracao"
for pasta in "$nome" "$nome-demonstracao"; do
    rm -f "build-windows/pacotes/$pasta.zip"
    (cd build-windows/zip && cmake -E tar cf "../pacotes/$pasta.zip" --format=zip "$pasta")
    sbom "build-windows/zip/$pasta" "build-windows/pacotes/$pasta.zip.cdx.json" \
        --pacote "build-windows/pacotes/$pasta.zip"
done
cmake --build build-windows --target instaladores >/dev/null
# The corresponding source of the libraries the packages bundle: the Debian source packages they
# were built from, with the script and the toolchain file that built them, in one archive.
fontes="RelLicensaCliente-$versao-fontes-de-terceiros"
rm -rf "build-windows/zip/$fontes" && mkdir -p "build-windows/zip/$fontes/construcao"
for biblioteca in "$QT_WINDOWS" "$OPENSSL_WINDOWS" "$LIBPQ_WINDOWS"; do
    pacote=$(sed -n 's/^Source: //p' "$biblioteca"/fonte-debian/*.dsc)
    mkdir "build-windows/zip/$fontes/$pacote"
    cp "$biblioteca"/fonte-debian/* "build-windows/zip/$fontes/$pacote/"
done
cp scripts/windows_bibliotecas.sh cmake/mingw-w64.cmake "build-windows/zip/$fontes/construcao/"
cp instaladores/windows/fontes-LEIA-ME.txt "build-windows/zip/$fontes/LEIA-ME.txt"
tar -cf "build-windows/pacotes/$fontes.tar" -C build-windows/zip --sort=name --owner=0 --group=0 \
    --numeric-owner "$fontes"
# What the LGPL asks for a program that links Qt statically: its own objects, to relink it.
/usr/bin/python3 instaladores/windows/objetos.py build-windows "$QT_WINDOWS" \
    "build-windows/pacotes/RelLicensaCliente-$versao-objetos.zip"
echo "Windows program: build-windows/instalado/RelLicensaCliente.exe"
echo "Packages: $(ls build-windows/pacotes/*.{zip,exe,msi,tar} | tr '\n' ' ')"

if [ "${1:-}" = --testes ]; then
    ctest --test-dir build-windows --output-on-failure -j2
fi
