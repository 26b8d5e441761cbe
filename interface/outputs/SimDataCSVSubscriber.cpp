#include "interface/outputs/SimDataCSVSubscriber.h"

#include <ostream>

#include <fmt/core.h>

#include "attitude/config/TimeUtils.h"
#include "interface/outputs/OutputText.h"

namespace sims {

namespace {

using OutputText::kDegreesPerRadian;

const char* boolText(bool value) { return value ? "TRUE" : "FALSE"; }

}  // namespace

SimDataCSVSubscriber::SimDataCSVSubscriber(const std::string& filePath, qent::WriteReporter report)
    : file_(filePath, std::move(report)) {}

void SimDataCSVSubscriber::onSimulationStart(AbsTime, AbsTime) {
  const char* const columns[] = {"time",
                                 "solarFluxAtSpc",
                                 "isSArotFixed[bool]",
                                 "isSAOptRotValid[bool]",
                                 "saFixRotAngle[deg]",
                                 "saOptRotAngle[deg]",
                                 "saRotAngle[deg]",
                                 "saSunOptAngle[deg]",
                                 "saSunAngle[deg]",
                                 "solarPanelsGeneratedPower[w]",
                                 "yrkAvailablePower[w]",
                                 "qs",
                                 "qx",
                                 "qy",
                                 "qz"};
  std::string header;
  for (const char* column : columns) header += (header.empty() ? "" : separator_) + column;
  file_.stream() << header << '\n';
  file_.flush();
}

void SimDataCSVSubscriber::onSimulationTimestep(simulationTimestepData_s data) {
  if (!file_.good()) return;
  const TimelineDefinitions::AttitudeData_s& attitude = data.attitudeData;
  const double generatedPower = data.powerValues ? data.powerValues->solarPanelsAvailablePower : -1.0;
  const double availablePower = data.powerValues ? data.powerValues->solarPanelsPower : -1.0;
  file_.stream() << fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{} \n",
                       TimeUtils::absoluteTimeToStr(data.time.getSeconds()), data.solarFluxAtSpc,
                       boolText(attitude.isSaRotFixed), boolText(attitude.isSaOptRotValid),
                       attitude.saFixRotAngle * kDegreesPerRadian, attitude.saOptRotAngle * kDegreesPerRadian,
                       attitude.saRotAngle * kDegreesPerRadian, attitude.saSunOptAngle * kDegreesPerRadian,
                       attitude.saSunAngle * kDegreesPerRadian, generatedPower, availablePower, attitude.quaternion[3],
                       attitude.quaternion[0], attitude.quaternion[1], attitude.quaternion[2]);
}

void SimDataCSVSubscriber::onSimulationEnd(AbsTime) { file_.commit(); }

}  // namespace sims
