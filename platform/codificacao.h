#pragma once

#include <string>

// The system's conventions for text handed to and received from native libraries.

namespace plataforma {

// The line break of texts shown to the user.
#ifdef _WIN32
inline constexpr const char* quebraDeLinha = "\r\n";
#else
inline constexpr const char* quebraDeLinha = "\n";
#endif

// The UTF-8 text in the system's ANSI code page (unchanged where there is none). A character
// the code page lacks becomes the code page's default character, never a look-alike.
std::string paraPaginaAnsi(const std::string& utf8);

// A text in the system's ANSI code page as UTF-8 (unchanged where there is none).
std::string daPaginaAnsi(const std::string& ansi);

// A line that a console program wrote to a pipe, not valid UTF-8, as UTF-8. POSIX programs write
// the program's own UTF-8, and there the line comes back unchanged.
//
// On Windows such a line is in one of the system's two code pages (not this program's own, which
// its manifest makes UTF-8): the command interpreter and other console tools write in the OEM
// code page (850 on a Brazilian Windows), most other programs (Java among them) in the ANSI code
// page (1252). The line is read in both and the reading that
// looks more like words is kept, the ANSI one on a tie. Each character beyond ASCII counts:
// - one for a letter that has the case of its place: a capital at a word's start or among
//   capitals, a lower case letter that is not followed by a capital nor follows two capitals;
// - nothing for a letter without case;
// - minus one for anything else: a symbol, a line-drawing or control character, a letter out of
//   case.
// Read in the wrong one of the two, a Portuguese line's accented letters turn into punctuation,
// symbols, line-drawing characters and letters out of case: "não" becomes "nÆo" (850 read as
// 1252) or "nÒo" (1252 read as 850), "ÓRGÃO" becomes "àRGÇO", "é" becomes "‚" or "Ú". A line too
// short to tell (a single "ã") is taken as ANSI. Bytes that the chosen code page leaves undefined
// come back as the system maps them (1252's as C1 control characters).
std::string daSaidaDeConsole(const std::string& linha);

} // namespace plataforma
