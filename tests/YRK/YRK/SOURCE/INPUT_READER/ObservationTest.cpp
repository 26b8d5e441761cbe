// Observations: the parameters of OBS_START with profiles whose points stand
// relative to the start or to the end, average data volumes, and the opening
// and closing of observations with the next-generation hooks.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

// Writes each profile with a blank in front, for example " FV(SCIENCE)~=0:2", where "~" marks an
// average. Without profiles the result is empty, so the caller can append it unconditionally.
std::string flows(const char* name, int count, IRFlowProfile_t** profiles) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += " " + std::string(name) + "(" + profiles[i]->label + ")" + (profiles[i]->isAverage != 0 ? "~" : "") + "=" +
            describePoints(profiles[i]->nrOfValues, profiles[i]->value);
  return text;
}

// What an observation start holds: the module, "prime", "rider", the snippet
// when not DEFAULT, "P=", "D=", "V=" (with "~" for an average volume) points
// as stored time:value, flow profiles "FD(flow)=", "FV(flow)=", parameters.
std::string observationText(const IRObservationDef_t* o) {
  // Starts with the name, and each part that is present adds its own leading blank. An observation
  // without parameters is therefore just "X", and a default never shows up in an expected text.
  std::string text = o->observation;
  if (o->hasModule != 0) text += std::string(" module=") + o->module;
  if (o->prime != 0) text += " prime";
  if (o->rider != 0) text += " rider";
  if (std::string(o->snippetId) != "DEFAULT") text += std::string(" snippet=") + o->snippetId;
  if (o->nrOfPowerValues > 0) text += " P=" + describePoints(o->nrOfPowerValues, o->powerProfile);
  if (o->nrOfDataRateValues > 0) text += " D=" + describePoints(o->nrOfDataRateValues, o->dataRateProfile);
  // An average volume is shown even when it has no points, so that a flag left behind without
  // values would be noticed.
  if (o->nrOfDataVolumeValues > 0 || o->isAverageVolume != 0)
    text += std::string(" V") + (o->isAverageVolume != 0 ? "~" : "") + "=" +
            describePoints(o->nrOfDataVolumeValues, o->dataVolumeProfile);
  text += flows("FD", o->nrOfFlowDataRateProfiles, o->flowDataRateProfile);
  text += flows("FV", o->nrOfFlowDataVolumeProfiles, o->flowDataVolumeProfile);
  for (int i = 0; i < o->nrOfParameters; ++i) text += " " + describeCall(o->parameter[i]);
  return text;
}

struct ObservationCase {
  std::string parameters;   // inside the parentheses of OBS_START X
  std::string observation;  // empty when refused
  std::vector<std::string> findings;
};

// Filled by the two hooks below with the start and end entry of each joined pair. The hooks
// receive untyped pointers, so the tests cast them back to timeline entries.
std::vector<std::pair<void*, void*>> timeBased;
std::vector<std::pair<void*, void*>> eventBased;
void storeTimeBased(void* start, void* end) { timeBased.emplace_back(start, end); }
void storeEventBased(void* start, void* end) { eventBased.emplace_back(start, end); }

class ObservationTest : public InputReaderFixture {
 protected:
  // The fixture's own set-up runs first. The pair lists outlive a test, so they are emptied before
  // the hooks that fill them are installed.
  void SetUp() override {
    InputReaderFixture::SetUp();
    describe();
    timeBased.clear();
    eventBased.clear();
    yrkngStoreTimeBasedObs = storeTimeBased;
    yrkngStoreEventBasedObs = storeEventBased;
  }
  // Reads one OBS_START per case and compares first the findings, then the stored definition. A
  // case with an empty observation text is expected to be refused and ends after its findings.
  void expectObservations(const std::vector<ObservationCase>& cases) {
    for (const ObservationCase& c : cases) {
      // An accepted start is closed, so that it is not reported as left open.
      const std::string end = c.observation.empty() ? "" : "00:20:00 CAM OBS_END X\n";
      // A refused start gets no OBS_END, since that would find no matching start and add a finding
      // of its own.
      readText(header() + "00:10:00 CAM OBS_START X(" + c.parameters + ")\n" + end);
      EXPECT_EQ(findings(), c.findings) << c.parameters << "\n" << allLines();
      if (c.observation.empty()) continue;
      // Guards the index below: the start must be entry 0 and its end entry 1.
      ASSERT_EQ(IRGetNrOfTimelineEntries(), 2) << c.parameters;
      EXPECT_EQ(observationText(IRGetTimelineEntry(0)->observationDef), c.observation) << c.parameters;
    }
  }
};

