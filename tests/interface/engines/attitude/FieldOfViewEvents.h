#pragma once

// Events of the whole Sun in a circular field of view around the spacecraft's
// +Z axis, which the demo's Mars-tracking block points at the centre of Mars,
// and what the synthetic kernels say they must be.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "attitude/toolkit/CSpice.h"
#include "interface/engines/attitude/AttitudeGenerationEngine.h"
#include "interface/engines/attitude/HixInterface.h"
#include "tools/kernels/SyntheticKernels.h"

namespace qent_test {

// An event definitions file of FULL_OBJ_IN_FOV events of the Sun, a body other
// than the target, each in a circular field of view of the full angle
// (degrees) around +Z.
inline std::string sunInFieldsOfView(const std::vector<double>& diameters) {
  std::string text = "<?xml version='1.0'?>\n<eventDefinition>\n";
  for (std::size_t index = 0; index < diameters.size(); ++index) {
    text += "<event name='SUN_" + std::to_string(index) +
            "' type='FULL_OBJ_IN_FOV'><fovType>circular</fovType><diameter units='deg'>" +
            std::to_string(diameters[index]) +
            "</diameter><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight><object ref='SUN'/></event>\n";
  }
  return text + "</eventDefinition>\n";
}

// How far (degrees) the Sun's disc lies inside a cone of the half-angle
// (degrees) about the spacecraft-to-Mars direction at the UTC time, seen from
// the spacecraft: positive when the whole disc is inside. From the kernels
// loaded.
inline double sunDiscInsideMarsCone(const char* utc, double halfAngle) {
  double et = 0.0;
  str2et_c(utc, &et);
  double sun[3];
  double mars[3];
  double lightTime = 0.0;
  spkpos_c("SUN", et, "J2000", "NONE", qent_kernels::kSpacecraftName, sun, &lightTime);
  spkpos_c(qent_kernels::kTargetName, et, "J2000", "NONE", qent_kernels::kSpacecraftName, mars, &lightTime);
  const double distance = std::sqrt(vdot_c(sun, sun));
  const double sunRadius = std::asin(696000.0 / distance);
  return halfAngle - (vsep_c(sun, mars) + sunRadius) * dpr_c();
}

// Steps the engine's timeline at each UTC time of the Mars-tracking block
// and checks the state of every configured event, each the Sun in the field
// of view of the full angle (degrees) given for it in order.
inline void expectTheSunInTheFieldsOfView(AttitudeGenerationEngine& engine, const std::vector<double>& diameters,
                                          const std::vector<std::string>& utcTimes) {
  HixInterface* hix = engine.getHixInterface();
  ASSERT_EQ(hix->getNrOfConfiguredEvents(), static_cast<int>(diameters.size()));
  for (const std::string& utc : utcTimes) {
    double et = 0.0;
    str2et_c(utc.c_str(), &et);
    double delta = 0.0;
    deltet_c(et, "ET", &delta);
    const AbsTime time(et - delta);
    sims::TimelineDefinitions::AttitudeData_s record;
    ASSERT_EQ(engine.simTimelineStep(time, record), 0) << utc;
    for (std::size_t index = 0; index < diameters.size(); ++index) {
      const double inside = sunDiscInsideMarsCone(utc.c_str(), diameters[index] / 2.0);
      // Times away from the border, where the attitude's tracking cannot tip the answer.
      ASSERT_GT(std::fabs(inside), 1.0) << utc << " " << diameters[index];
      const bool expected = inside > 0.0;
      bool active = !expected;
      double value = -1.0;
      ASSERT_EQ(hix->computeEventState(static_cast<int>(index), time, active, value), 0) << utc << " " << index;
      EXPECT_EQ(active, expected) << utc << " field of " << diameters[index] << " degrees";
    }
  }
}

}  // namespace qent_test
