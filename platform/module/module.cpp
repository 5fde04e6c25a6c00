#include "platform/module.h"

#include <dlfcn.h>

namespace sarn::platform::module {
namespace {

std::string LoaderError(const char* fallback) {
  const char* text = dlerror();
  return text != nullptr ? std::string(text) : std::string(fallback);
}

}  // namespace

Module& Module::operator=(Module&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Module Module::Open(const std::filesystem::path& path, std::string& error) {
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = LoaderError("the library could not be loaded");
    return Module();
  }
  error.clear();
  return Module(handle);
}

void* Module::Symbol(const char* name, std::string& error) const {
  if (handle_ == nullptr) {
    error = "the library is not loaded";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) {
    error = LoaderError("the name is not exported");
    return nullptr;
  }
  error.clear();
  return address;
}

bool Module::Close() {
  if (handle_ == nullptr) return true;
  const bool ok = dlclose(handle_) == 0;
  handle_ = nullptr;
  return ok;
}

bool IsPluginFileName(std::string_view fileName) { return fileName.find(".so") != std::string_view::npos; }

}  // namespace sarn::platform::module
