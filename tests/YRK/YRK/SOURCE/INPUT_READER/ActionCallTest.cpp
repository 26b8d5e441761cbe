// Action calls of timeline statements: ordinary parameters, repetitions, the
// power and data-rate profiles of the action and of its modules, flows and
// PIDs, observation identifiers, and each refusal with its lines.
#include <cstdio>
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

struct CallCase {
  std::string parameters;  // written inside the parentheses of TAKE
  std::string definition;  // empty when the call is refused
  std::vector<std::string> findings;
};

class ActionCallTest : public InputReaderFixture {
 protected:
  void SetUp() override {
    InputReaderFixture::SetUp();
    describe();
  }
  void expectCalls(const std::vector<CallCase>& cases, const char* action = "TAKE") {
    for (const CallCase& c : cases) {
      readText(header() + "00:10:00 CAM * " + action + "(" + c.parameters + ")\n");
      EXPECT_EQ(findings(), c.findings) << c.parameters << "\n" << allLines();
      if (c.definition.empty()) {
        EXPECT_EQ(IRGetNrOfTimelineEntries(), 0) << c.parameters;
        continue;
      }
      ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << c.parameters;
      EXPECT_EQ(describeDefinition(IRGetTimelineEntry(0)->actionDef), c.definition) << c.parameters;
    }
  }
};

std::vector<std::string> refused(const std::string& text, const std::vector<std::string>& notes) {
  std::vector<std::string> lines{kError + text};
  for (const std::string& note : notes) lines.push_back(kInfo + note);
  return lines;
}

TEST_F(ActionCallTest, RepetitionNeedsACountAndAPositiveSeparation) {
  const std::string inRepeat = "In parameter REPEAT of action TAKE";
  const std::string inSeparation = "In parameter SEPARATION of action TAKE";
  expectCalls({
      {"REPEAT=3 SEPARATION=00:01:00", "R=3/60", {}},
      {"REPEAT=99999 SEPARATION=00:01:00", "R=99999/60", {}},
      {"REPEAT=0 SEPARATION=00:01:00", "", refused("Parameter value 0 out of range", {inRepeat})},
      {"REPEAT=100000 SEPARATION=00:01:00", "", refused("Parameter value 100000 out of range", {inRepeat})},
      {"REPEAT=x SEPARATION=00:01:00", "", refused("Parameter value x not an integer", {inRepeat})},
      {"REPEAT=2 SEPARATION=00:00:00", "",
       refused("Time value 00:00:00 not a positive delta time", {inSeparation})},
      {"REPEAT=2 SEPARATION=-00:01:00", "",
       refused("Time value -00:01:00 not a positive delta time", {inSeparation})},
      {"REPEAT=2 SEPARATION=soon", "", refused("Invalid time value soon", {inSeparation})},
      {"REPEAT=2 SEPARATION=01-Jan-2030", "", refused("Invalid relative time 01-Jan-2030", {inSeparation})},
      {"REPEAT=2", "",
       refused("No separation defined for action TAKE", {"Separation must be defined if repeat defined"})},
      {"SEPARATION=00:01:00", "",
       refused("No repeat defined for action TAKE", {"Repeat must be defined if separation defined"})},
      {"REPEAT=2 REPEAT=3", "", refused("Parameter REPEAT multiple defined for action TAKE", {})},
      {"REPEAT", "", refused("Parameter REPEAT of action TAKE has no value", {})},
      {"REPEAT=\"2\"", "", refused("Invalid (non-label) value 2", {})},
  });
}

