#include "DescriptionReaderFixture.h"

namespace {

class FOVKeywordsTest : public DescriptionReaderFixture {
 protected:
  const DRFOV_t* fov() const { return DRGetFOVL("EXP", "F"); }
  int loadFOV(const std::string& body) { return loadExperiment("FOV: F \"field\"\n" + body); }
};

TEST_F(FOVKeywordsTest, GeometryAnglesPixelsAndTiming) {
  loadFOV(
      "  FOV_lookat: 0 0 1\n"
      "  FOV_upvector: 0 1 0\n"
      "  FOV_type: square\n"
      "  FOV_algorithm: ALG 2.5 3\n"
      "  FOV_geometric_angles: 1 [rad]\n"
      "  FOV_straylight_angles: 10 20 [deg]\n"
      "  FOV_straylight_duration: 2 [min]\n"
      "  FOV_image_timing: END\n");
  const DRFOV_t* record = fov();
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->description, "field");
  EXPECT_EQ(record->lookAt[2], 1.0);
  EXPECT_EQ(record->upVector[1], 1.0);
  EXPECT_EQ(record->fovType, DR_FOV_SQUARE);
  EXPECT_STREQ(record->algorithm, "ALG");
  EXPECT_EQ(record->algorithmParameter[1], 3.0);
  EXPECT_NEAR(record->geometricAngle[0], 57.2957795, 1e-6);
  EXPECT_EQ(record->geometricAngle[1], 0.0);
  EXPECT_EQ(record->straylightAngle[0], 10.0);
  EXPECT_EQ(record->straylightDuration, 120.0);
  EXPECT_EQ(record->imageTiming, 2);
  loadFOV("  FOV_geometric_pixels: 0 5\n");
  EXPECT_EQ(fov()->pixelWidth, 0);
  EXPECT_EQ(fov()->pixelHeight, 0) << "the height is not read after a refused width";
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid geometric pixel width 0", "   In file zorix.edf at line 3",
                        "   Info: Pixel value shall be a positive value"}));
  loadFOV("  FOV_geometric_pixels: 512 -5\n");
  EXPECT_EQ(fov()->pixelWidth, 512);
  EXPECT_EQ(fov()->pixelHeight, -5);
  EXPECT_TRUE(logged("Error: Invalid geometric pixel height -5"));
}

struct EdgeCase {
  std::string line;
  double value[4];
  const char* unit[4];
  int type[4];
  std::vector<std::string> lines;
};

TEST_F(FOVKeywordsTest, SubViewEdgesTakeTheUnitWrittenAfterThem) {
  const EdgeCase cases[] = {
      {"1 2 3 4 [pixels]", {1, 2, 3, 4}, {"pixels", "pixels", "pixels", "pixels"}, {1, 1, 1, 1}, {}},
      {"1 2 [rad]", {57.29577951308232, 114.59155902616465, 0, 0}, {"degrees", "degrees", "", ""}, {1, 1, 0, 0}, {}},
      {"SP LEFT_PAR 0.5 [deg]", {0, 0.5, 0, 0}, {"", "degrees", "", ""}, {2, 1, 0, 0}, {}},
      {"1 2", {1, 2, 0, 0}, {"", "", "", ""}, {1, 1, 0, 0},
       {"DescriptionReader: Error: No explicit unit defined for left value"}},
      {"-1 2 [pixels]", {-1, 2, 0, 0}, {"", "pixels", "", ""}, {1, 1, 0, 0},
       {"DescriptionReader: Error: Negative left pixel value -1 not allowed"}},
      {"1 [pixels] 2 [V]", {1, 0, 0, 0}, {"pixels", "degrees", "", ""}, {1, 1, 0, 0},
       {"DescriptionReader: Error: Incompatible FOV sub-view right unit V"}},
      {"1 X [pixels]", {1, 0, 0, 0}, {"", "", "", ""}, {1, 1, 0, 0},
       {"DescriptionReader: Error: Invalid FOV sub-view right value X"}},
  };
  for (const EdgeCase& c : cases) {
    loadFOV("  FOV_sub_view: " + c.line + "\n");
    for (int e = 0; e < 4; ++e) {
      EXPECT_NEAR(fov()->subView[e].value, c.value[e], 1e-9) << c.line << " edge " << e;
      EXPECT_STREQ(fov()->subView[e].unit, c.unit[e]) << c.line << " edge " << e;
      EXPECT_EQ(fov()->subView[e].edgeType, c.type[e]) << c.line << " edge " << e;
    }
    if (!c.lines.empty()) {
      EXPECT_TRUE(hasLines(c.lines)) << c.line;
    }
  }
  EXPECT_STREQ(DRGetFOVL("EXP", "F")->subView[0].parameter, "");
  loadFOV("  FOV_sub_view: SP LEFT_PAR 0.5 [deg]\n");
  EXPECT_STREQ(fov()->subView[0].parameter, "LEFT_PAR");
}

