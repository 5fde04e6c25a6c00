// A value or an error that names the option or line at fault.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace fpgen {

struct Error {
  std::string subject;  // the option ("--width") or place ("line 3") at fault
  std::string message;  // what is wrong with it
  std::string Text() const { return subject.empty() ? message : subject + ": " + message; }
};

template <typename T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace fpgen
