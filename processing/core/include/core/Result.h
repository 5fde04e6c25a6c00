// A value, or the failure that stopped it: a component's result code by default, or any error type given.
#pragma once

#include <utility>
#include <variant>

namespace sarn::core {

template <typename T, typename Error = int>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  static Result Failure(Error error) { return Result(std::in_place_index<1>, std::move(error)); }
  // An error type other than the code converts implicitly, as it cannot be mistaken for a value.
  template <typename E = Error, typename = std::enable_if_t<!std::is_arithmetic_v<E>>>
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(state_); }

 private:
  template <std::size_t I, typename V>
  Result(std::in_place_index_t<I> index, V&& v) : state_(index, std::forward<V>(v)) {}
  std::variant<T, Error> state_;
};

}  // namespace sarn::core
