#pragma once

// Checks of the fuzz targets. A failed check prints what failed and aborts, which libFuzzer
// reports as a crash with the input that caused it, and which fails the corpus replay.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
