#pragma once

#include <string>

namespace yrkng {

enum DataType_t { DT_BOOL = 0, DT_UINT = 1, DT_INT = 2, DT_DOUBLE = 3, DT_STRING = 4, DT_OCTET = 5, DT_ANY = 6 };

// How an unsigned value is written back into a parameter value text.
enum YRKValueOutputFormat_e { YRK_VALUE_HEX = 1, YRK_VALUE_OCTAL = 2, YRK_VALUE_DECIMAL = 3 };

// The typed scalar or array handed to plugin libraries. Plugins call it
// through its virtual table, so the order of the virtual operations below is
// a binary interface: never reorder, insert or remove one. The base checks
// nothing: callers respect type and size.
class YRKValue {
 public:
  YRKValue();
  YRKValue(DataType_t type, unsigned int size, YRKValueOutputFormat_e format);
  virtual ~YRKValue();
  YRKValue(const YRKValue&) = delete;
  YRKValue& operator=(const YRKValue&) = delete;

  virtual unsigned int getUInt(unsigned int index) const;
  virtual void setUInt(unsigned int value, unsigned int index);
  virtual int getInt(unsigned int index) const;
  virtual void setInt(int value, unsigned int index);
  virtual double getDouble(unsigned int index) const;
  virtual void setDouble(double value, unsigned int index);
  virtual bool getBool(unsigned int index) const;
  virtual void setBool(bool value, unsigned int index);
  virtual const char* getString() const;
  virtual void setString(const char* text);
  virtual void setString(const std::string& text);
  virtual void getValue(double& value, unsigned int index) const;
  virtual void getValue(unsigned int& value, unsigned int index) const;
  virtual void getValue(int& value, unsigned int index) const;
  virtual void getValue(char* buffer) const;
  virtual void getValue(bool& value, unsigned int index) const;
  virtual unsigned int getSize() const;
  virtual void setSize(unsigned int size);
  virtual void modifyValueOutputFormat(YRKValueOutputFormat_e format);
  virtual YRKValueOutputFormat_e getValueOutputFormat() const;
  virtual void setProfile(double* first, double* second, unsigned int count);
  virtual bool profileInProgress();
  virtual void disableProfile();
  virtual DataType_t getType() const;

  static std::string typeAsStr(DataType_t type);

 protected:
  // Frees the storage and allocates fresh storage of the type for `size` elements.
  void allocate(unsigned int size);
  void release();
  void copyText(const char* text);

  DataType_t type;
  unsigned int* uintValues = nullptr;
  int* intValues = nullptr;
  double* doubleValues = nullptr;
  char* textValue = nullptr;
  bool* boolValues = nullptr;
  unsigned int size;
  bool profileOngoing = false;
  YRKValueOutputFormat_e outputFormat;
};

}  // namespace yrkng
