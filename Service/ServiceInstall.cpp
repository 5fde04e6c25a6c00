// Installation and removal of the service through the service manager.
#include "ServiceFrame.h"
#include "logging/Logger.h"

namespace sarn::service {

using logging::Logger;

namespace {

const std::string kUnitName = std::string(kServiceName) + ".service";

int Control(platform::service::ServiceManager& manager, std::initializer_list<std::string> arguments) {
  return manager.Control(std::vector<std::string>(arguments));
}

}  // namespace

void InstallService(platform::service::ServiceManager& manager, const std::filesystem::path& program) {
  const auto text = platform::service::UnitText(kServiceName, program);
  if (!text) {
    Logger::Error("Failed to create service: the program path holds a control character");
    return;
  }
  int error = 0;
  if (!manager.CreateUnit(kUnitName, *text, error)) {
    Logger::Error(Logger::Format("Failed to create service %s, error code = %d", kServiceName, error));
    return;
  }
  Logger::Info("Service Installed Successfully...");
  Control(manager, {"daemon-reload"});
  Control(manager, {"enable", kUnitName});
  const int started = Control(manager, {"start", kUnitName});
  if (started == 0) {
    Logger::Info("Started the installed Service successfully...");
  } else {
    Logger::Error(Logger::Format("Unable to start the installed Service, error code = %d", started));
  }
  Logger::Info("Close the Service Manager Handle...");
}

void UninstallService(platform::service::ServiceManager& manager) {
  if (!manager.UnitExists(kUnitName)) {
    Logger::Error("OpenService failed, error code = 2");
    return;
  }
  Logger::Info("Sucessfully opened the service which is to be deleted...");
  const int stopped = Control(manager, {"stop", kUnitName});
  if (stopped == 0) {
    Logger::Info("Sucessfully stoped the service which is to be deleted...");
  } else {
    Logger::Error(Logger::Format("Unable to Stop the service which is to be deleted = %d", stopped));
  }
  Control(manager, {"disable", kUnitName});
  Logger::Info("Deleting the service which is to be deleted...");
  int error = 0;
  if (manager.RemoveUnit(kUnitName, error)) {
    Logger::Info("Successfully Removed the Service");
  } else {
    Logger::Error(Logger::Format("Failed to delete service %s", kServiceName));
  }
  Control(manager, {"daemon-reload"});
  Logger::Info("Sucessfully closed the serive handle...");
}

}  // namespace sarn::service
