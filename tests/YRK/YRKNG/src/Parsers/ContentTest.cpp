#include <gtest/gtest.h>

#include "ParsersFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"
#include "tests/support/TestNames.h"

// Parameter and profile lists of POR occurrences.
namespace {

typedef std::vector<std::string> Lines;

class ContentTest : public ParsersFixture {
 protected:
  // Reads one TAKE or UPLOAD sequence (the commands take parameters) with the extra elements.
  void readSequence(const std::string& name, const std::string& extra,
                    const std::string& timing = "<executionTime><actionTime>2030-001T01:00:00Z</actionTime>"
                                                "</executionTime>\n") {
    readXml(requestDocument("POR", absoluteRange("2030-001T00:00:00Z", "2030-002T00:00:00Z"),
                            porSequence(name, timing, extra), 1));
  }
  // The parameter calls of the one entry, as the writers show them.
  std::string calls() const {
    if (IRGetNrOfTimelineEntries() != 1) return "no entry";
    return describeEntry(IRGetTimelineEntries()[0]);
  }
  std::string profile() const {
    if (IRGetNrOfTimelineEntries() != 1) return "no entry";
    return describeDefinition(IRGetTimelineEntries()[0]->actionDef);
  }
};

// The sequences of the description take no parameters, so cross-checked
// calls with parameters would be refused: those tests switch cross-checking off.
TEST_F(ContentTest, ParametersKeepTheirValuesRepresentationsAndUnits) {
  crossCheckingOff();
  readSequence("IMAGING",
               "<parameterList count=\"3\">\n"
               "<parameter name=\"EXPOSURE\" position=\"1\" unit=\"s\"><value representation=\"Engineering\">2.5"
               "</value></parameter>\n"
               "<parameter name=\"GAIN\" position=\"2\" unit=\"V\"><value representation=\"raw\" radix=\"Octal\">17"
               "</value></parameter>\n"
               "<parameter name=\"LABEL\" position=\"3\"><value representation=\"Engineering\">two words</value>"
               "</parameter>\n"
               "</parameterList>\n");
  EXPECT_EQ(messages(), Lines()) << allLines();
  EXPECT_EQ(calls(), "3600  * IMAGING(EXPOSURE=2.5[s] ENG GAIN=17 RAW LABEL=\"two words\" ENG)");
  const DRActionCall_t* call = IRGetTimelineEntries()[0]->actionDef->actionCall;
  EXPECT_EQ(call->parameter[1]->value->radix, DR_RADIX_OCTAL);
  EXPECT_EQ(call->parameter[0]->value->radix, DR_RADIX_NONE);
}

TEST_F(ContentTest, ALongHexadecimalValueIsKeptInLinesOfThirtyTwo) {
  crossCheckingOff();
  std::string octets;
  for (int i = 0; i < 35; ++i) octets += (i > 0 ? " " : "") + std::string(i % 2 == 0 ? "A1" : "0F");
  readSequence("IMAGING", "<parameterList count=\"1\">\n<parameter name=\"TABLE\" position=\"1\">"
                          "<value representation=\"Raw\" radix=\"Hexadecimal\">" +
                              octets + "</value></parameter>\n</parameterList>\n");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  const DRParamValue_t* value = IRGetTimelineEntries()[0]->actionDef->actionCall->parameter[0]->value;
  std::string digits;
  for (int i = 0; i < 35; ++i) digits += i % 2 == 0 ? "A1" : "0F";
  EXPECT_EQ(value->hasLongText, 1);
  EXPECT_EQ(value->isString, 1);
  EXPECT_STREQ(value->text, "");
  EXPECT_EQ(std::string(value->longText), digits.substr(0, 32) + "\n" + digits.substr(32, 32) + "\n" + digits.substr(64));
}

struct ParameterFault {
  std::string parameters;
  Lines messages;
};

class ParameterFaults : public ContentTest, public ::testing::WithParamInterface<ParameterFault> {};

TEST_P(ParameterFaults, RefuseTheOccurrence) {
  crossCheckingOff();
  readSequence("IMAGING", GetParam().parameters);
  EXPECT_EQ(messages(), GetParam().messages);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ParameterFaults,
    ::testing::Values(
        ParameterFault{"<parameterList count=\"2\">\n"
                       "<parameter name=\"A\" position=\"1\"/>\n<parameter name=\"B\" position=\"3\"/>\n"
                       "<parameter name=\"C\" position=\"2\"/>\n</parameterList>\n",
                       {"Error: Invalid position value 3 @20", "Info: Expected position value 2",
                        "Error: Invalid number of parameters in list @18", "Info: Found 3 parameters",
                        "Info: Expected 2 parameters"}},
        ParameterFault{"<parameterList count=\"1\"/>\n",
                       {"Error: Invalid number of parameters in list @18", "Info: Found no parameters",
                        "Info: Expected 1 parameter"}},
        ParameterFault{"<parameterList count=\"1\">\n<parameter name=\"VERY_LONG_NAME\" position=\"1\" unit=\"VOLTS\">"
                       "<relativeToEventTimeValue><eventID>AOS</eventID><eventCount>0</eventCount>"
                       "<propagationFactor>1</propagationFactor></relativeToEventTimeValue></parameter>\n"
                       "</parameterList>\n",
                       {"Error: Parameter name VERY_LONG_NAME is not a valid identifier @19",
                        "Error: Unit VOLTS is not a valid global unit @19",
                        "Error: Unit not allowed if no parameter value defined @19", "Error: Invalid event count 0 @19",
                        "Info: Event count shall be greater than 0", "Error: Propagation factor not supported @19"}},
        ParameterFault{"<parameterList count=\"1\">\n<parameter name=\"A\" position=\"1\">"
                       "<value representation=\"Engineering\" radix=\"Decimal\">1</value>"
                       "<relativeToEventTimeValue><eventID>AOS</eventID><eventCount>1</eventCount>"
                       "</relativeToEventTimeValue></parameter>\n</parameterList>\n",
                       {"Error: Radix not allowed if representation is Engineering @19",
                        "Error: Both value and relativeToEventTimeValue parameters defined @19"}},
        ParameterFault{"<parameterList count=\"1\">\n<parameter name=\"A\" position=\"1\">"
                       "<value representation=\"Raw\" radix=\"Decimal\">1234567890123456789012345678901234567890"
                       "</value></parameter>\n</parameterList>\n",
                       {"Error: Invalid parameter value 1234567890123456789012345678901234567890 @19",
                        "Info: Input string too long"}}),
    qent_test::namedBy([](const ParameterFault& c) { return c.messages.front(); }));

TEST_F(ContentTest, AnEventRelativeParameterValueKeepsItsEvent) {
  crossCheckingOff();
  readSequence("IMAGING", "<parameterList count=\"1\">\n<parameter name=\"WHEN\" position=\"1\">"
                          "<relativeToEventTimeValue><eventID>AOS</eventID><eventCount>2</eventCount>"
                          "<delta>-00:01:30</delta></relativeToEventTimeValue></parameter>\n</parameterList>\n");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  const DRParameterCall_t* parameter = IRGetTimelineEntries()[0]->actionDef->actionCall->parameter[0];
  EXPECT_EQ(parameter->hasEventRef, 1);
  EXPECT_STREQ(parameter->eventLabel, "AOS");
  EXPECT_EQ(parameter->eventCount, 2);
  EXPECT_DOUBLE_EQ(parameter->eventDelta, -90);
  EXPECT_EQ(parameter->hasValue, 0);
}

std::string profileList(const std::string& profiles, int count) {
  return "<profileList count=\"" + std::to_string(count) + "\">\n" + profiles + "</profileList>\n";
}

std::string step(const char* type, const char* offset, const char* value) {
  return std::string("<profile type=\"") + type + "\"><timeOffset>" + offset + "</timeOffset><value>" + value +
         "</value></profile>\n";
}

TEST_F(ContentTest, ProfilesAreConvertedIntoTheInternalUnits) {
  readSequence("IMAGING", profileList(step("PWR_MW", "00:00:00", "2500") + step("RATE_KB", "00:00:30", "2") +
                                          step("PWR_MW", "00:01:00", "500") + step("VOL_KB", "00:01:00", "10"),
                                      4));
  EXPECT_EQ(messages(), Lines()) << allLines();
  // A data volume of 10 Kbits is delivered as a rate of 10 Kbits per second during one second.
  EXPECT_EQ(profile(), "P=0:2.5,60:0.5 D=30:2048,60:10240,61:0");
}

TEST_F(ContentTest, ProfileOffsetsOfAnEventTimedOccurrenceCountFromTheEvent) {
  readSequence("IMAGING", profileList(step("PWR_MW", "00:11:00", "1000"), 1),
               "<executionTime><eventID>AOS</eventID><eventCount>1</eventCount><delta>00:10:00</delta>"
               "</executionTime>\n");
  EXPECT_EQ(profile(), "P=60:1") << allLines();
  readSequence("IMAGING", profileList(step("PWR_MW", "00:08:20", "1000"), 1),
               "<executionTime><eventID>AOS</eventID><eventCount>1</eventCount><delta>00:10:00</delta>"
               "</executionTime>\n");
  EXPECT_EQ(messages(), Lines({"Error: Invalid power profile time offset 00:08:20 @19",
                               "Info: Profile time shall not be before execution time"}));
}

TEST_F(ContentTest, ProfileFaultsRefuseTheOccurrence) {
  readSequence("IMAGING", profileList(step("PWR_MW", "00:01:00", "1") + step("PWR_MW", "00:01:00", "2") +
                                          step("pwr_mw", "00:02:00", "-1") + step("RATE_KB", "1_00:00:00", "1"),
                                      3));
  EXPECT_EQ(messages(),
            Lines({"Error: Invalid power profile time offset 00:01:00 @20", "Info: Time Offset shall be increasing",
                   "Error: Invalid profile type pwr_mw. Valid profile types are: PWR_MW, RATE_KB, VOL_KB @21",
                   "Error: Invalid profile value -1 @21", "Info: Value shall be greater than or equal to zero",
                   "Error: Invalid time offset 001.00:00:00 @22", "Info: Days part of time value is not allowed here",
                   "Error: Invalid number of profiles in list @18", "Info: Found 4 profiles",
                   "Info: Expected 3 profiles"}));
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
}

// The class operations of profile steps on an action definition of their
// own: conversion by the type's factor (PWR_MW 1000 per W; VOL_KB 8192 Kbits
// per Mbyte, delivered in bits per second during one second), the ordering
// check, and the settings the checks read.
TEST_F(ContentTest, ProfileStepOperationsConvertOrderAndFollowTheSettings) {
  IRActionDef_t action{};
  yrkng::TimelineRequestParser::ProfileSteps_t steps;
  using Parser = yrkng::TimelineRequestParser;
  Parser::addPowerProfileToAction(&action, steps, "PWR_MW", 0.0, 1500.0);
  Parser::addDataVolumeProfileToAction(&action, steps, "VOL_KB", 30.0, 16.0);
  EXPECT_EQ(describeDefinition(&action), "P=0:1.5 D=30:16384,31:0");
  // The volume's second step (31 s) is the last of VOL_KB: 30.5 s comes too
  // early and adds nothing; another type name starts its own order.
  EXPECT_THROW(Parser::addDataVolumeProfileToAction(&action, steps, "VOL_KB", 30.5, 1.0), std::runtime_error);
  Parser::addDataRateProfileToAction(&action, steps, "RATE_KB", 10.0, 3.0);
  EXPECT_EQ(describeDefinition(&action), "P=0:1.5 D=30:16384,31:0,10:3072");
  for (int i = 0; i < action.nrOfPowerValues; ++i) IRFreeMemory(action.powerProfile[i]);
  for (int i = 0; i < action.nrOfDataRateValues; ++i) IRFreeMemory(action.dataRateProfile[i]);
  IRFreeMemory(action.powerProfile);
  IRFreeMemory(action.dataRateProfile);

  DRProfileValue_t* created = Parser::createPowerProfile(12.5, 3.0);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->timeOffset, 12.5);
  EXPECT_EQ(created->value, 3.0) << "created as given, without conversion";
  IRFreeMemory(created);

