#pragma once

// An operator new of the test binary's own that, once armed on the main thread, counts the
// allocations made through it and makes the n-th one fail, as a machine out of memory would.
// Memory the C library hands out directly (malloc, which the toolkit's strings use) is not
// counted.

#include <cstddef>

namespace failing_allocation {

// Where the failing allocation was made: the return addresses, innermost first, and the one
// into the function that called operator new.
struct Site {
    static constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    int count = 0;
    void* caller = nullptr;
    // Whether it was one of the forms that return null instead of throwing.
    bool nothrow = false;
};

// Counts the allocations of this thread from now on; the `failAt`-th one (1 for the first)
// throws std::bad_alloc, or returns null for the nothrow forms. 0 only counts.
void arm(long failAt);
// Stops counting; returns how many allocations were counted.
long disarm();
bool armed();
// Whether the failure was made, and where.
bool failed();
const Site& failedAt();

// Called at the failing allocation with its site, before it fails; returns false to let it
// succeed instead. Runs with counting suspended.
using Decide = bool (*)(const Site& site);
void setDecide(Decide decide);

// Called, while only counting, at every allocation with its number and site. Runs with counting
// suspended.
using Observe = void (*)(long number, const Site& site);
void setObserve(Observe observe);

// Suspends counting while it lives, for the test's own allocations inside an armed stretch.
class Suspended {
public:
    Suspended();
    ~Suspended();
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

private:
    bool m_wasArmed;
};

} // namespace failing_allocation
