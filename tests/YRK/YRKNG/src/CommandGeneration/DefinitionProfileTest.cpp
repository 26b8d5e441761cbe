/*
 * Checks how power, data rate and data volume envelopes in observation definitions are parsed,
 * stored and refused. Definition text goes through the fixture's reader, and the result is judged
 * either by the stored profiles, flattened into one string by profileText, or by the messages with
 * their file and line. Two of the tests run tables of cases through one fixture object, so reset()
 * has to come before each read or messages of an earlier case would be counted. The expected line
 * numbers depend on the header lines placed ahead of the envelopes, so a change to those headers
 * shifts them.
 */
#include <cstdio>

#include "DefinitionFileFixture.h"

namespace {

// Profiles as "[AVERAGE ][TO_FLOW f ]<time> <value>[?][ x<factor>], ..." with
// "END " before pairs counted from the end and "?" after parameter names.
std::string profileText(const std::vector<yrkng::ProfileDefinition>& list) {
  std::string text;
  for (const yrkng::ProfileDefinition& profile : list) {
    // The separator makes an unexpected second profile visible, so comparing the text also checks
    // how many profiles were stored.
    if (!text.empty()) text += " | ";
    if (profile.average) text += "AVERAGE ";
    if (profile.toFlow) text += "TO_FLOW " + profile.flowName + " ";
    for (const yrkng::ProfilePair& pair : profile.pairs) {
      char line[128];
      // %g drops trailing zeros, so 60.0 seconds prints as "60", and snprintf cuts a pair that
      // would overrun the buffer.
      std::snprintf(line, sizeof line, "%s%g %s%s", pair.relativeToEnd ? "END " : "", pair.time, pair.value.c_str(),
                    pair.isNumber ? "" : "?");
      text += line;
      // A factor of exactly 1 means no unit scaling and is left out: "0 10" stays bare while 2500
      // [mW] gets " x0.001".
      if (pair.factor != 1.0) {
        std::snprintf(line, sizeof line, " x%g", pair.factor);
        text += line;
      }
      text += ", ";
    }
  }
  return text;
}

class DefinitionProfileTest : public DefinitionFileFixture {};

TEST_F(DefinitionProfileTest, ProfilesReadPairsOverLinesWithUnitsAndEndTimes) {
  useProbeDescription();
  ASSERT_TRUE(readObservation("Parameters: LEVEL = 3\n"
                              "PowerEnvelope: 0 10 \\\n"
                              "  # a comment inside\n"
                              "  00:01:00 2500 [mW] 00:01:00 LEVEL \\\n"
                              "  END 00:00:30 4 END 0\n"
                              "DataRateEnvelope: # on the next lines\n"
                              "  5 2 [Kbits/sec] TO_FLOW SCIENCE\n"
                              "DataVolumeEnvelope: AVERAGE 0 100 END 00:01:00 50 END 0\n",
                              "PROBE"))
      << joined(readerMessages());
  const yrkng::ObservationDefinition* scan = observation("SCAN", "PROBE");
  ASSERT_NE(scan, nullptr);
  // Times are in seconds, so 00:01:00 gives 60. The value keeps its written number and the unit
  // goes into the factor: 2500 x0.001 is 2.5 W. Two pairs at 60 are accepted, so equal times may
  // describe a step. The closing END 0 has no value of its own and is stored as 0.
  EXPECT_EQ(profileText(scan->getPowerProfileDefList()), "0 10, 60 2500 x0.001, 60 LEVEL?, END 30 4, END 0 0, ");
  // The pair is found although the keyword's line holds only a comment and no backslash. One Kbit
  // counts as 1024 bits here, not 1000.
  EXPECT_EQ(profileText(scan->getDataRateProfileDefList()), "TO_FLOW SCIENCE 5 2 x1024, ");
  EXPECT_EQ(profileText(scan->getDataVolumeProfileDefList()), "AVERAGE 0 100, END 60 50, END 0 0, ");
}

TEST_F(DefinitionProfileTest, ABadProfileIsRefusedAtItsLine) {
  // Each row is one envelope and the start of the one message it must cause. The time rows
  // separate unreadable, decreasing and absolute times. END 3 is refused because a final END
  // without a time before it may only carry zero.
  const struct {
    const char* profile;
    const char* message;
  } cases[] = {
      {"PowerEnvelope: AVERAGE 0 1", "AVERAGE keyword not allowed here"},
      {"PowerEnvelope: 0 1 TO_FLOW X", "TO_FLOW keyword not allowed here"},
      {"DataVolumeEnvelope: AVERAGE 0 1 AVERAGE", "AVERAGE keyword already found in profile"},
      {"DataVolumeEnvelope: 0 1 TO_FLOW", "No flow name provided for TO_FLOW keyword"},
      {"DataVolumeEnvelope: AVERAGE", "The resource profile does not contain any value pairs"},
      {"PowerEnvelope: 0 1 END", "A resource profile shall consist of pairs of delta time values and real values "},
      {"PowerEnvelope: END 10 1 20 1",
       "Profile must be chronologically consistent - after an END keyword, all entries shall be relative to the end"},
      {"PowerEnvelope: soon 1", "Cannot convert profile time soon into a valid time"},
      {"PowerEnvelope: 00:02:00 1 00:01:00 1", "Delta times should be increasing 00:01:00 is before 00:02:00"},
      {"PowerEnvelope: 0 1 60", "A resource profile shall consist of pairs of delta time values and real values"},
      {"PowerEnvelope: 0 -2.5", "Invalid resource value -2.5, negative values not allowed"},
      {"DataVolumeEnvelope: AVERAGE 0 1 END 3", "Invalid resource value 3, non-zero value not allowed here"},
      {"PowerEnvelope: 0 1 [min]", "Cannot convert value from [min] into [Watts]"},
      {"DataVolumeEnvelope: 0 1 [Kbits]", "Cannot convert value from [Kbits] into [bytes]"},
      {"PowerEnvelope: # nothing", "Incomplete profile - end of file reached before profile completed"},
      // A date would become an offset of its seconds past 2000.
      {"PowerEnvelope: 01-Jan-2031_00:00:00 1", "Wrong profile time: '01-Jan-2031_00:00:00' is not relative"}};
  for (const auto& c : cases) {
    reset();
    EXPECT_FALSE(readObservation(std::string("Version: 2\n") + c.profile + "\n")) << c.profile;
    // The envelope is the fifth line of the file: three header lines from readObservation, the
    // Version line, then the profile.
    EXPECT_EQ(located(c.message), std::string(c.message) + " @ In file obs.def at line 5")
        << c.profile << "\n" << joined(readerMessages());
  }
}

TEST_F(DefinitionProfileTest, EnvelopesKeepOneRateOrAverageAndOneVolumePerFlow) {
  useProbeDescription();
  // A data rate and an AVERAGE volume compete for the same place in a flow, in either order, while
  // a plain volume has a place of its own. Flow names match in any case: "science" collides with
  // SCIENCE, and the message repeats the spelling of the refused line. An envelope without TO_FLOW
  // belongs to the default flow.
  const struct {
    std::vector<const char*> envelopes;
    const char* message;  // of the last envelope; null when all are kept
  } cases[] = {
      {{"PowerEnvelope: 0 1", "PowerEnvelope: 0 2"}, "Observation SCAN already has a power envelope"},
      {{"DataRateEnvelope: 0 1", "DataRateEnvelope: 0 2"}, "Data rate profile already found for default data flow"},
      {{"DataRateEnvelope: 0 1 TO_FLOW SCIENCE", "DataRateEnvelope: 0 2 TO_FLOW housekeeping"}, nullptr},
      {{"DataRateEnvelope: 0 1 TO_FLOW SCIENCE", "DataVolumeEnvelope: AVERAGE 0 2 TO_FLOW science"},
       "Data volume profile already found for data flow science"},
      {{"DataVolumeEnvelope: AVERAGE 0 2 TO_FLOW SCIENCE", "DataRateEnvelope: 0 1 TO_FLOW SCIENCE"},
       "Data rate profile already found for data flow SCIENCE"},
      {{"DataRateEnvelope: 0 1 TO_FLOW SCIENCE", "DataVolumeEnvelope: 0 2 TO_FLOW SCIENCE"}, nullptr},
      {{"DataVolumeEnvelope: 0 2", "DataVolumeEnvelope: AVERAGE 0 2"}, nullptr},
      {{"DataVolumeEnvelope: 0 2", "DataVolumeEnvelope: 0 3"}, "Data volume profile already found for default data flow"},
      {{"DataRateEnvelope: 0 1 TO_FLOW PICTURES"}, "Invalid data flow PICTURES for experiment PROBE"}};
  for (const auto& c : cases) {
    reset();
    std::string body;
    for (const char* envelope : c.envelopes) body += std::string(envelope) + "\n";
    // The result of read() is not used, because kept and refused cases are both judged by their
    // messages below.
    read("obs.def", "FileType: OBSERVATION\nObservationName: SCAN\nExperiment: PROBE\n" + body);
    if (c.message == nullptr) {
      EXPECT_TRUE(readerMessages().empty()) << body << joined(readerMessages());
    } else {
      EXPECT_EQ(located(c.message), std::string(c.message) + " @ In file obs.def at line " +
                                        std::to_string(3 + c.envelopes.size()))
          << body << joined(readerMessages());
    }
    extension()->reset();
  }
  reset();
  // A flow name can only be looked up in an experiment, so TO_FLOW before any Experiment line is
  // refused. Naming an unknown experiment, as in the next read, gives a different message.
  EXPECT_FALSE(read("obs.def", "FileType: OBSERVATION\nObservationName: SCAN\nDataRateEnvelope: 0 1 TO_FLOW SCIENCE\n"));
  EXPECT_TRUE(readerSaid("No observation experiment defined - required when using data flows"));
  reset();
  EXPECT_FALSE(read("obs.def", "FileType: OBSERVATION\nObservationName: SCAN\nExperiment: NOBODY\n"
                               "DataRateEnvelope: 0 1 TO_FLOW SCIENCE\n"));
  EXPECT_TRUE(readerSaid("Invalid observation experiment NOBODY"));
}

}  // namespace
