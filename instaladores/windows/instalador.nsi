; The program's installer, in Portuguese (Brazil), made by instaladores.py:
;   makensis -DVERSAO=<version> -DPASTA=<program folder> -DARQUIVOS=<list of its files>
;            -DICONE=<icon> -DSAIDA=<installer> -DNOME=<product name> -DEDITOR=<publisher>
;            -DPASTA_DO_PRODUTO=<folder under Program Files> -DREGISTRO=<uninstall key>
;            -DREGISTRO_MSI=<the MSI's key> -DCODIGO_MSI=<the MSI's upgrade code>
;            -DPERMISSOES=<the folder's security descriptor, in SDDL> instalador.nsi
; (the product's name, folder, keys and permissions are instaladores.py's, shared with the MSI).
; It puts the folder under C:\Program Files\RelLicensaCliente, per machine, with an uninstaller
; registered for Add/Remove Programs. Over an installation already there, made by this installer
; or by the MSI, it proposes that installation's folder (unless /D= names another) and replaces
; it: once none of its files is in use, that installation's own uninstaller removes it, then the
; new files go in, into a folder that only administrators may change. An older version over a
; newer one asks first.
; /S installs silently. The exit codes, of the installer and of the uninstaller:
;   0 done; 1 cancelled by the user; 3 the program is open (a file of the folder in use);
;   4 a newer version is installed; 5 the installation replaced could not be removed;
;   6 a file or the folder could not be changed for another reason (the message says which).
; Silent, 3 to 6 end it with nothing changed. (2 is NSIS's own, for an installer it stopped.)
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include "${ARQUIVOS}"

; With the site's certificate (instaladores.py passes the signing script), the uninstaller is
; signed before it goes into the installer, and the installer once it is made.
!ifdef ASSINAR
    !uninstfinalize '${ASSINAR} "%1"'
    !finalize '${ASSINAR} "%1"'
!endif


Name "${NOME}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\${PASTA_DO_PRODUTO}"
BrandingText "${NOME} ${VERSAO}"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE PortugueseBR

; The program carries no copyright notice, nor does its installer.
!pragma warning disable 9100
VIProductVersion ${VERSAO}
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} ProductName "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} ProductVersion ${VERSAO}
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} FileVersion ${VERSAO}
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} FileDescription "Instalador do ${NOME}"

!define SAIDA_CANCELADA 1
!define SAIDA_PROGRAMA_ABERTO 3
!define SAIDA_VERSAO_MAIS_NOVA 4
!define SAIDA_REMOCAO_FALHOU 5
!define SAIDA_ARQUIVO_INALTERAVEL 6

; The installations already on the machine, by this installer and by the MSI: their folders and
; versions, empty when there is none; the MSI's product code.
Var PastaNsis
Var VersaoNsis
Var DesinstaladorNsis
Var PastaMsi
Var VersaoMsi
Var ProdutoMsi
Var PastaPedida

; Ends the installer (or uninstaller) with the message, after showing it unless silent.
!macro ENCERRAR codigo mensagem
    MessageBox MB_OK|MB_ICONSTOP "${mensagem}" /SD IDOK
    SetErrorLevel ${codigo}
    Quit
!macroend

; Sets $4 to Windows' own words for the error code in $R3, without the line break they end with.
!macro TEXTO_DO_ERRO
    System::Call 'kernel32::FormatMessageW(i 0x1200, p 0, i R3, i 0, w .r4, i ${NSIS_MAX_STRLEN}, p 0) i .r5'
    ${If} $5 = 0
        StrCpy $4 ""
    ${EndIf}
    StrCpy $5 $4 2 -2
    ${If} $5 == "$\r$\n"
        StrCpy $4 $4 -2
    ${EndIf}
!macroend

