#!/usr/bin/env bash
# Which build replaces which, under Wine: one product, one entry in Add/Remove Programs, whichever
# package an administrator runs.
# - The EXE, silently, into a folder of the administrator's choice; then the MSI of a build that
#   differs only in the last number of its version, silently, over it: one entry, under the newer
#   version, in that same folder (Windows Installer compares only three numbers by itself).
# - The same version rebuilt (a new product code), through the EXE: it replaces the one installed.
# - The build before, over the newer one: the EXE ends with code 4, msiexec with 1603 and the
#   reason in its log; nothing changes.
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
pasta="$WINEPREFIX/drive_c/Aplicativos/Relatórios"
iniciar_tela
iniciar_servidor

IFS=. read -r a b c d <<<"$VERSAO"
seguinte="$a.$b.$c.$((10#$d + 1))"
fazer_pacotes "$seguinte" "$PASTA_DO_PACOTE" "$TRABALHO/seguinte"
pacote_seguinte="$TRABALHO/seguinte/RelLicensaCliente-$seguinte-windows-x64"
# The product code of the one entry.
produto() { registrado UninstallString | sed 's/.*\({[^}]*}\).*/\1/'; }
# The entries, the version registered and the folder's files.
estado() { echo "$(entradas)" && registrado DisplayVersion && arquivos_em "$pasta"; }

instalar_pacote exe "$PACOTE" "$pasta" || falhar "the EXE into $pasta ended with status $?"
afirmar_igual "$(entradas)" "msi " "entries after the EXE"
afirmar_igual "$(registrado InstallLocation)" "$(caminho_visto "$pasta")\\" "the folder registered"

instalar_pacote msi "$pacote_seguinte" ||
    falhar "the MSI of $seguinte ended with status $? (log: $(motivo_no_registro))"
afirmar_igual "$(estado)" "$(echo "msi " && echo "$seguinte" && arquivos_em "$PASTA_DO_PACOTE")" \
    "the installation after the MSI of the next build"
[ ! -e "$PASTA_PADRAO" ] || falhar "the MSI moved the program to $PASTA_PADRAO"
PROGRAMA="$pasta/RelLicensaCliente.exe"
iniciar_conectado
fechar_e_conferir

antes=$(produto)
fazer_pacotes "$seguinte" "$PASTA_DO_PACOTE" "$TRABALHO/refeito"
instalar_pacote exe "$TRABALHO/refeito/RelLicensaCliente-$seguinte-windows-x64" ||
    falhar "the rebuilt EXE ended with status $?"
[ "$(produto)" != "$antes" ] || falhar "the rebuild did not replace the installation"
depois=$(estado)
afirmar_igual "$depois" "$(echo "msi " && echo "$seguinte" && arquivos_em "$PASTA_DO_PACOTE")" \
    "the installation after the rebuild"

status=0
instalar_pacote exe "$PACOTE" || status=$?
afirmar_igual "$status" $SAIDA_VERSAO_MAIS_NOVA "the EXE of the build before"
status=0
instalar_pacote msi "$PACOTE" || status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "the MSI of the build before"
[[ $(motivo_no_registro) == "Uma versão mais nova do "*" ($seguinte) já está instalada." ]] ||
    falhar "msiexec's log does not say why: [$(motivo_no_registro)]"
afirmar_igual "$(estado)" "$depois" "the installation after the builds before were refused"

remover_instalacao "$pasta"
