# Shared steps of the tests of the Windows packages (the MSI and its EXE front end) under Wine,
# sourced after comum.sh. Expects ARVORE (the Windows build tree), VERSAO (the project's version),
# ACAO_MSI (the packages' checks) and INICIAR_COM_LINHA in the environment.
PASTA_PADRAO="$WINEPREFIX/drive_c/Program Files/RelLicensaCliente"
# The folder the packages are made of, and this version's packages, without their extension.
PASTA_DO_PACOTE="$ARVORE/instaladores/RelLicensaCliente"
PACOTE="$ARVORE/pacotes/RelLicensaCliente-$VERSAO-windows-x64"
REGISTRO_REMOCAO='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
MSIEXEC="$WINEPREFIX/drive_c/windows/system32/msiexec.exe"
EDITOR=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["editor"])' \
    "$RAIZ/produto.json")

# Exit codes of the EXE's refusals before msiexec starts (instalador.nsi), and msiexec's failure,
# which the silent EXE passes on; a Wine process's code arrives as its low byte: msiexec's 1603
# comes as 67.
SAIDA_PROGRAMA_ABERTO=3 SAIDA_VERSAO_MAIS_NOVA=4 SAIDA_PASTA_RECUSADA=5 SAIDA_MSI_FALHOU=67

# The files under a folder, one relative path per line, sorted.
arquivos_em() { (cd "$1" && find . -type f | sort); }

# The SHA-256 of every file under a folder, one "<sum>  <relative path>" per line, sorted.
somas_em() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k 2); }

# Puts into the folder what a site keeps beside the program and the packages never bring: the
# report viewer and its report definitions (the build's stand-ins, which the tests of the
# installed program print with).
por_o_visor_do_sitio() { # <folder>
    cp "$ARVORE/app/jasperviewer.jar" "$1/"
    cp -r "$ARVORE/app/relatorios" "$1/"
}

# A value (DisplayVersion, InstallLocation...) of each of the program's entries in Add/Remove
# Programs, one line per entry.
registrado() { # <value name>
    local exportado="$TRABALHO/remocao.reg"
    rm -f "$exportado"
    wine reg export "$REGISTRO_REMOCAO" "$(caminho_visto "$exportado")" /y >/dev/null 2>&1 || true
    [ ! -e "$exportado" ] || /usr/bin/python3 "$RAIZ/tests/e2e/valores_registrados.py" "$exportado" "$1"
}

# The entries of the program in Add/Remove Programs, one word each: msi (removed by MsiExec) or
# what else their removal command is.
entradas() {
    registrado UninstallString | sed -e 's/^MsiExec.*/msi/I' | sort | tr '\n' ' '
}

# Makes the packages of another version from a folder: <version> <program folder> <output>.
# They are made from a copy, since making them signs the folder's files and writes its bill of
# materials into it.
fazer_pacotes() {
    local copia
    copia=$(mktemp -d "$TRABALHO/pasta-dos-pacotes.XXXXXX")
    cp -a "$2/." "$copia/"
    /usr/bin/python3 "$RAIZ/instaladores/windows/instaladores.py" "$copia" "$ACAO_MSI" \
        "$ARVORE/terceiros/componentes.json" "$3" "$1" >/dev/null
}

# Runs a Windows program with exactly this raw command line and waits for it: its exit code.
executar_linha() { # <program (a path of this machine)> <command line>
    LANCADOR_LINHA_BRUTA=$2 wine "$INICIAR_COM_LINHA" "$(caminho_visto "$1")" >/dev/null 2>&1
}

# Installs a package silently (exe or msi; the path without the extension), into the folder given
# or the one the package chooses; returns the installer's exit code. msiexec keeps its log in
# $TRABALHO/msiexec.log.
instalar_pacote() { # <kind> <package> [folder]
    local pasta=${3:+$(caminho_visto "$3")}
    case $1 in
    exe) executar_linha "$2.exe" "instalador /S${pasta:+ /D=$pasta}" ;;
    msi) executar_linha "$MSIEXEC" "msiexec /i \"$(caminho_visto "$2.msi")\" /qn /norestart${pasta:+ INSTALLDIR=\"$pasta\"} /l*v \"$(caminho_visto "$TRABALHO/msiexec.log")\"" ;;
    esac
}

