#!/usr/bin/env bash
# Builds the libraries that the Windows program needs and Debian does not ship for MinGW: a
# static Qt (qtbase: Core, Gui, Widgets, the Windows platform plugin), OpenSSL's two DLLs and
# libpq.dll built with them, so that the program can speak TLS to the server. All are built from
# Debian's own source packages, those of the host's qt6-base-dev, openssl and libpq5 at their
# versions (whichever PostgreSQL release builds libpq5 on the host), with the toolchain file
# cmake/mingw-w64.cmake for Qt.
#
# They go into a cache outside the work tree (LANCADOR_CACHE, by default ~/.cache/lancador),
# in folders named by version and build options, and are reused when present: only the first
# build on a machine pays (about half an hour on 2 cores, nearly all of it Qt, built beside the
# other two).
#
# Each library's cache folder also keeps, in fonte-debian/, the Debian source package it was built
# from (the .dsc and the files it names): the corresponding source of what the Windows packages
# bundle, which scripts/windows.sh archives beside them.
#
# Prints, on its last line, the cache folders as shell assignments:
#   QT_WINDOWS=<Qt prefix> LIBPQ_WINDOWS=<folder holding libpq.dll and the OpenSSL DLLs it needs>
#   OPENSSL_WINDOWS=<OpenSSL's folder>
#
# windows_bibliotecas.sh --fontes builds nothing: it names the source package and version each
# library would be built from, as apt finds it, and says whether the archive serves it.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cache="${LANCADOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lancador}"
so_fontes=0
[ "${1:-}" != --fontes ] || so_fontes=1
mkdir -p "$cache"
# One build of the cache at a time: a second run (a build by hand beside a CI run) waits for the
# first, then finds what it built, rather than deleting its work folders under it.
exec 9>"$cache/.trava"
if [ $so_fontes = 0 ] && ! flock -n 9; then
    echo "[windows_bibliotecas] another build of $cache is under way: waiting for it" >&2
    flock 9
fi

# Progress goes to standard error, so that the last line of standard output is the result.
informar() { echo "[windows_bibliotecas $(date +%H:%M:%S)] $*" >&2; }
falhar() {
    echo "windows_bibliotecas: $*" >&2
    exit 1
}

# Runs a long step with its output in a log file; prints the log's last line once a minute and
# the last 40 lines if the step fails.
passo() {
    local titulo="$1" log="$2"
    shift 2
    informar "$titulo (log: $log)"
    "$@" >"$log" 2>&1 &
    local pid=$! inicio=$SECONDS
    while kill -0 "$pid" 2>/dev/null; do
        for _ in $(seq 60); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 1
        done
        kill -0 "$pid" 2>/dev/null &&
            informar "  $((SECONDS - inicio)) s: $(tail -n 1 "$log" | cut -c1-100)"
    done
    if ! wait "$pid"; then
        tail -n 40 "$log" >&2
        falhar "step failed: $titulo (whole log in $log)"
    fi
    informar "  done in $((SECONDS - inicio)) s"
}

# apt-get source needs deb-src entries, which scripts/dependencias.sh adds. The listing is read
# whole: a reader that stopped at the first match would end apt-cache with SIGPIPE, a failure
# under pipefail.
conferir_fontes_debian() {
    [[ $'\n'"$(apt-cache showsrc qt6-base 2>/dev/null)" == *$'\nPackage: '* ]] ||
        falhar "apt-get source cannot find qt6-base: run scripts/dependencias.sh bibliotecas first"
}

# The versions of source package $1 to try: the host's version $2 first, then the others that
# the archive lists, newest first (a security update's source may be missing on a mirror).
versoes_candidatas() {
    echo "$2"
    apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rV | grep -vxF "$2" || true
}

# Unpacks Debian's source package $1 at the first of the versions $3... that the archive serves,
# into folder $2 (emptied first). Prints the version unpacked.
baixar_fonte() {
    local pacote="$1" pasta="$2" versao
    shift 2
    for versao in "$@"; do
        rm -rf "$pasta" && mkdir -p "$pasta"
        if (cd "$pasta" && apt-get source -qq "$pacote=$versao" >/dev/null 2>&1); then
            echo "$versao"
            return 0
        fi
        informar "  the archive does not serve $pacote $versao, trying the next version"
    done
    falhar "apt-get source $pacote failed for every version: $*"
}

