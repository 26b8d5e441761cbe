/*
 * Reads small observation definition files and checks the definitions, timeline entries and
 * messages that come out. A test writes its text through read or readObservation, fetches the
 * result with observation and looks up a message with its file and line through located. The
 * extension and the input reader are shared by the whole process, so a test that reads several
 * files resets both in between. Timeline blocks, given as statements or as JSON, end up in the
 * observation's own list and leave the reader's list empty until an ordinary timeline is read.
 */
#include "DefinitionFileFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/CommandGeneration/IRCrossCheckerExt.h"
#include "tests/support/TextFiles.h"

namespace {

class ObservationDefinitionFileTest : public DefinitionFileFixture {};

// SCAN is handed over when the second name arrives and IDLE when the file ends, so both ways of
// completing an observation are covered. The text after '#' does not become part of the label.
TEST_F(ObservationDefinitionFileTest, KeywordsFillTheCurrentObservationAndTheNextNameHandsItOver) {
  ASSERT_TRUE(read("obs.def",
                   "FileType: OBSERVATION\n"
                   "ObservationName: SCAN # first\n"
                   "Experiment: CAM\n"
                   "Version: 1.2\n"
                   "ParentSegment: MAPPING\n"
                   "WriteObsInPTRComments: true\n"
                   "EventStartLabel: _BEGIN\n"
                   "EventEndLabel:\n"
                   "Opportunities: anything at all\n"
                   "StartDelta: -30\n"
                   "EndDelta: 00:01:00\n"
                   "MinimumDuration: 0\n"
                   "MaximumDuration: 01:00:00\n"
                   "ComputedParameters: TOTAL ADD EXPO 2.5 \\\n"
                   "                    MUL MUL 2 TOTAL\n"
                   "Parameters: EXPO = 2 [sec] \\\n"
                   "            TOTAL = 0 \\\n"
                   "            FILTER = RED [RAW]\n"
                   "ObservationName: IDLE\n"
                   "Experiment: SSMM\n"))
      << joined(readerMessages());
  const yrkng::ObservationDefinition* scan = observation("SCAN");
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(scan->getVersion(), "1.2");
  EXPECT_EQ(scan->getParentSegment(), "MAPPING");
  EXPECT_TRUE(scan->getWriteObsInPTRComments());
  EXPECT_EQ(scan->getEventStartAffix(), "_BEGIN");
  // An empty event label is accepted as an empty affix, whereas an empty Version stops the file in
  // the test of bad values.
  EXPECT_EQ(scan->getEventEndAffix(), "");
  // A bare number counts as seconds, and 00:01:00 becomes 60.
  EXPECT_DOUBLE_EQ(scan->getDeltaStart(), -30);
  EXPECT_DOUBLE_EQ(scan->getDeltaEnd(), 60);
  // A minimum of 0 still counts as given by the user, so the flag cannot be derived from the
  // value.
  EXPECT_TRUE(scan->hasUserDefinedMinDuration());
  EXPECT_DOUBLE_EQ(scan->getMaximumDuration(), 3600);
  EXPECT_EQ(scan->getObsDefFileName(), dir.path().string() + "/obs.def");
  ASSERT_EQ(scan->getNrOfParameters(), 3);
  const DRParamValue_t* expo = scan->getParameter("EXPO")->value;
  EXPECT_STREQ(expo->text, "2");
  EXPECT_EQ(expo->valueType, DR_VALUE_PARAMETER);
  EXPECT_EQ(expo->hasUnit, 1);
  EXPECT_STREQ(expo->unit, "sec");
  EXPECT_EQ(scan->getParameter("FILTER")->value->hasUnit, 0);
  // [RAW] in the place of a unit selects the calibration type, so hasUnit stays 0 for FILTER while
  // [sec] sets it for EXPO.
  EXPECT_EQ(scan->getParameter("FILTER")->value->calibType, 1);
  ASSERT_EQ(scan->getComputedParams().size(), 2u);
  // Four items make one computed parameter: target, operator and two operands. EXPO is a name, so
  // operand1IsReal is 0, and 2.5 converts to a number, so operand2IsReal is 1.
  const DRComputedParam_t& first = scan->getComputedParams()[0];
  EXPECT_STREQ(first.result, "TOTAL");
  EXPECT_EQ(first.resultIsOperator, 0);
  EXPECT_EQ(first.operatorCode, 0);
  EXPECT_EQ(first.operand1IsReal, 0);
  EXPECT_EQ(first.operand2IsReal, 1);
  EXPECT_DOUBLE_EQ(first.operand2Value, 2.5);
  // An operator in the target's place sets resultIsOperator and is stored in resultOperator. Here
  // both operators are MUL, hence the two codes of 2.
  const DRComputedParam_t& second = scan->getComputedParams()[1];
  EXPECT_EQ(second.resultIsOperator, 1);
  EXPECT_EQ(second.resultOperator, 2);
  EXPECT_EQ(second.operatorCode, 2);
  // The computed target is marked once the observation is finalised.
  EXPECT_EQ(scan->getParameter("TOTAL")->cachedComputed, 1);
  EXPECT_NE(observation("IDLE", "SSMM"), nullptr);
}

TEST_F(ObservationDefinitionFileTest, ABadKeywordValueStopsTheFileAtItsLine) {
  // One character more than the 39 allowed, so the length checks are met exactly at their limit.
  const std::string tooLong(40, 'X');
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"Version:", "No text found after Version keyword"},
      {"WriteObsInPTRComments: YES", "No boolean found after WriteObsInPTRComments keyword, TRUE or FALSE expected"},
      {"StartDelta: later", "Cannot convert [StartDelta] time 'later' into a valid time"},
      {"EndDelta: 01-Jan-2031", "Wrong [EndDelta] time: '01-Jan-2031' is not relative"},
      {"MinimumDuration: -00:01:00", " Wrong [MinimumDuration] time: '-00:01:00' cannot be negative\n"},
      {"MaximumDuration: 01-Jan-2031", " Wrong [MaximumDuration] time: '01-Jan-2031' is not relative"},
      {"Parameters: rider = 1", "Parameter rider of observation SCAN is a reserved keyword ( 'PRIME', 'RIDER', "
                                "'PTR_SNIPPET_ID' )"},
      {"Parameters: " + tooLong + " = 1", "Parameter name " + tooLong + " is longer than 39 characters"},
      {"Parameters: A = " + tooLong, "Parameter value " + tooLong + " is longer than 39 characters"},
      {"ComputedParameters:", "Error during parsing of ComputeParameters: expected 4 items per computed parameter\n"
                              "Found 0 items"},
      {"ComputedParameters: A ADD 1 2 B", "Error during parsing of ComputeParameters: expected 4 items per computed "
                                          "parameter\nFound 1 remaining items"},
      // An operand in operator place would leave the operation unsettled.
      {"ComputedParameters: A 1 2 3", "Invalid operator 1 in computed parameter A of observation SCAN"},
      {"ComputedParameters: " + tooLong + " ADD 1 2", "Computed parameter item " + tooLong +
                                                          " is longer than 39 characters"},
      {"PluginTimeline: shape", "shape not registered in CAM plugin"},
      {"PluginPTR: point", "point not registered in CAM plugin"}};
  for (const auto& c : cases) {
    // Messages and definitions of the previous case would otherwise be found again by the checks
    // below.
    reset();
    extension()->reset();
    EXPECT_FALSE(readObservation("Version: 1\n" + c.line + "\nVersion: 2\n")) << c.line;
    EXPECT_EQ(located(c.message), c.message + " @ In file obs.def at line 5") << c.line << joined(readerMessages());
    // The observation is handed over all the same, as far as it was read.
    ASSERT_NE(observation("SCAN"), nullptr) << c.line;
    // Version: 2 follows the bad line, so a value of 1 proves that reading stopped there.
    EXPECT_EQ(observation("SCAN")->getVersion(), "1") << c.line;
  }
  reset();
  // Without an ObservationName there is no current observation to take the keyword, and nothing to
  // hand over.
  EXPECT_FALSE(read("obs.def", "FileType: OBSERVATION\nWriteObsInPTRComments: TRUE\n"));
  EXPECT_EQ(located("No observation"),
            "No observation defined for keyword WriteObsInPTRComments @ In file obs.def at line 2");
}

