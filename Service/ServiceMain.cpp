#include "logging/Logger.h"

int main() {
  sarn::logging::Logger::SetMask(9);
  sarn::logging::Logger::Info("$WinService$ The capture service has nothing to serve yet");
  return 0;
}
