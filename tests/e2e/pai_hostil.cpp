// Starts a program as a less kind parent or system would:
//   pai_hostil [--sigchld-ignorado] [--sigchld-bloqueado] [--kernel-antigo] -- <program> <args>
// --sigchld-ignorado and --sigchld-bloqueado pass SIGCHLD on ignored or blocked, as some
// launchers and services do; --kernel-antigo refuses the system calls of Linux 5.3 and later.
#include "tests/support/kernel_antigo.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

int main(int argc, char** argv) {
    int i = 1;
    for (; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        const std::string_view opcao = argv[i];
        sigset_t filhos;
        sigemptyset(&filhos);
        sigaddset(&filhos, SIGCHLD);
        if (opcao == "--sigchld-ignorado") {
            signal(SIGCHLD, SIG_IGN);
        } else if (opcao == "--sigchld-bloqueado") {
            sigprocmask(SIG_BLOCK, &filhos, nullptr);
        } else if (opcao == "--kernel-antigo") {
            if (!simularKernelAntigo()) {
                std::fprintf(stderr, "pai_hostil: seccomp: %s\n", std::strerror(errno));
                return 125;
            }
        } else {
            std::fprintf(stderr, "pai_hostil: unknown option %s\n", argv[i]);
            return 125;
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: pai_hostil [options] -- <program> [arguments]\n");
        return 125;
    }
    execvp(argv[i + 1], argv + i + 1);
    std::fprintf(stderr, "pai_hostil: %s: %s\n", argv[i + 1], std::strerror(errno));
    return 127;
}
