// The service manager the capture service installs itself with (systemd), and the foreground dispatcher that
// runs it when it is started without a switch.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sarn::platform::service {

// What installation and removal need of a service manager; tests replace it.
class ServiceManager {
 public:
  virtual ~ServiceManager() = default;
  // Creates the unit file `name` holding `text`; fails when it exists. `error` gets the errno.
  virtual bool CreateUnit(const std::string& name, const std::string& text, int& error) = 0;
  virtual bool UnitExists(const std::string& name) = 0;
  virtual bool RemoveUnit(const std::string& name, int& error) = 0;
  // Runs the manager's control program with `arguments`; its exit status, or -1 when it could not run.
  virtual int Control(const std::vector<std::string>& arguments) = 0;
};

// systemd: unit files in `unitFolder`, control through `systemctl` run with execv (no shell).
class SystemdManager : public ServiceManager {
 public:
  SystemdManager(std::filesystem::path unitFolder, std::filesystem::path systemctl)
      : unitFolder_(std::move(unitFolder)), systemctl_(std::move(systemctl)) {}
  bool CreateUnit(const std::string& name, const std::string& text, int& error) override;
  bool UnitExists(const std::string& name) override;
  bool RemoveUnit(const std::string& name, int& error) override;
  int Control(const std::vector<std::string>& arguments) override;

 private:
  std::filesystem::path unitFolder_;
  std::filesystem::path systemctl_;
};

// /etc/systemd/system and /usr/bin/systemctl, or $SARN_SYSTEMD_UNIT_DIR and $SARN_SYSTEMCTL when set.
std::unique_ptr<ServiceManager> DefaultServiceManager();

// The unit file of a notify-type service that runs `program`, started with the system, not restarted. Nullopt
// when the path holds a control character.
std::optional<std::string> UnitText(std::string_view description, const std::filesystem::path& program);

// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread; call before any thread starts, so every thread
// inherits the mask and only the dispatcher takes them.
void BlockStopSignals();

// Runs `serviceMain` on its own thread, then waits for SIGTERM or SIGINT (SIGHUP is ignored) and calls `stop`
// once; joins the service thread and returns. `serviceMain` may end the wait early with RequestStop.
void RunForeground(const std::function<void()>& serviceMain, const std::function<void()>& stop);

// Ends a RunForeground wait as a stop signal would.
void RequestStop();

// Tells a supervising service manager that the service is ready: "READY=1" to $NOTIFY_SOCKET, when set.
bool NotifyReady();

}  // namespace sarn::platform::service
