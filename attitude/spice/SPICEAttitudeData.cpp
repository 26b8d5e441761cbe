#include "attitude/spice/SPICEAttitudeData.h"

#include "attitude/config/FileData.h"
#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/config/SPICEWrapperIF.h"
#include "attitude/config/StringUtils.h"
#include "attitude/spice/CKInterpolation.h"
#include "attitude/spice/CKTemplates.h"
#include "attitude/model/RotationJumps.h"
#include "attitude/toolkit/KernelChanges.h"
#include "attitude/toolkit/KernelFileCheck.h"
#include "attitude/spice/SpiceFailure.h"
#include "attitude/spice/UnitSteps.h"
#include "attitude/toolkit/MetaKernel.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <utility>

namespace sims {

namespace {

// Packet sizes of CK subtypes 0 to 3.
constexpr const std::int32_t (&kernelPacketSize)[4] = ckinterpolation::kPacketSize;
// Most samples one segment (or mini-segment) can take: the toolkit counts them
// in 32-bit integers.
constexpr double kMaxSamples = static_cast<double>(std::numeric_limits<std::int32_t>::max() - 1);

int subtypeOf(bool withRates) { return 2 * (withRates ? 1 : 0) + 1; }

// Whether two attitudes at one time are the same (q and -q alike), rates
// included when they are written.
bool continues(const AttitudeValue& a, const AttitudeValue& b, bool withRates) {
  constexpr double kTolerance = 1e-9;
  const double sign = MathUtils::dotProduct4(a.getQuaternion(), b.getQuaternion()) < 0.0 ? -1.0 : 1.0;
  for (int k = 0; k < 4; ++k) {
    if (std::fabs(a.getQuaternion()[k] - sign * b.getQuaternion()[k]) > kTolerance) return false;
  }
  for (int k = 0; withRates && k < 3; ++k) {
    if (std::fabs(a.getBodyRate()[k] - b.getBodyRate()[k]) > kTolerance) return false;
  }
  return true;
}

// The turn from the attitude of packet `a` to that of packet `b` (scalar
// first), a rotation vector in degrees about axes of the frame at `a`.
void turnDeg(const double* a, const double* b, double* turn) {
  // The vector part of conj(a) * b, on the hemisphere of a positive scalar.
  double scalar = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  const double vector[3] = {a[0] * b[1] - b[0] * a[1] - (a[2] * b[3] - a[3] * b[2]),
                            a[0] * b[2] - b[0] * a[2] - (a[3] * b[1] - a[1] * b[3]),
                            a[0] * b[3] - b[0] * a[3] - (a[1] * b[2] - a[2] * b[1])};
  const double sign = scalar < 0.0 ? -1.0 : 1.0;
  scalar *= sign;
  const double length = std::sqrt(MathUtils::dotProduct(vector, vector));
  const double angle = 2.0 * std::atan2(length, scalar) * MathUtils::RAD_TO_DEG;
  for (int k = 0; k < 3; ++k) turn[k] = length > 0.0 ? sign * vector[k] / length * angle : 0.0;
}

}  // namespace

AttitudeValue SPICEAttitudeData::sampledValue(AttitudeProfile* profile, double t,
                                              AttitudeProfile::ValueType_e type) {
  AttitudeValue value = profile != nullptr ? profile->getAttitudeValue(t, type) : profiles.getAttitudeValue(t, type);
  if (!unitStepsOnTheirArcs) return value;
  int index = -1;
  const AttitudeProfile* holder = profile;
  if (holder == nullptr && profiles.getProfileIndex(t, index)) holder = profiles.getProfile(index);
  if (holder != nullptr) unitsteps::keepOnTheArc(*holder, t, value);
  return value;
}

SPICEAttitudeData::SPICEAttitudeData(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry),
      ConfigHandlerIF(registry),
      wrapper(registry != nullptr ? registry->getSPICEWrapperIF() : nullptr),
      profilesStart(0.0),
      profilesEnd(0.0),
      profilesSet(false) {
  setMessagePrefix("SPICEAttitudeData");
}

SPICEAttitudeData::~SPICEAttitudeData() { cleanup(); }

void SPICEAttitudeData::cleanup() {
  profiles.clear();
  profilesStart = 0.0;
  profilesEnd = 0.0;
  profilesSet = false;
}

bool SPICEAttitudeData::wrapperMissing() const {
  if (wrapper != nullptr) {
    return false;
  }
  reportError("SPICE wrapper interface implementation missing", 0.0);
  return true;
}

void SPICEAttitudeData::reportToolkitFailure(const std::string& text) const {
  reportSpiceFailure(this, text);
}

void SPICEAttitudeData::reportKernelWriteFailure(const std::string& text) {
  kernelWriteFailed = true;
  reportToolkitFailure(text);
}

void SPICEAttitudeData::closeKernel(std::int64_t handle) const {
  // An error reported before stays pending for the layers above; the file is
  // closed all the same.
  withToolkitErrorSetAside(*wrapper, [&] {
    wrapper->spice_ckcls(handle);
    if (wrapper->spice_failed()) {
      // A kernel without segments cannot be closed as a CK: the file itself
      // is closed, and the closer's error, which tells nothing more, cleared.
      wrapper->spice_reset();
      wrapper->spice_dafcls(handle);
      wrapper->spice_reset();
    }
  });
}

bool SPICEAttitudeData::setProfileList(const AttitudeProfileList& list) {
  cleanup();
  double start = 0.0;
  double end = 0.0;
  if (!list.getStartTime(start) || !list.getEndTime(end) || !(start < end)) {
    reportError("Invalid attitude profile list time range", 0.0);
    return false;
  }
  if (list.getListHasGaps()) {
    reportError("Invalid attitude profile list with gaps", 0.0);
    return false;
  }
  profiles = list;
  profilesStart = start;
  profilesEnd = end;
  profilesSet = true;
  return true;
}

bool SPICEAttitudeData::getSclkRate(std::int64_t clockId, double& rate) const {
  const std::string name = fmt::format("SCLK01_MODULI_{}", -clockId);
  std::int64_t count = 0;
  std::int64_t modulus = 0;
  bool found = false;
  if (wrapper != nullptr) {
    wrapper->spice_gipool(name.c_str(), 1, 1, &count, &modulus, &found);
  }
  if (!found) {
    reportError("Cannot find SCLK01 MODULI variable: '" + name + "'", 0.0);
    reportInfo("Associated to spacecraft clock ID: " + fmt::format("{}", clockId), 0.0);
    return false;
  }
  // A modulus that is not positive gives no rate; the caller refuses rate 0.
  rate = modulus > 0 ? 1.0 / static_cast<double>(modulus) : 0.0;
  return true;
}

bool SPICEAttitudeData::getFrameId(const char* name, std::int64_t& id) const {
  std::int64_t code = 0;
  if (wrapper != nullptr) {
    wrapper->spice_namfrm(name, &code);
  }
  id = code;
  return code != 0;
}

ck_data_type_e SPICEAttitudeData::getCKDataType() const {
  const ConfigDefinitions::ParameterValue_s* value = getParameterValue(ConfigDefinitions::PID_AG_GENCKDATATYPE);
  if (value == nullptr) {
    return CK_TYPE_6;
  }
  return StringUtils::toUpper(value->stringValue) == "CK5" ? CK_TYPE_5 : CK_TYPE_6;
}

bool SPICEAttitudeData::checkCKParameters(std::int64_t scId, std::int64_t clockId, double step) const {
  if (scId >= 0) {
    reportError("Invalid SPICE spacecraft identifier", 0.0);
    reportInfo("NAIF spacecraft identifier must be negative numbers", 0.0);
    return false;
  }
  if (clockId >= 0) {
    reportError("Invalid SPICE spacecraft clock identifier", 0.0);
    reportInfo("NAIF spacecraft  spacecraft clock must be negative numbers", 0.0);
    return false;
  }
  if (!(step > 0.0)) {
    reportError("Invalid attitude sampling time", 0.0);
    reportInfo("Sampling time must be a positive number", 0.0);
    return false;
  }
  double rate = 0.0;
  if (!getSclkRate(clockId, rate)) {
    reportError("Nominal spacecraft clock rate not found", 0.0);
    return false;
  }
  if (!(rate > 0.0)) {
    reportError("Invalid nominal spacecraft clock rate", 0.0);
    reportInfo("SCLK rate must be a positive number", 0.0);
    return false;
  }
  return true;
}

bool SPICEAttitudeData::checkInstrumentParameters(std::int64_t frameId, const std::string& refFrame) const {
  if (frameId >= 0) {
    reportError("Invalid SPICE frame identifier '" + fmt::format("{}", frameId) + "'", 0.0);
    reportInfo("NAIF frame identifiers must be negative numbers", 0.0);
    return false;
  }
  std::int64_t refId = 0;
  if (!getFrameId(refFrame.c_str(), refId)) {
    reportError("Not found SPICE relative frame '" + refFrame + "'", 0.0);
    return false;
  }
  return true;
}

bool SPICEAttitudeData::writeToKernel(std::int64_t handle, std::int64_t scId, std::int64_t clockId,
                                      std::int64_t frameId, const char* refFrame, double step, bool withRates,
                                      double start, double end) {
  if (wrapperMissing()) {
    return false;
  }
  if (wrapper->spice_return()) {
    reportSpiceStillFailing(this, "Invalid SPICE status requires to stop");
    return false;
  }
  if (!profilesSet) {
    reportError("Invalid attitude profile list", 0.0);
    return false;
  }
  if (handle >= 0) {
    reportError("Invalid SPICE kernel handle identifier", 0.0);
    reportInfo("SPICE kernel handle identifiers must be negative numbers", 0.0);
    return false;
  }
  if (!checkCKParameters(scId, clockId, step) || !checkInstrumentParameters(frameId, refFrame)) {
    return false;
  }
  const double from = start == 0.0 ? profilesStart : start;
  const double to = end == 0.0 ? profilesEnd : end;
  if (from < profilesStart || to > profilesEnd) {
    reportError("Invalid time span for kernel generation", 0.0);
    reportInfo("Available attitude data does not cover the requested period", 0.0);
    return false;
  }
  return getCKDataType() == CK_TYPE_5
             ? writeProfilesToCK5(handle, clockId, frameId, refFrame, step, withRates, from, to)
             : writeProfilesToCK6(handle, clockId, frameId, refFrame, step, withRates, from, to);
}

bool SPICEAttitudeData::addSample(double t, std::int64_t clockId, bool withRates, Samples& samples, bool isLast,
                                  AttitudeProfile& own, TickRounding rounding) {
  double delta = 0.0;
  wrapper->spice_deltet(t, "UTC", &delta);
  if (wrapper->spice_failed()) {
    reportToolkitFailure("Problem converting current time to SPICE ephemeris time");
    return false;
  }
  double ticks = 0.0;
  if (rounding == TickRounding::Nearest) {
    wrapper->spice_sce2t(clockId, t + delta, &ticks);
  } else {
    wrapper->spice_sce2c(clockId, t + delta, &ticks);
    ticks = rounding == TickRounding::Down ? std::floor(ticks) : std::ceil(ticks);
  }
  if (wrapper->spice_failed()) {
    reportToolkitFailure("Problem converting ephemeris time to SPICE spacecraft clock time");
    return false;
  }
  // Clock times of a segment must increase strictly: a regular sample that
  // falls on the tick of the one before is left out, and the last sample of
  // the overlap takes the place of a regular one just before it.
  if (!samples.ticks.empty() && ticks <= samples.ticks.back()) {
    if (!isLast) {
      return true;
    }
    samples.ticks.pop_back();
    samples.times.pop_back();
    samples.packets.resize(samples.packets.size() - kernelPacketSize[subtypeOf(withRates)]);
    if (samples.ticks.empty()) {
      return true;
    }
  }

  const AttitudeProfile::ValueType_e type = withRates ? AttitudeProfile::BODY_RATE : AttitudeProfile::QUATERNION;
  AttitudeValue value = sampledValue(nullptr, t, type);
  if (isLast) {
    // At a border the list answers with the next profile. Where that one
    // does not continue this one (antenna and solar-array lists jump), its
    // value would bend the interpolation of the whole last window: the
    // segment ends with this profile's own value.
    const AttitudeValue ownValue = sampledValue(&own, t, type);
    if (ownValue.getValueDefined() && (!value.getValueDefined() || !continues(ownValue, value, withRates))) {
      value = ownValue;
    }
  }
  if (!value.getValueDefined()) {
    reportError("Cannot get attitude value for current time", 0.0);
    return false;
  }
  const double* q = value.getQuaternion();
  double packet[4] = {q[3], q[0], q[1], q[2]};
  // q and -q are the same attitude; the toolkit interpolates the components,
  // so consecutive packets are kept on the same hemisphere.
  if (!samples.ticks.empty()) {
    const double* previous = &samples.packets[samples.packets.size() - kernelPacketSize[subtypeOf(withRates)]];
    if (MathUtils::dotProduct4(packet, previous) < 0.0) {
      for (double& c : packet) {
        c = -c;
      }
    }
  }
  samples.ticks.push_back(ticks);
  samples.times.push_back(t);
  samples.packets.insert(samples.packets.end(), packet, packet + 4);
  if (withRates) {
    double matrix[3][3];
    MathUtils::qToMatrix(q, matrix);
    double rate[3];
    MathUtils::multiplyMV(matrix, value.getBodyRate(), rate);
    for (double component : rate) {
      samples.packets.push_back(component * MathUtils::DEG_TO_RAD);
    }
  }
  return true;
}

bool SPICEAttitudeData::sampleOverlap(double s, double e, std::int64_t clockId, double step, bool withRates,
                                      AttitudeProfile& own, Samples& samples, bool periodStart, bool periodEnd) {
  const double spans = std::ceil((e - s) / step);
  if (!(spans < kMaxSamples)) {
    reportError("Too many attitude samples for one kernel segment", 0.0);
    reportInfo("Sampling time too small for the period: " + fmt::format("{}", step), 0.0);
    return false;
  }
  const std::int64_t n = std::max<std::int64_t>(static_cast<std::int64_t>(spans) + 1, 2);
  for (std::int64_t j = 0; j < n; ++j) {
    const bool isLast = j == n - 1;
    const double t = isLast ? e : std::min(s + static_cast<double>(j) * step, e);
    TickRounding rounding = TickRounding::Nearest;
    if (j == 0 && periodStart) rounding = TickRounding::Down;
    if (isLast && periodEnd) rounding = TickRounding::Up;
    if (!addSample(t, clockId, withRates, samples, isLast, own, rounding)) {
      return false;
    }
  }
  return true;
}

std::vector<SPICEAttitudeData::Samples> SPICEAttitudeData::splitAtJumps(const Samples& samples, bool withRates,
                                                                        AttitudeProfile& own) {
  const std::size_t size = static_cast<std::size_t>(kernelPacketSize[subtypeOf(withRates)]);
  const auto packet = [&](std::size_t i) { return &samples.packets[i * size]; };
  const std::size_t n = samples.ticks.size();
  // turned[i]: the rotation from sample i to sample i + 1 (the packets hold
  // the scalar first).
  std::vector<double> turned(n > 0 ? n - 1 : 0);
  for (std::size_t i = 0; i + 1 < n; ++i) turned[i] = rotationAngleDeg(packet(i), packet(i + 1));
  const auto jumpsAfter = [&](std::size_t i) {
    // The antenna's and the wings' lists are cut at every jump of the run's
    // steps, where the unit turns by far more than the spacecraft: inside one
    // of their profiles the unit turns with the spacecraft, however fast and
    // however few kernel samples see it.
    if (unitStepsOnTheirArcs) return false;
    const double previous = i > 0 ? turned[i - 1] : -1.0;
    const double next = i + 2 < n ? turned[i + 1] : -1.0;
    if (!isStepJump(previous, turned[i], next)) return false;
    const double* before = packet(i);
    const double* after = packet(i + 1);
    const AttitudeValue value =
        sampledValue(&own, 0.5 * (samples.times[i] + samples.times[i + 1]), AttitudeProfile::QUATERNION);
    if (!value.getValueDefined()) return false;
    const double* q = value.getQuaternion();
    const double middle[4] = {q[3], q[0], q[1], q[2]};
    return isRotationJump(before, after, middle);
  };
  const auto append = [&](Samples& to, std::size_t at, std::size_t attitudeOf) {
    to.ticks.push_back(samples.ticks[at]);
    to.times.push_back(samples.times[at]);
    to.packets.insert(to.packets.end(), packet(attitudeOf), packet(attitudeOf) + size);
  };
  std::vector<Samples> pieces;
  Samples piece;
  piece.subtype = subtypeOf(withRates);
  // A piece of one sample between two jumps, or before a first jump, is
  // left out: the held piece before it ends with its attitude, the one after
  // it starts at its time.
  const auto close = [&] {
    if (piece.count() >= 2) pieces.push_back(std::move(piece));
    piece = Samples();
    piece.subtype = subtypeOf(withRates);
  };
  for (std::size_t i = 0; i < n; ++i) {
    append(piece, i, i);
    if (i + 1 < n && jumpsAfter(i)) {
      close();
      Samples hold;
      hold.held = true;
      hold.subtype = subtypeOf(withRates);
      hold.degree = 1;
      append(hold, i, i + 1);
      append(hold, i + 1, i + 1);
      if (withRates) {
        // The held piece does not turn: without the later sample's rates,
        // the toolkit answers the angular velocity of that, none.
        hold.packets = ckinterpolation::quaternionPackets(hold.packets);
        hold.subtype = ckinterpolation::kLagrangeQuaternions;
      }
      pieces.push_back(std::move(hold));
    }
  }
  close();
  return pieces;
}

double SPICEAttitudeData::ownTurnBetween(AttitudeProfile& own, const Samples& piece, std::size_t i,
                                         std::size_t size) {
  const double* a = &piece.packets[i * size];
  const double from = piece.times[i];
  const double to = piece.times[i + 1];
  double largest = unitsteps::largestBeyondArcDeg(own, from, to, a, a);
  const AttitudeValue value = sampledValue(&own, 0.5 * (from + to), AttitudeProfile::QUATERNION);
  if (value.getValueDefined()) {
    const double* q = value.getQuaternion();
    const double halfway[4] = {q[3], q[0], q[1], q[2]};
    largest = std::max(largest, rotationAngleDeg(a, halfway));
  }
  return largest;
}

std::vector<SPICEAttitudeData::Samples> SPICEAttitudeData::splitAtRateChanges(std::vector<Samples> pieces,
                                                                              bool withRates, AttitudeProfile& own) {
  const std::size_t size = static_cast<std::size_t>(kernelPacketSize[subtypeOf(withRates)]);
  std::vector<Samples> split;
  for (Samples& piece : pieces) {
    const std::size_t n = piece.ticks.size();
    if (piece.held || n < 3) {
      split.push_back(std::move(piece));
      continue;
    }
    const auto packet = [&](std::size_t i) { return &piece.packets[i * size]; };
    // rates[3 * i]: the mean angular velocity from sample i to sample i + 1;
    // turned[i]: the angle it turns by.
    std::vector<double> rates(3 * (n - 1));
    std::vector<double> turned(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      turnDeg(packet(i), packet(i + 1), &rates[3 * i]);
      turned[i] = std::sqrt(MathUtils::dotProduct(&rates[3 * i], &rates[3 * i]));
      if (turned[i] <= kRestDeg) turned[i] = std::max(turned[i], ownTurnBetween(own, piece, i, size));
      const double seconds = piece.times[i + 1] - piece.times[i];
      for (std::size_t k = 0; k < 3; ++k) rates[3 * i + k] = seconds > 0.0 ? rates[3 * i + k] / seconds : 0.0;
    }
    // Each part ends with the sample the next one starts with: every time
    // between them stays covered, and both read that sample there.
    const auto take = [&](Samples& part, std::size_t i) {
      part.ticks.push_back(piece.ticks[i]);
      part.times.push_back(piece.times[i]);
      part.packets.insert(part.packets.end(), packet(i), packet(i) + size);
    };
    Samples part;
    part.subtype = piece.subtype;
    for (std::size_t i = 0; i < n; ++i) {
      take(part, i);
      if (i == 0 || i + 1 == n) continue;
      if (!isRateChange(&rates[3 * (i - 1)], &rates[3 * i]) && !isRestChange(turned[i - 1], turned[i])) continue;
      split.push_back(std::move(part));
      part = Samples();
      part.subtype = piece.subtype;
      take(part, i);
    }
    split.push_back(std::move(part));
  }
  return split;
}

std::vector<SPICEAttitudeData::Samples> SPICEAttitudeData::chooseInterpolations(std::vector<Samples> pieces,
                                                                                bool withRates,
                                                                                AttitudeProfile& own) {
  const ckinterpolation::OwnAttitude ownAttitude = [&](double time, double* q) {
    const AttitudeValue value = sampledValue(&own, time, AttitudeProfile::QUATERNION);
    if (!value.getValueDefined()) return false;
    const double* v = value.getQuaternion();
    q[0] = v[3];
    q[1] = v[0];
    q[2] = v[1];
    q[3] = v[2];
    return true;
  };
  // A unit's steps between two samples: how far it turns out of their arc.
  const ckinterpolation::OwnReach ownReach = [&](double from, double to, const double* a, const double* b) {
    return unitsteps::largestBeyondArcDeg(own, from, to, a, b);
  };
  // How far the unit goes past an end of that arc from a gap before to a gap
  // after: its steps, and its rotation where that stretch ends between two.
  const ckinterpolation::OwnExtent ownExtent = [&](double from, double to, const double* a, const double* b,
                                                   bool pastB) {
    double largest = unitsteps::largestBeyondEndDeg(own, from, to, a, b, pastB);
    for (const double t : {from, to}) {
      double q[4];
      if (ownAttitude(t, q)) largest = std::max(largest, ckinterpolation::angleBeyondEndDeg(q, a, b, pastB));
    }
    return largest;
  };
  const std::size_t size = static_cast<std::size_t>(kernelPacketSize[subtypeOf(withRates)]);
  std::vector<Samples> written;
  for (Samples& piece : pieces) {
    if (piece.held) {
      written.push_back(std::move(piece));
      continue;
    }
    // The spacecraft's attitude is known at every instant; a unit's at the
    // run's steps, which may lie between the kernel's samples.
    const bool ownBetweenSamples =
        withRates || unitsteps::stepsWithin(own, piece.times.front(), piece.times.back()) > piece.times.size();
    for (const ckinterpolation::Span& span : ckinterpolation::chooseInterpolations(
             {piece.times.data(), piece.packets.data(), piece.ticks.size(), subtypeOf(withRates)}, ownAttitude,
             ownBetweenSamples, ownReach, unitStepsOnTheirArcs ? ckinterpolation::OwnExtent(ownExtent) : nullptr)) {
      Samples stretch;
      stretch.ticks.assign(piece.ticks.begin() + span.first, piece.ticks.begin() + span.last + 1);
      stretch.times.assign(piece.times.begin() + span.first, piece.times.begin() + span.last + 1);
      stretch.packets.assign(piece.packets.begin() + span.first * size, piece.packets.begin() + (span.last + 1) * size);
      if (span.interpolation.subtype == ckinterpolation::kHermiteQuaternions && piece.subtype != span.interpolation.subtype) {
        stretch.packets = ckinterpolation::hermitePackets(stretch.packets);
      } else if (span.interpolation.subtype == ckinterpolation::kLagrangeQuaternions &&
                 piece.subtype == ckinterpolation::kLagrangeQuaternionsWithRates) {
        stretch.packets = ckinterpolation::quaternionPackets(stretch.packets);
      }
      stretch.subtype = span.interpolation.subtype;
      stretch.degree = span.interpolation.degree;
      written.push_back(std::move(stretch));
    }
  }
  return written;
}

template <class Segment>
bool SPICEAttitudeData::sampleProfiles(std::int64_t clockId, double step, bool withRates, double start, double end,
                                       Segment segment) {
  int first = -1;
  int last = -1;
  if (!profiles.getProfileIndex(start, first)) {
    reportError("Cannot find start time profile index in attitude data", 0.0);
    return false;
  }
  if (!profiles.getProfileIndex(end, last)) {
    reportError("Cannot find end time profile index in attitude data", 0.0);
    return false;
  }
  for (int index = first; index <= last; ++index) {
    const AttitudeProfile* profile = profiles.getProfile(index);
    if (profile == nullptr) {
      reportError("Cannot find attitude data for current profile index", 0.0);
      return false;
    }
    const double s = std::max(start, profile->getStartTime());
    const double e = std::min(end, profile->getEndTime());
    if (!(s < e)) {
      continue;
    }
    Samples samples;
    AttitudeProfile own = *profile;
    if (!sampleOverlap(s, e, clockId, step, withRates, own, samples, s == start, e == end)) {
      return false;
    }
    // An overlap within one clock tick holds nothing a segment can take.
    const std::vector<Samples> pieces =
        chooseInterpolations(splitAtRateChanges(splitAtJumps(samples, withRates, own), withRates, own), withRates, own);
    if (!pieces.empty() && !segment(pieces)) {
      return false;
    }
  }
  return true;
}

bool SPICEAttitudeData::writeProfilesToCK5(std::int64_t handle, std::int64_t clockId, std::int64_t frameId,
                                           const char* refFrame, double step, bool withRates, double start,
                                           double end) {
  double rate = 0.0;
  if (!getSclkRate(clockId, rate)) {
    return false;
  }
  return sampleProfiles(clockId, step, withRates, start, end, [&](const std::vector<Samples>& pieces) {
    // Of the segments covering a time, the toolkit answers with the one
    // written last. The held pieces go first, the latest first, then the
    // others: at a jump's first sample the piece before the jump answers, at
    // its second the piece after it, and where a piece of one sample was
    // left out, the held piece ending there.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
      if (piece->held && !writeCK5Segment(handle, frameId, refFrame, rate, *piece)) return false;
    }
    for (const Samples& piece : pieces) {
      if (!piece.held && !writeCK5Segment(handle, frameId, refFrame, rate, piece)) return false;
    }
    return true;
  });
}

