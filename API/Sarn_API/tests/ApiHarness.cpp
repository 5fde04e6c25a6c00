#include "ApiHarness.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "logging/LogFormat.h"
#include "platform/folders.h"
#include "processing/TemplateComparison.h"

namespace sarn::api::testing {

namespace fs = std::filesystem;

namespace {

fs::path CoreFile(CoreKind core) {
  switch (core) {
    case CoreKind::kFake: return SARN_TEST_FAKE_CORE;
    case CoreKind::kWithoutCapture: return SARN_TEST_FAKE_CORE_NO_CAPTURE;
    case CoreKind::kWithoutStorage: return SARN_TEST_FAKE_CORE_NO_STORAGE;
    case CoreKind::kNone: break;
  }
  return {};
}

fs::path ScratchRoot() {
  const char* dir = std::getenv("SARN_TEST_DIR");
  return dir != nullptr ? fs::path(dir) : fs::temp_directory_path();
}

void Touch(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

}  // namespace

fs::path PrepareApiFolder(CoreKind core, ApiFiles files) {
  static std::atomic<int> count{0};
  const fs::path folder =
      ScratchRoot() / ("api-" + std::to_string(getpid()) + "-" + std::to_string(count++)) / files.below;
  fs::create_directories(folder);
  fs::copy_file(SARN_TEST_API_LIBRARY, folder / "libSARN_API.so");
  if (core != CoreKind::kNone) fs::copy_file(CoreFile(core), folder / "libQVCore.so");
  if (files.publicKey) Touch(folder / "public.key", "public key\n");
  if (files.certificate) Touch(folder / "uidai_auth_stage.cer", "certificate\n");
  return folder;
}

ApiLibrary::ApiLibrary(CoreKind core, ApiFiles files) : folder_(PrepareApiFolder(core, files)) {
  Open(folder_ / "libSARN_API.so");
}

ApiLibrary::ApiLibrary(const fs::path& library) : folder_(library.parent_path()) { Open(library); }

void ApiLibrary::Open(const fs::path& library) {
  handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw std::runtime_error(dlerror());
#define SARN_API_RESOLVE(name)                                              \
  name = reinterpret_cast<decltype(&::name)>(dlsym(handle_, #name));        \
  if (name == nullptr) throw std::runtime_error("missing export " #name);
  SARN_API_FUNCTIONS(SARN_API_RESOLVE)
#undef SARN_API_RESOLVE
}

ApiLibrary::~ApiLibrary() {
  // The library keeps process-wide state for the rest of the test program; it is not unloaded.
}

std::vector<Box> ApiLibrary::Boxes() {
  const auto temporary = platform::folders::TemporaryFolder();
  std::vector<Box> boxes;
  if (!temporary) return boxes;
  std::ifstream log(logging::LogFile(logging::flavours::Api, *temporary));
  // The platform's line for a box answered without a display:
  // Message box "<caption>" (<icon>): "<text>" answered <answer>
  const std::string marker = "$SARN_API$ Message box \"";
  for (std::string line; std::getline(log, line);) {
    const auto at = line.find(marker);
    if (at == std::string::npos) continue;
    const std::string rest = line.substr(at + marker.size());
    const auto captionEnd = rest.find("\" (");
    const auto iconEnd = rest.find("): \"", captionEnd);
    const auto textEnd = rest.rfind("\" answered ");
    if (captionEnd == std::string::npos || iconEnd == std::string::npos || textEnd == std::string::npos ||
        textEnd < iconEnd + 4) {
      continue;
    }
    const std::string icon = rest.substr(captionEnd + 3, iconEnd - captionEnd - 3);
    boxes.push_back({icon == "no icon" ? "plain" : icon, rest.substr(0, captionEnd),
                     rest.substr(iconEnd + 4, textEnd - iconEnd - 4)});
  }
  return boxes;
}

std::string Base64Of(const std::vector<unsigned char>& bytes) { return processing::Base64Encode(bytes); }

}  // namespace sarn::api::testing
