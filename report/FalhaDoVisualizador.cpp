#include "report/FalhaDoVisualizador.h"

#include "platform/codificacao.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::string_view substituto = "\xEF\xBF\xBD"; // U+FFFD

// A character at the start of UTF-8 text: its code point and how many bytes it takes; `tamanho`
// is 0 when the text begins with no well-formed sequence (a stray byte, a cut sequence, an
// overlong form, a surrogate, beyond U+10FFFF).
struct CaractereUtf8 {
    std::size_t tamanho;
    char32_t ponto;
};

CaractereUtf8 primeiroCaractere(std::string_view texto) {
    const auto byte = [&texto](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
    const unsigned char primeiro = byte(0);
    if (primeiro < 0x80)
        return {1, primeiro};
    std::size_t tamanho;
    char32_t ponto;
    if ((primeiro & 0xE0) == 0xC0) {
        tamanho = 2;
        ponto = primeiro & 0x1F;
    } else if ((primeiro & 0xF0) == 0xE0) {
        tamanho = 3;
        ponto = primeiro & 0x0F;
    } else if ((primeiro & 0xF8) == 0xF0) {
        tamanho = 4;
        ponto = primeiro & 0x07;
    } else {
        return {0, 0};
    }
    if (texto.size() < tamanho)
        return {0, 0};
    for (std::size_t i = 1; i < tamanho; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        ponto = (ponto << 6) | (byte(i) & 0x3F);
    }
    constexpr char32_t menores[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ponto < menores[tamanho] || ponto > 0x10FFFF || (ponto >= 0xD800 && ponto <= 0xDFFF))
        return {0, 0};
    return {tamanho, ponto};
}

bool utf8Valido(std::string_view texto) {
    while (!texto.empty()) {
        const std::size_t tamanho = primeiroCaractere(texto).tamanho;
        if (tamanho == 0)
            return false;
        texto.remove_prefix(tamanho);
    }
    return true;
}

// Characters not shown as themselves: the control characters (C0, DEL, C1), and the
// bidirectional embeddings, overrides and isolates, which would reorder the text after them in
// the dialog (a path or a number shown backwards).
bool controle(char32_t ponto) {
    return ponto < 0x20 || (ponto >= 0x7F && ponto <= 0x9F) ||
           (ponto >= 0x202A && ponto <= 0x202E) || (ponto >= 0x2066 && ponto <= 0x2069);
}

// The UTF-8 text as it is shown: a tab as four blanks, a byte that makes no character and a
// control character as U+FFFD.
std::string paraMostrar(std::string_view texto) {
    std::string mostrado;
    while (!texto.empty()) {
        const CaractereUtf8 caractere = primeiroCaractere(texto);
        if (caractere.tamanho == 0) {
            mostrado += substituto;
            texto.remove_prefix(1);
            continue;
        }
        if (caractere.ponto == U'\t')
            mostrado += "    "; // the dialog's text box would widen a tab to half its width
        else if (controle(caractere.ponto))
            mostrado += substituto;
        else
            mostrado.append(texto.substr(0, caractere.tamanho));
        texto.remove_prefix(caractere.tamanho);
    }
    return mostrado;
}

// One line of the output as it is shown. Each line is read on its own: a program and the
// interpreter that started it may write in different encodings, so one line that is not UTF-8
// leaves the others as they are.
std::string linhaParaMostrar(std::string_view bytes) {
    if (utf8Valido(bytes))
        return paraMostrar(bytes);
    return paraMostrar(plataforma::daSaidaDeConsole(std::string(bytes)));
}

// The lines of the output: line feeds split it, a carriage return before one goes (one left
// inside a line, a progress indicator's, is a control character like any other).
std::vector<std::string_view> linhasDe(std::string_view bytes) {
    std::vector<std::string_view> linhas;
    for (;;) {
        const std::size_t quebra = bytes.find('\n');
        std::string_view linha = bytes.substr(0, quebra);
        if (quebra != std::string_view::npos && !linha.empty() && linha.back() == '\r')
            linha.remove_suffix(1);
        linhas.push_back(linha);
        if (quebra == std::string_view::npos)
            return linhas;
        bytes.remove_prefix(quebra + 1);
    }
}

// A line cut at its start, from its first byte that begins a character, when it is UTF-8: in a
// code page every byte is a character of its own.
std::string_view aPartirDeUmCaractere(std::string_view linha) {
    std::string_view resto = linha;
    for (int i = 0; i < 3 && !resto.empty() && (resto.front() & 0xC0) == 0x80; ++i)
        resto.remove_prefix(1);
    return utf8Valido(resto) ? resto : linha;
}

bool emBranco(std::string_view linha) {
    return linha.find_first_not_of(" \t") == std::string_view::npos;
}

std::string codigoParaTexto(int codigo) {
    const auto semSinal = static_cast<std::uint32_t>(codigo);
    char texto[32];
    // Windows reports a crash as an NTSTATUS code, which is read in hexadecimal.
    if (semSinal > 0xFFFF)
        std::snprintf(texto, sizeof texto, "%lu (0x%08lX)", static_cast<unsigned long>(semSinal),
                      static_cast<unsigned long>(semSinal));
    else
        std::snprintf(texto, sizeof texto, "%lu", static_cast<unsigned long>(semSinal));
    return texto;
}

} // namespace

std::string ultimasLinhasDosErros(std::string_view bytes, bool cortado) {
    std::vector<std::string_view> linhas = linhasDe(bytes);
    if (cortado)
        linhas.front() = aPartirDeUmCaractere(linhas.front());
    while (!linhas.empty() && emBranco(linhas.back()))
        linhas.pop_back();
    // A partial first line goes, unless nothing else would be left to say.
    if (cortado && linhas.size() > 1)
        linhas.erase(linhas.begin());
    if (linhas.empty())
        return {};
    const std::size_t primeira =
        linhas.size() > linhasDosErrosMostradas ? linhas.size() - linhasDosErrosMostradas : 0;

    std::string resultado = cortado || primeira > 0 ? "[…]" : "";
    for (std::size_t i = primeira; i < linhas.size(); ++i) {
        if (!resultado.empty())
            resultado += plataforma::quebraDeLinha;
        resultado += linhaParaMostrar(linhas[i]);
    }
    return resultado;
}

std::string avisoDeFalhaDoVisualizador(std::optional<int> codigoDeSaida,
                                       std::string_view finalDosErros, bool cortado) {
    if (codigoDeSaida == 0)
        return {};
    const std::string aviso =
        codigoDeSaida ? "O relatório não pôde ser aberto: o visualizador de relatórios terminou "
                        "com o código de saída " +
                            codigoParaTexto(*codigoDeSaida)
                      : "O relatório pode não ter sido aberto: o visualizador de relatórios "
                        "terminou sem que se pudesse saber o seu código de saída";
    const std::string linhas = ultimasLinhasDosErros(finalDosErros, cortado);
    if (linhas.empty())
        return aviso + " e não informou o motivo.";
    const std::string quebra = plataforma::quebraDeLinha;
    return aviso + ". O que ele informou por último:" + quebra + quebra + linhas;
}