bool SPICEAttitudeData::writeCK5Segment(std::int64_t handle, std::int64_t frameId, const char* refFrame,
                                        double rate, const Samples& piece) {
  const auto subtype = static_cast<SPICEWrapperIF::SubtypesCK05_e>(piece.subtype);
  // One interpolation interval, from the first sample.
  wrapper->spice_ckw05(handle, subtype, piece.degree, piece.ticks.front(), piece.ticks.back(), frameId,
                       refFrame, true, " ", piece.count(), piece.ticks.data(), piece.packets.data(), rate, 1,
                       piece.ticks.data());
  if (wrapper->spice_failed()) {
    reportKernelWriteFailure("Problem writing attitude segment to SPICE kernel");
    return false;
  }
  handedToToolkit.add({5, static_cast<int>(frameId), 0, refFrame, true, piece.ticks.front(), piece.ticks.back(), " ",
               {{piece.packets, piece.ticks}}});
  return true;
}

bool SPICEAttitudeData::writeProfilesToCK6(std::int64_t handle, std::int64_t clockId, std::int64_t frameId,
                                           const char* refFrame, double step, bool withRates, double start,
                                           double end) {
  double rate = 0.0;
  if (!getSclkRate(clockId, rate)) {
    return false;
  }
  std::vector<double> ticks;
  std::vector<double> packets;
  std::vector<std::int32_t> counts;
  std::vector<std::int32_t> subtypes;
  std::vector<std::int32_t> degrees;
  std::vector<double> rates;
  std::vector<double> bounds;
  std::vector<WrittenBlock> blocks;
  // Mini-segments in time order; at a bound two share, the earlier answers:
  // at a jump's first sample the piece before the jump, at its second the
  // held piece, which holds that sample's attitude.
  const bool sampled = sampleProfiles(clockId, step, withRates, start, end, [&](const std::vector<Samples>& pieces) {
    for (const Samples& piece : pieces) {
      if (static_cast<double>(ticks.size()) + piece.count() >= kMaxSamples) {
        reportError("Too many attitude samples for one kernel segment", 0.0);
        return false;
      }
      ticks.insert(ticks.end(), piece.ticks.begin(), piece.ticks.end());
      packets.insert(packets.end(), piece.packets.begin(), piece.packets.end());
      counts.push_back(piece.count());
      subtypes.push_back(piece.subtype);
      degrees.push_back(piece.degree);
      rates.push_back(rate);
      bounds.push_back(piece.ticks.front());
      blocks.push_back({piece.packets, piece.ticks});
    }
    return true;
  });
  if (!sampled) {
    return false;
  }
  // A period without samples leaves nothing to write.
  if (ticks.empty()) {
    return true;
  }
  bounds.push_back(ticks.back());
  wrapper->spice_ckw06(static_cast<std::int32_t>(handle), static_cast<std::int32_t>(frameId), refFrame, true,
                       ticks.front(), ticks.back(), " ", static_cast<std::int32_t>(counts.size()), counts.data(),
                       subtypes.data(), degrees.data(), packets.data(), rates.data(), ticks.data(), bounds.data(),
                       false);
  if (wrapper->spice_failed()) {
    reportKernelWriteFailure("Problem writing attitude segment to SPICE kernel");
    return false;
  }
  handedToToolkit.add({6, static_cast<int>(frameId), 0, refFrame, true, ticks.front(), ticks.back(), " ", std::move(blocks)});
  return true;
}

