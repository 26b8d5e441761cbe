#pragma once

// RapidJSON's codes of validation errors (its ValidateErrorCode), under its
// own names. The RapidJSON the system builds with (1.1.0, as Debian and
// Homebrew ship it) has no such enumeration: its validator names only the
// failed keyword, and the report carries these codes, so that its texts are
// those the later RapidJSON gives each code.
namespace yrkng::validation {

enum ValidateErrorCode : int {
  kValidateErrors = -1,
  kValidateErrorNone = 0,
  kValidateErrorMultipleOf,
  kValidateErrorMaximum,
  kValidateErrorExclusiveMaximum,
  kValidateErrorMinimum,
  kValidateErrorExclusiveMinimum,
  kValidateErrorMaxLength,
  kValidateErrorMinLength,
  kValidateErrorPattern,
  kValidateErrorMaxItems,
  kValidateErrorMinItems,
  kValidateErrorUniqueItems,
  kValidateErrorAdditionalItems,
  kValidateErrorMaxProperties,
  kValidateErrorMinProperties,
  kValidateErrorRequired,
  kValidateErrorAdditionalProperties,
  kValidateErrorPatternProperties,
  kValidateErrorDependencies,
  kValidateErrorEnum,
  kValidateErrorType,
  kValidateErrorOneOf,
  kValidateErrorOneOfMatch,
  kValidateErrorAllOf,
  kValidateErrorAnyOf,
  kValidateErrorNot,
  kValidateErrorReadOnly,
  kValidateErrorWriteOnly,
};

}  // namespace yrkng::validation
