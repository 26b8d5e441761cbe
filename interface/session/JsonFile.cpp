#include "interface/session/JsonFile.h"

#include <cstring>
#include <memory>

#include <fmt/core.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "interface/reporting/ReportHelper.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"

namespace qent {

bool parseJsonFile(const std::string& fileName, const std::string& kind, ReportHelper* reporter,
                   rapidjson::Document& document) {
  std::string text;
  return parseJsonFile(fileName, kind, reporter, document, text);
}

bool parseJsonFile(const std::string& fileName, const std::string& kind, ReportHelper* reporter,
                   rapidjson::Document& document, std::string& textRead) {
  std::size_t length = 0;
  const std::unique_ptr<char[]> text(FileUtils::loadTextFromFile(fileName, reporter, &length));
  if (!text) return false;
  // Texts that are not UTF-8 are refused as the parse error they are.
  document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.get(), length);
  rapidjson::ParseErrorCode error = document.GetParseError();
  std::size_t errorOffset = document.GetErrorOffset();
  // The parser takes a NUL byte for the end of the text: anything after one
  // would be ignored silently.
  const std::size_t textEnd = std::strlen(text.get());
  if (!document.HasParseError() && textEnd < length) {
    error = rapidjson::kParseErrorDocumentRootNotSingular;
    errorOffset = textEnd;
  }
  if (error == rapidjson::kParseErrorNone) {
    textRead.assign(text.get(), length);
    return true;
  }
  int line = 0;
  int column = 0;
  AppConfiguration::findLineFromOffset(std::string(text.get(), length), errorOffset, line, column);
  reporter->logError("Error while parsing " + kind + " file");
  reporter->logInfo("File path: \"" + fileName + "\"");
  reporter->logInfo(fmt::format("Line: {} - Column: {}: {}", line, column, rapidjson::GetParseError_En(error)));
  return false;
}

}  // namespace qent
