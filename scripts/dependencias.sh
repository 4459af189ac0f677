#!/usr/bin/env bash
# Installs the Debian packages the launcher needs, by purpose:
#   dependencias.sh programa    building and running the program (./run.sh)
#   dependencias.sh             the same, and what the tests, the sanitizers and fuzzing need
#   dependencias.sh windows     all of that, and what builds the Windows program and tests it
#                               under Wine
#   dependencias.sh wine        what the tests need, and Wine to run the Windows program built
#                               elsewhere (the screen-reader test under Debian 13's Wine)
#   dependencias.sh bibliotecas only what scripts/windows_bibliotecas.sh needs, so that CI can
#                               start that long build while the rest installs
#   dependencias.sh <purpose> --simular
#                               installs nothing: only has apt resolve what is missing
# The windows and bibliotecas purposes also add deb-src entries for the machine's Debian archive:
# the Windows libraries are built from Debian's source packages.
# Idempotent: installs only what is missing. Needs root (or sudo) when something is missing.
# PostgreSQL's server binaries (for the demo and test servers the scripts start on their own)
# come without the system database cluster that Debian's package would otherwise create.
set -euo pipefail
proposito=${1:-testes}
simular=0
[ "${2:-}" != --simular ] || simular=1

# Every name is a real package on Debian 12 and 13 alike, not a virtual one that dpkg-query
# cannot find installed (libssl3 is one on 13), and not one of a single release's versions: the
# JDK and clang are Debian's default ones (Java 17 and clang 14 on 12, Java 21 and clang 19 on 13).
# The program: its build (Qt, and the private headers of Qt's platform interface, through which
# the accessibility filter hands events to the screen readers' bridge; the client library; a JDK
# for the stand-in viewer), what it needs while it runs (Java, the fonts it is laid out for,
# libpq) and the demo server and display of ./run.sh.
# The Windows libraries: Qt built with the host's Qt tools, OpenSSL (Perl configures it) and
# libpq, at the host's versions of those packages, with the MinGW-w64 compilers.
bibliotecas=(
    cmake ninja-build make perl bison flex dpkg-dev qt6-base-dev qt6-base-dev-tools openssl libpq5
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
)
pacotes=(
    cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev
    libpq5 postgresql default-jdk fonts-liberation
    xvfb xauth
)
if [ "$proposito" = bibliotecas ]; then
    pacotes=("${bibliotecas[@]}")
elif [ "$proposito" != programa ]; then
    pacotes+=(
        clang-format clang libclang-rt-dev libgtest-dev libpq-dev
        xdotool xclip x11-utils libx11-dev locales
        at-spi2-core python3-pyatspi dbus-daemon orca speech-dispatcher lintian
        python3-jsonschema curl ca-certificates
    )
fi
if [ "$proposito" = wine ]; then
    pacotes+=(wine wine64 fonts-wine)
fi
if [ "$proposito" = windows ]; then
    # dpkg-dev for apt-get source; perl, bison and flex for Qt's and PostgreSQL's builds; the
    # 32-bit compiler for a test library of the wrong architecture; NSIS, wixl and Python for
    # the installers; osslsigncode to sign them, msitools to look inside the MSI.
    pacotes+=(
        "${bibliotecas[@]}" gcc-mingw-w64-i686-posix nsis wixl python3 zip wine wine64 fonts-wine
        x11-apps netpbm osslsigncode msitools 7zip unzip
    )
fi

faltam=()
for pacote in "${pacotes[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$pacote" 2>/dev/null)" != "install ok installed" ]; then
        faltam+=("$pacote")
    fi
