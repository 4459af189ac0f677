#!/usr/bin/env bash
# The relink kit as a user of the LGPL uses it: unpacked from the packages' folder, its
# religar.sh links the program again from the shipped objects against the Qt it is given (here
# the one the build used). The relinked program, put into a copy of the installation, connects
# as the parent application starts it, shows the filter window and closes with exit code 0.
# Environment: KIT_DE_OBJETOS (the kit's zip), QT_WINDOWS (the Qt's prefix).
source "$(dirname "$0")/comum.sh"
[ -f "$KIT_DE_OBJETOS" ] || falhar "no relink kit at $KIT_DE_OBJETOS: run scripts/windows.sh"
(cd "$TRABALHO" && unzip -q "$KIT_DE_OBJETOS") || falhar "the kit does not unpack"
religar=$(echo "$TRABALHO"/*/religar.sh)
"$religar" "$QT_WINDOWS" "$TRABALHO/RelLicensaCliente.exe" >"$TRABALHO/religar.log" 2>&1 ||
    falhar "religar.sh failed: $(tail -n 20 "$TRABALHO/religar.log")"

PROGRAMA=$(copiar_instalacao religado)
cp "$TRABALHO/RelLicensaCliente.exe" "$PROGRAMA"
iniciar_tela
iniciar_servidor
iniciar_conectado
fechar_e_conferir
