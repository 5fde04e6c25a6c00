#include "Setters.h"

#include <exception>
#include <filesystem>
#include <string>

#include "ApiCodes.h"
#include "ApiState.h"
#include "MessageBoxes.h"
#include "logging/Logger.h"
#include "platform/folders.h"

namespace sarn::api {

using logging::Logger;

namespace {

constexpr auto kLocalFolderBit = static_cast<unsigned>(CheckedSetter::kLocalFilePath);

// `fits` says whether the setter got a text that fits; a refusal is kept until it does.
void NoteRefusal(bool fits, unsigned bit, const char* name) {
  RequestInputs& in = State().inputs;
  if (fits) {
    in.refusedSetters &= ~bit;
    return;
  }
  in.refusedSetters |= bit;
  Logger::Error(std::string("$SARN_API$ ") + name + " exceeds its field; refused");
  ShowCodeBox(kApiInputTooLong);
  State().errorCode.store(kApiInputTooLong);
}

template <std::size_t Width>
void Set(BoundedText<Width>& field, std::string_view text, CheckedSetter setter, const char* name) {
  NoteRefusal(field.Assign(text), static_cast<unsigned>(setter), name);
}

std::string DefaultImageFolder() {
  const std::filesystem::path folder = platform::folders::SystemFolder() / "CORVEX";
  platform::folders::EnsureFolder(folder);
  return folder.string() + "/";
}

}  // namespace

void SetRequestText(RequestText which, std::string_view text) {
  RequestInputs& in = State().inputs;
  switch (which) {
    case RequestText::kSessionId: return Set(in.sessionId, text, CheckedSetter::kSessionId, "SessionID");
    case RequestText::kTimeStamp: return Set(in.timeStamp, text, CheckedSetter::kTimeStamp, "TimeStamp");
    case RequestText::kPidVersion: return Set(in.pidVersion, text, CheckedSetter::kPidVersion, "UIDAIXMLVersion");
    case RequestText::kDemoXml: return Set(in.demoXml, text, CheckedSetter::kDemoXml, "DemoXML");
    case RequestText::kPvXml: return Set(in.pvXml, text, CheckedSetter::kPvXml, "PVXML");
    case RequestText::kCertificateFile:
      return Set(in.certificateFile, text, CheckedSetter::kCertificateFile, "UIDAICertFile");
    case RequestText::kCertificateText:
      return Set(in.certificateText, text, CheckedSetter::kCertificateText, "UIDAICert");
  }
}

void SetWindowTitle(std::string_view title) {
  if (!State().inputs.windowTitle.Assign(title)) Logger::Error("$SARN_API$ WindowTitle exceeds its field; refused");
}

void SetExistingLocalFolder(std::string_view folder) {
  if (folder.empty() || folder.size() > kLongestFolderText) return;
  auto& field = State().inputs.localFilePath;
  try {
    std::error_code error;
    // The core puts the file name right after the folder text, so a folder gets its closing separator; one that
    // no longer fits with it changes nothing, as an over-long text does.
    std::string text(folder);
    if (!std::filesystem::is_directory(text, error)) {
      field.Assign(DefaultImageFolder());
    } else if (text.back() == '/' || text.size() < kLongestFolderText) {
      if (text.back() != '/') text += '/';
      field.Assign(text);
    } else {
      return;
    }
    State().inputs.refusedSetters &= ~kLocalFolderBit;
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in LocalFilePath Function...");
  }
}

void CopyLocalFolder(std::string_view folder) {
  const bool fits = folder.size() <= kLongestFolderText;
  if (fits) State().inputs.localFilePath.Assign(folder);
  NoteRefusal(fits, kLocalFolderBit, "LocalFilePath");
}

}  // namespace sarn::api
