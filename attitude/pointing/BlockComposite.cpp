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
  compositeRefTime = raster.refTime;
  const bool alongX = raster.lineAxis == LineAxis::X_AXIS;
  const bool alongY = raster.lineAxis == LineAxis::Y_AXIS;
  const int inner = alongX ? raster.xPoints : alongY ? raster.yPoints : 0;
  const int outer = alongX ? raster.yPoints : alongY ? raster.xPoints : 0;
  const double innerStart = alongX ? raster.xStart : raster.yStart;
  const double outerStart = alongX ? raster.yStart : raster.xStart;
  const std::vector<double>& innerDelta = alongX ? raster.xDelta : raster.yDelta;
  const std::vector<double>& outerDelta = alongX ? raster.yDelta : raster.xDelta;
  const int innerAxis = alongX ? 0 : 1;

  std::vector<Knot> knots;
  knots.reserve(static_cast<std::size_t>(2) * inner * outer);
  double time = 0.0;
  for (int line = 0; line < outer; ++line) {
    for (int point = 0; point < inner; ++point) {
      const int visit = line * inner + point;
      const int step = raster.keepLineDir || line % 2 == 0 ? point : inner - 1 - point;
      const double innerOffset = innerDelta.size() == 1 ? step * innerDelta.front() : listValue(innerDelta, visit);
      const double outerOffset = outerDelta.size() == 1 ? line * outerDelta.front() : listValue(outerDelta, visit);
      Knot knot;
      knot.time = time;
      knot.angle[innerAxis] = innerStart + innerOffset;
      knot.angle[1 - innerAxis] = outerStart + outerOffset;
      knots.push_back(knot);
      time += listValue(raster.dwellTime, visit);
      knot.time = time;
      knots.push_back(knot);
      if (point < inner - 1) {
        time += listValue(raster.pointSlewTime, visit);
      } else if (line < outer - 1) {
        time += raster.lineSlewTime;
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
  compositeRefTime = scan.refTime;
  const double duration = scan.speed >= kZeroSpeed ? std::fabs(scan.delta) / scan.speed : scan.time;
  const double baseRate = scan.delta / duration;
  const int scanAxis = scan.lineAxis == LineAxis::Y_AXIS ? 1 : 0;
  const double scanStart = scanAxis == 0 ? scan.xStart : scan.yStart;
  const double lineStart = scanAxis == 0 ? scan.yStart : scan.xStart;
  const double border = scan.borderSlewTime;
  compositeHasBorderSlews = border > 0.0;

  std::vector<Knot> knots;
  if (compositeHasBorderSlews) {
    knots.emplace_back();
  }
  double time = 0.0;
  for (int line = 0; line < scan.nrOfLines; ++line) {
    const double lineRate = line % 2 == 1 && !scan.keepLineDir ? -baseRate : baseRate;
    const double crossAngle = scan.lineDelta * line + lineStart;
    for (int sweep = 0; sweep < scan.scansPerLine; ++sweep) {
      const double rate = sweep % 2 == 1 && !scan.keepScanDir ? -lineRate : lineRate;
      const double startAngle = scan.delta * rate < 0.0 ? scanStart + scan.delta : scanStart;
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
      if (sweep < scan.scansPerLine - 1) {
        time += scan.slewTime;
      } else if (line < scan.nrOfLines - 1) {
        time += scan.lineSlewTime;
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
  compositeRefTime = custom.refTime;
  const bool withZ = !custom.zAngles.empty() && !custom.zRates.empty();
  std::vector<Knot> knots(static_cast<std::size_t>(custom.nrOfPoints));
  double time = 0.0;
  for (int i = 0; i < custom.nrOfPoints; ++i) {
    time += custom.deltaTimes[i];
    Knot& knot = knots[i];
    knot.time = time;
    knot.angle[0] = custom.xAngles[i];
    knot.rate[0] = custom.xRates[i];
    knot.angle[1] = custom.yAngles[i];
    knot.rate[1] = custom.yRates[i];
    if (withZ) {
      knot.angle[2] = custom.zAngles[i];
      knot.rate[2] = custom.zRates[i];
    }
  }
  if (!knots.empty()) {
    compositeStartTime = knots.front().time;
    compositeEndTime = knots.back().time;
  }
  slotsFromKnots(knots, withZ);
}

}  // namespace sims
