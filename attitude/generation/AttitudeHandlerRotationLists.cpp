#include "attitude/generation/AttitudeHandler.h"

#include "attitude/config/MathUtils.h"
#include "attitude/generation/RotationJumps.h"

#include <algorithm>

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

// The records after which either rotation of one kernel jumps (RotationJumps.h):
// both lists of the kernel are cut there, so they keep the same profiles.
std::vector<bool> jumpsAfter(const std::vector<AttitudeDataInstance_s>& records, RotationOf first,
                             RotationOf second) {
  std::vector<bool> jumps(records.size(), false);
  const std::size_t steps = records.empty() ? 0 : records.size() - 1;
  for (const RotationOf rotation : {first, second}) {
    // turned[k]: the rotation from record k to record k + 1.
    std::vector<double> turned(steps);
    for (std::size_t k = 0; k < steps; ++k) {
      double before[4];
      double after[4];
      rotation(records[k], before);
      rotation(records[k + 1], after);
      turned[k] = rotationAngleDeg(before, after);
    }
    for (std::size_t k = 0; k < steps; ++k) {
      const double previous = k > 0 ? turned[k - 1] : -1.0;
      const double next = k + 1 < steps ? turned[k + 1] : -1.0;
      if (isStepJump(previous, turned[k], next)) jumps[k] = true;
    }
  }
  return jumps;
}

}  // namespace

AttitudeProfileList AttitudeHandler::rotationProfileList(double start, double end,
                                                         const std::vector<AttitudeDataInstance_s>& records,
                                                         RotationOf rotation, const std::vector<bool>& jumps) {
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
    if (!last && !jumps[k]) continue;
    double profileEnd = end;
    if (!last) {
      // The step's state holds up to the next step, where the rotation
      // jumps: the list is cut there, so that neither its own interpolation
      // nor a kernel's runs across the jump.
      holdTo(records[k + 1].time);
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
  return rotationProfileList(start, end, records, boomRotation, jumpsAfter(records, boomRotation, dishRotation));
}

AttitudeProfileList AttitudeHandler::getDishOrientationProfileList(
    double start, double end, const std::vector<AttitudeDataInstance_s>& records) {
  return rotationProfileList(start, end, records, dishRotation, jumpsAfter(records, boomRotation, dishRotation));
}

AttitudeProfileList AttitudeHandler::getSaPlusRotationProfileList(double start, double end,
                                                                  const std::vector<AttitudeDataInstance_s>& records) {
  return rotationProfileList(start, end, records, saPlusRotation,
                             jumpsAfter(records, saPlusRotation, saMinusRotation));
}

AttitudeProfileList AttitudeHandler::getSaMinusRotationProfileList(
    double start, double end, const std::vector<AttitudeDataInstance_s>& records) {
  return rotationProfileList(start, end, records, saMinusRotation,
                             jumpsAfter(records, saPlusRotation, saMinusRotation));
}

}  // namespace sims
