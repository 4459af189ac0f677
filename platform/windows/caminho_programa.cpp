/*
 * Gets the running program's own executable path as UTF-8, calling GetModuleFileNameW with a
 * buffer that doubles until the path fits.
 */
#include "platform/caminho_programa.h"

#include "platform/windows/erro_do_sistema.h"
#include "platform/windows/utf.h"

#include <windows.h>

namespace plataforma {

std::string caminhoDoPrograma() {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD tamanho =
            GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (tamanho == 0)
            lancarErroDoSistema("GetModuleFileNameW");
        // A result equal to the buffer size means the path was cut, so 260 filled of 260 retries
        // with 520.
        if (tamanho < caminho.size()) {
            caminho.resize(tamanho);
            return paraUtf8(caminho);
        }
        caminho.resize(caminho.size() * 2);
    }
}

} // namespace plataforma
