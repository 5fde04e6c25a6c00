#include "CoreLibrary.h"

namespace sarn::demo {

bool CoreLibrary::Open(const std::filesystem::path& path, std::string& error) {
  module_ = platform::module::Module::Open(path, error);
  if (!module_.IsOpen()) return false;
  getConnectedDevice_ = module_.Function<GetConnectedDeviceFn>("GetConnectedDevice", error);
  return getConnectedDevice_ != nullptr;
}

ScannerStatusReply CoreLibrary::ConnectedDevice() const {
  ScannerStatusReply status{};
  status.connectionState = -856;
  if (getConnectedDevice_ != nullptr) status = getConnectedDevice_(nullptr);
  return status;
}

}  // namespace sarn::demo
