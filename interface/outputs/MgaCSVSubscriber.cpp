#include "interface/outputs/MgaCSVSubscriber.h"

#include <iterator>

#include "attitude/config/TimeUtils.h"
#include "interface/outputs/OutputText.h"

namespace sims {

namespace {

const char* const kDiagram[] = {
    "# HIX MGA Pointing Case: COMBINED",
    "# ",
    "# Medium Gain Antenna Azimuth/Boom Rotation Range (+Z s/c side view) ",
    "# ",
    "#              MGA Boom    Az=-90deg                            ",
    "#                   ^     |                                     ",
    "#                    \\    |                                    ",
    "#               MGA -)\\   |            Az=-135deg              ",
    "#                      \\  |          .>                        ",
    "#           - Azimuth / \\ |  ___ . '___ HGA                    ",
    "#             Angle  |   \\|  . '      /                        ",
    "#  \\   Az=0deg <----------o'_`._____.'__.                      \\",
    "#  /                      |             |                      /",
    "#  \\                      |             |                      \\",
    "#  /                      |   +Zsc    +Ysc                     /",
    "#  \\=>o<===============>o-|      o------->o<===============>o<=\\",
    "#  /    -Y Solar Array    |      |      |    +Y Solar Array    /",
    "#  \\                      |      |      |                      \\",
    "#  /                      .______|______.                      /",
    "#  \\                             |                             \\",
    "#                                V",
    "#                                  +Xsc",
    "# ",
    "# Medium Gain Antenna Elevation/Dish Rotation Range",
    "# (+Y s/c side view with MGA Az=0deg)",
    "# ",
    "#            ^ +Zsc +90 deg ",
    "#            |              ",
    "#  +180 deg  |+Ysc    0 deg ",
    "#    <-------o-------> +Xsc ",
    "#            |     +360 deg ",
    "#            |              ",
    "#            v +270 deg     ",
    "# ",
    "# Date, Elevation (deg), Azimuth (deg), isStowed(flag)",
};

}  // namespace

MgaCSVSubscriber::MgaCSVSubscriber(const std::string& filePath, const std::string& versionText, int precision,
                                   const std::string& separator, qent::WriteReporter report)
    : AngleCSVSubscriber(filePath, precision, separator, "# Medium Gain Antenna Elevation and Azimuth angles",
                         versionText, std::begin(kDiagram), std::end(kDiagram), std::move(report)) {}

void MgaCSVSubscriber::onSimulationTimestep(simulationTimestepData_s data) {
  if (!file_.good()) return;
  file_ << TimeUtils::absoluteTimeToStr(data.time.getSeconds());
  if (data.attitudeData.mgaDataValid) {
    const auto& mga = data.attitudeData.mgaStatus[TimelineDefinitions::MGA_COMBINED];
    file_ << OutputText::roundUpToStep(mga.dishOrientation, 1000.0)
          << OutputText::roundUpToStep(mga.boomRotation, 1000.0) << (mga.isStowed ? 1 : 0);
  } else {
    file_ << "NaN"
          << "NaN"
          << "NaN";
  }
  file_.endrow();
}

}  // namespace sims
