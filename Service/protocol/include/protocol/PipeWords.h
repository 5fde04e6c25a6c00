// The command words of the socket and the texts exchanged after them.
#pragma once

#include <string_view>

namespace sarn::protocol {

enum class Command { Status, Capture, Preview, GetImage, Stop, Write, Read, Delete, Invalid };

namespace words {
inline constexpr std::string_view kStatus = "SCNISCON";
inline constexpr std::string_view kCapture = "SCNCAPIMG";
inline constexpr std::string_view kPreview = "SCNCAPIMGPRV";
inline constexpr std::string_view kGetImage = "SCNGETIMG";
inline constexpr std::string_view kStop = "SCNSTOPSCN";
inline constexpr std::string_view kWrite = "SCNWRDATA";
inline constexpr std::string_view kRead = "SCNRDDATA";
inline constexpr std::string_view kDelete = "SCNDELDATA";
}  // namespace words

namespace texts {
// Acknowledgements and replies as they go on the wire (the preview's carries four zero bytes after the text).
inline constexpr std::string_view kPreviewAck{"Preview\0\0\0\0", 11};
inline constexpr std::string_view kWriteAck = "ScannerWrite";
inline constexpr std::string_view kReadAck = "ScannerRead";
inline constexpr std::string_view kStopped = "SCNSTOPSCS";
inline constexpr std::string_view kNotStarted = "SCNCAPNOTST";
inline constexpr std::string_view kInvalid = "CMDINVALID";
}  // namespace texts

// The command a text names; anything unknown, the empty text included, is Command::Invalid.
Command ParseCommand(std::string_view text);

// Status and stop run as soon as they are read; every other command waits its turn in the queue.
bool RunsAtOnce(Command command);

}  // namespace sarn::protocol
