#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "YRK/YRKNG/src/CommandGeneration/ObsPTRSnippet.h"

namespace yrkng {

// Reads the JSON list of pointing snippets of an observation definition:
//   {"defaultPtrId": "...", "ptrList": [{"id", "startTimeDelta", "endTimeDelta", "content"}, ...]}
// with exactly these members, all strings but the list. Never throws for bad
// input: a refusal is the false result with one message.
class JsonPtrListParser {
 public:
  bool parse(const std::string& text);
  std::vector<ObsPTRSnippet> getObsPTRSnippets() const { return snippets; }
  std::string getDefaultObsPTRSnippetId() const { return defaultPtrId; }
  bool hasError() const { return hasErrorFlag; }
  std::string getErrorMessage() const { return errorMessage; }
  void setError(const std::string& message);
  void clearError();
  // The object's members against name -> JSON type name ("String", "Array", ...).
  bool checkMembers(const rapidjson::Value& value, const std::map<std::string, std::string>& expected);

 private:
  std::vector<ObsPTRSnippet> snippets;
  std::string defaultPtrId;
  bool hasErrorFlag = false;
  std::string errorMessage;
};

}  // namespace yrkng
