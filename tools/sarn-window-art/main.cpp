// sarn-window-art [--missing-only] FOLDER: writes the capture window's placeholder pictures into the five kind
// folders below FOLDER. With --missing-only a file that exists already is kept as it is.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "WindowArt.h"
#include "platform/files.h"

namespace {

constexpr mode_t kPictureMode = 0644;

constexpr const char* kUsage = "usage: sarn-window-art [--missing-only] FOLDER\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool IsHelp(const char* argument) { return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0; }

}  // namespace

int main(int argc, char** argv) {
  bool missingOnly = false;
  int next = 1;
  if (next < argc && std::strcmp(argv[next], "--missing-only") == 0) {
    missingOnly = true;
    ++next;
  }
  if (next < argc && IsHelp(argv[next])) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // An option is never taken for the folder.
  if (next + 1 != argc || argv[next][0] == '-') return Usage();
  const std::filesystem::path root = argv[next];
  namespace files = sarn::platform::files;
  for (const auto& file : sarn::tools::window_art::DrawAll()) {
    const std::filesystem::path path = root / file.path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (missingOnly && std::filesystem::exists(std::filesystem::symlink_status(path))) continue;
    const bool written = missingOnly ? files::CreateExclusive(path, file.bytes, kPictureMode)
                                     : files::WriteAtomically(path, file.bytes, kPictureMode);
    if (!written) {
      std::fprintf(stderr, "sarn-window-art: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
