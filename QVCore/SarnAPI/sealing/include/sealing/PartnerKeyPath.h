// The partner key of the best-finger and two-finger blocks: "public.key" in the core folder.
#pragma once

#include <cstdint>
#include <filesystem>

#include "state/CoreState.h"

namespace sarn::core::sealing {

// core folder + "/public.key"; the empty path (which no file answers) while no core folder is recorded.
std::filesystem::path CoreFolderKeyFile(const state::CoreSettings& settings);

// The feature builder's key file in `folder`: `keyFile` becomes folder + "/public.key"; 0 when that file opens,
// else -611. Nothing in the kit calls it.
std::int32_t setFeatureKeyFolder(const std::filesystem::path& folder, std::filesystem::path& keyFile);

}  // namespace sarn::core::sealing
