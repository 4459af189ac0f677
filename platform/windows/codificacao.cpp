#include "platform/codificacao.h"

#include "platform/windows/utf.h"

#include <windows.h>

#include <vector>

namespace plataforma {

namespace {

// How much a line, read in some code page, looks like words (see daSaidaDeConsole): each of its
// characters beyond ASCII counts one for a letter in the case of its place, nothing for a letter
// without case, minus one for anything else.
int pareceTexto(const std::wstring& linha) {
    std::vector<WORD> tipos(linha.size());
    if (linha.empty() ||
        !GetStringTypeW(CT_CTYPE1, linha.data(), static_cast<int>(linha.size()), tipos.data()))
        return 0;
    // Whether the character at `i`, if there is one, is a letter with the marks `caixa`.
    const auto letra = [&tipos](std::ptrdiff_t i, WORD caixa) {
        const WORD marcas = C1_ALPHA | caixa;
        return i >= 0 && i < std::ssize(tipos) && (tipos[i] & marcas) == marcas;
    };

    int pontos = 0;
    for (std::ptrdiff_t i = 0; i < std::ssize(linha); ++i) {
        if (linha[i] < 0x80)
            continue;
        if (letra(i, C1_UPPER)) {
            // A capital begins a word or stands among capitals.
            const bool noLugar =
                !letra(i - 1, C1_LOWER) && !(letra(i - 1, 0) && letra(i + 1, C1_LOWER));
            pontos += noLugar ? 1 : -1;
        } else if (letra(i, C1_LOWER)) {
            // A lower case letter is not followed by a capital, nor follows two.
            const bool noLugar =
                !letra(i + 1, C1_UPPER) && !(letra(i - 1, C1_UPPER) && letra(i - 2, C1_UPPER));
            pontos += noLugar ? 1 : -1;
        } else if (!letra(i, 0)) {
            --pontos;
        }
    }
    return pontos;
}

// The system's code page of this kind (LOCALE_IDEFAULTANSICODEPAGE, LOCALE_IDEFAULTCODEPAGE for
// the OEM one), which the programs this program starts write in. Not the process's own: its
// manifest makes both of those UTF-8.
UINT paginaDoSistema(LCTYPE tipo, UINT casoFalte) {
    DWORD pagina = 0;
    const int lidos =
        GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, tipo | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&pagina), sizeof pagina / sizeof(wchar_t));
    return lidos > 0 && pagina != 0 ? pagina : casoFalte;
}

} // namespace

std::string paraPaginaAnsi(const std::string& utf8) {
    // A system whose ANSI code page is UTF-8 takes the text as it is (and refuses the flag below).
    if (GetACP() == CP_UTF8)
        return utf8;
    const std::wstring largo = paraUtf16(utf8);
    if (largo.empty())
        return {};
    // Without best-fit mapping: a look-alike such as a full-width apostrophe must not turn into
    // a character that has a meaning of its own to the receiver.
    const DWORD opcoes = WC_NO_BEST_FIT_CHARS;
    const int tamanho = WideCharToMultiByte(
        CP_ACP, opcoes, largo.data(), static_cast<int>(largo.size()), nullptr, 0, nullptr, nullptr);
    std::string resultado(static_cast<std::size_t>(tamanho), '\0');
    WideCharToMultiByte(CP_ACP, opcoes, largo.data(), static_cast<int>(largo.size()),
                        resultado.data(), tamanho, nullptr, nullptr);
    return resultado;
}

std::string daPaginaAnsi(const std::string& ansi) {
    if (GetACP() == CP_UTF8)
        return ansi;
    return paraUtf8(paraUtf16(ansi, CP_ACP));
}

std::string daSaidaDeConsole(const std::string& linha) {
    const std::wstring ansi = paraUtf16(linha, paginaDoSistema(LOCALE_IDEFAULTANSICODEPAGE, 1252));
    const std::wstring oem = paraUtf16(linha, paginaDoSistema(LOCALE_IDEFAULTCODEPAGE, 437));
    return paraUtf8(pareceTexto(oem) > pareceTexto(ansi) ? oem : ansi);
}

} // namespace plataforma
