// The lines of operations-centre flight-dynamics blocks: their format, the
// parameters with their values and the messages each refusal gives at its line.
#include "VOXAFDFixture.h"

namespace {

using Messages = std::vector<std::string>;

// Each refusal message carries the number of the line that caused it, so these tests feed lines
// with fixed numbers and compare the messages word for word. The state they inspect is the block
// that the fixture's begin() opens and feed() fills.
class VOXAFDReaderTest : public VOXAFDFixture {
 protected:
  // Lines after a BEGIN (no END): the messages and whether the block failed.
  void expectLines(const std::vector<std::string>& lines, const Messages& expected, bool failed) {
    // Messages pile up in a shared buffer, so without this reset the comparison below would also
    // see those of the previous table row.
    IRResetErrorBuffer();
    begin();
    int lineNumber = 1;
    // A refused line returns 0 just like an accepted one, so the return value can't tell them
    // apart; only the messages and the failed flag do. A non-zero result belongs to an END that
    // leaves entries.
    for (const std::string& line : lines) EXPECT_EQ(feed(line, ++lineNumber), 0) << line;
    std::string all;
    for (const std::string& line : lines) all += line + "; ";
    EXPECT_EQ(messages(), expected) << all;
    EXPECT_EQ(block().failed, failed ? 1 : 0) << all;
    // No END takes the entry over here, so the block that begin() filled has to be released before
    // the next case opens a new one.
    IRFreeVOXAFDBlock(&block());
  }
};

// A row may need two lines when the second is judged against the first, as with a duplicate or a
// TREF that depends on TBEG. The flag is separate from the messages because a line can be reported
// and still leave the block valid.
TEST_F(VOXAFDReaderTest, LinesHoldOneParameterEach) {
  struct Case {
    std::vector<std::string> lines;
    Messages expected;
    bool failed;
  };
  // Several rows sit in pairs on both sides of a limit: index 999 of DT_SEC is accepted and 1000
  // is unknown, SCICASE takes 99 but not 100. Others show that a rule belongs to one parameter: a
  // zero vector passes for XAXIS but not for AXIS, and quotes pass for EAST_WEST but not for
  // OBJECT.
  const std::vector<Case> cases = {
      {{"END = 1"}, {"Error 2: Invalid format for END keyword in PTR block"}, true},
      {{"END 1"},
       {"Error 2: Invalid format for parameter END in PTR block", "Info: Format should be <parameter> = <value>"},
       true},
      {{"TYPE = NADIR NADIR"},
       {"Error 2: Invalid format for parameter TYPE in PTR block", "Info: Format should be <parameter> = <value>"},
       true},
      {{"NORTH = TRUE FALSE"},
       {"Error 2: Invalid format for parameter NORTH in PTR block", "Info: Format should be <parameter> = <value>"},
       true},
      {{"OBJECT = \"MARS\""},
       {"Error 2: Invalid format for parameter OBJECT in PTR block", "Info: Format should be <parameter> = <value>"},
       true},
      {{"USED_ESTIMATOR = GYROLESS LATER"}, {}, false},
      {{"EAST_WEST = \"E\""}, {}, false},
      {{"FOO = 1"}, {"Error 2: Unknown VOXA FD PTR block parameter FOO"}, true},
      {{"DT_SEC_1000 = 1"}, {"Error 2: Unknown VOXA FD PTR block parameter DT_SEC_1000"}, true},
      {{"DT_SEC_999 = 1", "RASTER_ANGD_0 = 2"}, {}, false},
      {{"TYPE = MY_SPOT", "TYPE = D9PSPO"}, {"Error 3: Pointing TYPE already defined"}, true},
      {{"TYPE = A_B_SPOT"}, {"Error 2: Invalid pointing TYPE A_B_SPOT"}, true},
      {{"SCICASE = 99"}, {}, false},
      {{"SCICASE = 100"}, {"Error 2: SCICASE number 100 out of range"}, true},
      {{"SCICASE = -1"}, {"Error 2: SCICASE number -1 out of range"}, true},
      {{"SCICASE = 1.5"}, {"Error 2: Invalid SCICASE number 1.5"}, true},
      {{"XAXIS = 0 0 0"}, {}, false},
      {{"AXIS = 0 0 0"}, {"Error 2: (POINTING_)AXIS vector is a NULL vector"}, true},
      {{"POINTING_AXIS = 1 0 0", "AXIS = 0 1 0"}, {"Error 3: (POINTING_)AXIS vector already defined"}, true},
      {{"TARGETDIR = 10"},
       {"Error 2: Invalid number of values for parameter TARGETDIR", "Info: Expected 2 parameter values"},
       true},
      {{"ANGLE = 1 2"},
       {"Error 2: Invalid number of values for parameter ANGLE", "Info: Expected a single parameter value"},
       true},
      {{"TARGETDIR = 10 abc"}, {"Error 2: Invalid real value abc for parameter TARGETDIR"}, true},
      {{"NORTH = YES"}, {"Error 2: Invalid NORTH flag YES"}, true},
      {{"RW_ZERO_CROSSING_ALLOWED = 1"}, {"Error 2: Invalid RW zero crossing allowed flag 1"}, true},
      {{"HGA = 3"}, {"Error 2: Invalid HGA selection 3"}, true},
      {{"MOTION = 0"}, {"Error 2: Invalid MOTION flag 0"}, true},
      {{"BODY = 12"},
       {"Error 2: Invalid solar system BODY ID 12", "Info: BODY should be an integer from 1 to 11"},
       true},
      {{"BODY = MARS"},
       {"Error 2: Invalid integer value MARS for parameter BODY", "Info: BODY should be an integer from 1 to 11"},
       true},
      {{"THERMAL_CONDITION = WARM"},
       {"Error 2: Invalid THERMAL_CONDITION WARM", "Info: Expected condition HOT|COOL|PIL"},
       true},
      {{"YDIR = +1", "YDIR = 2"}, {"Error 3: YDIR flag already defined"}, true},
      {{"YDIR = 2"}, {"Error 2: Invalid YDIR flag 2"}, true},
      {{"EAST_WEST = N"}, {"Error 2: Invalid EAST_WEST limb point N"}, true},
      {{"USED_ESTIMATOR = STARS"},
       {"Error 2: Invalid USED ESTIMATOR value STARS. ALlowed values are GYROLESS or GYROSTELLAR"},
       true},
      {{"PARAMETER_SET = x"}, {"Error 2: Invalid PARAMETER_SET x"}, true},
      // Reported, kept, and the block stays valid.
      {{"PARAMETER_SET = 100000"}, {"Error 2: Value 100000 of parameter PARAMETER_SET out of range"}, false},
      {{"PARAMETER_SET = DEFAULT"}, {}, false},
      // Start and end.
      {{"TBEG = 2030-01-01T01:00:00Z", "TBEGIN = 2030-13-01T01:00:00Z"},
       {"Error 3: Start date TBEG already defined"},
       true},
      {{"TBEG = 00:10:00"}, {"Error 2: Invalid start date TBEG 00:10:00"}, true},
      {{"TEND = PERI_0 00:10:00"}, {"Error 2: Invalid end event TEND PERI_0 00:10:00"}, true},
      {{"TBEG = PERI_1 00:10:00 00:20:00"}, {"Error 2: Start date TBEG PERI_1 has too many values"}, true},
      {{"TBEG = PERI_1 00:10:00", "TEND = PERI_1 00:20:00"}, {}, false},
      // Derived reference times.
      {{"TREF_0 = 2030-01-01T01:00:00Z"},
       {"Error 2: No absolute time value allowed for TREF_0", "Info: Request start time has not been defined yet"},
       true},
      {{"TBEG = PERI_1 00:10:00", "TREF_1 = 2030-01-01T01:00:00Z"},
       {"Error 3: No absolute time value allowed for TREF_1", "Info: Request start time is based on an event"},
       true},
      {{"TBEG = 2030-01-01T01:00:00Z", "TREF_1 = 2030-01-01T01:00:00Z"},
       {"Error 3: TREF_1 before or at the request start time"},
       true},
      {{"TREF_0 = -00:00:10"}, {"Error 2: TREF_0 before the request start time"}, true},
      {{"TREF_0 = soon"}, {"Error 2: Invalid TREF_0 date or time value soon"}, true},
  };
  // The checks inside are EXPECTs, so a failing row doesn't stop the later ones, and its lines are
  // printed to identify it.
  for (const Case& c : cases) expectLines(c.lines, c.expected, c.failed);
}

TEST_F(VOXAFDReaderTest, ValuesAreKeptAsRead) {
  begin();
  // The type's text is kept in the case it was typed in and without the part after the underscore,
  // hence "earth" below.
  feed("TYPE = earth_limb", 2);
  feed("TBEG = 2030-01-01T01:00:00Z", 3);
  // An absolute TREF is stored relative to the start: 01:02:00 minus 01:00:00 gives 120 seconds.
  // TBEG must therefore be fed first; without it the line is refused.
  feed("TREF_1 = 2030-01-01T01:02:00Z", 4);
  // Direction vectors are scaled to unit length: (0, 3, 4) has length 5, so the second component
  // becomes 3 / 5 = 0.6.
  feed("SECOND_AXIS = 0 3 4", 5);
  // The body number is replaced by its name, so the text holds MARS and not "4".
  feed("BODY = 4", 6);
  feed("YDIR = FALSE", 7);
  feed("HGA = 2", 8);
  // An event reference is split into label AOS, count 3 and a signed offset, here minus one minute
  // or -60 seconds.
  feed("TEND = AOS_3 -00:01:00", 9);
  const PHFDParam_t* p = block().param;
  EXPECT_EQ(messages(), Messages{});
  EXPECT_STREQ(p[PH_FD_TYPE].text, "earth");
  EXPECT_EQ(block().start.isEvent, 0);
  EXPECT_DOUBLE_EQ(block().start.time, kRefDate + 3600);
  EXPECT_DOUBLE_EQ(p[PH_FD_TREF_1].value[0], 120);  // seconds after the start
  EXPECT_DOUBLE_EQ(p[PH_FD_SECOND_AXIS].value[1], 0.6);
  EXPECT_STREQ(p[PH_FD_BODY].text, "MARS");
  EXPECT_EQ(p[PH_FD_YDIR].code, 0);
  EXPECT_EQ(p[PH_FD_HGA].code, 2);
  EXPECT_EQ(block().end.isEvent, 1);
  EXPECT_STREQ(block().end.event, "AOS");
  EXPECT_EQ(block().end.count, 3);
  EXPECT_DOUBLE_EQ(block().end.delta, -60);
  IRFreeVOXAFDBlock(&block());
}

TEST_F(VOXAFDReaderTest, MosaicItemsComeInTheirOrder) {
  // A point is given as ROTY, ROTX, slew start, slew end. ROTY_2 is refused here because the slew
  // of point 1 has not been given yet.
  expectLines({"ROTY_1 = 1", "ROTX_1 = 2", "ROTY_2 = 3", "ROTX_2 = 4"},
              {"Error 4: Inconsistent MOSAIC parameter ROTY_2"}, true);
  expectLines({"ROTY_1 = 1", "ROTX_1 = 2", "SLEW_1_START = -1"}, {"Error 4: Non-consecutive slew start time -1"}, true);
  // The slew end must be later than its start; an equal time, 10 after 10, is already refused.
  expectLines({"ROTY_1 = 1", "ROTX_1 = 2", "SLEW_1_START = 10", "SLEW_1_END = 10"},
              {"Error 5: Non-consecutive slew end time 10"}, true);
  // ROTX can't open a point, since ROTY of the same index has to come before it.
  expectLines({"ROTX_1 = 1"}, {"Error 2: Inconsistent MOSAIC parameter ROTX_1"}, true);

  IRResetErrorBuffer();
  begin();
  // These ten lines take the numbers 2 to 11. The odd spelling rotY_2 checks that names are
  // matched without regard to case.
  const char* const lines[] = {"ROTY_1 = 1",  "ROTX_1 = 2",       "SLEW_1_START = 100", "SLEW_1_END = 130",
                               "rotY_2 = 3",  "ROTX_2 = 4",       "SLEW_2_START = 200", "SLEW_2_END = 260",
                               "ROTY_3 = 5",  "ROTX_3 = 6"};
  int lineNumber = 1;
  for (const char* line : lines) feed(line, ++lineNumber);
  EXPECT_EQ(messages(), Messages{});
  // A point joins the list once its slew end is read. Point 3 has only its rotations so far, so it
  // still sits in currentPoint and the count is 2.
  ASSERT_EQ(block().nrOfMosaicPoints, 2);
  EXPECT_EQ(block().mosaicPoint[1]->roty, 3);
  EXPECT_EQ(block().mosaicPoint[1]->slewStart, 200);
  EXPECT_EQ(block().mosaicPoint[1]->slewEnd, 260);
  EXPECT_EQ(block().currentPoint.value[PH_MOSAIC_ROTX], 6);
  // A slew that starts before the previous one ended is refused once.
  feed("SLEW_3_START = 250", 12);
  feed("SLEW_3_END = 300", 13);
  EXPECT_EQ(messages(), Messages{"Error 12: Non-consecutive slew start time 250"});
  IRFreeVOXAFDBlock(&block());
}

TEST_F(VOXAFDReaderTest, IgnoredParametersAreReadWithoutEffect) {
  begin();
  feed("TYPE = NADIR", 2);
  // From here on lines are skipped before any check: FOO would otherwise be an unknown parameter
  // and the second TYPE a duplicate.
  IRIgnoreRemainingParams();
  feed("FOO = 1", 3);
  feed("TYPE = INERTIAL", 4);
  EXPECT_EQ(messages(), Messages{});
  EXPECT_EQ(block().param[PH_FD_TYPE].code, PH_FD_NADIR);
  EXPECT_EQ(feed("END", 5), 0);  // the END still ends the block: no TBEG
  EXPECT_EQ(block().blockOpen, 0);
  EXPECT_EQ(messages(), Messages{"Error 5: Start date TBEG not defined in PTR block"});
}

// Calls the event check directly, without a block, to see its result and its outputs apart from
// the messages the reader makes of them.
TEST_F(VOXAFDReaderTest, EventReferencesOfABlockLine) {
  struct Case {
    const char* value;
    const char* second;
    int result;
    const char* label;
    int count;
    double delta;
  };
  // A reference is a label, one underscore and a count from 1, followed by a relative time. The
  // label may be empty, as in "_3", but a second underscore, a count of 0, a count that is no
  // number or an absolute date gives 0.
  const Case cases[] = {{"PERI_12", "00:10:00", 1, "PERI", 12, 600},
                        {"_3", "-00:00:30", 1, "", 3, -30},
                        {"A_B_3", "00:10:00", 0, "", 0, 0},
                        {"PERI_0", "00:10:00", 0, "", 0, 0},
                        {"PERI_x", "00:10:00", 0, "", 0, 0},
                        {"PERI_12", "2030-01-01T00:00:00Z", 0, "", 0, 0}};
  for (const Case& c : cases) {
    ph_test::Line line("TBEG");
    line.value(c.value).item(c.second);
    char label[PH_FD_TEXT_SIZE] = "";
    int count = 0;
    double delta = 0;
    EXPECT_EQ(PHCheckIfEvent(line.data(), label, &count, &delta), c.result) << c.value;
    // The outputs are compared only for accepted values; for a refused one the test makes no
    // demand on them.
    if (c.result == 0) continue;
    EXPECT_STREQ(label, c.label);
    EXPECT_EQ(count, c.count);
    EXPECT_DOUBLE_EQ(delta, c.delta);
  }
  // The first two values alone would be a valid reference, so it is the extra third one that turns
  // the result into 0.
  ph_test::Line three("TBEG");
  three.value("PERI_1").item("00:10:00").item("X");
  char label[PH_FD_TEXT_SIZE];
  int count = 0;
  double delta = 0;
  EXPECT_EQ(PHCheckIfEvent(three.data(), label, &count, &delta), 0);
  // The check itself stays silent for all the refusals above; reporting them is left to the code
  // that calls it.
  EXPECT_EQ(messages(), Messages{});
}

}  // namespace
