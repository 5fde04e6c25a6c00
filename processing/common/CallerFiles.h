// Files the library makes at a caller's path: created or truncated, never through a link, mode 0600.
#pragma once

#include <cstdint>
#include <span>

namespace sarn::processing {

// False when the file cannot be created or not every byte was written.
bool WriteCallerFile(const char* path, std::span<const std::uint8_t> bytes);

}  // namespace sarn::processing
