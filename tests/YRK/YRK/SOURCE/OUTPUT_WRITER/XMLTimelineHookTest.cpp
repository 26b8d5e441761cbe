#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
  std::vector<const char*> refusals;  // reported back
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
  output->nrOfRefusals = static_cast<int>(seen.refusals.size());
  output->refusals = seen.refusals.data();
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
    FILE* file = std::fopen(path.c_str(), "wb");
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

// A document with refusals is not written; they are kept until the next one.
TEST_F(XMLTimelineHookTest, ADocumentWithRefusalsIsNotWritten) {
  OWRegisterXMLWriter(recordingWriter);
  seen.refusals = {"Occurrence 1 (TAKE): a command", "the occurrence list is empty"};
  int overflow = -1;
  EXPECT_EQ(write("plan.xml", &overflow), "");
  const char* const* texts = nullptr;
  ASSERT_EQ(OWGetXMLRefusals(&texts), 2);
  EXPECT_STREQ(texts[1], "the occurrence list is empty");
  // Built alone, the text is handed back whatever the refusals.
  EXPECT_STREQ(OWBuildXMLFile("plan.xml", 0, nullptr), "<planningData/>\n");
  seen.refusals.clear();
  EXPECT_EQ(write("plan.xml", &overflow), "<planningData/>\n");
  EXPECT_EQ(OWGetXMLRefusals(nullptr), 0);
}

}  // namespace
