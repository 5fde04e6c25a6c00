// The fixture of the tests against the fake core: a fresh script and call log per test, and readers of the log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiHarness.h"
#include "FakeCoreControl.h"

namespace sarn::api::testing {

class FakeCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakecore::ResetScript();
    fakecore::ClearCalls();
    fakecore::ResetInstances();
    boxesBefore_ = ApiLibrary::Boxes().size();
  }

  static int Count(const std::string& prefix) { return fakecore::CountCalls(prefix); }
  static bool Called(const std::string& prefix) { return Count(prefix) > 0; }

  // The argument text of the last call to `name` (after its instance number), or "<none>".
  static std::string LastArgument(const std::string& name) {
    std::string found = "<none>";
    for (const auto& call : fakecore::Calls()) {
      if (call.rfind(name + " ", 0) != 0) continue;
      const std::string rest = call.substr(name.size() + 1);
      const auto space = rest.find(' ');
      found = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    return found;
  }

  // Position of the first call starting with `prefix`, or -1.
  static int IndexOf(const std::string& prefix) {
    const auto calls = fakecore::Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  }

  // Boxes shown since the test began.
  std::vector<Box> NewBoxes() const {
    auto boxes = ApiLibrary::Boxes();
    boxes.erase(boxes.begin(), boxes.begin() + static_cast<long>(std::min(boxesBefore_, boxes.size())));
    return boxes;
  }

  static Box BoxOf(int code) {
    const bool information = code == -508 || code == -509 || code == -515;
    return {information ? "information" : "plain", "SARN_API", SarnApiMessage(code)};
  }

 private:
  std::size_t boxesBefore_ = 0;
};

}  // namespace sarn::api::testing
