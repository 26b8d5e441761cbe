#include "YRK/YRKNG/src/CommandGeneration/JsonPtrListParser.h"

#include <set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace yrkng {

namespace {
const char* typeName(const rapidjson::Value& value) {
  static const char* const names[] = {"Null", "False", "True", "Object", "Array", "String", "Number"};
  return names[value.GetType()];
}
}  // namespace

void JsonPtrListParser::setError(const std::string& message) {
  hasErrorFlag = true;
  errorMessage = message;
}

void JsonPtrListParser::clearError() {
  hasErrorFlag = false;
  errorMessage.clear();
}

bool JsonPtrListParser::checkMembers(const rapidjson::Value& value,
                                     const std::map<std::string, std::string>& expected) {
  std::set<std::string> met;
  for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
    const std::string name(member->name.GetString(), member->name.GetStringLength());
    const auto wanted = expected.find(name);
    if (wanted == expected.end()) {
      setError("Unknown member " + name + " found.");
      return false;
    }
    if (!met.insert(name).second) {
      setError("Member already defined: " + name);
      return false;
    }
    const std::string actual = typeName(member->value);
    if (actual != wanted->second) {
      setError("Member type is wrong: " + actual + " , expected: " + wanted->second);
      return false;
    }
  }
  for (const auto& wanted : expected) {
    if (met.count(wanted.first) != 0) continue;
    setError("Member " + wanted.first + " not found.");
    return false;
  }
  return true;
}

bool JsonPtrListParser::parse(const std::string& text) {
  snippets.clear();
  defaultPtrId.clear();
  clearError();
  rapidjson::Document document;
  // Iterative: a deeply nested text from a definition file must not exhaust the stack.
  // Texts that are not UTF-8 are refused as the parse error they are.
  document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
  if (document.HasParseError()) {
    setError(std::string("Unable to parse JSON text: ") + rapidjson::GetParseError_En(document.GetParseError()));
    return false;
  }
  if (!document.IsObject()) {
    setError("JSON Object expected after parsing text.");
    return false;
  }
  if (!checkMembers(document, {{"defaultPtrId", "String"}, {"ptrList", "Array"}})) return false;
  defaultPtrId = document["defaultPtrId"].GetString();
  for (const rapidjson::Value& element : document["ptrList"].GetArray()) {
    if (!element.IsObject()) {
      setError(std::string("Element of ptrList is no object: ") + typeName(element));
      return false;
    }
    if (!checkMembers(element, {{"id", "String"}, {"startTimeDelta", "String"}, {"endTimeDelta", "String"},
                                {"content", "String"}}))
      return false;
    ObsPTRSnippet snippet(element["id"].GetString(), ObsPTRSnippet::PTR_TEXT, element["content"].GetString());
    snippet.setPtrStartTimeDeltaStr(element["startTimeDelta"].GetString());
    snippet.setPtrEndTimeDeltaStr(element["endTimeDelta"].GetString());
    snippets.push_back(snippet);
  }
  return true;
}

}  // namespace yrkng
