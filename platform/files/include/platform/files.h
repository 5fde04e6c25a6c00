// Safe file writes for every component: one-line appends, exclusive creation, and whole-file replacement.
// Files are opened with O_NOFOLLOW, so a link planted at the name is never followed, and created with mode
// 0600 unless a caller asks otherwise.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace sarn::platform::files {

inline constexpr mode_t kPrivateFileMode = 0600;

// Appends `bytes` to the file with one write on a descriptor opened O_APPEND | O_NOFOLLOW, creating the file
// with mode 0600 when missing, so concurrent appenders never mix their lines. True when every byte was written.
bool AppendLine(const std::filesystem::path& file, std::string_view bytes);

// Creates a new file holding `bytes`; fails when the name exists (also as a link). On failure nothing remains.
bool CreateExclusive(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     mode_t mode = kPrivateFileMode);
bool CreateExclusive(const std::filesystem::path& file, std::string_view bytes, mode_t mode = kPrivateFileMode);

// Writes `bytes` to a new temporary name beside `file`, then renames it over `file`, so a reader sees the old
// file or the whole new one, never half of it. On failure the temporary file is removed and `file` is unchanged.
bool WriteAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     mode_t mode = kPrivateFileMode);
bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes, mode_t mode = kPrivateFileMode);

// Reads a whole regular file, refusing links and files larger than `maxBytes`. The file is opened without
// waiting, so a FIFO or a device is refused rather than waited on. False when it cannot, with the reason in
// `reason` when one is given.
bool ReadWhole(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
               std::string* reason = nullptr);

}  // namespace sarn::platform::files
