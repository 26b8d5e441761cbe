/*
 * Gives each planning period test a clean start and turns the global error buffers into strings
 * that can be compared. Set-up and tear-down both destroy the singletons and clear the buffers,
 * test timeline and reference date, so no state passes between tests. In between, a test loads
 * definitions and takes the reported messages, while the recording writer notes its calls and
 * writes a plain text file.
 */
#include "tests/YRK/YRKNG/src/PlanningPeriods/PlanningPeriodsFixture.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "tests/YRK/support/ErrorText.h"

namespace pp_test {

namespace {

// The vector supplies a writable, null-terminated copy, which the const string cannot.
void setBaseDirectory(const std::string& directory) {
  std::vector<char> text(directory.begin(), directory.end());
  text.push_back('\0');
  CRSetBaseDirectory(text.data());
}

}  // namespace

std::vector<std::string> messagesOf(const YRKErrorBuffer_t& buffer) {
  std::vector<std::string> lines;
  for (int i = 0; i < buffer.nrOfMessages; ++i) {
    const YRKErrorMessage_t& message = buffer.message[i];
    std::string line = std::string(YRK_SEVERITY_TEXT[message.severity]) + " " + yrk_test::textWithoutOwnPlace(message);
    if (message.fileTrace[0] != '\0') line += std::string(" @ ") + message.fileTrace;
    lines.push_back(line);
  }
  return lines;
}

// The call is recorded before anything is written; an include with an experiment becomes "include
// file experiment", otherwise the name ends the line.
int RecordingWriter::writeFile(const yrkng::TimelineWriterInput_s* input, FILE* file) {
  calls.push_back({input->fileName, input->startTime, input->endTime, input->nrOfTimelineEntries,
                   input->nrOfIncludeFiles, input->nrOfInitModes});
  for (int i = 0; i < input->nrOfTimelineEntries; ++i) {
    const IRTimelineEntry_s* entry = input->timelineEntries[i];
    std::fprintf(file, "%s %g\n", experimentOf(entry).c_str(), entry->timeEntry->time);
  }
  for (int i = 0; i < input->nrOfIncludeFiles; ++i) {
    const IRIncludeDef_t* include = input->includeFiles[i];
    std::fprintf(file, "include %s%s%s\n", include->fileName, include->hasExperiment != 0 ? " " : "",
                 include->hasExperiment != 0 ? include->experiment : "");
  }
  return 1;
}

void PlanningPeriodsFixture::SetUp() {
  yrkng::YRKNGSingletons::destroy();
  CRResetErrorBuffer();
  MHResetErrorBuffer();
  setBaseDirectory(dir.path().string());
  feedback().reset();
  testTimeline().clear();
  IRTimelineRefDate = 0.0;
}

void PlanningPeriodsFixture::TearDown() {
  yrkng::YRKNGSingletons::destroy();
  CRResetErrorBuffer();
  MHResetErrorBuffer();
  setBaseDirectory(".");
  testTimeline().clear();
  IRTimelineRefDate = 0.0;
}

bool PlanningPeriodsFixture::load(const std::string& text) {
  write("periods.xml", text);
  return registry().loadPlanningPeriods("periods.xml");
}

// Copies the messages before the reset empties the buffer, so a second call returns only what was
// reported since.
std::vector<std::string> PlanningPeriodsFixture::takeConfigMessages() {
  const std::vector<std::string> lines = messagesOf(CRErrorBuffer);
  CRResetErrorBuffer();
  return lines;
}

std::vector<std::string> PlanningPeriodsFixture::takeMdbMessages() {
  const std::vector<std::string> lines = messagesOf(MHErrorBuffer);
  MHResetErrorBuffer();
  return lines;
}

}  // namespace pp_test
