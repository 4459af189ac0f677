; The program's installer for people who double-click, in Portuguese (Brazil): a front end to the
; MSI it carries, which is the program's only installation (one entry in Add/Remove Programs,
; removed by msiexec). Made by instaladores.py:
;   makensis -DVERSAO=<version> -DMSI=<package> -DACAO=<acao_msi.dll> -DICONE=<icon>
;            -DSAIDA=<installer> -DNOME=<product name> -DEDITOR=<publisher>
;            -DPASTA_DO_PRODUTO=<folder under Program Files> -DREGISTRO_MSI=<the MSI's key>
;            -DCODIGO_MSI=<upgrade code> -DASSINAR=<signing command> instalador.nsi
; It proposes the folder of the installation already there (or C:\Program Files\<folder>), checks
; the folder and that the program is closed with the MSI's own checks (acao_msi.dll), then runs
;   msiexec /i <package> /qn /norestart INSTALLDIR=<folder> /l*v <log>
; (/qb!- in place of /qn when it is not elevated: see below)
; and shows how it ended. /S installs silently; /D=<folder> names the folder;
; ACEITAR_PASTA_INSEGURA=1 accepts a folder that accounts other than the administrators may change
; (a site's folder, as sites often make them), and is passed on to msiexec. Nothing of it stays on
; the machine but, when msiexec fails, its log in the temporary folder.
; It runs as the user who starts it, and so do its checks, which only read: whatever it unpacks
; into that user's temporary folder is never loaded by a process with more rights than the user's.
; Not elevated, it has msiexec ask Windows for the administrator's consent (UAC), which then shows
; the MSI's own signature (/qb!-: the progress only, no cancel button, no closing box); elevated
; (a deployment tool, "Executar como administrador"), msiexec runs without a user interface.
; Exit codes, for the refusals made before msiexec starts:
;   1 cancelled by the user; 2 NSIS's own, for an installer it stopped; 3 the program is open;
;   4 a newer version is installed; 5 the folder is refused (see acao_msi.dll's
;   motivoParaRecusar); 6 msiexec could not be started; 9 silent, but not run as an administrator
;   (a silent install cannot ask for consent).
; Once msiexec has run, a silent run (/S) ends with msiexec's own code, as deployment tools expect
; (0, 3010 and 1641 for a restart, 1618 for a retry, 1603...). Run by hand: 0 installed,
; 1 cancelled, 6 msiexec failed (the message gives its code and reason, and where its log was
; kept, in the temporary folder), 7 installed and Windows must restart to complete it (3010),
; 8 installed and Windows is restarting (1641).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
XPStyle on

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh

; Signs the installer once it is made; a failure fails the build.
!finalize '${ASSINAR} "%1"' = 0

Name "${NOME}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\${PASTA_DO_PRODUTO}"
BrandingText "${NOME} ${VERSAO}"

Var PastaInstalada
Var VersaoInstalada
Var Motivo
Var TextoDoFim
Var InterfaceDoMsiexec
Var AceitarPastaInsegura
Var ArgumentoAceitar

!define MUI_ICON "${ICONE}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ConferirPastaEscolhida
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$TextoDoFim"
; When msiexec asks for a restart, the page says so and leaves it for later, unless chosen.
!define MUI_FINISHPAGE_TEXT_REBOOT "$TextoDoFim"
!define MUI_FINISHPAGE_REBOOTLATER_DEFAULT
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE PortugueseBR

; The program carries no copyright notice, nor does its installer.
!pragma warning disable 9100
VIProductVersion ${VERSAO}
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} ProductName "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} CompanyName "${EDITOR}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} ProductVersion ${VERSAO}
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} FileVersion ${VERSAO}
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} FileDescription "Instalador do ${NOME}"

!define SAIDA_CANCELADA 1
!define SAIDA_PROGRAMA_ABERTO 3
!define SAIDA_VERSAO_MAIS_NOVA 4
!define SAIDA_PASTA_RECUSADA 5
!define SAIDA_MSIEXEC_FALHOU 6
!define SAIDA_REINICIAR 7
!define SAIDA_REINICIANDO 8
!define SAIDA_SEM_ADMINISTRADOR 9

; Ends the installer with the message, after showing it unless silent.
!macro ENCERRAR codigo mensagem
    MessageBox MB_OK|MB_ICONSTOP "${mensagem}" /SD IDOK
    SetErrorLevel ${codigo}
    Quit
!macroend

; Once msiexec has run: the exit code is this one by hand, and msiexec's own ($0) when silent.
!macro CODIGO_APOS_MSIEXEC codigo
    ${If} ${Silent}
        SetErrorLevel $0
    ${Else}
        SetErrorLevel ${codigo}
    ${EndIf}
!macroend

; Ends the installer, once msiexec has run, with the message, shown unless silent.
!macro ENCERRAR_APOS_MSIEXEC codigo mensagem
    MessageBox MB_OK|MB_ICONSTOP "${mensagem}" /SD IDOK
    !insertmacro CODIGO_APOS_MSIEXEC ${codigo}
    Quit
!macroend

