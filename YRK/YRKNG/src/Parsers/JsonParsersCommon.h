#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/fwd.h>

namespace yrkng {

// The base of the next-generation JSON parsers: messages into the input
// reader's buffer, line numbers of parse errors, values and member names in
// the parsed text, and readable texts for a schema validation report. Every
// line number returned carries `lineOffset`, so that a block embedded in a
// larger file is reported in that file's numbering; -1 means not found.
class JsonParsersCommon {
 public:
  JsonParsersCommon() = default;
  virtual ~JsonParsersCommon() = default;

  void setLineOffset(int offset) { lineOffset = offset; }

  // With `withLine` the message names `line` after the include hierarchy and
  // the file; without it the message has no location.
  static void reportMessage(int severity, const std::string& text, bool withLine, int line);

  // The line of the parse error of a document (or of where a stream reader
  // stopped), counted in the text that was parsed.
  int getJsonLineNumber(const std::string& text, const rapidjson::Document& document) const;
  int getJsonLineNumber(const std::string& text, const rapidjson::Reader& reader) const;
  // The line of the first occurrence in the text of the first-sorting entry
  // of the value's offset table (not necessarily inside the value).
  int getJsonLineNumber(const std::string& text, const rapidjson::Value& value) const;
  // The line of the member name `key` in or below the value.
  int getJsonLineNumber(const std::string& text, const rapidjson::Value& value, const std::string& key) const;

  // Text -> offset of its first occurrence in the text (npos when absent):
  // member names bare, array indices under "array_index_<i>", scalars as
  // compact JSON.
  typedef std::map<std::string, uint64_t> OffsetTable;
  static void findOffsets(const rapidjson::Value& value, const std::string& text, OffsetTable& offsets);

  // Line and column (both from 1) of a character offset.
  static std::pair<int, int> GetLineAndColumn(const std::string& text, size_t offset);

  // Message texts of a validation report: an object whose members are named
  // after failed schema keywords and hold one error object or an array of them.
  static std::vector<std::string> CreateErrorMessages(const rapidjson::Value& errors, int depth,
                                                      const std::string& context);
  // The message of one error object ("errorCode" chooses the text, its other
  // members fill the "%<name>" places), then those of its nested "errors".
  static std::vector<std::string> HandleError(const std::string& errorName, const rapidjson::Value& error, int depth,
                                              const std::string& context);
  // One scalar of a report as text; empty for null, objects and arrays.
  static std::string GetString(const rapidjson::Value& value);
  // The message text of a validation error code; "Unknown error." outside the table.
  static std::string validationMessage(int code);
  // The code of a failed schema keyword (-1 when the keyword is unknown).
  static int validationCode(const std::string& keyword);

 protected:
  int lineOfOffset(const std::string& text, size_t offset) const;

  int lineOffset = 0;
};

}  // namespace yrkng
