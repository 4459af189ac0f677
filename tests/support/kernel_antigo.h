#pragma once

// Seccomp filters that make system calls fail as a less kind system does. A filter binds this
// process and every process it starts from now on: it cannot be taken back.

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <vector>

// Makes each of these system calls (by number) fail with `erro`. False, with errno set, when the
// system refuses the filter.
inline bool recusarChamadas(std::initializer_list<unsigned> chamadas, int erro) {
    std::vector<sock_filter> filtro{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const unsigned chamada : chamadas) {
        filtro.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, chamada, 0, 1));
        filtro.push_back(
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(erro)));
    }
    filtro.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog programa{static_cast<unsigned short>(filtro.size()), filtro.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa) == 0;
}

// These numbers are the same on every architecture.
inline constexpr unsigned chamadaPidfdOpen = 434;
inline constexpr unsigned chamadaClone3 = 435;
inline constexpr unsigned chamadaCloseRange = 436;

// The system calls that Linux added in 5.3 and later (pidfd_open, clone3, close_range) fail with
// ENOSYS, as on a kernel before 5.3.
inline bool simularKernelAntigo() {
    return recusarChamadas({chamadaPidfdOpen, chamadaClone3, chamadaCloseRange}, ENOSYS);
}
