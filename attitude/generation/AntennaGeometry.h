#pragma once

#include "attitude/model/TimelineDefinitions.h"

#include <string>
#include <type_traits>

namespace sims {

class EnvironmentHandler;
class MessageHandlerIF;

// What the high- and medium-gain antenna models share: the Earth direction in
// the antenna frame, the two axis rates of a body vector and the rule of a
// latched check.
namespace AntennaGeometry {

// The Earth's and the spacecraft's object ids; a missing one is reported as
// the info "Getting Earth object for <antenna> constraints check" (or
// "Spacecraft") through the reporter and gives false.
bool readObjectIds(const MessageHandlerIF& reporter, const char* antenna, EnvironmentHandler& environment,
                   int& earthId, int& spacecraftId);

// The unit direction from the spacecraft to the Earth in the antenna frame:
// Aᵀ d with A the matrix of q (MathUtils::qToMatrix), times the antenna-to-
// spacecraft matrix when it is defined (A·M), d the Earth position minus the
// spacecraft's. A missing position is reported as the info "Getting Earth
// position for <antenna> constraints check" (or "Spacecraft") and gives false.
bool earthDirection(const MessageHandlerIF& reporter, const char* antenna, EnvironmentHandler& environment, double t,
                    const double* q, int earthId, int spacecraftId, const double (*antennaToSc)[3],
                    bool matrixDefined, double* out);

// The elevation-axis value |v_y| and the azimuth-axis value, |v_x / sin e|
// when |sin e| > |cos e|, else |v_z / cos e|, for an antenna at elevation e (deg).
void axisValues(const double* v, double elevation, double& elevationValue, double& azimuthValue);

// A message text made only when the message goes out: the checks run at
// every step and every sample of a slew search, their messages seldom. Holds
// a reference to a callable returning the text (or to a literal), so it must
// not outlive the argument it was made from; implicit, so that a lambda or a
// literal passes where a text is expected.
class LazyText {
public:
  template <class Make, class = std::enable_if_t<std::is_invocable_r_v<std::string, const Make&>>>
  LazyText(const Make& make) : object_(&make), make_(&call<Make>) {}
  LazyText(const char* text) : object_(text), make_(&literal) {}

  std::string operator()() const { return make_(object_); }

private:
  template <class Make>
  static std::string call(const void* object) {
    return (*static_cast<const Make*>(object))();
  }
  static std::string literal(const void* text) { return static_cast<const char*>(text); }

  const void* object_;
  std::string (*make_)(const void*);
};

// One latched check: when not skipped and the condition holds, a warning the
// first time (latch set), the break flag raised and, for check type 1, the
// current values as debug (unless that text is empty); otherwise a warning
// when the latch is released. Messages go out only when `report` is set, and
// their texts are made only then. Returns the latch.
bool latchedCheck(const MessageHandlerIF& reporter, bool condition, bool& latch, bool skip, bool report,
                  TimelineDefinitions::CheckType_e type, bool& breakFlag, LazyText start, LazyText end,
                  LazyText current);

// The two axis values of one quantity of an antenna ("rates",
// "accelerations") against their maxima, with the unit of both and a suffix
// that ends every message (both made only for a message).
struct AxisLimits {
  const char* antenna;
  const char* quantity;
  LazyText unit;
  double elevationMax;
  double azimuthMax;
  double elevation;
  double azimuth;
  LazyText suffix;
};

// The latched check of AxisLimits: "<antenna> <quantity> above maximum
// allowed: ...", "End of <antenna> <quantity> break" and "Current <antenna>
// <quantity>: ...".
bool axisLimitCheck(const MessageHandlerIF& reporter, const AxisLimits& limits, bool ok, bool& latch, bool skip,
                    bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);

}  // namespace AntennaGeometry
}  // namespace sims
