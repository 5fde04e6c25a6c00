#include "PipeServer.h"

#include <algorithm>
#include <vector>

#include "logging/Logger.h"
#include "protocol/PipeCodec.h"
#include "protocol/PipeSizes.h"

namespace sarn::service {

using logging::Logger;
using platform::pipe::Listener;

PipeServer::PipeServer(ServiceState& state, PipeServerOptions options)
    : state_(state),
      options_(std::move(options)),
      handlers_(state),
      queue_([this](QueuedRequest& request) {
        handlers_.Run(request.command, *request.connection);
        RemoveLive(request.connection);
      }) {}

bool PipeServer::Start(std::string& error) {
  listener_ = Listener::Open(options_.location, error);
  if (!listener_) {
    Logger::Error("$WinService$ Unable to create named pipe: " + error);
    return false;
  }
  Logger::Info("$WinService$ The named pipe created is... " + options_.location.path.string());
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void PipeServer::AcceptLoop() {
  for (;;) {
    Logger::Debug("$WinService$ Waiting for the client's connection...");
    auto accepted = listener_->Accept();
    if (accepted.status == Listener::AcceptStatus::Woken) return;
    if (accepted.status == Listener::AcceptStatus::Failed) {
      Logger::Error(Logger::Format("ConnectNamedPipe failed w/err 0x%08lx", static_cast<unsigned long>(accepted.error)));
      // Out of descriptors or memory: give the system a moment rather than spin.
      std::this_thread::sleep_for(kAcceptRetryPause);
      continue;
    }
    auto connection = std::make_shared<Connection>(std::move(*accepted.connection));
    if (!AddLive(connection)) {
      Logger::Error("$WinService$ too many live connections; the newest is closed");
      continue;
    }
    Logger::Info("$WinService$ Client is connected...");
    if (!workers_.Spawn([this, connection] { Serve(connection); })) RemoveLive(connection);
  }
}

void PipeServer::Serve(const std::shared_ptr<Connection>& connection) {
  connection->SetTimeout(options_.ioTimeout);
  if (const auto peer = connection->Peer()) {
    Logger::Info(Logger::Format("$WinService$ client uid %u pid %d", static_cast<unsigned>(peer->uid),
                                static_cast<int>(peer->pid)));
  }
  std::vector<std::uint8_t> block(protocol::kCommandReadBytes, 0);
  const auto length = connection->Receive(block);
  if (!length) {
    Logger::Error(Logger::Format("ReadFile from pipe failed w/err 0x%08lx", static_cast<unsigned long>(errno)));
    RemoveLive(connection);
    return;
  }
  if (*length > block.size()) Logger::Warning(Logger::Format("$WinService$ command of %zu bytes cut", *length));
  const auto text = protocol::CommandTextOf(std::span(block).first(std::min(*length, block.size())));
  const protocol::Command command = text ? protocol::ParseCommand(*text) : protocol::Command::Invalid;
  Logger::Info("$WinService$ Received message " + text.value_or("(no terminated word)"));
  if (protocol::RunsAtOnce(command)) {
    handlers_.Run(command, *connection);
    RemoveLive(connection);
  } else {
    queue_.Push({command, connection});
  }
}

bool PipeServer::AddLive(const std::shared_ptr<Connection>& connection) {
  std::lock_guard lock(liveMutex_);
  if (closing_ || live_.size() >= options_.maxLiveConnections) return false;
  live_.insert(connection);
  return true;
}

void PipeServer::RemoveLive(const std::shared_ptr<Connection>& connection) {
  std::lock_guard lock(liveMutex_);
  live_.erase(connection);
}

void PipeServer::ShutdownLive() {
  std::lock_guard lock(liveMutex_);
  closing_ = true;
  for (const auto& connection : live_) connection->Shutdown();
}

void PipeServer::Stop() {
  if (!listener_) return;
  listener_->Wake();
  if (acceptThread_.joinable()) acceptThread_.join();
  ShutdownLive();
  queue_.RequestStop();
  while (!queue_.JoinFor(kStopRepeatInterval)) handlers_.StopRunningCapture();
  workers_.JoinAll();
  {
    std::lock_guard lock(liveMutex_);
    live_.clear();
  }
  listener_.reset();
  Logger::Info("$WinService$ OnServiceStop Function Ends...");
}

}  // namespace sarn::service
