#include "attitude/config/PolynomialUtils.h"
#include "attitude/pointing/BlockDefinition.h"

#include <cmath>

namespace sims {

using Offset = BlockDefinition::OffsetType_e;
using LineAxis = BlockDefinition::LineAxis_e;

// An instant at which the offset angles and their rates are fixed; times from
// the composite reference time, angles in degrees, rates in degrees per second.
struct BlockDefinition::Knot {
  double time = 0.0;
  double angle[3] = {0.0, 0.0, 0.0};
  double rate[3] = {0.0, 0.0, 0.0};
};

namespace {

constexpr double kZeroSpeed = 1e-9;

// A raster list is read as its only value or at the visiting index; an empty
// list reads as 0 (the setter refuses lists too short for the pattern).
double listValue(const std::vector<double>& list, int index) {
  if (list.size() == 1) {
    return list.front();
  }
  const auto position = static_cast<std::size_t>(index);
  return position < list.size() ? list[position] : 0.0;
}

}  // namespace

void BlockDefinition::resetComposite() {
  isComposite = false;
  compositeRefTime = 0.0;
  compositeStartTime = 0.0;
  compositeEndTime = 0.0;
  subPointings.clear();
  compositeHasPointingSlews = false;
  compositeHasBorderSlews = false;
  subPointingClamp = false;
  lastSubPointingIndex = -1;
}

void BlockDefinition::buildComposite() {
  resetComposite();
  switch (offsetType) {
    case Offset::RASTER:
      buildRaster();
      break;
    case Offset::SCAN:
      buildScan();
      break;
    case Offset::CUSTOM:
      buildCustom();
      break;
    default:
      break;
  }
}

void BlockDefinition::slotsFromKnots(const std::vector<Knot>& knots, bool withZ) {
  const int axes = withZ ? 3 : 2;
  for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
    const Knot& from = knots[k];
    const Knot& to = knots[k + 1];
    const double span = to.time - from.time;
    SubPointing_s slot;
    slot.startTime = from.time;
    slot.endTime = to.time;
    double* coefficients[3] = {slot.xAngleCoeffs, slot.yAngleCoeffs, slot.zAngleCoeffs};
    for (int axis = 0; axis < axes; ++axis) {
      PolynomialUtils::compute3rdOrderCoefficients(from.angle[axis], from.rate[axis] * span, to.angle[axis],
                                                   to.rate[axis] * span, coefficients[axis]);
    }
    subPointings.push_back(slot);
  }
}

void BlockDefinition::buildRaster() {
  isComposite = true;
  compositeRefTime = rasterRefTime;
  const bool alongX = rasterLineAxis == LineAxis::X_AXIS;
  const bool alongY = rasterLineAxis == LineAxis::Y_AXIS;
  const int inner = alongX ? rasterXPoints : alongY ? rasterYPoints : 0;
  const int outer = alongX ? rasterYPoints : alongY ? rasterXPoints : 0;
  const double innerStart = alongX ? rasterXStart : rasterYStart;
  const double outerStart = alongX ? rasterYStart : rasterXStart;
  const std::vector<double>& innerDelta = alongX ? rasterXDelta : rasterYDelta;
  const std::vector<double>& outerDelta = alongX ? rasterYDelta : rasterXDelta;
  const int innerAxis = alongX ? 0 : 1;

  std::vector<Knot> knots;
  knots.reserve(static_cast<std::size_t>(2) * inner * outer);
  double time = 0.0;
  for (int line = 0; line < outer; ++line) {
    for (int point = 0; point < inner; ++point) {
      const int visit = line * inner + point;
      const int step = rasterKeepLineDir || line % 2 == 0 ? point : inner - 1 - point;
      const double innerOffset = innerDelta.size() == 1 ? step * innerDelta.front() : listValue(innerDelta, visit);
      const double outerOffset = outerDelta.size() == 1 ? line * outerDelta.front() : listValue(outerDelta, visit);
      Knot knot;
      knot.time = time;
      knot.angle[innerAxis] = innerStart + innerOffset;
      knot.angle[1 - innerAxis] = outerStart + outerOffset;
      knots.push_back(knot);
      time += listValue(rasterDwellTime, visit);
      knot.time = time;
      knots.push_back(knot);
      if (point < inner - 1) {
        time += listValue(rasterPointSlewTime, visit);
      } else if (line < outer - 1) {
        time += rasterLineSlewTime;
      }
    }
  }
  compositeStartTime = 0.0;
  compositeEndTime = time;
  compositeHasPointingSlews = true;
  subPointingClamp = true;
  slotsFromKnots(knots, false);
}

