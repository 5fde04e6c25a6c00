#include "PipeServer.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "logging/Logger.h"
#include "protocol/PipeCodec.h"
#include "protocol/PipeSizes.h"

namespace sarn::service {

using logging::Logger;
using platform::pipe::Listener;

void RefusalLog::Note(const char* reason) {
  std::lock_guard lock(mutex_);
  ++unlogged_;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLine_ < std::chrono::seconds(1)) return;
  Logger::Error(Logger::Format("$WinService$ %zu connection(s) refused since the last report, the latest: %s",
                               unlogged_, reason));
  unlogged_ = 0;
  lastLine_ = now;
}

bool SilentConnections::Enter(uid_t uid) {
  std::lock_guard lock(mutex_);
  std::size_t& count = counts_[uid];
  if (count >= perUser_) return false;
  ++count;
  return true;
}

void SilentConnections::Leave(uid_t uid) {
  std::lock_guard lock(mutex_);
  const auto found = counts_.find(uid);
  if (found == counts_.end()) return;
  if (--found->second == 0) counts_.erase(found);
}

PipeServer::PipeServer(ServiceState& state, PipeServerOptions options)
    : state_(state),
      options_(std::move(options)),
      handlers_(state),
      queue_([this](QueuedRequest& request) {
        handlers_.Run(request.command, *request.connection);
        RemoveLive(request.connection);
      }),
      silent_(options_.maxSilentPerUser) {}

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
      refusals_.Note("too many live connections; the newest is closed");
      continue;
    }
    Logger::Info("$WinService$ Client is connected...");
    if (!workers_.Spawn([this, connection] { Serve(connection); })) RemoveLive(connection);
  }
}

std::optional<std::size_t> PipeServer::ReceiveCommand(const Connection& connection, std::span<std::uint8_t> block) {
  const auto peer = connection.Peer();
  if (!peer) return std::nullopt;
  Logger::Info(Logger::Format("$WinService$ client uid %u pid %d", static_cast<unsigned>(peer->uid),
                              static_cast<int>(peer->pid)));
  connection.SetTimeout(options_.commandGrace);
  auto length = connection.Receive(block);
  if (!length && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    if (!silent_.Enter(peer->uid)) {
      refusals_.Note("too many silent connections of one user; the newest is closed");
      return std::nullopt;
    }
    connection.SetTimeout(std::max(options_.firstCommandTimeout - options_.commandGrace,
                                   std::chrono::milliseconds(1)));
    length = connection.Receive(block);
    const int error = errno;
    silent_.Leave(peer->uid);
    errno = error;
  }
  if (!length) {
    Logger::Error(Logger::Format("ReadFile from pipe failed w/err 0x%08lx", static_cast<unsigned long>(errno)));
    return std::nullopt;
  }
  connection.SetTimeout(options_.ioTimeout);
  return length;
}

void PipeServer::Serve(const std::shared_ptr<Connection>& connection) {
  std::vector<std::uint8_t> block(protocol::kCommandReadBytes, 0);
  const auto length = ReceiveCommand(*connection, block);
  if (!length) {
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
