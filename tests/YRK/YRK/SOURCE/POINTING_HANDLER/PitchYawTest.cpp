// Pitch and yaw folded into the pointing axis, checked against the rotation
// written out independently: b' = -sin(p) u + sin(y) cos(p) w + cos(y) cos(p) b
// in the frame (u, w, b) around the boresight b.
#include <cmath>

#include "PointingFixture.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHRequest.h"

namespace {

const double kRad = 3.14159265358979323846 / 180.0;

PTRRequest_t requestWith(int axis, double pitch, double yaw) {
  PTRRequest_t r;
  PHInitRequest(&r);
  r.pointingAxis = axis;
  r.pitch = pitch;
  r.yaw = yaw;
  return r;
}

void expectAxis(const PTRRequest_t& r, double x, double y, double z, const char* what) {
  EXPECT_EQ(r.pointingAxis, PH_AXIS_USER) << what;
  EXPECT_NEAR(r.pointingAxisVector[0], x, 1e-12) << what;
  EXPECT_NEAR(r.pointingAxisVector[1], y, 1e-12) << what;
  EXPECT_NEAR(r.pointingAxisVector[2], z, 1e-12) << what;
  EXPECT_EQ(r.pitch, 0) << what;
  EXPECT_EQ(r.yaw, 0) << what;
}

TEST(PitchYawTest, AxisIsTiltedInTheFrameAroundIt) {
  // Z axis: u = (1, 0, 0), w = (0, 1, 0).
  PTRRequest_t r = requestWith(PH_AXIS_Z, 90, 0);
  ASSERT_EQ(PHConvertPitchYaw(&r), 1);
  expectAxis(r, -1, 0, 0, "pitch 90 on Z");
  EXPECT_EQ(r.pitchYawConverted, 1);
  EXPECT_EQ(r.givenPitch, 90);
  EXPECT_EQ(r.givenYaw, 0);

  r = requestWith(PH_AXIS_Z, 0, 90);
  ASSERT_EQ(PHConvertPitchYaw(&r), 1);
  expectAxis(r, 0, 1, 0, "yaw 90 on Z");

  // Both angles: an interior point of the rotation, not a quarter turn.
  r = requestWith(PH_AXIS_Z, 30, 40);
  ASSERT_EQ(PHConvertPitchYaw(&r), 1);
  expectAxis(r, -std::sin(30 * kRad), std::sin(40 * kRad) * std::cos(30 * kRad),
             std::cos(40 * kRad) * std::cos(30 * kRad), "pitch 30 yaw 40 on Z");
  EXPECT_EQ(r.givenYaw, 40);

  // X axis: u = (0, 1, 0) x (1, 0, 0) = (0, 0, -1); the flag stays clear.
  r = requestWith(PH_AXIS_X, 10, 0);
  ASSERT_EQ(PHConvertPitchYaw(&r), 1);
  expectAxis(r, std::cos(10 * kRad), 0, std::sin(10 * kRad), "pitch 10 on X");
  EXPECT_EQ(r.pitchYawConverted, 0);
  EXPECT_EQ(r.givenPitch, 0);

  // A USER axis of length 2 is normalised first.
  r = requestWith(PH_AXIS_USER, 30, 0);
  r.pointingAxisVector[2] = 2;
  ASSERT_EQ(PHConvertPitchYaw(&r), 1);
  expectAxis(r, -0.5, 0, std::cos(30 * kRad), "pitch 30 on USER (0, 0, 2)");

  // An up vector turns the frame: u = (0, 1, 0), w = b x u = (-1, 0, 0).
  r = requestWith(PH_AXIS_Z, 90, 0);
  r.upVectorGiven = 1;
  r.upVector[1] = 1;
  ASSERT_EQ(PHConvertPitchYaw(&r), 1);
  expectAxis(r, 0, -1, 0, "pitch 90 on Z with up vector Y");
  // So does a reference axis, taken only without up vector.
  r = requestWith(PH_AXIS_Z, 0, 90);
  r.refAxisGiven = 1;
  r.refAxis[1] = 1;
  ASSERT_EQ(PHConvertPitchYaw(&r), 1);
  expectAxis(r, -1, 0, 0, "yaw 90 on Z with reference axis Y");
}

TEST(PitchYawTest, AxisAlongYWithoutAnotherAxisIsNotConverted) {
  // (0, 1, 0) x b is null: the tilt would be lost.
  PTRRequest_t r = requestWith(PH_AXIS_USER, 90, 0);
  r.pointingAxisVector[1] = -3;
  EXPECT_EQ(PHConvertPitchYaw(&r), 0);
  EXPECT_EQ(r.pitch, 90);
  EXPECT_EQ(r.pointingAxisVector[1], -3);
  // An up vector parallel to the axis gives no frame either.
  r = requestWith(PH_AXIS_Z, 10, 0);
  r.upVectorGiven = 1;
  r.upVector[2] = -1;
  EXPECT_EQ(PHConvertPitchYaw(&r), 0);
  EXPECT_EQ(r.pointingAxis, PH_AXIS_Z);
  // Across it, it does.
  r.pointingAxisVector[1] = -3;
  r.pointingAxis = PH_AXIS_USER;
  r.upVector[2] = 0;
  r.upVector[0] = 1;
  EXPECT_EQ(PHConvertPitchYaw(&r), 1);
}

class PitchYawReadingTest : public PointingFixture {};

TEST_F(PitchYawReadingTest, StatementsConvertWhenAskedOrWhenTheSettingSays) {
  struct Case {
    const char* statement;
    bool setting;
    bool converted;
  };
  const Case cases[] = {
      {"NADIR PITCH=90 PITCH_YAW_BEFORE_ROLL=TRUE", false, true},
      {"NADIR PITCH=90", true, true},
      {"NADIR PITCH=90 PITCH_YAW_BEFORE_ROLL=FALSE", true, false},
      {"NADIR PITCH=90", false, false},
      {"NADIR PITCH=0 YAW=0 PITCH_YAW_BEFORE_ROLL=TRUE", false, false},
  };
  for (const Case& c : cases) {
    setting(PITCH_YAW_POW_OPT, c.setting);
    auto line = ph_test::statement(c.statement);
    const PTRRequest_t* r = request(*line);
    ASSERT_NE(r, nullptr) << c.statement << allMessages();
    EXPECT_EQ(r->pitchYawConverted, c.converted ? 1 : 0) << c.statement;
    EXPECT_EQ(r->pointingAxis, c.converted ? PH_AXIS_USER : PH_AXIS_Z) << c.statement;
  }
}

TEST_F(PitchYawReadingTest, TiltOfAnAxisAlongYIsRefused) {
  atLine(4);
  // RA 90 DEC 0 is (0, 1, 0); the tilt needs another axis to turn about.
  auto line = ph_test::statement(
      "NADIR POINTING_AXIS=USER POINTING_AXIS_RA=90 POINTING_AXIS_DEC=0 PITCH=20 PITCH_YAW_BEFORE_ROLL=TRUE");
  EXPECT_EQ(request(*line), nullptr);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Error 4: PITCH|YAW not possible for pointing NADIR",
                                                  "Info: No UP_VECTOR or reference axis across the pointing axis"}));
  auto withUp = ph_test::statement(
      "NADIR POINTING_AXIS=USER POINTING_AXIS_RA=90 POINTING_AXIS_DEC=0 PITCH=90 PITCH_YAW_BEFORE_ROLL=TRUE "
      "UP_VECTOR_X=0 UP_VECTOR_Y=0 UP_VECTOR_Z=1");
  const PTRRequest_t* r = request(*withUp);
  ASSERT_NE(r, nullptr) << allMessages();
  // u = Z, pitch 90 turns the axis onto -u.
  EXPECT_NEAR(r->pointingAxisVector[2], -1, 1e-12);
}

}  // namespace