; Looks at one file of folder R0 unless an earlier one was found. A process that holds a file open
; (the program running from it, a library it loaded, the viewer reading its jar) keeps it from
; being opened for writing without sharing: R1 gets its path and R3 stays 0. Any other failure to
; open it (access denied) is no use either: R1 gets its path and R3 the error. A read-only file
; is no obstacle: deleting or replacing it clears that first.
!macro CONFERIR arquivo
    ${If} $R1 == ""
    ${AndIf} ${FileExists} "$R0\${arquivo}"
        System::Call 'kernel32::CreateFileW(w "$R0\${arquivo}", i 0x40000000, i 0, p 0, i 3, i 0, p 0) p.r2 ?e'
        Pop $3
        ${If} $2 = -1
            StrCpy $5 1
            ${If} $3 = 5 ; ERROR_ACCESS_DENIED: from a read-only file (0x1, not a folder, 0x10)?
                System::Call 'kernel32::GetFileAttributesW(w "$R0\${arquivo}") i .r4'
                IntOp $6 $4 & 0x11
                ${If} $6 = 1
                    StrCpy $5 0
                ${EndIf}
            ${EndIf}
            ${If} $5 = 1
                StrCpy $R1 "$R0\${arquivo}"
                ${If} $3 <> 32 ; ERROR_SHARING_VIOLATION
                ${AndIf} $3 <> 33 ; ERROR_LOCK_VIOLATION
                    StrCpy $R3 $3
                ${EndIf}
            ${EndIf}
        ${Else}
            System::Call 'kernel32::CloseHandle(p r2)'
        ${EndIf}
    ${EndIf}
!macroend

; Returns once every file of the program in folder R0 can be changed: until then it says which
; one cannot, and why, and waits for Repetir. Cancelar ends it (code 1); silent, it ends with
; code 3 for a file in use, 6 for any other failure.
!macro ESPERAR_FIM_DO_PROGRAMA un
Function ${un}EsperarFimDoPrograma
repetir:
    StrCpy $R1 ""
    StrCpy $R3 0
    !insertmacro ARQUIVOS CONFERIR
    ${If} $R1 == ""
        Return
    ${EndIf}
    ${If} $R3 = 0
        StrCpy $R4 "O ${NOME} está aberto: o arquivo $R1 está em uso.$\r$\n$\r$\nFeche o programa e clique em Repetir, ou clique em Cancelar para sair sem alterar a instalação."
        StrCpy $R5 ${SAIDA_PROGRAMA_ABERTO}
    ${Else}
        !insertmacro TEXTO_DO_ERRO
        StrCpy $R4 "O arquivo $R1 não pode ser alterado: $4 (erro $R3).$\r$\n$\r$\nCorrija e clique em Repetir, ou clique em Cancelar para sair sem alterar a instalação."
        StrCpy $R5 ${SAIDA_ARQUIVO_INALTERAVEL}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION $R4 /SD IDCANCEL IDRETRY repetir
    ${If} ${Silent}
        SetErrorLevel $R5
    ${Else}
        SetErrorLevel ${SAIDA_CANCELADA}
    ${EndIf}
    Quit
FunctionEnd
!macroend
!insertmacro ESPERAR_FIM_DO_PROGRAMA ""
!insertmacro ESPERAR_FIM_DO_PROGRAMA un.

; The uninstaller named by this installer's entry: the quoted path its UninstallString starts with.
!macro DESINSTALADOR_REGISTRADO saida
    ReadRegStr ${saida} HKLM "${REGISTRO}" UninstallString
    StrCpy ${saida} ${saida} "" 1
    ${WordFind} ${saida} '"' "+1" ${saida}
!macroend

; The installations already on the machine: this installer's, from its entry in Add/Remove
; Programs, and the MSI's, from Windows Installer (any version sharing the upgrade code).
Function ProcurarInstalacoes
    ReadRegStr $PastaNsis HKLM "${REGISTRO}" InstallLocation
    ReadRegStr $VersaoNsis HKLM "${REGISTRO}" DisplayVersion
    !insertmacro DESINSTALADOR_REGISTRADO $DesinstaladorNsis
    System::Call 'msi::MsiEnumRelatedProductsW(w "${CODIGO_MSI}", i 0, i 0, w .r1) i .r0'
    ${If} $0 = 0
        StrCpy $ProdutoMsi $1
        System::Call 'msi::MsiGetProductInfoW(w r1, w "VersionString", w .r2, *i ${NSIS_MAX_STRLEN}) i .r0'
        StrCpy $VersaoMsi $2
        ; The MSI keeps its folder with a separator at the end.
        ReadRegStr $PastaMsi HKLM "${REGISTRO_MSI}" Pasta
        ${If} $PastaMsi != ""
            ${GetParent} "$PastaMsi\." $PastaMsi
        ${EndIf}
    ${EndIf}
FunctionEnd

; Asks before replacing a newer version (the version and folder in $0 and $1): No ends with code
; 1, a silent run with code 4.
Function RecusarVersaoMaisNova
    ${VersionCompare} $0 ${VERSAO} $2
    ${If} $2 == 1
        MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "A versão $0 do ${NOME}, instalada em $1, é mais nova que esta (${VERSAO}).$\r$\n$\r$\nSubstituí-la pela versão ${VERSAO}, mais antiga?" /SD IDNO IDYES fim
        ${If} ${Silent}
            SetErrorLevel ${SAIDA_VERSAO_MAIS_NOVA}
        ${Else}
            SetErrorLevel ${SAIDA_CANCELADA}
        ${EndIf}
        Quit
    ${EndIf}
