#!/usr/bin/env bash
# The Debian packages as an administrator uses them. cpack makes two: rellicensacliente, the
# program, and rellicensacliente-demonstracao, the stand-in viewer and report definition, for
# exactly that version of the program. Debian's lintian finds nothing in them but the placement
# under /opt (one folder, as on Windows, on purpose) and, in the demonstration, the viewer's jar
# there.
# - A site: /opt/RelLicensaCliente already holds the site's own viewer and report definition (a
#   copy of the stand-in and a definition of the test's own), and the program's package, which
#   brings neither, is installed alone. The installed program connects and prints with the site's
#   viewer and closes; the package is installed again over itself, removed, installed and purged;
#   after each step the site's files are byte for byte as the site put them, and after the purge
#   they are all that is left.
# - The demonstration: both packages installed, the program prints with the stand-in, and
#   purging both leaves nothing behind.
# Needs root; elsewhere, or where a package or the folder is already there (someone's own
# installation), it says why and is skipped.
#   e2e_pacote_deb.sh <build tree>
# Environment: VISOR_SUBSTITUTO, the stand-in viewer's jar built by the tree.
source "$(dirname "$0")/comum.sh"
arvore=$(cd "$1" && pwd)
pasta=/opt/RelLicensaCliente
definicao=relatorios/mv_relacao_licensa_cliente.relatorio
nomes=(rellicensacliente rellicensacliente-demonstracao)
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package needs root"
    exit 77
fi
for nome in "${nomes[@]}"; do
    if dpkg-query -W -f='${Status}' "$nome" 2>/dev/null | grep -q "install ok installed"; then
        echo "skipped: $nome is already installed on this machine"
        exit 77
    fi
done
if [ -e "$pasta" ]; then
    echo "skipped: $pasta already exists on this machine"
    exit 77
fi

executar() { # <log name> <command...>: ends the test with the command's last words if it fails
    local registro="$TRABALHO/$1.log"
    shift
    DEBIAN_FRONTEND=noninteractive "$@" >"$registro" 2>&1 ||
        falhar "$* failed: $(tail -n 20 "$registro")"
}
apt_get() { executar apt apt-get -y -qq "$@"; }

# The packages, by name, from the files cpack says it made.
executar cpack cpack -G DEB --config "$arvore/CPackConfig.cmake"
declare -A arquivo
while read -r feito; do
    arquivo[$(dpkg-deb -f "$feito" Package)]=$feito
done < <(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$TRABALHO/cpack.log")
afirmar_igual "$(printf '%s\n' "${!arquivo[@]}" | sort | xargs)" "${nomes[*]}" "packages made by cpack"
programa=${arquivo[rellicensacliente]}
demonstracao=${arquivo[rellicensacliente-demonstracao]}

conferir_lintian() { # <package file> <the tags accepted, as alternatives of a regular expression>
    local queixas
    queixas=$(lintian "$1" 2>&1 | grep -E '^[EW]: ' | grep -vE ": ($2) " || true)
    [ -z "$queixas" ] || falhar "lintian finds in $(basename "$1"): $queixas"
}
conferir_lintian "$programa" 'dir-or-file-in-opt'
conferir_lintian "$demonstracao" 'dir-or-file-in-opt|jar-not-in-usr-share'
estranhos=$(dpkg-deb -c "$programa" | grep -E '/(jasperviewer\.jar|relatorios/)' || true)
[ -z "$estranhos" ] || falhar "the program's package brings the stand-in viewer: $estranhos"
afirmar_igual "$(dpkg-deb -f "$demonstracao" Depends | cut -d, -f1)" \
    "rellicensacliente (= $(dpkg-deb -f "$programa" Version))" "the demonstration's first dependency"

# On the way out, whatever the test left installed goes (dpkg, unlike apt, passes over a package
# that is not installed), and with it the folder, which the test made.
trap 'dpkg --purge "${nomes[@]}" >/dev/null 2>&1 || true; rm -rf "$pasta"; encerrar' EXIT

# Connects, prints with whichever viewer is in the folder, checks that the viewer got the report
# of the folder, and closes.
imprimir() {
    iniciar_conectado
    teclar "$JANELA" alt+i
    esperar_arquivo "$LANCADOR_VISOR_REGISTRO"
    afirmar_igual "$(sed -n 2p "$LANCADOR_VISOR_REGISTRO")" "$pasta/${definicao%.relatorio}" \
        "report path received by the viewer"
    fechar_e_conferir
    rm -f "$LANCADOR_VISOR_REGISTRO"
}

# The site's files are as the site put them.
conferir_site() { # <after what>
    (cd "$pasta" && sha256sum --quiet --check "$TRABALHO/site.sha256") >"$TRABALHO/sha256.log" 2>&1 ||
        falhar "after $1 the site's files changed: $(cat "$TRABALHO/sha256.log")"
}

PROGRAMA="$pasta/RelLicensaCliente"
iniciar_tela
iniciar_servidor

mkdir -p "$pasta/relatorios"
cp "$VISOR_SUBSTITUTO" "$pasta/jasperviewer.jar"
printf 'titulo=Licenças da instalação %s\ncoluna=Cliente\n' "$$" >"$pasta/$definicao"
(cd "$pasta" && sha256sum jasperviewer.jar "$definicao") >"$TRABALHO/site.sha256"

apt_get install "$programa"
conferir_site "installing the program's package"
[ -x "$PROGRAMA" ] || falhar "the package put no program into $pasta"
imprimir
executar dpkg dpkg -i "$programa"
conferir_site "installing the package again"
apt_get remove rellicensacliente
conferir_site "removing the package"
[ ! -e "$PROGRAMA" ] || falhar "removing the package left the program"
apt_get install "$programa"
apt_get purge rellicensacliente
conferir_site "purging the package"
afirmar_igual "$(cd "$pasta" && find . -mindepth 1 | sort)" \
    "$(printf '%s\n' ./jasperviewer.jar ./relatorios "./$definicao")" "what the purge left in $pasta"
rm -rf "$pasta"

apt_get install "$programa" "$demonstracao"
imprimir
apt_get purge "${nomes[@]}"
[ ! -e "$pasta" ] || falhar "purging the packages left $(find "$pasta")"
for nome in "${nomes[@]}"; do
    [ ! -e "/usr/share/doc/$nome" ] || falhar "purging the packages left /usr/share/doc/$nome"
done