bool SPICEAttitudeData::writeMetaData(std::int64_t handle, const CKMetadata& metadata) {
  for (const std::string& line : metadata.build()) {
    wrapper->spice_dafac(handle, line.empty() ? std::string(" ") : line);
    handedToToolkit.comment(line);
    if (wrapper->spice_failed()) {
      reportKernelWriteFailure("Problem writing comments to SPICE kernel");
      return false;
    }
  }
  return true;
}

bool SPICEAttitudeData::prepareMetadata(const std::string& templateText, std::int64_t scId, CKMetadata& metadata) {
  std::string comments = templateText;
  if (!commentsFile.empty()) {
    FileData data;
    if (!data.load(commentsFile)) {
      reportError("Could not open comments file name to write to SPICE kernel", 0.0);
      return false;
    }
    comments = data.getData();
  }
  metadata.setCKDataType(getCKDataType());
  metadata.setSc(scId);
  metadata.setComments(comments);
  return true;
}

qent::WriteReporter SPICEAttitudeData::kernelReporter() const {
  return [this](const std::string& failure) { reportError(failure, 0.0); };
}

bool SPICEAttitudeData::openKernelWithComments(qent::HandedOutputFile& output, CKMetadata& metadata,
                                               std::int64_t& handle) {
  metadata.setPTRFileName(ptrFilename);
  metadata.setPTRContent(ptrContent);
  // The old kernel stays under its name until the new one is complete; a
  // folder that takes no file is reported with the system's reason.
  // The session checks the kernel's own path, but a link may lead to a
  // longer one, or to a folder the toolkit cannot name.
  constexpr std::size_t kToolkitFileName = 255;
  const std::string name = output.toolkitWriteName(kToolkitFileName);
  if (name.empty()) return false;
  kernelWriteFailed = false;
  handedToToolkit = WrittenKernel(WrittenKernel::Kind::ck);
  kernelToolkitName = name;
  wrapper->spice_ckopn(name.c_str(), output.target().c_str(), 0, &handle);
  if (wrapper->spice_failed()) {
    reportToolkitFailure("Could not open CK file to write");
    output.fail("the SPICE toolkit could not create it");
    return false;
  }
  if (!writeMetaData(handle, metadata)) {
    finishKernel(output, handle, false);
    return false;
  }
  return true;
}

