#include "platform/processo.h"

namespace plataforma {

// Windows writes no core dump of a program that has not asked for one.
void protegerMemoriaDoProcesso() noexcept {}

// A Windows process learns of its children's ends through their handles, which nothing inherited
// takes away.
void restaurarSinaisHerdados() noexcept {}

bool haTelaParaJanelas() {
    return true;
}

} // namespace plataforma