void BlockDefinition::buildScan() {
  isComposite = true;
  compositeRefTime = scanRefTime;
  const double duration = scanSpeed >= kZeroSpeed ? std::fabs(scanDelta) / scanSpeed : scanTime;
  const double baseRate = scanDelta / duration;
  const int scanAxis = scanLineAxis == LineAxis::Y_AXIS ? 1 : 0;
  const double scanStart = scanAxis == 0 ? scanXStart : scanYStart;
  const double lineStart = scanAxis == 0 ? scanYStart : scanXStart;
  const double border = scanBorderSlewTime;
  compositeHasBorderSlews = border > 0.0;

  std::vector<Knot> knots;
  if (compositeHasBorderSlews) {
    knots.emplace_back();
  }
  double time = 0.0;
  for (int line = 0; line < scanNrOfLines; ++line) {
    const double lineRate = line % 2 == 1 && !scanKeepLineDir ? -baseRate : baseRate;
    const double crossAngle = scanLineDelta * line + lineStart;
    for (int scan = 0; scan < scansPerLine; ++scan) {
      const double rate = scan % 2 == 1 && !scanKeepScanDir ? -lineRate : lineRate;
      const double startAngle = scanDelta * rate < 0.0 ? scanStart + scanDelta : scanStart;
      Knot knot;
      knot.time = time;
      knot.angle[scanAxis] = startAngle;
      knot.rate[scanAxis] = rate;
      knot.angle[1 - scanAxis] = crossAngle;
      knots.push_back(knot);
      time += duration;
      knot.time = time;
      knot.angle[scanAxis] = startAngle + duration * rate;
      knots.push_back(knot);
      if (scan < scansPerLine - 1) {
        time += scanSlewTime;
      } else if (line < scanNrOfLines - 1) {
        time += scanLineSlewTime;
      }
    }
  }
  compositeStartTime = 0.0;
  compositeEndTime = time;
  compositeHasPointingSlews = true;
  if (compositeHasBorderSlews) {
    // From rest into the first scan and out of the last one to rest.
    Knot first;
    first.time = -border;
    std::copy(knots[1].angle, knots[1].angle + 3, first.angle);
    knots.front() = first;
    Knot last;
    last.time = time + border;
    std::copy(knots.back().angle, knots.back().angle + 3, last.angle);
    knots.push_back(last);
  }
  subPointingClamp = true;
  slotsFromKnots(knots, false);
}

void BlockDefinition::buildCustom() {
  isComposite = true;
  compositeRefTime = customRefTime;
  const bool withZ = !customZAngles.empty() && !customZRates.empty();
  std::vector<Knot> knots(static_cast<std::size_t>(customNrOfPoints));
  double time = 0.0;
  for (int i = 0; i < customNrOfPoints; ++i) {
    time += customDeltaTimes[i];
    Knot& knot = knots[i];
    knot.time = time;
    knot.angle[0] = customXAngles[i];
    knot.rate[0] = customXRates[i];
    knot.angle[1] = customYAngles[i];
    knot.rate[1] = customYRates[i];
    if (withZ) {
      knot.angle[2] = customZAngles[i];
      knot.rate[2] = customZRates[i];
    }
  }
  if (!knots.empty()) {
    compositeStartTime = knots.front().time;
    compositeEndTime = knots.back().time;
  }
  slotsFromKnots(knots, withZ);
}

}  // namespace sims
