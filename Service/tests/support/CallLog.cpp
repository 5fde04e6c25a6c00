#include "CallLog.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace sarn::service::testing {

CallLog CallLog::Read(const std::filesystem::path& path) {
  CallLog log;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    CallEntry entry;
    if (fields >> entry.library >> entry.call >> entry.instance >> entry.phase >> entry.nanoseconds) {
      log.entries_.push_back(entry);
    }
  }
  // Appends from several threads may land out of time order.
  std::stable_sort(log.entries_.begin(), log.entries_.end(),
                   [](const CallEntry& a, const CallEntry& b) { return a.nanoseconds < b.nanoseconds; });
  return log;
}

int CallLog::Count(const std::string& call, const std::string& phase) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const CallEntry& entry) {
    return entry.call == call && entry.phase == phase;
  }));
}

int CallLog::MostAtOnce(const std::string& call) const {
  int now = 0, most = 0;
  for (const auto& entry : entries_) {
    if (entry.call != call) continue;
    now += entry.phase == "enter" ? 1 : entry.phase == "leave" ? -1 : 0;
    most = std::max(most, now);
  }
  return most;
}

bool CallLog::Overlaps(const std::string& watched, const std::vector<std::string>& others) const {
  std::map<std::string, int> watchedOpen, othersOpen;
  for (const auto& entry : entries_) {
    const bool isWatched = entry.call == watched;
    const bool isOther = std::find(others.begin(), others.end(), entry.call) != others.end();
    if (!isWatched && !isOther) continue;
    int& open = isWatched ? watchedOpen[entry.library] : othersOpen[entry.library];
    if (entry.phase == "enter") {
      ++open;
      if (watchedOpen[entry.library] > 0 && othersOpen[entry.library] > 0) return true;
    } else if (entry.phase == "leave") {
      --open;
    }
  }
  return false;
}

std::vector<int> CallLog::Instances(const std::string& call) const {
  std::vector<int> instances;
  for (const auto& entry : entries_) {
    if (entry.call == call && entry.phase == "enter") instances.push_back(entry.instance);
  }
  return instances;
}

}  // namespace sarn::service::testing
