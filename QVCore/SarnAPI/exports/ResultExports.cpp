// Capture and sealed-data results: copies of the module buffers and of the instance's fields.
#pragma GCC visibility push(default)
#include "QVCore.h"
#pragma GCC visibility pop

#include "ExportSupport.h"
#include "pipe/PipeClient.h"
#include "platform/netinfo.h"

namespace {

using namespace sarn::core;
using exports::CopyBytes;
using exports::CopyText;
using exports::StoreSize;
using exports::WithState;

int Length(std::size_t length) { return static_cast<int>(length); }

// Runs `body` on the fields of the live instance under the state's lock; `fallback` for an unknown handle.
template <typename Result, typename Body>
Result OnFields(CoreHandle handle, const char* caller, Result fallback, Body body) {
  return exports::Guarded(caller, fallback, [&] {
    const auto scanner = instance::Lookup(handle, caller);
    if (!scanner) return fallback;
    return WithState([&](state::CoreState&) { return body(scanner->fields); });
  });
}

#define SARN_FIELD_TEXT_GETTER(Name, field, nullLine)                                                         \
  char* Name(CoreHandle handle, char* out) {                                                                  \
    return OnFields(handle, #Name, static_cast<char*>(nullptr),                                               \
                    [&](state::InstanceFields& fields) { return CopyText(fields.field, out, nullLine); });    \
  }

}  // namespace

