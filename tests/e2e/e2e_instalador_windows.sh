#!/usr/bin/env bash
# The Windows installer (NSIS) under Wine, as an administrator uses it, in the test run's prefix:
#   e2e_instalador_windows.sh instalar
#     makes the installers when the build is newer, runs the NSIS one silently and checks that
#     C:\Program Files\RelLicensaCliente holds exactly the files that `cmake --install` lays out,
#     that the installer asked Windows to let only administrators change that folder, the
#     uninstaller's and what they hold (Wine keeps no permissions, so its calls are read from
#     Wine's trace), that the program is registered for removal under its version, that every DLL
#     that the program or a file in DLL\lib imports is one of every Windows or lies beside it, and
#     that OpenSSL names no folder of the build machine;
#   e2e_instalador_windows.sh desinstalar
#     runs the registered quiet uninstall command as a deployment tool does: with the program
#     open it fails with code 3 and changes nothing; with a file that cannot be opened for
#     another reason, code 6; then, a read-only file among them, it returns 0 only once neither
#     the folder nor the registration is left.
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
acao=$1
pasta=$PASTA_PADRAO
iniciar_tela

case "$acao" in
instalar)
    if [ ! -e "$PACOTE.exe" ] || [ "$ARVORE/app/RelLicensaCliente.exe" -nt "$PACOTE.exe" ]; then
        cmake --build "$ARVORE" --target instaladores >"$TRABALHO/instaladores.log" 2>&1 ||
            falhar "could not make the installers: $(tail -n 20 "$TRABALHO/instaladores.log")"
    fi
    # The calls that set permissions, as Wine's relay trace shows them.
    traco="$TRABALHO/instalacao.traco"
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /f \
        /d 'advapi32.ConvertStringSecurityDescriptorToSecurityDescriptorW;advapi32.TreeResetNamedSecurityInfoW' >/dev/null 2>&1
    LANCADOR_LINHA_BRUTA="instalador /S" WINEDEBUG=+relay \
        wine "$INICIAR_COM_LINHA" "$(caminho_visto "$PACOTE.exe")" >/dev/null 2>"$traco" ||
        falhar "the installer ended with status $?"
    wine reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f >/dev/null 2>&1
    [ -d "$pasta" ] || falhar "the installer made no $pasta"
    afirmar_igual "$(arquivos_em "$pasta")" "$(arquivos_em "$PASTA_DO_PACOTE")" "files installed"

    # Each security descriptor asked for lets users only read and run; it replaces, with nothing
    # kept from the parent or from what was there (owner, protected DACL, no explicit entries
    # kept), the permissions of the program's folder and of the uninstallers', and all they hold.
    mapfile -t descritores < <(grep -a 'Call advapi32.ConvertStringSecurityDescriptorToSecurityDescriptorW' "$traco" |
        sed -n 's/.*(\w* L"\([^"]*\)",.*/\1/p' | sort -u)
    [ ${#descritores[@]} -gt 0 ] || falhar "the installer set no permissions"
    /usr/bin/python3 "$RAIZ/tests/e2e/permissoes.py" "${descritores[@]}" || falhar "permissions too wide"
    aplicadas=$(grep -a 'Call advapi32.TreeResetNamedSecurityInfoW' "$traco" |
        sed -n 's/.*(\w* L"\(.*\)",00000001,80000005,[0-9a-f]*[1-9a-f][0-9a-f]*,00000000,[0-9a-f]*[1-9a-f][0-9a-f]*,00000000,00000000,.*/\1/p' |
        sed 's/\\\\/\\/g' | sort)
    afirmar_igual "$aplicadas" "$(printf '%s\n' 'C:\Program Files\RelLicensaCliente' 'C:\ProgramData\RelLicensaCliente' | sort)" \
        "folders whose owner and permissions the installer resets, with all they hold"
    desinstalador=$(readlink -f "$(winepath -u "$(registrado UninstallString | sed 's/^"\([^"]*\)".*/\1/')" 2>/dev/null)")
    [[ $desinstalador == "$(readlink -f "$PASTA_DOS_DESINSTALADORES")"/*/Uninstall.exe && -f $desinstalador ]] ||
        falhar "the uninstaller registered is not in a folder of its own under ProgramData: $desinstalador"
    afirmar_igual "$(registrado QuietUninstallString)" \
        "\"$(winepath -w "$desinstalador" 2>/dev/null)\" /S _?=C:\Program Files\RelLicensaCliente" \
        "the quiet uninstall command"
    afirmar_igual "$(registrado DisplayVersion)" "$VERSAO" "versions in Add/Remove Programs"
    # The size Add/Remove Programs shows, in KB: the folder's, within a block per file.
    tamanho=$(( $(registrado EstimatedSize) ))
    esperado=$(du -s --apparent-size -k "$pasta" | cut -f1)
    (( tamanho > 0 && tamanho >= esperado - 64 && tamanho <= esperado + 64 )) ||
        falhar "EstimatedSize is $tamanho KB for a folder of $esperado KB"

    # The client library loads from DLL\lib with what it needs beside it (the OpenSSL DLLs), so
    # that a site can swap the set; anything else must come with every Windows the program
    # supports (10, 11, Server 2016 and later). Wine's system32 is no measure of that: it holds
    # stand-ins for DLLs a clean Windows lacks (vcruntime140 and the like).
    dlls_do_windows=" advapi32.dll authz.dll comdlg32.dll crypt32.dll d3d11.dll d3d9.dll
        dwmapi.dll dwrite.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll netapi32.dll
        ole32.dll oleaut32.dll secur32.dll shcore.dll shell32.dll shlwapi.dll user32.dll
        userenv.dll uxtheme.dll version.dll winmm.dll ws2_32.dll wtsapi32.dll
        api-ms-win-core-synch-l1-2-0.dll api-ms-win-core-winrt-l1-1-0.dll
        api-ms-win-core-winrt-string-l1-1-0.dll "
    dlls_do_windows=$(tr -s ' \n' ' ' <<<"$dlls_do_windows")
    for arquivo in "$pasta/RelLicensaCliente.exe" "$pasta"/DLL/lib/*.dll; do
        for importada in $(x86_64-w64-mingw32-objdump -p "$arquivo" | sed -n 's/^\s*DLL Name: //p'); do
            [[ "$dlls_do_windows" == *" ${importada,,} "* ]] ||
                [ -n "$(find "$(dirname "$arquivo")" -maxdepth 1 -iname "$importada" | head -n 1)" ] ||
                falhar "$(basename "$arquivo") imports $importada, which is neither beside it nor a DLL of every Windows"
        done
    done

    # No path of the build machine compiled into OpenSSL, and its configuration, engines and
    # modules folders in System32, which only administrators may create or change: from a
    # folder any user may create, Windows would read openssl.cnf, or load modules, of theirs.
    for arquivo in "$pasta"/DLL/lib/lib{crypto,ssl}-*.dll; do
        textos=$(strings -e l "$arquivo"; strings "$arquivo")
        caminhos=$(grep -E '(^|[ "])/(home|root|tmp|usr|work|build)/|\.cache/' <<<"$textos" || true)
        [ -z "$caminhos" ] || falhar "$(basename "$arquivo") holds paths of the build machine: $caminhos"
    done
    pastas=$(strings "$pasta"/DLL/lib/libcrypto-*.dll | grep -oE '^(OPENSSL|ENGINES|MODULES)DIR: "[^"]*"')
    afirmar_igual "$(wc -l <<<"$pastas")" 3 "OpenSSL's folders found in libcrypto"
    while IFS= read -r linha; do
        [[ "$linha" == *': "C:/Windows/System32/'* ]] || falhar "OpenSSL reads from a folder users may create: $linha"
    done <<<"$pastas"
    ;;
desinstalar)
    iniciar_servidor
    PROGRAMA="$pasta/RelLicensaCliente.exe"
    iniciar_conectado
    antes=$(arquivos_em "$pasta")
    status=0
    desinstalar_como_ferramenta || status=$?
    afirmar_igual "$status" "$SAIDA_PROGRAMA_ABERTO" "the uninstall command's status with the program open"
    afirmar_igual "$(arquivos_em "$pasta")" "$antes" "the files after a removal refused"
    afirmar_igual "$(registrado DisplayVersion)" "$VERSAO" "the entry after a removal refused"
    fechar_e_conferir
    # Only a file held open counts as in use. One that cannot be opened for another reason (here
    # a folder where a file of the program should be) ends the removal with code 6; a read-only
    # file is no obstacle.
    relatorio="$pasta/relatorios/mv_relacao_licensa_cliente.relatorio"
    mv "$relatorio" "$TRABALHO/relatorio"
    mkdir "$relatorio"
    status=0
    desinstalar_como_ferramenta || status=$?
    afirmar_igual "$status" $SAIDA_ARQUIVO_INALTERAVEL "the uninstall command's status with a folder in a file's place"
    afirmar_igual "$(registrado DisplayVersion)" "$VERSAO" "the entry after that removal failed"
    rmdir "$relatorio"
    mv "$TRABALHO/relatorio" "$relatorio"
    chmod a-w "$pasta/jasperviewer.jar"
    remover_instalacao "$pasta"
    ;;
*)
    falhar "usage: e2e_instalador_windows.sh instalar|desinstalar"
    ;;
esac
