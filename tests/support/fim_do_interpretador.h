#pragma once

// Follows started interpreters to their end the way the program's event loop does, with poll on
// what they offer to wait on, for tests and benchmarks without an event loop (POSIX).

#include "platform/interpretador.h"

#include <poll.h>

#include <chrono>
#include <vector>

// True once every interpreter has ended and its error output is read, false when `prazo` passes
// first. Each wake-up looks at all of them, as several may share what tells of their end.
inline bool
seguirTodosAteOFim(const std::vector<plataforma::InterpretadorIniciado*>& interpretadores,
                   std::chrono::milliseconds prazo = std::chrono::seconds(10)) {
    const auto limite = std::chrono::steady_clock::now() + prazo;
    for (;;) {
        std::vector<pollfd> aguardados;
        for (plataforma::InterpretadorIniciado* interpretador : interpretadores) {
            if (!interpretador->atenderErros() && !interpretador->atenderFim()) {
                aguardados.push_back({interpretador->fim(), POLLIN, 0});
                if (interpretador->lendoErros())
                    aguardados.push_back({interpretador->erros(), POLLIN, 0});
            }
        }
        if (aguardados.empty())
            return true;
        const auto restante = std::chrono::duration_cast<std::chrono::milliseconds>(
            limite - std::chrono::steady_clock::now());
        if (restante.count() <= 0)
            return false;
        poll(aguardados.data(), aguardados.size(), static_cast<int>(restante.count()));
    }
}

inline bool seguirAteOFim(plataforma::InterpretadorIniciado& interpretador,
                          std::chrono::milliseconds prazo = std::chrono::seconds(10)) {
    return seguirTodosAteOFim({&interpretador}, prazo);
}
