#include "protocol/PipeWords.h"

#include <array>
#include <utility>

namespace sarn::protocol {

Command ParseCommand(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, Command>, 8> kTable{{
      {words::kStatus, Command::Status},
      {words::kCapture, Command::Capture},
      {words::kPreview, Command::Preview},
      {words::kStop, Command::Stop},
      {words::kWrite, Command::Write},
      {words::kRead, Command::Read},
      {words::kDelete, Command::Delete},
      {words::kGetImage, Command::GetImage},
  }};
  for (const auto& [word, command] : kTable) {
    if (word == text) return command;
  }
  return Command::Invalid;
}

bool RunsAtOnce(Command command) { return command == Command::Status || command == Command::Stop; }

}  // namespace sarn::protocol
