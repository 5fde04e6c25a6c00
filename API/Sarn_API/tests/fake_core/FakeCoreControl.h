// The fake core library's script and call log. The fake core and the tests both link this library, so its
// state outlives every load and unload of the fake core within a test program.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <array>

#include "protocol/ScannerStatusReply.h"

namespace sarn::api::fakecore {

using Bytes = std::vector<std::uint8_t>;
using CoreHandle = void*;  // as the core's header has it

// A template of `size` bytes, every byte `tag`: the compare matrix knows templates by their first byte.
Bytes TaggedTemplate(char tag, std::size_t size = 600);

struct Script {
  int sessionResult = 0;
  Bytes templateBytes = TaggedTemplate('A');
  int reportedTemplateSize = -1;  // >= 0: what the size getter reports instead of the template's size
  Bytes encryptedTemplate = TaggedTemplate('E', 300);
  Bytes isoRecord = TaggedTemplate('I', 4000);
  int width = 320;
  int height = 480;
  Bytes bmp = TaggedTemplate('B', 1500);
  int nfiq = 2;
  int attempts = 0;
  std::string serialNumber = "FAKE-SERIAL-01";
  std::string macAddress = "02:00:00:00:00:01";
  std::string savedImagePath = "/fake/saved.png";
  std::string encTimeStamp = "2026-01-02T03:04:05";
  std::string terminalId = "public";
  std::string dataXml = "DATA-XML";
  std::string uidaiSessionKey = "UIDAI-KEY";
  std::string cxSessionKey = "CX-KEY";
  std::string hmacXml = "HMAC";
  std::string certificateExpiry = "20301231";
  std::string de63 = "DE63";
  std::string de127 = "DE127";
  // Result of CompareFingerprints by the first bytes of (a, b), either order; absent pairs: 1 when equal, else 0.
  std::map<std::pair<char, char>, int> compare;
  int bestFingerSealResult = 0;
  int twoFingerSealResult = 0;
  int generaliseResult = 1;
  ScannerStatusReply status = DefaultStatus();
  int writeResult = 0;
  int readResult = 0;
  int deleteResult = 0;
  std::string storedText = "stored text";
  bool blockCapture = false;  // ImageCapturingProcess waits for ExitCaptureProcess
  std::string gateCall;       // this call waits until OpenGate()
  bool noInstance = false;    // CreateCoreInstance gives NULL

  static ScannerStatusReply DefaultStatus();
};

// The script in force; tests change it before the calls they script.
Script& CurrentScript();
void ResetScript();

// Every call in order, as "Name" or "Name argument ...": texts as given, instances as their number, templates as
// "tag/length". "load" and "unload" mark the fake core's loading.
std::vector<std::string> Calls();
void ClearCalls();
void Record(const std::string& entry);
// True once an entry starting with `prefix` was recorded (within `bound`).
bool WaitForCall(const std::string& prefix, std::chrono::milliseconds bound);
int CountCalls(const std::string& prefix);

// Lets the gated call go on.
void OpenGate();
// Waits at the gate when `call` is the gated call.
void PassGate(const std::string& call);
// The stop of the running (or next) capture session.
void RequestStop();
bool WaitForStop(std::chrono::milliseconds bound);
void ResetStop();

// Instances: a number per CreateCoreInstance; 0 for a handle never made or already released.
CoreHandle NewInstance();
int InstanceNumber(CoreHandle handle);
bool ReleaseInstance(CoreHandle handle);
int LiveInstances();
// Forgets every instance and numbers from 1 again.
void ResetInstances();

// The last best-finger record sealed: entry f - 1 holds finger f's template slot; lengths, NFIQ and attempts by
// finger position (index 0 unused).
struct SealedBestFingers {
  std::array<Bytes, 10> templates;
  std::array<int, 11> lengths{};
  std::array<int, 11> nfiq{};
  std::array<int, 11> attempts{};
};
SealedBestFingers LastBestFingerRecord();
void KeepBestFingerRecord(const SealedBestFingers& record);

// Key and certificate paths the core was given.
struct Paths {
  std::string key;
  std::string partnerKey;
  std::string certificate;
};
Paths& CurrentPaths();

}  // namespace sarn::api::fakecore
