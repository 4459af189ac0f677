// The installation's checks, in one DLL that the MSI runs as custom actions and the EXE front end
// calls before it starts msiexec, so that both judge a folder and an open program alike:
// - ConferirVersoes: sets VERSAO_MAIS_NOVA when an installed version is newer than this package,
//   all four numbers compared (Windows Installer compares only three), so that the launch
//   condition refuses it;
// - ConferirPasta: refuses a folder that another account could have prepared or could change, or
//   swap through a folder above it (see motivoParaRecusar), unless the administrator accepts it
//   (ACEITAR_PASTA_INSEGURA=1); and the same build, installed already, named with another folder;
// - ConferirBibliotecaDoSitio and ConferirProgramaOriginal: what of the site's the folder holds
//   (its own client library in DLL\lib, which keeps the package's out; its original program,
//   which is set aside);
// - EsperarFimDoPrograma: while the program is open (its file in use), says so and waits for
//   Repetir; Cancelar, or an installation without a user interface, ends it with nothing
//   changed;
// - CriarPasta (deferred, as the system) and DesfazerPasta (its rollback): the installation's
//   folder, and any of its parents that is missing, made with its security descriptor in the same
//   call (an empty folder that is taken is deleted and made anew; one that holds files is taken
//   as it is, judged again);
// - GuardarOriginal and RestaurarOriginal (deferred, as the system), with their rollback and
//   commit actions: the original program set aside and put back.
// The front end's entry points take and return plain strings: MotivoParaRecusarPasta,
// ProgramaAberto and MotivoNoRegistro.
#include <windows.h>

#include <aclapi.h>
#include <msi.h>
#include <msiquery.h>
#include <restartmanager.h>
#include <sddl.h>
#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A text that a Windows Installer call writes into a buffer: asked for its size, then read; empty
// when the call fails.
template <typename Obter> std::wstring textoDoMsi(Obter obter) {
    wchar_t vazio[1] = L"";
    DWORD tamanho = 0;
    obter(vazio, &tamanho);
    std::wstring valor(tamanho + 1, L'\0');
    tamanho = static_cast<DWORD>(valor.size());
    if (obter(valor.data(), &tamanho) != ERROR_SUCCESS)
        return L"";
    valor.resize(tamanho);
    return valor;
}

std::wstring propriedade(MSIHANDLE sessao, const wchar_t* nome) {
    return textoDoMsi([&](wchar_t* texto, DWORD* tamanho) {
        return MsiGetPropertyW(sessao, nome, texto, tamanho);
    });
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
           std::wstring_view(L"\r\n .").find(resultado.back()) != std::wstring_view::npos)
        resultado.pop_back();
    return resultado + L" (erro " + std::to_wstring(erro) + L")";
}

// The folder's full path, without a separator at the end (but for a drive's root, "C:\").
std::wstring caminhoCompleto(const std::wstring& pasta) {
    std::wstring completo(MAX_PATH, L'\0');
    DWORD tamanho = GetFullPathNameW(pasta.c_str(), static_cast<DWORD>(completo.size()),
                                     completo.data(), nullptr);
    if (tamanho >= completo.size()) {
        completo.resize(tamanho);
        tamanho = GetFullPathNameW(pasta.c_str(), tamanho, completo.data(), nullptr);
    }
    completo.resize(tamanho);
    while (completo.size() > 3 && completo.back() == L'\\')
        completo.pop_back();
    return completo;
}

bool mesmaPasta(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && !b.empty() &&
           CompareStringOrdinal(caminhoCompleto(a).c_str(), -1, caminhoCompleto(b).c_str(), -1,
                                TRUE) == CSTR_EQUAL;
}

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

struct Sid {
    PSID valor = nullptr;
    explicit Sid(const wchar_t* texto) { ConvertStringSidToSidW(texto, &valor); }
    ~Sid() { LocalFree(valor); }
};

// The folder itself, never what a reparse point leads to, open for reading its attributes and
// security (and changing them, when asked), shared so that it cannot be renamed or deleted while
// it is held.
HANDLE abrirPasta(const std::wstring& pasta, DWORD acesso) {
    return CreateFileW(pasta.c_str(), acesso | READ_CONTROL | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Whether `sid` is Administrators, SYSTEM or TrustedInstaller, whom nobody else can act as.
bool administrador(PSID sid) {
    static const Sid instalador(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464");
    return sid && (IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
                   IsWellKnownSid(sid, WinLocalSystemSid) ||
                   (instalador.valor && EqualSid(sid, instalador.valor)));
}

// Whose rights are judged: a folder above the program's (renaming it or what it holds would swap
// the program's folder), or the program's folder itself (where adding a file is enough: a DLL
// put beside the program is loaded by it).
enum class Papel { acima, doPrograma };

// What another account could do to the object open as `objeto` that would let it swap what is in
// it: its owner is not an administrator (an owner may always change the permissions), or an entry
// of its permissions gives someone else the right to delete or rename it or what it holds, or to
// change its permissions or owner, or, in the program's own folder, to add to it. Empty when
// nothing, else the words for it; `erro` gets the error reading them, if any.
std::wstring quemMaisPodeMudar(HANDLE objeto, Papel papel, DWORD& erro) {
    const ACCESS_MASK mudar =
        DELETE | WRITE_DAC | WRITE_OWNER | FILE_DELETE_CHILD | GENERIC_ALL |
        (papel == Papel::doPrograma ? FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | GENERIC_WRITE : 0);
    PSID dono = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    erro = GetSecurityInfo(objeto, SE_FILE_OBJECT,
                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &dono, nullptr,
                           &dacl, nullptr, &descritor);
    if (erro != ERROR_SUCCESS)
        return L"";
    std::wstring motivo;
    if (!administrador(dono))
        motivo = L"não pertence aos administradores";
    else if (!dacl)
        motivo = L"pode ser alterada por qualquer usuário";
    for (DWORD i = 0; motivo.empty() && i < dacl->AceCount; ++i) {
        ACE_HEADER* entrada = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&entrada)) ||
            entrada->AceType != ACCESS_ALLOWED_ACE_TYPE || (entrada->AceFlags & INHERIT_ONLY_ACE))
            continue;
        const auto* permitido = reinterpret_cast<ACCESS_ALLOWED_ACE*>(entrada);
        if ((permitido->Mask & mudar) && !administrador(const_cast<DWORD*>(&permitido->SidStart)))
            motivo = L"pode ser alterada por outros usuários";
    }
    LocalFree(descritor);
    return motivo;
}

