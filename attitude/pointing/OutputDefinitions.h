#pragma once

#include <cstdint>
#include <string>

namespace sims {
namespace OutputDefinitions {

// Line ending of a written document: the stream's end of line with a flush,
// CR LF, LF or CR. Any other value is written as the default.
enum EOLType_e : int32_t { EOL_DEFAULT = 0, EOL_CRLF = 1, EOL_LF = 2, EOL_CR = 3 };

// Settings of the XML writers of pointing blocks and definitions.
struct OutputDefs_s {
  int32_t precision = 9;
  std::string indent = "   ";
  std::string valuePad = " ";
  bool writeHeader = true;
  bool writeStatistics = true;
  bool writeBlankLines = true;
  bool writeBlockNumbers = false;
  bool writeAllElements = false;
};

// The line ending of the document being written: each document entry point
// stores its handler's EOLType_e here before its first character, and every
// line end read it while the document is composed. One document at a time.
extern int32_t currentEOLType;

}  // namespace OutputDefinitions
}  // namespace sims
