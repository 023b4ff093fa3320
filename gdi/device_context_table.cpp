#include "device_context_table.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace gdi {

namespace {

// A handle is the slot number plus one in the low 16 bits, so it is never 0, and the slot's
// generation in the next 15 bits, so it stays a positive 32-bit integer. A slot whose generation
// runs out is retired instead of wrapping, so no handle ever names a second context.
constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kMaxSlots = kIndexMask;
constexpr std::uint32_t kMaxGeneration = 0x7FFF;

constexpr std::uint32_t makeHandle(std::size_t index, std::uint32_t generation)
{
    return (generation << kIndexBits) | std::uint32_t(index + 1);
}

} // namespace

bool DeviceContextTable::reserveSlot() noexcept
{
    const std::size_t wanted = m_slots.size() + 1;
    if (wanted <= m_slots.capacity() && wanted <= m_free.capacity()) {
        return true;
    }
    // Doubling keeps the growth amortised; the free list holds at most one entry per slot.
    const std::size_t capacity =
        std::min<std::size_t>(std::max<std::size_t>(2 * m_slots.capacity(), 16), kMaxSlots);
    try {
        m_slots.reserve(capacity);
        m_free.reserve(capacity);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::uint32_t DeviceContextTable::create(DeviceContext& context) noexcept
{
    std::size_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else if (m_slots.size() < kMaxSlots && reserveSlot()) {
        // Within the capacity just reserved: neither allocates.
        index = m_slots.size();
        m_slots.emplace_back();
    } else {
        return 0;
    }
    Slot& slot = m_slots[index];
    assert(!slot.live);
    slot.context = &context;
    slot.live = true;
    return makeHandle(index, slot.generation);
}

DeviceContext* DeviceContextTable::lookup(std::uint32_t handle)
{
    const std::uint32_t number = handle & kIndexMask;
    const std::uint32_t generation = handle >> kIndexBits;
    if (number == 0 || number > m_slots.size()) {
        return nullptr;
    }
    Slot& slot = m_slots[number - 1];
    if (!slot.live || slot.generation != generation) {
        return nullptr;
    }
    return slot.context;
}

bool DeviceContextTable::release(std::uint32_t handle) noexcept
{
    if (!lookup(handle)) {
        return false;
    }
    const std::size_t index = (handle & kIndexMask) - 1;
    Slot& slot = m_slots[index];
    slot.live = false;
    slot.context = nullptr;
    if (slot.generation < kMaxGeneration) {
        ++slot.generation;
        // The free list's capacity is the slots', reserved when they grew: no allocation.
        m_free.push_back(std::uint32_t(index));
    }
    return true;
}

std::size_t DeviceContextTable::liveCount() const
{
    std::size_t count = 0;
    for (const Slot& slot : m_slots) {
        count += slot.live ? 1 : 0;
    }
    return count;
}

} // namespace gdi
