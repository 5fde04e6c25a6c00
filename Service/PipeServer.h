// The service's socket: accepts clients, reads each command block off the accepting thread, runs status and stop
// at once and queues the rest.
#pragma once

#include <chrono>
#include <cstddef>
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
  // Bounds each client part and each reply write; never a plug-in call.
  std::chrono::milliseconds ioTimeout{10000};
  // Past this many live connections the newest is closed.
  std::size_t maxLiveConnections = 255;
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
  bool AddLive(const std::shared_ptr<Connection>& connection);
  void RemoveLive(const std::shared_ptr<Connection>& connection);
  void ShutdownLive();

  ServiceState& state_;
  PipeServerOptions options_;
  CommandHandlers handlers_;
  RequestQueue queue_;
  WorkerThreads workers_;
  std::optional<platform::pipe::Listener> listener_;
  std::thread acceptThread_;

  std::mutex liveMutex_;
  std::set<std::shared_ptr<Connection>> live_;
  bool closing_ = false;
};

}  // namespace sarn::service
