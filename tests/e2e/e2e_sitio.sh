#!/usr/bin/env bash
# The packages at a site that already runs the original program, under Wine: a folder, C:\Sistema,
# with the site's own client library in DLL\lib (the build's, with bytes of the site's own after
# its end, which Windows' loader ignores, so that a copy of ours in its place would show), its
# report viewer (a jasperviewer.jar of the test's bytes; the stand-in java.exe of the tests, on
# the search path, records what it receives), its report definition, a file of its own, and the
# original program (a stand-in with a version resource higher than ours). Wine reports every folder as its user's,
# as Windows reports a folder that a site made under C:\.
# - The MSI, silent, without ACEITAR_PASTA_INSEGURA=1: refused, with the reason and the command
#   that fixes it in its log; nothing changes, nothing is registered.
# - With it: installed, the acceptance in the log; every file of the site as it was, the original
#   program set aside byte for byte, none of our client library beside the site's. The program,
#   started as the parent application starts it, connects through the site's library, and Alt+I
#   starts the site's viewer with the site's report and the seven parameters.
# - The next build's MSI (no acceptance asked again: the folder is the installation's; a mark left
#   by an earlier installation whose commit never ran taken for nothing of its own), a repair
#   of every file (REINSTALL=ALL, the program's file deleted first) and the removal: the site's
#   files as they were after each; after the removal, the original program is back in its place
#   and nothing of ours is left.
# - The EXE by hand into the site's folder, with the acceptance on its command line: its pages in
#   Portuguese, the same result.
# - The same build, installed once, then run again with another folder (the MSI, then the EXE,
#   silent): refused with its reason (the EXE passes msiexec's code on), the new folder never
#   made, the program still where it was.
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
sitio="$WINEPREFIX/drive_c/Sistema"
outra="$WINEPREFIX/drive_c/Outra"
trap 'rm -rf "$sitio" "$outra"; encerrar_pacotes' EXIT
iniciar_tela
iniciar_servidor

