#pragma once

// Makes this process, and every process it starts from now on, see the system calls that Linux
// added in 5.3 and later (pidfd_open, clone3, close_range) as a kernel before 5.3 does: they fail
// with ENOSYS. A seccomp filter: it cannot be taken back.

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>

// False, with errno set, when the system refuses the filter.
inline bool simularKernelAntigo() {
    // These numbers are the same on every architecture.
    constexpr unsigned recusadas[] = {434 /* pidfd_open */, 435 /* clone3 */,
                                      436 /* close_range */};
    sock_filter filtro[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, recusadas[0], 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, recusadas[1], 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, recusadas[2], 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
    };
    const sock_fprog programa{static_cast<unsigned short>(sizeof filtro / sizeof filtro[0]),
                              filtro};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa) == 0;
}