; Calls a check of acao_msi.dll with these arguments: $Motivo gets its text, empty when none. The
; DLL is unloaded after each call (?u), so that the temporary folder can go when the installer ends.
!macro CONFERIR funcao argumentos
    System::Call '$PLUGINSDIR\acao_msi.dll::${funcao}(${argumentos}, w .r9, i ${NSIS_MAX_STRLEN}) i .r8 ?u'
    StrCpy $Motivo ""
    ${If} $8 = 1
        StrCpy $Motivo $9
    ${EndIf}
!macroend

; Whether msiexec can run without a user interface (the installer is elevated), then the
; installation already there (any version sharing the MSI's upgrade code): its version and
; folder. A newer one ends the installer with code 4. The folder is proposed unless /D= named one.
Function .onInit
    ; Run as SYSTEM (a deployment tool), what it unpacks (NSIS's plug-ins, the checks, the MSI)
    ; goes into Windows' SystemTemp, where there is one, which only SYSTEM may use: SYSTEM's
    ; ordinary temporary folder lets any user put files into what is made there. Other accounts,
    ; which may not write there, unpack into their own temporary folder.
    ClearErrors
    FileOpen $0 "$WINDIR\SystemTemp\${PASTA_DO_PRODUTO}.tmp" w
    ${IfNot} ${Errors}
        FileClose $0
        Delete "$WINDIR\SystemTemp\${PASTA_DO_PRODUTO}.tmp"
        UnsafeStrCpy $TEMP "$WINDIR\SystemTemp"
    ${EndIf}
    System::Call 'shell32::IsUserAnAdmin() i .r0'
    ${If} $0 <> 0
        StrCpy $InterfaceDoMsiexec "/qn"
    ${ElseIf} ${Silent}
        !insertmacro ENCERRAR ${SAIDA_SEM_ADMINISTRADOR} "A instalação silenciosa do ${NOME} precisa ser executada como administrador."
    ${Else}
        StrCpy $InterfaceDoMsiexec "/qb!-"
    ${EndIf}
    ; The acceptance, a word of the command line of its own (/D=, which may hold blanks, is last).
    ${GetParameters} $0
    StrCpy $AceitarPastaInsegura ""
    ClearErrors
    ${WordFind} " $0 " " ACEITAR_PASTA_INSEGURA=1 " "E*" $1
    ${IfNot} ${Errors}
        StrCpy $AceitarPastaInsegura 1
        StrCpy $ArgumentoAceitar " ACEITAR_PASTA_INSEGURA=1"
    ${EndIf}
    InitPluginsDir
    File "/oname=$PLUGINSDIR\acao_msi.dll" "${ACAO}"
    System::Call 'msi::MsiEnumRelatedProductsW(w "${CODIGO_MSI}", i 0, i 0, w .r1) i .r0'
    ${If} $0 = 0
        System::Call 'msi::MsiGetProductInfoW(w r1, w "VersionString", w .r2, *i ${NSIS_MAX_STRLEN}) i .r0'
        StrCpy $VersaoInstalada $2
        ; The MSI keeps its folder with a separator at the end.
        ReadRegStr $PastaInstalada HKLM "${REGISTRO_MSI}" Pasta
        ${If} $PastaInstalada != ""
            ${GetParent} "$PastaInstalada." $PastaInstalada
        ${EndIf}
    ${EndIf}
    ${If} $VersaoInstalada != ""
        ${VersionCompare} $VersaoInstalada ${VERSAO} $0
        ${If} $0 = 1
            !insertmacro ENCERRAR ${SAIDA_VERSAO_MAIS_NOVA} "A versão $VersaoInstalada do ${NOME}, instalada em $PastaInstalada, é mais nova que esta (${VERSAO}).$\r$\n$\r$\nPara instalar a versão ${VERSAO}, remova aquela primeiro."
        ${EndIf}
    ${EndIf}
    ${If} $INSTDIR == "$PROGRAMFILES64\${PASTA_DO_PRODUTO}"
    ${AndIf} $PastaInstalada != ""
        StrCpy $INSTDIR $PastaInstalada
    ${EndIf}
FunctionEnd

Function ConferirPastaEscolhida
    !insertmacro CONFERIR MotivoParaRecusarPasta 'w "$INSTDIR", w "$PastaInstalada", w "$AceitarPastaInsegura"'
    ${If} $Motivo != ""
        MessageBox MB_OK|MB_ICONEXCLAMATION $Motivo
        Abort
    ${EndIf}
FunctionEnd

; Returns once the program is not open from folder $R0: until then it says so and waits for
; Repetir. Cancelar ends it with code 1; silent, it ends with code 3.
Function EsperarFimDoPrograma
repetir:
    !insertmacro CONFERIR ProgramaAberto 'w "${NOME}", w "$R0"'
    ${If} $Motivo == ""
        Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$Motivo$\r$\n$\r$\nFeche o programa e clique em Repetir, ou clique em Cancelar para sair sem alterar a instalação." /SD IDCANCEL IDRETRY repetir
    ${If} ${Silent}
        SetErrorLevel ${SAIDA_PROGRAMA_ABERTO}
    ${Else}
        SetErrorLevel ${SAIDA_CANCELADA}
    ${EndIf}
    Quit
FunctionEnd

; The progress bar moves on its own while msiexec works, which tells no progress of its own.
Function BarraSemFim
    FindWindow $1 "#32770" "" $HWNDPARENT
    GetDlgItem $1 $1 1004
    System::Call 'user32::GetWindowLongW(p r1, i -16) i .r2'
    IntOp $2 $2 | 0x08 ; PBS_MARQUEE
    System::Call 'user32::SetWindowLongW(p r1, i -16, i r2)'
    SendMessage $1 0x40A 1 50 ; PBM_SETMARQUEE
FunctionEnd

Section
    ; /D= takes the rest of the command line: an acceptance written after it would be taken for
    ; part of a folder, a new one, that nobody meant.
    ClearErrors
    ${WordFind} "$INSTDIR" "ACEITAR_PASTA_INSEGURA=" "E*" $1
    ${IfNot} ${Errors}
        !insertmacro ENCERRAR ${SAIDA_PASTA_RECUSADA} "A pasta $INSTDIR contém ACEITAR_PASTA_INSEGURA=: escreva-o antes de /D= na linha de comando.$\r$\n$\r$\nO ${NOME} não foi instalado."
    ${EndIf}
    ; A silent run never saw the folder page.
    !insertmacro CONFERIR MotivoParaRecusarPasta 'w "$INSTDIR", w "$PastaInstalada", w "$AceitarPastaInsegura"'
    ${If} $Motivo != ""
        !insertmacro ENCERRAR ${SAIDA_PASTA_RECUSADA} "$Motivo$\r$\n$\r$\nO ${NOME} não foi instalado."
    ${EndIf}
    ${If} $PastaInstalada != ""
        StrCpy $R0 $PastaInstalada
        Call EsperarFimDoPrograma
    ${EndIf}
    StrCpy $R0 $INSTDIR
    Call EsperarFimDoPrograma

    DetailPrint "Instalando o ${NOME} ${VERSAO} em $INSTDIR..."
    Call BarraSemFim
    File "/oname=$PLUGINSDIR\pacote.msi" "${MSI}"
    StrCpy $R1 "$PLUGINSDIR\msiexec.log"
    ; ExecWait leaves $0 as it was when msiexec cannot be started: never taken for a success.
    StrCpy $0 -1
    ExecWait '"$SYSDIR\msiexec.exe" /i "$PLUGINSDIR\pacote.msi" $InterfaceDoMsiexec /norestart INSTALLDIR="$INSTDIR"$ArgumentoAceitar /l*v "$R1"' $0
    SendMessage $1 0x40A 0 0
    ${If} $0 = -1
        !insertmacro ENCERRAR ${SAIDA_MSIEXEC_FALHOU} "A instalação do ${NOME} falhou: o Windows Installer (msiexec) não pôde ser iniciado."
    ${EndIf}
    ; Deployment tools act on msiexec's own codes (a restart, a retry): silent, they are passed on.
    !insertmacro CODIGO_APOS_MSIEXEC 0
    ${Select} $0
    ${Case} 0
        StrCpy $TextoDoFim "O ${NOME} ${VERSAO} foi instalado em $INSTDIR."
    ${Case} 3010
        SetRebootFlag true
        !insertmacro CODIGO_APOS_MSIEXEC ${SAIDA_REINICIAR}
        StrCpy $TextoDoFim "O ${NOME} ${VERSAO} foi instalado em $INSTDIR. Reinicie o Windows para concluir a instalação."
    ${Case} 1641
        !insertmacro CODIGO_APOS_MSIEXEC ${SAIDA_REINICIANDO}
        StrCpy $TextoDoFim "O ${NOME} ${VERSAO} foi instalado em $INSTDIR. O Windows está sendo reiniciado para concluir a instalação."
    ${Case} 1602
        !insertmacro ENCERRAR_APOS_MSIEXEC ${SAIDA_CANCELADA} "A instalação do ${NOME} foi cancelada."
    ${Case} 1625
        ; Not elevated, this is the administrator's consent refused; elevated, a system policy.
        ${If} $InterfaceDoMsiexec != "/qn"
            !insertmacro ENCERRAR_APOS_MSIEXEC ${SAIDA_CANCELADA} "A instalação do ${NOME} foi cancelada: o Windows não recebeu a permissão de um administrador."
        ${EndIf}
        Goto falhou
    ${CaseElse}
    falhou:
        !insertmacro CONFERIR MotivoNoRegistro 'w "$R1", i r0'
        ; A new file of a name of its own, never one that someone may have prepared.
        GetTempFileName $R2
        CopyFiles /SILENT $R1 $R2
        !insertmacro ENCERRAR_APOS_MSIEXEC ${SAIDA_MSIEXEC_FALHOU} "A instalação do ${NOME} falhou (msiexec terminou com o código $0).$\r$\n$\r$\n$Motivo$\r$\n$\r$\nO registro da instalação está em $R2."
    ${EndSelect}
    DetailPrint $TextoDoFim
SectionEnd
