// The service frame: command line, installation and removal through a replaced service manager, and the
// foreground run's signals.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "ServiceFrame.h"
#include "ServiceTest.h"
#include "platform/service.h"

namespace sarn::service {
namespace {

using testing::ServiceSetup;

TEST(CommandLine, OnlyASingleSwitchInstallsOrRemoves) {
  const std::vector<std::pair<std::vector<std::string>, ServiceAction>> cases = {
      {{"-i"}, ServiceAction::Install},   {{"-I"}, ServiceAction::Install},
      {{"-u"}, ServiceAction::Uninstall}, {{"-U"}, ServiceAction::Uninstall},
      {{}, ServiceAction::Run},           {{"-i", "-u"}, ServiceAction::Run},
      {{"-x"}, ServiceAction::Run},       {{"i"}, ServiceAction::Run},
      {{"-in"}, ServiceAction::Run},
  };
  for (const auto& [arguments, action] : cases) {
    EXPECT_EQ(ActionFor(arguments), action) << (arguments.empty() ? "(none)" : arguments[0]);
  }
}

// Records what installation and removal ask of the manager.
class RecordingManager : public platform::service::ServiceManager {
 public:
  bool CreateUnit(const std::string& name, const std::string& text, int& error) override {
    if (units.count(name) != 0) {
      error = EEXIST;
      return false;
    }
    units[name] = text;
    return true;
  }
  bool UnitExists(const std::string& name) override { return units.count(name) != 0; }
  bool RemoveUnit(const std::string& name, int&) override { return units.erase(name) == 1; }
  int Control(const std::vector<std::string>& arguments) override {
    calls.push_back(arguments);
    return arguments[0] == failing ? 5 : 0;
  }

