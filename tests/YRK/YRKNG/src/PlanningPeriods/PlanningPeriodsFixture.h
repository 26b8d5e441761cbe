#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"
#include "YRK/YRKNG/src/PlanningPeriods/BasicTimelineWriter.h"
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/GenerationDoubles.h"
#include "tests/YRK/support/ReaderFixture.h"

namespace pp_test {

// A template parameter and a file template, as the definition file gives them.
inline yrkng::TemplateParameter parameter(const std::string& position, int type, int digits,
                                          const std::string& name = "") {
  yrkng::TemplateParameter result;
  result.position = position;
  result.type = type;
  result.nrOfDigits = digits;
  result.name = name;
  return result;
}

inline yrkng::FileTemplate_s nameTemplate(const std::string& text, std::vector<yrkng::TemplateParameter> parameters,
                                          const std::string& writer = "ITL") {
  yrkng::FileTemplate_s result;
  result.templateString = text;
  result.parameters = std::move(parameters);
  result.writerType = writer;
  return result;
}

// One buffered message as "<severity> <text>", with " @ <file trace>" when
// the message carries one.
std::vector<std::string> messagesOf(const YRKErrorBuffer_t& buffer);

// A writer that writes, per entry, "<experiment> <time>" and per include
// record "include <file>[ <experiment>]", and remembers each record's range
// and name.
class RecordingWriter : public yrkng::BasicTimelineWriter {
public:
  struct Call {
    std::string fileName;
    double startTime;
    double endTime;
    int nrOfEntries;
    int nrOfIncludes;
    int nrOfInitModes;
  };
  int writeFile(const yrkng::TimelineWriterInput_s* input, FILE* file) override;
  std::vector<Call> calls;
};

// The registry empty, the configuration reader's base directory the test's
// directory, both error buffers and the doubles reset.
class PlanningPeriodsFixture : public yrk_test::ReaderFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  static yrkng::PlanningPeriods& registry() { return *yrkng::PlanningPeriods::Instance(); }
  // The definition file text written as "periods.xml" and loaded.
  bool load(const std::string& text);
  // Messages of the configuration reader and of the MDB handler, taken
  // (the buffers are empty afterwards).
  std::vector<std::string> takeConfigMessages();
  std::vector<std::string> takeMdbMessages();
  // A file of the base directory as the engine names it: joined with '/',
  // as all the engine's paths are, on Windows too.
  std::string path(const std::string& name) const { return dir.path().string() + "/" + name; }
};

}  // namespace pp_test
