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
    // Registers a context and returns its handle, or 0 when the table is full. The context must
    // stay where it is until the handle is released.
    [[nodiscard]] std::uint32_t create(DeviceContext& context);
    // The context a handle names, or null when it names no live context.
    [[nodiscard]] DeviceContext* lookup(std::uint32_t handle);
    // Returns false when the handle named no live context.
    bool release(std::uint32_t handle);

    std::size_t liveCount() const;

private:
    struct Slot {
        DeviceContext* context = nullptr;
        std::uint32_t generation = 0;
        bool live = false;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

} // namespace gdi
