#pragma once

#include <string>
#include <vector>

#include "attitude/config/ConfigDefinitions.h"
#include "attitude/config/EnvironmentMgr.h"
#include "attitude/config/HIXConfig.h"
#include "attitude/spice/SPICEEnvironment.h"
#include "attitude/spice/SPICEWrapper.h"
#include "interface/reporting/ReportHelper.h"

namespace sims {
class HIX;
}

// Carries the attitude module's XML configuration into a new attitude
// module: every parameter (configured, or its default with a warning), the
// environment description of the configured objects and frames, and the
// integration values that select the mission dialect and tune the pointing
// request reader. Reports under the module "HIX".
class HixEnvironmentHandler : public ReportHelper {
public:
  using EnvironmentManager = simulator::EnvironmentMgr<sims::SPICEWrapper, sims::SPICEEnvironment>;
  using ParameterValues = std::vector<sims::ConfigDefinitions::ParameterValue_s>;

  explicit HixEnvironmentHandler(ReportHandler* handler);

  // The whole set-up; false after "Error initialising simulator:" with the cause.
  bool init(hixconfig::HIXConfig configuration, sims::HIX* module);
  // The steps of init; each throws std::runtime_error on failure.
  void initialiseHixParammeters(const hixconfig::HIXConfig& configuration, sims::HIX* module);
  ParameterValues getAllParameterValues(const hixconfig::HIXConfig& configuration, sims::HIX* module);
  void initialiseHixObjects(const hixconfig::HIXConfig& configuration);
  void initialiseHixFrames(const hixconfig::HIXConfig& configuration);
  void initialiseHixIntegrationValues(hixconfig::HIXConfig configuration, sims::HIX* module);
  bool setMission(const std::string& keyword, sims::HIX* module);

  EnvironmentManager* getEnvironmentMgr() { return &environmentMgr_; }

private:
  EnvironmentManager environmentMgr_;
};
