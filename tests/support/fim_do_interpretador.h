#pragma once

// Follows started interpreters to their end the way the program's event loop does, for tests and
// benchmarks without an event loop (POSIX): each is attended only when what it offers to wait on
// turns ready (poll), or, where that may not tell of its end, every intervaloDeVerificacao.

#include "platform/interpretador.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

// How ends are looked for: as the event loop does, also every intervaloDeVerificacao where an
// interpreter asks for it; or only when what tells of them turns ready, to prove that it does.
enum class Acompanhamento { comoOLacoDeEventos, soPeloAviso };

// True once every interpreter has ended and its error output is read, false when `prazo` passes
// first. A descriptor of an end that turns ready is attended on every interpreter that shares it.
inline bool
seguirTodosAteOFim(const std::vector<plataforma::InterpretadorIniciado*>& interpretadores,
                   std::chrono::milliseconds prazo = std::chrono::seconds(10),
                   Acompanhamento acompanhamento = Acompanhamento::comoOLacoDeEventos) {
    using Relogio = std::chrono::steady_clock;
    using plataforma::InterpretadorIniciado;
    const auto limite = Relogio::now() + prazo;
    auto proximaVerificacao = Relogio::now() + InterpretadorIniciado::intervaloDeVerificacao;
    for (;;) {
        std::vector<pollfd> aguardados;
        const auto aguardar = [&aguardados](plataforma::Aguardavel aguardavel) {
            if (std::none_of(aguardados.begin(), aguardados.end(),
                             [aguardavel](const pollfd& p) { return p.fd == aguardavel; }))
                aguardados.push_back({aguardavel, POLLIN, 0});
        };
        bool verificar = false;
        for (const InterpretadorIniciado* interpretador : interpretadores) {
            if (!interpretador->terminou() && interpretador->fim() != plataforma::nenhumAguardavel)
                aguardar(interpretador->fim());
            if (interpretador->lendoErros())
                aguardar(interpretador->erros());
            verificar = verificar || (acompanhamento == Acompanhamento::comoOLacoDeEventos &&
                                      interpretador->verificarDeTempoEmTempo());
        }
        if (std::all_of(interpretadores.begin(), interpretadores.end(),
                        [](const InterpretadorIniciado* i) { return i->concluido(); }))
            return true;
        const auto agora = Relogio::now();
        if (agora >= limite)
            return false;
        const auto ate = verificar ? std::min(limite, proximaVerificacao) : limite;
        const auto espera = std::chrono::ceil<std::chrono::milliseconds>(ate - agora);
        poll(aguardados.data(), aguardados.size(), static_cast<int>(std::max(espera.count(), 0L)));

        for (const pollfd& aguardado : aguardados) {
            if (aguardado.revents == 0)
                continue;
            for (InterpretadorIniciado* interpretador : interpretadores) {
                if (!interpretador->terminou() && interpretador->fim() == aguardado.fd)
                    interpretador->atenderFim();
                else if (interpretador->lendoErros() && interpretador->erros() == aguardado.fd)
                    interpretador->atenderErros();
            }
        }
        if (verificar && Relogio::now() >= proximaVerificacao) {
            for (InterpretadorIniciado* interpretador : interpretadores)
                if (interpretador->verificarDeTempoEmTempo())
                    interpretador->atenderFim();
            proximaVerificacao = Relogio::now() + InterpretadorIniciado::intervaloDeVerificacao;
        }
    }
}

inline bool seguirAteOFim(plataforma::InterpretadorIniciado& interpretador,
                          std::chrono::milliseconds prazo = std::chrono::seconds(10)) {
    return seguirTodosAteOFim({&interpretador}, prazo);
}
