#pragma once

#include <string>
#include <utility>
#include <vector>

#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

struct DRParamValue_s;
struct DRParameter_s;

namespace yrkng {

// The engine's value: type and bounds checked on every access (a
// std::runtime_error on misuse), an "updated" flag set by every successful
// setter, and a profile of (time offset, value) pairs.
class YRKValueImpl : public YRKValue {
 public:
  YRKValueImpl() = default;
  YRKValueImpl(DataType_t type, unsigned int size);

  unsigned int getUInt(unsigned int index) const override;
  void setUInt(unsigned int value, unsigned int index) override;
  int getInt(unsigned int index) const override;
  void setInt(int value, unsigned int index) override;
  double getDouble(unsigned int index) const override;
  void setDouble(double value, unsigned int index) override;
  bool getBool(unsigned int index) const override;
  void setBool(bool value, unsigned int index) override;
  const char* getString() const override;
  void setString(const char* text) override;
  void setString(const std::string& text) override;
  void getValue(double& value, unsigned int index) const override;
  void getValue(unsigned int& value, unsigned int index) const override;
  void getValue(int& value, unsigned int index) const override;
  void getValue(char* buffer) const override;
  void getValue(bool& value, unsigned int index) const override;
  void setSize(unsigned int size) override;
  void setProfile(double* first, double* second, unsigned int count) override;

  void getTypeAsString(std::string& text) const;
  void reset();
  void resetUpdateFlag();
  bool isUpdated() const;
  const std::vector<std::pair<double, double>>& getProfile() const { return profile; }

  // The description reader's parameter values (ParameterValues.cpp): the value
  // type of a parameter value type (DR_VALUE_*); a parameter value copied into
  // element 0 through the setters; a new value holding one (owned by the
  // caller); the engineering text of a raw value from the parameter's value
  // table (false when it has none; throws for conversions not supported).
  static DataType_t getDataType(int valueType);
  static void setDataValue(YRKValue& value, const DRParamValue_s& parameterValue);
  static YRKValueImpl* getYRKValue(const DRParamValue_s& parameterValue);
  bool setEngValue(const DRParameter_s& parameter, const DRParamValue_s& parameterValue);

 protected:
  // Throws unless the value has that storage and `index` lies inside it.
  void checkAccess(const void* storage, const char* word, const char* action, unsigned int index) const;
  template <typename T>
  T& checked(T* storage, const char* word, const char* action, unsigned int index) const {
    checkAccess(storage, word, action, index);
    return storage[index];
  }
  template <typename T>
  void store(T* storage, const char* word, T value, unsigned int index) {
    checked(storage, word, "set", index) = value;
    updated = true;
  }

  std::vector<std::pair<double, double>> profile;
  unsigned int profileIndex = 0;
  bool updated = false;
};

}  // namespace yrkng