  std::map<std::string, std::string> units;
  std::vector<std::vector<std::string>> calls;
  std::string failing;
};

using Calls = std::vector<std::vector<std::string>>;
const std::string kUnit = "TalvenicMorvaneService.service";

TEST(Install, WritesTheUnitThenReloadsEnablesAndStarts) {
  RecordingManager manager;
  InstallService(manager, "/opt/kit/bin/SarnSvc");
  ASSERT_EQ(manager.units.count(kUnit), 1u);
  EXPECT_EQ(manager.units[kUnit],
            "[Unit]\nDescription=TalvenicMorvaneService\n\n[Service]\nType=notify\n"
            "ExecStart=\"/opt/kit/bin/SarnSvc\"\n\n[Install]\nWantedBy=multi-user.target\n");
  EXPECT_EQ(manager.calls, (Calls{{"daemon-reload"}, {"enable", kUnit}, {"start", kUnit}}));
}

TEST(Install, AnExistingUnitStartsNothing) {
  RecordingManager manager;
  manager.units[kUnit] = "old";
  InstallService(manager, "/opt/kit/bin/SarnSvc");
  EXPECT_EQ(manager.units[kUnit], "old");
  EXPECT_TRUE(manager.calls.empty());
}

TEST(Install, RefusesAPathWithControlCharacters) {
  RecordingManager manager;
  InstallService(manager, "/opt/kit\n[Service]/SarnSvc");
  EXPECT_TRUE(manager.units.empty());
  EXPECT_TRUE(manager.calls.empty());
}

TEST(UnitText, EscapesWhatSystemdWouldExpand) {
  const auto text = platform::service::UnitText("S", "/opt/a b/50%/$HOME/q\"\\x");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("ExecStart=\"/opt/a b/50%%/$$HOME/q\\\"\\\\x\"\n"), std::string::npos) << *text;
}

TEST(Uninstall, StopsDisablesRemovesAndReloads) {
  RecordingManager manager;
  manager.units[kUnit] = "unit";
  UninstallService(manager);
  EXPECT_TRUE(manager.units.empty());
  EXPECT_EQ(manager.calls, (Calls{{"stop", kUnit}, {"disable", kUnit}, {"daemon-reload"}}));
}

TEST(Uninstall, GoesOnWhenTheStopFails) {
  RecordingManager manager;
  manager.units[kUnit] = "unit";
  manager.failing = "stop";
  UninstallService(manager);
  EXPECT_TRUE(manager.units.empty());
  EXPECT_EQ(manager.calls.size(), 3u);
}

TEST(Uninstall, WithoutAUnitDoesNothing) {
  RecordingManager manager;
  UninstallService(manager);
  EXPECT_TRUE(manager.calls.empty());
}

// The systemd manager itself, with its folder and control program replaced.
TEST(SystemdManager, CreatesUnitsExclusivelyAndRunsTheControlProgramWithoutAShell) {
  const auto folder = testing::FreshFolder("units");
  const auto script = folder / "systemctl";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> " << (folder / "args").string()
        << "; done\necho >> " << (folder / "args").string() << "\nexit 3\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  platform::service::SystemdManager manager(folder, script);
  int error = 0;
  ASSERT_TRUE(manager.CreateUnit("x.service", "text", error));
  EXPECT_FALSE(manager.CreateUnit("x.service", "other", error));
  EXPECT_EQ(error, EEXIST);
  EXPECT_EQ(std::filesystem::status(folder / "x.service").permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
  std::filesystem::create_symlink(folder / "elsewhere", folder / "y.service");
  EXPECT_FALSE(manager.CreateUnit("y.service", "text", error));
  EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
  EXPECT_EQ(manager.Control({"start", "a b;c"}), 3);
  std::ifstream in(folder / "args");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "start|a b;c|");
  EXPECT_TRUE(manager.RemoveUnit("x.service", error));
  EXPECT_FALSE(manager.UnitExists("x.service"));
}

class ForegroundTest : public testing::ServiceTest {};

TEST_F(ForegroundTest, ListensWhenReadyAndEndsWithZeroOnEachStopSignal) {
  for (const int signal : {SIGTERM, SIGINT}) {
    ServiceSetup setup;
    setup.script = "present=0\n";
    StartService(setup, false);
    // READY=1 came: the socket answers at once.
    ASSERT_TRUE(service_->Status().has_value());
    kill(service_->Pid(), SIGHUP);  // ignored
    ASSERT_TRUE(service_->Status().has_value());
    EXPECT_EQ(service_->Stop(signal), 0);
  }
}

TEST_F(ForegroundTest, StopDuringACaptureEndsPromptlyAndFailsTheClientsRead) {
  StartReady("capture_ms=60000\nstop_result=21\n");
  testing::RawClient client(Socket());
  ASSERT_TRUE(client.SendWord("SCNCAPIMG"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Calls().Has("StartImageCaptureProcess") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(service_->Stop(), 0);
  EXPECT_FALSE(client.Receive().has_value());
  EXPECT_FALSE(Calls().Has("FinalizeScanner"));  // the active instance stays as it is
}

TEST_F(ForegroundTest, ASecondServiceOnTheSamePathEnds) {
  ServiceSetup setup;
  setup.script = "present=0\n";
  StartService(setup, false);
  // A second copy pointed at the first one's socket.
  testing::ServiceSetup second;
  second.script = "present=0\n";
  second.environment = {"FPSCANNER_SOCKET=" + Socket().string()};
  second.captureStderr = true;
  testing::ServiceProcess other(second);
  EXPECT_FALSE(other.Start());  // it never reports ready
  EXPECT_EQ(other.Stop(), 1);
  EXPECT_NE(other.StderrText().find("another service already serves this socket"), std::string::npos);
  EXPECT_NE(other.LogText().find("another service already serves this socket"), std::string::npos);
  EXPECT_TRUE(service_->Status().has_value());
}

// A log folder that is a link, or a temporary folder other users may write, is refused: nothing reaches what
// they point at, and the refusal is told once on stderr and in the system folder's log, where the lines go.
TEST_F(ForegroundTest, RefusedLogFoldersAreToldAndNeverWrittenThrough) {
  struct Case {
    const char* name;
    bool linkedLogFolder;  // else a 1777 temporary folder holding another user's log folder
  };
  for (const Case c : {Case{"a linked log folder", true}, Case{"a temporary folder open to all", false}}) {
    SCOPED_TRACE(c.name);
    const auto folder = testing::FreshFolder("refusedlog");
    const auto temp = folder / "temp", target = folder / "target", system = folder / "system";
    std::filesystem::create_directories(temp);
    std::filesystem::create_directories(target);
    if (c.linkedLogFolder) {
      std::filesystem::create_directory_symlink(target, temp / "Talvenic Morvane");
    } else {
      ASSERT_EQ(chmod(temp.c_str(), 01777), 0);
      std::filesystem::create_directory_symlink(target, temp / "Talvenic Morvane");
      if (geteuid() == 0) {
        std::filesystem::remove(temp / "Talvenic Morvane");
        std::filesystem::create_directories(temp / "Talvenic Morvane");
        ASSERT_EQ(chown((temp / "Talvenic Morvane").c_str(), 65534, 65534), 0);
      }
    }
    testing::ServiceSetup setup;
    setup.script = "present=0\n";
    setup.environment = {"SARN_TEMP_DIR=" + temp.string(), "SARN_SYSTEM_DIR=" + system.string()};
    setup.captureStderr = true;
    testing::ServiceProcess service(setup);
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.Status().has_value());
    EXPECT_EQ(service.Stop(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(target));
    if (!c.linkedLogFolder && geteuid() == 0) {
      EXPECT_TRUE(std::filesystem::is_empty(temp / "Talvenic Morvane"));
    }
    const std::string err = service.StderrText();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("the log folder is refused"), std::string::npos) << err;
    std::ifstream in(system / "Talvenic Morvane" / "Morvane Service" / "Morvane.LOG");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (c.linkedLogFolder) {
      EXPECT_NE(log.find("the log folder is refused"), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find("Main function started"), std::string::npos) << "the lines go to the system folder";
    }
  }
}

// A socket it cannot serve ends the service with 1 and the reason on stderr.
TEST_F(ForegroundTest, ASocketThatCannotBeServedEndsWithItsReason) {
  const auto folder = testing::FreshFolder("unservable");
  { std::ofstream(folder / "plain") << "x"; }
  struct Case {
    std::string socket;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {(folder / std::string(120, 'p')).string(), "longer than a socket address holds"},
      {(folder / "plain" / "FPScanner").string(), "not a folder"},
  };
  for (const auto& c : cases) {
    testing::ServiceSetup setup;
    setup.script = "present=0\n";
    setup.environment = {"FPSCANNER_SOCKET=" + c.socket};
    setup.captureStderr = true;
    testing::ServiceProcess service(setup);
    EXPECT_FALSE(service.Start());
    EXPECT_EQ(service.Stop(), 1);
    const std::string text = service.StderrText();
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(text.find(c.socket), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace sarn::service

namespace sarn::service {
namespace {

// The program itself with "-i" and "-u", its unit folder and control program replaced through the environment.
class InstallProgramTest : public ::testing::Test {
 protected:
  int Run(const std::string& argument) {
    const std::string command = "SARN_SYSTEMD_UNIT_DIR='" + units_.string() + "' SARN_SYSTEMCTL='" +
                                systemctl_.string() + "' SARN_TEMP_DIR='" + units_.string() + "' '" +
                                program_.string() + "' " + argument;
    return std::system(command.c_str());
  }
  std::vector<std::string> ControlCalls() {
    std::ifstream in(calls_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void SetUp() override {
    folder_ = testing::FreshFolder("install");
    units_ = folder_ / "units";
    std::filesystem::create_directories(units_);
    program_ = folder_ / "bin" / "SarnSvc";
    std::filesystem::create_directories(program_.parent_path());
    std::filesystem::copy_file(SARN_TEST_SERVICE_PROGRAM_PATH, program_);
    systemctl_ = folder_ / "systemctl";
    calls_ = folder_ / "calls";
    {
      std::ofstream out(systemctl_);
      out << "#!/bin/sh\necho \"$*\" >> '" << calls_.string() << "'\n[ \"$1\" = stop ] && exit 5\nexit 0\n";
    }
    std::filesystem::permissions(systemctl_, std::filesystem::perms::owner_all);
  }
  std::filesystem::path folder_, units_, program_, systemctl_, calls_;
};

TEST_F(InstallProgramTest, InstallsAndRemovesItsOwnUnit) {
  EXPECT_EQ(Run("-I"), 0);
  const auto unit = units_ / "TalvenicMorvaneService.service";
  std::ifstream in(unit);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ExecStart=\"" + program_.string() + "\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Type=notify\n"), std::string::npos);
  EXPECT_EQ(ControlCalls(), (std::vector<std::string>{"daemon-reload", "enable TalvenicMorvaneService.service",
                                                      "start TalvenicMorvaneService.service"}));
  EXPECT_EQ(Run("-i"), 0);  // exists: nothing more is run
  EXPECT_EQ(ControlCalls().size(), 3u);

  EXPECT_EQ(Run("-u"), 0);  // the stop fails; removal goes on
  EXPECT_FALSE(std::filesystem::exists(unit));
  const auto calls = ControlCalls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[3], "stop TalvenicMorvaneService.service");
  EXPECT_EQ(calls[4], "disable TalvenicMorvaneService.service");
  EXPECT_EQ(calls[5], "daemon-reload");
}

}  // namespace
}  // namespace sarn::service
