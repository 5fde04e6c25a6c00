// sarn-capture per mode against the fake core: what it prints, the core calls it causes and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ApiHarness.h"
#include "RunProgram.h"

namespace sarn::api::testing {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitStatus = -1;
  std::string output;
  std::string calls;  // the fake core's call log, without instance numbers
};

// "Name 12 rest" becomes "Name rest".
std::string WithoutInstance(const std::string& line) {
  const auto space = line.find(' ');
  if (space == std::string::npos) return line;
  auto end = space + 1;
  while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
  if (end == space + 1 || (end < line.size() && line[end] != ' ')) return line;
  return line.substr(0, space) + line.substr(end);
}

ProgramRun RunCapture(const fs::path& folder, const std::string& arguments, const std::string& environment = "") {
  const fs::path log = folder / "calls.log";
  const std::string command = "LD_LIBRARY_PATH='" + folder.string() + "' SARN_FAKE_CORE_LOG='" + log.string() +
                              "' " + environment + " '" + std::getenv("SARN_CAPTURE_PROGRAM") + "' " + arguments;
  const CommandRun ran = RunCommandLine(command);
  ProgramRun run;
  run.exitStatus = ran.exitStatus;
  run.output = ran.output;
  // Calls without their instance numbers, which depend on how often the core was loaded.
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) run.calls += WithoutInstance(line) + "\n";
  return run;
}

struct ModeCase {
  const char* name;
  std::string arguments;
  std::string environment;
  int exitStatus;
  std::vector<std::string> lines;  // each must appear in the output
  std::vector<std::string> calls;  // each must appear in the call log
};

TEST(CaptureProgramTest, EachModePrintsItsResults) {
  const std::string feature = "Feature: " + Base64Of(std::vector<unsigned char>(600, 'A')).substr(0, 64) +
                              "... (800 characters)";
  const ModeCase cases[] = {
      {"default uidai", "", "", 0,
       {"ScannerState: 0", "ScannerName: Fake sensor", "Capture: finger 2", "ErrorCode: 0", "Message: Success",
        "NFIQValue: 2", "SerialNumber: FAKE-SERIAL-01", "DataXML: DATA-XML", "TerminalID: public",
        "HmacXML: HMAC", "UIDAICertExpiryDate: 20301231"},
       {"SetDataRequestParameter 3", "SetFingerID 2", "IsGUIRequired 0"}},
      {"feature", "--mode feature --user alice --finger 7", "", 0, {feature}, {"SetUserID alice", "SetFingerID 7"}},
      {"accrual", "--mode accrual --save png --folder /tmp", "", 0,
       {"SavedImagePath: /fake/saved.png", "StringImage: SUlJ"}, {"SetGeneralizationMode 1", "SetSaveImageMode 2"}},
      {"encrypted", "--mode encrypted --session-id S1 --time-stamp T1", "", 0, {"Feature: RUVF"},
       {"SetDataRequestParameter 1", "SetAppSessionID S1 2"}},
      {"encrypted without session", "--mode encrypted", "", 1,
       {"ErrorCode: -504", "Message: Session ID is Empty"}, {}},
      {"npci", "--mode npci --demo '<Demo/>'", "", 0, {"DE63Data: DE63", "DE127PartialData: DE127", "CXSessionKey: CX-KEY"},
       {"SetDataRequestParameter 2", "SetDemoXML <Demo/>"}},
      {"best finger", "--mode bfd --finger 3", "", 0, {"BFDCaptureStatus: 0", "FormBFDXML", "DataXML: DATA-XML"},
       {"FormBFDEncryption 0,0,600,0,0,0,0,0,0,0"}},
      {"two finger", "--mode tfa --finger 3", "", 0, {"Capture: finger 3, attempt 1", "DataXML: DATA-XML"},
       {"FormTwoAuthentication A/600 none/0 0"}},
      {"window", "--gui --log 1", "", 0, {"ErrorCode: 0"}, {"IsGUIRequired 1", "SetCoreLogger 1"}},
      {"failed session", "", "SARN_FAKE_CORE_SESSION_RESULT=-851", 1,
       {"ErrorCode: -851", "Message: No scanner attached"}, {}},
      {"status only", "--status", "", 0, {"ScannerState: 0"}, {"GetConnectedDevice"}},
      {"status without scanner", "--status", "SARN_FAKE_CORE_CONNECTION=-851", 1, {"ScannerState: -851"}, {}},
      {"unknown mode", "--mode nope", "", 2, {"usage: sarn-capture"}, {}},
      {"bad finger list", "--finger 2,x", "", 2, {"usage: sarn-capture"}, {}},
      {"value missing", "--user", "", 2, {"usage: sarn-capture"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunCapture(PrepareApiFolder(), c.arguments, c.environment);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.output;
    for (const auto& line : c.lines) EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    for (const auto& call : c.calls) EXPECT_NE(run.calls.find(call), std::string::npos) << call << "\n" << run.calls;
  }
}

TEST(CaptureProgramTest, CertificateTextFileReachesTheCore) {
  const fs::path folder = PrepareApiFolder();
  const fs::path text = folder / "cert.txt";
  std::ofstream(text) << "CERTIFICATE TEXT";
  const ProgramRun run = RunCapture(folder, "--cert-text '" + text.string() + "'");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_NE(run.calls.find("certContent.cer"), std::string::npos) << run.calls;
  EXPECT_EQ(RunCapture(folder, "--cert a --cert-text '" + text.string() + "'").exitStatus, 2);
}

TEST(CaptureProgramTest, WithoutCoreTheCaptureReportsIt) {
  const fs::path folder = PrepareApiFolder(CoreKind::kNone);
  const ProgramRun run = RunCapture(folder, "");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.output.find("ScannerState: -1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("ErrorCode: -515"), std::string::npos) << run.output;
  EXPECT_EQ(RunCapture(folder, "--status").exitStatus, 1);
}

}  // namespace
}  // namespace sarn::api::testing
