#pragma once

#include <string>

#include <rapidjson/fwd.h>

class ReportHelper;

namespace qent {

// Reads a whole JSON file into the document (strict JSON, iterative parsing so
// deep nesting cannot exhaust the stack). On a syntax error, or bytes after an
// embedded NUL, reports "Error while parsing <kind> file", the file path and
// the line and column of the fault through the reporter; false then.
bool parseJsonFile(const std::string& fileName, const std::string& kind, ReportHelper* reporter,
                   rapidjson::Document& document);
// The same, also handing out the text read, for a second look at it.
bool parseJsonFile(const std::string& fileName, const std::string& kind, ReportHelper* reporter,
                   rapidjson::Document& document, std::string& text);

}  // namespace qent
