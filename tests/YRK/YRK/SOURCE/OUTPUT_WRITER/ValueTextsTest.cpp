#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"

namespace {

TEST(ValueTexts, NumberFormats) {
  struct Case {
    double value;
    int type;
    int width;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {12.5, CR_FORMAT_FP, 8, 2, "   12.50"},
      {1234.5, CR_FORMAT_EXP, 0, 2, "1.23e+03"},
      {1234.5, CR_FORMAT_EXP_CAP, 10, 1, "   1.2E+03"},
      {0.0001, CR_FORMAT_AUTO, 0, 3, "0.0001"},
      {1e-7, CR_FORMAT_AUTO_CAP, 0, 3, "1E-07"},
      {12.5, 9, 5, 2, ""},                   // another type: empty text, whatever the width
      {12.5, -1, 0, 2, ""},
      {1e30, CR_FORMAT_FP, 7, 2, nullptr},   // wider than the buffer: see below
  };
  for (const Case& c : cases) {
    char text[OW_VALUE_TEXT_SIZE];
    const int length = OWFormatValueWithParams(c.value, c.type, c.width, c.decimals, text);
    if (c.text == nullptr) {
      // The whole number is 34 characters; it fits the buffer uncut.
      EXPECT_EQ(length, 34);
      EXPECT_EQ(std::string(text), "1000000000000000019884624838656.00");
      continue;
    }
    EXPECT_EQ(std::string(text), c.text) << c.value << " " << c.type;
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
  }
}

DRParamValue_t valueOf(int kind) {
  DRParamValue_t value{};
  value.valueType = kind;
  return value;
}

TEST(ValueTexts, ParameterValues) {
  struct Case {
    DRParamValue_t value;
    const char* text;
  };
  DRParamValue_t hex = valueOf(DR_VALUE_UINT);
  hex.uintValue = 255;
  hex.radix = 4;
  DRParamValue_t octal = hex;
  octal.radix = 3;
  DRParamValue_t decimal = hex;
  decimal.radix = 0;
  DRParamValue_t negative = valueOf(DR_VALUE_INT);
  negative.intValue = -7;
  DRParamValue_t real = valueOf(DR_VALUE_REAL);
  real.realValue = 2.5e-9;
  DRParamValue_t quotedText = valueOf(DR_VALUE_UNCHECKED);
  std::strcpy(quotedText.text, "ON");
  quotedText.isString = 1;
  DRParamValue_t special = valueOf(DR_VALUE_TEXT);
  std::strcpy(special.text, "a b");
  DRParamValue_t plain = valueOf(DR_VALUE_TEXT);
  std::strcpy(plain.text, "AB");
  DRParamValue_t string = valueOf(DR_VALUE_STRING);
  std::strcpy(string.text, "AB");
  DRParamValue_t time = valueOf(DR_VALUE_TIME);
  time.realValue = 3723;
  const Case cases[] = {
      {hex, "0xff"}, {octal, "0377"}, {decimal, "255"}, {negative, "-7"}, {real, "2.5e-09"},
      {quotedText, "\"ON\""}, {special, "\"a b\""}, {plain, "AB"}, {string, "\"AB\""},
      {time, "01:02:03"}, {valueOf(42), "INVALID"},
  };
  for (const Case& c : cases) {
    char text[OW_PARAM_TEXT_SIZE] = "";
    OWFormatParamValue(text, &c.value, 2);
    EXPECT_EQ(std::string(text), c.text);
  }
  char untouched[OW_PARAM_TEXT_SIZE] = "kept";
  OWFormatParamValue(untouched, nullptr, 2);
  EXPECT_EQ(std::string(untouched), "kept");
}

TEST(ValueTexts, Qualifiers) {
  struct Case {
    int hasUnit;
    const char* unit;
    int calib;
    int representation;
    const char* text;
  };
  const Case cases[] = {
      {1, "V", DR_CALIB_RAW, 1, "5 [V RAW]"},
      {1, "V", DR_CALIB_RAW, 0, "5 [V]"},
      {0, "", DR_CALIB_ENG, 1, "5 [ENG]"},
      {0, "", DR_CALIB_RAW, 1, "5 [RAW]"},
      {1, "m s", DR_CALIB_NONE, 0, "5 [\"m s\"]"},
  };
  for (const Case& c : cases) {
    DRParamValue_t value{};
    value.hasUnit = c.hasUnit;
    std::strcpy(value.unit, c.unit);
    value.calibType = c.calib;
    char text[OW_PARAM_TEXT_SIZE] = "5";
    OWAddQualifier(text, &value, c.representation);
    EXPECT_EQ(std::string(text), c.text);
  }
}

}  // namespace
