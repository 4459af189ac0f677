#!/usr/bin/env bash
# A newer version over an older one, and back, under Wine, with either package:
#   e2e_atualizacao.sh exe|msi
# The older version is the same folder with a file and a folder more, under version 1.0.0.0:
# - installed into a folder of the administrator's choice (blanks, accents, Chinese), with the
#   program open from it: the newer package, silent, ends with an error (the EXE's code 3) and
#   leaves the installation as it was;
# - the EXE by hand, the program still open: its pages in Portuguese, the installed folder
#   proposed, then a box that says the program is open and waits; the program closed, Repetir
#   goes on to the last page. The MSI, silent, once the program is closed;
# - either way the newer version replaces the older one where it is: none of the old files left,
#   one entry in Add/Remove Programs, under the new version, nothing under Program Files; the
#   program runs from there;
# - the older package over the newer one, silent, is refused (the EXE's code 4) and changes
#   nothing; the EXE by hand says why and ends with the same code;
# - a newer one still, with another folder named on its command line, goes there and removes the
#   installation it replaces;
# - the removal leaves nothing.
# Pictures of the EXE's pages are left in CAPTURAS (instalador_*.png).
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
tipo=$1
# Windows in Portuguese (Brazil), as the users have it: the system's own buttons too.
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
raiz_escolhida="$WINEPREFIX/drive_c/Meus Relatórios"
pasta="$raiz_escolhida/Licença 报表"
antiga=1.0.0.0
trap 'rm -rf "$raiz_escolhida" "$WINEPREFIX/drive_c/Outra raiz"; encerrar_pacotes' EXIT
iniciar_tela
iniciar_servidor

cp -r "$PASTA_DO_PACOTE" "$TRABALHO/antiga"
echo obsoleto >"$TRABALHO/antiga/DLL/obsoleto.txt"
mkdir "$TRABALHO/antiga/obsoleta"
echo obsoleto >"$TRABALHO/antiga/obsoleta/leiame.txt"
fazer_pacotes $antiga "$TRABALHO/antiga" "$TRABALHO"
pacote_antigo="$TRABALHO/RelLicensaCliente-$antiga-windows-x64"

# What an installation of the folder holds: its files.
esperado() { arquivos_em "$1"; }
# The version registered, then the files of the chosen folder.
estado() { registrado DisplayVersion && arquivos_em "$pasta"; }

instalar_pacote "$tipo" "$pacote_antigo" "$pasta" || falhar "the older version did not install (status $?)"
antes=$(estado)
afirmar_igual "$antes" "$(echo $antiga && esperado "$TRABALHO/antiga")" "the older version installed"

PROGRAMA="$pasta/RelLicensaCliente.exe"
iniciar_conectado
# Silent, the EXE says why it stopped: 3, the program open; 4, a newer version installed. The
# MSI's status is Windows Installer's 1603 (its low byte, 67, under Wine).
esperar_status() { # <status of the EXE> <what> <command...>
    local esperado=$1 que=$2 status=0
    shift 2
    "$@" || status=$?
    [ "$tipo" = msi ] && esperado=$SAIDA_MSI_FALHOU
    afirmar_igual "$status" "$esperado" "$que"
}
esperar_status $SAIDA_PROGRAMA_ABERTO "the status of a silent upgrade while the program was open" \
    instalar_pacote "$tipo" "$PACOTE"
afirmar_igual "$(estado)" "$antes" "the installation after a silent attempt while the program was open"

