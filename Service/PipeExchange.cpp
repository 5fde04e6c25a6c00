// Sending replies and taking client parts, with the service's failure traces.
#include <cerrno>

#include "CommandHandlers.h"
#include "logging/Logger.h"
#include "protocol/PipeCodec.h"

namespace sarn::service {

using logging::Logger;

bool SendReply(const platform::pipe::Connection& connection, std::span<const std::uint8_t> bytes) {
  if (connection.Send(bytes)) return true;
  Logger::Error(Logger::Format("WriteFile to pipe failed w/err 0x%08lx", static_cast<unsigned long>(errno)));
  return false;
}

bool SendReply(const platform::pipe::Connection& connection, std::string_view text) {
  return SendReply(connection, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                            text.size()));
}

bool ReceiveRecord(const platform::pipe::Connection& connection, std::span<std::uint8_t> record) {
  const auto length = connection.Receive(record);
  if (!length) {
    Logger::Error(Logger::Format("$WinService$ ReadFile from pipe failed w/err 0x%08lx",
                                 static_cast<unsigned long>(errno)));
    return false;
  }
  if (*length != record.size()) {
    Logger::Error(Logger::Format("$WinService$ a record of %zu bytes came where %zu belong", *length, record.size()));
    return false;
  }
  return true;
}

std::optional<std::string> ReceiveText(const platform::pipe::Connection& connection, std::size_t limit) {
  std::vector<std::uint8_t> buffer(limit + 1, 0);
  const auto length = connection.Receive(std::span(buffer).first(limit));
  if (!length) {
    Logger::Error(Logger::Format("$WinService$ ReadFile from pipe failed w/err 0x%08lx",
                                 static_cast<unsigned long>(errno)));
    return std::nullopt;
  }
  return protocol::TextOf(buffer, std::min(*length, limit));
}

}  // namespace sarn::service
