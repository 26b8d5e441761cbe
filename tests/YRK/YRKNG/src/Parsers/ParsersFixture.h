#pragma once

#include <memory>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/Parsers/ParsersManager.h"
#include "tests/YRK/YRK/SOURCE/INPUT_READER/InputReaderFixture.h"

// XML timelines written by the tests and read through the input reader's own
// file reading, with the parsers manager installed: the hook, the file levels
// and the lines are the real ones. The configuration (allowed values, profile
// types) and the camera description come from tests/fixtures/YRK/xml.
class ParsersFixture : public InputReaderFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads "main.xml" holding the text as the top-level timeline.
  int readXml(const std::string& text);
  // Every published message: "<Severity>: <text> @<line>" ("@0" for a file
  // trace without a line), or "<Severity>: <text>" when sent without a trace.
  std::vector<std::string> messages() const;
  // Those of one severity ("Error", "Warning", "Info", "Fatal").
  std::vector<std::string> messages(const std::string& severity) const;

  std::unique_ptr<yrkng::ParsersManager> manager;
};

// A request document: planningData > commandRequests > header (with the type
// attribute unless empty) + `header2` + occurrenceList holding `occurrences`.
std::string requestDocument(const std::string& type, const std::string& validity, const std::string& occurrences,
                            int count, const std::string& header2 = "");
// An absolute validity range.
std::string absoluteRange(const std::string& start, const std::string& stop);
// One sequence occurrence of a POR or PDOR file with its identification.
std::string porSequence(const std::string& name, const std::string& timing, const std::string& extra = "",
                        const std::string& uniqueId = "CAMX_0001");
// One sequence occurrence of an IOR file.
std::string iorSequence(const std::string& name, const std::string& date, const std::string& uniqueId,
                        const std::string& extra = "");
// Replaces every LF of the text by the given line end.
std::string withLineEnds(const std::string& text, const std::string& end);