bool SPICEAttitudeData::finishKernel(qent::HandedOutputFile& output, std::int64_t handle, bool written) {
  const bool toolkitFailed = wrapper->spice_failed();
  closeKernel(handle);
  if (!written) {
    // The old kernel stays. A write the toolkit failed (a full device, a
    // file-size limit) is a kernel that could not be written; samples it
    // could not convert (a clock kernel that converts no time) give a kernel
    // the session cannot produce, reported already.
    if (toolkitFailed && kernelWriteFailed) {
      const std::string refusal = kernelGrowthRefusal(output.writeName());
      output.fail(refusal.empty() ? "the SPICE toolkit could not write it" : refusal);
    } else {
      output.discard();
    }
    return false;
  }
  std::string refusal = incompleteKernelReason(output.writeName());
  if (refusal.empty()) refusal = handedToToolkit.readBackFailure(output.writeName(), kernelToolkitName);
  if (!refusal.empty()) {
    output.fail(refusal);
    return false;
  }
  return output.publish();
}

bool SPICEAttitudeData::generateScCKFile(const std::string& file, std::int64_t scId, std::int64_t clockId,
                                         std::int64_t frameId, const std::string& refFrame, double step,
                                         bool withRates, double start, double end) {
  if (wrapperMissing() || !checkCKParameters(scId, clockId, step) ||
      !checkInstrumentParameters(frameId, refFrame)) {
    return false;
  }
  CKMetadata metadata(wrapper);
  if (!prepareMetadata(CKTemplates::spacecraft(), scId, metadata)) {
    return false;
  }
  metadata.setScFrame(frameId, refFrame);
  qent::HandedOutputFile output(file, kernelReporter());
  std::int64_t handle = 0;
  if (!openKernelWithComments(output, metadata, handle)) {
    return false;
  }
  const bool written =
      writeToKernel(handle, scId, clockId, frameId, refFrame.c_str(), step, withRates, start, end);
  return finishKernel(output, handle, written);
}

