#pragma once

#include <gtest/gtest.h>

#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/ReaderDoubles.h"
#include "tests/YRK/support/ReaderFixture.h"

// The value of a date or time text of any syntax.
inline double date(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  EXPECT_EQ(YRKCheckIfDateTime(text, &type, &format, &value), 1) << text;
  return value;
}

// Reads configuration texts written into a temporary directory, with the test
// units loaded and every published line captured.
class ConfigReaderFixture : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override {
    yrk_test::clearDoubles();
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(qent_test::fixturePath("YRK").c_str());
    YRKUnitUtilsInitialise();
    ASSERT_EQ(YRKUnitUtilsHasError(), 0);
  }
  void TearDown() override {
    DescriptionReaderCleanup();
    ConfigReaderCleanup();
    YRKUnitUtilsCleanup();
  }
  int load(const std::string& text) {
    write("yrk.cfg", text);
    return loadFrom(dir.path().string(), "yrk.cfg");
  }
  int loadFrom(const std::string& directory, const std::string& name) {
    ConfigReaderSetBaseDir(directory.c_str());
    ConfigReaderSetFileName(name.c_str());
    logger.clear();
    return ConfigReaderInitialise();
  }
  // Loads an experiment description for the cross-checks; its messages are captured too.
  int loadDescription(const std::string& text) {
    write("test.edf", text);
    DescriptionReaderSetBaseDir(dir.path().string().c_str());
    DescriptionReaderSetFileName("test.edf");
    return DescriptionReaderInitialise();
  }
};