// Builds the findings of one refusal: the error line first, then its notes in the order given.
std::vector<std::string> refused(const std::string& text, const std::vector<std::string>& notes) {
  std::vector<std::string> lines{kError + text};
  for (const std::string& note : notes) lines.push_back(kInfo + note);
  return lines;
}

TEST_F(ObservationTest, PointsStandRelativeToTheStartOrToTheEnd) {
  const std::string inPower = "In parameter POWER_PROFILE of observation X";
  // Points relative to the end are stored as their delta minus one, so END itself is -1 and END
  // -00:10:00 is -600 - 1 = -601. This keeps them apart from points relative to the start, which
  // are zero or more. A unit applies to the value before it only: 1 [Kbits/sec] is stored as 1024,
  // while the 2 that follows stays 2. Times must increase within each group, and after the first
  // END no start-relative point may follow.
  expectObservations({
      {"POWER_PROFILE=00:00:00 10 END 0", "X P=0:10,-1:0", {}},
      {"POWER_PROFILE=END 5", "X P=-1:5", {}},
      {"POWER_ENVELOPE=00:00:00 1 END -00:10:00 2 END -00:05:00 3", "X P=0:1,-601:2,-301:3", {}},
      {"DATA_RATE_PROFILE=00:00:00 1 [Kbits/sec] 00:01:00 2", "X D=0:1024,60:2", {}},
      {"DATA_VOLUME_PROFILE=00:00:00 1 [Kbytes]", "X V=0:1024", {}},
      {"POWER_PROFILE=END -00:05:00 1 END -00:10:00 2", "",
       refused("Invalid power profile delta time -00:10:00", {"Delta time values should be increasing", inPower})},
      {"POWER_PROFILE=END -00:10:00 2 00:01:00 3", "",
       refused("Invalid power profile delta time 00:01:00", {"Expected another end time based delta time", inPower})},
      {"POWER_PROFILE=END 00:00:01 2", "",
       refused("Invalid power profile delta time 00:00:01", {"Delta time values should not be after end", inPower})},
      {"POWER_PROFILE=-00:00:01 2", "",
       refused("Invalid power profile delta time -00:00:01", {"First time value should be non-negative", inPower})},
      {"POWER_PROFILE=00:01:00 2 00:00:30 3", "",
       refused("Invalid power profile delta time 00:00:30", {"Delta time values should be increasing", inPower})},
      {"POWER_PROFILE=END 00:00:00 2 END 3", "",
       refused("Invalid power profile zero delta time", {"Delta time values should be increasing", inPower})},
      {"POWER_PROFILE=END END 2", "",
       refused("Invalid power profile delta time END", {"End time reference tag already found", inPower})},
      {"POWER_PROFILE=00:00:00 1 END", "",
       refused("Incomplete power profile resource value", {"No delta time found after the end time tag", inPower})},
      {"POWER_PROFILE=00:00:00", "",
       refused("Incomplete power profile resource value",
               {"A resource profile shall consist of pairs", "of delta time values and real values", inPower})},
      {"DATA_VOLUME_PROFILE=00:00:00 -3", "",
       refused("Negative data volume value -3 not allowed", {"In parameter DATA_VOLUME_PROFILE of observation X"})},
      {"POWER_PROFILE=soon", "", refused("Invalid time value soon", {inPower})},
  });
}

TEST_F(ObservationTest, RolesModulesSnippetsAndParameters) {
  // The truth values are accepted in either case, but "yes" is not one of them. A false RIDER
  // leaves nothing in the text, and TARGET, which has no meaning of its own here, is kept as an
  // ordinary parameter. POWER_PROFILE and POWER_ENVELOPE count as the same parameter, so giving
  // both is a double definition.
  expectObservations({
      {"OBS_MODULE=DET PRIME=true RIDER=FALSE PTR_SNIPPET_ID=S1 TARGET=MARS", "X module=DET prime snippet=S1 TARGET=MARS",
       {}},
      {"PRIME=yes", "", refused("Invalid value yes (expected <TRUE|FALSE>)", {"In parameter PRIME of observation X"})},
      {"OBS_MODULE=-D", "",
       refused("Invalid observation module identifier -D", {"In parameter OBS_MODULE of observation X"})},
      {"POWER_PROFILE=00:00:00 1 POWER_ENVELOPE=00:00:00 2", "",
       refused("Parameter POWER_ENVELOPE multiple defined for OBS X", {})},
      {"-T=1", "", refused("Invalid identifier -T", {})},
  });
  // The module must be one of the experiment's.
  readText(header() + "00:10:00 CAM OBS_START X(OBS_MODULE=LENS)\n");
  // No message about a missing OBS_END is expected, so a refused start is not kept as open.
  EXPECT_EQ(findings(), refused("Invalid module LENS for observation X", {}));
}