TEST_F(ActionCallTest, ActionProfilesArePairsOfGrowingDeltasAndValuesInTheirUnits) {
  const std::string inPower = "In parameter POWER_PROFILE of action TAKE";
  const std::vector<std::string> pairs = {"A resource profile shall consist of pairs",
                                          "of delta time values and real values"};
  auto incomplete = [&](const std::string& kind, const std::string& parameter) {
    std::vector<std::string> notes = pairs;
    notes.push_back("In parameter " + parameter + " of action TAKE");
    return refused("Incomplete " + kind + " profile resource value", notes);
  };
  YRKSetTimeResolution(1, 0);
  expectCalls({
      {"POWER_PROFILE=00:00:00 10 00:01:00 20 [W] 00:02:00 500 [mW]", "P=0:10,60:20,120:0.5", {}},
      {"DATA_RATE_PROFILE=00:00:10 8 [Kbits/sec] GAIN=2", "D=10:8192", {}},
      {"POWER_PROFILE=00:00:00 1 00:00:00.001 2", "P=0:1,0.001:2", {}},
      {"POWER_PROFILE=00:00:00 1 00:00:00.000 2", "",
       refused("Invalid power profile delta time 00:00:00.000", {"Delta time values should be increasing", inPower})},
      {"POWER_PROFILE=-00:00:01 10", "",
       refused("Invalid power profile delta time -00:00:01", {"First time value should be non-negative", inPower})},
      {"POWER_PROFILE=00:00:00", "", incomplete("power", "POWER_PROFILE")},
      {"POWER_PROFILE=00:00:00 1 00:01:00", "", incomplete("power", "POWER_PROFILE")},
      {"DATA_RATE_PROFILE=00:00:00 fast", "", incomplete("data rate", "DATA_RATE_PROFILE")},
      {"POWER_PROFILE=00:00:00 -5", "", refused("Negative power value -5 not allowed", {inPower})},
      {"POWER_PROFILE=00:00:00 5 [furlong]", "",
       refused("Invalid or incompatible unit furlong", {"On resource profile value 5", inPower})},
  });
  // A delta with a unit ends the profile: it is read as a parameter.
  expectCalls({{"POWER_PROFILE=00:00:00 1 00:01:00 [s]", "",
                refused("Invalid identifier 00:01:00", {})}});
  YRKSetTimeResolution(0, 0);
  // Allowed, a point before the action goes to the action before it.
  CRSetting[PROF_ALLOW_NEG_TIME].value.boolValue = 1;
  readText(header() + "00:05:00 CAM * TAKE(POWER_PROFILE=00:00:00 1)\n00:10:00 CAM * TAKE(POWER_PROFILE=-00:00:01 10)\n");
  EXPECT_TRUE(findings().empty()) << allLines();
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 2);
  EXPECT_EQ(describeDefinition(IRGetTimelineEntry(0)->actionDef), "P=0:1,299:10");
  EXPECT_EQ(describeDefinition(IRGetTimelineEntry(1)->actionDef), "P=0:10");
}

TEST_F(ActionCallTest, ModuleFlowAndPIDProfiles) {
  const std::string inModule = "In parameter MODULE_POWER of action TAKE";
  expectCalls({
      {"MODULE_POWER=DET 00:00:00 5 00:01:00 6 MODULE_POWER=HEATER RESET", "MP(DET)=0:5,60:6 MP(HEATER)=RESET", {}},
      // The detector's data go to a science store, and the camera has local memory.
      {"MODULE_DATA_RATE=DET 00:00:00 -8", "MD(DET)=0:-8", {}},
      {"MODULE_DATA_RATE=HEATER 00:00:00 -8", "",
       refused("Negative data rate value -8 not allowed", {"In parameter MODULE_DATA_RATE of action TAKE"})},
      {"MODULE_POWER=DET GAIN=2", "", refused("No values defined for profile of module DET", {inModule})},
      {"MODULE_POWER=DET 00:00:00 1 MODULE_POWER=det 00:00:00 2", "",
       refused("Power profile for module det already defined", {inModule})},
      {"MODULE_POWER=DET -00:00:01 1", "",
       refused("Invalid power profile delta time -00:00:01", {"First time value should be non-negative", inModule})},
      {"MODULE_POWER=LENS 00:00:00 1", "", refused("Undefined module LENS for experiment CAM", {})},
      {"FLOW_DATA_RATE=SCIENCE 00:00:00 100", "F(SCIENCE)=0:100", {}},
      {"FLOW_DATA_RATE=HK 00:00:00 100", "",
       refused("Invalid data rate profile flow name HK", {"Flow definition not found in experiment CAM"})},
      {"PID_DATA_RATE=100 00:00:00 5 PID_DATA_RATE=101 RESET", "PID(100)=0:5 PID(101)=RESET", {}},
      {"PID_DATA_RATE=102 00:00:00 5", "",
       refused("Invalid data rate profile PID number 102", {"PID definition not found in experiment CAM"})},
      {"PID_DATA_RATE=-1 00:00:00 5", "",
       refused("Invalid PID number -1 in data rate profile",
               {"PID number -1 (no PID) not allowed here", "In parameter PID_DATA_RATE of action TAKE"})},
      {"PID_DATA_RATE=65536 00:00:00 5", "",
       refused("Invalid PID number 65536 in data rate profile",
               {"PID number must be from 0 to 65535", "In parameter PID_DATA_RATE of action TAKE"})},
      {"PID_DATA_RATE=100 00:00:00 5 PID_DATA_RATE=100 RESET", "",
       refused("DR profile for PID 100 already defined", {"In parameter PID_DATA_RATE of action TAKE"})},
  });
}

