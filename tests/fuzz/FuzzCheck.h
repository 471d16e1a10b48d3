#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: reported and turned into a crash the fuzzer keeps.
inline void FuzzCheck(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", promise);
    std::abort();
}