fim:
FunctionEnd

Function .onInit
    ; A folder named with /D= is where this version goes, also over an installation elsewhere,
    ; which is then removed; without it the installation already there is replaced where it is.
    ${If} $INSTDIR != "$PROGRAMFILES64\${PASTA_DO_PRODUTO}"
        StrCpy $PastaPedida $INSTDIR
    ${EndIf}
    Call ProcurarInstalacoes
    ${If} $PastaPedida == ""
        ${If} $PastaMsi != ""
            StrCpy $INSTDIR $PastaMsi
        ${EndIf}
        ${If} $PastaNsis != ""
            StrCpy $INSTDIR $PastaNsis
        ${EndIf}
    ${EndIf}
    ${If} $VersaoNsis != ""
        StrCpy $0 $VersaoNsis
        StrCpy $1 $PastaNsis
        Call RecusarVersaoMaisNova
    ${EndIf}
    ${If} $ProdutoMsi != ""
        StrCpy $0 $VersaoMsi
        StrCpy $1 $PastaMsi
        Call RecusarVersaoMaisNova
    ${EndIf}
FunctionEnd

; Removes the installations found, each by its own uninstaller, waiting for it: run with _?= (the
; program's folder), NSIS's does the removal itself and returns when it is done. It is deleted
; afterwards, with its folder when that is not the program's (earlier versions kept it there).
; A failure ends the installation with code 5.
Function RemoverInstalacoes
    ${If} $PastaNsis != ""
    ${AndIf} ${FileExists} $DesinstaladorNsis
        DetailPrint "Removendo a versão $VersaoNsis de $PastaNsis"
        ExecWait '"$DesinstaladorNsis" /S _?=$PastaNsis' $0
        ${If} $0 != 0
            !insertmacro ENCERRAR ${SAIDA_REMOCAO_FALHOU} "Não foi possível remover a versão $VersaoNsis do ${NOME}, instalada em $PastaNsis (código $0). A instalação não foi alterada."
        ${EndIf}
        Delete $DesinstaladorNsis
        ${GetParent} $DesinstaladorNsis $0
        RMDir $0
        RMDir "$PastaNsis"
    ${EndIf}
    ${If} $ProdutoMsi != ""
        DetailPrint "Removendo a versão $VersaoMsi (pacote MSI) de $PastaMsi"
        ExecWait '"$SYSDIR\msiexec.exe" /x $ProdutoMsi /qn' $0
        ${If} $0 != 0
        ${AndIf} $0 != 3010 ; done, once Windows restarts
            !insertmacro ENCERRAR ${SAIDA_REMOCAO_FALHOU} "Não foi possível remover a versão $VersaoMsi do ${NOME} (pacote MSI), instalada em $PastaMsi (código $0). A instalação não foi alterada."
        ${EndIf}
    ${EndIf}
FunctionEnd

; Folder R0, whatever was chosen, and everything in it become writable only by Administrators and
; SYSTEM, with Administrators as owner; users may read and run. The folder keeps nothing of its
; parent's permissions (outside Program Files those may let any user change files), and what it
; already held loses permissions of its own. Done before the files go in, which inherit it.
Function ProtegerPasta
    StrCpy $6 "${PERMISSOES}"
    System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w r6, i 1, *p .r1, p 0) i .r0 ?e'
    Pop $R3
    ${If} $0 <> 0
        System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r2, *p .r3, *i .r4)'
        System::Call 'advapi32::GetSecurityDescriptorOwner(p r1, *p .r5, *i .r4)'
        ; OWNER, DACL and PROTECTED_DACL; KeepExplicit FALSE; ProgressInvokeNever.
        System::Call 'advapi32::TreeResetNamedSecurityInfoW(w R0, i 1, i 0x80000005, p r5, p 0, p r3, p 0, i 0, p 0, i 1, p 0) i .R3'
        System::Call 'kernel32::LocalFree(p r1)'
    ${EndIf}
    ${If} $R3 <> 0
        !insertmacro TEXTO_DO_ERRO
        !insertmacro ENCERRAR ${SAIDA_ARQUIVO_INALTERAVEL} "Não foi possível restringir as permissões da pasta $R0 aos administradores: $4 (erro $R3). O ${NOME} não foi instalado."
    ${EndIf}
