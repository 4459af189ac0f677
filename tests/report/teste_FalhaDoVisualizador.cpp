// The warning for a viewer that did not open: which end of its error output is kept, how its
// bytes become text, and the words around them.

#include "platform/codificacao.h"
#include "report/FalhaDoVisualizador.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <optional>
#include <string>

namespace {

const std::string q = plataforma::quebraDeLinha;
const std::string fffd = "\xEF\xBF\xBD";

// The lines joined as the warning joins them.
std::string linhas(std::initializer_list<std::string> partes) {
    std::string texto;
    for (const std::string& parte : partes)
        texto += (texto.empty() ? "" : q) + parte;
    return texto;
}

TEST(FalhaDoVisualizador, AvisoComOCodigoEAsPalavrasDoVisualizador) {
    const std::string erros =
        "Error: LinkageError occurred while loading main class VisorRelatorio\n"
        "\tjava.lang.UnsupportedClassVersionError: VisorRelatorio has been compiled by a more "
        "recent version of the Java Runtime (class file version 61.0), this version of the Java "
        "Runtime only recognizes class file versions up to 52.0\n";
    EXPECT_EQ(avisoDeFalhaDoVisualizador(1, erros, false),
              "O relatório não pôde ser aberto: o visualizador de relatórios terminou com o "
              "código de saída 1. O que ele informou por último:" +
                  q + q +
                  linhas({"Error: LinkageError occurred while loading main class VisorRelatorio",
                          "    java.lang.UnsupportedClassVersionError: VisorRelatorio has been "
                          "compiled by a more recent version of the Java Runtime (class file "
                          "version 61.0), this version of the Java Runtime only recognizes class "
                          "file versions up to 52.0"}));
}

TEST(FalhaDoVisualizador, CodigosDeSaida) {
    struct Caso {
        std::optional<int> codigo;
        std::string erros;
        std::string aviso;
    };
    const std::string inicio = "O relatório não pôde ser aberto: o visualizador de relatórios "
                               "terminou com o código de saída ";
    const std::string semCodigo = "O relatório pode não ter sido aberto: o visualizador de "
                                  "relatórios terminou sem que se pudesse saber o seu código de "
                                  "saída";
    const Caso casos[] = {
        // Success says nothing, whatever was written.
        {0, "Picked up JAVA_TOOL_OPTIONS: -Dx=y\n", ""},
        {0, "", ""},
        {1, "", inicio + "1 e não informou o motivo."},
        {1, " \n\t\n", inicio + "1 e não informou o motivo."},
        // A signal, as the POSIX shell reports it.
        {134, "Aborted\n", inicio + "134. O que ele informou por último:" + q + q + "Aborted"},
        // Windows' crash codes in hexadecimal too.
        {static_cast<int>(0xC0000005u), "",
         inicio + "3221225477 (0xC0000005) e não informou o motivo."},
        {-1, "", inicio + "4294967295 (0xFFFFFFFF) e não informou o motivo."},
        // An end whose code could not be known is not taken for a success.
        {std::nullopt, "", semCodigo + " e não informou o motivo."},
        {std::nullopt, "Error: x\n",
         semCodigo + ". O que ele informou por último:" + q + q + "Error: x"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.codigo.value_or(-12345));
        EXPECT_EQ(avisoDeFalhaDoVisualizador(caso.codigo, caso.erros, false), caso.aviso);
    }
}

TEST(FalhaDoVisualizador, OFinalDaSaidaEQueFica) {
    std::string trintaLinhas;
    for (int i = 1; i <= 30; ++i)
        trintaLinhas += "linha " + std::to_string(i) + "\r\n";
    std::string ultimas = "[…]";
    for (int i = 11; i <= 30; ++i)
        ultimas += q + "linha " + std::to_string(i);
    EXPECT_EQ(ultimasLinhasDosErros(trintaLinhas, false), ultimas);
    EXPECT_EQ(ultimasLinhasDosErros("", false), "");
}

TEST(FalhaDoVisualizador, SaidaQueComecaNoMeio) {
    struct Caso {
        std::string bytes;
        std::string linhas;
    };
    const Caso casos[] = {
        // The partial first line goes, the mark says so; so does a first line cut inside a
        // character.
        {"nha cortada\nsegunda\nterceira\n\n\n", linhas({"[…]", "segunda", "terceira"})},
        {"\xA3o cortada\nsegunda\n", linhas({"[…]", "segunda"})},
        // One long line, cut inside a character: it begins at the next whole one.
        {"\xA7\xC3\xA3o sem fim", linhas({"[…]", "ão sem fim"})},
        // The partial line stays when nothing else was said after it.
        {"mensagem sem come\xC3\xA7o\r\n \r\n\r\n", linhas({"[…]", "mensagem sem começo"})},
        // Blanks, or a cut character and blanks, are no text: the warning says nothing was said.
        {"  \n \t \n\n", ""},
        {" \t ", ""},
        {"\xA7\n\n", ""},
#ifndef _WIN32
        // Not UTF-8: no byte is taken for the rest of a cut character (on Windows each would be a
        // character of the console's code page).
        {"\xA0rea inv\xA0lida", linhas({"[…]", fffd + "rea inv" + fffd + "lida"})},
#endif
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.bytes);
        EXPECT_EQ(ultimasLinhasDosErros(caso.bytes, true), caso.linhas);
    }
    EXPECT_EQ(avisoDeFalhaDoVisualizador(1, "  \n\t\n\n", true),
              "O relatório não pôde ser aberto: o visualizador de relatórios terminou com o "
              "código de saída 1 e não informou o motivo.");
}

