#include "DemoFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/folders.h"

namespace sarn::demo {

namespace fs = std::filesystem;

std::optional<DemoFolder> DemoFolder::Make(const fs::path& given, std::string& error) {
  fs::path root = given;
  const bool remove = given.empty();
  if (remove) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/sarn-demo.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
      error = "cannot make a private folder from " + pattern;
      return std::nullopt;
    }
    root = name.data();
  }
  DemoFolder folder(root, remove);
  for (const fs::path& sub : {root, folder.Socket().parent_path(), folder.Temporary(), folder.System(),
                              folder.Keys()}) {
    if (!platform::folders::EnsureFolder(sub) || !platform::folders::IsOwnPrivateFolder(sub)) {
      error = "cannot make the private folder " + sub.string();
      return std::nullopt;
    }
  }
  return folder;
}

DemoFolder::DemoFolder(DemoFolder&& other) noexcept : root_(std::move(other.root_)), remove_(other.remove_) {
  other.remove_ = false;
}

DemoFolder::~DemoFolder() {
  if (!remove_) return;
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

fs::path DemoFolder::ServiceLog() const {
  return Temporary() / "Talvenic Morvane" / "Morvane Service" / "Morvane.LOG";
}

}  // namespace sarn::demo