TEST_F(ObservationTest, AverageDataVolumesAndFlowProfiles) {
  // This note comes with the errors that arise because an average volume is treated as a data
  // rate.
  const std::string converted = "In average data volume converted to data rate";
  // An average volume takes the place of a data rate, so the two exclude each other whichever
  // comes first. A flow may have a plain volume and an average one together, but not an average
  // one and a rate, nor two plain volumes. At END an average volume must be 0, since no time is
  // left to spread it over; the point at END -00:01:00 is stored as -61.
  expectObservations({
      {"DATA_VOLUME_PROFILE=AVERAGE 00:00:00 10 END -00:01:00 0", "X V~=0:10,-61:0", {}},
      {"DATA_RATE_PROFILE=00:00:00 1 DATA_VOLUME_PROFILE=AVERAGE", "",
       refused("Average data volume profile not allowed",
               {"Data rate profile already available", "In parameter DATA_VOLUME_PROFILE of observation X"})},
      {"DATA_VOLUME_PROFILE=AVERAGE 00:00:00 10 DATA_RATE_PROFILE=00:00:00 1", "",
       refused("Data date profile not allowed",
               {"Average data volume profile already available", "In parameter DATA_RATE_PROFILE of observation X"})},
      {"DATA_VOLUME_PROFILE=AVERAGE 00:00:00 10 AVERAGE", "",
       refused("Average data volume tag already found", {"In parameter DATA_VOLUME_PROFILE of observation X"})},
      {"DATA_VOLUME_PROFILE=AVERAGE 00:00:00 10 END 5", "",
       refused("Non-zero data volume not allowed at end time",
               {converted, "In parameter DATA_VOLUME_PROFILE of observation X"})},
      {"FLOW_DATA_VOLUME=SCIENCE 00:00:00 1 FLOW_DATA_VOLUME=SCIENCE AVERAGE 00:00:00 2",
       "X FV(SCIENCE)=0:1 FV(SCIENCE)~=0:2",
       {}},
      {"FLOW_DATA_RATE=SCIENCE 00:00:00 1 END 2", "X FD(SCIENCE)=0:1,-1:2", {}},
      {"FLOW_DATA_VOLUME=SCIENCE 00:00:00 1 FLOW_DATA_VOLUME=SCIENCE 00:00:00 2", "",
       refused("DV profile for flow SCIENCE already defined", {"In parameter FLOW_DATA_VOLUME of observation X"})},
      {"FLOW_DATA_RATE=SCIENCE 00:00:00 1 FLOW_DATA_VOLUME=SCIENCE AVERAGE 00:00:00 2", "",
       refused("DV profile for flow SCIENCE already defined",
               {converted, "In parameter FLOW_DATA_VOLUME of observation X"})},
      {"FLOW_DATA_VOLUME=SCIENCE AVERAGE 00:00:00 2 FLOW_DATA_RATE=SCIENCE 00:00:00 1", "",
       refused("DR profile for flow SCIENCE already defined",
               {converted, "In parameter FLOW_DATA_RATE of observation X"})},
      {"FLOW_DATA_RATE=SCIENCE TARGET=MARS", "",
       refused("No values defined for profile of flow SCIENCE", {"In parameter FLOW_DATA_RATE of observation X"})},
      {"FLOW_DATA_RATE=HK 00:00:00 1", "",
       refused("Invalid data rate profile flow name HK", {"Flow definition not found in experiment CAM"})},
  });
}

