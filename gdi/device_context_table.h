#pragma once

#include "device_context.h"

#include <cstdint>
#include <vector>

namespace gdi {

// Live device contexts behind 32-bit handles: the table names contexts, their owners hold them. A
// handle is never 0 and is not reused soon after release, so a stale handle names no context
// instead of another one. The program that hands the handles out owns the table; the engine keeps
// none of its own. Single-threaded, like the user interface that owns it.
class DeviceContextTable {
public:
    // Registers a context and returns its handle, or 0 when the table is full or memory to grow
    // it runs out; it never throws. The context must stay where it is until the handle is
    // released.
    [[nodiscard]] std::uint32_t create(DeviceContext& context) noexcept;
    // The context a handle names, or null when it names no live context.
    [[nodiscard]] DeviceContext* lookup(std::uint32_t handle);
    // Returns false when the handle named no live context. Allocates nothing.
    bool release(std::uint32_t handle) noexcept;

    std::size_t liveCount() const;

private:
    struct Slot {
        DeviceContext* context = nullptr;
        std::uint32_t generation = 0;
        bool live = false;
    };
    // Makes room for one more slot, and for every slot on the free list, so that neither
    // create() nor release() allocates afterwards. False when memory runs out.
    bool reserveSlot() noexcept;

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

} // namespace gdi
