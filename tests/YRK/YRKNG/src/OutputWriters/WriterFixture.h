#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"
#include "tests/YRK/YRKNG/src/Parsers/JsonFixture.h"

// Timelines read from timeline text by the input reader, written by the
// next-generation writers and read back through the project's own readers.
// The camera CAMX, its configuration (allowed POR values, profile types PWR_MW
// and RATE_KB) and events come from the parsers' fixture.
class WriterFixture : public JsonFixture {
 protected:
  // The parsers' configuration with generated unique IDs of the allowed
  // source: prefix CAMX, six digits; the camera with modes OFF and ON and a
  // captioned-image sequence RECORD.
  void SetUp() override;
  // Puts back the configuration's XML writer settings (texts and factors) as
  // SetUp found them, whatever the test or the fixture changed.
  void TearDown() override;
  // The XML timeline input of the timeline just read, as the output writer
  // fills it without description data (every action a sequence, selection 0), file version 3, the
  // parsers' allowed source, destination and author, milliwatt and kbit/s
  // profile types, and a fixed generation time.
  OWXMLInputData_t xmlInput() const;
  // The document the timeline writer makes of the input.
  std::string xmlTimeline(const OWXMLInputData_t& input, OWXMLOutputData_t* output = nullptr);
  // The file "POR_main.xml" that the output writer's XML entry point writes
  // with the registered timeline writer, without description data; its text.
  std::string writtenXmlFile();

 private:
  std::vector<std::string> savedXmlTexts_;
  std::vector<double> savedXmlFactors_;
};
