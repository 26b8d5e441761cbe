#include "interface/outputs/SolarArraysCSVSubscriber.h"

#include <iterator>

#include "attitude/config/TimeUtils.h"
#include "interface/outputs/OutputText.h"

namespace sims {

namespace {

using OutputText::kDegreesPerRadian;

const char* const kDiagram[] = {
    "# ",
    "# Solar Array +Y Rotation Range (+Y s/c side view) ",
    "# ",
    "#              NADIR",
    "#              +Xsa+y_zero                     ",
    "#              +Zsc = +90 deg                  ",
    "#  +Xsa+y        ^   ^ SA Normal Vector: +Zsa+y",
    "#      '.'.      |  /                          ",
    "#         '.'.   | /'. SA Angle: +60deg        ",
    "#   +180deg  '.' |/   :                        ",
    "# +Xsc <---------o---------> -Xsc = 0 deg      ",
    "#   -180deg      |'.'.       +Zsa+y_zero       ",
    "#                |   '.'.                      ",
    "#                |      '.'. SA Panel          ",
    "#                v                             ",
    "#              -Zsc = -90deg      +Ysc, +Ysa+y_zero and +Ysa+y",
    "#                                 are out of the page",
    "# ",
    "# The SA angle could be defined by the angle between +Zsa+y_zero and +Zsa+y,",
    "# so the angle of the SA Normal Vector with -Xsc.",
    "# A SA angle of 0 degrees means fully illuminated and 90 is fully off-pointed,",
    "# considering ZORIX is at the HOT CRUISE, so the HGA is pointed to the Sun.",
    "# For both Solar Arrays the angle goes positive with a right-handed",
    "# rotation. But note that for SA -Y the SA Zero Frame is has been",
    "# rotated 180 degrees around the +Xsc axis, so +Zsa-y_zero remains",
    "# aligned with +Zsa+y_zero and -Xsc, and +Ysa-y_zero goes into the page.",
    "# ",
    "# Date, Solar Array +Y Rotation (deg), Solar Array -Y Rotation (deg)",
};

}  // namespace

SolarArraysCSVSubscriber::SolarArraysCSVSubscriber(const std::string& filePath, const std::string& versionText,
                                                   int precision, const std::string& separator,
                                                   qent::WriteReporter report)
    : AngleCSVSubscriber(filePath, precision, separator, "# Solar Arrays rotation angles", versionText,
                         std::begin(kDiagram), std::end(kDiagram), std::move(report)) {}

void SolarArraysCSVSubscriber::onSimulationTimestep(simulationTimestepData_s data) {
  if (!file_.good()) return;
  const double rotation = data.attitudeData.saRotAngle;
  // The -Y array is rounded from the negated angle, not negated after rounding.
  file_ << TimeUtils::absoluteTimeToStr(data.time.getSeconds())
        << OutputText::roundUpToStep(rotation * kDegreesPerRadian, 1000.0)
        << OutputText::roundUpToStep(rotation * -kDegreesPerRadian, 1000.0);
  file_.endrow();
}

}  // namespace sims