bool SPICEAttitudeData::generateUnitCKFile(const std::string& file, std::int64_t scId, std::int64_t clockId,
                                           bool solarArrays, const UnitFrame frames[2],
                                           const AttitudeProfileList* lists[2], double step, double start,
                                           double end) {
  if (wrapperMissing() || !checkCKParameters(scId, clockId, step) ||
      !checkInstrumentParameters(frames[0].id, *frames[0].refFrame) ||
      !checkInstrumentParameters(frames[1].id, *frames[1].refFrame)) {
    return false;
  }
  CKMetadata metadata(wrapper);
  if (!prepareMetadata(solarArrays ? CKTemplates::solarArrays() : CKTemplates::mediumGainAntenna(), scId,
                       metadata)) {
    return false;
  }
  if (solarArrays) {
    metadata.setSaPlusFrame(frames[0].id, *frames[0].refFrame);
    metadata.setSaMinusFrame(frames[1].id, *frames[1].refFrame);
  } else {
    metadata.setBoomFrame(frames[0].id, *frames[0].refFrame);
    metadata.setDishFrame(frames[1].id, *frames[1].refFrame);
  }
  qent::HandedOutputFile output(file, kernelReporter());
  std::int64_t handle = 0;
  if (!openKernelWithComments(output, metadata, handle)) {
    return false;
  }
  unitStepsOnTheirArcs = true;
  struct UnitWritten {
    bool& flag;
    ~UnitWritten() { flag = false; }
  } unitWritten{unitStepsOnTheirArcs};
  for (int unit = 0; unit < 2; ++unit) {
    setProfileList(*lists[unit]);
    if (!writeToKernel(handle, scId, clockId, frames[unit].id, frames[unit].refFrame->c_str(), step, false, start,
                       end)) {
      return finishKernel(output, handle, false);
    }
  }
  cleanup();
  return finishKernel(output, handle, true);
}

