#include "YRK/YRKNG/src/Parsers/ParsersCommon.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace yrkng {

using parsers_text::trim;

bool ParsersCommon::elementText(const XmlNode* node, std::string& text) const {
  if (!checkNode(node, 0, nullptr, 0, nullptr, DATA_SINGLE, ATTRS_REPORT_UNKNOWN)) return false;
  text = trim(node->value());
  return true;
}

bool ParsersCommon::attributeText(const XmlAttribute* attribute, const char* context, std::string& text) const {
  const std::string value = trim(attribute->value());
  if (value.empty()) {
    reportError("No value defined for attribute " + std::string(attribute->name()), true, traceLine(attribute, false));
    reportInfo(context, false, 0);
    return false;
  }
  text = value;
  return true;
}

bool ParsersCommon::convertValue(const std::string& text, ValueKind kind, bool report, int line,
                                 double& value, bool caseSensitive) const {
  if (kind == ValueKind::Date) return convertDate(text, report, line, false, value);
  if (kind == ValueKind::Time) {
    YRKTimeType_t type = YRK_ABSOLUTE_TIME;
    YRKTimeFormat_t format = YRK_TIME_FORMAT_POR;
    double read = 0;
    if (YRKCheckIfDateTime(text.c_str(), &type, &format, &read) == 0) {
      if (report) reportError("Invalid relative time value " + text, true, line);
      return false;
    }
    if (type != YRK_RELATIVE_TIME) {
      if (report) {
        reportError("Invalid relative time value " + text, true, line);
        reportInfo("Absolute time type found", false, 0);
      }
      return false;
    }
    value = read;
    return true;
  }
  const std::string invalid = kind == ValueKind::Boolean   ? "Invalid boolean value "
                              : kind == ValueKind::Integer ? "Invalid integer value "
                                                           : "Invalid real value ";
  // A blank splits the text into several values: reported whatever the flag says.
  if (kind == ValueKind::Boolean) {
    if (text.find(' ') != std::string::npos) {
      reportError(invalid + text, true, line);
      reportInfo("Multiple values not allowed here", false, 0);
      return false;
    }
    if (stringEquals(text, "true", caseSensitive) || stringEquals(text, "false", caseSensitive)) {
      value = stringEquals(text, "true", caseSensitive) ? 1 : 0;
      return true;
    }
    if (report) reportError(invalid + text, true, line);
    return false;
  }
  const size_t stop = text.find_first_of(" :");
  if (stop != std::string::npos && text[stop] == ' ') {
    reportError(invalid + text, true, line);
    reportInfo("Multiple values not allowed here", false, 0);
    return false;
  }
  if (stop != std::string::npos) {
    if (report) {
      reportError(invalid + text, true, line);
      reportInfo("relative time values not allowed here", false, 0);
    }
    return false;
  }
  bool ok = false;
  if (kind == ValueKind::Integer) {
    int number = 0;
    ok = parsers_text::readWholeInt(text, number);
    if (ok) value = number;
  } else {
    ok = parsers_text::readWholeDouble(text, value);
  }
  if (!ok && report) reportError(invalid + text, true, line);
  return ok;
}

bool ParsersCommon::convertDate(const std::string& text, bool report, int line, bool porSyntaxOnly,
                                double& value) const {
  YRKTimeType_t type = YRK_ABSOLUTE_TIME;
  YRKTimeFormat_t format = YRK_TIME_FORMAT_POR;
  double read = 0;
  if (YRKCheckIfDateTime(text.c_str(), &type, &format, &read) == 0) {
    if (report) reportError("Invalid absolute time value " + text, true, line);
    return false;
  }
  if (type != YRK_ABSOLUTE_TIME) {
    if (report) {
      reportError("Invalid absolute time value " + text, true, line);
      reportInfo("Relative time type found", false, 0);
    }
    return false;
  }
  if (porSyntaxOnly && format != YRK_TIME_FORMAT_POR) {
    if (report) reportError("Invalid absolute time value " + text, true, line);
    return false;
  }
  value = read;
  return true;
}

bool ParsersCommon::parseBoolean(const XmlNode* node, bool& value, bool report) const {
  std::string text;
  double read = 0;
  if (!elementText(node, text) ||
      !convertValue(text, ValueKind::Boolean, report, traceLine(node, true), read, caseSensitiveElementValues))
    return false;
  value = read != 0;
  return true;
}

bool ParsersCommon::parseBoolean(const XmlAttribute* attribute, bool& value, bool report) const {
  std::string text;
  double read = 0;
  if (!attributeText(attribute, "When parsing boolean value", text) ||
      !convertValue(text, ValueKind::Boolean, report, traceLine(attribute, true), read, caseSensitiveAttributeValues))
    return false;
  value = read != 0;
  return true;
}

bool ParsersCommon::parseInteger(const XmlNode* node, int& value, bool report) const {
  std::string text;
  double read = 0;
  if (!elementText(node, text) || !convertValue(text, ValueKind::Integer, report, traceLine(node, true), read))
    return false;
  value = static_cast<int>(read);
  return true;
}

bool ParsersCommon::parseInteger(const XmlAttribute* attribute, int& value, bool report) const {
  std::string text;
  double read = 0;
  if (!attributeText(attribute, "When parsing integer value", text) ||
      !convertValue(text, ValueKind::Integer, report, traceLine(attribute, true), read))
    return false;
  value = static_cast<int>(read);
  return true;
}

bool ParsersCommon::parseRealValue(const XmlNode* node, double& value, bool report) const {
  std::string text;
  return elementText(node, text) && convertValue(text, ValueKind::Real, report, traceLine(node, true), value);
}

bool ParsersCommon::parseRealValue(const XmlAttribute* attribute, double& value, bool report) const {
  std::string text;
  return attributeText(attribute, "When parsing real value", text) &&
         convertValue(text, ValueKind::Real, report, traceLine(attribute, true), value);
}

bool ParsersCommon::parseString(const XmlNode* node, std::string& value) const { return elementText(node, value); }

bool ParsersCommon::parseString(const XmlAttribute* attribute, std::string& value) const {
  return attributeText(attribute, "When parsing string value", value);
}

bool ParsersCommon::parseDateValue(const XmlNode* node, double& value, bool report) const {
  std::string text;
  return elementText(node, text) && convertValue(text, ValueKind::Date, report, traceLine(node, true), value);
}

bool ParsersCommon::parseDateValue(const XmlAttribute* attribute, double& value, bool report) const {
  std::string text;
  return attributeText(attribute, "When parsing absolute time value", text) &&
         convertValue(text, ValueKind::Date, report, traceLine(attribute, true), value);
}

bool ParsersCommon::parseTimeValue(const XmlNode* node, double& value, bool report) const {
  std::string text;
  return elementText(node, text) && convertValue(text, ValueKind::Time, report, traceLine(node, true), value);
}

bool ParsersCommon::parseTimeValue(const XmlAttribute* attribute, double& value, bool report) const {
  std::string text;
  return attributeText(attribute, "When parsing relative time value", text) &&
         convertValue(text, ValueKind::Time, report, traceLine(attribute, true), value);
}

}  // namespace yrkng