  const int negative = CRSetting[PROF_ALLOW_NEG_TIME].value.boolValue;
  const int days = CRSetting[ALLOW_Z_RECORD_DAYS].value.boolValue;
  const struct {
    int allowNegative, allowDays;
    double time;
    bool negativeAllowed;
  } cases[] = {{0, 0, -1.0, false}, {0, 1, 0.0, true}, {0, 0, 5.0, true}, {1, 0, -1.0, true}, {1, 1, -0.001, true}};
  for (const auto& c : cases) {
    CRSetting[PROF_ALLOW_NEG_TIME].value.boolValue = c.allowNegative;
    CRSetting[ALLOW_Z_RECORD_DAYS].value.boolValue = c.allowDays;
    EXPECT_EQ(Parser::doProfilesAllowNegativeTimes(), c.allowNegative != 0);
    EXPECT_EQ(Parser::doProfilesAllowZrecordDays(), c.allowDays != 0);
    EXPECT_EQ(Parser::isNegativeDeltaTimeAllowed(c.time), c.negativeAllowed) << c.time;
    yrkng::TimelineRequestParser::ProfileSteps_t none;
    if (c.negativeAllowed)
      EXPECT_NO_THROW(Parser::checkProfileDeltaTimeIsValid(none, "PWR_MW", c.time));
    else
      EXPECT_THROW(Parser::checkProfileDeltaTimeIsValid(none, "PWR_MW", c.time), std::runtime_error);
  }
  CRSetting[PROF_ALLOW_NEG_TIME].value.boolValue = negative;
  CRSetting[ALLOW_Z_RECORD_DAYS].value.boolValue = days;
}

}  // namespace
