// Dispatch of the command words, and the commands that only look at the service's state.
#include "CommandHandlers.h"

#include <exception>

#include "logging/Logger.h"
#include "protocol/PipeCodec.h"

namespace sarn::service {

using logging::Logger;
using protocol::Command;

CommandHandlers::CommandHandlers(ServiceState& state)
    : state_(state),
      image_(std::make_unique<protocol::ImageReply>()),
      storage_(std::make_unique<protocol::StorageRecord>()),
      wire_(protocol::kImageReplyBytes) {}

void CommandHandlers::Run(Command command, const Connection& connection) {
  try {
    if (command == Command::Invalid) {
      Invalid(connection);
      return;
    }
    const auto peer = connection.Peer();
    if (!peer) {
      Logger::Error("$WinService$ the client's identity is unknown; the connection is closed");
      return;
    }
    const uid_t caller = peer->uid;
    state_.monitorEnabled = false;
    bool replied = false;
    switch (command) {
      case Command::Status: replied = Status(connection); break;
      case Command::Capture: replied = Capture(connection, caller); break;
      case Command::Preview: replied = Preview(connection, caller); break;
      case Command::GetImage: replied = GetImage(connection, caller); break;
      case Command::Stop: replied = Stop(connection, caller); break;
      case Command::Write: replied = Write(connection); break;
      case Command::Read: replied = Read(connection); break;
      case Command::Delete: replied = Delete(connection); break;
      case Command::Invalid: break;
    }
    if (replied) state_.monitorEnabled = true;
  } catch (const std::exception& error) {
    Logger::Error(std::string("$WinService$ Exception Occurred in ServeClientRequest: ") + error.what());
  }
}

bool CommandHandlers::Status(const Connection& connection) {
  const ScannerStatusReply status = state_.Status();
  Logger::Debug(Logger::Format("$WinService$ scanner kind %d, connection state %d", status.scannerKind,
                               status.connectionState));
  std::array<std::uint8_t, protocol::kStatusReplyBytes> bytes{};
  protocol::EncodeStatusReply(status, bytes);
  const bool sent = SendReply(connection, bytes);
  if (sent) Logger::Info("$WinService$ Send bytes to client...");
  return sent;
}

bool CommandHandlers::Stop(const Connection& connection, uid_t caller) {
  std::shared_lock use(state_.UseLock());
  const auto active = state_.Active();
  const auto run = state_.capture.Running();
  if (run && !MayUse(caller, run->owner)) {
    Logger::Warning(Logger::Format("$WinService$ uid %u may not stop a capture of uid %u",
                                   static_cast<unsigned>(caller), static_cast<unsigned>(run->owner)));
    return SendReply(connection, protocol::texts::kNotStarted);
  }
  if (!active || !run) {
    Logger::Info("Capture was not started");
    return SendReply(connection, protocol::texts::kNotStarted);
  }
  const int code = active->api.StopScannerProcess(active->handle);
  Logger::Info(code == 0 ? "Stop Capture Success" : "Stop Capture Failed");
  const bool sent = SendReply(connection, protocol::texts::kStopped);
  if (!sent) Logger::Error("write fails");
  KeepStopping(*active, run->number);
  return sent;
}

// The plug-in may clear a stop that arrives just as its capture begins, so the request is repeated until the
// capture call has returned.
void CommandHandlers::KeepStopping(const ActiveScanner& scanner, std::uint64_t run) {
  while (!state_.capture.WaitEnded(run, kStopRepeatInterval)) scanner.api.StopScannerProcess(scanner.handle);
}

void CommandHandlers::StopRunningCapture() {
  std::shared_lock use(state_.UseLock());
  const auto active = state_.Active();
  const auto run = state_.capture.Running();
  if (!active || !run) return;
  active->api.StopScannerProcess(active->handle);
  KeepStopping(*active, run->number);
}

bool CommandHandlers::Invalid(const Connection& connection) {
  Logger::Info("$WinService$ invalid command");
  const auto block = protocol::InvalidCommandBlock();
  return SendReply(connection, block);
}

}  // namespace sarn::service
