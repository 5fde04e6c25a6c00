// Key files and the UIDAI certificate: paths, and the checks that tell the person with a message box.
#pragma GCC visibility push(default)
#include "QVCore.h"
#pragma GCC visibility pop

#include <filesystem>

#include "ExportSupport.h"
#include "crypto/Certificate.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/window.h"

namespace {

using namespace sarn::core;
using exports::AssignText;
using exports::Logger;
using exports::WithState;
namespace window = sarn::platform::window;

constexpr int kNoKeyFileSet = -1;
constexpr int kKeyFileMissing = -611;
constexpr int kCertificateMissing = -604;
constexpr int kCertificateInvalid = -612;
constexpr char kCertificateContentFile[] = "certContent.cer";

void ShowCheckBox(const char* text) {
  window::BoxRequest request;
  request.caption = WithState([](state::CoreState& state) { return std::string(state.settings.caption.View()); });
  request.text = text;
  request.icon = window::BoxIcon::Information;
  window::ShowMessageBox(request);
}

// Records the core folder and copies the certificate path into the instance; the path.
std::filesystem::path PrepareCertificateCheck(CoreHandle handle, const char* caller) {
  static const int anchor = 0;
  const auto folder = sarn::platform::folders::ModuleFolder(&anchor);
  const auto scanner = instance::Lookup(handle, caller);
  return WithState([&](state::CoreState& state) {
    if (!folder || !state.settings.coreFolder.Assign(folder->string())) state.settings.coreFolder.Clear();
    if (scanner) scanner->fields.certificatePath.Assign(state.settings.certificatePath.View());
    return std::filesystem::path(std::string(state.settings.certificatePath.View()));
  });
}

// -611 with its line and box when `path` is set and does not open; 0 when it opens; `unset` when not set.
int CheckKeyFile(const std::string& path, int unset, const char* logLine, const char* boxText) {
  if (path.empty()) return unset;
  if (crypto::CXFileExists(path) == 0) return 0;
  Logger::Error(logLine);
  ShowCheckBox(boxText);
  return kKeyFileMissing;
}

}  // namespace

extern "C" {

void SetKeyFileName(CoreHandle, const char* path) {
  WithState([&](state::CoreState& state) { AssignText(state.settings.keyFile, path, "SetKeyFileName"); });
}

void SetCorvexKeyFileName(CoreHandle, const char* path) {
  WithState([&](state::CoreState& state) {
    AssignText(state.settings.partnerKeyFile, path, "SetCorvexKeyFileName");
  });
}

void SetCertificateFileName(CoreHandle, const char* path) {
  WithState([&](state::CoreState& state) {
    AssignText(state.settings.certificatePath, path, "SetCertificateFileName");
  });
}

void SetCertificateContent(CoreHandle, const char* text) {
  if (text == nullptr) return;
  exports::GuardedVoid("SetCertificateContent", [&] {
    const auto folder = sarn::platform::folders::TemporaryFolder();
    if (!folder) {
      Logger::Error("$QVCore$ SetCertificateContent: no private temporary folder");
      return;
    }
    const std::filesystem::path file = *folder / kCertificateContentFile;
    if (!sarn::platform::files::WriteAtomically(file, std::string_view(text))) {
      Logger::Error("$QVCore$ SetCertificateContent: the certificate file cannot be written");
      return;
    }
    Logger::Debug("TempFilePath:" + file.string());
    WithState([&](state::CoreState& state) {
      if (!state.settings.certificatePath.Assign(file.string())) state.settings.certificatePath.Clear();
    });
  });
}

int IsPublicKeyFileExist(CoreHandle) {
  return exports::Guarded("IsPublicKeyFileExist", kKeyFileMissing, [] {
    const auto [key, partner] = WithState([](state::CoreState& state) {
      return std::pair{std::string(state.settings.keyFile.View()), std::string(state.settings.partnerKeyFile.View())};
    });
    const int keyResult = CheckKeyFile(key, kNoKeyFileSet, "$QVCore$Unable to find the Public key",
                                       "Public key not found");
    if (keyResult == kKeyFileMissing) return keyResult;
    const int partnerResult = CheckKeyFile(partner, keyResult, "$QVCore$Unable to find the Corvex Public key",
                                           "Corvex Public key not found");
    return partnerResult;
  });
}

int IsCertificateFileExist(CoreHandle handle) {
  return exports::Guarded("IsCertificateFileExist", kCertificateMissing, [&] {
    const std::filesystem::path path = PrepareCertificateCheck(handle, "IsCertificateFileExist");
    if (!path.empty() && crypto::CXFileExists(path) == 0) return 0;
    Logger::Error("$QVCore$Unable to find the Certificate");
    ShowCheckBox("Uidai Certificate not found");
    return kCertificateMissing;
  });
}

int IsCertificateFileExpired(CoreHandle handle) {
  return exports::Guarded("IsCertificateFileExpired", kCertificateInvalid, [&] {
    const std::filesystem::path path = PrepareCertificateCheck(handle, "IsCertificateFileExpired");
    const auto today = sarn::platform::clock::LocalNow();
    if (!path.empty() && crypto::CXIsCertificateExpired(path, today) == 0) return 0;
    Logger::Error("$QVCore$ Invalid Certificate File");
    ShowCheckBox("Invalid Certificate File");
    return kCertificateInvalid;
  });
}

}  // extern "C"
