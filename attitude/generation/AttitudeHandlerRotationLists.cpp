#include "attitude/generation/AttitudeHandler.h"

#include "attitude/config/MathUtils.h"

// The rotation lists of the medium-gain antenna and the solar-array kernels,
// one sample per recorded step.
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

template <class Rotation>
AttitudeProfileList AttitudeHandler::rotationProfileList(double start, double end,
                                                         const std::vector<AttitudeDataInstance_s>& records,
                                                         Rotation rotation) {
  AttitudeProfileList list;
  if (records.empty()) {
    return list;
  }
  AttitudeProfileList::AttitudeProfileData_s entry =
      AttitudeProfileList::createProfileData(start, end, false, AttitudeProfileList::PST_NONE);
  entry.profileType = AttitudeProfileList::PT_PLAIN;
  std::vector<AttitudeProfile::AttitudeSample_s> samples(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    double q[4];
    rotation(records[i], q);
    samples[i].time = records[i].time;
    MathUtils::copyQuaternion(q, samples[i].quaternion);
  }
  if (lastStepHoldsToTheEnd(end, records)) {
    AttitudeProfile::AttitudeSample_s held = samples.back();
    held.time = end;
    samples.push_back(held);
  }
  entry.profile.setAttitudeProfile(start, end, static_cast<int>(samples.size()), samples.data());
  list.append(entry);
  return list;
}

namespace {

// A record without antenna data has no antenna rotation.
template <class Angle>
auto antennaRotation(Angle angleOf) {
  return [angleOf](const AttitudeDataInstance_s& record, double* q) {
    if (record.mgaDataValid) {
      angleOf(record, q);
    } else {
      MathUtils::nullQuat(q);
    }
  };
}

}  // namespace

AttitudeProfileList AttitudeHandler::getBoomRotationProfileList(double start, double end,
                                                                const std::vector<AttitudeDataInstance_s>& records) {
  return rotationProfileList(start, end, records, antennaRotation([](const AttitudeDataInstance_s& record, double* q) {
                               MathUtils::eulerAnglesToQuaternion(0.0, 0.0, -record.mgaBoomRotation, q);
                             }));
}

AttitudeProfileList AttitudeHandler::getDishOrientationProfileList(
    double start, double end, const std::vector<AttitudeDataInstance_s>& records) {
  return rotationProfileList(start, end, records, antennaRotation([](const AttitudeDataInstance_s& record, double* q) {
                               MathUtils::eulerAnglesToQuaternion(0.0, 180.0 - record.mgaDishOrientation, 0.0, q);
                             }));
}

AttitudeProfileList AttitudeHandler::getSaPlusRotationProfileList(double start, double end,
                                                                  const std::vector<AttitudeDataInstance_s>& records) {
  return rotationProfileList(start, end, records, [](const AttitudeDataInstance_s& record, double* q) {
    MathUtils::eulerAnglesToQuaternion(0.0, -record.saRotAngle * MathUtils::RAD_TO_DEG, 0.0, q);
  });
}

AttitudeProfileList AttitudeHandler::getSaMinusRotationProfileList(
    double start, double end, const std::vector<AttitudeDataInstance_s>& records) {
  return rotationProfileList(start, end, records, [](const AttitudeDataInstance_s& record, double* q) {
    MathUtils::eulerAnglesToQuaternion(0.0, record.saRotAngle * MathUtils::RAD_TO_DEG, 0.0, q);
  });
}

}  // namespace sims
