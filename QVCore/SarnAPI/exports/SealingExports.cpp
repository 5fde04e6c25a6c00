// The sealing builders on the caller's thread, and template matching.
#pragma GCC visibility push(default)
#include "QVCore.h"
#pragma GCC visibility pop

#include <cstddef>
#include <cstdio>
#include <type_traits>

#include "ExportSupport.h"
#include "generalisation/Selection.h"
#include "image/ProcessingSeam.h"
#include "sealing/CoreErrorLog.h"
#include "sealing/Dispatchers.h"

namespace {

using namespace sarn::core;

static_assert(sizeof(BfdRecord) == sizeof(sealing::BfdRecord));
static_assert(offsetof(BfdRecord, templates) == offsetof(sealing::BfdRecord, templates));
static_assert(offsetof(BfdRecord, lengths) == offsetof(sealing::BfdRecord, lengths));
static_assert(offsetof(BfdRecord, nfiq) == offsetof(sealing::BfdRecord, nfiq));
static_assert(offsetof(BfdRecord, attempts) == offsetof(sealing::BfdRecord, attempts));
static_assert(std::is_same_v<std::remove_all_extents_t<decltype(BfdRecord::lengths)>, std::int32_t>);

constexpr int kSealingException = -1;
constexpr int kMatchFailed = -11;
constexpr int kGeneraliseFailed = -1;
constexpr int kNoneGeneralises = -901;
constexpr int kMatchScore = 35;

template <typename Body>
int OnInstance(CoreHandle handle, const char* caller, Body body) {
  return exports::Guarded(caller, kSealingException, [&] {
    const auto scanner = instance::Lookup(handle, caller);
    return scanner ? body(*scanner) : kSealingException;
  });
}

sealing::BfdRecord ToSealingRecord(const BfdRecord& record) {
  sealing::BfdRecord copy;
  std::memcpy(copy.templates, record.templates, sizeof copy.templates);
  std::memcpy(copy.lengths, record.lengths, sizeof copy.lengths);
  std::memcpy(copy.nfiq, record.nfiq, sizeof copy.nfiq);
  std::memcpy(copy.attempts, record.attempts, sizeof copy.attempts);
  return copy;
}

// A caller's template: NULL with a positive length or a negative length is refused.
bool Usable(const unsigned char* bytes, int length) { return length >= 0 && (bytes != nullptr || length == 0); }

std::span<const std::uint8_t> Bytes(const unsigned char* bytes, int length) {
  return bytes == nullptr ? std::span<const std::uint8_t>{} : std::span<const std::uint8_t>(bytes, length);
}

}  // namespace

extern "C" {

int FormFeatureEncryption(CoreHandle handle) {
  return OnInstance(handle, "FormFeatureEncryption", [](instance::CScanner& scanner) {
    instance::CoreModule& module = instance::Module();
    return sealing::SealFeatureBlocks(module.state, scanner.fields, module.environment).formValue;
  });
}

int FormUIDAIEncryption(CoreHandle handle) {
  return OnInstance(handle, "FormUIDAIEncryption", [](instance::CScanner& scanner) {
    instance::CoreModule& module = instance::Module();
    return sealing::SealUidaiBlock(module.state, scanner.fields, module.environment);
  });
}

int FormNPCIEncryption(CoreHandle handle) {
  return OnInstance(handle, "FormNPCIEncryption", [](instance::CScanner& scanner) {
    instance::CoreModule& module = instance::Module();
    return sealing::SealNpciBlock(module.state, scanner.fields, module.environment);
  });
}

int FormBFDEncryption(CoreHandle handle, BfdRecord record) {
  return OnInstance(handle, "FormBFDEncryption", [&](instance::CScanner& scanner) {
    instance::CoreModule& module = instance::Module();
    return sealing::SealBestFingerBlock(module.state, scanner.fields, module.environment, ToSealingRecord(record));
  });
}

int FormTwoAuthentication(CoreHandle handle, const unsigned char* tpl, int length, const unsigned char* previousTpl,
                          int previousLength, int previousFinger) {
  std::printf("\n$QVCore$ FormTwoAuthentication function call...");
  return OnInstance(handle, "FormTwoAuthentication", [&](instance::CScanner& scanner) {
    instance::CoreModule& module = instance::Module();
    const sealing::TwoFingerInput input{tpl, length, previousTpl, previousLength, previousFinger};
    return sealing::SealTwoFingerBlock(module.state, scanner.fields, module.environment, input);
  });
}

int CompareFingerprints(const unsigned char* a, int aLength, const unsigned char* b, int bLength) {
  std::printf("$QVCore$ CompareFingerprints function starts\n");
  const auto failed = [] {
    sealing::CoreErrorLog(instance::Module().environment, "Exception Occurred in Compare Fingerprint Method");
    return kMatchFailed;
  };
  if (!Usable(a, aLength) || !Usable(b, bLength)) return failed();
  try {
    return image::Score(Bytes(a, aLength), Bytes(b, bLength)) >= kMatchScore ? 1 : 0;
  } catch (...) {
    return failed();
  }
}

int GeneralizeTemplate(CoreHandle, const unsigned char* t1, int l1, const unsigned char* t2, int l2,
                       const unsigned char* t3, int l3) {
  if (!Usable(t1, l1) || !Usable(t2, l2) || !Usable(t3, l3)) return kGeneraliseFailed;
  return exports::Guarded("GeneralizeTemplate", kGeneraliseFailed, [&] {
    std::array<generalisation::GeneralisationEntry, 3> list;
    const std::span<const std::uint8_t> given[] = {Bytes(t1, l1), Bytes(t2, l2), Bytes(t3, l3)};
    for (int i = 0; i < 3; ++i) {
      if (given[i].size() > static_cast<std::size_t>(generalisation::kInputEntryBytes)) return kGeneraliseFailed;
      list[i] = {i, std::vector<std::uint8_t>(given[i].begin(), given[i].end())};
    }
    const int chosen = generalisation::GetGeneralizeImage(list);
    for (auto& entry : list) crypto::Cleanse(entry.bytes.data(), entry.bytes.size());
    return chosen >= 0 ? chosen + 1 : kNoneGeneralises;
  });
}

}  // extern "C"
