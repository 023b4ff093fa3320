// The test binary's operator new and delete, which fail the n-th allocation once armed.

#include "failing_allocation.h"

#include <execinfo.h>

#include <cstdlib>
#include <new>

namespace failing_allocation {

namespace {

// Only the thread that armed counts; the toolkit's other threads allocate as usual.
thread_local bool t_armed = false;
// Counters and the site are plain globals, but only the armed thread reaches them, since every
// other thread returns at the t_armed check.
long g_count = 0;
long g_failAt = 0;
bool g_failed = false;
Site g_site;
Decide g_decide = nullptr;
Observe g_observe = nullptr;

// Whether this allocation is the one to fail.
bool shouldFail(void* caller, bool nothrow)
{
    // Threads that never armed pass straight through uncounted.
    if (!t_armed) {
        return false;
    }
    ++g_count;
    // With failAt 0 and an observer set, each allocation is reported and none fails. Counting is
    // switched off around backtrace and the callback so their own allocations are neither counted
    // nor re-entered.
    if (g_failAt == 0 && g_observe) {
        t_armed = false;
        g_site.count = backtrace(g_site.frames, Site::kMaxFrames);
        g_site.caller = caller;
        g_observe(g_count, g_site);
        t_armed = true;
        return false;
    }
    // Only the failAt-th allocation goes on. For example, after arm(3), allocations 1 and 2 return
    // false here and allocation 3 is judged below.
    if (g_count != g_failAt) {
        return false;
    }
    t_armed = false;
    g_site.count = backtrace(g_site.frames, Site::kMaxFrames);
    g_site.caller = caller;
    g_site.nothrow = nothrow;
    // With no decide hook the allocation fails. When the hook returns false it succeeds, and
    // failed() stays false because g_count has already passed g_failAt.
    const bool fail = !g_decide || g_decide(g_site);
    t_armed = true;
    g_failed = fail;
    return fail;
}

void* allocate(std::size_t size, std::size_t alignment, bool nothrow, void* caller)
{
    if (shouldFail(caller, nothrow)) {
        if (nothrow) {
            return nullptr;
        }
        throw std::bad_alloc();
    }
    // A zero-byte request still needs a distinct non-null pointer; without this, malloc could
    // return null and the throwing forms would throw.
    if (size == 0) {
        size = 1;
    }
    // aligned_alloc needs the size rounded up to a multiple of the alignment. For example, 100
    // bytes at 64 gives (100 + 63) / 64 * 64 = 128.
    void* memory =
        alignment <= alignof(std::max_align_t)
            ? std::malloc(size)
            : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    // A real shortage throws for the throwing forms; the nothrow forms pass the null back.
    if (!memory && !nothrow) {
        throw std::bad_alloc();
    }
    return memory;
}

} // namespace

void arm(long failAt)
{
    // The first backtrace loads the unwinder; it must not do so inside an armed stretch.
    void* warm[1];
    backtrace(warm, 1);
    // Everything is reset before t_armed is set, so a new armed stretch starts from a count of
    // zero.
    g_count = 0;
    g_failAt = failAt;
    g_failed = false;
    g_site.count = 0;
    t_armed = true;
}

long disarm()
{
    // The count returned includes the allocation that failed.
    t_armed = false;
    return g_count;
}

bool armed()
{
    return t_armed;
}

bool failed()
{
    return g_failed;
}

const Site& failedAt()
{
    return g_site;
}

void setDecide(Decide decide)
{
    g_decide = decide;
}

void setObserve(Observe observe)
{
    g_observe = observe;
}

// The previous state is saved and restored, so a Suspended inside an unarmed stretch leaves
// counting off.
Suspended::Suspended() : m_wasArmed(t_armed)
{
    t_armed = false;
}

Suspended::~Suspended()
{
    t_armed = m_wasArmed;
}

} // namespace failing_allocation

using failing_allocation::allocate;

void* operator new(std::size_t size)
{
    // The return address points into the function that called operator new; it is kept as
    // Site::caller.
    return allocate(size, 0, false, __builtin_return_address(0));
}
void* operator new[](std::size_t size)
{
    return allocate(size, 0, false, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, 0, true, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, 0, true, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocate(size, std::size_t(alignment), false, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocate(size, std::size_t(alignment), false, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, std::size_t(alignment), true, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, std::size_t(alignment), true, __builtin_return_address(0));
}

// Every block came from malloc or aligned_alloc, so std::free releases each delete form.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
