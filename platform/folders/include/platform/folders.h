// Where the kit keeps its files: the per-user private temporary folder, the system folder and a module's own
// folder.
#pragma once

#include <filesystem>
#include <optional>

namespace sarn::platform::folders {

// The per-user private temporary folder: $SARN_TEMP_DIR when set, else $XDG_RUNTIME_DIR when set, else
// /tmp/talvenic-morvane-<uid>, created 0700 when missing. Refused (nullopt) when the folder is a link, not a
// folder, or belongs to another user.
std::optional<std::filesystem::path> TemporaryFolder();

// The kit's system folder: $SARN_SYSTEM_DIR when set; else /var/lib/talvenic-morvane when it exists and is
// writable; else ${XDG_STATE_HOME:-$HOME/.local/state}/talvenic-morvane. The folder may not exist yet: callers
// that write below it create it with EnsureFolder.
std::filesystem::path SystemFolder();

// The folder of the loaded module (shared library or program) that holds `address`, with links resolved.
std::optional<std::filesystem::path> ModuleFolder(const void* address);

// The full path of that module.
std::optional<std::filesystem::path> ModulePath(const void* address);

// Creates `folder` and every missing level above it with mode 0700. True when it exists as a folder afterwards.
bool EnsureFolder(const std::filesystem::path& folder);

// True when `folder` is a real folder (not a link) owned by the calling user.
bool IsOwnPrivateFolder(const std::filesystem::path& folder);

}  // namespace sarn::platform::folders
