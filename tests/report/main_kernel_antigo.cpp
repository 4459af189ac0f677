// The launch tests again, as on a kernel before Linux 5.3 (or in a sandbox that refuses its newer
// calls): no process descriptors, no close_range.
#include "tests/support/kernel_antigo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (!simularKernelAntigo()) {
        std::fprintf(stderr, "seccomp: %s\n", std::strerror(errno));
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