// Whether the folder holds anything, in `vazia`; the error listing it, if any.
DWORD listar(const std::wstring& pasta, bool& vazia) {
    WIN32_FIND_DATAW dados;
    const HANDLE busca = FindFirstFileW((pasta + L"\\*").c_str(), &dados);
    if (busca == INVALID_HANDLE_VALUE)
        return GetLastError();
    bool achou = false;
    do {
        const std::wstring_view nome = dados.cFileName;
        achou = nome != L"." && nome != L"..";
    } while (!achou && FindNextFileW(busca, &dados));
    FindClose(busca);
    vazia = !achou;
    return ERROR_SUCCESS;
}

bool ehPastaConhecida(const std::wstring& pasta, REFKNOWNFOLDERID conhecida) {
    wchar_t* caminho = nullptr;
    const bool igual = SUCCEEDED(SHGetKnownFolderPath(conhecida, 0, nullptr, &caminho)) &&
                       mesmaPasta(pasta, caminho);
    CoTaskMemFree(caminho);
    return igual;
}

std::wstring naoExaminada(const std::wstring& pasta, DWORD erro) {
    return L"A pasta " + pasta + L" não pode ser examinada: " + textoDoErro(erro) + L".";
}

// Whether another program has the folder open (a window of the file explorer, a command prompt in
// it), which would keep it from being deleted and made anew. A check not elevated yet may not be
// allowed to ask, and then answers no.
bool abertaPorOutro(const std::wstring& pasta) {
    Handle objeto{CreateFileW(pasta.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
    return objeto.h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Why a folder is refused: the words for it, and whether the reason is only that accounts other
// than the administrators may change it or a folder above it, which the administrator may accept
// (ACEITAR_PASTA_INSEGURA=1: a site whose folder was made that way, as is common).
struct Recusa {
    std::wstring motivo;
    bool soPermissoes = false;
    explicit operator bool() const { return !motivo.empty(); }
    bool aceita(bool aceitarInsegura) const { return !*this || (soPermissoes && aceitarInsegura); }
};

// How an administrator makes the folder one that only administrators may change, on one line
// (the reason is logged on one). The program's folder: owned by Administrators, with all it holds
// (an owner may always change the permissions), changed only by them and SYSTEM, read and run by
// users, with nothing of its parent's. A folder above it, whose
// permissions flow into everything else it holds: owned by Administrators, without the entries
// that let others change it, which only its administrator can tell apart.
std::wstring comoCorrigir(const std::wstring& pasta, Papel papel) {
    const std::wstring aspas = L"\"" + pasta + L"\"";
    const std::wstring comando =
        papel == Papel::doPrograma
            ? L"icacls " + aspas + L" /setowner *S-1-5-32-544 /T && icacls " + aspas +
                  L" /inheritance:r /grant:r *S-1-5-32-544:(OI)(CI)F *S-1-5-18:(OI)(CI)F "
                  L"*S-1-5-32-545:(OI)(CI)RX (e retire as demais permissões de alteração dadas a "
                  L"outros usuários)"
            : L"icacls " + aspas +
                  L" /setowner *S-1-5-32-544, e retire dela as permissões de "
                  L"alteração dadas a outros usuários (icacls " +
                  aspas + L" /remove:g <usuário>)";
    return L" Para corrigir, num prompt de comando de administrador: " + comando +
           L". Para instalar assim mesmo, acrescente ACEITAR_PASTA_INSEGURA=1 à linha de comando "
           L"(do instalador .exe, antes de /D=).";
}

// Why an existing folder, open as `objeto`, could be changed by another account; `como` says
// what that would let it do.
Recusa recusaPorPermissoes(const std::wstring& pasta, HANDLE objeto, Papel papel,
                           const std::wstring& como) {
    DWORD erro = ERROR_SUCCESS;
    const std::wstring quem = quemMaisPodeMudar(objeto, papel, erro);
    if (erro != ERROR_SUCCESS)
        return Recusa{naoExaminada(pasta, erro)};
    if (quem.empty())
        return Recusa{};
    return Recusa{
        L"A pasta " + pasta + L" " + quem + L": " + como + L"." + comoCorrigir(pasta, papel), true};
}

// Why a folder, if it exists, could be changed by another account (`como` says what that would
// let it do), or leads elsewhere; nothing when it is not there.
Recusa motivoNaPastaExistente(const std::wstring& pasta, Papel papel, const std::wstring& como) {
    Handle objeto{abrirPasta(pasta, 0)};
    if (objeto.h == INVALID_HANDLE_VALUE) {
        const DWORD erro = GetLastError();
        return erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND
                   ? Recusa{}
                   : Recusa{naoExaminada(pasta, erro)};
    }
    BY_HANDLE_FILE_INFORMATION informacao;
    if (GetFileInformationByHandle(objeto.h, &informacao) &&
        (informacao.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Recusa{L"A pasta " + pasta +
                      L" é um atalho (ponto de nova análise) para outro lugar."};
    return recusaPorPermissoes(pasta, objeto.h, papel, como);
}

// Why a folder that holds the installation's folder would let another account swap it: renamed
// away, with a folder of its own put in its place. The drive's root is not examined (on the
// system drive Windows sets its permissions; on another drive they are its administrator's),
// nor are Program Files and its 32-bit twin, whose permissions Windows sets; any other folder on
// the way must be a folder that only administrators may change. One that does not exist passes: the
// installation makes it so.
Recusa motivoNaPastaAcima(const std::wstring& acima) {
    if (ehPastaConhecida(acima, FOLDERID_ProgramFiles) ||
        ehPastaConhecida(acima, FOLDERID_ProgramFilesX86))
        return Recusa{};
    return motivoNaPastaExistente(acima, Papel::acima,
                                  L"outro usuário poderia trocar a pasta do programa, acima da "
                                  L"qual ela está");
}

// The folders above `pasta`, from the nearest, up to the drive's root (left out).
std::vector<std::wstring> pastasAcima(const std::wstring& pasta) {
    std::vector<std::wstring> acima;
    for (size_t fim = pasta.rfind(L'\\'); fim != std::wstring::npos && fim > 2;
         fim = pasta.rfind(L'\\', fim - 1))
        acima.push_back(pasta.substr(0, fim));
    return acima;
}

// Of these refusals, in order, the first that the acceptance does not cover; else the first it
// covers, which the installation logs as accepted; else nothing.
Recusa primeiraRecusa(std::vector<Recusa> recusas, bool aceitarInsegura) {
    Recusa aceita;
    for (Recusa& recusa : recusas) {
        if (!recusa.aceita(aceitarInsegura))
            return std::move(recusa);
        if (!aceita)
            aceita = std::move(recusa);
    }
    return aceita;
}

// The refusal among the folders above, nearest first, as primeiraRecusa picks it.
Recusa motivoNasPastasAcima(const std::wstring& pasta, bool aceitarInsegura) {
    std::vector<Recusa> recusas;
    for (const std::wstring& acima : pastasAcima(pasta))
        recusas.push_back(motivoNaPastaAcima(acima));
    return primeiraRecusa(std::move(recusas), aceitarInsegura);
}

// Why the program may not be installed into `pasta`, or nothing when it may; `aceitarInsegura`
// is the administrator's acceptance of folders that other accounts may change (a refusal it
// covers is returned all the same, as motivoNasPastasAcima returns it, for the log). Wherever a
// new installation goes, the folders above must be ones that no other account could swap.
// - A folder that does not exist is made (CriarPasta).
// - The installation already there (`instalada`, as the installation registered it, where only
//   administrators can write) is taken as it is: the installation made it, with its descriptor,
//   once it had judged the folders above.
// - A folder that holds files (a site's, with its viewer, reports and client library) is taken as
//   it is when nobody but an administrator can change it.
// - An empty folder is taken only when nobody but an administrator can have put or changed
//   anything in it: owned by Administrators or SYSTEM; it is then deleted and made anew.
// A drive's root is never taken, nor a reparse point (which would lead the files elsewhere), nor
// anything that is not a folder.
Recusa motivoParaRecusar(const std::wstring& pedida, const std::wstring& instalada,
                         bool aceitarInsegura) {
    const std::wstring pasta = caminhoCompleto(pedida);
    if (pasta.empty())
        return Recusa{L"A pasta \"" + pedida + L"\" não é um caminho válido."};
    std::wstring volume(pasta.size() + 2, L'\0');
    DWORD recursos = 0;
    if (GetVolumePathNameW(pasta.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
        if (mesmaPasta(volume.c_str(), pasta))
            return Recusa{L"A pasta " + pasta +
                          L" é a raiz de uma unidade: escolha uma pasta só do programa."};
        if (GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr, &recursos, nullptr,
                                  0) &&
            !(recursos & FILE_PERSISTENT_ACLS))
            return Recusa{L"A unidade de " + pasta +
                          L" não guarda permissões (FAT, exFAT): qualquer usuário poderia trocar o "
                          L"programa. Escolha uma pasta numa unidade NTFS."};
    }
    const DWORD atributos = GetFileAttributesW(pasta.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES) {
        const DWORD erro = GetLastError();
        if (erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND)
            return mesmaPasta(pasta, instalada) ? Recusa{}
                                                : motivoNasPastasAcima(pasta, aceitarInsegura);
        return Recusa{naoExaminada(pasta, erro)};
    }
    if (!(atributos & FILE_ATTRIBUTE_DIRECTORY))
        return Recusa{L"Já existe um arquivo chamado " + pasta + L", que não é uma pasta."};
    if (atributos & FILE_ATTRIBUTE_REPARSE_POINT)
        return Recusa{L"A pasta " + pasta +
                      L" é um atalho (ponto de nova análise) para outro lugar."};
    bool vazia = false;
    if (const DWORD erro = listar(pasta, vazia); erro != ERROR_SUCCESS)
        return Recusa{naoExaminada(pasta, erro)};
    if (mesmaPasta(pasta, instalada))
        return Recusa{};
    if (vazia && abertaPorOutro(pasta))
        return Recusa{L"A pasta " + pasta +
                      L" está aberta em outro programa (uma janela do Explorador de Arquivos, um "
                      L"prompt de comando): feche-o e tente de novo."};
    Handle objeto{abrirPasta(pasta, 0)};
    if (objeto.h == INVALID_HANDLE_VALUE)
        return Recusa{naoExaminada(pasta, GetLastError())};
    std::vector<Recusa> recusas{recusaPorPermissoes(
        pasta, objeto.h, Papel::doPrograma,
        vazia ? L"outro usuário pode tê-la preparado"
              : L"outro usuário poderia trocar o programa e o que está ao lado dele")};
    // The client library's folders, which the program loads libraries from: a site's may have
    // been made, and kept, by another account.
    if (!vazia)
        for (const wchar_t* subpasta : {L"\\DLL", L"\\DLL\\lib"})
            recusas.push_back(motivoNaPastaExistente(
                pasta + subpasta, Papel::doPrograma,
                L"outro usuário poderia pôr ali uma biblioteca que o programa carrega"));
    recusas.push_back(motivoNasPastasAcima(pasta, aceitarInsegura));
    return primeiraRecusa(std::move(recusas), aceitarInsegura);
}

// The security descriptor in SDDL, as Windows reads it; empty when the text is not one.
struct Descritor {
    PSECURITY_DESCRIPTOR valor = nullptr;
    explicit Descritor(const std::wstring& sddl) {
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &valor,
                                                             nullptr);
    }
    ~Descritor() { LocalFree(valor); }
};

// Deletes the empty folder that is taken, so that it can be made anew with the descriptor: a
// folder is never adopted, since whoever held it open before keeps the access they were granted,
// whatever its permissions become. Opened without sharing, it is deleted only when nobody else
// has it open, and only when that handle finds it empty and no reparse point.
DWORD apagarPastaVazia(const std::wstring& pasta) {
    Handle objeto{CreateFileW(pasta.c_str(), DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, 0,
                              nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
    if (objeto.h == INVALID_HANDLE_VALUE)
        return GetLastError();
    FILE_ATTRIBUTE_TAG_INFO etiqueta{};
    if (!GetFileInformationByHandleEx(objeto.h, FileAttributeTagInfo, &etiqueta, sizeof etiqueta))
        return GetLastError();
    if (etiqueta.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return ERROR_ACCESS_DENIED;
    alignas(8) unsigned char lista[4096];
    if (!GetFileInformationByHandleEx(objeto.h, FileIdBothDirectoryRestartInfo, lista,
                                      sizeof lista))
        return GetLastError();
    for (auto* nome = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(lista);;
         nome = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<unsigned char*>(nome) +
                                                         nome->NextEntryOffset)) {
        const std::wstring_view visto(nome->FileName, nome->FileNameLength / sizeof(wchar_t));
        if (visto != L"." && visto != L"..")
            return ERROR_DIR_NOT_EMPTY;
        if (!nome->NextEntryOffset)
            break;
    }
    FILE_DISPOSITION_INFO apagar{TRUE};
    return SetFileInformationByHandle(objeto.h, FileDispositionInfo, &apagar, sizeof apagar)
               ? ERROR_SUCCESS
               : GetLastError();
}

// Makes the folder with the descriptor from the start, and whatever of its parents is missing with
// the same descriptor, so that no other account may rename them. A folder found there that holds
// files is taken as it stands: a site's once judged again here, as the system; our own
// installation's (with what the site put beside the program, once the version replaced has removed
// its own files) as motivoParaRecusar takes it. An empty one is deleted first (apagarPastaVazia)
// and made anew, never adopted: our installation's too, which the version replaced has removed by
// now, so that one made in its place by another account, in the moment between, is never taken for
// it.
DWORD criarPasta(const std::wstring& pedida, const std::wstring& instalada,
                 const std::wstring& sddl, bool aceitarInsegura, std::wstring& motivo) {
    const std::wstring pasta = caminhoCompleto(pedida);
    if (const Recusa recusa = motivoParaRecusar(pasta, instalada, aceitarInsegura);
        !recusa.aceita(aceitarInsegura)) {
        motivo = recusa.motivo;
        return ERROR_ACCESS_DENIED;
    }
    const Descritor descritor(sddl);
    if (!descritor.valor)
        return GetLastError();
    SECURITY_ATTRIBUTES atributos{sizeof atributos, descritor.valor, FALSE};
    // Root first. One that was there already, or that someone made since it was checked, is
    // checked now, as it stands; but for those of the installation replaced, which were checked,
    // or made, when it was first installed.
    const bool nossa = mesmaPasta(pasta, instalada);
    const std::vector<std::wstring> acima = pastasAcima(pasta);
    for (auto pai = acima.rbegin(); pai != acima.rend(); ++pai) {
        if (CreateDirectoryW(pai->c_str(), &atributos))
            continue;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return GetLastError();
        if (nossa)
            continue;
        if (const Recusa recusa = motivoNaPastaAcima(*pai); !recusa.aceita(aceitarInsegura)) {
            motivo = recusa.motivo;
            return ERROR_ACCESS_DENIED;
        }
    }
    if (CreateDirectoryW(pasta.c_str(), &atributos))
        return ERROR_SUCCESS;
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return GetLastError();
    bool vazia = false;
    if (const DWORD erro = listar(pasta, vazia); erro != ERROR_SUCCESS || !vazia)
        return erro;
    if (const DWORD erro = apagarPastaVazia(pasta); erro != ERROR_SUCCESS) {
        motivo = L"A pasta " + pasta + L" não pôde ser preparada para a instalação: " +
                 textoDoErro(erro) + L".";
        return erro;
    }
    // Made anew; if someone made it again in the meantime, it is not taken.
    return CreateDirectoryW(pasta.c_str(), &atributos) ? ERROR_SUCCESS : GetLastError();
}

// The name of a process that Restart Manager says has one of the files open; empty when none
// has. It asks nothing that needs more than reading, so it answers alike for an administrator
// and for a user whose msiexec is not elevated yet.
std::wstring processoQueUsa(std::vector<std::wstring>& arquivos) {
    DWORD sessao = 0;
    wchar_t chave[CCH_RM_SESSION_KEY + 1] = L"";
    if (arquivos.empty() || RmStartSession(&sessao, 0, chave) != ERROR_SUCCESS)
        return L"";
    std::vector<LPCWSTR> nomes;
    for (const std::wstring& arquivo : arquivos)
        nomes.push_back(arquivo.c_str());
    std::wstring processo;
    UINT necessarios = 0, quantos = 0;
    DWORD motivo = 0;
    if (RmRegisterResources(sessao, static_cast<UINT>(nomes.size()), nomes.data(), 0, nullptr, 0,
                            nullptr) == ERROR_SUCCESS &&
        RmGetList(sessao, &necessarios, &quantos, nullptr, &motivo) == ERROR_MORE_DATA &&
        necessarios > 0) {
        std::vector<RM_PROCESS_INFO> processos(necessarios);
        quantos = necessarios;
        if (RmGetList(sessao, &necessarios, &quantos, processos.data(), &motivo) == ERROR_SUCCESS &&
            quantos > 0)
            processo = processos[0].strAppName[0]
                           ? processos[0].strAppName
                           : L"o processo " + std::to_wstring(processos[0].Process.dwProcessId);
    }
    RmEndSession(sessao);
    return processo;
}

// The program's file in its folder, whoever's it is: the installation replaces it, or sets the
// site's original aside.
constexpr std::wstring_view arquivoDoPrograma = L"RelLicensaCliente.exe";

// Why the program counts as open in the folder, or nothing: Restart Manager names a process that
// holds its file, or the file cannot be opened for writing without sharing because a process
// holds it (what Restart Manager may not know: Wine's answers nobody). Only the program's own file
// counts: the folder may be a site's, whose other programs and libraries are in use all day, and
// which the installation leaves alone. A file that this account may not open for writing is not
// taken for one in use: unelevated, that is the case here, and the installation, run as the
// system, meets any real obstacle itself.
std::wstring programaAberto(const std::wstring& nome, const std::wstring& pedida) {
    const std::wstring pasta = caminhoCompleto(pedida);
    std::vector<std::wstring> arquivos;
    const std::wstring programa = pasta + L"\\" + std::wstring(arquivoDoPrograma);
    if (!pasta.empty() && GetFileAttributesW(programa.c_str()) != INVALID_FILE_ATTRIBUTES)
        arquivos.push_back(programa);
    if (const std::wstring processo = processoQueUsa(arquivos); !processo.empty())
        return L"O " + nome + L" está aberto: " + processo + L" usa os arquivos de " + pasta + L".";
    for (const std::wstring& arquivo : arquivos) {
        const HANDLE aberto =
            CreateFileW(arquivo.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (aberto != INVALID_HANDLE_VALUE) {
            CloseHandle(aberto);
        } else if (const DWORD erro = GetLastError();
                   erro == ERROR_SHARING_VIOLATION || erro == ERROR_LOCK_VIOLATION) {
            return L"O " + nome + L" está aberto: o arquivo " + arquivo + L" está em uso.";
        }
    }
    return L"";
}

// What the front end looks for in msiexec's log, before the reason an installation stopped.
constexpr std::wstring_view marcaDoMotivo = L"Motivo da falha: ";

// Sends the text as the installation's message of this kind, with these buttons; the answer
// (IDRETRY, IDCANCEL..., or 0 without a user interface). The text is the record's field 1, shown
// through the template "[1]": as the template itself, a folder named like "C:\Apps [TI]" would
// have its bracketed part replaced by a property's value.
int enviar(MSIHANDLE sessao, const std::wstring& texto, UINT tipo) {
    const MSIHANDLE registro = MsiCreateRecord(1);
    MsiRecordSetStringW(registro, 0, L"[1]");
    MsiRecordSetStringW(registro, 1, texto.c_str());
    const int resposta = MsiProcessMessage(sessao, static_cast<INSTALLMESSAGE>(tipo), registro);
    MsiCloseHandle(registro);
    return resposta;
}

// Shows the reason the installation cannot go on, with these buttons and the advice that follows
// it; the reason also goes to the log on a line of its own, after marcaDoMotivo, where the front
// end finds it (Windows and Wine log the message box's text differently).
int mostrar(MSIHANDLE sessao, const std::wstring& motivo, const std::wstring& conselho,
            UINT botoes) {
    enviar(sessao, std::wstring(marcaDoMotivo) + motivo, INSTALLMESSAGE_INFO);
    return enviar(sessao, conselho.empty() ? motivo : motivo + L"\r\n\r\n" + conselho,
                  INSTALLMESSAGE_ERROR | botoes);
}

std::vector<std::wstring> partes(const std::wstring& texto, wchar_t separador) {
    std::vector<std::wstring> resultado;
    std::wistringstream entrada(texto);
    for (std::wstring parte; std::getline(entrada, parte, separador);)
        resultado.push_back(parte);
    return resultado;
}

// The four numbers of a version such as "25.03.12.1" (missing ones are 0).
std::vector<unsigned long> numerosDaVersao(const std::wstring& versao) {
    std::vector<unsigned long> numeros;
    for (const std::wstring& parte : partes(versao, L'.'))
        numeros.push_back(std::wcstoul(parte.c_str(), nullptr, 10));
    numeros.resize(4, 0);
    return numeros;
}

// Copies the text into a caller's buffer of `tamanho` characters, cut to fit.
int devolver(const std::wstring& texto, wchar_t* saida, int tamanho) {
    if (saida && tamanho > 0) {
        const size_t copiados = std::min(texto.size(), static_cast<size_t>(tamanho - 1));
        std::copy_n(texto.data(), copiados, saida);
        saida[copiados] = L'\0';
    }
    return texto.empty() ? 0 : 1;
}

// The text of a log that msiexec wrote: UTF-16 with its byte order mark, or the ANSI code page.
std::wstring textoDoRegistro(const std::wstring& caminho) {
    std::ifstream arquivo(caminho.c_str(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(arquivo), {}};
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2),
                            (bytes.size() - 2) / 2);
    std::wstring texto(bytes.size(), L'\0');
    texto.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                     texto.data(), static_cast<int>(texto.size())));
    return texto;
}

// The package's components that the site may hold already, as instaladores.py names them: the
// program's file, in the folder, and the client library's files, in DLL\lib.
constexpr std::wstring_view componenteDoPrograma = L"C_PROGRAMA";
constexpr std::wstring_view prefixoDaBiblioteca = L"C_BIBLIOTECA_";
constexpr std::wstring_view pastaDaBiblioteca = L"DLL\\lib\\";
// What the site's original program is renamed to while ours is installed.
constexpr std::wstring_view sufixoDoOriginal = L".original";

// Field `numero` of a record, as text.
std::wstring campo(MSIHANDLE registro, UINT numero) {
    return textoDoMsi([&](wchar_t* texto, DWORD* tamanho) {
        return MsiRecordGetStringW(registro, numero, texto, tamanho);
    });
}

// A file of this package that the site may hold: its component's id and code, and its path.
struct ArquivoDoPacote {
    std::wstring componente, codigo, caminho;
};

// The files of this package that the site may hold already (the program's and the client
// library's), from the package's own tables, with their paths in the installation's folder;
// false when the tables cannot be read.
bool arquivosDoSitioPossiveis(MSIHANDLE sessao, std::vector<ArquivoDoPacote>& arquivos) {
    const std::wstring pasta = caminhoCompleto(propriedade(sessao, L"INSTALLDIR")) + L"\\";
    const MSIHANDLE banco = MsiGetActiveDatabase(sessao);
    MSIHANDLE vista = 0;
    bool lidos = MsiDatabaseOpenViewW(banco,
                                      L"SELECT `Component`.`Component`, `Component`.`ComponentId`, "
                                      L"`File`.`FileName` FROM `Component`, `File` WHERE "
                                      L"`File`.`Component_` = `Component`.`Component`",
                                      &vista) == ERROR_SUCCESS &&
                 MsiViewExecute(vista, 0) == ERROR_SUCCESS;
    MSIHANDLE registro = 0;
    UINT resultado = ERROR_SUCCESS;
    while (lidos && (resultado = MsiViewFetch(vista, &registro)) == ERROR_SUCCESS) {
        const std::wstring componente = campo(registro, 1);
        // A file name may be "SHORT|long".
        std::wstring nome = campo(registro, 3);
        nome = nome.substr(nome.find(L'|') + 1);
        if (componente == componenteDoPrograma)
            arquivos.push_back({componente, campo(registro, 2), pasta + nome});
        else if (componente.starts_with(prefixoDaBiblioteca))
            arquivos.push_back(
                {componente, campo(registro, 2), pasta + std::wstring(pastaDaBiblioteca) + nome});
        MsiCloseHandle(registro);
    }
    MsiCloseHandle(vista);
    MsiCloseHandle(banco);
    return lidos && resultado == ERROR_NO_MORE_ITEMS && !arquivos.empty();
}

// Whether the file is there and is the site's: no package of ours installed the component whose
// file it is (during an upgrade, the version replaced still has it). Anything but a file that is
// not there, or the site's, is an error (`erro`): the file might be the site's.
bool ehDoSitio(const ArquivoDoPacote& arquivo, DWORD& erro) {
    erro = ERROR_SUCCESS;
    if (GetFileAttributesW(arquivo.caminho.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD motivo = GetLastError();
        if (motivo != ERROR_FILE_NOT_FOUND && motivo != ERROR_PATH_NOT_FOUND)
            erro = motivo;
        return false;
    }
    wchar_t instalado[MAX_PATH + 1] = L"";
    DWORD tamanho = std::size(instalado);
    const INSTALLSTATE estado = MsiLocateComponentW(arquivo.codigo.c_str(), instalado, &tamanho);
    return !((estado == INSTALLSTATE_LOCAL || estado == INSTALLSTATE_SOURCE) &&
             mesmaPasta(instalado, arquivo.caminho));
}

// Whether the administrator accepts a folder that others may change: ACEITAR_PASTA_INSEGURA=1 on
// the command line. Upgrades and repairs of that installation, whose folder is taken as it is, do
// not ask again.
bool aceitaInsegura(const std::wstring& aceitar) {
    return aceitar == L"1";
}

// The installation's failure: the reason shown and logged, and the advice that nothing changed.
UINT falhar(MSIHANDLE sessao, const std::wstring& motivo) {
    mostrar(sessao, motivo, L"O " + propriedade(sessao, L"ProductName") + L" não foi instalado.",
            MB_OK | MB_ICONERROR);
    return ERROR_INSTALL_FAILURE;
}

// The files of the package that the site holds already, of these components (the client library's
// or the program's): which they are in `doSitio`; false when one cannot be examined, after saying
// why (the file might be the site's).
bool conferirDoSitio(MSIHANDLE sessao, bool daBiblioteca, std::vector<std::wstring>& doSitio) {
    std::vector<ArquivoDoPacote> arquivos;
    if (!arquivosDoSitioPossiveis(sessao, arquivos)) {
        falhar(sessao, L"Os arquivos do pacote não puderam ser lidos.");
        return false;
    }
    for (const ArquivoDoPacote& arquivo : arquivos) {
        if (arquivo.componente.starts_with(prefixoDaBiblioteca) != daBiblioteca)
            continue;
        DWORD erro = ERROR_SUCCESS;
        if (ehDoSitio(arquivo, erro))
            doSitio.push_back(arquivo.caminho);
        if (erro != ERROR_SUCCESS) {
            falhar(sessao, L"O arquivo " + arquivo.caminho + L" não pôde ser examinado: " +
                               textoDoErro(erro) + L".");
            return false;
        }
    }
    return true;
}

bool existe(const std::wstring& caminho) {
    return GetFileAttributesW(caminho.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in the folder of the site's original program: where it is, where it is set aside
// while ours is installed, and the mark that an installation under way set it aside. From
// CustomActionData: the folder.
struct NomesDoOriginal {
    std::wstring programa, guardado, marca;
};
NomesDoOriginal nomesDoOriginal(MSIHANDLE sessao) {
    const std::wstring programa = caminhoCompleto(propriedade(sessao, L"CustomActionData")) +
                                  L"\\" + std::wstring(arquivoDoPrograma);
    const std::wstring guardado = programa + std::wstring(sufixoDoOriginal);
    return {programa, guardado, guardado + L".guardando"};
}

// Why the original program cannot be set aside: another is set aside already.
std::wstring doisOriginais(const std::wstring& programa, const std::wstring& guardado) {
    return L"A pasta já tem um programa original guardado (" + guardado +
           L") e outro programa que não é desta instalação (" + programa +
           L"): um deles teria de ser apagado.";
}

// Moves a file of the folder to a name that nothing holds; says why it could not.
UINT mover(MSIHANDLE sessao, const std::wstring& de, const std::wstring& para) {
    if (MoveFileExW(de.c_str(), para.c_str(), MOVEFILE_WRITE_THROUGH))
        return ERROR_SUCCESS;
    mostrar(sessao,
            L"Não foi possível mover " + de + L" para " + para + L": " +
                textoDoErro(GetLastError()) + L".",
            L"", MB_OK | MB_ICONERROR);
    return ERROR_INSTALL_FAILURE;
}

} // namespace

extern "C" {

// Immediate, right after FindRelatedProducts: VERSOES_INSTALADAS lists every installed version of
// the product, which this package replaces unless one is newer.
__declspec(dllexport) UINT __stdcall ConferirVersoes(MSIHANDLE sessao) {
    const auto esta = numerosDaVersao(propriedade(sessao, L"ProductVersion"));
    for (const std::wstring& produto : partes(propriedade(sessao, L"VERSOES_INSTALADAS"), L';')) {
        wchar_t versao[64] = L"";
        DWORD tamanho = std::size(versao);
        if (MsiGetProductInfoW(produto.c_str(), L"VersionString", versao, &tamanho) ==
                ERROR_SUCCESS &&
            numerosDaVersao(versao) > esta) {
            MsiSetPropertyW(sessao, L"VERSAO_MAIS_NOVA", versao);
            // The launch condition refuses the package; its text is not logged everywhere.
            enviar(sessao,
                   std::wstring(marcaDoMotivo) + L"Uma versão mais nova do " +
                       propriedade(sessao, L"ProductName") + L" (" + versao +
                       L") já está instalada.",
                   INSTALLMESSAGE_INFO);
        }
    }
    return ERROR_SUCCESS;
}

// Immediate, once the folder is known (INSTALLDIR, set before costing), on every installation but
// a removal.
// - The same build installed already (maintenance) stays in its folder: Windows Installer moves
//   nothing then, and it is said rather than a folder named on the command line taken for
//   installed.
// - An installation that set a site's original program aside stays where it is: moved, it would
//   leave that folder without the program.
// - The administrator's acceptance of the folder, when it is needed, is logged.
__declspec(dllexport) UINT __stdcall ConferirPasta(MSIHANDLE sessao) {
    const std::wstring pasta = propriedade(sessao, L"INSTALLDIR");
    const std::wstring instalada = propriedade(sessao, L"PASTA_INSTALADA");
    const std::wstring nome = propriedade(sessao, L"ProductName");
    const bool aceitar = aceitaInsegura(propriedade(sessao, L"ACEITAR_PASTA_INSEGURA"));
    const bool outraPasta = !instalada.empty() && !mesmaPasta(pasta, instalada);
    if (outraPasta && !propriedade(sessao, L"Installed").empty())
        return falhar(sessao, L"O " + nome + L" " + propriedade(sessao, L"ProductVersion") +
                                  L" já está instalado em " + caminhoCompleto(instalada) +
                                  L". Para instalá-lo em outra pasta, remova-o primeiro.");
    const std::wstring guardado = caminhoCompleto(instalada) + L"\\" +
                                  std::wstring(arquivoDoPrograma) + std::wstring(sufixoDoOriginal);
    if (outraPasta && GetFileAttributesW(guardado.c_str()) != INVALID_FILE_ATTRIBUTES)
        return falhar(sessao, L"A instalação do " + nome + L" em " + caminhoCompleto(instalada) +
                                  L" guardou o programa original do local (" + guardado +
                                  L"). Para instalar em outra pasta, remova-a primeiro: o "
                                  L"original volta ao seu lugar.");
    const Recusa recusa = motivoParaRecusar(pasta, instalada, aceitar);
    if (!recusa.aceita(aceitar))
        return falhar(sessao, recusa.motivo);
    if (recusa)
        enviar(sessao,
               L"Pasta aceita pelo administrador (ACEITAR_PASTA_INSEGURA=1), apesar de: " +
                   recusa.motivo,
               INSTALLMESSAGE_INFO);
    if (GetFileAttributesW(caminhoCompleto(pasta).c_str()) != INVALID_FILE_ATTRIBUTES)
        MsiSetPropertyW(sessao, L"PASTA_EXISTENTE", L"1");
    return ERROR_SUCCESS;
}

// Immediate, before CostFinalize, on every installation but a removal (a repair too, which would
// otherwise install what was left out): when DLL\lib holds a client library of the site's (one of
// the files that this package would put there, present and installed by no package of ours),
// BIBLIOTECA_DO_SITE, the condition that leaves every one of ours out.
__declspec(dllexport) UINT __stdcall ConferirBibliotecaDoSitio(MSIHANDLE sessao) {
    std::vector<std::wstring> doSitio;
    if (!conferirDoSitio(sessao, true, doSitio))
        return ERROR_INSTALL_FAILURE;
    if (doSitio.empty())
        return ERROR_SUCCESS;
    enviar(sessao,
           L"A pasta DLL\\lib tem a biblioteca do cliente do próprio local (" + doSitio.front() +
               L"): ela é mantida e a do pacote não é instalada.",
           INSTALLMESSAGE_INFO);
    MsiSetPropertyW(sessao, L"BIBLIOTECA_DO_SITE", L"1");
    return ERROR_SUCCESS;
}

// Immediate, after ConferirPasta, on a first installation or an upgrade: an original program in
// the folder (the program's file, installed by no package of ours), which GuardarOriginal sets
// aside, is said in the log; one that could not be set aside (another is set aside already) ends
// the installation before anything changes.
__declspec(dllexport) UINT __stdcall ConferirProgramaOriginal(MSIHANDLE sessao) {
    std::vector<std::wstring> doSitio;
    if (!conferirDoSitio(sessao, false, doSitio))
        return ERROR_INSTALL_FAILURE;
    if (doSitio.empty())
        return ERROR_SUCCESS;
    const std::wstring& original = doSitio.front();
    const std::wstring guardado = original + std::wstring(sufixoDoOriginal);
    if (existe(guardado))
        return falhar(sessao, doisOriginais(original, guardado));
    enviar(sessao, L"O programa original " + original + L" é guardado como " + guardado + L".",
           INSTALLMESSAGE_INFO);
    return ERROR_SUCCESS;
}

// Immediate, before anything changes (install, upgrade or removal): the folder installed into
// and the one an earlier version is in (they differ when the command line names another).
__declspec(dllexport) UINT __stdcall EsperarFimDoPrograma(MSIHANDLE sessao) {
    const std::wstring nome = propriedade(sessao, L"ProductName");
    for (const wchar_t* pasta : {L"PASTA_INSTALADA", L"INSTALLDIR"}) {
        for (;;) {
            const std::wstring aberto = programaAberto(nome, propriedade(sessao, pasta));
            if (aberto.empty())
                break;
            const int resposta = mostrar(sessao, aberto,
                                         L"Feche o programa e clique em Repetir, ou clique em "
                                         L"Cancelar para sair sem alterar a instalação.",
                                         MB_RETRYCANCEL | MB_ICONWARNING);
            if (resposta != IDRETRY)
                return resposta == IDCANCEL ? ERROR_INSTALL_USEREXIT : ERROR_INSTALL_FAILURE;
        }
    }
    return ERROR_SUCCESS;
}

// Deferred, as the system, before CreateFolders. CustomActionData: the folder, "|", the folder of
// the installation replaced, "|", the descriptor in SDDL, "|", ACEITAR_PASTA_INSEGURA.
__declspec(dllexport) UINT __stdcall CriarPasta(MSIHANDLE sessao) {
    // The separator added keeps the last field when it is empty.
    const auto dados = partes(propriedade(sessao, L"CustomActionData") + L"|", L'|');
    std::wstring motivo;
    const DWORD erro = dados.size() == 4 ? criarPasta(dados[0], dados[1], dados[2],
                                                      aceitaInsegura(dados[3]), motivo)
                                         : static_cast<DWORD>(ERROR_INVALID_DATA);
    if (erro == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    if (motivo.empty())
        motivo = L"Não foi possível criar a pasta " + (dados.empty() ? L"" : dados[0]) + L": " +
                 textoDoErro(erro) + L".";
    mostrar(sessao, motivo, L"", MB_OK | MB_ICONERROR);
    return ERROR_INSTALL_FAILURE;
}

// Rollback of CriarPasta: the folder goes if nothing is left in it. CustomActionData: the folder.
__declspec(dllexport) UINT __stdcall DesfazerPasta(MSIHANDLE sessao) {
    RemoveDirectoryW(caminhoCompleto(propriedade(sessao, L"CustomActionData")).c_str());
    return ERROR_SUCCESS;
}

// Deferred, as the system, before the files go in, on a first installation or an upgrade: the
// program's file found in the folder is the site's original (the version an upgrade replaces has
// removed its own by now, and under Wine, which does not tell that removal it is part of an
// upgrade, has put the original back): it is set aside, marked as set aside by this installation
// until it commits. A mark found first is an earlier installation's whose commit never ran
// (rollback disabled by a policy runs neither): it goes, or this installation's rollback would take
// it for its own and move the original over the program that the rollback puts back.
// CustomActionData: the folder.
__declspec(dllexport) UINT __stdcall GuardarOriginal(MSIHANDLE sessao) {
    const NomesDoOriginal nomes = nomesDoOriginal(sessao);
    DeleteFileW(nomes.marca.c_str());
    if (!existe(nomes.programa))
        return ERROR_SUCCESS;
    if (existe(nomes.guardado)) {
        mostrar(sessao, doisOriginais(nomes.programa, nomes.guardado), L"", MB_OK | MB_ICONERROR);
        return ERROR_INSTALL_FAILURE;
    }
    const HANDLE marca = CreateFileW(nomes.marca.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marca == INVALID_HANDLE_VALUE) {
        mostrar(sessao,
                L"Não foi possível criar " + nomes.marca + L": " + textoDoErro(GetLastError()) +
                    L".",
                L"", MB_OK | MB_ICONERROR);
        return ERROR_INSTALL_FAILURE;
    }
    CloseHandle(marca);
    if (const UINT resultado = mover(sessao, nomes.programa, nomes.guardado);
        resultado != ERROR_SUCCESS) {
        DeleteFileW(nomes.marca.c_str());
        return resultado;
    }
    return ERROR_SUCCESS;
}

// Rollback of GuardarOriginal: the original back in its place, only when this installation set it
// aside (its mark is there). CustomActionData: the folder.
__declspec(dllexport) UINT __stdcall DesfazerGuardarOriginal(MSIHANDLE sessao) {
    const NomesDoOriginal nomes = nomesDoOriginal(sessao);
    if (!existe(nomes.marca))
        return ERROR_SUCCESS;
    if (!existe(nomes.programa))
        mover(sessao, nomes.guardado, nomes.programa);
    DeleteFileW(nomes.marca.c_str());
    return ERROR_SUCCESS;
}

// Commit of GuardarOriginal: the installation done, its mark goes. CustomActionData: the folder.
__declspec(dllexport) UINT __stdcall ConfirmarGuardarOriginal(MSIHANDLE sessao) {
    DeleteFileW(nomesDoOriginal(sessao).marca.c_str());
    return ERROR_SUCCESS;
}

// Deferred, as the system, once this installation's files are removed (not when an upgrade
// replaces it): the original program set aside goes back in its place. CustomActionData: the
// folder.
__declspec(dllexport) UINT __stdcall RestaurarOriginal(MSIHANDLE sessao) {
    const NomesDoOriginal nomes = nomesDoOriginal(sessao);
    if (!existe(nomes.guardado) || existe(nomes.programa))
        return ERROR_SUCCESS;
    return mover(sessao, nomes.guardado, nomes.programa);
}

// Rollback of RestaurarOriginal: the original set aside again, before this installation's files
// come back. CustomActionData: the folder.
__declspec(dllexport) UINT __stdcall DesfazerRestaurarOriginal(MSIHANDLE sessao) {
    const NomesDoOriginal nomes = nomesDoOriginal(sessao);
    if (existe(nomes.programa) && !existe(nomes.guardado))
        mover(sessao, nomes.programa, nomes.guardado);
    return ERROR_SUCCESS;
}

// For the front end: why the folder is refused (written into `saida`, 1 returned), or 0.
// `aceitar`: ACEITAR_PASTA_INSEGURA as the command line gives it.
__declspec(dllexport) int __stdcall MotivoParaRecusarPasta(const wchar_t* pasta,
                                                           const wchar_t* instalada,
                                                           const wchar_t* aceitar, wchar_t* saida,
                                                           int tamanho) {
    const bool aceitando = aceitaInsegura(aceitar);
    const Recusa recusa = motivoParaRecusar(pasta, instalada, aceitando);
    return devolver(recusa.aceita(aceitando) ? L"" : recusa.motivo, saida, tamanho);
}

// For the front end: why the program (named `nome`) counts as open in the folder, or 0.
__declspec(dllexport) int __stdcall ProgramaAberto(const wchar_t* nome, const wchar_t* pasta,
                                                   wchar_t* saida, int tamanho) {
    return devolver(programaAberto(nome, pasta), saida, tamanho);
}

// For the front end: the reason an installation that ended with msiexec's code `codigo` failed:
// the last reason our checks logged, or else Windows' words for the code.
__declspec(dllexport) int __stdcall MotivoNoRegistro(const wchar_t* registro, DWORD codigo,
                                                     wchar_t* saida, int tamanho) {
    std::wstring motivo = textoDoErro(codigo) + L".";
    for (std::wstring linha : partes(textoDoRegistro(registro), L'\n')) {
        while (!linha.empty() && (linha.back() == L'\r' || linha.back() == L' '))
            linha.pop_back();
        if (const size_t onde = linha.find(marcaDoMotivo); onde != std::wstring::npos)
            motivo = linha.substr(onde + marcaDoMotivo.size());
    }
    return devolver(motivo, saida, tamanho);
}
}
