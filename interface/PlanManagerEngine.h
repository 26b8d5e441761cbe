#pragma once

#include <string>

#include "interface/ReportHelper.h"

class AppConfiguration;
class ReportHandler;

// Conductor of one simulation: takes the session, checks it and creates the
// engines it asks for. Reports under the module "QENT".
class PlanManagerEngine : public ReportHelper {
public:
  using ExternalCallback = int (*)(std::string);

  explicit PlanManagerEngine(ReportHandler& handler);

  void logStartupHeader();
  int initConfigInterface(AppConfiguration* configuration);
  // Checks the session's time steps: 0, or -1 after reporting why.
  int validateConfiguration();
  void setExternalContraintCallback(ExternalCallback const& callback) { extConstraintCallback_ = callback; }
  // Creates the engines the session asks for: 0, or -1 after reporting why.
  int initSimulator(bool attitude, bool environment, bool instrument);

  static std::string getQentVersion();
  static std::string getHixVersion();
  static std::string getYrkVersion();

private:
  AppConfiguration* appConfig_ = nullptr;
  ExternalCallback extConstraintCallback_ = nullptr;
};
