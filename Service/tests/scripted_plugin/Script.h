// The scripted test plug-in's script: "key=value" lines read from the file named by $SARN_SCRIPTED_PLUGIN,
// re-read at every call so that a test changes the plug-in's behaviour (and its scanner's presence) while the
// service runs. Missing keys take their defaults.
#pragma once

#include <map>
#include <string>

namespace sarn::scripted {

class Script {
 public:
  static Script Load();  // the current script (empty when there is none)

  int Int(const std::string& key, int fallback) const;
  std::string Text(const std::string& key, const std::string& fallback = "") const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }

 private:
  static Script Read(const char* path);
  std::map<std::string, std::string> values_;
};

// Appends "<library> <call> <instance> <enter|leave> <monotonic ns>" to $SARN_SCRIPTED_PLUGIN_LOG, when set.
void LogCall(const char* call, int instance, const char* phase);

}  // namespace sarn::scripted
