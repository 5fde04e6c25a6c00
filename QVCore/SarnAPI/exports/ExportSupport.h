// What every export shares: no exception leaves it, caller buffers are filled only when given, texts are refused
// whole when they do not fit, and the module's settings change under the state's lock.
#pragma once

#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "instance/CoreModule.h"
#include "instance/Registry.h"
#include "logging/Logger.h"
#include "state/BoundedText.h"

namespace sarn::core::exports {

using logging::Logger;

template <typename Result, typename Body>
Result Guarded(const char* routine, Result onException, Body body) {
  try {
    return body();
  } catch (const std::exception& error) {
    Logger::Error(std::string("$QVCore$ Exception Occurred in ") + routine + ": " + error.what());
  } catch (...) {
    Logger::Error(std::string("$QVCore$ Exception Occurred in ") + routine);
  }
  return onException;
}

template <typename Body>
void GuardedVoid(const char* routine, Body body) {
  Guarded(routine, 0, [&] {
    body();
    return 0;
  });
}

inline state::CoreState& State() { return instance::Module().state; }

// Runs `body` on the module state under its lock.
template <typename Body>
auto WithState(Body body) {
  std::lock_guard<std::mutex> hold(State().lock);
  return body(State());
}

// Copies `text` into `field`; NULL is ignored; a text longer than the field empties it with an error line.
template <std::size_t Width>
void AssignText(state::BoundedText<Width>& field, const char* text, const char* name) {
  if (text == nullptr) return;
  if (!field.Assign(text)) {
    field.Clear();
    Logger::Error(std::string("$QVCore$ ") + name + ": the text is longer than " +
                  std::to_string(Width - 1) + " characters and was refused");
  }
}

// The whole text with its zero into `out`; NULL `out` gives NULL and `nullLine`.
template <std::size_t Width>
char* CopyText(const state::BoundedText<Width>& field, char* out, const char* nullLine) {
  if (out == nullptr) {
    Logger::Error(nullLine);
    return nullptr;
  }
  const std::string_view text = field.View();
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

// The kept bytes into `out`; NULL `out` gives NULL and `nullLine`.
template <std::size_t Capacity>
unsigned char* CopyBytes(const state::ByteBuffer<Capacity>& buffer, unsigned char* out, const char* nullLine) {
  if (out == nullptr) {
    Logger::Error(nullLine);
    return nullptr;
  }
  const auto bytes = buffer.Bytes();
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return out;
}

// Stores `value` through `out` when given and returns it.
inline int StoreSize(int* out, int value) {
  if (out != nullptr) *out = value;
  return value;
}

}  // namespace sarn::core::exports
