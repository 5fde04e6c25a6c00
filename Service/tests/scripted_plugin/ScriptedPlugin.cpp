// A scanner plug-in without a scanner: every export does what the script says and logs its call, so tests drive
// the capture service through plug, capture, stop, storage and unplug. Built in variants that leave out the
// optional exports (SCRIPTED_WITHOUT_OPTIONAL) or a required one (SCRIPTED_WITHOUT_REQUIRED).
#pragma GCC visibility push(default)
#include "scanner/ScannerPluginApi.h"
#pragma GCC visibility pop

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "Script.h"

namespace {

using sarn::scripted::LogCall;
using sarn::scripted::Script;

struct Instance {
  int number;
};

// Instances come from a fixed pool: the service leaves its active instance unreleased when it stops, and a
// heap object would then show as a leak of the service.
constexpr int kMaxInstances = 4096;
Instance instances[kMaxInstances];
std::atomic<int> instanceCount{0};

// Process-wide capture state, as a real plug-in keeps it.
std::mutex captureMutex;
std::condition_variable captureWake;
bool stopRequested = false;
int stopsThisCapture = 0;  // "stop_ignored" of them are lost, as a stop arriving before the capture polls

int NumberOf(ScannerHandle handle) { return handle != nullptr ? static_cast<Instance*>(handle)->number : 0; }

// Logs the call's entry now and its exit when it goes out of scope.
class CallScope {
 public:
  CallScope(const char* call, ScannerHandle handle) : call_(call), number_(NumberOf(handle)) {
    LogCall(call_, number_, "enter");
  }
  ~CallScope() { LogCall(call_, number_, "leave"); }

 private:
  const char* call_;
  int number_;
};

int ScriptedResult(const char* key, int fallback, const char* call, ScannerHandle handle) {
  CallScope scope(call, handle);
  return Script::Load().Int(key, fallback);
}

[[maybe_unused]] void CopyText(char* field, std::size_t capacity, const std::string& text) {
  std::memset(field, 0, capacity);
  std::memcpy(field, text.data(), std::min(text.size(), capacity - 1));
}

}  // namespace

