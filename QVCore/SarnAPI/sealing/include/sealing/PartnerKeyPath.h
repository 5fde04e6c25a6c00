// The partner key of the best-finger and two-finger blocks: "public.key" in the core folder.
#pragma once

#include <filesystem>

#include "state/CoreState.h"

namespace sarn::core::sealing {

// core folder + "/public.key"; the empty path (which no file answers) while no core folder is recorded.
std::filesystem::path CoreFolderKeyFile(const state::CoreSettings& settings);

}  // namespace sarn::core::sealing
