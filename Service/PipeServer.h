// The service's socket: accepts clients, reads each command block off the accepting thread, runs status and stop
// at once and queues the rest.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "CommandHandlers.h"
#include "RequestQueue.h"
#include "ServiceState.h"
#include "WorkerThreads.h"
#include "platform/pipe.h"

namespace sarn::service {

// After a failed accept, before the next one.
inline constexpr std::chrono::milliseconds kAcceptRetryPause{100};

struct PipeServerOptions {
  platform::pipe::SocketLocation location;
  // Bounds each client part after the command block and each reply write; never a plug-in call.
  std::chrono::milliseconds ioTimeout{10000};
  // A client that has sent no command block by then is closed.
  std::chrono::milliseconds firstCommandTimeout{2000};
  // A client whose command block has not come by then counts as silent; past `maxSilentPerUser` silent
  // connections of one user the next is closed at once, so that no user can hold the service.
  std::chrono::milliseconds commandGrace{100};
  std::size_t maxSilentPerUser = 32;
  // Past this many live connections the newest is closed.
  std::size_t maxLiveConnections = 1024;
};

// Counts refused connections and logs them as one line a second at most.
class RefusalLog {
 public:
  void Note(const char* reason);

 private:
  std::mutex mutex_;
  std::chrono::steady_clock::time_point lastLine_{};
  std::size_t unlogged_ = 0;
};

// The silent connections of each user.
class SilentConnections {
 public:
  explicit SilentConnections(std::size_t perUser) : perUser_(perUser) {}
  // False when `uid` already has its share.
  bool Enter(uid_t uid);
  void Leave(uid_t uid);

 private:
  std::size_t perUser_;
  std::mutex mutex_;
  std::map<uid_t, std::size_t> counts_;
};

class PipeServer {
 public:
  PipeServer(ServiceState& state, PipeServerOptions options);
  ~PipeServer() { Stop(); }
  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;

  // Listens and starts serving; false with the reason in `error` when the socket cannot be served.
  bool Start(std::string& error);
  // Stops accepting, ends every live and queued connection, stops a running capture and joins every thread.
  void Stop();

 private:
  using Connection = platform::pipe::Connection;
  void AcceptLoop();
  void Serve(const std::shared_ptr<Connection>& connection);
  // Takes the command block into `block`: its length, or nullopt when the client sent none in time, or is one
  // silent connection too many of its user.
  std::optional<std::size_t> ReceiveCommand(const Connection& connection, std::span<std::uint8_t> block);
  bool AddLive(const std::shared_ptr<Connection>& connection);
  void RemoveLive(const std::shared_ptr<Connection>& connection);
  void ShutdownLive();

  ServiceState& state_;
  PipeServerOptions options_;
  CommandHandlers handlers_;
  RequestQueue queue_;
  WorkerThreads workers_;
  std::optional<platform::pipe::Listener> listener_;
  SilentConnections silent_;
  RefusalLog refusals_;
  std::thread acceptThread_;

  std::mutex liveMutex_;
  std::set<std::shared_ptr<Connection>> live_;
  bool closing_ = false;
};

}  // namespace sarn::service
