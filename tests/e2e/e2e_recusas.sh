#!/usr/bin/env bash
# What the packages refuse, and how the EXE ends, under Wine:
# - a folder that is not an installation of the program and holds files (here a planted
#   version.dll, which the program would load from its own folder): the EXE ends with code 5 and
#   msiexec with 1603 and the reason in its log, and the folder is left as it was;
#   msiexec's PASTA_INSTALADA, the property that names the installation already there, set on its
#   command line, does not make it one;
# - a new folder inside one that another account could change (Wine reports every folder as its
#   user's, as Windows reports a folder that a user made under C:\): both refuse it, as it could be
#   renamed away and replaced, and make nothing;
# - Program Files itself, through the EXE, and a drive's root, through the MSI: refused alike;
# - msiexec's own endings, from a stand-in msiexec.exe that records its command line: 3010 gives
#   the EXE's code 7 (installed, restart needed), 1641 gives 8, 1602 (cancelled) 1 and 1618
#   (another installation under way) 6; msiexec is always run with /norestart and /qn.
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
[[ $(motivo_no_registro) == *"contém arquivos"* ]] || falhar "msiexec's log gives no reason: [$(motivo_no_registro)]"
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
[[ $(motivo_no_registro) == *"Alheia, onde ficaria o programa, não pertence aos administradores"* ]] ||
    falhar "msiexec's log gives no reason for a folder inside C:\\Alheia: [$(motivo_no_registro)]"
[ ! -e "$alheia/RelLicensaCliente" ] || falhar "a refused installation made $alheia/RelLicensaCliente"

status=0
executar_linha "$PACOTE.exe" 'instalador /S /D=C:\Program Files' || status=$?
afirmar_igual "$status" $SAIDA_PASTA_RECUSADA "the EXE's status for Program Files"
status=0
executar_linha "$MSIEXEC" "msiexec /i \"$(caminho_visto "$PACOTE.msi")\" /qn INSTALLDIR=C:\\ /l*v \"$(caminho_visto "$TRABALHO/msiexec.log")\"" ||
    status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "msiexec's status for a drive's root"
[[ $(motivo_no_registro) == *"raiz de uma unidade"* ]] || falhar "msiexec's log gives no reason for C:\\"
afirmar_igual "$(entradas)" "" "entries after every refusal"

cp "$MSIEXEC" "$original"
cp "$MSIEXEC_SUBSTITUTO" "$MSIEXEC"
LANCADOR_MSIEXEC_LINHA=$(caminho_visto "$TRABALHO/linha")
# Wine runs its own msiexec unless told to load the file in system32.
WINEDLLOVERRIDES=msiexec.exe=n
export LANCADOR_MSIEXEC_LINHA LANCADOR_MSIEXEC_CODIGO WINEDLLOVERRIDES
while read -r codigo esperado; do
    rm -f "$TRABALHO/linha"
    status=0
    LANCADOR_MSIEXEC_CODIGO=$codigo
    instalar_pacote exe "$PACOTE" || status=$?
    afirmar_igual "$status" "$esperado" "the EXE's status after msiexec's $codigo"
    [[ $(cat "$TRABALHO/linha") == *' /i "'*'.msi" /qn /norestart INSTALLDIR="C:\Program Files\RelLicensaCliente" /l*v "'* ]] ||
        falhar "msiexec's command line: $(cat "$TRABALHO/linha")"
done <<TABELA
3010 $SAIDA_REINICIAR
1641 $SAIDA_REINICIANDO
1602 $SAIDA_CANCELADA
1618 $SAIDA_MSIEXEC_FALHOU
0 0
TABELA
