// The MSI's custom actions:
// - EsperarFimDoPrograma, run before the installation changes anything (install, upgrade or
//   removal): while a file in the program's folders cannot be changed (in use: the program open, a
//   library it loaded, the viewer reading its jar; or for any other reason, which it names), it
//   says which one and waits for Repetir; Cancelar, or an installation without a user interface
//   (/qn), ends the installation with nothing changed;
// - ConferirVersaoNsis: sets NSIS_MAIS_NOVA when the NSIS installer's version on the machine is
//   newer than this package's, so that the launch condition refuses it as it refuses a newer MSI;
// - RemoverInstalacaoNsis (deferred, as the system): removes the NSIS installer's installation
//   with its own uninstaller, waiting for it, so that one product never has two entries.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring propriedade(MSIHANDLE sessao, const wchar_t* nome) {
    wchar_t vazio[1] = L"";
    DWORD tamanho = 0;
    MsiGetPropertyW(sessao, nome, vazio, &tamanho);
    std::wstring valor(tamanho + 1, L'\0');
    tamanho = static_cast<DWORD>(valor.size());
    MsiGetPropertyW(sessao, nome, valor.data(), &tamanho);
    valor.resize(tamanho);
    return valor;
}

// A file that cannot be changed: its path, and the Windows error that opening it for writing gave.
struct ArquivoInalteravel {
    std::wstring caminho;
    DWORD erro = ERROR_SUCCESS;
};

// A process that holds the file open keeps it from being opened for writing without sharing
// (ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION): it is in use. Any other error is returned
// too, and told apart by the message, except the one a read-only file gives: Windows Installer
// clears that attribute itself when it replaces or removes a file.
DWORD erroAoAbrirParaGravar(const std::wstring& caminho) {
    const HANDLE arquivo =
        CreateFileW(caminho.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) {
        const DWORD erro = GetLastError();
        const DWORD atributos = GetFileAttributesW(caminho.c_str());
        const bool somenteLeitura =
            atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_READONLY);
        return erro == ERROR_ACCESS_DENIED && somenteLeitura ? ERROR_SUCCESS : erro;
    }
    CloseHandle(arquivo);
    return ERROR_SUCCESS;
}

bool emUso(DWORD erro) {
    return erro == ERROR_SHARING_VIOLATION || erro == ERROR_LOCK_VIOLATION;
}

// The first file in the folder (its path ending with a separator) or its subfolders that cannot
// be changed; an empty path when there is none, or no such folder.
ArquivoInalteravel primeiroInalteravel(const std::wstring& pasta) {
    WIN32_FIND_DATAW dados;
    const HANDLE busca = FindFirstFileW((pasta + L"*").c_str(), &dados);
    if (busca == INVALID_HANDLE_VALUE)
        return {};
    ArquivoInalteravel achado;
    do {
        const std::wstring nome = dados.cFileName;
        if (nome == L"." || nome == L"..")
            continue;
        if (dados.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            achado = primeiroInalteravel(pasta + nome + L"\\");
        } else if (const DWORD erro = erroAoAbrirParaGravar(pasta + nome); erro != ERROR_SUCCESS) {
            achado = {pasta + nome, erro};
        }
    } while (achado.caminho.empty() && FindNextFileW(busca, &dados));
    FindClose(busca);
    return achado;
}

// Windows' own words for an error, without the line break it ends them with.
std::wstring textoDoErro(DWORD erro) {
    wchar_t* texto = nullptr;
    const DWORD tamanho = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, erro, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::wstring resultado(texto ? texto : L"", tamanho);
    LocalFree(texto);
    while (!resultado.empty() &&
           (resultado.back() == L'\n' || resultado.back() == L'\r' || resultado.back() == L' '))
        resultado.pop_back();
    return resultado;
}

std::wstring mensagemSobre(MSIHANDLE sessao, const ArquivoInalteravel& arquivo) {
    std::wostringstream texto;
    if (emUso(arquivo.erro))
        texto << L"O " << propriedade(sessao, L"ProductName") << L" está aberto: o arquivo "
              << arquivo.caminho << L" está em uso.\r\n\r\nFeche o programa e clique em Repetir, ";
    else
        texto << L"O arquivo " << arquivo.caminho << L" não pode ser alterado: "
              << textoDoErro(arquivo.erro) << L" (erro " << arquivo.erro
              << L").\r\n\r\nCorrija e clique em Repetir, ";
    texto << L"ou clique em Cancelar para sair sem alterar a instalação.";
    return texto.str();
}

// Shows the text as the installation's error with these buttons (it goes to the log too); the
// answer (IDRETRY, IDCANCEL..., or 0 without a user interface). The text is the record's field 1,
// shown through the template "[1]": as the template itself, a folder named like "C:\Apps [TI]"
// would have its bracketed part replaced by a property's value.
int mostrarErro(MSIHANDLE sessao, const std::wstring& texto, UINT botoes) {
    const MSIHANDLE registro = MsiCreateRecord(1);
    MsiRecordSetStringW(registro, 0, L"[1]");
    MsiRecordSetStringW(registro, 1, texto.c_str());
    const int resposta = MsiProcessMessage(
        sessao, static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_ERROR | botoes), registro);
    MsiCloseHandle(registro);
    return resposta;
}