if [ "$tipo" = exe ]; then
    wine "$PACOTE.exe" >/dev/null 2>&1 &
    pid_instalador=$!
    tela_do_instalador 1_boas_vindas "$INSTALADOR" "Próximo > Cancelar"
    no_instalador "$INSTALADOR" Return
    tela_do_instalador 2_pasta "$INSTALADOR " "< Voltar Instalar Cancelar Procurar... Pasta de Destino"
    printf '' | xclip -selection clipboard
    no_instalador "$INSTALADOR " ctrl+a ctrl+c
    esperar_que '[ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]' || falhar "no folder proposed"
    afirmar_igual "$(xclip -o -selection clipboard)" "$(caminho_visto "$pasta")" "the folder proposed"
    no_instalador "$INSTALADOR " Return
    # Its picture shows a black box: Wine 8 on a display without a window manager leaves a box
    # shown while an NSIS installer installs unpainted (a bare NSIS script does the same). Its
    # text is read instead.
    tela_do_instalador 3_programa_aberto "$INSTALADOR" "Repetir Cancelar"
    [[ $(wine "$LER_CAIXA" "$INSTALADOR" | tr -d '\r') == *"está aberto"* ]] ||
        falhar "the box does not say that the program is open"
    # The user clicks the program's window (its corner, beside the installer) and closes it.
    xdotool mousemove --window "$JANELA" 5 5 click 1
    fechar_e_conferir
    no_instalador "$INSTALADOR" Return
    tela_do_instalador 4_fim "$INSTALADOR " "< Voltar Concluir Cancelar"
    no_instalador "$INSTALADOR " Return
    wait "$pid_instalador" || falhar "the installer ended with status $?"
else
    fechar_e_conferir
    instalar_pacote "$tipo" "$PACOTE" ||
        falhar "the newer version did not install (status $?; log: $(motivo_no_registro))"
fi
depois=$(estado)
afirmar_igual "$depois" "$(echo "$VERSAO" && esperado "$PASTA_DO_PACOTE")" "the newer version over the older one"
[ ! -e "$PASTA_PADRAO" ] || falhar "the upgrade installed into $PASTA_PADRAO"
iniciar_conectado
fechar_e_conferir

esperar_status $SAIDA_VERSAO_MAIS_NOVA "the status of the older version, silent, over the newer one" \
    instalar_pacote "$tipo" "$pacote_antigo"
if [ "$tipo" = exe ]; then
    wine "$pacote_antigo.exe" >/dev/null 2>&1 &
    pid_instalador=$!
    tela_do_instalador 5_versao_mais_nova "$INSTALADOR" "OK"
    [[ $(wine "$LER_CAIXA" "$INSTALADOR" | tr -d '\r') == *"é mais nova que esta"* ]] ||
        falhar "the box does not say that a newer version is installed"
    no_instalador "$INSTALADOR" Return
    status=0
    wait "$pid_instalador" || status=$?
    afirmar_igual "$status" $SAIDA_VERSAO_MAIS_NOVA "the status of the older installer by hand"
fi
afirmar_igual "$(estado)" "$depois" "the installation after the older version was refused"

# The administrator's folder wins: a newer version installed silently with /D= (INSTALLDIR=)
# naming another folder goes there, and the installation it replaces goes whole.
# It is under a folder of its own: Wine reports every folder as its user's, and a folder that
# another account owns above the installation's is refused (the installer made "Meus Relatórios"
# as only administrators may change it, which Windows would report).
outra="$WINEPREFIX/drive_c/Outra raiz/Outra pasta"
fazer_pacotes 99.0.0.0 "$PASTA_DO_PACOTE" "$TRABALHO"
pacote_novo="$TRABALHO/RelLicensaCliente-99.0.0.0-windows-x64"
instalar_pacote "$tipo" "$pacote_novo" "$outra" ||
    falhar "the version for another folder did not install (status $?)"
afirmar_igual "$(registrado DisplayVersion)" 99.0.0.0 "the version registered after the move"
afirmar_igual "$(arquivos_em "$outra")" "$(esperado "$PASTA_DO_PACOTE")" "the files in the folder named"
[ ! -e "$pasta" ] || falhar "the installation replaced is still in $pasta: $(cd "$pasta" && find . | tr '\n' ' ')"

remover_instalacao "$outra"
