#!/usr/bin/env bash
# What the packages refuse, and how the EXE ends, under Wine:
# - a folder that holds files and that other accounts may change (Wine reports every folder as its
#   user's, as Windows reports a folder that a user made under C:\; here with a planted
#   version.dll, which the program would load from its own folder): the EXE ends with code 5 and
#   msiexec with 1603, the reason and the command that fixes it in its log, and the folder is left
#   as it was; msiexec's PASTA_INSTALADA, the property that names the installation already there,
#   set on its command line, does not make it acceptable;
# - a new folder inside one that another account could change (Wine reports every folder as its
#   user's, as Windows reports a folder that a user made under C:\): both refuse it, as it could be
#   renamed away and replaced, and make nothing;
# - Program Files itself, through the EXE, and a drive's root, through the MSI: refused alike;
# - the EXE's acceptance written after /D=, where it would be taken for part of the folder;
# - a per-user installation: refused at once, by the launch condition that says why. It is asked
#   for with ALLUSERS="" (what Windows Installer makes of ALLUSERS=2 MSIINSTALLPERUSER=1; Wine's
#   ignores MSIINSTALLPERUSER, and installs per machine for an administrator);
# - msiexec's own endings, from a stand-in msiexec.exe that records its command line: the silent
#   EXE ends with msiexec's own code (3010, 1641, 1602, 1618, 0), as deployment tools expect;
#   msiexec is always run with /norestart and /qn, and with ACEITAR_PASTA_INSEGURA=1 only when the
#   EXE's command line has it.
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
alheia="$WINEPREFIX/drive_c/Alheia"
original="$TRABALHO/msiexec.exe.original"
trap '[ ! -e "$original" ] || cp "$original" "$MSIEXEC"; rm -rf "$alheia"; encerrar_pacotes' EXIT
iniciar_tela

mkdir -p "$alheia/dados"
echo "não é uma DLL do Windows" >"$alheia/version.dll"
echo "planilha" >"$alheia/dados/planilha.csv"
antes=$(cd "$alheia" && find . -type f -exec sha256sum {} + | sort)
status=0
instalar_pacote exe "$PACOTE" "$alheia" || status=$?
afirmar_igual "$status" $SAIDA_PASTA_RECUSADA "the EXE's status for a folder with files not its own"
status=0
instalar_pacote msi "$PACOTE" "$alheia" || status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "msiexec's status for a folder with files not its own"
[[ $(motivo_no_registro) == *"Alheia não pertence aos administradores"*"icacls"*"ACEITAR_PASTA_INSEGURA=1"* ]] ||
    falhar "msiexec's log gives no reason and no remedy: [$(motivo_no_registro)]"
status=0
executar_linha "$MSIEXEC" "msiexec /i \"$(caminho_visto "$PACOTE.msi")\" /qn /norestart INSTALLDIR=\"$(caminho_visto "$alheia")\" PASTA_INSTALADA=\"$(caminho_visto "$alheia")\" /l*v \"$(caminho_visto "$TRABALHO/msiexec.log")\"" ||
    status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "msiexec's status for the folder named as the installation"
afirmar_igual "$(cd "$alheia" && find . -type f -exec sha256sum {} + | sort)" "$antes" \
    "the folder after it was refused"

for tipo in exe msi; do
    status=0
    instalar_pacote $tipo "$PACOTE" "$alheia/RelLicensaCliente" || status=$?
    afirmar_igual "$status" "$([ $tipo = exe ] && echo $SAIDA_PASTA_RECUSADA || echo $SAIDA_MSI_FALHOU)" \
        "the $tipo's status for a folder inside one that others may change"
done
[[ $(motivo_no_registro) == *"Alheia não pertence aos administradores: outro usuário poderia trocar a pasta do programa"* ]] ||
    falhar "msiexec's log gives no reason for a folder inside C:\\Alheia: [$(motivo_no_registro)]"
[ ! -e "$alheia/RelLicensaCliente" ] || falhar "a refused installation made $alheia/RelLicensaCliente"

# The acceptance written after /D= would be part of the folder's name: refused, nothing made.
status=0
executar_linha "$PACOTE.exe" 'instalador /S /D=C:\Alheia ACEITAR_PASTA_INSEGURA=1' || status=$?
afirmar_igual "$status" $SAIDA_PASTA_RECUSADA "the EXE's status for the acceptance after /D="
afirmar_igual "$(entradas)" "" "entries after the acceptance after /D="
status=0
executar_linha "$PACOTE.exe" 'instalador /S /D=C:\Program Files' || status=$?
afirmar_igual "$status" $SAIDA_PASTA_RECUSADA "the EXE's status for Program Files"
status=0
executar_linha "$MSIEXEC" "msiexec /i \"$(caminho_visto "$PACOTE.msi")\" /qn INSTALLDIR=C:\\ /l*v \"$(caminho_visto "$TRABALHO/msiexec.log")\"" ||
    status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "msiexec's status for a drive's root"
[[ $(motivo_no_registro) == *"raiz de uma unidade"* ]] || falhar "msiexec's log gives no reason for C:\\"
status=0
executar_linha "$MSIEXEC" "msiexec /i \"$(caminho_visto "$PACOTE.msi")\" /qn ALLUSERS=\"\" /l*v \"$(caminho_visto "$TRABALHO/msiexec.log")\"" ||
    status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "msiexec's status for a per-user installation"
# Refused by the launch condition whose message says why (Windows Installer logs it and shows it
# in a box; Wine's logs only that the action failed, "Return value 0", in the system's language).
tr -d '\r' <"$TRABALHO/msiexec.log" | grep -acE ': LaunchConditions\. [^0-9]+ 0\.$' >/dev/null ||
    falhar "a per-user installation was not refused by the launch condition"
msiinfo export "$PACOTE.msi" LaunchCondition |
    grep -c "Installed OR ALLUSERS = 1.*é instalado para todos os usuários do computador" >/dev/null ||
    falhar "no launch condition says why a per-user installation is refused"
[ ! -e "$PASTA_PADRAO" ] || falhar "a per-user installation made $PASTA_PADRAO"
afirmar_igual "$(entradas)" "" "entries after every refusal"

cp "$MSIEXEC" "$original"
cp "$MSIEXEC_SUBSTITUTO" "$MSIEXEC"
LANCADOR_MSIEXEC_LINHA=$(caminho_visto "$TRABALHO/linha")
# Wine runs its own msiexec unless told to load the file in system32.
WINEDLLOVERRIDES=msiexec.exe=n
export LANCADOR_MSIEXEC_LINHA LANCADOR_MSIEXEC_CODIGO WINEDLLOVERRIDES
# Each row: msiexec's code, then the EXE's words after /S (none, or the acceptance), which msiexec
# must receive as they are.
while read -r codigo aceitar; do
    rm -f "$TRABALHO/linha"
    status=0
    LANCADOR_MSIEXEC_CODIGO=$codigo
    executar_linha "$PACOTE.exe" "instalador /S${aceitar:+ $aceitar}" || status=$?
    # A Wine process's code arrives as its low byte.
    afirmar_igual "$status" "$((codigo & 255))" "the silent EXE's status after msiexec's $codigo"
    [[ $(cat "$TRABALHO/linha") == *' /i "'*'.msi" /qn /norestart INSTALLDIR="C:\Program Files\RelLicensaCliente"'"${aceitar:+ $aceitar}"' /l*v "'* ]] ||
        falhar "msiexec's command line: $(cat "$TRABALHO/linha")"
done <<TABELA
3010
1641
1602
1618 ACEITAR_PASTA_INSEGURA=1
0
TABELA