extern "C" {

unsigned char* GetTemplateData(CoreHandle, unsigned char* out) {
  return WithState([&](state::CoreState& state) {
    return CopyBytes(state.results.templateData, out, "$QVCore$ Source Memory for Template Data was NULL...");
  });
}
int GetTemplateDataSize(CoreHandle, int* size) {
  return StoreSize(size, WithState([](state::CoreState& state) { return Length(state.results.templateData.Length()); }));
}

unsigned char* GetImageData(CoreHandle, unsigned char* out) {
  return WithState([&](state::CoreState& state) {
    return CopyBytes(state.results.rawImage, out, "$QVCore$ Source Memory for Image Data was NULL...");
  });
}
int GetImageDataWidth(CoreHandle, int* width) {
  return StoreSize(width, WithState([](state::CoreState& state) { return state.results.imageWidth; }));
}
int GetImageDataHeight(CoreHandle, int* height) {
  return StoreSize(height, WithState([](state::CoreState& state) { return state.results.imageHeight; }));
}

unsigned char* GetISOImageData(CoreHandle, unsigned char* out) {
  return WithState([&](state::CoreState& state) {
    return CopyBytes(state.results.imageRecord, out, "$QVCore$ Source Memory for ISO Image Data was NULL...");
  });
}
int GetISOImageDataSize(CoreHandle, int* size) {
  return StoreSize(size, WithState([](state::CoreState& state) { return Length(state.results.imageRecord.Length()); }));
}

unsigned char* GetBMPImageData(CoreHandle, unsigned char* out) {
  return WithState([&](state::CoreState& state) {
    return CopyBytes(state.results.bmpImage, out, "$QVCore$ Source Memory was NULL for BMP Image...");
  });
}
int GetBMPImageDataSize(CoreHandle, int* size) {
  return StoreSize(size, WithState([](state::CoreState& state) { return Length(state.results.bmpImage.Length()); }));
}

unsigned char* GetEncTemplateData(CoreHandle, unsigned char* out) {
  return WithState([&](state::CoreState& state) {
    return CopyBytes(state.results.encryptedTemplate, out, "$QVCore$ Source Memory for EncTemplate was NULL...");
  });
}
int GetEncTemplateDataSize(CoreHandle, int* size) {
  return StoreSize(size,
                   WithState([](state::CoreState& state) { return Length(state.results.encryptedTemplate.Length()); }));
}

unsigned char* GetEncImageData(CoreHandle, unsigned char* out) {
  return WithState([&](state::CoreState& state) {
    return CopyBytes(state.results.encryptedImage, out, "$QVCore$ Source Memory for EncImage was NULL...");
  });
}
int GetEncImageDataSize(CoreHandle, int* size) {
  return StoreSize(size,
                   WithState([](state::CoreState& state) { return Length(state.results.encryptedImage.Length()); }));
}

int GetImageQuality(CoreHandle handle) {
  return OnFields(handle, "GetImageQuality", -1, [](state::InstanceFields& fields) { return fields.imageQuality; });
}

int GetFingerprintCapturedAttempt(CoreHandle handle) {
  return OnFields(handle, "GetFingerprintCapturedAttempt", -1,
                  [](state::InstanceFields& fields) { return fields.captureAttempts; });
}

char* SavedImagePath(CoreHandle, char* out) {
  return WithState([&](state::CoreState& state) {
    return CopyText(state.results.savedImagePath, out, "$QVCore$ Source Memory for SavedImagePath was NULL...");
  });
}

char* GetscnrSerialNumber(CoreHandle handle, char* out) {
  return OnFields(handle, "GetscnrSerialNumber", static_cast<char*>(nullptr), [&](state::InstanceFields& fields) {
    const ScannerStatusReply status = pipe::StatusCopy();
    const std::string_view serial(status.serialNumber, strnlen(status.serialNumber, sizeof status.serialNumber));
    if (!fields.serialNumber.Assign(serial)) fields.serialNumber.Clear();
    if (out == nullptr) {
      exports::Logger::Error("$QVCore$ Source Memory for Serial Number was NULL...");
      return out;
    }
    if (instance::Module().state.results.initialisationStatus == 1) {
      CopyText(fields.serialNumber, out, "");
    }
    return out;
  });
}

char* GetComputerMacID(CoreHandle, char* out) {
  if (out == nullptr) {
    exports::Logger::Error("$QVCore$ Source Memory for MacID was NULL...");
    return nullptr;
  }
  const auto address = sarn::platform::netinfo::FirstAdapterAddress();
  if (address) {
    const std::string text = sarn::platform::netinfo::FormatWithColons(*address);
    std::memcpy(out, text.c_str(), text.size() + 1);
  }
  return out;
}

SARN_FIELD_TEXT_GETTER(GetDataXmlData, dataXml, "$QVCore$ Source Memory for DataXml was NULL...")
SARN_FIELD_TEXT_GETTER(GetHmacXmlData, hmacXml, "$QVCore$ Source Memory for HmacXml was NULL...")
SARN_FIELD_TEXT_GETTER(GetUidaiSessionKeyData, uidaiSessionKey, "$QVCore$ Source Memory for SessionKey was NULL...")
SARN_FIELD_TEXT_GETTER(GetCXSessionKeyData, cxSessionKey, "$QVCore$ Source Memory for CXSessionKey was NULL...")
SARN_FIELD_TEXT_GETTER(GetUidaiCertificateExpireDateData, cCertificateExpiryDate,
                       "$QVCore$ Source Memory for Certificate Expiry Date was NULL...")
SARN_FIELD_TEXT_GETTER(GetDe63XmlData, de63, "$QVCore$ Source Memory for De63 was NULL...")
SARN_FIELD_TEXT_GETTER(GetDe127XmlData, de127, "$QVCore$ Source Memory for De127 was NULL...")
SARN_FIELD_TEXT_GETTER(GetTerminalIDData, terminalId, "$QVCore$ Source Memory for TerminalID was NULL...")

char* GetEncTimeStamp(CoreHandle, char* out) {
  return WithState([&](state::CoreState& state) {
    return CopyText(state.results.encryptionTimeStamp, out, "$QVCore$ Source Memory for EncTimeStamp was NULL...");
  });
}

char* GetBFDDataXMLData(CoreHandle handle) {
  return OnFields(handle, "GetBFDDataXMLData", static_cast<char*>(nullptr),
                  [](state::InstanceFields& fields) { return fields.bfdXml.Area().data(); });
}

}  // extern "C"