bool SPICEAttitudeData::generateMgaCKFile(const std::string& file, std::int64_t scId, std::int64_t clockId,
                                          std::int64_t boomId, const std::string& boomRefFrame, std::int64_t dishId,
                                          const std::string& dishRefFrame, const AttitudeProfileList& boomList,
                                          const AttitudeProfileList& dishList, double step, double start,
                                          double end) {
  const UnitFrame frames[2] = {{boomId, &boomRefFrame}, {dishId, &dishRefFrame}};
  const AttitudeProfileList* lists[2] = {&boomList, &dishList};
  return generateUnitCKFile(file, scId, clockId, false, frames, lists, step, start, end);
}

bool SPICEAttitudeData::generateSaCKFile(const std::string& file, std::int64_t scId, std::int64_t clockId,
                                         std::int64_t plusId, const std::string& plusRefFrame, std::int64_t minusId,
                                         const std::string& minusRefFrame, const AttitudeProfileList& plusList,
                                         const AttitudeProfileList& minusList, double step, double start,
                                         double end) {
  const UnitFrame frames[2] = {{plusId, &plusRefFrame}, {minusId, &minusRefFrame}};
  const AttitudeProfileList* lists[2] = {&plusList, &minusList};
  return generateUnitCKFile(file, scId, clockId, true, frames, lists, step, start, end);
}

