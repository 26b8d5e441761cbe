// Each new request checked against the previous one of its file while it is
// read, and the comparison of two requests that both checks and the merge use.
#include "PointingFixture.h"

namespace {

using Messages = std::vector<std::string>;

class SequenceTest : public PointingFixture {
 protected:
  void SetUp() override {
    PointingFixture::SetUp();
    atLine(7);
  }
  // A request read from a statement at `time` (or after an event); owned by the test.
  IRTimelineEntry_s* at(double time, const std::string& text, const char* experiment = nullptr) {
    return readInto(entryAt(time, experiment), text);
  }
  IRTimelineEntry_s* after(const char* event, const std::string& text) { return readInto(entryAfter(event, 0), text); }
  IRTimelineEntry_s* readInto(IRTimelineEntry_s* entry, const std::string& text) {
    auto line = ph_test::statement(text);
    EXPECT_EQ(read(*line, entry), 1) << text << allMessages();
    return entry;
  }
};

TEST_F(SequenceTest, EndClosesTheStartOfItsFile) {
  IRTimelineEntry_s* start = at(0, "NADIR");
  IRTimelineEntry_s* end = at(900, "NADIR_END");
  EXPECT_EQ(PHCheckRequest(end, start), 0);  // consumed
  EXPECT_EQ(messages(), Messages{});
  EXPECT_EQ(start->pointingDef->durationGiven, 1);
  EXPECT_EQ(start->pointingDef->duration, 900);
  // A second END now meets a request with its duration.
  EXPECT_EQ(PHCheckRequest(at(1000, "NADIR_END"), start), 0);
  EXPECT_EQ(messages(), (Messages{"Error 7: Explicit pointing END not allowed here",
                                  "Info: Previous request has DURATION already defined",
                                  "Info: or an explicit pointing request END specified",
                                  "Info: START request: NADIR at 00:00:00 (duration 900 [seconds])",
                                  "Info: END request: NADIR at 00:16:40"}));
}

TEST_F(SequenceTest, RefusedSequencesNameBothRequests) {
  struct Case {
    const char* name;
    double previousTime;
    const char* previous;
    const char* previousExperiment;
    double time;
    const char* statement;
    const char* experiment;
    Messages expected;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"END of another mode", 0, "NADIR", nullptr, 60, "INERT_END", nullptr,
       {"Error 7: Pointing END incompatible with pointing START", "Info: START of request has different pointing mode",
        "Info: START request: NADIR at 00:00:00", "Info: END request: INERT at 00:01:00"}},
      {"END of another experiment", 0, "NADIR", "EXP_A", 60, "NADIR_END", "EXP_B",
       {"Error 7: Pointing START/END experiments incompatible", "Info: START experiment EXP_A END experiment EXP_B",
        "Info: START request: NADIR at 00:00:00", "Info: END request: NADIR at 00:01:00"}},
      // While reading, a START of the operations centre is not closed by an experiment's END.
      {"END of an experiment after a START of none", 0, "NADIR", nullptr, 60, "NADIR_END", "EXP_B",
       {"Error 7: Pointing START/END experiments incompatible", "Info: START experiment SOC END experiment EXP_B",
        "Info: START request: NADIR at 00:00:00", "Info: END request: NADIR at 00:01:00"}},
      {"same start, identical", 0, "NADIR", nullptr, 0.4, "NADIR", nullptr,
       {"Error 7: Invalid pointing start time", "Info: Start time of current pointing request same",
        "Info: as start time of previous pointing request", "Info: Current request: NADIR at 00:00:00",
        "Info: Previous request: NADIR at 00:00:00"}},
      {"one second later", 0, "NADIR", nullptr, 1.0, "NADIR", nullptr, {}},
      {"inside the previous", 0, "NADIR DURATION=100", nullptr, 50, "INERT OBJECT=MARS", nullptr,
       {"Error 7: Invalid pointing start time", "Info: Start time of current pointing request inside",
        "Info: execution window of previous pointing request", "Info: Current request: INERT at 00:00:50",
        "Info: Previous request: NADIR at 00:00:00 (duration 100 [seconds])"}},
      {"at the end of the previous but its tolerance", 0, "NADIR DURATION=100", nullptr, 99.5, "INERT OBJECT=MARS",
       nullptr, {}},
  };
  for (const Case& c : cases) {
    IRResetErrorBuffer();
    IRTimelineEntry_s* previous = at(c.previousTime, c.previous, c.previousExperiment);
    IRTimelineEntry_s* entry = at(c.time, c.statement, c.experiment);
    EXPECT_EQ(PHCheckRequest(entry, previous), c.expected.empty() ? 1 : 0) << c.name;
    EXPECT_EQ(messages(), c.expected) << c.name;
  }
}

