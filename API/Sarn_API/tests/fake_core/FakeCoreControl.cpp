#include "FakeCoreControl.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

namespace sarn::api::fakecore {

namespace {

struct Control {
  std::mutex mutex;
  std::condition_variable changed;
  Script script;
  std::vector<std::string> calls;
  bool gateOpen = false;
  bool stop = false;
  std::map<CoreHandle, int> live;
  int nextInstance = 1;
  SealedBestFingers lastRecord;
  Paths paths;
};

// Never destroyed: the fake core still records its unloading while the program exits.
Control& TheControl() {
  static Control* control = new Control;
  return *control;
}

// Program tests script the fake core through the environment.
void ApplyEnvironment(Script& script) {
  if (const char* result = std::getenv("SARN_FAKE_CORE_SESSION_RESULT")) script.sessionResult = std::atoi(result);
  if (const char* state = std::getenv("SARN_FAKE_CORE_CONNECTION")) script.status.connectionState = std::atoi(state);
}

}  // namespace

Bytes TaggedTemplate(char tag, std::size_t size) { return Bytes(size, static_cast<std::uint8_t>(tag)); }

ScannerStatusReply Script::DefaultStatus() {
  ScannerStatusReply status{};
  status.scannerKind = 1;
  std::strcpy(status.serialNumber, "FAKE-SERIAL-01");
  status.connectionState = 0;
  std::strcpy(status.dbSensorName, "Fake sensor");
  return status;
}

Script& CurrentScript() {
  static bool applied = [] {
    ApplyEnvironment(TheControl().script);
    return true;
  }();
  (void)applied;
  return TheControl().script;
}

void ResetScript() {
  std::lock_guard lock(TheControl().mutex);
  TheControl().script = Script{};
  TheControl().paths = Paths{};
  TheControl().gateOpen = false;
}

std::vector<std::string> Calls() {
  std::lock_guard lock(TheControl().mutex);
  return TheControl().calls;
}

void ClearCalls() {
  std::lock_guard lock(TheControl().mutex);
  TheControl().calls.clear();
}

void Record(const std::string& entry) {
  Control& c = TheControl();
  {
    std::lock_guard lock(c.mutex);
    c.calls.push_back(entry);
  }
  c.changed.notify_all();
  if (const char* file = std::getenv("SARN_FAKE_CORE_LOG")) {
    std::ofstream(file, std::ios::app) << entry << '\n';
  }
}

bool WaitForCall(const std::string& prefix, std::chrono::milliseconds bound) {
  Control& c = TheControl();
  std::unique_lock lock(c.mutex);
  return c.changed.wait_for(lock, bound, [&] {
    for (const auto& call : c.calls) {
      if (call.rfind(prefix, 0) == 0) return true;
    }
    return false;
  });
}

int CountCalls(const std::string& prefix) {
  int count = 0;
  for (const auto& call : Calls()) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

void OpenGate() {
  {
    std::lock_guard lock(TheControl().mutex);
    TheControl().gateOpen = true;
  }
  TheControl().changed.notify_all();
}

void PassGate(const std::string& call) {
  Control& c = TheControl();
  std::unique_lock lock(c.mutex);
  if (c.script.gateCall != call) return;
  c.calls.push_back("gate " + call);
  c.changed.notify_all();
  c.changed.wait_for(lock, std::chrono::seconds(60), [&] { return c.gateOpen; });
}

void RequestStop() {
  {
    std::lock_guard lock(TheControl().mutex);
    TheControl().stop = true;
  }
  TheControl().changed.notify_all();
}

bool WaitForStop(std::chrono::milliseconds bound) {
  Control& c = TheControl();
  std::unique_lock lock(c.mutex);
  return c.changed.wait_for(lock, bound, [&] { return c.stop; });
}

void ResetStop() {
  std::lock_guard lock(TheControl().mutex);
  TheControl().stop = false;
}

CoreHandle NewInstance() {
  Control& c = TheControl();
  std::lock_guard lock(c.mutex);
  auto* handle = static_cast<CoreHandle>(std::malloc(1));
  c.live[handle] = c.nextInstance++;
  return handle;
}

int InstanceNumber(CoreHandle handle) {
  Control& c = TheControl();
  std::lock_guard lock(c.mutex);
  const auto found = c.live.find(handle);
  return found == c.live.end() ? 0 : found->second;
}

bool ReleaseInstance(CoreHandle handle) {
  Control& c = TheControl();
  std::lock_guard lock(c.mutex);
  const auto found = c.live.find(handle);
  if (found == c.live.end()) return false;
  c.live.erase(found);
  std::free(handle);
  return true;
}

int LiveInstances() {
  std::lock_guard lock(TheControl().mutex);
  return static_cast<int>(TheControl().live.size());
}

void ResetInstances() {
  Control& c = TheControl();
  std::lock_guard lock(c.mutex);
  for (const auto& [handle, number] : c.live) std::free(handle);
  c.live.clear();
  c.nextInstance = 1;
}

SealedBestFingers LastBestFingerRecord() {
  std::lock_guard lock(TheControl().mutex);
  return TheControl().lastRecord;
}

void KeepBestFingerRecord(const SealedBestFingers& record) {
  std::lock_guard lock(TheControl().mutex);
  TheControl().lastRecord = record;
}

Paths& CurrentPaths() { return TheControl().paths; }

}  // namespace sarn::api::fakecore