TEST_F(ObservationDefinitionFileTest, ASecondDefinitionOfALabelIsReportedAndTheFirstKept) {
  EXPECT_TRUE(read("obs.def",
                   "FileType: OBSERVATION\nObservationName: SCAN\nExperiment: CAM\nVersion: first\n"
                   "ObservationName: SCAN\nExperiment: CAM\nVersion: second\n"
                   "ObservationName: scan\nExperiment: CAM\n"));
  EXPECT_EQ(observation("SCAN")->getVersion(), "first");
  EXPECT_NE(observation("scan"), nullptr);
  EXPECT_EQ(located("already defined"),
            "Observation SCAN already defined for experiment CAM, definition ignored @ In file obs.def at line 8");
}

TEST_F(ObservationDefinitionFileTest, TimelineStatementsMayNameTheObservationsParameters) {
  // Action values are checked against the description while the block is read, so it has to be in
  // place first.
  useProbeDescription();
  ASSERT_TRUE(readObservation("Parameters: G = 2 \\\n  L = 7\n"
                              "TimelineStart:\n"
                              "  00:00:00 PROBE ON\n"
                              "  # a comment line\n"
                              "  00:01:00 PROBE * SET_GAIN \\\n"
                              "     (GAIN=G LEVEL=L)\n"
                              "  END -00:00:10 PROBE OFF\n"
                              "TimelineEnd:\n"
                              "MinimumDuration: 00:00:30\n",
                              "PROBE"))
      << joined(readerMessages());
  yrkng::ObservationDefinition* scan = observation("SCAN", "PROBE");
  // The comment line adds no entry, and the statement continued with a backslash adds one.
  ASSERT_EQ(scan->getNrOfTimelineEntries(), 3);
  EXPECT_EQ(IRNrOfTimelineEntries, 0);
  const IRTimelineEntry_s* take = scan->getTimelineEntry(1);
  EXPECT_DOUBLE_EQ(take->timeEntry->time, 60);
  const DRActionCall_t& call = *take->actionDef->actionCall;
  ASSERT_EQ(call.nrOfParameters, 2);
  // The name itself is kept, not the default 2, so that each use of the observation can give its
  // own value.
  EXPECT_STREQ(call.parameter[0]->value->text, "G");
  // END makes the time count back from the observation's end.
  EXPECT_EQ(scan->getTimelineEntry(2)->relativeToEnd, 1);
  // Outside the block no value names a definition's parameter.
  EXPECT_EQ(IRCompareWithObservation, 0);
  EXPECT_EQ(yrkng::IRCrossCheckerExt::Instance()->getObservation(), nullptr);

  // A value naming no parameter of the observation is checked against the description.
  reset();
  extension()->reset();
  // Names compare by case: g is not the parameter G, so it is taken as a plain value, which
  // SET_GAIN does not accept.
  EXPECT_FALSE(readObservation("Parameters: G = 2\nTimelineStart:\n00:01:00 PROBE * SET_GAIN (GAIN=g)\n"
                               "TimelineEnd:\n",
                               "PROBE"));
  EXPECT_NE(located(" g "), "") << joined(readerMessages());
  EXPECT_NE(located(" g ").find("In file obs.def at line 6"), std::string::npos) << located(" g ");

  reset();
  extension()->reset();
  EXPECT_FALSE(readObservation("TimelineStart:\n00:01:00 PROBE OFF\nTimelineEnd:\nTimelineStart:\n", "PROBE"));
  EXPECT_EQ(located("already has"), "Observation SCAN already has a timeline @ In file obs.def at line 7");
}

}  // namespace