# The reason msiexec's log gives for a failure (what the packages' checks write after "Motivo da
# falha: "), in UTF-8.
motivo_no_registro() {
    iconv -f cp1252 -t utf-8 "$TRABALHO/msiexec.log" | tr -d '\r' | sed -n 's/.*Motivo da falha: //p' | tail -n 1
}

# The EXE by hand: waits for the installer's window (or its box) with these buttons (the line
# before ler_caixa's last), and keeps a picture.
INSTALADOR="Instalação do Relação de Licensa Clientes"
tela_do_instalador() { # <picture name> <caption> <buttons>
    local legenda=$2 esperados=$3 botoes=""
    esperar_que 'botoes=$(wine "$LER_CAIXA" "$legenda" 2>/dev/null | tr -d "\r" | tail -n 2 | head -n 1)
                 [ "$botoes" = "$esperados" ]' ||
        falhar "no installer window '$legenda' with the buttons [$esperados] (last seen: [$botoes])"
    if [ -n "${CAPTURAS:-}" ]; then
        mkdir -p "$CAPTURAS"
        sleep 1 # painted
        capturar_tela "$CAPTURAS/instalador_$1.png"
    fi
}
# Presses a key in the installer's window with this caption.
no_instalador() { teclar "$(xdotool search --onlyvisible --name "^$1\$" | tail -n 1)" "${@:2}"; }

# Runs the registered uninstall command of the program's entry as a deployment tool runs it,
# quietly and without a restart, read from Add/Remove Programs and waited for; returns its exit
# code. msiexec keeps its log in $TRABALHO/msiexec.log.
desinstalar_como_ferramenta() {
    local comando
    comando=$(registrado UninstallString)
    [[ $comando == MsiExec* ]] || falhar "the uninstall command registered is not msiexec's: [$comando]"
    executar_linha "$MSIEXEC" "$comando /qn /norestart /l*v \"$(caminho_visto "$TRABALHO/msiexec.log")\""
}

# Removes the installation in the folder through its registered command, and checks that, by
# the time the command returns, nothing is left of it: of the folder, only the files of the site
# whose sums are given (somas_em), as they were (none: the folder is gone); no entry in
# Add/Remove Programs, nor the folder the program registers, and nothing kept under ProgramData.
remover_instalacao() { # <folder> [sums of the site's files]
    desinstalar_como_ferramenta || falhar "the registered uninstall command ended with status $?"
    if [ -n "${2:-}" ]; then
        afirmar_igual "$(somas_em "$1")" "$2" "the site's files after the removal"
    else
        [ ! -e "$1" ] || falhar "the removal left $(cd "$1" && find . | tr '\n' ' ')"
    fi
    afirmar_igual "$(registrado DisplayVersion)" "" "entries in Add/Remove Programs after the removal"
    ! wine reg query 'HKLM\Software\RelLicensaCliente' >/dev/null 2>&1 ||
        falhar "the removal left HKLM\\Software\\RelLicensaCliente"
    nada_em_programdata
}

nada_em_programdata() {
    local achados
    achados=$(find "$WINEPREFIX/drive_c/ProgramData" -iname '*RelLicensa*' 2>/dev/null || true)
    [ -z "$achados" ] || falhar "the installation keeps something under ProgramData: $achados"
}

# At the end of a test, whatever happened, the program's installation goes (the tests of the
# packages share the run's prefix: one that failed half-way must not decide the next one's
# result), then what comum.sh cleans.
encerrar_pacotes() {
    local comando
    comando=$(registrado UninstallString 2>/dev/null | head -n 1) || true
    [[ $comando != MsiExec* ]] || executar_linha "$MSIEXEC" "$comando /qn /norestart" || true
    encerrar
}
trap encerrar_pacotes EXIT
