// The search of the plug-in folder: which files the host loads.
#pragma once

#include <filesystem>
#include <vector>

namespace sarn::service {

// Most plug-in files the host loads; the rest are ignored.
inline constexpr std::size_t kMaxPluginFiles = 300;

struct PluginFolderContents {
  enum class Outcome { Found, NoFile, NoFolder };
  Outcome outcome = Outcome::NoFolder;
  std::vector<std::filesystem::path> files;  // sorted by name
};

// The plug-in files of `folder`: regular files (or links to them) whose name contains ".so". Run as root, a
// folder or file that is not root's or that group or others may write is refused.
PluginFolderContents SearchPluginFolder(const std::filesystem::path& folder);

}  // namespace sarn::service
