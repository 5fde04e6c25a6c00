// A value or an error that names the option or line at fault.
#pragma once

#include <string>

#include "core/Result.h"

namespace fpgen {

struct Error {
  std::string subject;  // the option ("--width") or place ("line 3") at fault
  std::string message;  // what is wrong with it
  std::string Text() const { return subject.empty() ? message : subject + ": " + message; }
};

template <typename T>
using Result = sarn::core::Result<T, Error>;

}  // namespace fpgen
