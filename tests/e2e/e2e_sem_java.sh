#!/usr/bin/env bash
# No Java runtime where the interpreter looks for "java": each Alt+I shows one warning, the
# message dialog's ("Mensagem de Advertência"), which blinks and which Esc, Enter or the letter
# of its "&OK" alone ends, and then launches as always. The interpreter finds no "java" and ends
# with its "not found" (127 from the shell, 9009 from cmd.exe), the cause the user was just told
# of: no second warning follows. No viewer runs, no interpreter is left, and the window stays
# usable and closes with exit code 0.
source "$(dirname "$0")/comum.sh"
iniciar_tela
iniciar_servidor

if [ "$PLATAFORMA" = windows ]; then
    unset WINEPATH # Wine's own search path holds no java.exe
else
    EXECUTOR=(env PATH=/nenhuma-pasta)
fi
iniciar_conectado

avisos_abertos() {
    xdotool search --onlyvisible --name "^Mensagem de Advertência\$" 2>/dev/null | wc -l
}

# The interpreter has ended and the program has seen it: on Linux it is reaped (the program has
# no child left), under Wine no cmd.exe is left.
interpretador_colhido() {
    if [ "$PLATAFORMA" = windows ]; then
        esperar_fim_do_interpretador
        return
    fi
    esperar_que '[ -z "$(ps --ppid "$PID_PROGRAMA" -o pid= || true)" ]' ||
        falhar "the interpreter was not reaped: $(ps --ppid "$PID_PROGRAMA" -o pid=,stat=,args=)"
}

for tecla in Escape Return o; do
    teclar "$JANELA" alt+i
    aviso=$(esperar_janela "Mensagem de Advertência")
    # While it is open the warning asks for attention once a second.
    piscadas=$("$CONTAR_PISCADAS" "$aviso" 3)
    [ "$piscadas" -ge 2 ] || falhar "the warning asked for attention $piscadas times in 3 s"
    fechar_aviso "$aviso" "$tecla"
    interpretador_colhido
    # A warning of the interpreter's end would be on the screen within moments of it.
    sleep 1
    afirmar_igual "$(avisos_abertos)" 0 "warnings after the one that Java is missing ($tecla)"
done
[ ! -e "$LANCADOR_VISOR_REGISTRO" ] || falhar "a viewer ran without Java"
fechar_e_conferir
