#include "RawClient.h"

#include "protocol/PipeCodec.h"

namespace sarn::service::testing {

RawClient::RawClient(const std::filesystem::path& socket) {
  auto result = platform::pipe::Connect(socket);
  if (result.connection) {
    connection_ = std::move(result.connection);
    connection_->SetTimeout(std::chrono::seconds(10));
  }
}

bool RawClient::SendWord(const std::string& word) {
  const auto block = protocol::EncodeCommandBlock(word);
  return block && SendBytes(*block);
}

bool RawClient::SendBytes(std::span<const std::uint8_t> bytes) { return connection_ && connection_->Send(bytes); }

bool RawClient::SendText(const std::string& text) { return connection_ && connection_->Send(text); }

std::optional<std::vector<std::uint8_t>> RawClient::Receive(std::size_t capacity) {
  if (!connection_) return std::nullopt;
  std::vector<std::uint8_t> buffer(capacity);
  const auto length = connection_->Receive(buffer);
  if (!length) return std::nullopt;
  buffer.resize(std::min(*length, capacity));
  return buffer;
}

std::optional<std::string> RawClient::ReceiveText() {
  const auto bytes = Receive();
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::uint8_t>> Ask(const std::filesystem::path& socket, const std::string& word) {
  RawClient client(socket);
  if (!client.SendWord(word)) return std::nullopt;
  return client.Receive();
}

}  // namespace sarn::service::testing
