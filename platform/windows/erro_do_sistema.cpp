#include "platform/windows/erro_do_sistema.h"

#include "platform/windows/utf.h"

namespace plataforma {

namespace {

class ErrosDoSistema final : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }
    std::string message(int codigo) const override {
        const std::string texto = textoDoErroDoSistema(static_cast<DWORD>(codigo));
        return texto.empty() ? "Erro do sistema " + std::to_string(static_cast<DWORD>(codigo))
                             : texto;
    }
};

} // namespace

std::string textoDoErroDoSistema(DWORD codigo) {
    wchar_t* texto = nullptr;
    // In the user's language (0): the messages are the ones the user reads.
    const DWORD tamanho = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    if (tamanho == 0 || texto == nullptr)
        return {};
    std::wstring resultado(texto, tamanho);
    LocalFree(texto);
    while (!resultado.empty() &&
           (resultado.back() == L'\r' || resultado.back() == L'\n' || resultado.back() == L' '))
        resultado.pop_back();
    // Without its period, as the C library's texts: it is quoted after a context, in a sentence
    // that ends elsewhere.
    if (!resultado.empty() && resultado.back() == L'.')
        resultado.pop_back();
    return paraUtf8(resultado);
}

const std::error_category& errosDoSistema() {
    static const ErrosDoSistema categoria;
    return categoria;
}

void lancarErroDoSistema(const char* contexto) {
    const DWORD codigo = GetLastError();
    throw std::system_error(static_cast<int>(codigo), errosDoSistema(), contexto);
}

} // namespace plataforma
