// Running out of memory is reported by the engine, not guessed: each case runs in a child
// process whose address space is capped a little above what it holds, so the allocations that
// matter fail for real.

#include <gdi/blit.h>
#include <gdi/raster_op.h>
#include <gdi/surface.h>

#include <support/address_sanitizer.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

using gdi::Surface;
using testing_support::kAddressSanitizer;

namespace {

constexpr std::size_t kMebibyte = std::size_t(1) << 20;
// The headroom above what the child holds when the cap is set.
constexpr std::size_t kHeadroom = 48 * kMebibyte;

// Exit statuses of the child besides 0 (every check passed) and the number of a failed check.
constexpr int kCapHasNoEffect = 100;

// The address space the process has mapped now, in bytes, from /proc/self/status.
std::size_t addressSpace()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return 0;
    }
    char line[256];
    std::size_t kib = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmSize:", 7) == 0) {
            kib = std::strtoull(line + 7, nullptr, 10);
        }
    }
    std::fclose(status);
    return kib * 1024;
}

// Runs `body` in a child process with its address space capped at what it holds plus the
// headroom. `body` returns 0 when all is well, else the number of the check that failed.
void runUnderCap(const std::function<int()>& body)
{
    if (kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer reserves its shadow memory in the address space";
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const rlimit cap{addressSpace() + kHeadroom, RLIM_INFINITY};
        if (cap.rlim_cur == kHeadroom || setrlimit(RLIMIT_AS, &cap) != 0) {
            _exit(kCapHasNoEffect);
        }
        // Where the cap is not enforced (an emulator may ignore it), nothing can be checked. The
        // pointer is volatile because a compiler may drop an allocation that is only freed
        // (clang does), and the probe would then succeed under any cap.
        if (void* volatile probe = std::malloc(4 * kHeadroom)) {
            std::free(probe);
            _exit(kCapHasNoEffect);
        }
        _exit(body());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kCapHasNoEffect) {
        GTEST_SKIP() << "this system does not enforce a cap on the address space";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
}

std::uint64_t checksum(const Surface& surface)
{
    std::uint64_t sum = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            sum = sum * 1099511628211u + surface.pixel(x, y);
        }
    }
    return sum;
}

// A surface that does not fit gives nothing; one that fits is still made, and an invalid size
// is an empty surface, not a shortage of memory.
TEST(OutOfMemory, SurfaceCreateTellsIt)
{
    runUnderCap([] {
        if (Surface::create(16384, 16384)) {
            return 1;
        }
        const std::optional<Surface> small = Surface::create(300, 249, 0xFF102030u);
        if (!small || small->width() != 300 || small->pixel(299, 248) != 0xFF102030u) {
            return 2;
        }
        const std::optional<Surface> invalid = Surface::create(-1, 5);
        if (!invalid || !invalid->isEmpty()) {
            return 3;
        }
        return 0;
    });
}

// A copy of a surface larger than what is left gives nothing; so does the snapshot that a
// stretch of a surface onto itself needs, which then changes no pixel and says how much it
// wanted.
TEST(OutOfMemory, CloneAndStretchOntoItselfTellIt)
{
    Surface large(4096, 4096, 0xFF000000u);
    for (int y = 0; y < large.height(); y += 7) {
        large.setPixel(y % large.width(), y, 0xFFFFFFFFu);
    }
    const std::uint64_t before = checksum(large);
    ASSERT_GT(Surface::bytesFor(4096, 4096), kHeadroom);
    runUnderCap([&large, before] {
        if (large.clone()) {
            return 1;
        }
        const gdi::BlitResult result = gdi::stretchBlt(large, {}, 4096, 0, -4096, 4096, &large, 0,
                                                       0, 4096, 4096, gdi::rop::SRCCOPY);
        if (result.status != gdi::BlitResult::Status::OutOfMemory) {
            return 2;
        }
        if (result.bytesWanted != Surface::bytesFor(4096, 4096)) {
            return 3;
        }
        if (checksum(large) != before) {
            return 4;
        }
        // A refused argument is not a shortage of memory.
        const gdi::BlitResult refused =
            gdi::stretchBlt(large, {}, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, gdi::rop::SRCCOPY);
        if (refused.status != gdi::BlitResult::Status::Refused) {
            return 5;
        }
        return 0;
    });
}

} // namespace
