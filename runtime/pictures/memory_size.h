// An amount of memory written for a message.

#pragma once

#include <QString>

#include <cstdint>

namespace runtime {

// An amount of memory for a message, in the largest binary unit that keeps it at 1 or more:
// "512 bytes", "96 KiB", "3.5 MiB", "244 MiB", "2.2 GiB". One decimal below ten units.
QString memorySize(std::uint64_t bytes);

} // namespace runtime
