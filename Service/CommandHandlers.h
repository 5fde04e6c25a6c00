// The exchange of each command word against the active scanner. Queued commands run one at a time on the queue's
// runner and own the image and storage records; status and stop run at once on their own threads.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ServiceState.h"
#include "platform/pipe.h"
#include "protocol/PipeRecords.h"
#include "protocol/PipeWords.h"

namespace sarn::service {

// Between repeated stop calls while a stopped capture has not yet returned.
inline constexpr std::chrono::milliseconds kStopRepeatInterval{100};
// How often a running capture looks whether its client has hung up.
inline constexpr std::chrono::milliseconds kHangUpPoll{100};

class CommandHandlers {
 public:
  explicit CommandHandlers(ServiceState& state);

  // Runs the exchange of `command` on `connection`; never throws.
  void Run(protocol::Command command, const platform::pipe::Connection& connection);

  // Asks the running capture, if any, to stop, and repeats the request until its start call has returned.
  void StopRunningCapture();

 private:
  using Connection = platform::pipe::Connection;
  // Each returns true when its last reply was written.
  bool Status(const Connection& connection);
  bool Capture(const Connection& connection, uid_t caller);
  bool Preview(const Connection& connection, uid_t caller);
  bool GetImage(const Connection& connection, uid_t caller);
  bool Stop(const Connection& connection, uid_t caller);
  bool Write(const Connection& connection);
  bool Read(const Connection& connection);
  bool Delete(const Connection& connection);
  bool Invalid(const Connection& connection);

  // Fills the image record from the scanner; false (record untouched past what was checked) when the
  // scanner's geometry or template does not fit the record.
  bool CollectImage(const ActiveScanner& scanner, bool templateOnlyWhenFinal);
  bool SendImageReply(const Connection& connection);
  void KeepStopping(const ActiveScanner& scanner, std::uint64_t run);
  // Runs the plug-in's blocking capture for `caller`; a client that hangs up meanwhile stops it.
  int RunCapture(const Connection& connection, const ActiveScanner& scanner, uid_t caller);
  // Until capture `run` ends: stops it, as a stop command would, once the client has hung up.
  void StopWhenClientGoes(const Connection& connection, const ActiveScanner& scanner, std::uint64_t run);
  // After a capture that lost its scanner: the status says so at once when the plug-in no longer sees it.
  void NoteScannerGone(const ActiveScanner& scanner);

  ServiceState& state_;
  std::unique_ptr<protocol::ImageReply> image_;
  std::unique_ptr<protocol::StorageRecord> storage_;
  std::vector<std::uint8_t> wire_;  // the image record's encoding, reused
  // Whose capture or preview made the plug-in's current image; touched by queued commands only.
  std::optional<uid_t> imageOwner_;
};

// Replies and client parts, with their failures logged.
bool SendReply(const platform::pipe::Connection& connection, std::span<const std::uint8_t> bytes);
bool SendReply(const platform::pipe::Connection& connection, std::string_view text);
// One message of exactly `record.size()` bytes into `record`; false for a failed read or any other size.
bool ReceiveRecord(const platform::pipe::Connection& connection, std::span<std::uint8_t> record);
// One text message, cut at `limit` bytes and at its first NUL.
std::optional<std::string> ReceiveText(const platform::pipe::Connection& connection, std::size_t limit);

}  // namespace sarn::service
