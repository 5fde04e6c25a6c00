// The core's client of the capture service: one connection per command, whole replies only, and only from a
// service run by root or by the caller's own user. Replies land in module-wide copies, each read and replaced
// whole under its own lock.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "protocol/PipeRecords.h"
#include "protocol/ScannerStatusReply.h"

namespace sarn::core::pipe {

// What "SCNWRDATA" stores and "SCNRDDATA" asks for.
struct StorageRequest {
  const char* text = nullptr;  // NUL-terminated, no longer than `size`
  std::int32_t size = 0;
  std::int32_t dataId = 0;
};

// Runs the exchange of "SCNISCON", "SCNCAPIMG", "SCNWRDATA", "SCNRDDATA" or "SCNDELDATA". Returns 0, the
// service's decimal result, or -856 (no service), -854 (command not written), -857 (reply record not read),
// -1 (another step failed).
int ConnectToService(std::string_view command, const StorageRequest& request = {});

// Sends "SCNSTOPSCN": 0 once any reply was read, else -856, -854, -857; another word is sent but not answered
// and gives -1.
int ConnectToServiceStop(std::string_view command);

// Copies of the last replies.
ScannerStatusReply StatusCopy();
// Records in the status copy that the service could not be asked.
void MarkStatusUnavailable();
void ImageCopy(protocol::ImageReply& out);
void StorageCopy(protocol::StorageRecord& out);

// The bodies of the core's scanner exports.
ScannerStatusReply GetConnectedDevice();
int WriteDataToScanner(const char* text, std::int32_t size, std::int32_t dataId);
// Fills `buffer` (text and NUL) and `*size`; a text that does not fit `buffer` is refused with -862.
int ReadDataFromScanner(std::span<char> buffer, std::int32_t* size, std::int32_t dataId);
int DeleteDataFromScanner();

}  // namespace sarn::core::pipe
