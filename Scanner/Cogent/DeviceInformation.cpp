// The device record of the scanner, read from the device's texts.
#include <algorithm>
#include <cstring>

#include "CScanner.h"
#include "PluginState.h"
#include "logging/Logger.h"

namespace sarn::csd200 {
namespace {

using logging::Logger;

// Copies a device text, measured within its region and cut to the field; an empty text logs and keeps the field.
template <std::size_t Region>
void TakeText(const char (&region)[Region], char (&field)[kScannerDeviceTextBytes], const char* missingText) {
  const std::size_t length = strnlen(region, Region);
  if (length == 0) {
    Logger::Error(missingText);
    return;
  }
  std::memset(field, 0, sizeof field);
  std::memcpy(field, region, std::min<std::size_t>(length, kDeviceTextLimit));
}

}  // namespace

ScannerDeviceInfo EmptyDeviceInformation() {
  ScannerDeviceInfo info{};
  info.vendorId = kVendorId;
  info.deviceId = kDeviceId;
  return info;
}

ScannerDeviceInfo CScanner::ReadDeviceInformation() {
  CG4DeviceInfo record;
  std::memset(&record, 0, sizeof record);
  CG4_Main_GetDeviceInfo(&record);  // a failure leaves the texts empty

  auto& state = State();
  std::lock_guard<std::mutex> hold(state.mutex);
  auto& info = state.deviceInfo;
  TakeText(record.make, info.make, "$CSD200$ CG4_Main_GetDeviceInfo: -210  Unable to get Device Make");
  TakeText(record.serialNumber, info.serialNumber,
           "$CSD200$ CG4_Main_GetDeviceInfo: -210 Unable to get Device Serial Number");
  TakeText(record.model, info.model, "$CSD200$ CG4_Main_GetDeviceInfo: -210 Unable to get Device Model");
  std::memset(info.reserved, 0, sizeof info.reserved);
  info.vendorId = kVendorId;
  info.deviceId = kDeviceId;
  return info;
}

}  // namespace sarn::csd200
