// The demo's private folder: the service's socket, the kit's temporary and system folders, and the keys.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sarn::demo {

class DemoFolder {
 public:
  // `given` (created 0700 when missing, kept afterwards), or a new folder below $TMPDIR or /tmp that is removed
  // when the demo ends; nullopt with `error` set when it cannot be made.
  static std::optional<DemoFolder> Make(const std::filesystem::path& given, std::string& error);
  DemoFolder(DemoFolder&& other) noexcept;
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;
  DemoFolder& operator=(DemoFolder&&) = delete;
  ~DemoFolder();

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Socket() const { return root_ / "run" / "FPScanner"; }
  std::filesystem::path Temporary() const { return root_ / "temp"; }
  std::filesystem::path System() const { return root_ / "system"; }
  std::filesystem::path Keys() const { return root_ / "keys"; }
  // The capture service's log file.
  std::filesystem::path ServiceLog() const;

 private:
  DemoFolder(std::filesystem::path root, bool remove) : root_(std::move(root)), remove_(remove) {}
  std::filesystem::path root_;
  bool remove_ = false;
};

}  // namespace sarn::demo
