// The device context table when memory runs out. This test binary replaces the global
// allocation functions, so a chosen allocation fails as it would on a machine out of memory.

#include <gdi/device_context_table.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <new>
#include <vector>

namespace {

// How many allocations may still succeed before the next one fails; negative, all succeed.
long g_allocationsLeft = -1;

} // namespace

void* operator new(std::size_t size)
{
    if (g_allocationsLeft == 0) {
        throw std::bad_alloc();
    }
    if (g_allocationsLeft > 0) {
        --g_allocationsLeft;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

using gdi::DeviceContext;
using gdi::DeviceContextTable;

// Every allocation that growing the table makes fails in turn, at the first create and at the
// first create beyond a full block of slots: create() returns 0 and keeps the handles it gave
// out (a throw would end this process, create being noexcept); with memory back, it grows.
TEST(DeviceContextTableMemory, CreateReturnsZeroWhenTheTableCannotGrow)
{
    for (std::size_t live : {std::size_t(0), std::size_t(16), std::size_t(32)}) {
        long failures = 0;
        for (long allowed = 0;; ++allowed) {
            SCOPED_TRACE(testing::Message() << live << " live, allocation " << allowed << " fails");
            DeviceContextTable table;
            std::deque<DeviceContext> contexts(live + 1);
            std::vector<std::uint32_t> handles;
            for (std::size_t i = 0; i < live; ++i) {
                handles.push_back(table.create(contexts[i]));
            }
            g_allocationsLeft = allowed;
            const std::uint32_t handle = table.create(contexts[live]);
            g_allocationsLeft = -1;
            for (std::size_t i = 0; i < live; ++i) {
                ASSERT_EQ(table.lookup(handles[i]), &contexts[i]);
            }
            if (handle != 0) {
                ASSERT_EQ(table.lookup(handle), &contexts[live]);
                ASSERT_EQ(table.liveCount(), live + 1);
                break;
            }
            ++failures;
            ASSERT_EQ(table.liveCount(), live);
            const std::uint32_t later = table.create(contexts[live]);
            ASSERT_NE(later, 0u);
            ASSERT_EQ(table.lookup(later), &contexts[live]);
        }
        // Growing allocates: the failing allocations were really met.
        EXPECT_GT(failures, 0);
    }
}

// Releasing a handle and taking a released slot again allocate nothing, so they work when no
// allocation would.
TEST(DeviceContextTableMemory, ReleaseAndReuseAllocateNothing)
{
    DeviceContextTable table;
    std::deque<DeviceContext> contexts(40);
    std::vector<std::uint32_t> handles;
    for (DeviceContext& context : contexts) {
        handles.push_back(table.create(context));
    }
    std::vector<bool> released;
    released.reserve(contexts.size());
    std::vector<std::uint32_t> again;
    again.reserve(contexts.size());

    g_allocationsLeft = 0;
    for (std::uint32_t handle : handles) {
        released.push_back(table.release(handle));
    }
    for (DeviceContext& context : contexts) {
        again.push_back(table.create(context));
    }
    g_allocationsLeft = -1;

    EXPECT_EQ(released, std::vector<bool>(contexts.size(), true));
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        EXPECT_NE(again[i], 0u);
        EXPECT_EQ(table.lookup(again[i]), &contexts[i]);
        EXPECT_EQ(table.lookup(handles[i]), nullptr);
    }
}

} // namespace
