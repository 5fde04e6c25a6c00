// The scripted plug-in's call log, read back: who called what, on which instance, when.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sarn::service::testing {

struct CallEntry {
  std::string library;
  std::string call;
  int instance = 0;
  std::string phase;  // "enter", "leave" or "value"
  std::int64_t nanoseconds = 0;
};

class CallLog {
 public:
  static CallLog Read(const std::filesystem::path& path);

  int Count(const std::string& call, const std::string& phase = "enter") const;
  // The largest number of `call`s in progress at one moment.
  int MostAtOnce(const std::string& call) const;
  // True when a call to `watched` was in progress while any call in `others` was, on one library.
  bool Overlaps(const std::string& watched, const std::vector<std::string>& others) const;
  // Instances `call` was entered with, in order.
  std::vector<int> Instances(const std::string& call) const;
  bool Has(const std::string& call) const { return Count(call) > 0; }
  const std::vector<CallEntry>& Entries() const { return entries_; }

 private:
  std::vector<CallEntry> entries_;
};

}  // namespace sarn::service::testing
