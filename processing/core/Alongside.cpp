#include "core/Alongside.h"

#include <exception>
#include <system_error>
#include <thread>

#include "core/RowBands.h"

namespace sarn::core {

void RunAlongside(const std::function<void()>& side, const std::function<void()>& main) {
  std::exception_ptr sideFailure;
  std::thread thread;
  try {
    thread = std::thread([&] {
      try {
        const BesideBands beside(SharedRowBands());
        side();
      } catch (...) {
        sideFailure = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    main();
    side();
    return;
  }
  std::exception_ptr mainFailure;
  try {
    main();
  } catch (...) {
    mainFailure = std::current_exception();
  }
  thread.join();
  if (mainFailure) std::rethrow_exception(mainFailure);
  if (sideFailure) std::rethrow_exception(sideFailure);
}

}  // namespace sarn::core
