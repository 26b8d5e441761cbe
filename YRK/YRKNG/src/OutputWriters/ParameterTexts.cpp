#include "YRK/YRKNG/src/OutputWriters/ParameterTexts.h"

#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/OutputWriters/WriterTexts.h"

namespace yrkng {
namespace writer_texts {

std::string withoutBlanks(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  YRKStripSpaces(buffer.data());
  return buffer.data();
}

const DRValueAlias_t* rawValueAlias(const DRParameter_s* parameter, const char* text) {
  if (parameter == nullptr) return nullptr;
  for (int i = 0; i < parameter->nrOfValueAliases; ++i) {
    const DRValueAlias_t* alias = parameter->valueAlias[i];
    if (alias != nullptr && alias->text[0] != '\0' && YRKCompareLabels(alias->text, text)) return alias;
  }
  return nullptr;
}

namespace {

std::string aliasText(const DRValueAlias_t& alias) {
  if (alias.radix == DR_RADIX_DECIMAL) return std::to_string(alias.negative ? -alias.value : alias.value);
  const unsigned raw = static_cast<unsigned>(alias.value);
  if (alias.radix == DR_RADIX_HEX) return printed("0x%x", raw);
  if (alias.radix == DR_RADIX_OCTAL) return printed("0%o", raw);
  return printed("%u", raw);
}

}  // namespace

ParameterText parameterText(const DRParamValue_t& value, const DRParameter_s* parameter, bool keepInput) {
  ParameterText result;
  const std::string longText = value.hasLongText && value.longText != nullptr ? value.longText : "";
  if (keepInput) {
    result.text = value.isString && !longText.empty() ? longText : value.text;
    result.octet = !longText.empty() || value.valueType == DR_VALUE_OCTET;
  } else {
    switch (value.valueType) {
      case DR_VALUE_UNCHECKED:
      case DR_VALUE_OCTET:
        result.text = longText.empty() ? value.text : longText;
        result.octet = !longText.empty() || value.valueType == DR_VALUE_OCTET;
        break;
      case DR_VALUE_BOOL:
      case DR_VALUE_ENUM:
      case DR_VALUE_UINT:
        result.text = printed(value.radix == DR_RADIX_OCTAL ? "%o" : value.radix == DR_RADIX_HEX ? "%x" : "%u",
                              value.uintValue);
        break;
      case DR_VALUE_INT: result.text = std::to_string(value.intValue); break;
      case DR_VALUE_REAL: result.text = realText(value.realValue); break;
      case DR_VALUE_STRING:
      case DR_VALUE_TEXT: result.text = value.text; break;
      case DR_VALUE_DATE: result.text = dateText(YRK_TIME_FORMAT_POR_FULL_YEAR, value.realValue); break;
      case DR_VALUE_TIME: result.text = relativeTime(value.realValue); break;
      default: result.text = "INVALID"; break;
    }
    if (value.valueType == DR_VALUE_TEXT) result.alias = rawValueAlias(parameter, value.text);
    if (result.alias != nullptr) result.text = aliasText(*result.alias);
  }
  if (result.octet) result.text = withoutBlanks(result.text);
  return result;
}

}  // namespace writer_texts
}  // namespace yrkng