# The source package of the installed binary package $1 and the first version of it that the
# archive serves (the host's, or the next that versoes_candidatas gives), as the build would take
# it; failing that, the first that apt lists (a mirror may list versions whose files it lacks).
fonte_encontrada() {
    local origem pacote versao uris listada=""
    origem="$(dpkg-query -W -f='${source:Package} ${source:Version}' "$1")" ||
        falhar "$1 is not installed: run scripts/dependencias.sh bibliotecas first"
    read -r pacote versao <<<"$origem"
    while read -r versao; do
        uris="$(apt-get source --print-uris -qq "$pacote=$versao" 2>/dev/null)" || continue
        [[ $uris == *.dsc* ]] || continue
        if (cd "$(mktemp -d)" && apt-get source --dsc-only -qq "$pacote=$versao" >/dev/null 2>&1 &&
            rm -rf "$PWD"); then
            echo "$1: source $pacote $versao (served)"
            return 0
        fi
        listada=${listada:-$versao}
    done < <(versoes_candidatas "$pacote" "$versao")
    [ -n "$listada" ] || falhar "apt finds no source of $1 ($pacote)"
    echo "$1: source $pacote $listada (listed, but this mirror serves no version of it)"
}

# Looks for a finished cache folder $1<version>$2 among the candidate versions $3...
no_cache() {
    local antes="$1" depois="$2" versao
    shift 2
    for versao in "$@"; do
        [ -f "$antes$versao$depois/.completo" ] && echo "$antes$versao$depois" && return 0
    done
    return 1
}

resumo() { sha256sum | cut -c1-12; }

