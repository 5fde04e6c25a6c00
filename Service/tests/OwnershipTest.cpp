// Captures belong to the user who asked for them: on a socket every local user may reach, another user neither
// takes the image a capture left in the plug-in nor stops a capture. The other user is uid 65534, reached
// through setpriv, so these cases need root.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "ServiceTest.h"

namespace sarn::service::testing {
namespace {

namespace fs = std::filesystem;
using namespace protocol;

constexpr uid_t kOtherUser = 65534;

enum class Who { Root, Other };

class OwnershipTest : public ServiceTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "running a client as uid 65534 needs root";
    if (std::system("setpriv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "setpriv is not installed";
    // A folder every user may pass through, outside the test's private tree.
    char stem[] = "/tmp/sarn-shared-XXXXXX";
    ASSERT_NE(mkdtemp(stem), nullptr);
    shared_ = stem;
    ASSERT_EQ(chmod(shared_.c_str(), 0755), 0);
    socket_ = shared_ / "run" / "FPScanner";
  }
  void TearDown() override {
    ServiceTest::TearDown();
    if (!shared_.empty()) {
      std::error_code ignored;
      fs::remove_all(shared_, ignored);
    }
  }
  void StartShared(const std::string& extraScript) {
    ServiceSetup setup;
    setup.script = kReadyScanner + extraScript;
    setup.environment = {"FPSCANNER_SOCKET=" + socket_.string(), "SARN_TEST_SHARED_SOCKET=1"};
    StartService(setup, false);
    ASSERT_EQ(fs::status(socket_).permissions() & fs::perms::all, fs::perms(0666));
    ASSERT_TRUE(WaitUntil([&] {
      const auto reply = Ask(socket_, "SCNISCON");
      ScannerStatusReply status{};
      return reply && DecodeStatusReply(*reply, status) && status.connectionState == 0;
    })) << service_->LogText();
    ASSERT_EQ(Answer(Who::Other, "SCNISCON").rfind("no answer", 0), std::string::npos) << "the other user is kept out";
  }
  // One exchange by `who`, as the helper program prints it.
  std::string Answer(Who who, const std::string& word) const {
    std::string command = who == Who::Other ? "setpriv --reuid=" + std::to_string(kOtherUser) + " --regid=" +
                                                  std::to_string(kOtherUser) + " --clear-groups -- "
                                            : std::string();
    command += std::string("'") + SARN_TEST_RAW_ASK + "' '" + socket_.string() + "' " + word + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
      pclose(pipe);
    }
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  }
  std::string StatusOf(Who who, const std::string& word) const {
    const std::string answer = Answer(who, word);
    return answer.substr(0, answer.find(" width"));
  }

  fs::path shared_, socket_;
};

TEST_F(OwnershipTest, TheCurrentImageGoesOnlyToItsCapturerOrRoot) {
  StartShared("");
  struct Step {
    Who who;
    const char* word;
    std::string expected;
  };
  const std::string refused = "status " + std::to_string(kImageRefused);
  const std::vector<Step> steps = {
      {Who::Other, "SCNGETIMG", refused},  // no capture yet: nothing of the other user's
      {Who::Root, "SCNCAPIMG", "status 0"},
      {Who::Other, "SCNGETIMG", refused},
      {Who::Root, "SCNGETIMG", "status 0"},
      {Who::Other, "SCNCAPIMG", "status 0"},
      {Who::Other, "SCNGETIMG", "status 0"},
      {Who::Root, "SCNGETIMG", "status 0"},  // root may take any
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(StatusOf(steps[i].who, steps[i].word), steps[i].expected) << "step " << i;
  }
  // Root's capture makes the image root's again; a refusal carries nothing of it.
  EXPECT_EQ(StatusOf(Who::Root, "SCNCAPIMG"), "status 0");
  EXPECT_EQ(Answer(Who::Other, "SCNGETIMG"), refused + " width 0 height 0 template 0 nonzero 0");
  EXPECT_NE(service_->LogText().find("may not take the image"), std::string::npos);
}

TEST_F(OwnershipTest, OnlyItsOwnerOrRootStopsACapture) {
  StartShared("capture_ms=60000\nstop_result=21\n");
  struct Case {
    Who owner, stopper;
    const char* reply;
  };
  const std::vector<Case> cases = {
      {Who::Root, Who::Other, "SCNCAPNOTST"},
      {Who::Other, Who::Other, "SCNSTOPSCS"},
      {Who::Root, Who::Root, "SCNSTOPSCS"},
      {Who::Other, Who::Root, "SCNSTOPSCS"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const Case& c = cases[i];
    const int started = Calls().Count("StartImageCaptureProcess");
    auto capture = std::async(std::launch::async, [&] { return StatusOf(c.owner, "SCNCAPIMG"); });
    ASSERT_TRUE(WaitUntil([&] { return Calls().Count("StartImageCaptureProcess") > started; }));
    const int stops = Calls().Count("StopScannerProcess");
    EXPECT_EQ(Answer(c.stopper, "SCNSTOPSCN"), c.reply);
    if (std::string(c.reply) == "SCNCAPNOTST") {
      EXPECT_EQ(Calls().Count("StopScannerProcess"), stops) << "a refused stop reached the plug-in";
      EXPECT_EQ(Answer(Who::Root, "SCNSTOPSCN"), "SCNSTOPSCS");  // ends it for the next case
    }
    ASSERT_EQ(capture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(capture.get(), "status " + std::to_string(kCaptureFailed));
  }
  EXPECT_NE(service_->LogText().find("may not stop a capture"), std::string::npos);
}

}  // namespace
}  // namespace sarn::service::testing
