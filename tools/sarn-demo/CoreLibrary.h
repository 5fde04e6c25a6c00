// The core library as an application loads it: opened by path with RTLD_LOCAL, its scanner status export bound
// by name.
#pragma once

#include <filesystem>
#include <string>

#include "platform/module.h"
#include "protocol/ScannerStatusReply.h"

namespace sarn::demo {

class CoreLibrary {
 public:
  // False with `error` set when the library or its export is missing.
  bool Open(const std::filesystem::path& path, std::string& error);
  // The scanner status through the core's "GetConnectedDevice".
  ScannerStatusReply ConnectedDevice() const;

 private:
  using GetConnectedDeviceFn = ScannerStatusReply (*)(void*);
  platform::module::Module module_;
  GetConnectedDeviceFn getConnectedDevice_ = nullptr;
};

}  // namespace sarn::demo
