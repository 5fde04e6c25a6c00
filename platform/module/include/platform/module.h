// Loading shared libraries at run time: plug-ins and the core are opened with RTLD_NOW | RTLD_LOCAL, so each keeps
// its own symbols.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sarn::platform::module {

class Module {
 public:
  Module() = default;
  ~Module() { Close(); }
  Module(Module&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Module& operator=(Module&& other) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Opens the library at `path`. On failure the module stays closed and `error` holds the loader's text.
  static Module Open(const std::filesystem::path& path, std::string& error);

  bool IsOpen() const { return handle_ != nullptr; }

  // The address of the exported `name`, or nullptr with the loader's text in `error`.
  void* Symbol(const char* name, std::string& error) const;

  // The exported function `name` as a pointer of type F, or nullptr.
  template <typename F>
  F Function(const char* name, std::string& error) const {
    return reinterpret_cast<F>(Symbol(name, error));
  }

  // Unloads the library; true when the loader agreed. A closed module closes again as a no-op.
  bool Close();

 private:
  explicit Module(void* handle) : handle_(handle) {}
  void* handle_ = nullptr;
};

// True when a file name marks a plug-in library: it contains ".so".
bool IsPluginFileName(std::string_view fileName);

}  // namespace sarn::platform::module
