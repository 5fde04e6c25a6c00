#include "session/ServiceLink.h"

#include <mutex>
#include <optional>

#include "pipe/PipeClient.h"

namespace sarn::core::session {
namespace {

std::mutex linkLock;
std::optional<ServiceLink> replaced;

}  // namespace

ServiceLink ServiceLink::Pipe() {
  ServiceLink link;
  link.status = [](ScannerStatusReply& reply) {
    const int code = pipe::ConnectToService("SCNISCON");
    reply = pipe::StatusCopy();
    return code;
  };
  link.capture = [](protocol::ImageReply& reply) {
    const int code = pipe::ConnectToService("SCNCAPIMG");
    if (code == 0) pipe::ImageCopy(reply);
    return code;
  };
  link.stop = [] { return pipe::ConnectToServiceStop("SCNSTOPSCN"); };
  return link;
}

ServiceLink CurrentLink() {
  std::lock_guard<std::mutex> hold(linkLock);
  ServiceLink link = ServiceLink::Pipe();
  if (replaced) {
    if (replaced->status) link.status = replaced->status;
    if (replaced->capture) link.capture = replaced->capture;
    if (replaced->stop) link.stop = replaced->stop;
  }
  return link;
}

ScopedServiceLink::ScopedServiceLink(ServiceLink link) {
  std::lock_guard<std::mutex> hold(linkLock);
  replaced = std::move(link);
}

ScopedServiceLink::~ScopedServiceLink() {
  std::lock_guard<std::mutex> hold(linkLock);
  replaced.reset();
}

}  // namespace sarn::core::session
