#pragma once

#include <istream>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

namespace yrkng {

// How the object-oriented timeline model handles the procedural core's
// timeline records: deep copies taken from (and given back to) the input
// reader's tracked memory, so copies are owned, traced and released like the
// core's own records; and the text helpers of the definition-file readers.
class TimelineUtils {
public:
  // A new entry owning copies of everything the source owns, its info
  // messages included; null when memory ran out.
  static IRTimelineEntry_s* copyTimelineEntry(IRTimelineEntry_s* entry);
  static IRActionDef_t* copyActionDef(const IRActionDef_t* def);
  static DRParameterCall_t* copyParameterCall(const DRParameterCall_t* call);
  static IRActivityDef_t* copyActivityDef(const IRActivityDef_t* def);
  // Releases the first `count` calls and the array (the caller's pointer is
  // left as it is).
  static void cleanupParameterCall(DRParameterCall_t** calls, int count);

  static std::string dateStringITL(const double& value);
  static std::string trim(const std::string& text, const std::string& chars);
  static bool lineIsComment(const std::string& line, const std::string& blanks);
  static std::istream& safeGetline(std::istream& stream, std::string& line);
  static std::istream& safeGetline(std::istream& stream, std::string& line, char delimiter);
  static void splitString(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);
  static std::string toUpper(std::string text);
  static std::string toLower(std::string text);
  // True for an empty part.
  static bool contains(const std::string& text, const std::string& part);
  // Every occurrence of `from` replaced, searching again from the start after
  // each replacement, so an occurrence that a replacement forms with the text
  // before it is replaced too.
  static std::string replace(std::string text, const std::string& from, const std::string& to);
};

}  // namespace yrkng
