#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace yrkng {

YRKValue::YRKValue() : type(DT_UINT), size(1), outputFormat(YRK_VALUE_HEX) {}

YRKValue::YRKValue(DataType_t valueType, unsigned int valueSize, YRKValueOutputFormat_e format)
    : type(valueType), size(valueSize), outputFormat(format) {
  allocate(valueSize);
}

YRKValue::~YRKValue() { release(); }

void YRKValue::release() {
  delete[] uintValues;
  delete[] intValues;
  delete[] doubleValues;
  delete[] textValue;
  delete[] boolValues;
  uintValues = nullptr;
  intValues = nullptr;
  doubleValues = nullptr;
  textValue = nullptr;
  boolValues = nullptr;
}

void YRKValue::allocate(unsigned int count) {
  release();
  switch (type) {
    case DT_BOOL: boolValues = new bool[count](); break;
    case DT_UINT: uintValues = new unsigned int[count](); break;
    case DT_INT: intValues = new int[count](); break;
    case DT_DOUBLE: doubleValues = new double[count](); break;
    case DT_STRING:
    case DT_OCTET:
      textValue = new char[count + 1];
      std::memset(textValue, ' ', count);
      textValue[count] = '\0';
      break;
    default: break;
  }
}

// A text longer than the capacity gets a buffer of its own length; the size stays.
void YRKValue::copyText(const char* text) {
  const size_t length = std::strlen(text);
  if (length > size) {
    delete[] textValue;
    textValue = new char[length + 1];
  }
  std::memcpy(textValue, text, length + 1);
}

unsigned int YRKValue::getUInt(unsigned int index) const { return uintValues[index]; }
void YRKValue::setUInt(unsigned int value, unsigned int index) { uintValues[index] = value; }
int YRKValue::getInt(unsigned int index) const { return intValues[index]; }
void YRKValue::setInt(int value, unsigned int index) { intValues[index] = value; }
double YRKValue::getDouble(unsigned int index) const { return doubleValues[index]; }
void YRKValue::setDouble(double value, unsigned int index) { doubleValues[index] = value; }
bool YRKValue::getBool(unsigned int index) const { return boolValues[index]; }
void YRKValue::setBool(bool value, unsigned int index) { boolValues[index] = value; }
const char* YRKValue::getString() const { return textValue; }
void YRKValue::setString(const char* text) { copyText(text); }
void YRKValue::setString(const std::string& text) { setString(text.c_str()); }
void YRKValue::getValue(double& value, unsigned int index) const { value = getDouble(index); }
void YRKValue::getValue(unsigned int& value, unsigned int index) const { value = getUInt(index); }
void YRKValue::getValue(int& value, unsigned int index) const { value = getInt(index); }
void YRKValue::getValue(char* buffer) const { std::strcpy(buffer, getString()); }
void YRKValue::getValue(bool& value, unsigned int index) const { value = getBool(index); }
unsigned int YRKValue::getSize() const { return size; }
void YRKValue::setSize(unsigned int) {}
void YRKValue::modifyValueOutputFormat(YRKValueOutputFormat_e format) { outputFormat = format; }
YRKValueOutputFormat_e YRKValue::getValueOutputFormat() const { return outputFormat; }
void YRKValue::setProfile(double*, double*, unsigned int) {}
bool YRKValue::profileInProgress() { return profileOngoing; }
void YRKValue::disableProfile() { profileOngoing = false; }
DataType_t YRKValue::getType() const { return type; }

std::string YRKValue::typeAsStr(DataType_t valueType) {
  switch (valueType) {
    case DT_BOOL: return "DT_BOOL";
    case DT_UINT: return "DT_UINT";
    case DT_INT: return "DT_INT";
    case DT_DOUBLE: return "DT_DOUBLE";
    case DT_STRING: return "DT_STRING";
    case DT_ANY: return "DT_ANY";
    default: return "DT_UNKNOWN";
  }
}

YRKValueImpl::YRKValueImpl(DataType_t valueType, unsigned int valueSize)
    : YRKValue(valueType, valueSize, YRK_VALUE_HEX) {}

void YRKValueImpl::checkAccess(const void* storage, const char* word, const char* action, unsigned int index) const {
  char text[160];
  if (storage == nullptr) {
    std::snprintf(text, sizeof text, "Error: Attempt to %s %s type when type = %s", action, word,
                  typeAsStr(getType()).c_str());
    throw std::runtime_error(text);
  }
  if (index >= size) {
    std::snprintf(text, sizeof text, "Error: Attempt to %s %s out of bounds = %u, array size = %u", action, word,
                  index, size);
    throw std::runtime_error(text);
  }
}

unsigned int YRKValueImpl::getUInt(unsigned int index) const { return checked(uintValues, "UInt", "get", index); }
void YRKValueImpl::setUInt(unsigned int value, unsigned int index) { store(uintValues, "UInt", value, index); }
int YRKValueImpl::getInt(unsigned int index) const { return checked(intValues, "Int", "get", index); }
void YRKValueImpl::setInt(int value, unsigned int index) { store(intValues, "Int", value, index); }
double YRKValueImpl::getDouble(unsigned int index) const { return checked(doubleValues, "Double", "get", index); }
void YRKValueImpl::setDouble(double value, unsigned int index) { store(doubleValues, "Double", value, index); }
bool YRKValueImpl::getBool(unsigned int index) const { return checked(boolValues, "Bool", "get", index); }
void YRKValueImpl::setBool(bool value, unsigned int index) { store(boolValues, "Bool", value, index); }
const char* YRKValueImpl::getString() const {
  if (textValue == nullptr)
    throw std::runtime_error("Error: Attempt to get String type when type = " + typeAsStr(getType()));
  return textValue;
}
void YRKValueImpl::setString(const char* text) {
  if (textValue == nullptr)
    throw std::runtime_error("Error: Attempt to set String type when type = " + typeAsStr(getType()));
  copyText(text);
  updated = true;
}
void YRKValueImpl::setString(const std::string& text) { setString(text.c_str()); }
// The getValue forms go through the virtual getters, so a derived value's own
// reading and checks apply.
void YRKValueImpl::getValue(double& value, unsigned int index) const { value = getDouble(index); }
void YRKValueImpl::getValue(unsigned int& value, unsigned int index) const { value = getUInt(index); }
void YRKValueImpl::getValue(int& value, unsigned int index) const { value = getInt(index); }
void YRKValueImpl::getValue(char* buffer) const { std::strcpy(buffer, getString()); }
void YRKValueImpl::getValue(bool& value, unsigned int index) const { value = getBool(index); }

void YRKValueImpl::setSize(unsigned int newSize) {
  size = newSize;
  allocate(newSize);
}

void YRKValueImpl::setProfile(double* first, double* second, unsigned int count) {
  if (profileOngoing) throw std::runtime_error("Attempt to set a new profile when one is already ongoing");
  if (count == 0) return;
  profile.clear();
  for (unsigned int i = 0; i < count; ++i) profile.emplace_back(first[i], second[i]);
  profileIndex = 0;
  profileOngoing = true;
}

void YRKValueImpl::getTypeAsString(std::string& text) const { text = typeAsStr(getType()); }
void YRKValueImpl::reset() { updated = false; }
void YRKValueImpl::resetUpdateFlag() { updated = false; }
bool YRKValueImpl::isUpdated() const { return updated; }

}  // namespace yrkng
