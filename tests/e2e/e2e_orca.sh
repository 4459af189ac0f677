#!/usr/bin/env bash
# The program through a real screen reader's ears: Debian's Orca runs on the test's own display
# and D-Bus session, in pt_BR, and what it speaks is taken from its debug file ("SPEECH OUTPUT").
# Orca is slow to start, so one circuit covers it all: Tab round the filter window with a box
# ticked, the sort combo opened and an item chosen, Shift+Tab back, a date that is not whole typed
# and printed, then the start-up error box. Every control is announced with its name, its role
# and its value, once, in whatever words the installed Orca puts them; typing is heard as typed,
# without selection noise.
if [ -z "${LEITOR_NA_SESSAO:-}" ]; then
    export LEITOR_NA_SESSAO=1
    exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
fi
source "$(dirname "$0")/comum.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
# Qt's AT-SPI bridge keeps a copy of each key event it hands to the screen reader until the reader
# answers, and a program that ends first (Orca on a busy machine answers late) leaves those
# copies unfreed, in Qt's own code. So this test, which is about speech, runs the sanitizer build
# without the leak check; memory errors are still caught, and every other test checks for leaks.
[ "${SANITIZADO:-0}" != 1 ] || export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Orca keeps its settings in the user's home: a fresh one of the test's own.
export HOME="$TRABALHO/casa"
mkdir -p "$HOME"
iniciar_tela
iniciar_servidor

# The accessibility bus, up before Orca looks for it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
PID_BARRAMENTO=$!
# Orca writes its debug file in blocks, and on a busy machine it can hang on its way out, which
# would lose the last block. So it writes to a terminal of its own (Python then writes a line at a
# time) that `script` copies to the file as it comes: what Orca said can be read while it runs.
DEPURACAO="$TRABALHO/orca.debug"
script -qfec "exec orca --replace --debug-file=/dev/tty" "$DEPURACAO" >/dev/null 2>&1 </dev/null &
PID_TERMINAL=$!
trap 'pkill -KILL -P "$PID_TERMINAL" 2>/dev/null; kill "$PID_BARRAMENTO" 2>/dev/null || true; encerrar' EXIT
# Orca is ready once it is registered with the accessibility bus.
orca_registrado() {
    PID_ORCA=$(pgrep -P "$PID_TERMINAL") || return 1
    /usr/bin/python3 -c '
import sys, pyatspi
sys.exit(0 if any(a is not None and a.get_process_id() == int(sys.argv[1])
                  for a in pyatspi.Registry.getDesktop(0)) else 1)' "$PID_ORCA" 2>/dev/null
}
TEMPO_LIMITE=60 esperar_que orca_registrado ||
    falhar "Orca did not start (what it wrote: $(tail -c 2000 "$DEPURACAO"))"
sleep 2

# What Orca made of its debug file so far (fala_do_orca.py): what it said, an utterance a line
# ("falado"); whether it announced each control, in order, whatever words its release puts them
# in ("ouviu", the announcements expected as lines role|name|value|state on standard input);
# whether a text typed was heard key by key ("digitou <text>"). A check prints what it missed.
fala_do_orca() { # <command> [text]
    /usr/bin/python3 "$RAIZ/tests/e2e/fala_do_orca.py" "$DEPURACAO" "$@" 2>&1
}
falado_ate_agora() { fala_do_orca falado; }
ouviu() { # <announcement>...
    printf '%s\n' "$@" | fala_do_orca ouviu
}
# A message box is closed only once Orca has read it out: on a busy machine it reads late, and
# what it had not read by the time the box closed it would never read.
# Looked at twice a second: each look is a Python of its own, which, more often, would take the
# processor from Orca and the program as they read the box.
esperar_fala() { # <announcement>...
    local fim=$((SECONDS + 60))
    until ouviu "$@" >/dev/null; do
        [ $SECONDS -lt $fim ] || falhar "Orca did not say it: $(ouviu "$@")"
        sleep 0.5
    done
}

# Keys are pressed at a listener's pace, slower for the sanitizer build, which answers Orca
# more slowly (on a busy machine Orca then passes over a control it was told of late).
PAUSA=0.8
[ "${SANITIZADO:-0}" != 1 ] || PAUSA=1.6
teclar_e_ouvir() {
    xdotool key "$@"
    sleep $PAUSA
}

