#include "PluginFolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "logging/Logger.h"
#include "platform/module.h"

namespace sarn::service {

using logging::Logger;

namespace {

// Code that root would load must be root's and not writable by anyone else.
bool SafeForRoot(const struct stat& info) {
  if (geteuid() != 0) return true;
  return info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool AcceptableFile(const std::filesystem::path& path) {
  struct stat info{};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (!SafeForRoot(info)) {
    Logger::Error("$WinService$ plug-in file refused: it is writable by others or not root's: " + path.string());
    return false;
  }
  return true;
}

}  // namespace

PluginFolderContents SearchPluginFolder(const std::filesystem::path& folder) {
  PluginFolderContents contents;
  struct stat info{};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return contents;
  if (!SafeForRoot(info)) {
    Logger::Error("$WinService$ plug-in folder refused: it is writable by others or not root's");
    return contents;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return contents;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (platform::module::IsPluginFileName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    if (contents.files.size() == kMaxPluginFiles) {
      Logger::Warning(Logger::Format("$WinService$ more than %zu plug-in files; the rest are ignored", kMaxPluginFiles));
      break;
    }
    if (AcceptableFile(folder / name)) contents.files.push_back(folder / name);
  }
  contents.outcome = contents.files.empty() ? PluginFolderContents::Outcome::NoFile
                                            : PluginFolderContents::Outcome::Found;
  return contents;
}

}  // namespace sarn::service