TEST_F(FOVKeywordsTest, AttitudeOffsetsAndConditions) {
  loadFOV(
      "  FOV_pitch: 0.1 [rad]\n"
      "  FOV_yaw: SP YAW_PAR\n"
      "  FOV_roll: MS MIRROR\n"
      "  FOV_active: MODE OBS MS M ON\n"
      "  FOV_imaging: ACTION SNAP\n");
  const DRFOV_t* record = fov();
  EXPECT_EQ(record->pitch.angleType, DR_FOV_ANGLE_CONST);
  EXPECT_NEAR(record->pitch.value, 5.729577951308232, 1e-9);
  EXPECT_EQ(record->yaw.angleType, DR_FOV_ANGLE_SP);
  EXPECT_STREQ(record->yaw.sourceLabel, "YAW_PAR");
  EXPECT_EQ(record->yaw.value, 0.0);
  EXPECT_STREQ(record->roll.stateLabel, "MIRROR");
  ASSERT_EQ(record->nrOfActive, 2);
  EXPECT_STREQ(record->active[0]->mode, "OBS");
  EXPECT_STREQ(record->active[1]->moduleState, "ON");
  ASSERT_EQ(record->nrOfImaging, 1);
  EXPECT_STREQ(record->imaging[0]->action, "SNAP");
}

TEST_F(FOVKeywordsTest, StateListsKeepWhatWasCompleteBeforeAnError) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"FOV_active: MODE OBS MS M", "Error: Keyword FOV_active state MS expects 2 labels"},
      {"FOV_active: MODE OBS ACTION A", "Error: Keyword FOV_active state ACTION not allowed"},
      {"FOV_imaging: MODE OBS", "Error: Keyword FOV_imaging state MODE not allowed"},
      {"FOV_imaging: ACTION", "Error: Keyword FOV_imaging state ACTION expects 1 label"},
  };
  for (const auto& c : cases) {
    loadFOV("  " + c.first + "\n");
    EXPECT_TRUE(logged(c.second)) << c.first << allLines();
  }
  loadFOV("  FOV_active: MODE OBS MS M\n");
  ASSERT_EQ(fov()->nrOfActive, 1);
  EXPECT_STREQ(fov()->active[0]->mode, "OBS");
  loadFOV("  FOV_active: MODE OBS WAIT X\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid FOV state WAIT on keyword FOV_active",
                        "   In file zorix.edf at line 3", "   Info: FOV active state shall be <MODE|MS>"}));
  loadFOV("  FOV_pitch: CONST LOW\n");
  EXPECT_TRUE(logged("Error: Invalid FOV pitch value LOW"));
}

TEST_F(FOVKeywordsTest, Areas) {
  loadExperiment(
      "Area: POLE \"north pole\"\n"
      "  Area_orientation: 0 0 -1\n"
      "  Area_lighting_angle: 0.5 [rad]\n"
      "  Area_lighting_duration: 3 [min]\n");
  const DRArea_t* area = DRGetAreaL("EXP", "pole");
  ASSERT_NE(area, nullptr);
  EXPECT_STREQ(area->description, "north pole");
  EXPECT_EQ(area->orientation[2], -1.0);
  EXPECT_NEAR(area->lightingAngle, 28.64788975654116, 1e-9);
  EXPECT_EQ(area->lightingDuration, 180.0);
}

}  // namespace
