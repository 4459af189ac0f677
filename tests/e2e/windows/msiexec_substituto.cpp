// A stand-in for msiexec.exe, for the tests of the EXE's exit codes under Wine: writes the command
// line it was given (UTF-8) to the file LANCADOR_MSIEXEC_LINHA names and ends with the code that
// LANCADOR_MSIEXEC_CODIGO gives, as msiexec would after an installation that asked for a restart
// (3010), restarted Windows (1641), was cancelled (1602) or met another one (1618).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain() {
    const wchar_t* arquivo = _wgetenv(L"LANCADOR_MSIEXEC_LINHA");
    const wchar_t* codigo = _wgetenv(L"LANCADOR_MSIEXEC_CODIGO");
    if (arquivo == nullptr || codigo == nullptr)
        return 2;
    const wchar_t* linha = GetCommandLineW();
    std::string utf8(WideCharToMultiByte(CP_UTF8, 0, linha, -1, nullptr, 0, nullptr, nullptr),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, linha, -1, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                        nullptr);
    if (FILE* saida = _wfopen(arquivo, L"wb")) {
        std::fputs(utf8.c_str(), saida);
        std::fclose(saida);
    }
    return static_cast<int>(std::wcstoul(codigo, nullptr, 10));
}