TEST_F(ActionCallTest, ObservationIdentifiersAndOrdinaryParameters) {
  expectCalls({
      {"OBS_ID=A B C GAIN=2", "OBS=A,B,C", {}},
      {"OBS_ID=-A", "", refused("Invalid identifier value -A", {})},
      {"-GAIN=2", "", refused("Invalid identifier -GAIN", {})},
      {"GAIN [s]", "", refused("No unit allowed for item GAIN", {})},
  });
  readText(header() + "00:10:00 CAM * TAKE(EXPOSURE=2 [sec] GAIN=3 [RAW])\n");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  const DRActionCall_t* call = IRGetTimelineEntry(0)->actionDef->actionCall;
  ASSERT_EQ(call->nrOfParameters, 2);
  EXPECT_EQ(describeCall(call->parameter[0]), "EXPOSURE=2[sec] ENG");
  EXPECT_EQ(describeCall(call->parameter[1]), "GAIN=3 RAW");
  EXPECT_EQ(call->parameter[1]->value->uintValue, 3u);
  // Observation identifiers belong to actions that send commands.
  readText(header() + "00:10:00 CAM * MODEL(OBS_ID=A)\n");
  EXPECT_EQ(findings(), refused("Observation ID not allowed on action MODEL",
                                {"Only BLOCK, SEQUENCE and COMMAND actions", "may have an observation ID being defined"}));
}

TEST_F(ActionCallTest, LongStringValuesShowTheirFirstLineAndKeepTheWholeText) {
  const std::string exact(36, 'a');
  // Strings of 39 characters and more are long texts of the tokeniser.
  const std::string longer = std::string(36, 'b') + "cde";
  readText(header() + "00:10:00 CAM ACTIVITY NOTE(A=\"" + longer + "\" B=\"" + exact + "\" C=\"x\" \"y\" D=W)\n");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  const IRActivityDef_t* activity = IRGetTimelineEntry(0)->activityDef;
  ASSERT_EQ(activity->nrOfParameters, 4);
  const DRParamValue_t* a = activity->parameter[0]->value;
  EXPECT_STREQ(a->text, (std::string(36, 'b') + "...").c_str());
  EXPECT_STREQ(a->longText, longer.c_str());
  EXPECT_EQ(a->hasLongText, 1);
  EXPECT_STREQ(activity->parameter[1]->value->text, exact.c_str());
  EXPECT_EQ(activity->parameter[1]->value->hasLongText, 0);
  // A joined multi-string shows its first line.
  const DRParamValue_t* c = activity->parameter[2]->value;
  EXPECT_STREQ(c->text, "x");
  EXPECT_STREQ(c->longText, "x\ny");
  EXPECT_EQ(activity->parameter[3]->value->isString, 0);
}

}  // namespace
