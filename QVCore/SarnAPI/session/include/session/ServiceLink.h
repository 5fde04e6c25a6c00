// The session's exchanges with the capture service: status, capture and stop. The pipe client by default; tests
// replace single exchanges.
#pragma once

#include <functional>

#include "protocol/PipeRecords.h"
#include "protocol/ScannerStatusReply.h"

namespace sarn::core::session {

struct ServiceLink {
  std::function<int(ScannerStatusReply&)> status;       // "SCNISCON": 0 and the reply, or the client's code
  std::function<int(protocol::ImageReply&)> capture;    // "SCNCAPIMG": 0 and the reply, or the client's code
  std::function<int()> stop;                            // "SCNSTOPSCN": 0 once answered

  static ServiceLink Pipe();
};

// The link sessions use now.
ServiceLink CurrentLink();

// Replaces the link while alive; empty members keep the pipe's.
class ScopedServiceLink {
 public:
  explicit ScopedServiceLink(ServiceLink link);
  ~ScopedServiceLink();
  ScopedServiceLink(const ScopedServiceLink&) = delete;
  ScopedServiceLink& operator=(const ScopedServiceLink&) = delete;
};

}  // namespace sarn::core::session