// The four numbers of a version such as "25.03.12.1" (missing ones are 0).
std::vector<unsigned long> numerosDaVersao(const std::wstring& versao) {
    std::vector<unsigned long> numeros;
    std::wistringstream partes(versao);
    std::wstring parte;
    while (std::getline(partes, parte, L'.'))
        numeros.push_back(std::wcstoul(parte.c_str(), nullptr, 10));
    numeros.resize(4, 0);
    return numeros;
}

} // namespace

// The folders the installation touches: the one it goes to, the one an earlier version is
// installed in (they differ when the command line names another folder) and the NSIS
// installer's.
extern "C" __declspec(dllexport) UINT __stdcall EsperarFimDoPrograma(MSIHANDLE sessao) {
    for (const wchar_t* propriedadeDaPasta : {L"PASTA_INSTALADA", L"NSIS_PASTA", L"INSTALLDIR"}) {
        std::wstring pasta = propriedade(sessao, propriedadeDaPasta);
        if (pasta.empty())
            continue;
        if (pasta.back() != L'\\')
            pasta += L'\\';
        for (;;) {
            const ArquivoInalteravel arquivo = primeiroInalteravel(pasta);
            if (arquivo.caminho.empty())
                break;
            const int resposta = mostrarErro(sessao, mensagemSobre(sessao, arquivo),
                                             MB_RETRYCANCEL | MB_ICONWARNING);
            if (resposta != IDRETRY)
                return resposta == IDCANCEL ? ERROR_INSTALL_USEREXIT : ERROR_INSTALL_FAILURE;
        }
    }
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall ConferirVersaoNsis(MSIHANDLE sessao) {
    const std::wstring versaoNsis = propriedade(sessao, L"NSIS_VERSAO");
    if (!versaoNsis.empty() &&
        numerosDaVersao(versaoNsis) > numerosDaVersao(propriedade(sessao, L"ProductVersion")))
        MsiSetPropertyW(sessao, L"NSIS_MAIS_NOVA", L"1");
    return ERROR_SUCCESS;
}

// CustomActionData: the NSIS entry's UninstallString, "|", the program's folder. The uninstaller
// runs with _?= naming that folder, so that it ends only when it is done (those of earlier
// versions, kept in the folder, then leave themselves behind).
extern "C" __declspec(dllexport) UINT __stdcall RemoverInstalacaoNsis(MSIHANDLE sessao) {
    const std::wstring dados = propriedade(sessao, L"CustomActionData");
    const size_t barra = dados.find(L'|');
    std::wstring pasta = barra == std::wstring::npos ? L"" : dados.substr(barra + 1);
    while (!pasta.empty() && pasta.back() == L'\\')
        pasta.pop_back();
    // The quoted path that the command starts with (Wine's installer hands over only that much
    // of the value, without the closing quote).
    const std::wstring desinstalador =
        dados.starts_with(L'"') && barra != std::wstring::npos
            ? dados.substr(1, std::min(dados.find(L'"', 1), barra) - 1)
            : L"";
    if (pasta.empty() || desinstalador.empty() ||
        GetFileAttributesW(desinstalador.c_str()) == INVALID_FILE_ATTRIBUTES)
        return ERROR_SUCCESS;
    std::wstring linha = L"\"" + desinstalador + L"\" /S _?=" + pasta;
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo{};
    DWORD codigo = 0;
    if (!CreateProcessW(desinstalador.c_str(), linha.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &inicio, &processo)) {
        codigo = GetLastError();
    } else {
        WaitForSingleObject(processo.hProcess, INFINITE);
        GetExitCodeProcess(processo.hProcess, &codigo);
        CloseHandle(processo.hProcess);
        CloseHandle(processo.hThread);
    }
    if (codigo != 0) {
        std::wostringstream texto;
        // A deferred action sees no property but CustomActionData: the product goes unnamed.
        texto << L"Não foi possível remover a versão instalada pelo instalador EXE em " << pasta
              << L" (código " << codigo << L"). A instalação não foi alterada.";
        mostrarErro(sessao, texto.str(), MB_OK | MB_ICONERROR);
        return ERROR_INSTALL_FAILURE;
    }
    // The uninstaller has ended: it goes, with its folder when that is not the program's.
    DeleteFileW(desinstalador.c_str());
    const std::wstring pastaDoDesinstalador = desinstalador.substr(0, desinstalador.rfind(L'\\'));
    RemoveDirectoryW(pastaDoDesinstalador.c_str());
    RemoveDirectoryW(pastaDoDesinstalador.substr(0, pastaDoDesinstalador.rfind(L'\\')).c_str());
    RemoveDirectoryW(pasta.c_str());
    return ERROR_SUCCESS;
}
