// Where the system has no process descriptors (this program runs under the filter of
// kernel_antigo.h), an interpreter's end is told by SIGCHLD, through a handler that the launch
// installs over whatever the process had. What was there before is passed the signal as it
// expects it, or not at all when it is no handler; and a handler that another part of the
// program puts over ours, passing nothing on, leaves the ends to be found by looking. Ours is
// installed once in a process's life, so each case runs in a process of its own (a death test,
// started afresh).

#include "platform/interpretador.h"
#include "tests/support/fim_do_interpretador.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t sinaisRecebidos = 0;

extern "C" void contarSinal(int) {
    sinaisRecebidos = sinaisRecebidos + 1;
}

extern "C" void contarSinalComInformacao(int, siginfo_t*, void*) {
    sinaisRecebidos = sinaisRecebidos + 1;
}

void tratarSigchld(void (*tratador)(int), int opcoes) {
    struct sigaction tratamento {};
    tratamento.sa_handler = tratador;
    tratamento.sa_flags = opcoes;
    sigemptyset(&tratamento.sa_mask);
    sigaction(SIGCHLD, &tratamento, nullptr);
}

void tratarSigchld(void (*tratador)(int, siginfo_t*, void*), int opcoes) {
    struct sigaction tratamento {};
    tratamento.sa_sigaction = tratador;
    tratamento.sa_flags = SA_SIGINFO | opcoes;
    sigemptyset(&tratamento.sa_mask);
    sigaction(SIGCHLD, &tratamento, nullptr);
}

// Starts one interpreter per exit code, all at once, and follows them to their end: whether each
// ended with its own code and none is left unreaped (what went wrong on the error output).
bool finsVistos(const std::vector<int>& codigos, Acompanhamento acompanhamento) {
    std::vector<std::unique_ptr<plataforma::InterpretadorIniciado>> iniciados;
    std::vector<plataforma::InterpretadorIniciado*> seguidos;
    for (const int codigo : codigos) {
        iniciados.push_back(
            plataforma::iniciarInterpretadorOculto("/c exit " + std::to_string(codigo)));
        seguidos.push_back(iniciados.back().get());
    }
    if (!seguirTodosAteOFim(seguidos, std::chrono::seconds(10), acompanhamento)) {
        std::fprintf(stderr, "an end went unseen\n");
        return false;
    }
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        if (iniciados[i]->codigoDeSaida() != codigos[i]) {
            std::fprintf(stderr, "exit code %d not seen\n", codigos[i]);
            return false;
        }
    }
    if (waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) {
        std::fprintf(stderr, "a child left unreaped\n");
        return false;
    }
    return true;
}

TEST(FimPorSinal, AcaoAnteriorRecebeOSinalComoEspera) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Caso {
        const char* nome;
        void (*preparar)();
        bool recebe;
    };
    const Caso casos[] = {
        {"default, with SA_SIGINFO left by a one-shot handler that ran",
         [] {
             tratarSigchld(contarSinalComInformacao, SA_RESETHAND);
             raise(SIGCHLD);
             sinaisRecebidos = 0;
         },
         false},
        {"ignored, with SA_SIGINFO", [] { tratarSigchld(SIG_IGN, SA_SIGINFO); }, false},
        {"a handler taking the signal's information",
         [] { tratarSigchld(contarSinalComInformacao, 0); }, true},
        {"a handler taking the signal's number", [] { tratarSigchld(contarSinal, 0); }, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EXIT(
            {
                caso.preparar();
                const bool vistos = finsVistos({3}, Acompanhamento::soPeloAviso);
                std::fprintf(stderr, "signals passed on: %d\n", static_cast<int>(sinaisRecebidos));
                std::exit(vistos && (sinaisRecebidos > 0) == caso.recebe ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

// A library that puts its own SIGCHLD handler over ours and passes nothing on: no end is told any
// more, and each is found by looking, exit code and all.
TEST(FimPorSinal, TratadorSubstituidoSemRepasseNaoDeixaFimSemVer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool antes = finsVistos({0}, Acompanhamento::soPeloAviso); // ours installed
            tratarSigchld(contarSinal, SA_RESTART);
            std::exit(antes && finsVistos({3, 4, 5}, Acompanhamento::comoOLacoDeEventos) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
