#pragma once

// Whether this build runs under AddressSanitizer. GCC says so with __SANITIZE_ADDRESS__, clang
// with __has_feature. Tests that cap their own address space skip there, because the
// sanitizer's shadow memory needs far more address space than any cap leaves, and tests that
// measure the heap ask the sanitizer's allocator instead of the C library's.
#if defined(__SANITIZE_ADDRESS__)
#define ROPDEMO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROPDEMO_ADDRESS_SANITIZER 1
#endif
#endif

namespace testing_support {

#if defined(ROPDEMO_ADDRESS_SANITIZER)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace testing_support
