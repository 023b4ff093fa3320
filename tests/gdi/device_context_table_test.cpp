#include <gdi/device_context_table.h>

#include <gtest/gtest.h>

#include <set>

using gdi::DeviceContext;
using gdi::DeviceContextTable;

namespace {

TEST(DeviceContextTable, HandlesNameTheirContexts)
{
    DeviceContextTable table;
    DeviceContext first{gdi::Surface(1, 1), {}, {}};
    DeviceContext second{gdi::Surface(2, 2), {}, {}};
    const std::uint32_t a = table.create(first);
    const std::uint32_t b = table.create(second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    ASSERT_NE(table.lookup(a), nullptr);
    ASSERT_NE(table.lookup(b), nullptr);
    EXPECT_EQ(table.lookup(a), &first);
    EXPECT_EQ(table.lookup(b), &second);
    EXPECT_EQ(table.liveCount(), 2u);
    EXPECT_EQ(table.lookup(0), nullptr);
    EXPECT_EQ(table.lookup(0xFFFFFFFFu), nullptr);
}

// A released handle stays dead even when its slot is used again many times over: a stale
// handle must never reach someone else's surface.
TEST(DeviceContextTable, ReleasedHandleIsNeverValidAgain)
{
    DeviceContextTable table;
    DeviceContext context{gdi::Surface(1, 1), {}, {}};
    const std::uint32_t first = table.create(context);
    std::set<std::uint32_t> seen{first};
    std::uint32_t current = first;
    for (int i = 0; i < 40000; ++i) {
        ASSERT_TRUE(table.release(current));
        ASSERT_FALSE(table.release(current));
        ASSERT_EQ(table.lookup(current), nullptr);
        current = table.create(context);
        ASSERT_NE(current, 0u);
        ASSERT_TRUE(seen.insert(current).second) << "handle " << current << " came back";
        // Handles stay positive as 32-bit signed values, the type the program passes them as.
        ASSERT_GT(std::int32_t(current), 0);
    }
    EXPECT_EQ(table.lookup(first), nullptr);
    EXPECT_NE(table.lookup(current), nullptr);
    EXPECT_EQ(table.liveCount(), 1u);
}

} // namespace
