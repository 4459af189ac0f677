#pragma once

// Windows' error codes (GetLastError's) as text in the user's language. The C++ library's
// system category reads that text in the ANSI code page, and its accents would reach the
// program's UTF-8 messages broken ("Arquivo n�o encontrado").

#include <windows.h>

#include <string>
#include <system_error>

namespace plataforma {

// The system's text for the error `codigo` in UTF-8, without the period and line break at its
// end; empty when the system has none.
std::string textoDoErroDoSistema(DWORD codigo);

// The category of Windows' error codes: its messages are the system's texts, or the code
// where the system has none.
const std::error_category& errosDoSistema();

// Throws std::system_error for the thread's last error, with `contexto` before the system's text.
[[noreturn]] void lancarErroDoSistema(const char* contexto);

} // namespace plataforma
