# Shared steps of the tests of the Windows installers (NSIS and MSI) under Wine, sourced after
# comum.sh. Expects ARVORE (the Windows build tree), VERSAO (the project's version), ACAO_MSI
# (the MSI's custom action) and INICIAR_COM_LINHA in the environment.
PASTA_PADRAO="$WINEPREFIX/drive_c/Program Files/RelLicensaCliente"
# The folder the packages are made of, and this version's packages, without their extension.
PASTA_DO_PACOTE="$ARVORE/instaladores/RelLicensaCliente"
PACOTE="$ARVORE/pacotes/RelLicensaCliente-$VERSAO-windows-x64"
REGISTRO_REMOCAO='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
MSIEXEC="$WINEPREFIX/drive_c/windows/system32/msiexec.exe"
# Where the NSIS installer keeps its uninstaller, a folder per installation (Windows deletes one
# that has run when it next starts; Wine's prefix never does, so the tests look at the entries
# due for that).
PASTA_DOS_DESINSTALADORES="$WINEPREFIX/drive_c/ProgramData/RelLicensaCliente"

# The files under a folder, one relative path per line, sorted.
arquivos_em() { (cd "$1" && find . -type f | sort); }

# A value (DisplayVersion, InstallLocation...) of each of the program's entries in Add/Remove
# Programs, one line per entry.
registrado() { # <value name>
    local exportado="$TRABALHO/remocao.reg"
    rm -f "$exportado"
    wine reg export "$REGISTRO_REMOCAO" "$(caminho_visto "$exportado")" /y >/dev/null 2>&1 || true
    [ ! -e "$exportado" ] || /usr/bin/python3 "$RAIZ/tests/e2e/valores_registrados.py" "$exportado" "$1"
}

# Makes the packages of another version from a folder: <version> <program folder> <output>.
fazer_pacotes() {
    /usr/bin/python3 "$RAIZ/instaladores/windows/instaladores.py" "$2" "$1" "$ACAO_MSI" "$3" >/dev/null
}

# Runs a Windows program with exactly this raw command line and waits for it: its exit code.
executar_linha() { # <program (a path of this machine)> <command line>
    LANCADOR_LINHA_BRUTA=$2 wine "$INICIAR_COM_LINHA" "$(caminho_visto "$1")" >/dev/null 2>&1
}

# Installs a package silently (nsis or msi; the path without the extension), into the folder
# given or the one the package chooses; returns the installer's exit code.
instalar_pacote() { # <kind> <package> [folder]
    local pasta=${3:+$(caminho_visto "$3")}
    case $1 in
    nsis) executar_linha "$2.exe" "instalador /S${pasta:+ /D=$pasta}" ;;
    msi) executar_linha "$MSIEXEC" "msiexec /i \"$(caminho_visto "$2.msi")\" /qn${pasta:+ INSTALLDIR=\"$pasta\"}" ;;
    esac
}

# Exit codes of the NSIS installer and uninstaller (a Wine process's code arrives as its low byte:
# the MSI's 1603 comes as 67).
SAIDA_CANCELADA=1 SAIDA_PROGRAMA_ABERTO=3 SAIDA_VERSAO_MAIS_NOVA=4 SAIDA_REMOCAO_FALHOU=5
SAIDA_ARQUIVO_INALTERAVEL=6 SAIDA_MSI_FALHOU=67

# Runs the registered quiet uninstall command of the program's entry as a deployment tool runs it:
# read from Add/Remove Programs, waited for; returns its exit code. MSI entries register
# "MsiExec.exe /X{product}", to which the tool adds /qn.
desinstalar_como_ferramenta() {
    local comando programa
    comando=$(registrado QuietUninstallString)
    if [ -z "$comando" ]; then
        comando="$(registrado UninstallString) /qn"
        programa=$MSIEXEC
    else
        programa=$(readlink -f "$(winepath -u "$(sed 's/^"\([^"]*\)".*/\1/' <<<"$comando")" 2>/dev/null)")
    fi
    [[ $comando == *[!\ ]* ]] || falhar "no uninstall command registered"
    executar_linha "$programa" "$comando"
}

# Removes the installation in the folder through its registered command, and checks that, by
# the time the command returns, neither the folder, nor the entry in Add/Remove Programs, nor the
# NSIS uninstaller's folder is left.
remover_instalacao() { # <folder>
    desinstalar_como_ferramenta || falhar "the registered uninstall command ended with status $?"
    [ ! -e "$1" ] || falhar "the removal left $(cd "$1" && find . | tr '\n' ' ')"
    afirmar_igual "$(registrado DisplayVersion)" "" "entries in Add/Remove Programs after the removal"
    apagar_na_partida
}

# What Windows does when it next starts: deletes the files and folders due for deletion
# (PendingFileRenameOperations). Any file left under the uninstallers' folder must be among them.
apagar_na_partida() {
    local pendentes arquivo
    pendentes=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
        /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *PendingFileRenameOperations *REG_MULTI_SZ *//p' | sed 's/\\0/\n/g' |
        sed -n 's/^\\??\\//p' || true)
    while IFS= read -r arquivo; do
        [ -n "$arquivo" ] || continue
        grep -qixF "$(winepath -w "$arquivo" 2>/dev/null)" <<<"$pendentes" ||
            falhar "left behind, and not due for deletion: $arquivo"
    done < <(find "$PASTA_DOS_DESINSTALADORES" -type f 2>/dev/null)
    rm -rf "$PASTA_DOS_DESINSTALADORES"
    wine reg delete 'HKLM\System\CurrentControlSet\Control\Session Manager' \
        /v PendingFileRenameOperations /f >/dev/null 2>&1 || true
}
