#!/usr/bin/env bash
# The EXE (the MSI's front end) under Wine, as an administrator deploys it, in the test run's
# prefix:
#   e2e_instalador_windows.sh instalar
#     makes the packages when the build is newer, runs the EXE silently and checks that
#     C:\Program Files\RelLicensaCliente holds exactly the program's own files (its install
#     component: the viewer and the report definitions are the site's, which the test then puts
#     beside it, for the tests of the installed program);
#     that the folder was made with a descriptor that lets users only read and run, in the call
#     that made it, before anything went in (Wine keeps no permissions, so its calls are read from
#     Wine's trace); that the program has one entry in Add/Remove Programs, msiexec's, under its
#     version and publisher, and nothing under ProgramData; that every DLL that the program or a
#     file in DLL\lib imports is one of every Windows or lies beside it; that no file shipped names
#     a folder of the build machine, and OpenSSL reads only from System32;
#   e2e_instalador_windows.sh desinstalar
#     runs the registered uninstall command quietly, as a deployment tool does: with the program
#     open it fails and changes nothing; then, a read-only file among them, it returns 0 only once
#     the registration is gone and the folder holds only the site's viewer and report definitions,
#     as they were.
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
acao=$1
pasta=$PASTA_PADRAO
iniciar_tela

case "$acao" in
instalar)
    # The installation is the fixture's: it stays for the tests of the installed program.
    trap encerrar EXIT
    if [ ! -e "$PACOTE.exe" ] || [ "$ARVORE/app/RelLicensaCliente.exe" -nt "$PACOTE.exe" ]; then
        cmake --build "$ARVORE" --target instaladores >"$TRABALHO/instaladores.log" 2>&1 ||
            falhar "could not make the installers: $(tail -n 20 "$TRABALHO/instaladores.log")"
    fi
    # The calls that make folders and files and read descriptors, as Wine's relay trace shows them.
    traco="$TRABALHO/instalacao.traco"
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /f \
        /d 'advapi32.ConvertStringSecurityDescriptorToSecurityDescriptorW;kernel32.CreateDirectoryW;kernel32.CreateFileW' >/dev/null 2>&1
    LANCADOR_LINHA_BRUTA="instalador /S" WINEDEBUG=+relay \
        wine "$INICIAR_COM_LINHA" "$(caminho_visto "$PACOTE.exe")" >/dev/null 2>"$traco" ||
        falhar "the installer ended with status $?"
    wine reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f >/dev/null 2>&1
    [ -d "$pasta" ] || falhar "the installer made no $pasta"
    afirmar_igual "$(arquivos_em "$pasta")" "$(arquivos_em "$PASTA_DO_PACOTE")" "files installed"
    [ ! -e "$PASTA_DO_PACOTE/jasperviewer.jar" ] && [ ! -e "$PASTA_DO_PACOTE/relatorios" ] ||
        falhar "the packages carry the stand-in viewer or its report definitions"

    # The folder is made with a security descriptor (a non-null SECURITY_ATTRIBUTES) in the first
    # call that touches it or anything in it, and that descriptor lets users only read and run,
    # with nothing of the parent's.
    # grep stops at the first match itself: a reader that stopped the pipe early would end grep
    # with SIGPIPE, a failure under pipefail, once the trace is long.
    primeira=$(grep -a -m 1 'Call KERNEL32.Create\(Directory\|File\)W(\w* L"C:\\\\Program Files\\\\RelLicensaCliente' "$traco" |
        sed 's/.*Call KERNEL32\.//')
    [[ $primeira == 'CreateDirectoryW('*'L"C:\\Program Files\\RelLicensaCliente",'*[1-9a-f]*')'* ]] ||
        falhar "the folder was not made with its descriptor before anything went in: $primeira"
    mapfile -t descritores < <(grep -a 'Call advapi32.ConvertStringSecurityDescriptorToSecurityDescriptorW' "$traco" |
        sed -n 's/.*(\w* L"\([^"]*\)",.*/\1/p' | sort -u)
    afirmar_igual "${#descritores[@]}" 1 "descriptors read by the installation"
    /usr/bin/python3 "$RAIZ/tests/e2e/permissoes.py" "${descritores[@]}" || falhar "permissions too wide"

    afirmar_igual "$(entradas)" "msi " "entries in Add/Remove Programs"
    afirmar_igual "$(registrado DisplayVersion)" "$VERSAO" "versions in Add/Remove Programs"
    afirmar_igual "$(registrado Publisher)" "$EDITOR" "the publisher in Add/Remove Programs"
    nada_em_programdata
    [ -z "$(find "$WINEPREFIX/drive_c/users" "$WINEPREFIX/drive_c/windows/temp" -iname '*.msi' -o -iname 'acao_msi.dll' 2>/dev/null)" ] ||
        falhar "the EXE left its package behind"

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

    # No file shipped names a folder of the build machine: the program's exe and DLLs, the
    # packages' checks and both packages. (The static Qt's prefix in the exe is then a folder
    # under the program's own: Qt looks for plugins and settings nowhere a user may write.) OpenSSL's configuration, engines and modules
    # folders are in System32, which only administrators may create or change: from a folder any
    # user may create, Windows would read openssl.cnf, or load modules, of theirs.
    for arquivo in "$pasta/RelLicensaCliente.exe" "$pasta"/DLL/lib/*.dll "$ACAO_MSI" "$PACOTE.exe" \
        "$PACOTE.msi"; do
        textos=$(strings -e l "$arquivo"; strings "$arquivo")
        caminhos=$(grep -E '(^|[ "=])/(home|root|tmp|usr|work|build|srv)/|\.cache/' <<<"$textos" || true)
        [ -z "$caminhos" ] || falhar "$(basename "$arquivo") holds paths of the build machine: $caminhos"
    done
    prefixo=$(strings "$pasta/RelLicensaCliente.exe" | sed -n 's/^qt_prfxpath=//p')
    [[ $prefixo == ./* ]] || falhar "the static Qt's prefix is not under the program's folder: $prefixo"
    pastas=$(strings "$pasta"/DLL/lib/libcrypto-*.dll | grep -oE '^(OPENSSL|ENGINES|MODULES)DIR: "[^"]*"')
    afirmar_igual "$(wc -l <<<"$pastas")" 3 "OpenSSL's folders found in libcrypto"
    while IFS= read -r linha; do
        [[ "$linha" == *': "C:/Windows/System32/'* ]] || falhar "OpenSSL reads from a folder users may create: $linha"
    done <<<"$pastas"
    por_o_visor_do_sitio "$pasta"
    ;;
desinstalar)
    iniciar_servidor
    PROGRAMA="$pasta/RelLicensaCliente.exe"
    iniciar_conectado
    antes=$(arquivos_em "$pasta")
    status=0
    desinstalar_como_ferramenta || status=$?
    afirmar_igual "$status" "$SAIDA_MSI_FALHOU" "the uninstall command's status with the program open"
    afirmar_igual "$(arquivos_em "$pasta")" "$antes" "the files after a removal refused"
    afirmar_igual "$(registrado DisplayVersion)" "$VERSAO" "the entry after a removal refused"
    fechar_e_conferir
    # A read-only file is no obstacle.
    chmod a-w "$pasta/RelLicensaCliente.exe"
    do_sitio=$(somas_em "$pasta" | grep -E '  \./(jasperviewer\.jar|relatorios/)')
    remover_instalacao "$pasta" "$do_sitio"
    rm -r "$pasta"
    ;;
*)
    falhar "usage: e2e_instalador_windows.sh instalar|desinstalar"
    ;;
esac
