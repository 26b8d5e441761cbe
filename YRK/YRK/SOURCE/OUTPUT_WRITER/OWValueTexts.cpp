// Number texts and parameter value texts of the report lines.
#include <cstdio>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

const char* numberForm(int formatType) {
  switch (formatType) {
    case CR_FORMAT_FP: return "%*.*f";
    case CR_FORMAT_EXP: return "%*.*e";
    case CR_FORMAT_EXP_CAP: return "%*.*E";
    case CR_FORMAT_AUTO: return "%*.*g";
    case CR_FORMAT_AUTO_CAP: return "%*.*G";
    default: return nullptr;
  }
}

std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

std::string quotedWhenSpecial(const char* text) { return YRKContainsSpecial(text) != 0 ? quoted(text) : text; }

std::string paramText(const DRParamValue_t* value, int timeFormat) {
  char text[88];
  const auto format = static_cast<YRKTimeFormat_t>(timeFormat);
  switch (value->valueType) {
    case DR_VALUE_UNCHECKED: return value->isString != 0 ? quoted(value->text) : value->text;
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      std::snprintf(text, sizeof text, value->radix == 3 ? "0%o" : value->radix == 4 ? "0x%x" : "%u", value->uintValue);
      return text;
    case DR_VALUE_INT: std::snprintf(text, sizeof text, "%d", value->intValue); return text;
    case DR_VALUE_REAL: std::snprintf(text, sizeof text, "%g", value->realValue); return text;
    case DR_VALUE_OCTET:
    case DR_VALUE_TEXT: return quotedWhenSpecial(value->text);
    case DR_VALUE_STRING: return quoted(value->text);
    case DR_VALUE_DATE: YRKFormatDateValue(format, 0, 1, text, value->realValue); return text;
    case DR_VALUE_TIME: YRKFormatTimeValue(format, 0, 1, text, value->realValue); return text;
    case DR_VALUE_PARAMETER: return value->text;
    default: return "INVALID";
  }
}

void copyOut(char* text, const std::string& value) {
  std::snprintf(text, OW_PARAM_TEXT_SIZE, "%s", value.c_str());
}

}  // namespace

std::string OWFormatValue(double value, int formatType, int width, int decimals) {
  const char* form = numberForm(formatType);
  // A type without a number form gives no text; the cell around it still
  // pads it to the column width in text form.
  if (form == nullptr) return std::string();
  const int length = std::snprintf(nullptr, 0, form, width, decimals, value);
  std::string text(static_cast<size_t>(length), '\0');
  std::snprintf(&text[0], text.size() + 1, form, width, decimals, value);
  return text;
}

int OWFormatValueWithParams(double value, int formatType, int width, int decimals, char* text) {
  const std::string number = OWFormatValue(value, formatType, width, decimals);
  std::snprintf(text, OW_VALUE_TEXT_SIZE, "%s", number.c_str());
  return static_cast<int>(number.size());
}

void OWFormatParamValue(char* text, const DRParamValue_t* value, int timeFormat) {
  if (value == nullptr) return;
  copyOut(text, paramText(value, timeFormat));
}

void OWAddQualifier(char* text, const DRParamValue_t* value, int withRepresentation) {
  std::string qualifier = text;
  qualifier += " [";
  if (value->hasUnit != 0) qualifier += quotedWhenSpecial(value->unit);
  if (withRepresentation != 0) {
    if (value->calibType == DR_CALIB_ENG && value->hasUnit == 0) qualifier += "ENG";
    if (value->calibType == DR_CALIB_RAW) qualifier += value->hasUnit != 0 ? " RAW" : "RAW";
  }
  copyOut(text, qualifier + "]");
}
