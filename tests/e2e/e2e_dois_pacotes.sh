#!/usr/bin/env bash
# One product in two packages, under Wine: either package, installed over the other's
# installation, takes its place, silently, and leaves one entry in Add/Remove Programs:
# - the NSIS installer's installation with the program open from it: the MSI, silent, fails
#   (1603) and changes nothing;
# - the program closed: the MSI removes that installation (its uninstaller too) and installs;
# - the NSIS installer over the MSI's installation removes the MSI's product and installs;
# - an installation whose uninstaller fails: the NSIS installer ends with code 5 and changes
#   nothing;
# - the registered quiet uninstall command then leaves nothing.
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
iniciar_tela
iniciar_servidor

# The kinds of entry registered, one word each: nsis (an Uninstall.exe), msi (MsiExec).
entradas() {
    registrado UninstallString | sed -e 's/^MsiExec.*/msi/I' -e 's/^".*Uninstall\.exe".*/nsis/' |
        sort | tr '\n' ' '
}
produto_msi_registrado() { wine reg query 'HKLM\Software\RelLicensaCliente' >/dev/null 2>&1; }

instalar_pacote nsis "$PACOTE" || falhar "the NSIS installer ended with status $?"
afirmar_igual "$(entradas)" "nsis " "entries after the NSIS installer"

PROGRAMA="$PASTA_PADRAO/RelLicensaCliente.exe"
iniciar_conectado
status=0
instalar_pacote msi "$PACOTE" || status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "the MSI's status (1603's low byte) over the NSIS installation, the program open"
afirmar_igual "$(entradas)" "nsis " "entries after the MSI was refused"
afirmar_igual "$(arquivos_em "$PASTA_PADRAO")" "$(arquivos_em "$PASTA_DO_PACOTE")" "files after the MSI was refused"
fechar_e_conferir

instalar_pacote msi "$PACOTE" || falhar "the MSI over the NSIS installation ended with status $?"
afirmar_igual "$(entradas)" "msi " "entries after the MSI over the NSIS installation"
afirmar_igual "$(arquivos_em "$PASTA_PADRAO")" "$(arquivos_em "$PASTA_DO_PACOTE")" "files after the MSI"
[ -z "$(ls "$PASTA_DOS_DESINSTALADORES" 2>/dev/null)" ] ||
    falhar "the NSIS uninstaller is left: $(ls -R "$PASTA_DOS_DESINSTALADORES")"
iniciar_conectado
fechar_e_conferir

instalar_pacote nsis "$PACOTE" || falhar "the NSIS installer over the MSI ended with status $?"
afirmar_igual "$(entradas)" "nsis " "entries after the NSIS installer over the MSI"
afirmar_igual "$(arquivos_em "$PASTA_PADRAO")" "$(arquivos_em "$PASTA_DO_PACOTE")" "files after the NSIS installer"
! produto_msi_registrado || falhar "the MSI's product is still registered"
iniciar_conectado
fechar_e_conferir

# The registered uninstaller swapped for a program that fails (without its command line, the
# helper that starts programs ends with an error).
desinstalador=$(readlink -f "$(winepath -u "$(registrado UninstallString | sed 's/^"\([^"]*\)".*/\1/')" 2>/dev/null)")
cp "$desinstalador" "$TRABALHO/Uninstall.exe"
cp "$INICIAR_COM_LINHA" "$desinstalador"
# (The MSI's case is left out: under Wine its rollback leaves the folder empty, it seems because
# Wine's installer copies the files when their action comes rather than in the deferred script.)
status=0
instalar_pacote nsis "$PACOTE" || status=$?
afirmar_igual "$status" $SAIDA_REMOCAO_FALHOU "the NSIS package's status when the installation it replaces cannot be removed"
afirmar_igual "$(entradas)" "nsis " "entries after the NSIS package failed to remove the installation"
afirmar_igual "$(arquivos_em "$PASTA_PADRAO")" "$(arquivos_em "$PASTA_DO_PACOTE")" "files after the NSIS package failed"
cp "$TRABALHO/Uninstall.exe" "$desinstalador"

remover_instalacao "$PASTA_PADRAO"
