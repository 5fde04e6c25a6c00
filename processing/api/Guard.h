// No exception leaves the processing API: each is caught, logged after "Exception Occurred in" with the entry
// point's name, and turned into a code.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "logging/Logger.h"
#include "processing/ProcessingApi.h"

namespace sarn::processing::api {

template <typename Body>
int Guarded(const char* routine, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    logging::Logger::Error(std::string("Exception Occurred in ") + routine);
    return kCxNoMemory;
  } catch (...) {
    logging::Logger::Error(std::string("Exception Occurred in ") + routine);
    return kCxFailed;
  }
}

}  // namespace sarn::processing::api