TEST(FalhaDoVisualizador, BytesQueNaoFormamTextoNaoQuebramOAviso) {
    const std::string c1Primeiro = "\u0080", nel = "\u0085", c1Ultimo = "\u009F", nbsp = "\u00A0";
    const std::string lre = "\u202A", pdf = "\u202C", rlo = "\u202E", nnbsp = "\u202F";
    const std::string lri = "\u2066", pdi = "\u2069";
    struct Caso {
        std::string bytes;
        std::string linhas;
    };
    const Caso casos[] = {
        {"não\n", "não"},
        // Control characters are shown as such, the tab as four blanks; a carriage return inside
        // a line (a progress indicator's) too.
        {std::string("a\0b\x1B[31mc\x7F\td", 12),
         "a" + fffd + "b" + fffd + "[31mc" + fffd + "    d"},
        {"10%\r20%\n", "10%" + fffd + "20%"},
        // The C1 controls too (U+0080 to U+009F); the no-break space after them stays.
        {"a" + c1Primeiro + "b" + nel + "c" + c1Ultimo + "d" + nbsp + "e",
         "a" + fffd + "b" + fffd + "c" + fffd + "d" + nbsp + "e"},
        // Bidirectional embeddings, overrides and isolates would show what follows them in
        // another order ("relatorio", RLO, "fdp.exe" as "relatorioexe.pdf"); the narrow no-break
        // space beside them stays.
        {"relatorio" + rlo + "fdp.exe", "relatorio" + fffd + "fdp.exe"},
        {lre + "1" + pdf + "2" + lri + "3" + pdi + "4" + nnbsp + "5",
         fffd + "1" + fffd + "2" + fffd + "3" + fffd + "4" + nnbsp + "5"},
#ifndef _WIN32
        // Not UTF-8 (on Windows these would be read in the console's code pages): a surrogate,
        // an overlong form and a sequence cut short inside a line make no character.
        {"\xED\xA0\x80|\xC0\xAF|\xE2\x82 fim",
         fffd + fffd + fffd + "|" + fffd + fffd + "|" + fffd + fffd + " fim"},
#endif
        // Blank lines alone are no text.
        {"\r\n  \r\n\t\r\n", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.bytes);
        EXPECT_EQ(ultimasLinhasDosErros(caso.bytes, false), caso.linhas);
    }
}

#ifndef _WIN32
// A line that is not UTF-8 does not take the UTF-8 lines around it along.
TEST(FalhaDoVisualizador, CadaLinhaELidaPorSi) {
    EXPECT_EQ(ultimasLinhasDosErros("Atenção:\nn\xE3o encontrado\nversão 2\n", false),
              linhas({"Atenção:", "n" + fffd + "o encontrado", "versão 2"}));
}
#else
// On a Brazilian Windows the command interpreter writes its own messages in the console's code
// page, 850, and Java writes in the ANSI one, 1252; a tail may hold both, and UTF-8 lines.
TEST(FalhaDoVisualizador, CadaLinhaELidaPorSi) {
    if (GetACP() != 1252 || GetOEMCP() != 850)
        GTEST_SKIP() << "code pages " << GetACP() << " and " << GetOEMCP();
    struct Frase {
        std::string oem, ansi, texto;
    };
    const Frase frases[] = {
        {"N\xC6o \x82 poss\xA1vel reconhecer \"relatorio\" como um comando.",
         "N\xE3o \xE9 poss\xEDvel reconhecer \"relatorio\" como um comando.",
         "Não é possível reconhecer \"relatorio\" como um comando."},
        {"'java' n\xC6o \x82 reconhecido como um comando interno",
         "'java' n\xE3o \xE9 reconhecido como um comando interno",
         "'java' não é reconhecido como um comando interno"},
        {"conex\xC6o recusada", "conex\xE3o recusada", "conexão recusada"},
        {"Aten\x87\xC6o: vers\xC6o", "Aten\xE7\xE3o: vers\xE3o", "Atenção: versão"},
        {"a\x87\xC6o", "a\xE7\xE3o", "ação"},
        {std::string("\xA2rg\xC6o p\xA3") + "blico", std::string("\xF3rg\xE3o p\xFA") + "blico",
         "órgão público"},
        {"voc\x88", "voc\xEA", "você"},
        {"ATEN\x80\xC7O", "ATEN\xC7\xC3O", "ATENÇÃO"},
    };
    for (const Frase& frase : frases) {
        SCOPED_TRACE(frase.texto);
        EXPECT_EQ(ultimasLinhasDosErros(frase.oem, false), frase.texto);
        EXPECT_EQ(ultimasLinhasDosErros(frase.ansi, false), frase.texto);
    }

    EXPECT_EQ(ultimasLinhasDosErros("Atenção: versão 2\r\n"
                                    "Acesso negado.\r\n"
                                    "O sistema n\xC6o pode encontrar o caminho especificado.\r\n"
                                    "Exce\xE7\xE3o: conex\xE3o recusada\r\n",
                                    false),
              linhas({"Atenção: versão 2", "Acesso negado.",
                      "O sistema não pode encontrar o caminho especificado.",
                      "Exceção: conexão recusada"}));
    // A cut line in a code page keeps its first byte, a character of its own there.
    EXPECT_EQ(ultimasLinhasDosErros("\xA0rea inv\xA0lida", true), linhas({"[…]", "área inválida"}));
    // Bytes that 1252 leaves undefined are control characters.
    EXPECT_EQ(ultimasLinhasDosErros("a\xE7\xE3o n\xE3o \xE9 \x90", false), "ação não é " + fffd);
}
#endif

} // namespace
