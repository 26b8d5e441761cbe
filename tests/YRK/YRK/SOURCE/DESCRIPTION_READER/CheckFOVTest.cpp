/*
 * Loads one experiment with a single field of view F, varies the lines of that FOV from table to
 * table, and compares either the messages or the computed edge positions. The table cases hold
 * just the FOV lines; loadFOV puts the surrounding experiment around them. The loops clean the
 * reader up after a case, before the next description is loaded. One test changes a loaded record
 * and calls the check directly, and the last looks at clashing labels.
 */
#include "DescriptionReaderFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"

namespace {

// The field-of-view checks: the first finding of a FOV ends its checks and
// is followed by the FOV context line; sub-view edge positions are computed.
class CheckFOVTest : public DescriptionReaderFixture {
 protected:
  // An experiment with the FOV F and the items its conditions and state
  // parameters can name.
  int loadFOV(const std::string& body) {
    // The body comes right after the FOV label, so its lines need four leading spaces to belong to
    // F. Most parameters are unusable for an edge in one way: PLAIN is no state parameter, SEC has
    // a unit that is no angle, TEXTS is a text and NO_UNIT lacks a unit. DEG and RAD pass, and PIX
    // passes once the FOV has a pixel size. RAD has an integer raw type, which will do for an edge
    // but not for a pitch angle.
    return load(
        "Experiment: E\n  FOV: F\n" + body +
        "  Module: M\n    Module_state: ON\n"
        "  Mode: OBS\n    Module_states: M ON\n"
        "  Action: ACT\n    Action_type: SEQUENCE\n"
        "  Parameter: PLAIN\n    Eng_type: REAL\n    Unit: deg\n"
        "  Parameter: DEG\n    State_parameter: YES\n    Eng_type: REAL\n    Unit: deg\n    Default_value: 0\n"
        "  Parameter: RAD\n    State_parameter: YES\n    Raw_type: INT\n    Unit: rad\n    Default_value: 0\n"
        "  Parameter: SEC\n    State_parameter: YES\n    Eng_type: REAL\n    Unit: sec\n    Default_value: 0\n"
        "  Parameter: TEXTS\n    State_parameter: YES\n    Eng_type: TEXT\n    Default_value: \"a\"\n"
        "  Parameter: NO_UNIT\n    State_parameter: YES\n    Eng_type: REAL\n    Default_value: 0\n"
        "  Parameter: PIX\n    State_parameter: YES\n    Eng_type: UINT\n    Unit: pixels\n    Default_value: 0\n");
  }
  // Looks the record up again on each call, so no pointer is held from one load to the next.
  const DRFOV_t* fov() const { return DRGetFOVL("E", "F"); }
};

// The first string of a finding is the error text without its prefix, and the others are complete
// info lines. The loop adds the prefix and the closing FOV line, so neither belongs in the table.
struct FindingCase {
  std::string body;
  std::vector<std::string> finding;  // empty: the FOV passes
};

TEST_F(CheckFOVTest, TheFirstFindingEndsTheFOV) {
  // No FOV_type goes with these angles. Two angles are accepted without one, so the cases that
  // start with them get past the angle checks and reach the duration, condition and pointing
  // checks.
  const std::string kAngles = "    FOV_geometric_angles: 10 5\n";
  // An angle of 0 counts as not given: "10 0" is one angle too few for RECTANGULAR, "0 0" for the
  // straylight means none and passes, but "5 0" is half a pair and fails. The limit of 180 is
  // itself refused, while 179.9 passes. When both kinds of angle are negative, the geometric one
  // is reported. Sub-view edges are given in the order left, right, bottom, top, as the info lines
  // of the parameter cases show.
  const FindingCase cases[] = {
      {"    FOV_type: DYNAMIC\n    FOV_algorithm: ALG\n", {}},
      {"    FOV_type: SQUARE\n    FOV_algorithm: ALG\n", {"Algorithm only allowed on DYNAMIC type"}},
      {"    FOV_type: DYNAMIC\n", {"Algorithm mandatory for DYNAMIC type"}},
      {"    FOV_geometric_angles: -1\n    FOV_straylight_angles: -1\n", {"Invalid geometric angle, less than zero"}},
      {"    FOV_geometric_angles: 1\n    FOV_straylight_angles: 2 -1\n", {"Invalid straylight angle, less than zero"}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 10 180\n",
       {"Invalid geometric angle, value >= 180 deg", "   Info: Viewing frustum invalid for large angles"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 179.9\n", {}},
      {"    FOV_geometric_angles: 10\n    FOV_straylight_angles: 180\n",
       {"Invalid straylight angle, value >= 180 deg", "   Info: Viewing frustum invalid for large angles"}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 10 0\n",
       {"Invalid number of geometric angles", "   Info: Expected two angles"}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 10 5\n    FOV_straylight_angles: 0 0\n", {}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 10 5\n    FOV_straylight_angles: 5 0\n",
       {"Invalid number of straylight angles", "   Info: Expected two angles"}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 10 5\n    FOV_straylight_angles: 12 6\n", {}},
      {"    FOV_type: WIDTH_ONLY\n    FOV_geometric_angles: 10 5\n",
       {"Invalid number of geometric angles", "   Info: Expected one angle"}},
      {"    FOV_type: SQUARE\n", {"Invalid number of geometric angles", "   Info: Expected one angle"}},
      {"    FOV_type: CIRCULAR\n    FOV_geometric_angles: 10\n    FOV_straylight_angles: 12 6\n",
       {"Invalid number of straylight angles", "   Info: Expected one angle"}},
      {"    FOV_type: DYNAMIC\n    FOV_algorithm: ALG\n    FOV_geometric_angles: 1\n",
       {"Invalid number of geometric angles", "   Info: Expected no angles"}},
      {"    FOV_type: DYNAMIC\n    FOV_algorithm: ALG\n    FOV_straylight_angles: 0 1\n",
       {"Invalid number of straylight angles", "   Info: Expected no angles"}},
      {"    FOV_type: WIDTH_ONLY\n    FOV_geometric_angles: 10\n    FOV_geometric_pixels: 10 10\n",
       {"Pixel height not allowed on type WIDTH_ONLY"}},
      {"    FOV_type: WIDTH_ONLY\n    FOV_geometric_angles: 10\n    FOV_sub_view: 1 2 3 4 [deg]\n",
       {"Invalid sub-view edges on type WIDTH_ONLY", "   Info: Expected left and right edge definitions"}},
      {"    FOV_type: WIDTH_ONLY\n    FOV_geometric_angles: 10\n    FOV_sub_view: 1 2 [deg]\n", {}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 10 5\n    FOV_geometric_pixels: 10\n",
       {"Pixel height mandatory when width defined"}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 10 5\n    FOV_sub_view: 1 2 [deg]\n",
       {"Invalid sub-view edges on type RECTANGULAR", "   Info: Expected all four edge definitions here"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_geometric_pixels: 10 10\n",
       {"Pixel height not allowed on type SQUARE"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: 1 2 [deg]\n",
       {"Invalid sub-view edges on type SQUARE", "   Info: Expected all four edge definitions here"}},
      {"    FOV_type: CIRCULAR\n    FOV_geometric_angles: 10\n    FOV_geometric_pixels: 10\n",
       {"No pixel size allowed on type CIRCULAR"}},
      {"    FOV_type: DYNAMIC\n    FOV_algorithm: ALG\n    FOV_sub_view: 1 2 [deg]\n",
       {"Invalid sub-view edges on type DYNAMIC", "   Info: No edge definitions allowed here"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: 1 2 3 4 [pixels]\n",
       {"Sub-view pixel value needs FOV pixel size", "   Info: In sub-FOV left edge definition"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: 1 [deg] SP NONE 3 4 [deg]\n",
       {"Unknown sub-view state parameter NONE", "   Info: In sub-FOV right edge definition"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: 1 2 [deg] SP PLAIN 4 [deg]\n",
       {"Sub-view parameter PLAIN not a state param", "   Info: In sub-FOV bottom edge definition"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: 1 2 [deg] 3 [deg] SP TEXTS\n",
       {"Invalid sub-view state param TEXTS value type", "   Info: Param RAW|ENG type must be UINT|INT|REAL",
        "   Info: In sub-FOV top edge definition"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: SP NO_UNIT 2 3 4 [deg]\n",
       {"No unit defined for sub-view parameter NO_UNIT", "   Info: In sub-FOV left edge definition"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: SP PIX 2 3 4 [deg]\n",
       {"Pixel parameter unit needs FOV pixel size", "   Info: In sub-FOV left edge definition"}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_geometric_pixels: 10\n    FOV_sub_view: SP PIX 2 3 4 [deg]\n", {}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: SP RAD SP DEG 3 4 [deg]\n", {}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 10\n    FOV_sub_view: SP SEC 2 3 4 [deg]\n",
       {"Incompatible sub-view state param SEC unit", "   Info: Found unit sec expected unit degrees",
        "   Info: In sub-FOV left edge definition"}},
      {kAngles + "    FOV_straylight_duration: -1\n", {"Invalid straylight duration, less than zero"}},
      {kAngles + "    FOV_active: MODE OBS MODE NOPE\n", {"Unknown condition mode NOPE"}},
      {kAngles + "    FOV_active: MS M ON MS N ON\n", {"Unknown condition module N for MS ON"}},
      {kAngles + "    FOV_active: MS M OFF\n", {"Unknown condition MS OFF in module M"}},
      {kAngles + "    FOV_active: MS M ON\n    FOV_imaging: ACTION ACT MS M ON\n", {}},
      {kAngles + "    FOV_imaging: ACTION NOPE\n", {"Unknown condition action NOPE"}},
      {kAngles + "    FOV_imaging: MS N ON\n", {"Unknown condition module N for MS ON"}},
      {kAngles + "    FOV_pitch: MS NOPE\n", {"Unknown FOV pitch MS module NOPE"}},
      {kAngles + "    FOV_yaw: SP NOPE\n", {"Unknown FOV yaw state parameter NOPE"}},
      {kAngles + "    FOV_roll: SP PLAIN\n", {"FOV roll parameter PLAIN not a state param"}},
      {kAngles + "    FOV_pitch: SP RAD\n", {"FOV pitch parameter RAD shall be of REAL type"}},
      {kAngles + "    FOV_pitch: SP DEG\n    FOV_yaw: MS M\n    FOV_roll: 2 [deg]\n", {}},
  };
  for (const FindingCase& c : cases) {
    loadFOV(c.body);
    std::vector<std::string> expected;
    // For a passing case the expected list stays empty, so the load must not print a single line,
    // not even an info line.
    if (!c.finding.empty()) {
      expected = c.finding;
      expected[0] = "DescriptionReader: Error: " + expected[0];
      expected.push_back("   Info: In FOV F in exp E");
    }
    // Not fatal, so a mismatch still lets the cleanup run and the remaining cases follow; the body
    // in the message tells which case it was.
    EXPECT_EQ(lines(), expected) << c.body;
    DescriptionReaderCleanup();
  }
}

// Positions are in degrees from the centre of the view, in the order left, right, bottom, top.
struct PositionCase {
  std::string body;
  double position[4];
};

TEST_F(CheckFOVTest, EdgePositionsWithinTheAngleOrTheDefault) {
  // A pixel edge is rounded to the nearest pixel and placed at angle * pixel / (pixels - 1) -
  // angle / 2. For 2 degrees and 5 pixels, pixel 1 gives -0.5 and 3.49 becomes 3 and gives 0.5,
  // but 4.6 becomes 5, past the last pixel 4, and takes the default, the outer edge at 1.0. Edges
  // in degrees beyond half the angle do the same: 3 becomes 1.0 and -1.5 becomes -1.0. With a
  // single pixel the divisor would be 0, and the defaults are expected.
  const PositionCase cases[] = {
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 2\n    FOV_geometric_pixels: 5\n"
       "    FOV_sub_view: 1 4.6 0.4 3.49 [pixels]\n",
       {-0.5, 1.0, -1.0, 0.5}},
      {"    FOV_type: SQUARE\n    FOV_geometric_angles: 2\n    FOV_sub_view: -0.25 3 -1.5 1 [deg]\n",
       {-0.25, 1.0, -1.0, 1.0}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 8 4\n    FOV_geometric_pixels: 9 3\n"
       "    FOV_sub_view: 2 6 1 2 [pixels]\n",
       {-2.0, 2.0, 0.0, 2.0}},
      {"    FOV_type: RECTANGULAR\n    FOV_geometric_angles: 8 4\n    FOV_geometric_pixels: 1 1\n"
       "    FOV_sub_view: 0 0 0 0 [pixels]\n",
       {-4.0, 4.0, -2.0, 2.0}},
      {"    FOV_type: CIRCULAR\n    FOV_geometric_angles: 6\n", {0, 0, 0, 0}},
  };
  for (const PositionCase& c : cases) {
    ASSERT_EQ(loadFOV(c.body), YRK_SEVERITY_OK) << c.body << allLines();
    // The small tolerance allows for rounding in the division; the edge index in the message tells
    // which of the four failed.
    for (int e = 0; e < 4; ++e) EXPECT_NEAR(fov()->subView[e].position, c.position[e], 1e-12) << c.body << e;
    DescriptionReaderCleanup();
  }
  // The description gives one angle of each kind, but for a circle it is kept at index 2, so code
  // that reads the angles has to look at the FOV type first.
  loadFOV("    FOV_type: CIRCULAR\n    FOV_geometric_angles: 6\n    FOV_straylight_angles: 9\n");
  EXPECT_EQ(fov()->geometricAngle[2], 6.0) << "a circle keeps its angle in the third slot";
  EXPECT_EQ(fov()->straylightAngle[2], 9.0);
}

TEST_F(CheckFOVTest, ANegativePixelIndexTakesTheDefaultPosition) {
  // The reader refuses negative pixel edges, so the record is changed after a
  // clean load and checked again.
  ASSERT_EQ(loadFOV("    FOV_type: SQUARE\n    FOV_geometric_angles: 2\n    FOV_geometric_pixels: 5\n"
                    "    FOV_sub_view: 1 2 3 4 [pixels]\n"),
            YRK_SEVERITY_OK);
  // The first check has already filled in the positions, -0.5 for the left edge at pixel 1, so the
  // second check has to overwrite them.
  DRFOV_t* record = DRGetFOVL("E", "F");
  record->subView[DR_EDGE_LEFT].value = -3.0;
  // Rounding and cutting off differ here: cut off, -0.7 would be pixel 0 and give -1.0, whereas
  // rounded it is pixel -1, outside the view, and gives the default 1.0 of the top edge.
  record->subView[DR_EDGE_TOP].value = -0.7;  // nearest pixel -1
  DRCheckFOV(record, DRGetExperimentL("E"));
  EXPECT_EQ(record->subView[DR_EDGE_LEFT].position, -1.0);
  EXPECT_EQ(record->subView[DR_EDGE_TOP].position, 1.0);
  // The right edge was left at pixel 2, the middle one of 0 to 4, so checking the record again
  // gives the same position: 2 * 2 / 4 - 1 = 0.
  EXPECT_EQ(record->subView[DR_EDGE_RIGHT].position, 0.0);
}

TEST_F(CheckFOVTest, RepeatedFOVLabels) {
  // The labels differ only in case and still clash, and the message shows the second one as
  // written. Both FOVs are otherwise valid, so the repeated labels are the only findings.
  load("Experiment: E\n  FOV: F\n    FOV_type: SQUARE\n    FOV_geometric_angles: 1\n  FOV: f\n    FOV_type: SQUARE\n    FOV_geometric_angles: 1\n  Area: A\n  Area: a\n");
  EXPECT_EQ(lines(), (std::vector<std::string>{"DescriptionReader: Error: Reoccurrance of label f",
                                               "   Info: In FOV label in exp E",
                                               "DescriptionReader: Error: Reoccurrance of label a",
                                               "   Info: In area label in exp E"}));
}

}  // namespace
