/*
 * Linux core-dump protection, SIGCHLD reset to its default action and unblocked, and a display
 * found only through non-empty environment variables.
 */
#include "platform/processo.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <signal.h>

#include <cstdlib>
#include <initializer_list>

namespace plataforma {

void protegerMemoriaDoProcesso() noexcept {
#ifdef __linux__
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

void restaurarSinaisHerdados() noexcept {
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    sigaction(SIGCHLD, &padrao, nullptr);
    sigset_t filhos;
    sigemptyset(&filhos);
    sigaddset(&filhos, SIGCHLD);
    // Only SIGCHLD is unblocked; every other signal in the inherited mask stays as it was.
    sigprocmask(SIG_UNBLOCK, &filhos, nullptr);
}

bool haTelaParaJanelas() {
    for (const char* variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* valor = std::getenv(variavel);
        // A variable that is set but empty counts as no display.
        if (valor != nullptr && *valor != '\0')
            return true;
    }
    return false;
}

} // namespace plataforma