iniciar_conectado
xdotool windowfocus --sync "$JANELA"
sleep 1
# Round the window with Tab, ticking the first row's box on the way; the sort combo opened and
# its next item chosen; back to it with Shift+Tab; on to the first date field, where a date that
# is not whole is typed and printed.
teclar_e_ouvir Tab
teclar_e_ouvir Tab
teclar_e_ouvir space
for _ in $(seq 6); do teclar_e_ouvir Tab; done
teclar_e_ouvir alt+Down
teclar_e_ouvir Down
teclar_e_ouvir Return
teclar_e_ouvir Tab
teclar_e_ouvir Tab
teclar_e_ouvir shift+Tab
teclar_e_ouvir shift+Tab
for _ in $(seq 3); do teclar_e_ouvir Tab; done
xdotool type --delay 60 "15/03/2"
teclar_e_ouvir alt+i
esperar_janela "Mensagem de Advertência" >/dev/null
AVISO='O texto "15/03/2" na data inicial de "Dt.Vencimento Chave" não é uma data completa. Corrija a data e imprima de novo.'
esperar_fala "alerta|Mensagem de Advertência|$AVISO|" "+botão|OK||"
teclar_e_ouvir Escape
fechar_e_conferir

# The start-up error box, the program started without arguments; the window opens after it.
iniciar_programa
esperar_janela Rellicensacliente >/dev/null
ERRO="'' is not a valid integer value."
esperar_fala "alerta|Rellicensacliente|$ERRO|" "+botão|OK||"
teclar_e_ouvir Return
fechar_programa "$(esperar_janela "Relação de Licensa Clientes")"

falado=$(falado_ate_agora)
echo "What Orca said:"
printf '%s\n' "$falado"

# Each control heard as it gets the focus, round the circuit: its name, its role and its value,
# once.
INICIO=$(date +01/%m/%Y)
HOJE=$(date +%d/%m/%Y)
linha() { # <row's date>
    printf '%s\n' "seletor numérico|$1, data inicial|$INICIO|" \
        "seletor numérico|$1, data final|$HOJE|" "caixa de seleção|$1, qualquer data||não selecionada"
}
RADIO="botão de opção|Visualização||selecionado"
IMPRIMIR="botão|Imprimir||"
mapfile -t circuito < <(
    linha "Dt.Vencimento Chave"
    printf '%s\n' "|||selecionada" \
        "caixa de combinação editável|Data filtrada, linha 1|Dt.Vencimento Chave|" \
        "caixa de combinação editável|Data filtrada, linha 2|Dt.Vencimento Boleto|"
    linha "Dt.Vencimento Boleto"
    # The sort combo with its item, its list opened, the next item chosen, and heard again on the
    # way back with Shift+Tab.
    printf '%s\n' "caixa de combinação|Ordenar por|Data|" "|Valor Bruto||" \
        "caixa de combinação|Ordenar por|Valor Bruto|" "$RADIO" "$IMPRIMIR" "$RADIO" \
        "caixa de combinação|Ordenar por|Valor Bruto|" "$RADIO" "$IMPRIMIR" \
        "seletor numérico|Dt.Vencimento Chave, data inicial|$INICIO|" \
        "alerta|Mensagem de Advertência|$AVISO|" "+botão|OK||" "alerta|Rellicensacliente|$ERRO|" \
        "+botão|OK||"
)
falta=$(ouviu "${circuito[@]}") || falhar "Orca did not announce the circuit: $falta"
# While the date is typed, what is typed is heard, nothing else.
falta=$(fala_do_orca digitou "15/03/2") || falhar "Orca while the date was typed: $falta"

# No noise: no selection read back on its own, and each combo's purpose heard once.
ruido=$(grep -xE "selecionado|desmarcado|Texto não selecionado\.|Dt\.Vencimento (Chave|Boleto)" \
    <<<"$falado" || true)
[ -z "$ruido" ] || falhar "Orca spoke noise: $ruido"
afirmar_igual "$(grep -c "Data filtrada, linha 1" <<<"$falado")" 1 "the first row's combo heard"
