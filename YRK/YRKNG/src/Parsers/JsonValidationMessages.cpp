#include <string>

#include "YRK/YRKNG/src/Parsers/JsonParsersCommon.h"
#include "YRK/YRKNG/src/Parsers/JsonValidationCodes.h"

// RapidJSON's English texts of its validation errors, by its own codes. The
// RapidJSON the system builds with (1.1.0) names only the failed keyword, so
// the report gets the code of that keyword here.
namespace yrkng {

namespace {

struct ValidationError {
  int code;
  const char* keyword;
  const char* message;
};

const ValidationError kValidationErrors[] = {
    {validation::kValidateErrors, "", "One or more validation errors have occurred"},
    {validation::kValidateErrorNone, "", "No error."},
    {validation::kValidateErrorMultipleOf, "multipleOf",
     "Number '%actual' is not a multiple of the 'multipleOf' value '%expected'."},
    {validation::kValidateErrorMaximum, "maximum", "Number '%actual' is greater than the 'maximum' value '%expected'."},
    {validation::kValidateErrorExclusiveMaximum, "exclusiveMaximum",
     "Number '%actual' is greater than or equal to the 'exclusiveMaximum' value '%expected'."},
    {validation::kValidateErrorMinimum, "minimum", "Number '%actual' is less than the 'minimum' value '%expected'."},
    {validation::kValidateErrorExclusiveMinimum, "exclusiveMinimum",
     "Number '%actual' is less than or equal to the 'exclusiveMinimum' value '%expected'."},
    {validation::kValidateErrorMaxLength, "maxLength",
     "String '%actual' is longer than the 'maxLength' value '%expected'."},
    {validation::kValidateErrorMinLength, "minLength",
     "String '%actual' is shorter than the 'minLength' value '%expected'."},
    {validation::kValidateErrorPattern, "pattern", "String '%actual' does not match the 'pattern' regular expression."},
    {validation::kValidateErrorMaxItems, "maxItems",
     "Array of length '%actual' is longer than the 'maxItems' value '%expected'."},
    {validation::kValidateErrorMinItems, "minItems",
     "Array of length '%actual' is shorter than the 'minItems' value '%expected'."},
    {validation::kValidateErrorUniqueItems, "uniqueItems",
     "Array has duplicate items at indices '%duplicates' but 'uniqueItems' is true."},
    {validation::kValidateErrorAdditionalItems, "additionalItems",
     "Array has an additional item at index '%disallowed' that is not allowed by the schema."},
    {validation::kValidateErrorMaxProperties, "maxProperties",
     "Object has '%actual' members which is more than 'maxProperties' value '%expected'."},
    {validation::kValidateErrorMinProperties, "minProperties",
     "Object has '%actual' members which is less than 'minProperties' value '%expected'."},
    {validation::kValidateErrorRequired, "required",
     "Object is missing the following members required by the schema: '%missing'."},
    {validation::kValidateErrorAdditionalProperties, "additionalProperties",
     "Object has an additional member '%disallowed' that is not allowed by the schema."},
    {validation::kValidateErrorPatternProperties, "patternProperties",
     "Object has 'patternProperties' that are not allowed by the schema."},
    {validation::kValidateErrorDependencies, "dependencies",
     "Object has missing property or schema dependencies, refer to following errors."},
    {validation::kValidateErrorEnum, "enum", "Property has a value that is not one of its allowed enumerated values."},
    {validation::kValidateErrorType, "type",
     "Property has a type '%actual' that is not in the following list: '%expected'."},
    {validation::kValidateErrorOneOf, "oneOf",
     "Property did not match any of the sub-schemas specified by 'oneOf', refer to following errors."},
    {validation::kValidateErrorOneOfMatch, "oneOfMatch",
     "Property matched more than one of the sub-schemas specified by 'oneOf', indices '%matches'."},
    {validation::kValidateErrorAllOf, "allOf",
     "Property did not match all of the sub-schemas specified by 'allOf', refer to following errors."},
    {validation::kValidateErrorAnyOf, "anyOf",
     "Property did not match any of the sub-schemas specified by 'anyOf', refer to following errors."},
    {validation::kValidateErrorNot, "not", "Property matched the sub-schema specified by 'not'."},
    {validation::kValidateErrorReadOnly, "readOnly",
     "Property is read-only but has been provided when validation is for writing."},
    {validation::kValidateErrorWriteOnly, "writeOnly",
     "Property is write-only but has been provided when validation is for reading."},
};

}  // namespace

std::string JsonParsersCommon::validationMessage(int code) {
  for (const ValidationError& error : kValidationErrors)
    if (error.code == code) return error.message;
  return "Unknown error.";
}

int JsonParsersCommon::validationCode(const std::string& keyword) {
  for (const ValidationError& error : kValidationErrors)
    if (error.code > validation::kValidateErrorNone && keyword == error.keyword) return error.code;
  return validation::kValidateErrors;
}

}  // namespace yrkng
