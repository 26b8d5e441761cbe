#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/pointer.h>
#include <rapidjson/reader.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"
#include "platform/PathTexts.h"

namespace yrkng {

namespace {

const char* const kSchemaName = "zsoc-itl-schema.json";

// The walks over a document recurse per level, and so does freeing it: deeper
// documents are refused before they are parsed.
constexpr int kMaxNesting = 256;

std::string pointerText(const rapidjson::Pointer& pointer) {
  rapidjson::StringBuffer buffer;
  pointer.StringifyUriFragment(buffer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

const char* typeName(const rapidjson::Value& value) {
  if (value.IsNull()) return "null";
  if (value.IsBool()) return "boolean";
  if (value.IsObject()) return "object";
  if (value.IsArray()) return "array";
  if (value.IsString()) return "string";
  return value.IsInt64() || value.IsUint64() ? "integer" : "number";
}

// The size a length or count keyword compares.
void addActual(const rapidjson::Value& value, rapidjson::Value& error, rapidjson::Document::AllocatorType& allocator) {
  if (value.IsString())
    error.AddMember("actual", rapidjson::Value(value, allocator), allocator);
  else if (value.IsArray())
    error.AddMember("actual", value.Size(), allocator);
  else if (value.IsObject())
    error.AddMember("actual", value.MemberCount(), allocator);
  else if (value.IsNumber())
    error.AddMember("actual", rapidjson::Value(value, allocator), allocator);
}

// The validator of the system's RapidJSON names only the failed keyword and
// the two pointers: the report of what failed is assembled from the document
// and the schema, in the shape the message texts expect.
// The offset of the first escape "\u0000" inside a string of a well-formed
// document, or npos. Outside strings no backslash occurs, and every other
// escape is skipped whole, so an escaped backslash before "u0000" is no NUL.
size_t nulEscapeAt(const std::string& text) {
  for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 2))
    if (text.compare(at + 1, 5, "u0000") == 0) return at;
  return std::string::npos;
}

rapidjson::Document validationReport(const rapidjson::SchemaValidator& validator, const rapidjson::Document& document,
                                     const rapidjson::Document& schema) {
  rapidjson::Document report(rapidjson::kObjectType);
  rapidjson::Document::AllocatorType& allocator = report.GetAllocator();
  const std::string keyword = validator.GetInvalidSchemaKeyword();
  const rapidjson::Value* value = validator.GetInvalidDocumentPointer().Get(document);
  const rapidjson::Value* rule = validator.GetInvalidSchemaPointer().Get(schema);
  rapidjson::Value error(rapidjson::kObjectType);
  error.AddMember("errorCode", JsonParsersCommon::validationCode(keyword), allocator);
  error.AddMember("instanceRef", rapidjson::Value(pointerText(validator.GetInvalidDocumentPointer()).c_str(), allocator),
                  allocator);
  error.AddMember("schemaRef", rapidjson::Value(pointerText(validator.GetInvalidSchemaPointer()).c_str(), allocator),
                  allocator);
  const rapidjson::Value* expected = nullptr;
  if (rule != nullptr && rule->IsObject()) {
    const auto found = rule->FindMember(keyword.c_str());
    if (found != rule->MemberEnd()) expected = &found->value;
  }
  if (value != nullptr) {
    if (keyword == "type")
      error.AddMember("actual", rapidjson::StringRef(typeName(*value)), allocator);
    else
      addActual(*value, error, allocator);
  }
  if (keyword == "required" && expected != nullptr && expected->IsArray() && value != nullptr && value->IsObject()) {
    rapidjson::Value missing(rapidjson::kArrayType);
    for (const rapidjson::Value& name : expected->GetArray())
      if (name.IsString() && !value->HasMember(name)) missing.PushBack(rapidjson::Value(name, allocator), allocator);
    error.AddMember("missing", missing, allocator);
  } else if (keyword == "additionalProperties" && rule != nullptr && value != nullptr && value->IsObject()) {
    const auto properties = rule->FindMember("properties");
    for (auto member = value->MemberBegin(); member != value->MemberEnd(); ++member) {
      if (properties != rule->MemberEnd() && properties->value.IsObject() && properties->value.HasMember(member->name))
        continue;
      error.AddMember("disallowed", rapidjson::Value(member->name, allocator), allocator);
      break;
    }
  } else if (expected != nullptr) {
    error.AddMember("expected", rapidjson::Value(*expected, allocator), allocator);
  }
  report.AddMember(rapidjson::Value(keyword.c_str(), allocator), error, allocator);
  return report;
}

}  // namespace

TimelineJsonParser::ValidationResult TimelineJsonParser::validate(const std::string& text) const {
  ValidationResult invalid{false, rapidjson::Document()};
  size_t tooDeepAt = 0;
  if (parsers_text::jsonNestingDepth(text, kMaxNesting, tooDeepAt) > kMaxNesting) {
    reportMessage(YRK_SEVERITY_ERROR,
                  "JSON Timeline parse error: Values nested deeper than " + std::to_string(kMaxNesting) + " levels.",
                  true, lineOfOffset(text, tooDeepAt));
    return invalid;
  }
  rapidjson::Document document;
  // Texts that are not UTF-8 are refused as the parse error they are.
  document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
  rapidjson::ParseErrorCode code = document.GetParseError();
  size_t codeOffset = document.GetErrorOffset();
  // The parser takes a NUL byte for the end of the text: what follows one
  // would be ignored.
  const size_t nul = text.find('\0');
  if (code == rapidjson::kParseErrorNone && nul != std::string::npos) {
    code = rapidjson::kParseErrorDocumentRootNotSingular;
    codeOffset = nul;
  }
  if (code != rapidjson::kParseErrorNone) {
    reportMessage(YRK_SEVERITY_ERROR, std::string("JSON Timeline parse error: ") + rapidjson::GetParseError_En(code),
                  true, lineOfOffset(text, codeOffset));
    return invalid;
  }
  // Statements and entries carry texts up to their first NUL: a text holding
  // one would be cut short without a word.
  const size_t nulEscape = nulEscapeAt(text);
  if (nulEscape != std::string::npos) {
    reportMessage(YRK_SEVERITY_ERROR, "JSON Timeline parse error: A string holds the NUL character \\u0000.", true,
                  lineOfOffset(text, nulEscape));
    return invalid;
  }

  const std::string directory = ConfigReaderGetBaseDir() != nullptr ? ConfigReaderGetBaseDir() : "";
  const std::string schemaPath = qent::platform::joinedPath(directory, kSchemaName);
  std::string schemaText;
  if (!parsers_text::readFileText(directory, kSchemaName, schemaText)) {
    reportMessage(YRK_SEVERITY_ERROR, "Can not open JSON schema file " + schemaPath, false, 0);
    return invalid;
  }
  rapidjson::Document schemaDocument;
  if (parsers_text::jsonNestingDepth(schemaText, kMaxNesting, tooDeepAt) > kMaxNesting) {
    reportMessage(YRK_SEVERITY_ERROR,
                  "JSON Timeline Schema parse error: Values nested deeper than " + std::to_string(kMaxNesting) +
                      " levels.",
                  true, lineOfOffset(schemaText, tooDeepAt));
    return invalid;
  }
  schemaDocument.Parse<rapidjson::kParseIterativeFlag>(schemaText.data(), schemaText.size());
  if (schemaDocument.HasParseError()) {
    reportMessage(YRK_SEVERITY_ERROR,
                  std::string("JSON Timeline Schema parse error: ") +
                      rapidjson::GetParseError_En(schemaDocument.GetParseError()),
                  true, getJsonLineNumber(schemaText, schemaDocument));
    return invalid;
  }

  const rapidjson::SchemaDocument schema(schemaDocument);
  rapidjson::SchemaValidator validator(schema);
  rapidjson::Reader reader;
  rapidjson::StringStream stream(text.c_str());
  const rapidjson::ParseResult streamed = reader.Parse<rapidjson::kParseIterativeFlag>(stream, validator);
  if (streamed && validator.IsValid()) return {true, std::move(document)};
  if (!streamed && streamed.Code() != rapidjson::kParseErrorTermination) {
    // The text parsed above: any other failure still leaves it unvalidated.
    reportMessage(YRK_SEVERITY_ERROR,
                  std::string("JSON Timeline parse error: ") + rapidjson::GetParseError_En(streamed.Code()), true,
                  getJsonLineNumber(text, reader));
    return invalid;
  }
  reportMessage(YRK_SEVERITY_ERROR,
                "JSON Timeline schema validation error in field '" +
                    pointerText(validator.GetInvalidDocumentPointer()) + "'",
                false, 0);
  const rapidjson::Document report = validationReport(validator, document, schemaDocument);
  std::string joined;
  for (const std::string& message : CreateErrorMessages(report, 0, "")) joined += (joined.empty() ? "" : "\n") + message;
  reportMessage(YRK_SEVERITY_INFO, joined, true, getJsonLineNumber(text, reader));
  return invalid;
}

}  // namespace yrkng
