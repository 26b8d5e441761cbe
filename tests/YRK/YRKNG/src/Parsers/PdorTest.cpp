/*
 * Reads PDOR documents through the input reader and compares the published messages and the
 * resulting timeline entries. What sets these files apart is the release time, a delay counted
 * from the release before it, and a set of rules on which occurrences and elements they may hold.
 * The last test covers the choice of parser by the header's type.
 */
#include <gtest/gtest.h>

#include "ParsersFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

typedef std::vector<std::string> Lines;

class PdorTest : public ParsersFixture {};

const std::string kRange = absoluteRange("2030-001T00:00:00Z", "2030-001T00:01:00Z");

std::string released(const std::string& name, const std::string& delay, const std::string& id) {
  return porSequence(name, "<releaseTime><actionTime>" + delay + "</actionTime></releaseTime>\n", "", id);
}

TEST_F(PdorTest, ReleaseDelaysRunOnFromTheLastAcceptedRelease) {
  readXml(requestDocument("pdor", kRange,
                          released("IMAGING", "00:00:10", "CAMX_1") + released("IMAGING", " ", "CAMX_2") +
                              released("IMAGING", "-00:00:05", "CAMX_3") + released("SURVEY", "00:00:05", "CAMX_4"),
                          4));
  EXPECT_EQ(messages(), Lines({"Error: Release time must be positive @31"}));
  EXPECT_EQ(entries(), Lines({"10 CAMX * IMAGING", "10 CAMX * IMAGING", "15 CAMX * SURVEY"}));
}

TEST_F(PdorTest, ReleaseTimesStayInsideTheAbsoluteValidityRange) {
  int input = 0;
  int output = 0;
  YRKGetTimeResolution(&input, &output);
  // The resolution is global state, so the old input value is kept and put back after the read.
  // Until then no check may leave the test early, which is why EXPECT is used and not ASSERT.
  YRKSetTimeResolution(1, output);
  // The end of the range belongs to it: 60 seconds is accepted, 60.001 is not. The message prints
  // the time without its milliseconds, so it looks equal to the end.
  readXml(requestDocument("PDOR", kRange,
                          released("IMAGING", "00:01:00", "CAMX_1") + released("IMAGING", "00:00:00.001", "CAMX_2"),
                          2));
  EXPECT_EQ(messages(), Lines({"Error: Execution time 2030-001T00:01:00Z outside of the file validity range @24",
                               "Info: Validity range start time: 2030-001T00:00:00Z",
                               "Info: Validity range end time: 2030-001T00:01:00Z"}))
      << "the 1 ms beyond the end counts while input milliseconds are on";
  YRKSetTimeResolution(input, output);
  EXPECT_EQ(entries(), Lines({"60 CAMX * IMAGING"}));
}

TEST_F(PdorTest, AReleaseTimeWithoutDelayIsRefusedNotHandedOverUntimed) {
  readXml(requestDocument("PDOR", kRange, porSequence("IMAGING", "<releaseTime/>\n"), 1));
  EXPECT_EQ(messages("Error"), Lines({"Occurrence IMAGING has no execution time @12"}));
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
}

TEST_F(PdorTest, CommandsAreAllowedAndTheOtherPdorRulesHold) {
  std::string command = porSequence("TAKE", "<executionTime><actionTime>2030-001T00:00:30Z</actionTime>"
                                            "<propagationFactor> </propagationFactor></executionTime>\n");
  // The tags are exchanged from both ends, the first opening and the last closing one; 9 and 11
  // are the lengths of the replaced texts. The line layout stays the same.
  command.replace(command.find("<sequence"), 9, "<command");
  command.replace(command.rfind("</sequence>"), 11, "</command>");
  readXml(requestDocument(
      "PDOR", kRange,
      command +
          porSequence("IMAGING",
                      "<releaseTime><actionTime>00:00:10</actionTime></releaseTime>\n"
                      "<executionTime><actionTime>2030-001T00:00:40Z</actionTime></executionTime>\n",
                      "", "CAMX_2") +
          porSequence("IMAGING",
                      "<executionTime><actionTime>2030-001T00:00:50Z</actionTime>"
                      "<propagationFactor>0</propagationFactor></executionTime>\n",
                      "<profileList count=\"0\"/>\n", "CAMX_3") +
          "<event/>\n",
      4));
  EXPECT_EQ(messages(), Lines({"Error: Release and execution time are exclusive in PDOR file @24",
                               "Error: Propagation factor in PDORs must be left blank or ommitted @32",
                               "Error: Profile list not allowed in PDOR file @33",
                               "Error: Event occurrence not allowed in PDOR file @35"}));
  EXPECT_EQ(entries(), Lines({"30 CAMX * TAKE"}));
  EXPECT_EQ(IRGetTimelineEntries()[0]->timeEntry->timeRef, IR_UTC);
}

TEST_F(PdorTest, EventEntriesOfAPdorCarryNoSource) {
  readXml(requestDocument("PDOR", kRange,
                          porSequence("IMAGING", "<executionTime><eventID>AOS</eventID><eventCount>1</eventCount>"
                                                 "</executionTime>\n"),
                          1));
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  const IREventEntry_t* event = IRGetTimelineEntries()[0]->eventEntry;
  // A POR fills these fields with the file name and line; here they must stay null and -1.
  EXPECT_EQ(event->sourceFile, nullptr);
  EXPECT_EQ(event->sourceLine, -1);
}

TEST_F(PdorTest, AFileOfEachKindIsReadByItsOwnParser) {
  // A POR parser refuses the PDOR header's type; the PDOR parser accepts a command.
  readXml(requestDocument("Por", kRange, "<command name=\"TAKE\"/>\n", 1));
  EXPECT_EQ(messages("Error"), Lines({"Command occurrence not allowed in POR file @12"}));
  readXml(requestDocument("PDOR ", kRange, "<procedure/>\n", 1));
  EXPECT_EQ(messages("Error"), Lines({"Procedure occurrence not allowed in PDOR file @12"}));
  readXml(requestDocument(" ", kRange, "", 1));
  EXPECT_EQ(messages(), Lines({"Error: No value defined for attribute type @4", "Info: When parsing string value",
                               "Error: No value defined for attribute type @4", "Info: When parsing string value",
                               "Error: No value defined for attribute type @4", "Info: When parsing string value",
                               "Error: XML format not recognized @0"}));
}

}  // namespace