extern "C" {

ScannerHandle CreateScannerInstance(void) {
  const int number = ++instanceCount;
  if (number > kMaxInstances) return nullptr;
  Instance* instance = &instances[number - 1];
  instance->number = number;
  LogCall("CreateScannerInstance", instance->number, "enter");
  LogCall("CreateScannerInstance", instance->number, "leave");
  return instance;
}

void ReleaseScannerInstance(ScannerHandle handle) {
  CallScope scope("ReleaseScannerInstance", handle);
}

void SetLogger(ScannerHandle handle, int) { CallScope scope("SetLogger", handle); }

int InitializeScanner(ScannerHandle handle) { return ScriptedResult("init", 0, "InitializeScanner", handle); }
int FinalizeScanner(ScannerHandle handle) { return ScriptedResult("finalize", 0, "FinalizeScanner", handle); }

int StopScannerProcess(ScannerHandle handle) {
  CallScope scope("StopScannerProcess", handle);
  const Script script = Script::Load();
  {
    std::lock_guard lock(captureMutex);
    if (++stopsThisCapture > script.Int("stop_ignored", 0)) stopRequested = true;
  }
  captureWake.notify_all();
  return script.Int("stop", 0);
}

#ifndef SCRIPTED_WITHOUT_OPTIONAL
int StartImageCaptureProcess(ScannerHandle handle) {
  CallScope scope("StartImageCaptureProcess", handle);
  const Script script = Script::Load();
  std::unique_lock lock(captureMutex);
  stopRequested = false;
  stopsThisCapture = 0;
  const bool stopped = captureWake.wait_for(lock, std::chrono::milliseconds(script.Int("capture_ms", 0)),
                                            [] { return stopRequested; });
  return stopped ? script.Int("stop_result", 21) : script.Int("capture", 0);
}
#endif

int StopImageCaptureProcess(ScannerHandle handle) { return ScriptedResult("x", 0, "StopImageCaptureProcess", handle); }
int GetScannerInitializeStatus(ScannerHandle handle) { return ScriptedResult("x", 1, "GetScannerInitializeStatus", handle); }
int GetScannerInvokeStatus(ScannerHandle handle) { return ScriptedResult("x", 0, "GetScannerInvokeStatus", handle); }
int GetScannerImageWidth(ScannerHandle handle) { return ScriptedResult("width", 0, "GetScannerImageWidth", handle); }
int GetScannerImageHeight(ScannerHandle handle) { return ScriptedResult("height", 0, "GetScannerImageHeight", handle); }
int GetScannerImageStride(ScannerHandle handle) { return ScriptedResult("stride", 8, "GetScannerImageStride", handle); }

float GetScannerImageHorizontalResolution(ScannerHandle handle) {
  return static_cast<float>(ScriptedResult("hres", 500, "GetScannerImageHorizontalResolution", handle));
}
float GetScannerImageVerticalResolution(ScannerHandle handle) {
  return static_cast<float>(ScriptedResult("vres", 500, "GetScannerImageVerticalResolution", handle));
}

// Writes width x height bytes, as a real plug-in does: the caller must have checked that they fit.
unsigned char* GetScannerImageData(ScannerHandle handle, unsigned char* buffer) {
  CallScope scope("GetScannerImageData", handle);
  if (buffer == nullptr) return nullptr;
  const Script script = Script::Load();
  const long count = static_cast<long>(script.Int("width", 0)) * script.Int("height", 0);
  const int pixel = script.Int("pixel", 0x80);
  // A pattern of period 7 (pixel + i % 7), laid down by doubling copies.
  long filled = std::min(count, 7L);
  for (long i = 0; i < filled; ++i) buffer[i] = static_cast<unsigned char>(pixel + i);
  while (filled < count) {
    const long step = std::min(filled / 7 * 7, count - filled);
    std::memcpy(buffer + filled, buffer, static_cast<std::size_t>(step));
    filled += step;
  }
  return buffer;
}

unsigned char* GetScannerISOTemplate(ScannerHandle handle, unsigned char* buffer) {
  CallScope scope("GetScannerISOTemplate", handle);
  if (buffer == nullptr) return nullptr;
  const Script script = Script::Load();
  std::memset(buffer, script.Int("template_byte", 0x46), static_cast<std::size_t>(script.Int("template_size", 0)));
  return buffer;
}

int GetScannerISOTemplateSize(ScannerHandle handle) {
  return ScriptedResult("template_size", 0, "GetScannerISOTemplateSize", handle);
}
int SetScannerCalibrationCount(ScannerHandle handle, int count) {
  CallScope scope("SetScannerCalibrationCount", handle);
  return count;
}

#ifndef SCRIPTED_WITHOUT_OPTIONAL
int GetConnectedScanner(ScannerHandle handle) { return ScriptedResult("kind", 0, "GetConnectedScanner", handle); }

ScannerDeviceInfo GetDeviceInformation(ScannerHandle handle) {
  CallScope scope("GetDeviceInformation", handle);
  const Script script = Script::Load();
  ScannerDeviceInfo info{};
  CopyText(info.serialNumber, sizeof info.serialNumber, script.Text("serial", "SN0001"));
  CopyText(info.make, sizeof info.make, script.Text("make", "Scripted"));
  CopyText(info.model, sizeof info.model, script.Text("model", "Script1"));
  info.vendorId = script.Int("vendor", 7717);
  info.deviceId = script.Int("device", 2140);
  return info;
}
#endif

int IsScannerConnected(ScannerHandle handle) {
  CallScope scope("IsScannerConnected", handle);
  return Script::Load().Int("present", 1) != 0 ? 0 : -1;
}

int IsCalibrationCompleted(void) { return 0; }

#ifndef SCRIPTED_WITHOUT_REQUIRED
int WriteData(ScannerHandle handle, const char* text, int size, int) {
  CallScope scope("WriteData", handle);
  const Script script = Script::Load();
  // A real plug-in reads `size` bytes of the text: touching them shows the service lent that much.
  volatile char sink = 0;
  for (int i = 0; i < size; ++i) sink = sink ^ text[i];
  return script.Int("write", 0);
}
#endif

int ReadData(ScannerHandle handle, char* buffer, int* size, int) {
  CallScope scope("ReadData", handle);
  const Script script = Script::Load();
  if (script.Has("read_text")) {
    const std::string text = script.Text("read_text");
    const int count = script.Int("read_size", static_cast<int>(text.size()));
    std::memcpy(buffer, text.data(), text.size());
    *size = count;
  }
  return script.Int("read", 0);
}

int DeleteScannerStorage(ScannerHandle handle) { return ScriptedResult("delete", 0, "DeleteScannerStorage", handle); }

int GetDBSensorName(ScannerHandle handle, char* buffer, int* size) {
  CallScope scope("GetDBSensorName", handle);
  const Script script = Script::Load();
  if (script.Has("sensor")) {
    const std::string name = script.Text("sensor");
    std::memcpy(buffer, name.data(), std::min<std::size_t>(name.size(), 1024));
    *size = static_cast<int>(std::min<std::size_t>(name.size(), 1024));
  }
  return script.Int("sensor_result", 0);
}

#ifndef SCRIPTED_WITHOUT_OPTIONAL
int StartImageCaptureProcessPreview(ScannerHandle handle) {
  return ScriptedResult("preview", 0, "StartImageCaptureProcessPreview", handle);
}
#endif

int GetCaptureStatus(ScannerHandle handle) {
  return ScriptedResult("capture_status", 1, "GetCaptureStatus", handle);
}

void SetTimeout(ScannerHandle handle, int timeout) {
  CallScope scope("SetTimeout", handle);
  LogCall(("SetTimeout=" + std::to_string(timeout)).c_str(), NumberOf(handle), "value");
}

}  // extern "C"
