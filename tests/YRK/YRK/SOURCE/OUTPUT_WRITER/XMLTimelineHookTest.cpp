#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

// What the registered writer saw, copied while the call lasts.
struct Seen {
  int calls = 0;
  OWXMLInputData_t input{};
  std::string fileName, schema, author, startEvent;
  int overflowOnEntry = -1;
  int reportOverflow = 0;
} seen;

void recordingWriter(const OWXMLInputData_t* input, OWXMLOutputData_t* output, const char** text) {
  ++seen.calls;
  seen.input = *input;
  seen.fileName = input->fileName;
  seen.schema = input->schemaFileName;
  seen.author = input->author;
  seen.startEvent = input->startEventLabel;
  seen.overflowOnEntry = output->porOverflow;
  output->porOverflow = seen.reportOverflow;
  *text = "<planningData/>\n";
}

class XMLTimelineHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen = Seen{};
    CRGetYRKBooleanSetting(WRITE_FILE_VERSION);  // installs the defaults first
    savedVersionSetting = CRSetting[WRITE_FILE_VERSION].value.boolValue;
    CRSetting[WRITE_FILE_VERSION].value.boolValue = 1;
    std::strcpy(CRXMLSchemaFileName, "por.xsd");
    std::strcpy(CRXMLCRFFileAuthor, "planner");
    CRXMLPowerFactor = 0.001;
    IRTimelineVersion = 7;
    IRTimelineRefDate = 1000;
    IRTimelineStartTime = 10;
    IRTimelineEndTime = 500;
    IRHasRelativeTimeRange = 1;
    IRUseRelativeTimeRange = 1;
    std::strcpy(IRStartEventLabel, "AOS");
    IRStartEventCount = 2;
    IRStartEventTimeRef = 4;
    IRNrOfTimelineEntries = 0;
    EHEventRefDate = 2000;
    OWSetXMLCreationDate(123.5);
  }
  void TearDown() override {
    OWDeregisterXMLWriter();
    OWResetXMLCreationDate();
    OWSetXMLUseEDFData(1);
    CRSetting[WRITE_FILE_VERSION].value.boolValue = savedVersionSetting;
    CRXMLSchemaFileName[0] = CRXMLCRFFileAuthor[0] = '\0';
    CRXMLPowerFactor = 0;
    IRHasRelativeTimeRange = IRUseRelativeTimeRange = 0;
    IRStartEventLabel[0] = '\0';
  }
  // Writes one document and answers what the file holds.
  std::string write(const char* name, int* overflow) {
    const std::string path = dir / "timeline.xml";
    FILE* file = std::fopen(path.c_str(), "w");
    *overflow = OWWriteXMLFile(file, name, 0, nullptr);
    std::fclose(file);
    return qent_test::readText(path);
  }
  int savedVersionSetting = 0;
  qent_test::TempDir dir;
};

TEST_F(XMLTimelineHookTest, WithoutWriterNothingIsWrittenAndNoOverflow) {
  int overflow = -1;
  EXPECT_EQ(OWXMLWriterRegistered(), 0);
  EXPECT_EQ(write("PTR_TEST_00004.xml", &overflow), "");
  EXPECT_EQ(overflow, 0);
  EXPECT_EQ(OWGetXMLPOROverflow(), 0);
}

TEST_F(XMLTimelineHookTest, WriterReceivesTheFilledInputBlockAndItsTextIsWritten) {
  OWRegisterXMLWriter(recordingWriter);
  ASSERT_EQ(OWXMLWriterRegistered(), 1);
  int overflow = -1;
  EXPECT_EQ(write("ITL_PLAN_00042.xml", &overflow), "<planningData/>\n");
  ASSERT_EQ(seen.calls, 1);
  const OWXMLInputData_t& in = seen.input;
  EXPECT_EQ(seen.fileName, "ITL_PLAN_00042.xml");
  EXPECT_EQ(in.fileVersion, 42);  // from the name, not the timeline's 7
  EXPECT_EQ(seen.schema, "por.xsd");
  EXPECT_EQ(seen.author, "planner");
  EXPECT_DOUBLE_EQ(in.powerFactor, 0.001);
  EXPECT_EQ(in.formatVersion, 1);
  EXPECT_EQ(in.writeFileVersion, 1);
  EXPECT_DOUBLE_EQ(in.generationTime, 123.5);
  EXPECT_EQ(in.nrOfReferences, 0);
  EXPECT_EQ(in.nrOfInputFiles, 0);
  EXPECT_DOUBLE_EQ(in.refDate, 1000);
  EXPECT_DOUBLE_EQ(in.startTime, 10);
  EXPECT_DOUBLE_EQ(in.endTime, 500);
  EXPECT_EQ(in.relativeTimeRange, 1);
  EXPECT_EQ(seen.startEvent, "AOS");
  EXPECT_EQ(in.startEventCount, 2);
  EXPECT_EQ(in.startEventTimeRef, 4);
  EXPECT_DOUBLE_EQ(in.eventRefDate, 2000);
  EXPECT_EQ(in.useEDFData, 1);
  EXPECT_EQ(in.actionSelection, 4);
  EXPECT_EQ(seen.overflowOnEntry, 0);
  EXPECT_EQ(overflow, 0);
}

TEST_F(XMLTimelineHookTest, VersionFallsBackToTheTimelineAndSelectionFollowsTheEDFOption) {
  OWRegisterXMLWriter(recordingWriter);
  OWSetXMLUseEDFData(0);
  IRUseRelativeTimeRange = 0;  // a relative range that is not used is written absolute
  int overflow = -1;
  write("plan.xml", &overflow);
  EXPECT_EQ(seen.input.fileVersion, 7);
  EXPECT_EQ(seen.input.actionSelection, 0);
  EXPECT_EQ(seen.input.relativeTimeRange, 0);
}

TEST_F(XMLTimelineHookTest, OverflowIsKeptUntilTheNextDocument) {
  OWRegisterXMLWriter(recordingWriter);
  seen.reportOverflow = 1;
  int overflow = 0;
  write("plan.xml", &overflow);
  EXPECT_EQ(overflow, 1);
  EXPECT_EQ(OWGetXMLPOROverflow(), 1);
  seen.reportOverflow = 0;
  write("plan.xml", &overflow);
  EXPECT_EQ(seen.overflowOnEntry, 0);  // cleared before the writer is called
  EXPECT_EQ(OWGetXMLPOROverflow(), 0);
}

}  // namespace
