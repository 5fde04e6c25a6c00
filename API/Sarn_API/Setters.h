// The setters of the request inputs, shared by the C functions, the Java native methods and the COM members,
// which differ only in which texts reach them.
#pragma once

#include <cstddef>
#include <string_view>

namespace sarn::api {

enum class RequestText { kSessionId, kTimeStamp, kPidVersion, kDemoXml, kPvXml, kCertificateFile, kCertificateText };

// Copies `text` (an empty one clears the field). A text too long for its field is refused with -518 and refuses
// the next capture until the setter gets one that fits.
void SetRequestText(RequestText which, std::string_view text);

// The window title; one too long for its field is refused (logged), the title kept.
void SetWindowTitle(std::string_view title);

// The folder for saved images when it exists (1 to 1,023 bytes), else the kit's default folder; other lengths
// change nothing.
void SetExistingLocalFolder(std::string_view folder);

// The folder copied as given (an empty one clears it); from 1,024 bytes refused like SetRequestText.
void CopyLocalFolder(std::string_view folder);

inline constexpr std::size_t kLongestFolderText = 1023;

}  // namespace sarn::api
