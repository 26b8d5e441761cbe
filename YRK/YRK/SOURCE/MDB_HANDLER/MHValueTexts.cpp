// Database value texts read as typed values of the descriptions, and values
// written back as comparable texts.
#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHParameterCheck.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

const size_t kValueTextSize = 512;

int drRadix(int radix) {
  return radix == MH_CSP_RADIX_HEX ? DR_RADIX_HEX : radix == MH_CSP_RADIX_OCT ? DR_RADIX_OCTAL : DR_RADIX_DECIMAL;
}

bool readUnsigned(const char* text, int radix, DRParamValue_t* value) {
  const bool read = radix == MH_CSP_RADIX_HEX   ? YRKGetPORHex(text, &value->uintValue) != 0
                    : radix == MH_CSP_RADIX_OCT ? YRKGetPOROctal(text, &value->uintValue) != 0
                                                : YRKGetPORDecimal(text, &value->uintValue) != 0;
  value->radix = drRadix(radix);
  return read;
}

bool readInt(const char* text, DRParamValue_t* value) {
  value->valueType = DR_VALUE_INT;
  value->radix = DR_RADIX_DECIMAL;
  return YRKCheckIfInt(text, &value->intValue) != 0;
}

bool readReal(const char* text, DRParamValue_t* value) {
  value->valueType = DR_VALUE_REAL;
  return YRKCheckIfReal(text, &value->realValue) != 0;
}

bool readEngineering(const char* text, int engType, int radix, bool radixLiterals, DRParamValue_t* value) {
  switch (engType) {
    case DR_ENG_UINT:
      value->valueType = DR_VALUE_UINT;
      return readUnsigned(text, radixLiterals ? radix : MH_CSP_RADIX_DEC, value);
    case DR_ENG_INT:
      return readInt(text, value);
    case DR_ENG_REAL:
      return readReal(text, value);
    case DR_ENG_TEXT:
      value->valueType = DR_VALUE_TEXT;
      return true;
    default:
      return false;
  }
}

bool readRaw(const char* text, int rawType, int radix, DRParamValue_t* value) {
  YRKTimeType_t timeType;
  YRKTimeFormat_t format;
  switch (rawType) {
    case DR_RAW_INT:
      return readInt(text, value);
    case DR_RAW_REAL:
      return readReal(text, value);
    case DR_RAW_OCTET:
      value->valueType = DR_VALUE_OCTET;
      YRKStripSpaces(value->text);
      return true;
    case DR_RAW_STRING:
      value->valueType = DR_VALUE_STRING;
      return true;
    case DR_RAW_DATE:
    case DR_RAW_TIME: {
      value->valueType = rawType == DR_RAW_DATE ? DR_VALUE_DATE : DR_VALUE_TIME;
      if (YRKCheckIfDateTime(text, &timeType, &format, &value->realValue) == 0) return false;
      return (timeType == YRK_ABSOLUTE_TIME) == (rawType == DR_RAW_DATE);
    }
    case DR_RAW_BOOL:
    case DR_RAW_ENUM:
    case DR_RAW_UINT:
      value->valueType = rawType == DR_RAW_BOOL ? DR_VALUE_BOOL : rawType == DR_RAW_ENUM ? DR_VALUE_ENUM : DR_VALUE_UINT;
      return readUnsigned(text, radix, value);
    default:
      return false;
  }
}

}  // namespace

int MHConvertValue(const char* text, int valueType, int rawType, int engType, int radix, YRKBool_t radixLiterals,
                   const char* unit, DRParamValue_t* value) {
  *value = DRParamValue_t{};
  YRKSafeStrCopy(value->text, sizeof value->text, text);
  if (unit != nullptr && unit[0] != '\0') {
    value->hasUnit = 1;
    YRKSafeStrCopy(value->unit, sizeof value->unit, unit);
  }
  if (valueType == MH_CSP_VTYPE_ENG) {
    value->calibType = DR_CALIB_ENG;
    return readEngineering(text, engType, radix, radixLiterals != 0, value) ? 1 : 0;
  }
  if (valueType == MH_CSP_VTYPE_RAW) {
    value->calibType = DR_CALIB_RAW;
    return readRaw(text, rawType, radix, value) ? 1 : 0;
  }
  value->valueType = DR_VALUE_PARAMETER;
  return 1;
}

void MHGetValueText(const DRParamValue_t* value, const char* unit, char* text, YRKBool_t kindSuffix) {
  std::string shown;
  char buffer[kValueTextSize];
  switch (value->valueType) {
    case DR_VALUE_STRING:
      shown = std::string("\"") + value->text + "\"";
      break;
    case DR_VALUE_TEXT:
      shown = value->isString != 0 ? std::string("\"") + value->text + "\"" : value->text;
      break;
    case DR_VALUE_INT:
      shown = std::to_string(value->intValue);
      break;
    case DR_VALUE_REAL: {
      double converted = 0;
      const char* own = value->hasUnit != 0 ? value->unit : unit;
      if (YRKConvertValue(own, unit, &converted, value->realValue) == 0) {
        shown = "INVALID";
      } else {
        std::snprintf(buffer, sizeof buffer, "%g", converted);
        shown = buffer;
      }
      break;
    }
    case DR_VALUE_OCTET:
      YRKSafeStrCopy(buffer, sizeof buffer, value->text);
      YRKStripSpaces(buffer);
      shown = buffer;
      break;
    case DR_VALUE_PARAMETER:
      shown = value->text;
      break;
    case DR_VALUE_DATE:
      YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 1, buffer, value->realValue);
      shown = buffer;
      break;
    case DR_VALUE_TIME:
      YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 1, buffer, value->realValue);
      shown = buffer;
      break;
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      std::snprintf(buffer, sizeof buffer,
                    value->radix == DR_RADIX_HEX ? "0x%x" : value->radix == DR_RADIX_OCTAL ? "0%o" : "%u",
                    value->uintValue);
      shown = buffer;
      break;
    default:
      shown = "INVALID";
  }
  if (kindSuffix != 0 && value->calibType == DR_CALIB_ENG) shown += " [ENG]";
  if (kindSuffix != 0 && value->calibType == DR_CALIB_RAW) shown += " [RAW]";
  YRKSafeStrCopy(text, kValueTextSize, shown.c_str());
}
