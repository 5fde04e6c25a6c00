// A capture service the demo starts and stops: SarnSvc run as a child with the demo's environment.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace sarn::demo {

class ServiceRun {
 public:
  ServiceRun() = default;
  ~ServiceRun();
  ServiceRun(const ServiceRun&) = delete;
  ServiceRun& operator=(const ServiceRun&) = delete;

  // Starts `program` with the process's environment, bound to end (SIGTERM) when the calling thread's process
  // ends; false with `error` set when it could not be started. Call it from the thread that outlives the service.
  bool Start(const std::filesystem::path& program, std::string& error);
  // Polls `ready` until it holds (true), the service ends, or `bound` has passed (false).
  bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds bound);
  // SIGTERM, then waits up to `bound` for the exit; the exit status, or -1 when it had to be killed.
  int Stop(std::chrono::milliseconds bound);

  pid_t Pid() const { return pid_; }

 private:
  bool Ended();
  pid_t pid_ = -1;
  int status_ = 0;
};

}  // namespace sarn::demo
