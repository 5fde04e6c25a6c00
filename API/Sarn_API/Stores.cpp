#include "Stores.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <span>

#include "ApiCodes.h"
#include "ApiState.h"
#include "CoreBinding.h"
#include "MessageBoxes.h"
#include "ResultFetchers.h"
#include "logging/Logger.h"

namespace sarn::api {

using logging::Logger;

namespace {

void Refuse(int code) {
  ShowCodeBox(code);
  State().errorCode.store(code);
}

int CompareWithCapture(const CoreTable& core, std::span<const std::uint8_t> kept) {
  const ApiState& s = State();
  return core.CompareFingerprints(s.captureTemplate.data(), s.captureLength, kept.data(),
                                  static_cast<int>(kept.size()));
}

std::span<const std::uint8_t> KeptFinger(int f) {
  const BestFingerStore& store = State().bestFinger;
  return {store.templates[f].data(), static_cast<std::size_t>(store.lengths[f])};
}

void KeepCaptureAs(const CoreTable& core, CoreHandle h, int f) {
  ApiState& s = State();
  BestFingerStore& store = s.bestFinger;
  store.templates[f].fill(0);
  std::copy_n(s.captureTemplate.begin(), s.captureLength, store.templates[f].begin());
  store.lengths[f] = s.captureLength;
  store.nfiq[f] = core.GetImageQuality(h);
  store.attempts[f] = core.GetFingerprintCapturedAttempt(h);
  store.captureStatus = 0;
}

void RemoveFinger(int f) {
  BestFingerStore& store = State().bestFinger;
  store.templates[f].fill(0);
  store.lengths[f] = 0;
}

// A finger already kept: replaced by a matching capture, refused otherwise.
void RecaptureKeptFinger(const CoreTable& core, CoreHandle h, int f) {
  Logger::Info("$SARN_API$ CompareFingerprints function calls for already given finger...");
  const int r = CompareWithCapture(core, KeptFinger(f));
  State().errorCode.store(r);
  if (r == 1) {
    KeepCaptureAs(core, h, f);
    return;
  }
  ClearPerCaptureValues();
  State().bestFinger.captureStatus = r == 0 ? 0 : -1;
  Refuse(r == 0 ? kApiFingerMismatch : kApiComparisonFailed);
}

// A new finger: kept unless it matches another kept finger (or a comparison fails).
void CaptureNewFinger(const CoreTable& core, CoreHandle h, int f) {
  for (int i = 1; i <= 10; ++i) {
    if (i == f || State().bestFinger.lengths[i] < 1) continue;
    Logger::Info(Logger::Format("$SARN_API$ CompareFingerprints function calls for new finger id %d...", i));
    const int r = CompareWithCapture(core, KeptFinger(i));
    State().errorCode.store(r);
    if (r != 0) {
      ClearPerCaptureValues();
      Refuse(kApiFingerAlreadyGiven);
      return;
    }
  }
  Logger::Info("$SARN_API$ Fingerprint comparison failed...");
  KeepCaptureAs(core, h, f);
  State().errorCode.store(0);
}

// Seals one two-finger attempt and fetches the sealed outputs: 0, -513, or -11 on an exception.
int SealTwoFingerAttempt(const CoreTable& core, CoreHandle h, std::span<const std::uint8_t> previous,
                         int previousFinger) {
  try {
    const ApiState& s = State();
    const int r = core.FormTwoAuthentication(h, s.captureTemplate.data(), s.captureLength,
                                             previous.empty() ? nullptr : previous.data(),
                                             static_cast<int>(previous.size()), previousFinger);
    if (r != 0) {
      Logger::Debug(Logger::Format("$SARN_API$ FormTFAEncryption return value is %d", r));
      return kApiEncryptionFailed;
    }
    FetchSealedResults(core, h);
    Logger::Info("$SARN_API$ Get Fingerprint BFD Template  Successfully...");
    return 0;
  } catch (const std::exception&) {
    return -11;
  }
}

BfdRecord RecordOfStore() {
  const BestFingerStore& store = State().bestFinger;
  BfdRecord record;
  std::memset(&record, 0, sizeof record);
  for (int f = 1; f <= 10; ++f) {
    if (store.lengths[f] >= 1) {
      std::memcpy(record.templates[f - 1], store.templates[f].data(), static_cast<std::size_t>(store.lengths[f]));
    }
    record.lengths[f] = store.lengths[f];
    record.nfiq[f] = store.nfiq[f];
    record.attempts[f] = store.attempts[f];
  }
  return record;
}

bool StoreHoldsFinger() {
  const auto& lengths = State().bestFinger.lengths;
  return std::any_of(lengths.begin() + 1, lengths.end(), [](std::int32_t n) { return n >= 1; });
}

void EmptyStore() {
  BestFingerStore& store = State().bestFinger;
  for (std::size_t f = 0; f < store.lengths.size(); ++f) {
    if (store.lengths[f] <= 0) continue;
    store.templates[f].fill(0);
    store.lengths[f] = 0;
    store.nfiq[f] = 0;
    store.attempts[f] = 0;
  }
}

}  // namespace

static_assert(sizeof(BfdRecord) == 10372);

void KeepBestFinger(const CoreTable& core, CoreHandle h, int sessionResult) {
  const int f = State().inputs.fingerId;
  State().bestFinger.captureStatus = -1;
  Logger::Info("$SARN_API$ start of bfdDataRequest...");
  if (FetchCaptureTemplate(core, h) < 1) {
    RemoveFinger(f);
    State().errorCode.store(sessionResult);
    return;
  }
  State().errorCode.store(0);
  if (State().bestFinger.lengths[f] > 0) {
    RecaptureKeptFinger(core, h, f);
  } else {
    CaptureNewFinger(core, h, f);
  }
}

void KeepTwoFingerAttempt(const CoreTable& core, CoreHandle h, int sessionResult) {
  ApiState& s = State();
  const int a = s.inputs.captureAttempt;
  if (FetchCaptureTemplate(core, h) < 1) {
    s.errorCode.store(sessionResult);
    return;
  }
  s.errorCode.store(0);
  TwoFingerStore& store = s.twoFinger;
  int r = 0;
  if (a == 1) {
    r = SealTwoFingerAttempt(core, h, {}, 0);
  } else {
    if (store.lengths[a - 1] < 1) {
      ClearPerCaptureValues();
      ClearResultBuffers();
      Refuse(kApiPreviousAttemptMissing);
      return;
    }
    const std::span<const std::uint8_t> previous{store.templates[a - 1].data(),
                                                 static_cast<std::size_t>(store.lengths[a - 1])};
    const int match = CompareWithCapture(core, previous);
    s.errorCode.store(match);
    if (match != 0) {
      ClearPerCaptureValues();
      ClearResultBuffers();
      Refuse(match == 1 ? kApiSameFingerAgain : kApiComparisonFailed);
      return;
    }
    r = SealTwoFingerAttempt(core, h, previous, store.fingers[a - 1]);
  }
  if (r != 0) {
    ClearResultBuffers();
    Refuse(kApiEncryptionFailed);
    return;
  }
  store.templates[a].fill(0);
  std::copy_n(s.captureTemplate.begin(), s.captureLength, store.templates[a].begin());
  store.lengths[a] = s.captureLength;
  store.fingers[a] = s.inputs.fingerId;
}

void FormBestFingerBlock() {
  CoreBinding& binding = CoreBinding::Get();
  std::lock_guard lock(binding.Mutex());
  if (!StoreHoldsFinger()) return;
  const CoreTable* core = binding.Table();
  CoreHandle h = binding.Instance();
  if (core == nullptr || h == nullptr) {
    Refuse(kApiCoreNotLoaded);
    return;
  }
  try {
    Logger::Info("$SARN_API$ BFDTemplateProcess Function begins...");
    const int r = core->FormBFDEncryption(h, RecordOfStore());
    if (r != 0) {
      Logger::Debug(Logger::Format("$SARN_API$ FormBFDEncryption return value is %d", r));
      Refuse(kApiEncryptionFailed);
    } else {
      FetchEncTimeStamp(*core, h);
      FetchSealedResults(*core, h);
      Logger::Info("$SARN_API$ Get Fingerprint BFD Template  Successfully...");
    }
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in BFDTemplateProcess Function...");
  }
  EmptyStore();
}

void ClearBestFingers() {
  EmptyStore();
  Refuse(kApiBfdCleared);
}

}  // namespace sarn::api

namespace sarn::api {

char* LastCaptureBmpText() {
  CoreBinding& binding = CoreBinding::Get();
  std::lock_guard lock(binding.Mutex());
  const CoreTable* core = binding.Table();
  CoreHandle h = binding.Instance();
  if (core == nullptr || h == nullptr) return static_cast<char*>(std::calloc(1, 1));
  try {
    return FetchBmpText(*core, h);
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in GetBMPImageData Function...");
    return static_cast<char*>(std::calloc(1, 1));
  }
}

}  // namespace sarn::api
