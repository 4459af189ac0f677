#!/usr/bin/env bash
# The MSI under Wine, as a deployment tool uses it, silently and per machine: `msiexec /i … /qn`
# puts exactly the program's files into C:\Program Files\RelLicensaCliente and one entry into
# Add/Remove Programs, under the project's version and publisher and with the program's icon; the program runs
# from there and connects; the permissions it sets let users only read and run; its registered
# uninstall command, run as a deployment tool runs it, refuses while the program is open, and
# otherwise leaves no file, no folder and no registration.
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
iniciar_tela
iniciar_servidor

instalar_pacote msi "$PACOTE" || falhar "msiexec /i ended with status $?"
afirmar_igual "$(arquivos_em "$PASTA_PADRAO")" "$(arquivos_em "$PASTA_DO_PACOTE")" "files installed"
afirmar_igual "$(registrado DisplayVersion)" "$VERSAO" "versions in Add/Remove Programs"
afirmar_igual "$(registrado Publisher)" "$EDITOR" "the publisher in Add/Remove Programs"
# Add/Remove Programs shows the icon that Windows Installer keeps for the product.
icone=$(wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *ProductIcon *REG_[A-Z_]* *//p')
[[ $icone == *RelLicensaCliente.ico ]] || falhar "the product has no icon of the program: [$icone]"

# The permissions Windows Installer sets (Wine's leaves them alone): on every folder the package
# creates and every file it installs, only administrators may change them; users read and run.
permissoes=$(msiinfo export "$PACOTE.msi" MsiLockPermissionsEx | tail -n +4 | tr -d '\r')
esperados=$(msiinfo export "$PACOTE.msi" CreateFolder | tail -n +4 | cut -f1 | sed 's/$/\tCreateFolder/'
    msiinfo export "$PACOTE.msi" File | tail -n +4 | cut -f1 | sed 's/$/\tFile/')
afirmar_igual "$(cut -f2,3 <<<"$permissoes" | sort)" "$(sort <<<"$esperados")" \
    "the folders and files whose permissions the MSI sets"
# The folder itself is made, as the system, with the same descriptor (the third field of the
# deferred action's data).
mapfile -t descritores < <(cut -f4 <<<"$permissoes"
    msiinfo export "$PACOTE.msi" CustomAction | tr -d '\r' | awk -F'\t' '$3 == "CriarPasta" {split($4, p, "|"); print p[3]}')
afirmar_igual "$(printf '%s\n' "${descritores[@]}" | sort -u | wc -l)" 1 "descriptors in the MSI"
/usr/bin/python3 "$RAIZ/tests/e2e/permissoes.py" "$(printf '%s\n' "${descritores[@]}" | sort -u)" ||
    falhar "permissions too wide"

PROGRAMA="$PASTA_PADRAO/RelLicensaCliente.exe"
iniciar_conectado
# The registered uninstall command, as a deployment tool runs it, refuses while the program is
# open (1603, 67 under Wine), says why in its log, and changes nothing.
status=0
desinstalar_como_ferramenta || status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "the uninstall command's status with the program open"
[[ $(motivo_no_registro) == *"está aberto"* ]] || falhar "the log gives no reason: [$(motivo_no_registro)]"
afirmar_igual "$(arquivos_em "$PASTA_PADRAO")" "$(arquivos_em "$PASTA_DO_PACOTE")" "files after a removal refused"
fechar_e_conferir

remover_instalacao "$PASTA_PADRAO"