TEST_F(SequenceTest, FirstRequestOfAFileAndEventRelativeRequests) {
  EXPECT_EQ(PHCheckRequest(at(60, "NADIR_END"), nullptr), 0);
  EXPECT_EQ(messages(), (Messages{"Error 7: Pointing END not allowed at start of file",
                                  "Info: First pointing of file must be START request",
                                  "Info: END request: NADIR at 00:01:00"}));
  IRResetErrorBuffer();
  EXPECT_EQ(PHCheckRequest(after("AOS", "NADIR_END"), nullptr), 1);
  EXPECT_EQ(PHCheckRequest(at(60, "NADIR"), nullptr), 1);

  // An event-relative START and its END know each other.
  IRTimelineEntry_s* start = after("AOS", "NADIR");
  IRTimelineEntry_s* end = after("LOS", "NADIR_END");
  EXPECT_EQ(PHCheckRequest(end, start), 1);
  EXPECT_EQ(start->pointingDef->partner, end->pointingDef);
  EXPECT_EQ(end->pointingDef->partner, start->pointingDef);
  EXPECT_EQ(start->pointingDef->partnerEvent, end->eventEntry);
  EXPECT_EQ(end->pointingDef->partnerEvent, start->eventEntry);
  // An END of another mode is not its partner; times after events are not compared.
  IRTimelineEntry_s* other = after("LOS", "INERT_END");
  EXPECT_EQ(PHCheckRequest(other, after("AOS", "NADIR")), 1);
  EXPECT_EQ(other->pointingDef->partner, nullptr);
  EXPECT_EQ(PHCheckRequest(at(0, "INERT OBJECT=MARS"), start), 1);
  EXPECT_EQ(messages(), Messages{});
}

TEST_F(SequenceTest, SameRequestComparesWhatThePointingIs) {
  const std::string base = "TRACK OBJECT=MARS DURATION=10 OBSERVATION=3 NR_OF_MTL_COMMANDS=2 NORTH=TRUE";
  struct Case {
    std::string statement;
    bool same;
  };
  const std::vector<Case> cases = {
      {"track object=mars", true},
      {"TRACK OBJECT=MARS OBSERVATION=4 NORTH=TRUE FIXED RW_ZERO_CRS_ALLOWED=FALSE", true},
      {"TRACK OBJECT=PHOBOS NORTH=TRUE", false},
      {"TRACK LATITUDE=1 LONGITUDE=2 NORTH=TRUE", false},
      {"TRACK OBJECT=MARS NORTH=FALSE", false},
      {"TRACK OBJECT=MARS NORTH=TRUE GROUP_TAG=G", false},
      {"TRACK OBJECT=MARS NORTH=TRUE PITCH=0.5", false},
      {"TRACK OBJECT=MARS NORTH=TRUE ROLL_MODE=ALIGN_ORBIT", false},
      {"TRACK OBJECT=MARS NORTH=TRUE SLEW_POLICY=NO_SLEW", false},
      {"TRACK OBJECT=MARS NORTH=TRUE THERMAL_CONDITION=HOT", false},
      {"TRACK OBJECT=MARS NORTH=TRUE RW_ZERO_CRS_ALLOWED=TRUE", false},
      {"TRACK OBJECT=MARS NORTH=TRUE CROSS_TRACK_LM=CRATER", false},
      // Mosaic points and derived pointings are never the same as anything.
      {"TRACK OBJECT=MARS NORTH=TRUE MOSAIC_TYPE=SINGLE", false},
      {"TRACK OBJECT=MARS NORTH=TRUE DER_ANG1_START=1", false},
  };
  const PTRRequest_t* a = &at(0, base)->pointingDef->request;
  for (const Case& c : cases) {
    level()->mosaicState = PH_MOSAIC_NONE;
    PTRRequest_t b = at(0, c.statement)->pointingDef->request;
    if (c.statement == "track object=mars") b.north = a->north;
    EXPECT_EQ(PHCheckIfSameRequest(a, 0, &b, 0), c.same ? 1 : 0) << c.statement;
    EXPECT_EQ(PHCheckIfSameRequest(&b, 0, a, 0), c.same ? 1 : 0) << c.statement;
  }
  // An END is the same as any request of its mode.
  const PTRRequest_t* end = &at(0, "TRACK_END")->pointingDef->request;
  EXPECT_EQ(PHCheckIfSameRequest(a, 0, end, 1), 1);
  EXPECT_EQ(PHCheckIfSameRequest(&at(0, "NADIR_END")->pointingDef->request, 1, a, 0), 0);
  // Only the last four flight-dynamics fields count.
  PTRRequest_t changed = *a;
  changed.fdField[0] = 7;
  EXPECT_EQ(PHCheckIfSameRequest(a, 0, &changed, 0), 1);
  changed.fdField[4] = 0;
  EXPECT_EQ(PHCheckIfSameRequest(a, 0, &changed, 0), 0);
}

}  // namespace
