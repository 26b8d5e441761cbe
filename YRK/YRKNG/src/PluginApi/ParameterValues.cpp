#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRKNG/src/PluginApi/ObsValueImpl.h"
#include "YRK/YRKNG/src/PluginApi/ValueText.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace yrkng {

DataType_t YRKValueImpl::getDataType(int valueType) {
  switch (valueType) {
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT: return DT_UINT;
    case DR_VALUE_INT: return DT_INT;
    case DR_VALUE_REAL:
    case DR_VALUE_DATE:
    case DR_VALUE_TIME: return DT_DOUBLE;
    case DR_VALUE_OCTET: return DT_OCTET;
    case DR_VALUE_STRING:
    case DR_VALUE_TEXT:
    case DR_VALUE_PARAMETER: return DT_STRING;
    default: return DT_BOOL;
  }
}

void YRKValueImpl::setDataValue(YRKValue& value, const DRParamValue_t& parameterValue) {
  switch (parameterValue.valueType) {
    case DR_VALUE_BOOL: value.setBool(parameterValue.uintValue != 0, 0); break;
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT: value.setUInt(parameterValue.uintValue, 0); break;
    case DR_VALUE_INT: value.setInt(parameterValue.intValue, 0); break;
    case DR_VALUE_REAL:
    case DR_VALUE_DATE:
    case DR_VALUE_TIME: value.setDouble(parameterValue.realValue, 0); break;
    case DR_VALUE_OCTET:
      value.setString(parameterValue.hasLongText != 0 && parameterValue.longText != nullptr ? parameterValue.longText
                                                                                             : parameterValue.text);
      break;
    case DR_VALUE_UNCHECKED:
    case DR_VALUE_STRING:
    case DR_VALUE_TEXT:
    case DR_VALUE_PARAMETER: value.setString(parameterValue.text); break;
    default: break;
  }
}

YRKValueImpl* YRKValueImpl::getYRKValue(const DRParamValue_t& parameterValue) {
  std::unique_ptr<YRKValueImpl> value(new YRKValueImpl(getDataType(parameterValue.valueType), 1));
  setDataValue(*value, parameterValue);
  return value.release();
}

bool YRKValueImpl::setEngValue(const DRParameter_t& parameter, const DRParamValue_t& parameterValue) {
  switch (parameter.engType) {
    case DR_ENG_TEXT: break;
    case DR_ENG_UINT:
    case DR_ENG_INT:
    case DR_ENG_REAL:
      throw std::runtime_error(
          "Cannot convert ENG of type INT/UINT/REAL, contact the YRKNG developers if you have a need for this "
          "conversion");
    default: return false;
  }
  for (int i = 0; i < parameter.nrOfParamValues; ++i) {
    const DRParVal_t* entry = parameter.paramValue[i];
    if (entry == nullptr || entry->hasRawValue == 0) continue;
    long long raw = 0;
    switch (parameterValue.valueType) {
      case DR_VALUE_BOOL:
      case DR_VALUE_ENUM:
      case DR_VALUE_UINT: raw = parameterValue.uintValue; break;
      case DR_VALUE_INT: raw = parameterValue.intValue; break;
      default:
        throw std::runtime_error(
            "Cannot convert RAW of type REAL/OCTET/STRING/TEXT, contact the YRKNG developers if you have a need for "
            "this conversion");
    }
    if (raw != entry->rawValue) continue;
    if (entry->hasText == 0 || entry->text == nullptr) return false;
    setString(entry->text);
    return true;
  }
  return false;
}

// --- text-backed value -------------------------------------------------------


ObsValueImpl::ObsValueImpl() : YRKValueImpl(DT_STRING, 500) {}

unsigned int ObsValueImpl::getUInt(unsigned int) const { return readFromText<unsigned int>(getString()); }
void ObsValueImpl::setUInt(unsigned int value, unsigned int) { setString(writtenAsText(value)); }
int ObsValueImpl::getInt(unsigned int) const { return readFromText<int>(getString()); }
void ObsValueImpl::setInt(int value, unsigned int) { setString(writtenAsText(value)); }
double ObsValueImpl::getDouble(unsigned int) const { return readFromText<double>(getString()); }
// Round-trip precision: the text is the value, so no digit may be lost.
void ObsValueImpl::setDouble(double value, unsigned int) { setString(roundTripText(value)); }
bool ObsValueImpl::getBool(unsigned int) const { return readFromText<std::string>(getString()) == "true"; }
void ObsValueImpl::setBool(bool value, unsigned int) { setString(value ? "true" : "false"); }

}  // namespace yrkng