# Finds library $1 (built from the source package of the installed binary package $2, at its
# version, with options summed up as $3) in the cache, or unpacks that source for a build. Sets
# `destino` to its cache folder and returns 0 when cached; otherwise sets `fonte` to the unpacked
# source folder, `trabalho` to the work folder (deleted by `concluir`) and returns 1.
preparar() {
    local nome="$1" binario="$2" chave="$3" origem pacote versao
    local -a versoes
    origem="$(dpkg-query -W -f='${source:Package} ${source:Version}' "$binario")" ||
        falhar "$binario is not installed: run scripts/dependencias.sh bibliotecas first"
    read -r pacote versao <<<"$origem"
    mapfile -t versoes < <(versoes_candidatas "$pacote" "$versao")
    if destino="$(no_cache "$cache/$nome-" "-mingw-$chave" "${versoes[@]}")"; then
        informar "$nome for Windows: cached in $destino"
        # A folder cached before its source was kept: the source is fetched again.
        if [ ! -f "$destino/fonte-debian/.completo" ]; then
            versao=${destino#"$cache/$nome-"}
            guardar_fonte "$pacote" "${versao%"-mingw-$chave"}"
        fi
        return 0
    fi
    trabalho="$cache/construindo-$nome"
    versao="$(baixar_fonte "$pacote" "$trabalho" "${versoes[@]}")" || exit 1
    fonte="$(find "$trabalho" -mindepth 1 -maxdepth 1 -type d -print -quit)"
    destino="$cache/$nome-$versao-mingw-$chave"
    informar "$nome $versao for Windows: building into $destino"
    rm -rf "$destino" && mkdir -p "$destino"
    return 1
}

# The source package's files, as apt-get source left them beside the unpacked tree, go into the
# cache folder, which is then complete.
concluir() {
    mkdir -p "$destino/fonte-debian"
    find "$trabalho" -mindepth 1 -maxdepth 1 -type f ! -name '*.log' \
        -exec mv -t "$destino/fonte-debian" {} +
    touch "$destino/fonte-debian/.completo" "$destino/.completo"
    rm -rf "$trabalho"
}

# Fetches Debian's source package $1 at version $2, unpacked no further, into
# $destino/fonte-debian.
guardar_fonte() {
    rm -rf "$destino/fonte-debian" && mkdir -p "$destino/fonte-debian"
    (cd "$destino/fonte-debian" && apt-get source --download-only -qq "$1=$2" >/dev/null) ||
        falhar "apt-get source --download-only $1=$2 failed"
    touch "$destino/fonte-debian/.completo"
}

# OpenSSL's shared libraries, named as OpenSSL names them for 64-bit Windows
# (libssl-3-x64.dll, libcrypto-3-x64.dll), with their headers and import libraries. The folders
# compiled into them (configuration, engines, modules) are Windows paths: left alone they would
# be the build's own folder, which Windows reads as a folder on the current drive.
construir_openssl() {
    local opcoes="mingw64 --cross-compile-prefix=x86_64-w64-mingw32- --libdir=lib shared no-module
        no-tests"
    local pastas="OPENSSLDIR=C:/Windows/System32/OpenSSL ENGINESDIR=C:/Windows/System32/OpenSSL/engines
        MODULESDIR=C:/Windows/System32/OpenSSL/modules"
    if ! preparar openssl openssl "$(echo "$opcoes $pastas" | resumo)"; then
        # shellcheck disable=SC2086
        passo "configuring OpenSSL" "$trabalho/configure.log" \
            env -C "$fonte" ./Configure $opcoes --prefix="$destino"
        # shellcheck disable=SC2086
        passo "building OpenSSL" "$trabalho/build.log" \
            make -C "$fonte" -j"$(nproc)" build_libs $pastas
        mkdir -p "$destino/lib" "$destino/include"
        cp "$fonte"/libssl-3-x64.dll "$fonte"/libcrypto-3-x64.dll "$destino/"
        cp "$fonte"/libssl.dll.a "$fonte"/libcrypto.dll.a "$destino/lib/"
        cp -r "$fonte/include/openssl" "$destino/include/"
        x86_64-w64-mingw32-strip "$destino"/*.dll
        concluir
    fi
    OPENSSL_WINDOWS="$destino"
}

# libpq.dll with TLS from the OpenSSL above; its folder holds the two OpenSSL DLLs beside it,
# as the program's DLL\lib does. The folder where it would look for pg_service.conf is in
# System32, as OpenSSL's are: left alone it would be /usr/local/pgsql/etc, a folder any user may
# create on the program's drive.
construir_libpq() {
    local opcoes="--host=x86_64-w64-mingw32 --without-readline --without-zlib --without-icu
        --with-ssl=openssl --without-lz4 --without-zstd --without-ldap --without-gssapi
        --disable-nls --sysconfdir=C:/Windows/System32/PostgreSQL"
    local chave
    chave="$( (echo "$opcoes" && basename "$OPENSSL_WINDOWS") | resumo)"
    if ! preparar libpq libpq5 "$chave"; then
        # shellcheck disable=SC2086
        passo "configuring PostgreSQL" "$trabalho/configure.log" env -C "$fonte" ./configure \
            $opcoes --with-includes="$OPENSSL_WINDOWS/include" \
            --with-libraries="$OPENSSL_WINDOWS/lib"
        passo "building libpq" "$trabalho/build.log" \
            make -C "$fonte/src/interfaces/libpq" -j"$(nproc)"
        cp "$fonte/src/interfaces/libpq/libpq.dll" "$destino/"
        x86_64-w64-mingw32-strip "$destino/libpq.dll"
        cp "$OPENSSL_WINDOWS"/*.dll "$destino/"
        concluir
    fi
    LIBPQ_WINDOWS="$destino"
}

# Qt for Windows, static, with what the program and its tests use: Core, Gui and Widgets, the
# Windows and offscreen platforms. Left out, as the program never loads them: networking, SQL,
# printing, D-Bus, XML, the Direct2D platform plugin (which compiles the Windows one again),
# GIF and JPEG, PDF and ODF writing, Markdown, animated images, the graphics view, MDI, wizards
# and the colour and font dialogs. Optimised for size, which also compiles faster.
construir_qt() {
    local opcoes="-xplatform win32-g++ -qt-host-path /usr -release -optimize-size -static
        -static-runtime -opengl no -nomake examples -nomake tests -no-pkg-config
        -no-feature-sql -no-feature-network -no-feature-testlib -no-feature-printsupport
        -no-feature-dbus -no-feature-concurrent -no-feature-tabletevent -no-feature-xml
        -no-feature-direct2d1_1 -no-gif -no-libjpeg -no-feature-pdf -no-feature-textodfwriter
        -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-movie
        -no-feature-graphicsview -no-feature-mdiarea -no-feature-wizard -no-feature-colordialog
        -no-feature-fontdialog"
    local chave
    chave="$( (echo "$opcoes" && cat "$raiz/cmake/mingw-w64.cmake") | resumo)"
    if ! preparar qtbase qt6-base-dev "$chave"; then
        # The installed qt.toolchain.cmake keeps the path of this file, so it lives in the prefix.
        cp "$raiz/cmake/mingw-w64.cmake" "$destino/mingw-w64.cmake"
        mkdir -p "$trabalho/build"
        # shellcheck disable=SC2086
        passo "configuring Qt" "$trabalho/configure.log" \
            env -C "$trabalho/build" "$fonte/configure" -prefix "$destino" $opcoes -- -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$destino/mingw-w64.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        passo "building Qt" "$trabalho/build.log" cmake --build "$trabalho/build" --parallel
        passo "installing Qt" "$trabalho/install.log" cmake --install "$trabalho/build"
        concluir
    fi
    QT_WINDOWS="$destino"
}

conferir_fontes_debian
if [ $so_fontes = 1 ]; then
    for binario in qt6-base-dev openssl libpq5; do
        fonte_encontrada "$binario"
    done
    exit 0
fi
# Qt needs neither OpenSSL nor libpq, so it is built beside them: their configure steps keep only
# one core busy. Job control puts it in a process group of its own, ended with the script.
set -m
construir_qt &
qt=$!
trap 'kill -- -$qt 2>/dev/null || true' EXIT
construir_openssl
construir_libpq
wait "$qt" || falhar "Qt for Windows could not be built"
trap - EXIT
construir_qt
echo "QT_WINDOWS=$QT_WINDOWS LIBPQ_WINDOWS=$LIBPQ_WINDOWS OPENSSL_WINDOWS=$OPENSSL_WINDOWS"
