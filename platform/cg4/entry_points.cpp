// The CG4 calls and the control calls as plain C functions over the process-wide simulated device.
#include <string>

#include "cg4/CG4EssentialsApi.h"
#include "cg4/cg4sim.h"
#include "device.h"
#include "settings.h"

using sarn::cg4sim::Device;

#define CG4_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// A device call's result, after the call hook has run.
int Returned(int32_t ordinal, int result) {
  Device::Instance().CallReturned(ordinal);
  return result;
}

int Status(bool ok) { return ok ? CG4SIM_OK : CG4SIM_ERROR_ARGUMENT; }
}  // namespace

CG4_EXPORT int CG4_Main_Initialize(int32_t family) {
  return Returned(CG4_ORDINAL_MAIN_INITIALIZE, Device::Instance().Initialize(family));
}
CG4_EXPORT int CG4_Main_DeInitialize(void) {
  return Returned(CG4_ORDINAL_MAIN_DEINITIALIZE, Device::Instance().DeInitialize());
}
CG4_EXPORT int CG4_Main_GetDeviceInfo(CG4DeviceInfo* info) {
  return Returned(CG4_ORDINAL_MAIN_GET_DEVICE_INFO, Device::Instance().GetDeviceInfo(info));
}
CG4_EXPORT int CG4_Main_GetRunningInfo(CG4RunningInfo* info) {
  return Returned(CG4_ORDINAL_MAIN_GET_RUNNING_INFO, Device::Instance().GetRunningInfo(info));
}
CG4_EXPORT int CG4_Main_GetConnectedScanner(int32_t* table) {
  return Returned(CG4_ORDINAL_MAIN_GET_CONNECTED_SCANNER, Device::Instance().GetConnectedScanner(table));
}
CG4_EXPORT int CG4_Capture_SetMode(int32_t mode, int32_t resolution, int32_t first, int32_t second, int32_t* width,
                                   int32_t* height, int32_t* horizontalResolution, int32_t* verticalResolution) {
  return Returned(CG4_ORDINAL_CAPTURE_SET_MODE,
                  Device::Instance().SetMode(mode, resolution, first, second, width, height, horizontalResolution,
                                             verticalResolution));
}
CG4_EXPORT int CG4_Capture_Start(int32_t first, int32_t second) {
  return Returned(CG4_ORDINAL_CAPTURE_START, Device::Instance().Start(first, second));
}
CG4_EXPORT int CG4_Capture_Abort(void) { return Returned(CG4_ORDINAL_CAPTURE_ABORT, Device::Instance().Abort()); }
CG4_EXPORT int CG4_Capture_Calibration(void) {
  return Returned(CG4_ORDINAL_CAPTURE_CALIBRATION, Device::Instance().Calibrate());
}
CG4_EXPORT int CG4_Controls_Beeper(int32_t pattern) {
  return Returned(CG4_ORDINAL_CONTROLS_BEEPER, Device::Instance().Beep(pattern));
}
CG4_EXPORT int CG4_Controls_SetLEDs(int32_t led, int32_t on) {
  return Returned(CG4_ORDINAL_CONTROLS_SET_LEDS, Device::Instance().SetLed(led, on));
}
CG4_EXPORT int CG4_Capture_RegisterCallbackPreviewImage(CG4PreviewImageCallback callback, void* context) {
  return Returned(CG4_ORDINAL_REGISTER_PREVIEW_IMAGE, Device::Instance().RegisterPreview(callback, context));
}
CG4_EXPORT int CG4_Capture_RegisterCallbackTakingResultImage(CG4TakingResultImageCallback callback, void* context) {
  return Returned(CG4_ORDINAL_REGISTER_TAKING_RESULT_IMAGE, Device::Instance().RegisterTakingResult(callback, context));
}
CG4_EXPORT int CG4_Capture_RegisterCallbackResultImage(CG4ResultImageCallback callback, void* context) {
  return Returned(CG4_ORDINAL_REGISTER_RESULT_IMAGE, Device::Instance().RegisterResult(callback, context));
}
CG4_EXPORT int CG4_Capture_RegisterCallbackObjectQuality(CG4ObjectQualityCallback callback, void* context) {
  return Returned(CG4_ORDINAL_REGISTER_OBJECT_QUALITY, Device::Instance().RegisterQuality(callback, context));
}

