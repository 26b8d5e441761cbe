#include "attitude/generation/AttitudeHandler.h"

#include "attitude/config/MathUtils.h"
#include "attitude/model/RotationJumps.h"

#include <algorithm>
#include <cmath>

// The rotation lists of the medium-gain antenna and the solar-array kernels,
// one sample per recorded step, cut into profiles where a rotation jumps.
namespace sims {

using TimelineDefinitions::AttitudeDataInstance_s;

namespace {

// A step's state holds from its time up to the next step. An end off the grid
// of steps (six hours in steps of 7 s) lies after the last recorded step but
// before the step that would follow it: the last step's rotation holds up to
// that end, where the list needs a sample of its own, or the kernel written
// from it could not be sampled at the end of the period it is asked for. An
// end farther away is a stretch no step covered; it gets no sample.
bool lastStepHoldsToTheEnd(double end, const std::vector<AttitudeDataInstance_s>& records) {
  if (records.size() < 2) return false;
  const double last = records.back().time;
  const double step = last - records[records.size() - 2].time;
  return end > last && end - last < step;
}

}  // namespace

namespace {

using RotationOf = void (*)(const AttitudeDataInstance_s&, double*);

// A record without antenna data has no antenna rotation.
void boomRotation(const AttitudeDataInstance_s& record, double* q) {
  if (!record.mgaDataValid) return MathUtils::nullQuat(q);
  MathUtils::eulerAnglesToQuaternion(0.0, 0.0, -record.mgaBoomRotation, q);
}

void dishRotation(const AttitudeDataInstance_s& record, double* q) {
  if (!record.mgaDataValid) return MathUtils::nullQuat(q);
  MathUtils::eulerAnglesToQuaternion(0.0, 180.0 - record.mgaDishOrientation, 0.0, q);
}

void saPlusRotation(const AttitudeDataInstance_s& record, double* q) {
  MathUtils::eulerAnglesToQuaternion(0.0, -record.saRotAngle * MathUtils::RAD_TO_DEG, 0.0, q);
}

void saMinusRotation(const AttitudeDataInstance_s& record, double* q) {
  MathUtils::eulerAnglesToQuaternion(0.0, record.saRotAngle * MathUtils::RAD_TO_DEG, 0.0, q);
}

using PassesASingularity = bool (*)(const AttitudeDataInstance_s&, const AttitudeDataInstance_s&);

// Whether the Earth passes the boom's axis from one record to the next: the
// dish's orientation reaches or passes 90 or 270 degrees. The boom's
// rotation is undefined there, and turns by up to 180 degrees at once,
// however the spacecraft turns.
bool dishPassesThePole(const AttitudeDataInstance_s& a, const AttitudeDataInstance_s& b) {
  if (!a.mgaDataValid || !b.mgaDataValid) return false;
  const double from = a.mgaDishOrientation;
  const double to = from + std::remainder(b.mgaDishOrientation - from, 360.0);
  const double low = std::min(from, to);
  const double high = std::max(from, to);
  for (const double pole : {90.0, 270.0}) {
    const double nearest = pole + 360.0 * std::ceil((low - pole) / 360.0);
    if (nearest <= high) return true;
  }
  return false;
}

bool noSingularity(const AttitudeDataInstance_s&, const AttitudeDataInstance_s&) { return false; }

// The records after which a rotation jumps while the spacecraft hardly turns
// (`isUnitStepJump`, RotationJumps.h), or turns by more than `kJumpAngleDeg`
// where its geometry is singular.
std::vector<bool> jumpsOf(const std::vector<AttitudeDataInstance_s>& records, RotationOf rotation,
                          PassesASingularity singular) {
  std::vector<bool> jumps(records.size(), false);
  const std::size_t steps = records.empty() ? 0 : records.size() - 1;
  // turned[k] and spacecraftTurned[k]: the rotation's and the spacecraft's
  // turn from record k to record k + 1; the spacecraft's negative where a
  // record holds no attitude.
  std::vector<double> turned(steps);
  std::vector<double> spacecraftTurned(steps);
  for (std::size_t k = 0; k < steps; ++k) {
    double before[4];
    double after[4];
    rotation(records[k], before);
    rotation(records[k + 1], after);
    turned[k] = rotationAngleDeg(before, after);
    const double* from = records[k].spacecraftQuaternion.data();
    const double* to = records[k + 1].spacecraftQuaternion.data();
    const bool known = MathUtils::normQuaternion(from) > 0.0 && MathUtils::normQuaternion(to) > 0.0;
    spacecraftTurned[k] = known ? rotationAngleDeg(from, to) : -1.0;
  }
  for (std::size_t k = 0; k < steps; ++k) {
    const double previous = k > 0 ? turned[k - 1] : -1.0;
    const double next = k + 1 < steps ? turned[k + 1] : -1.0;
    const bool atSingularity = turned[k] > kJumpAngleDeg && singular(records[k], records[k + 1]);
    jumps[k] = atSingularity || isUnitStepJump(previous, turned[k], next, spacecraftTurned[k]);
  }
  return jumps;
}

// Where the list of one rotation of a kernel is cut and where it holds,
// beside the kernel's other rotation: cut where either jumps (both lists of
// the kernel keep the same profiles), held where its own rotation jumps.
struct Cuts {
  std::vector<bool> cuts;
  std::vector<bool> holds;
};

Cuts cutsOf(const std::vector<AttitudeDataInstance_s>& records, RotationOf own, PassesASingularity ownSingular,
            RotationOf other, PassesASingularity otherSingular) {
  Cuts found{jumpsOf(records, other, otherSingular), jumpsOf(records, own, ownSingular)};
  for (std::size_t k = 0; k < found.cuts.size(); ++k) found.cuts[k] = found.cuts[k] || found.holds[k];
  return found;
}

}  // namespace

AttitudeProfileList AttitudeHandler::rotationProfileList(double start, double end,
                                                         const std::vector<AttitudeDataInstance_s>& records,
                                                         RotationOf rotation, const std::vector<bool>& cuts,
                                                         const std::vector<bool>& holds) {
  AttitudeProfileList list;
  std::vector<AttitudeProfile::AttitudeSample_s> samples;
  const auto append = [&](double from, double to) {
    AttitudeProfileList::AttitudeProfileData_s entry =
        AttitudeProfileList::createProfileData(from, to, false, AttitudeProfileList::PST_NONE);
    entry.profileType = AttitudeProfileList::PT_PLAIN;
    entry.profile.setAttitudeProfile(from, to, static_cast<int>(samples.size()), samples.data());
    list.append(entry);
  };
  const auto holdTo = [&samples](double time) {
    AttitudeProfile::AttitudeSample_s held = samples.back();
    held.time = time;
    samples.push_back(held);
  };
  double profileStart = start;
  for (std::size_t k = 0; k < records.size(); ++k) {
    AttitudeProfile::AttitudeSample_s sample;
    rotation(records[k], sample.quaternion);
    sample.time = records[k].time;
    samples.push_back(sample);
    const bool last = k + 1 == records.size();
    if (!last && !cuts[k]) continue;
    double profileEnd = end;
    if (!last) {
      // The step's state holds up to the next step, where the rotation
      // jumps: the list is cut there, so that neither its own interpolation
      // nor a kernel's runs across the jump. A rotation cut where the other
      // one of its kernel jumps turns on to the next step.
      if (holds[k]) {
        holdTo(records[k + 1].time);
      } else {
        AttitudeProfile::AttitudeSample_s next;
        rotation(records[k + 1], next.quaternion);
        next.time = records[k + 1].time;
        samples.push_back(next);
      }
      profileEnd = std::min(end, records[k + 1].time);
    } else if (lastStepHoldsToTheEnd(end, records)) {
      holdTo(end);
    }
    if (profileEnd > profileStart) {
      append(profileStart, profileEnd);
      profileStart = profileEnd;
    }
    samples.clear();
  }
  return list;
}

AttitudeProfileList AttitudeHandler::getBoomRotationProfileList(double start, double end,
                                                                const std::vector<AttitudeDataInstance_s>& records) {
  const Cuts cuts = cutsOf(records, boomRotation, dishPassesThePole, dishRotation, noSingularity);
  return rotationProfileList(start, end, records, boomRotation, cuts.cuts, cuts.holds);
}

AttitudeProfileList AttitudeHandler::getDishOrientationProfileList(
    double start, double end, const std::vector<AttitudeDataInstance_s>& records) {
  const Cuts cuts = cutsOf(records, dishRotation, noSingularity, boomRotation, dishPassesThePole);
  return rotationProfileList(start, end, records, dishRotation, cuts.cuts, cuts.holds);
}

AttitudeProfileList AttitudeHandler::getSaPlusRotationProfileList(double start, double end,
                                                                  const std::vector<AttitudeDataInstance_s>& records) {
  const Cuts cuts = cutsOf(records, saPlusRotation, noSingularity, saMinusRotation, noSingularity);
  return rotationProfileList(start, end, records, saPlusRotation, cuts.cuts, cuts.holds);
}

AttitudeProfileList AttitudeHandler::getSaMinusRotationProfileList(
    double start, double end, const std::vector<AttitudeDataInstance_s>& records) {
  const Cuts cuts = cutsOf(records, saMinusRotation, noSingularity, saPlusRotation, noSingularity);
  return rotationProfileList(start, end, records, saMinusRotation, cuts.cuts, cuts.holds);
}

}  // namespace sims
