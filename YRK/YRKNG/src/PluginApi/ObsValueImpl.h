#pragma once

#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

namespace yrkng {

// A text value (500 characters, growing) that reads and writes numbers
// through its text and reports DT_ANY.
class ObsValueImpl : public YRKValueImpl {
 public:
  ObsValueImpl();
  unsigned int getUInt(unsigned int index) const override;
  void setUInt(unsigned int value, unsigned int index) override;
  int getInt(unsigned int index) const override;
  void setInt(int value, unsigned int index) override;
  double getDouble(unsigned int index) const override;
  void setDouble(double value, unsigned int index) override;
  bool getBool(unsigned int index) const override;
  void setBool(bool value, unsigned int index) override;
  DataType_t getType() const override { return DT_ANY; }
};

}  // namespace yrkng
