#pragma once

#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"

// The text of a parameter value as both timeline writers (XML and JSON) give
// it. Private to the writers.
namespace yrkng {
namespace writer_texts {

struct ParameterText {
  std::string text;
  // An octet string (a long text, or a value of type OCTET): blanks and line
  // ends are removed from the text; the XML writer marks it hexadecimal.
  bool octet = false;
  // The raw value alias of the parameter that an engineering text named; its
  // raw value is the text. Null when none.
  const DRValueAlias_t* alias = nullptr;
};

// With `keepInput`, the long text of a quoted long text, else the text as
// read. Otherwise by type: unsigned values by their radix ("%o", "%x", "%u",
// no prefix), signed values, real values in the engine's compact form, dates
// in the POR form, relative times, texts as read, a long text whole, anything
// else "INVALID"; then an engineering text that matches a raw value alias of
// `parameter` (may be null) becomes the alias's raw value: signed decimal for
// a decimal alias, "0x" hexadecimal, "0" octal, else unsigned decimal.
ParameterText parameterText(const DRParamValue_t& value, const DRParameter_s* parameter, bool keepInput);

// The first raw value alias of the parameter (may be null) whose label is the
// text, letter case ignored; null when none.
const DRValueAlias_t* rawValueAlias(const DRParameter_s* parameter, const char* text);
// The text without blanks and line ends (an octet string written across lines).
std::string withoutBlanks(const std::string& text);

}  // namespace writer_texts
}  // namespace yrkng
