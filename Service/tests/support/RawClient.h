// A client that speaks the socket's protocol step by step, for the words and misbehaviours the core never uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pipe.h"

namespace sarn::service::testing {

class RawClient {
 public:
  explicit RawClient(const std::filesystem::path& socket);
  bool Connected() const { return connection_.has_value(); }

  // The command block of `word` (500 bytes, NUL-padded).
  bool SendWord(const std::string& word);
  bool SendBytes(std::span<const std::uint8_t> bytes);
  bool SendText(const std::string& text);
  // One message, at most `capacity` bytes kept; nullopt on failure.
  std::optional<std::vector<std::uint8_t>> Receive(std::size_t capacity = 256 * 1024);
  std::optional<std::string> ReceiveText();
  void Close() { connection_.reset(); }
  // True once the service has closed its end (waits for nothing).
  bool PeerClosed() const { return connection_ && connection_->PeerHungUp(std::chrono::milliseconds(0)); }

 private:
  std::optional<platform::pipe::Connection> connection_;
};

// One whole exchange: sends `word`, returns the first reply message.
std::optional<std::vector<std::uint8_t>> Ask(const std::filesystem::path& socket, const std::string& word);

}  // namespace sarn::service::testing