bool SPICEAttitudeData::loadSpiceKernels(const std::string& file) {
  if (wrapperMissing()) {
    return false;
  }
  char action[] = "RETURN";
  char list[] = "NONE";
  char device[] = "NULL";
  wrapper->spice_erract("SET", sizeof action, action);
  wrapper->spice_errprt("SET", sizeof list, list);
  wrapper->spice_errdev("SET", sizeof device, device);
  // The toolkit would block for ever opening a FIFO, the kernel's or one its
  // meta-kernel lists.
  const std::string refused = firstKernelNotARegularFile(file);
  if (!refused.empty()) {
    reportError("Errors found while loading kernels", 0.0);
    reportInfo("Cannot load kernel " + refused + ": not a regular file", 0.0);
    return false;
  }
  {
    // A killed commit of the kernel's set finished by the load is told.
    const KernelRecoveryReport recovered([this](const std::string& change) { reportWarning(change, 0.0); });
    wrapper->spice_furnsh(file.c_str());
  }
  if (wrapper->spice_failed()) {
    reportToolkitFailure("Errors found while loading kernels");
    return false;
  }
  return true;
}

bool SPICEAttitudeData::unloadSpiceKernels(const std::string& file) {
  if (wrapperMissing()) {
    return false;
  }
  wrapper->spice_unload(file.c_str());
  if (wrapper->spice_failed()) {
    reportToolkitFailure("Errors found while unloading kernels");
    return false;
  }
  return true;
}

}  // namespace sims
