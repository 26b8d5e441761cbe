#include <string>

#include "YRK/YRKNG/src/Parsers/JsonParsersCommon.h"

// The system's RapidJSON validator names only the failed keyword: the codes
// and English texts of a validation report are the project's own.
namespace yrkng {

namespace {

struct ValidationError {
  const char* keyword;
  const char* message;
};

// Index + kFirstCode is the error code.
constexpr int kFirstCode = -1;
const ValidationError kValidationErrors[] = {
    {"", "No error."},
    {"multipleOf", "Number '%actual' is not a multiple of the 'multipleOf' value '%expected'."},
    {"maximum", "Number '%actual' is greater than the 'maximum' value '%expected'."},
    {"exclusiveMaximum", "Number '%actual' is greater than or equal to the 'exclusiveMaximum' value '%expected'."},
    {"minimum", "Number '%actual' is less than the 'minimum' value '%expected'."},
    {"exclusiveMinimum", "Number '%actual' is less than or equal to the 'exclusiveMinimum' value '%expected'."},
    {"maxLength", "String '%actual' is longer than the 'maxLength' value '%expected'."},
    {"minLength", "String '%actual' is shorter than the 'minLength' value '%expected'."},
    {"pattern", "String '%actual' does not match the 'pattern' regular expression."},
    {"maxItems", "Array of length '%actual' is longer than the 'maxItems' value '%expected'."},
    {"minItems", "Array of length '%actual' is shorter than the 'minItems' value '%expected'."},
    {"uniqueItems", "Array has duplicate items at indices '%duplicates' but 'uniqueItems' is true."},
    {"additionalItems", "Array has an additional item at index '%disallowed' that is not allowed by the schema."},
    {"maxProperties", "Object has '%actual' members which is more than 'maxProperties' value '%expected'."},
    {"minProperties", "Object has '%actual' members which is less than 'minProperties' value '%expected'."},
    {"required", "Object is missing the following members required by the schema: '%missing'."},
    {"additionalProperties", "Object has an additional member '%disallowed' that is not allowed by the schema."},
    {"patternProperties", "Object has 'patternProperties' that are not allowed by the schema."},
    {"dependencies", "Object has missing property or schema dependencies, refer to following errors."},
    {"dependencySchema", "Object does not match the schema that one of its members depends on."},
    {"enum", "Property has a value that is not one of its allowed enumerated values."},
    {"type", "Property has a type '%actual' that is not in the following list: '%expected'."},
    {"oneOf", "Property did not match any of the sub-schemas specified by 'oneOf', refer to following errors."},
    {"oneOfMatch", "Property matched more than one of the sub-schemas specified by 'oneOf'."},
    {"allOf", "Property did not match all of the sub-schemas specified by 'allOf', refer to following errors."},
    {"anyOf", "Property did not match any of the sub-schemas specified by 'anyOf', refer to following errors."},
    {"not", "Property matched the sub-schema specified by 'not'."},
    {"readOnly", "Property is read-only but has been provided when validation is for writing."},
    {"writeOnly", "Property is write-only but has been provided when validation is for reading."},
};
constexpr int kCount = static_cast<int>(sizeof kValidationErrors / sizeof kValidationErrors[0]);

}  // namespace

std::string JsonParsersCommon::validationMessage(int code) {
  const int index = code - kFirstCode;
  return index >= 0 && index < kCount ? kValidationErrors[index].message : "Unknown error.";
}

int JsonParsersCommon::validationCode(const std::string& keyword) {
  for (int i = 1; i < kCount; ++i)
    if (keyword == kValidationErrors[i].keyword) return i + kFirstCode;
  return kFirstCode;
}

}  // namespace yrkng
