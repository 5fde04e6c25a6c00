// Where the kit keeps its files: the per-user private temporary folder, the system folder and a module's own
// folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sarn::platform::folders {

// The per-user private temporary folder: $SARN_TEMP_DIR when set, else $XDG_RUNTIME_DIR when set, else
// /tmp/talvenic-morvane-<uid>, created 0700 when missing. Refused (nullopt, the reason in `refused` when given)
// when it does not hold up as the caller's own folder (WhyNotOwnFolder).
std::optional<std::filesystem::path> TemporaryFolder(std::string* refused = nullptr);

// The kit's system folder: $SARN_SYSTEM_DIR when set; else /var/lib/talvenic-morvane when it exists and is
// writable; else ${XDG_STATE_HOME:-$HOME/.local/state}/talvenic-morvane. The folder may not exist yet: callers
// that write below it create it with EnsureFolder.
std::filesystem::path SystemFolder();

// The folder of the loaded module (shared library or program) that holds `address`, with links resolved.
std::optional<std::filesystem::path> ModuleFolder(const void* address);

// The full path of that module.
std::optional<std::filesystem::path> ModulePath(const void* address);

// Why `folder` is not one the caller may trust as its own (empty when it is): it is walked from the root one
// level at a time without following links; every level above it must be root's or the caller's and writable by
// others only when sticky (as /tmp), and the folder itself the caller's and writable by no one else. With
// `create`, missing levels are made 0700 on the way.
std::string WhyNotOwnFolder(const std::filesystem::path& folder, bool create);

// Creates `folder` and every missing level above it with mode 0700. True when it then holds up as the caller's
// own folder (WhyNotOwnFolder).
bool EnsureFolder(const std::filesystem::path& folder);

// True when `folder` holds up as the caller's own folder (WhyNotOwnFolder) without creating anything.
bool IsOwnPrivateFolder(const std::filesystem::path& folder);

}  // namespace sarn::platform::folders