FunctionEnd

Section
    ; Nothing changes while the program runs from a folder this installation touches.
    ${If} $PastaNsis != ""
        StrCpy $R0 $PastaNsis
        Call EsperarFimDoPrograma
    ${EndIf}
    ${If} $PastaMsi != ""
        StrCpy $R0 $PastaMsi
        Call EsperarFimDoPrograma
    ${EndIf}
    StrCpy $R0 $INSTDIR
    Call EsperarFimDoPrograma
    Call RemoverInstalacoes

    ; The uninstaller lives apart from the program, in a folder of its own under ProgramData, so
    ; that, run as the registered commands run it, it can remove the whole program's folder
    ; before it ends. The folder's name is new for each installation: Windows deletes an
    ; uninstaller that has run when it next starts, which must not take a later one.
    SetShellVarContext all
    System::Call 'kernel32::GetSystemTimeAsFileTime(*l .r0)'
    StrCpy $R2 "$APPDATA\${PASTA_DO_PRODUTO}\Desinstalador-$0"
    StrCpy $R0 "$APPDATA\${PASTA_DO_PRODUTO}"
    CreateDirectory $R2
    Call ProtegerPasta
    StrCpy $R0 $INSTDIR
    CreateDirectory $R0
    Call ProtegerPasta
    SetOutPath $INSTDIR
    File /r "${PASTA}\*"
    WriteUninstaller "$R2\Uninstall.exe"
    WriteRegStr HKLM "${REGISTRO}" DisplayName "${NOME}"
    WriteRegStr HKLM "${REGISTRO}" DisplayVersion ${VERSAO}
    WriteRegStr HKLM "${REGISTRO}" Publisher "${EDITOR}"
    WriteRegStr HKLM "${REGISTRO}" DisplayIcon "$INSTDIR\RelLicensaCliente.exe"
    WriteRegStr HKLM "${REGISTRO}" InstallLocation $INSTDIR
    ; Run in its folder (_?=, last and unquoted), the uninstaller does the removal itself, so that
    ; whoever runs these commands waits for its end and gets its exit code.
    WriteRegStr HKLM "${REGISTRO}" UninstallString '"$R2\Uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKLM "${REGISTRO}" QuietUninstallString '"$R2\Uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKLM "${REGISTRO}" NoModify 1
    WriteRegDWORD HKLM "${REGISTRO}" NoRepair 1
    ; Add/Remove Programs shows the size the folder takes, in KB.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${REGISTRO}" EstimatedSize $0
SectionEnd

!macro APAGAR arquivo
    Delete "$INSTDIR\${arquivo}"
!macroend
!macro APAGAR_PASTA pasta
    RMDir "$INSTDIR\${pasta}"
!macroend

; Started without _?= (from its own folder, say), the uninstaller runs as a temporary copy with
; its folder as INSTDIR: the program's folder is the one registered.
Function un.onInit
    ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
        ReadRegStr $INSTDIR HKLM "${REGISTRO}" InstallLocation
    ${EndIf}
FunctionEnd

; The uninstaller registered, and its folder, go: at once when this is a temporary copy of it, or
; when Windows next starts when it is the one running (a running program cannot be deleted).
Function un.RetirarDesinstalador
    !insertmacro DESINSTALADOR_REGISTRADO $0
    ${If} $0 == ""
        Return
    ${EndIf}
    ${GetParent} $0 $1
    Delete /REBOOTOK $0
    RMDir /REBOOTOK $1
    ${GetParent} $1 $1
    RMDir $1
FunctionEnd

; Removes the files this version installed and the folders left empty, never anything else. A file
; that cannot be deleted ends it with code 6, the entry in Add/Remove Programs kept.
Section Uninstall
    StrCpy $R0 $INSTDIR
    Call un.EsperarFimDoPrograma
    ClearErrors
    !insertmacro ARQUIVOS APAGAR
    ${If} ${Errors}
        !insertmacro ENCERRAR ${SAIDA_ARQUIVO_INALTERAVEL} "Não foi possível apagar todos os arquivos do ${NOME} em $INSTDIR. A remoção ficou incompleta; feche o que estiver usando a pasta e remova de novo."
    ${EndIf}
    !insertmacro PASTAS APAGAR_PASTA
    RMDir "$INSTDIR"
    Call un.RetirarDesinstalador
    DeleteRegKey HKLM "${REGISTRO}"
SectionEnd