CG4_EXPORT void cg4sim_Reset(void) { Device::Instance().Reset(); }
CG4_EXPORT void cg4sim_SetPresence(int32_t presence) { Device::Instance().SetPresence(presence); }
CG4_EXPORT int cg4sim_SetControlFile(const char* path) {
  Device::Instance().SetControlFile(path != nullptr ? path : "");
  return CG4SIM_OK;
}
CG4_EXPORT int cg4sim_PlaceFinger(void) {
  Device::Instance().PlaceFinger();
  return CG4SIM_OK;
}
CG4_EXPORT void cg4sim_SetFingerDelay(int32_t milliseconds) { Device::Instance().SetFingerDelay(milliseconds); }
CG4_EXPORT int cg4sim_SetFrame(const uint8_t* pixels, int32_t width, int32_t height) {
  return Device::Instance().SetFrame(pixels, width, height) ? CG4SIM_OK : CG4SIM_ERROR_IMAGE;
}
CG4_EXPORT int cg4sim_SetImageFiles(const char* list) {
  Device::Instance().SetImageFiles(sarn::cg4sim::SplitList(list != nullptr ? list : "", ':'));
  return CG4SIM_OK;
}
CG4_EXPORT void cg4sim_SetSeed(uint64_t seed) { Device::Instance().SetSeed(seed); }
CG4_EXPORT int cg4sim_SetResultKind(int32_t kind) { return Status(Device::Instance().SetResultKind(kind)); }
CG4_EXPORT int32_t cg4sim_LastFingerImage(uint8_t* pixels, int32_t capacity, int32_t* width, int32_t* height) {
  return Device::Instance().LastFingerImage(pixels, capacity, width, height);
}
CG4_EXPORT void cg4sim_SetFramePeriod(int32_t milliseconds) { Device::Instance().SetFramePeriod(milliseconds); }
CG4_EXPORT void cg4sim_SetCalibrationTime(int32_t milliseconds) {
  Device::Instance().SetCalibrationTime(milliseconds);
}
CG4_EXPORT void cg4sim_SetStress(int32_t on, int32_t jitterMs) { Device::Instance().SetStress(on != 0, jitterMs); }
CG4_EXPORT int cg4sim_SetFault(int32_t ordinal, int32_t code, int32_t once) {
  return Status(Device::Instance().SetFault(ordinal, code, once != 0));
}
CG4_EXPORT void cg4sim_ClearFaults(void) { Device::Instance().ClearFaults(); }
CG4_EXPORT int cg4sim_SetDeviceText(int32_t field, const char* text, int32_t length) {
  return Status(Device::Instance().SetDeviceText(field, text, length));
}
CG4_EXPORT int cg4sim_SetRunningInfo(const int32_t* values, int32_t count) {
  return Status(Device::Instance().SetRunningInfo(values, count));
}
CG4_EXPORT int32_t cg4sim_GetLed(int32_t led) { return Device::Instance().Led(led); }
CG4_EXPORT int32_t cg4sim_IsInitialized(void) { return Device::Instance().IsInitialized() ? 1 : 0; }
CG4_EXPORT int32_t cg4sim_CaptureState(void) { return Device::Instance().CaptureState(); }
CG4_EXPORT int32_t cg4sim_CaptureCount(void) { return Device::Instance().CaptureCount(); }
CG4_EXPORT int32_t cg4sim_GetBeeps(int32_t* patterns, int32_t capacity) {
  return Device::Instance().Beeps(patterns, capacity);
}
CG4_EXPORT int32_t cg4sim_GetCalls(Cg4SimCall* calls, int32_t capacity) {
  return Device::Instance().Calls(calls, capacity);
}
CG4_EXPORT void cg4sim_ClearCalls(void) { Device::Instance().ClearCalls(); }
CG4_EXPORT void cg4sim_SetCallHook(Cg4SimCallHook hook, void* context) {
  Device::Instance().SetCallHook(hook, context);
}