TEST_F(ObservationTest, StartAndEndAreJoinedAndHandedToTheNextGenerationEngine) {
  // Three pairs: A has two absolute times, B starts at an event and C ends at one. The lower-case
  // obs_start of C is accepted as well.
  readText(header() + "00:10:00 CAM OBS_START A(POWER_PROFILE=00:00:00 5)\n00:30:00 CAM OBS_END A\n"
                      "AOS CAM OBS_START B\n00:40:00 CAM OBS_END B\n"
                      "00:50:00 CAM obs_start C\nLOS CAM OBS_END C\n");
  EXPECT_TRUE(findings().empty()) << allLines();
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 6);
  // The start of B and the end of C have no time yet and sort to the front, so the first timed
  // entry has index 2.
  IRTimelineEntry_s* startA = IRGetTimelineEntry(2);
  IRTimelineEntry_s* endA = IRGetTimelineEntry(3);  // after the two unresolved ones
  EXPECT_EQ(describeEntry(startA), "600 CAM OBS_START A");
  EXPECT_EQ(describeEntry(endA), "1800 CAM OBS_END A");
  EXPECT_DOUBLE_EQ(startA->observationDef->startTime, 600);
  // The duration comes from the matching end: 1800 - 600 = 1200 seconds.
  EXPECT_DOUBLE_EQ(startA->observationDef->duration, 1200);
  EXPECT_DOUBLE_EQ(endA->observationDef->startTime, 1800);
  EXPECT_EQ(endA->observationDef->isEnd, 1);
  // The start keeps a pointer to its end entry, so the two must stay valid together.
  EXPECT_EQ(startA->observationDef->definition, endA);
  ASSERT_EQ(timeBased.size(), 1u);
  // The hook gets the list's own entries and not copies, which is why the pointers can be
  // compared.
  EXPECT_EQ(timeBased[0], std::make_pair(static_cast<void*>(startA), static_cast<void*>(endA)));
  // An event-relative start, or end, makes the pair event-based; the start's
  // duration is then unknown, and an absolute end keeps its time.
  ASSERT_EQ(eventBased.size(), 2u);
  // The pairs arrive in the order in which their ends stand in the input, B before C.
  const IRTimelineEntry_s* startB = static_cast<IRTimelineEntry_s*>(eventBased[0].first);
  const IRTimelineEntry_s* endB = static_cast<IRTimelineEntry_s*>(eventBased[0].second);
  EXPECT_EQ(describeEntry(startB), "AOS CAM OBS_START B");
  EXPECT_DOUBLE_EQ(startB->observationDef->duration, 0);
  EXPECT_DOUBLE_EQ(endB->observationDef->startTime, 2400);
  const IRTimelineEntry_s* endC = static_cast<IRTimelineEntry_s*>(eventBased[1].second);
  EXPECT_EQ(describeEntry(endC), "LOS CAM OBS_END C");
  // The end at LOS has no time yet, so its start time stays 0.
  EXPECT_DOUBLE_EQ(endC->observationDef->startTime, 0);
  // Closing takes an observation off the open list; with all three closed nothing remains.
  EXPECT_EQ(IRObservationHead, nullptr);
}