done

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    sudo=(falta_root)
fi
# Stands in for sudo where there is none: says what needed root, and stops.
falta_root() {
    echo "dependencias.sh: needs root rights (or sudo) to run: $*" >&2
    [ ${#faltam[@]} -eq 0 ] || echo "As root, run: apt-get install ${faltam[*]}" >&2
    exit 1
}

# apt-get source needs deb-src entries for the archive that the machine already uses. The
# listing is read whole: a reader that stopped at the first match would end apt-cache with
# SIGPIPE, a failure under pipefail.
fontes_encontradas() {
    [[ $'\n'"$(apt-cache showsrc qt6-base 2>/dev/null)" == *$'\nPackage: '* ]]
}
if [ $simular = 1 ]; then
    "${sudo[@]}" apt-get update -qq
    echo "dependencias.sh $proposito: resolving ${#faltam[@]} missing packages"
    [ ${#faltam[@]} -eq 0 ] ||
        "${sudo[@]}" apt-get install --simulate -qq --no-install-recommends "${faltam[@]}" >/dev/null
    exit 0
fi

faltam_fontes=0
if [ "$proposito" = windows ] || [ "$proposito" = bibliotecas ]; then
    fontes_encontradas || faltam_fontes=1
fi
adicionar_fontes_debian() {
    local destino=/etc/apt/sources.list.d/lancador-fontes
    echo "Adding deb-src entries for the machine's Debian archive ($destino.*)"
    if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
        cat /etc/apt/sources.list.d/*.sources | sed 's/^Types:.*/Types: deb-src/' |
            "${sudo[@]}" tee "$destino.sources" >/dev/null
    fi
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo[@]}" tee "$destino.list" >/dev/null
    fi
}

# The end-to-end tests type dates in the users' locale and in others: American English, German,
# Hungarian (year first) and Persian (its own digits).
gerar_localidades() {
    [ "$proposito" = testes ] || [ "$proposito" = windows ] || [ "$proposito" = wine ] || return 0
    local faltando=0 localidade localidades="pt_BR en_US de_DE hu_HU fa_IR" geradas
    geradas=$(locale -a 2>/dev/null || true)
    for localidade in $localidades; do
        grep -qi "^$localidade\(\.utf-\?8\)\?$" <<<"$geradas" || faltando=1
    done
    [ $faltando = 1 ] || return 0
    "${sudo[@]}" sed -i -E "s/^# *((${localidades// /|})(\\.UTF-8)? UTF-8)$/\\1/" /etc/locale.gen
    "${sudo[@]}" locale-gen >/dev/null
}

# The packages' bills of materials are checked against CycloneDX's own schema, which no Debian
# package carries: it comes from CycloneDX's npm package, at a version whose digest is known.
# Only that check needs it (not the program, nor the sanitizer pass): where it cannot be
# downloaded, this says so and goes on, and the check fails saying it is missing.
esquema_cyclonedx() {
    [ "$proposito" != programa ] && [ "$proposito" != bibliotecas ] || return 0
    local cache="${LANCADOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lancador}"
    local pasta="$cache/cyclonedx-library-10.3.0" arquivo
    [ ! -f "$pasta/.completo" ] || return 0
    local url=https://registry.npmjs.org/@cyclonedx/cyclonedx-library/-/cyclonedx-library-10.3.0.tgz
    local resumo=4484f6f2ca755343c21da69e177c8d47093a26283f5c9f14b1801538c61a1d0fb45553afb23729d0f4d64052d4a89145f1732e77e29daba1bec2d0c087e40914
    arquivo=$(mktemp)
    if ! curl -fsSL --retry 3 -o "$arquivo" "$url"; then
        echo "dependencias.sh: could not download CycloneDX's schema from $url; the check of" \
            "the packages' bills of materials (e2e_terceiros) will fail until it is" >&2
        rm -f "$arquivo"
        return 0
    fi
    [ "$(sha512sum <"$arquivo" | cut -d' ' -f1)" = "$resumo" ] ||
        { echo "dependencias.sh: $url is not the file expected (SHA-512 differs)" >&2; exit 1; }
    rm -rf "$pasta" && mkdir -p "$pasta"
    tar -xzf "$arquivo" -C "$pasta" package/res/schema
    rm -f "$arquivo"
    touch "$pasta/.completo"
}

if [ ${#faltam[@]} -eq 0 ] && [ $faltam_fontes = 0 ]; then
    gerar_localidades
    esquema_cyclonedx
    exit 0
fi

[ $faltam_fontes = 0 ] || adicionar_fontes_debian
if [[ " ${faltam[*]} " == *" postgresql "* ]]; then
    "${sudo[@]}" mkdir -p /etc/postgresql-common/createcluster.d
    echo "create_main_cluster = false" |
        "${sudo[@]}" tee /etc/postgresql-common/createcluster.d/sem-cluster-principal.conf >/dev/null
fi
"${sudo[@]}" apt-get update -qq
if [ ${#faltam[@]} -gt 0 ]; then
    echo "Installing: ${faltam[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${faltam[@]}"
fi
if [ $faltam_fontes = 1 ] && ! fontes_encontradas; then
    echo "dependencias.sh: apt-get source cannot find qt6-base even with the deb-src entries" \
        "added in /etc/apt/sources.list.d/lancador-fontes.*" >&2
    exit 1
fi
gerar_localidades
esquema_cyclonedx
