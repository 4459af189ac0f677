#pragma once

// What the user is told of a viewer that did not open: the interpreter's exit code and the last
// lines that the viewer wrote to its error output, in its own words.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The most lines of the error output that a warning shows.
inline constexpr std::size_t linhasDosErrosMostradas = 20;

// The error output's last bytes as lines to show, UTF-8. Each line is read on its own: as UTF-8
// when it is valid UTF-8, otherwise as the system's console programs write (see
// plataforma::daSaidaDeConsole). What still makes no character, the control characters but the
// tab (shown as four blanks) and the bidirectional embeddings, overrides and isolates become
// U+FFFD. The last `linhasDosErrosMostradas` lines are kept, blank ones at the end dropped, joined
// by the system's line break. `cortado` says that the bytes begin in the middle of the output:
// their first, partial, line is then dropped (unless no other line holds more than blanks) and
// "[…]" stands before the rest. Empty when no line holds more than blanks.
std::string ultimasLinhasDosErros(std::string_view bytes, bool cortado);

// The warning for an interpreter that ended with `codigoDeSaida`, having written `finalDosErros`
// last to its error output (`cortado` as above); empty for the exit code 0, whatever was written.
// An exit code that could not be known (empty) is never taken for success.
std::string avisoDeFalhaDoVisualizador(std::optional<int> codigoDeSaida,
                                       std::string_view finalDosErros, bool cortado);