TEST_F(ObservationTest, ConcurrentObservationsAndUnmatchedEnds) {
  // Reads a complete timeline and returns its findings, so that each check below stands on its own
  // header and lines.
  auto read = [this](const std::string& lines) {
    readText(header() + lines);
    return findings();
  };
  // The message names the new observation first and the open one second. A stays open after B is
  // refused, so its OBS_END matches without a further finding.
  EXPECT_EQ(read("00:10:00 CAM OBS_START A\n00:20:00 CAM OBS_START B\n00:30:00 CAM OBS_END A\n"),
            refused("Concurrent observations for experiment CAM", {"For OBS B and OBS A"}));
  // Module names are compared without case: "det" collides with "DET", and the message uses the
  // spelling of the later start.
  EXPECT_EQ(read("00:10:00 CAM OBS_START A(OBS_MODULE=DET)\n00:20:00 CAM OBS_START B(OBS_MODULE=det)\n"
                 "00:30:00 CAM OBS_END A\n"),
            refused("Concurrent observations for exp CAM module det", {"For OBS B and OBS A"}));
  // The same observation may not run twice in one experiment, even on different modules.
  EXPECT_EQ(read("00:10:00 CAM OBS_START A(OBS_MODULE=DET)\n00:20:00 CAM OBS_START A(OBS_MODULE=HEATER)\n"
                 "00:30:00 CAM OBS_END A\n"),
            refused("Concurrent execution of observation A", {}));
  // Other modules, or another experiment, run side by side.
  EXPECT_TRUE(read("00:10:00 CAM OBS_START A(OBS_MODULE=DET)\n00:20:00 CAM OBS_START B(OBS_MODULE=HEATER)\n"
                   "00:20:00 MM OBS_START A\n00:30:00 CAM OBS_END A\n00:30:00 CAM OBS_END B\n00:30:00 MM OBS_END A\n")
                  .empty())
      << allLines();
  EXPECT_EQ(read("00:10:00 CAM OBS_END A\n"), refused("No matching OBS_START defined for OBS A", {}));
  // An OBS_END with a parameter is refused and does not close A. The plain one after it does,
  // otherwise A would also be reported as left open.
  EXPECT_EQ(read("00:10:00 CAM OBS_START A\n00:20:00 CAM OBS_END A(X=1)\n00:30:00 CAM OBS_END A\n"),
            refused("No parameters allowed on OBS_END", {}));
  EXPECT_EQ(read("00:10:00 CAM OBS_START\n"), refused("No observation found on OBS_START", {}));
  EXPECT_EQ(read("00:10:00 CAM OBS_START A B\n"), refused("Excess items found after observation A", {}));
  // A quoted name is a string and not an identifier, although the message shows it without its
  // quotes.
  EXPECT_EQ(read("00:10:00 CAM OBS_START \"A\"\n"), refused("Invalid observation identifier A", {}));
  // OBS_END is a keyword in capitals only.
  EXPECT_EQ(read("00:10:00 CAM OBS_START A\n00:20:00 CAM obs_end A\n00:30:00 CAM OBS_END A\n"),
            refused("Undefined mode obs_end for experiment CAM", {}));
  // An observation left open is reported when the lists are complete.
  readText(header() + "00:10:00 CAM OBS_START A\n");
  // The start time is given as a calendar date: ten minutes after the header's reference date.
  EXPECT_EQ(findings(), (std::vector<std::string>{kError + "OBS started at 1-January-2030_00:10:00 has no OBS_END marker",
                                                  kInfo + "In observation A of experiment CAM"}));
}

// Answers 1 for known and 0 for unknown. A null parameter asks about the observation itself;
// otherwise the question is whether the observation has that parameter. Here KNOWN is the one
// known observation and GOOD its one parameter.
int knownObservation(char* experiment, char* observation, char* parameter) {
  if (std::string(observation) != "KNOWN") return 0;
  return parameter == nullptr || std::string(parameter) == "GOOD" ? 1 : 0;
  (void)experiment;
}

TEST_F(ObservationTest, GenericObservationsAndTheDefinitionsOfTheNextGenerationEngine) {
  // An observation started under SOC instead of an experiment is marked as generic. It belongs to
  // no experiment whose modules could be looked up, so a module on it is refused below.
  readText(header() + "00:10:00 SOC OBS_START G\n00:20:00 SOC OBS_END G\n");
  EXPECT_TRUE(findings().empty()) << allLines();
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 2);
  EXPECT_EQ(describeEntry(IRGetTimelineEntry(0)), "600 SOC OBS_START G");
  EXPECT_EQ(IRGetTimelineEntry(0)->observationDef->isGeneric, 1);
  readText(header() + "00:10:00 SOC OBS_START G(OBS_MODULE=DET)\n");
  EXPECT_EQ(findings(), refused("Invalid module on generic observation G", {}));

  // From here on observations are checked against the hook's answers, so names that were accepted
  // freely above must now be known to it.
  yrkngCrossCheckObservation = knownObservation;
  readText(header() + "00:10:00 CAM OBS_START OTHER\n");
  EXPECT_EQ(findings(), refused("Undefined observation OTHER in experiment CAM", {}));
  readText(header() + "00:10:00 CAM OBS_START KNOWN(GOOD=1 BAD=2 WORSE=3)\n");
  // Each unknown parameter gets its own error, so the check goes on after BAD and also reports
  // WORSE. GOOD passes, and the refused start is not reported as left open.
  EXPECT_EQ(findings(), (std::vector<std::string>{kError + "Invalid parameter BAD for observation KNOWN",
                                                  kError + "Invalid parameter WORSE for observation KNOWN"}));
  // With the unknown parameters gone the same start is accepted, and its end closes it without a
  // finding.
  readText(header() + "00:10:00 CAM OBS_START KNOWN(GOOD=1)\n00:20:00 CAM OBS_END KNOWN\n");
  EXPECT_TRUE(findings().empty()) << allLines();
}

}  // namespace