mkdir -p "$sitio/DLL/lib" "$sitio/relatorios"
cp "$ARVORE"/app/DLL/lib/*.dll "$sitio/DLL/lib/"
printf 'biblioteca do local' >>"$sitio/DLL/lib/libpq.dll"
head -c 4096 /dev/urandom >"$sitio/jasperviewer.jar"
head -c 2048 /dev/urandom >"$sitio/relatorios/mv_relacao_licensa_cliente.relatorio"
printf '[Sistema]\r\nEmpresa=1\r\n' >"$sitio/Sistema.ini"
cp "$PROGRAMA_ORIGINAL" "$sitio/RelLicensaCliente.exe"
do_sitio=$(somas_em "$sitio")
original=$(sha256sum <"$PROGRAMA_ORIGINAL")
# The site's files but the original program, which the installation sets aside, and the program's
# own files beside it (its licences, bill of materials and guide), which come and go with it.
sem_o_programa() { grep -v -e '  \./RelLicensaCliente[^/]*$' -e '  \./licencas/'; }
# The site's files as an installation leaves them: all as they were, the original set aside.
conferir_sitio() { # <after what>
    afirmar_igual "$(somas_em "$sitio" | sem_o_programa)" "$(sem_o_programa <<<"$do_sitio")" \
        "the site's files after $1"
    afirmar_igual "$(sha256sum <"$sitio/RelLicensaCliente.exe.original")" "$original" \
        "the original program set aside, after $1"
    afirmar_igual "$(sha256sum <"$sitio/RelLicensaCliente.exe")" \
        "$(sha256sum <"$PASTA_DO_PACOTE/RelLicensaCliente.exe")" "the program after $1"
}
instalar_no_sitio() { # <package> [msiexec's properties]
    executar_linha "$MSIEXEC" "msiexec /i \"$(caminho_visto "$1.msi")\" /qn /norestart INSTALLDIR=\"$(caminho_visto "$sitio")\"${2:+ $2} /l*v \"$(caminho_visto "$TRABALHO/msiexec.log")\""
}
registro() { iconv -f cp1252 -t utf-8 "$TRABALHO/msiexec.log" | tr -d '\r'; }

status=0
instalar_no_sitio "$PACOTE" || status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "msiexec's status without the acceptance"
[[ $(motivo_no_registro) == *"Sistema não pertence aos administradores"*"icacls \"C:\\Sistema\" /setowner"*"ACEITAR_PASTA_INSEGURA=1"* ]] ||
    falhar "msiexec's log gives no reason and no remedy: [$(motivo_no_registro)]"
afirmar_igual "$(somas_em "$sitio")" "$do_sitio" "the site's files after the refusal"
afirmar_igual "$(entradas)" "" "entries after the refusal"

instalar_no_sitio "$PACOTE" ACEITAR_PASTA_INSEGURA=1 || falhar "msiexec ended with status $? (log: $(motivo_no_registro))"
aceitacao='Pasta aceita pelo administrador (ACEITAR_PASTA_INSEGURA=1), apesar de: A pasta C:\\Sistema'
# grep reads the log whole: one that stopped at the match would end the pipe early, a failure
# under pipefail.
registro | grep -c "$aceitacao" >/dev/null ||
    falhar "msiexec's log does not record the acceptance"
conferir_sitio "the installation"
afirmar_igual "$(entradas)" "msi " "entries after the installation"

PROGRAMA="$sitio/RelLicensaCliente.exe"
iniciar_conectado
teclar "$JANELA" alt+i
esperar_arquivo "$LANCADOR_VISOR_REGISTRO"
afirmar_igual "$(cat "$LANCADOR_VISOR_REGISTRO.jar")" 'C:\Sistema\jasperviewer.jar' "the viewer started"
afirmar_igual "$(cat "$LANCADOR_VISOR_REGISTRO")" "$(printf '%s\n' Marvoss \
    'C:\Sistema\relatorios\mv_relacao_licensa_cliente' VIS N \
    "$(parametros_do_visor "$(date +%Y-%m-01)" "$(date +%F)")")" "words received by the site's viewer"
esperar_fim_do_interpretador
fechar_e_conferir

IFS=. read -r a b c d <<<"$VERSAO"
seguinte="$a.$b.$c.$((10#$d + 1))"
fazer_pacotes "$seguinte" "$PASTA_DO_PACOTE" "$TRABALHO/seguinte"
# The mark of an installation whose commit never ran (a policy that disables rollback runs neither
# rollback nor commit actions): the upgrade must not take it for its own, and it goes.
: >"$sitio/RelLicensaCliente.exe.original.guardando"
instalar_no_sitio "$TRABALHO/seguinte/RelLicensaCliente-$seguinte-windows-x64" ||
    falhar "the next build's MSI ended with status $? (log: $(motivo_no_registro))"
afirmar_igual "$(registrado DisplayVersion)" "$seguinte" "the version after the upgrade"
conferir_sitio "the upgrade"

# A repair of every file (Wine's msiexec does not take /fa with a product code: the installed
# package is given the same request), the program's file missing.
rm "$sitio/RelLicensaCliente.exe"
executar_linha "$MSIEXEC" "msiexec /i \"$(caminho_visto "$TRABALHO/seguinte/RelLicensaCliente-$seguinte-windows-x64.msi")\" REINSTALL=ALL REINSTALLMODE=amus /qn /norestart /l*v \"$(caminho_visto "$TRABALHO/msiexec.log")\"" ||
    falhar "the repair ended with status $? (log: $(motivo_no_registro))"
conferir_sitio "the repair"

remover_instalacao "$sitio" "$do_sitio"

# The EXE by hand, the acceptance on its command line: its pages in Portuguese, the site's folder
# typed on the folder page, the same result.
executar_linha "$PACOTE.exe" 'instalador ACEITAR_PASTA_INSEGURA=1' &
pid_instalador=$!
tela_do_instalador sitio_1_boas_vindas "$INSTALADOR" "Próximo > Cancelar"
no_instalador "$INSTALADOR" Return
tela_do_instalador sitio_2_pasta "$INSTALADOR " "< Voltar Instalar Cancelar Procurar... Pasta de Destino"
no_instalador "$INSTALADOR " ctrl+a BackSpace
xdotool type --delay 30 'C:\Sistema'
no_instalador "$INSTALADOR " Return
tela_do_instalador sitio_3_fim "$INSTALADOR " "< Voltar Concluir Cancelar"
no_instalador "$INSTALADOR " Return
wait "$pid_instalador" || falhar "the EXE by hand ended with status $?"
conferir_sitio "the EXE by hand"
afirmar_igual "$(entradas)" "msi " "entries after the EXE by hand"

# The same build again, into another folder: the installation stays where it is.
status=0
instalar_pacote msi "$PACOTE" "$outra" || status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "msiexec's status for the same build into another folder"
[[ $(motivo_no_registro) == *"já está instalado em C:\\Sistema. Para instalá-lo em outra pasta, remova-o primeiro."* ]] ||
    falhar "msiexec's log gives no reason for the other folder: [$(motivo_no_registro)]"
status=0
instalar_pacote exe "$PACOTE" "$outra" || status=$?
afirmar_igual "$status" $SAIDA_MSI_FALHOU "the silent EXE's status for the same build into another folder"
[ ! -e "$outra" ] || falhar "the same build made $outra: $(cd "$outra" && find . | tr '\n' ' ')"
conferir_sitio "the same build refused for another folder"
remover_instalacao "$sitio" "$do_sitio"
