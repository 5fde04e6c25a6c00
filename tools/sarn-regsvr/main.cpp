// sarn-regsvr [-u] LIBRARY: registers an in-process COM server (DllRegisterServer) or, with -u, unregisters it
// (DllUnregisterServer), and prints the entry's HRESULT. Exit 0 on success, 1 on failure, 2 on bad arguments.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/com.h"
#include "platform/module.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: sarn-regsvr [-u] LIBRARY\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0 && !unregister && !library) {
      unregister = true;
    } else if (argv[i][0] != '-' && !library) {
      library = argv[i];
    } else {
      return Usage();
    }
  }
  if (!library) return Usage();

  // The module is opened by its absolute path, never searched for.
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(library, error);
  std::string loaderError;
  auto module = sarn::platform::module::Module::Open(path, loaderError);
  if (!module.IsOpen()) {
    std::fprintf(stderr, "sarn-regsvr: cannot load %s: %s\n", path.c_str(), loaderError.c_str());
    return 1;
  }
  const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto entry = module.Function<HRESULT (*)()>(entryName, loaderError);
  if (!entry) {
    std::fprintf(stderr, "sarn-regsvr: %s has no %s\n", path.c_str(), entryName);
    return 1;
  }
  const HRESULT result = entry();
  std::printf("%s: 0x%08X\n", entryName, static_cast<unsigned>(result));
  return SUCCEEDED(result) ? 0 : 1;
}