namespace {

TEST_F(ObservationDefinitionFileTest, AJsonBlockGoesToTheJsonReaderWithTheFilesLineNumbers) {
  // An empty schema accepts any document, so the error below can come only from parsing the text.
  write("zsoc-itl-schema.json", "{}");
  ConfigReaderSetBaseDir(dir.path().string().c_str());
  // The array is still open when the closing brace arrives, and the parser notices it there.
  EXPECT_FALSE(readObservation("JSONTimelineStart:\n{\n\"timeline\": [\n{\"type\": \"ACTION\"}\n}\nJSONTimelineEnd:\n"
                               "Version: 2\n"));
  // The error lies on the block's fifth line, the file's eighth.
  EXPECT_EQ(located("JSON Timeline"),
            "JSON Timeline parse error: Missing a comma or ']' after an array element. @ In file obs.def at line 8");
  EXPECT_EQ(observation("SCAN")->getNrOfTimelineEntries(), 0);
}

// An observation's timeline given as a JSON block, validated against the
// project's schema, expands into the same entries as the same timeline given
// as statements.
TEST_F(ObservationDefinitionFileTest, AJsonTimelineBlockExpandsLikeItsStatements) {
  useProbeDescription();
  // The schema is looked for beside the configuration.
  write("zsoc-itl-schema.json", qent_test::readText(QENT_ITL_SCHEMA));
  // The configuration has to be read after the schema is written, and it may report nothing above
  // information.
  ASSERT_LE(configure("Mission: Zorix ZSOC\n"), YRK_SEVERITY_INFO) << allLines();
  // The JSON form names its actions once by id with unit and once by name with instrument, and
  // gives the last parameters in reverse order. Both forms must still expand to the same text.
  const struct {
    const char* form;
    std::string block;
  } forms[] = {
      {"statements",
       "TimelineStart:\n"
       "00:00:00 PROBE ON\n"
       "00:02:00 PROBE * SET_GAIN (GAIN=G LEVEL=20)\n"
       "00:05:30 PROBE ON SET_GAIN (GAIN=4 LEVEL=L)\n"
       "TimelineEnd:\n"},
      {"JSON",
       "JSONTimelineStart:\n"
       "{\n"
       "  \"timeline\": [\n"
       "    {\"type\": \"ACTION\", \"unit\": \"PROBE\", \"mode\": \"ON\", \"start_time\": \"00:00:00\"},\n"
       "    {\"type\": \"ACTION\", \"id\": \"SET_GAIN\", \"unit\": \"PROBE\", \"start_time\": \"00:02:00\",\n"
       "     \"parameters\": {\"GAIN\": \"G\", \"LEVEL\": \"20\"}},\n"
       "    {\"type\": \"ACTION\", \"name\": \"SET_GAIN\", \"instrument\": \"PROBE\", \"mode\": \"ON\",\n"
       "     \"start_time\": \"00:05:30\", \"parameters\": {\"LEVEL\": \"L\", \"GAIN\": \"4\"}}\n"
       "  ]\n"
       "}\n"
       "JSONTimelineEnd:\n"},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.form);
    // Definitions are read before any timeline: the previous form's goes.
    extension()->reset();
    InputReaderCleanup();
    reset();
    ASSERT_TRUE(readObservation("Parameters: G = 2 \\\n  L = 7\n" + form.block, "PROBE")) << joined(readerMessages());
    ASSERT_EQ(observation("SCAN", "PROBE")->getNrOfTimelineEntries(), 3);
    EXPECT_EQ(IRNrOfTimelineEntries, 0);
    // The minimum durations come from the definitions, so they are computed before the timeline
    // that uses SCAN is read.
    extension()->computeMinimumDurations();
    // G is given as 9 here and replaces the default 2, while L is not given and keeps its 7.
    readTimeline("01:00:00 PROBE OBS_START SCAN (G=9)\n01:10:00 PROBE OBS_END SCAN\n");
    expand(1);
    // Entry times are added to the start at 3600: 00:02:00 gives 3720 and 00:05:30 gives 3930.
    // GAIN comes before LEVEL in both forms, whatever order the JSON object had.
    EXPECT_EQ(coreEntries(),
              (std::vector<std::string>{"3600 PROBE OBS_START SCAN", "3600 PROBE ON", "3720 PROBE SET_GAIN(GAIN=9 LEVEL=20)",
                                        "3930 PROBE ON SET_GAIN(GAIN=4 LEVEL=7)", "4200 PROBE OBS_END SCAN"}))
        << joined(readerMessages());
  }
  // The schema is applied: an entry type it does not list stops the file.
  extension()->reset();
  InputReaderCleanup();
  reset();
  // The text is well-formed JSON, so only the schema can refuse it; the field path points at the
  // first entry's type.
  EXPECT_FALSE(readObservation("JSONTimelineStart:\n{\"timeline\": [\n"
                               "{\"type\": \"COMMAND\", \"unit\": \"PROBE\", \"start_time\": \"00:00:00\"}]}\n"
                               "JSONTimelineEnd:\n",
                               "PROBE"));
  EXPECT_TRUE(readerSaid("JSON Timeline schema validation error in field '#/timeline/0/type'"))
      << joined(readerMessages());
  EXPECT_EQ(observation("SCAN", "PROBE")->getNrOfTimelineEntries(), 0);
}

}  // namespace
