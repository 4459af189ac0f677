// Windows' error texts as the user reads them: in the user's language, in UTF-8.

#ifdef _WIN32

#include "platform/windows/erro_do_sistema.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <system_error>

namespace {

bool utf8Valido(const std::string& texto) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, texto.data(),
                               static_cast<int>(texto.size()), nullptr, 0) > 0;
}

TEST(ErroDoSistema, TextoNaLinguaDoUsuarioEmUtf8) {
    const std::string texto = plataforma::errosDoSistema().message(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(texto.empty());
    EXPECT_TRUE(utf8Valido(texto)) << texto;
    // Quoted after a context: no period nor line break of its own at the end.
    EXPECT_EQ(std::string(".\r\n ").find(texto.back()), std::string::npos) << texto;
    // The C++ library's text comes in the ANSI code page, "n\xE3o" on a Brazilian Windows.
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_PORTUGUESE) {
        EXPECT_NE(texto.find("não"), std::string::npos) << texto;
    }
}

TEST(ErroDoSistema, ExcecaoComOContextoEOTextoDoSistema) {
    SetLastError(ERROR_ACCESS_DENIED);
    try {
        plataforma::lancarErroDoSistema("Não foi possível abrir o arquivo");
        FAIL() << "nada lançado";
    } catch (const std::system_error& erro) {
        EXPECT_EQ(erro.code().value(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(&erro.code().category(), &plataforma::errosDoSistema());
        EXPECT_EQ(std::string(erro.what()),
                  "Não foi possível abrir o arquivo: " +
                      plataforma::textoDoErroDoSistema(ERROR_ACCESS_DENIED));
    }
}

TEST(ErroDoSistema, CodigoSemTextoDizOCodigo) {
    EXPECT_EQ(plataforma::textoDoErroDoSistema(0x2000ABCD), "");
    EXPECT_EQ(plataforma::errosDoSistema().message(0x2000ABCD), "Erro do sistema 536914893");
}

} // namespace

#endif
