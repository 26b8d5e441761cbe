#include "attitude/config/StringUtils.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/xml/FDXmlHandler.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <cmath>
#include <memory>

namespace sims {

const FDXmlHandler::UnitDef_s FDXmlHandler::unitDefList[24] = {
    {UNIT_ANGLE, "deg", 1.0},
    {UNIT_ANGLE, "rad", 57.29577951308232},
    {UNIT_ANGLE, "arcMin", 0.016666666666666666},
    {UNIT_ANGLE, "arcSec", 0.0002777777777777778},
    {UNIT_ANGULAR_VELOCITY, "deg/sec", 1.0},
    {UNIT_ANGULAR_VELOCITY, "rad/sec", 57.29577951308232},
    {UNIT_ANGULAR_VELOCITY, "arcMin/sec", 0.016666666666666666},
    {UNIT_ANGULAR_VELOCITY, "arcSec/sec", 0.0002777777777777778},
    {UNIT_ANGULAR_VELOCITY, "deg/min", 0.016666666666666666},
    {UNIT_ANGULAR_VELOCITY, "rad/min", 0.954929658551372},
    {UNIT_ANGULAR_VELOCITY, "arcMin/min", 0.0002777777777777778},
    {UNIT_ANGULAR_VELOCITY, "arcSec/min", 4.6296296296296296e-06},
    {UNIT_ANGULAR_VELOCITY, "deg/hour", 0.0002777777777777778},
    {UNIT_ANGULAR_VELOCITY, "rad/hour", 0.015915494309189534},
    {UNIT_ANGULAR_VELOCITY, "arcMin/hour", 4.6296296296296296e-06},
    {UNIT_ANGULAR_VELOCITY, "arcSec/hour", 7.71604938271605e-08},
    {UNIT_DISTANCE, "AU", 149597870700.0},
    {UNIT_DISTANCE, "km", 1000.0},
    {UNIT_DISTANCE, "m", 1.0},
    {UNIT_DELTA_TIME, "sec", 1.0},
    {UNIT_DELTA_TIME, "min", 60.0},
    {UNIT_DELTA_TIME, "hour", 3600.0},
    {UNIT_DELTA_TIME, "day", 86400.0},
    {UNIT_TORQUE, "Nm", 1.0},
};

namespace {

// Delta times may be written in the relative time format instead of a number.
const char kRelativeTimeUnit[] = "dhms";

bool hasBlank(const std::string& text) { return text.find(' ') != std::string::npos; }

// The pieces between single blanks, empty pieces kept: n blanks give n + 1.
std::vector<std::string> splitAtBlanks(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == ' ') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The maximal runs of non-white-space characters.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> result;
  for (std::size_t i = 0; i < text.size();) {
    if (isSpace(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !isSpace(text[end])) ++end;
    result.push_back(text.substr(i, end - i));
    i = end;
  }
  return result;
}

}  // namespace

const char* FDXmlHandler::unitTypeName(UnitType_e unitType) {
  switch (unitType) {
    case UNIT_ANGLE:
      return "Angle";
    case UNIT_ANGULAR_VELOCITY:
      return "Angular velocity";
    case UNIT_DISTANCE:
      return "Distance";
    case UNIT_DELTA_TIME:
      return "Delta time";
    case UNIT_TORQUE:
      return "Torque";
    default:
      return "Unknown";
  }
}

bool FDXmlHandler::getDefaultUnit(UnitType_e unitType, std::string& unit) {
  for (const UnitDef_s& row : unitDefList) {
    if (row.unitType == unitType && row.factor == 1.0) {
      unit = row.name;
      return true;
    }
  }
  return false;
}

void FDXmlHandler::shouldParseMsecsInAbsTimes(bool flag) {
  parseMsecsInAbsTimes = flag ? TimeUtils::PARSE_MSECS : TimeUtils::NO_PARSE_MSECS;
}
void FDXmlHandler::shouldUseMsecsInAbsTimes(bool flag) {
  useMsecsInAbsTimes = flag ? TimeUtils::USE_MSECS : TimeUtils::NO_MSECS;
}
void FDXmlHandler::shouldParseMsecsInRelTimes(bool flag) {
  parseMsecsInRelTimes = flag ? TimeUtils::PARSE_MSECS : TimeUtils::NO_PARSE_MSECS;
}
void FDXmlHandler::shouldUseMsecsInRelTimes(bool flag) {
  useMsecsInRelTimes = flag ? TimeUtils::USE_MSECS : TimeUtils::NO_MSECS;
}

// A single value may not hold a blank: "1 2" is two values.
bool FDXmlHandler::reportBlank(const std::string& text, const char* head, int line) const {
  if (!hasBlank(text)) return false;
  errorAt(head + text, line);
  context("Multiple values not allowed here");
  return true;
}

// The whole text must be one number. Infinity and NaN are refused: a range
// check of the form "below X" would let them through.
bool FDXmlHandler::readReal(const std::string& text, double& value) const {
  double number = 0.0;
  if (!StringUtils::strToDouble(StringUtils::trim(text, " \t\n\r"), number) || !std::isfinite(number)) return false;
  value = number;
  return true;
}

bool FDXmlHandler::convertToUnit(UnitType_e unitType, const std::string& unit, double value, double& result,
                                 int line) const {
  for (const UnitDef_s& row : unitDefList) {
    if (row.unitType == unitType && StringUtils::equals(unit, row.name, caseSensitiveUnits)) {
      result = value * row.factor;
      return true;
    }
  }
  if (line < 0) {
    reportError("Invalid unit " + unit, std::string(), 0);
  } else {
    errorAt("Invalid unit " + unit, line);
  }
  context(std::string("Expected a unit value of type ") + unitTypeName(unitType));
  return false;
}

// The factor of the element's "units" attribute for the unit type; false
// after reporting when the units are missing, not allowed or unknown.
bool FDXmlHandler::applyUnits(const XmlNode* node, UnitType_e unitType, bool isList,
                              const std::string& contextText, double& factor) const {
  const XmlAttribute* units = getAttribute(node, "units");
  if (units == nullptr) {
    if (unitType == UNIT_NONE) {
      factor = 1.0;
      return true;
    }
    errorAt("Missing units, required explicitly here", traceLine(node, false));
    context(std::string("Expected a unit value of type ") + unitTypeName(unitType));
    context(contextText);
    return false;
  }
  if (unitType == UNIT_NONE) {
    errorAt(isList ? "Units not allowed on dimensionless values" : "Units not allowed on dimensionless value",
            traceLine(units, false));
    context(contextText);
    return false;
  }
  if (units->value_size() == 0) {
    errorAt("Missing units value, required explicitly here", traceLine(units, false));
    context(contextText);
    return false;
  }
  if (!convertToUnit(unitType, textOf(units), 1.0, factor, traceLine(units, true))) {
    context(contextText);
    return false;
  }
  return true;
}

bool FDXmlHandler::parseRealValue(const XmlNode* node, UnitType_e unitType, double& value) const {
  return parseRealValue(node, unitType, {{"units", SUB_OPTIONAL}}, value);
}

bool FDXmlHandler::parseRealValue(const XmlNode* node, UnitType_e unitType, const SubDefList& attributes,
                                  double& value) const {
  if (!checkNode(node, attributes, {}, DATA_ONE)) return false;
  const std::string text = textOf(node);
  const int valueLine = traceLine(node, true);
  if (reportBlank(text, "Invalid real value ", valueLine)) return false;
  const XmlAttribute* units = getAttribute(node, "units");
  if (unitType == UNIT_DELTA_TIME && units != nullptr &&
      StringUtils::equals(textOf(units), kRelativeTimeUnit, caseSensitiveUnits)) {
    double seconds = 0.0;
    if (!TimeUtils::parseRelativeTime(text, seconds, parseMsecsInRelTimes, useMsecsInRelTimes)) {
      errorAt("Invalid real value " + text, valueLine);
      context("Expected the value in relative time format");
      return false;
    }
    value = seconds;
    return true;
  }
  double number = 0.0;
  if (!readReal(text, number)) {
    errorAt("Invalid real value " + text, valueLine);
    return false;
  }
  double factor = 1.0;
  if (!applyUnits(node, unitType, false, "When parsing real value " + text, factor)) return false;
  if (!std::isfinite(number * factor)) {
    errorAt("Invalid real value " + text, valueLine);
    return false;
  }
  value = number * factor;
  return true;
}

bool FDXmlHandler::parseRealValue(const XmlNode* node, double& value) const {
  const std::string text = textOf(node);
  const int valueLine = traceLine(node, true);
  if (reportBlank(text, "Invalid real value ", valueLine)) return false;
  if (!readReal(text, value)) {
    errorAt("Invalid real value " + text, valueLine);
    return false;
  }
  return true;
}

bool FDXmlHandler::parseAngle(const XmlNode* node, double& value) const {
  return parseRealValue(node, UNIT_ANGLE, value);
}
bool FDXmlHandler::parseAngleVelocity(const XmlNode* node, double& value) const {
  return parseRealValue(node, UNIT_ANGULAR_VELOCITY, value);
}
bool FDXmlHandler::parseDistance(const XmlNode* node, double& value) const {
  return parseRealValue(node, UNIT_DISTANCE, value);
}
bool FDXmlHandler::parseDeltaTime(const XmlNode* node, double& value) const {
  return parseRealValue(node, UNIT_DELTA_TIME, value);
}

bool FDXmlHandler::parseRealList(const XmlNode* node, UnitType_e unitType, int& count, double*& values) const {
  if (!checkNode(node, {{"units", SUB_OPTIONAL}}, {}, DATA_ONE)) return false;
  const std::string text = textOf(node);
  const int valueLine = traceLine(node, true);
  const std::vector<std::string> pieces = splitAtBlanks(text);
  const int n = static_cast<int>(pieces.size());
  std::unique_ptr<double[]> list(new double[n]);
  const XmlAttribute* units = getAttribute(node, "units");
  if (unitType == UNIT_DELTA_TIME && units != nullptr &&
      StringUtils::equals(textOf(units), kRelativeTimeUnit, caseSensitiveUnits)) {
    for (int i = 0; i < n; ++i) {
      if (!TimeUtils::parseRelativeTime(pieces[i], list[i], parseMsecsInRelTimes, useMsecsInRelTimes)) {
        errorAt("Invalid real value list " + text, valueLine);
        context("Expected the values in relative time format");
        return false;
      }
    }
    count = n;
    values = list.release();
    return true;
  }
  int read = 0;
  for (const std::string& word : words(StringUtils::trim(text, " \t\n\r"))) {
    double number = 0.0;
    if (!readReal(word, number)) {
      errorAt("Invalid real value list " + text, valueLine);
      return false;
    }
    if (read == n) {
      errorAt("Too many values in input: " + text, valueLine);
      return false;
    }
    list[read++] = number;
  }
  if (read < n) {
    errorAt("Not enough values in input: " + text, valueLine);
    return false;
  }
  double factor = 1.0;
  if (!applyUnits(node, unitType, true, "When parsing real value list", factor)) return false;
  if (factor != 1.0) {
    for (int i = 0; i < n; ++i) {
      list[i] *= factor;
      if (!std::isfinite(list[i])) {
        errorAt("Invalid real value list " + text, valueLine);
        return false;
      }
    }
  }
  count = n;
  values = list.release();
  return true;
}

bool FDXmlHandler::parseAnglesList(const XmlNode* node, int& count, double*& values) const {
  return parseRealList(node, UNIT_ANGLE, count, values);
}
bool FDXmlHandler::parseAnglesVelList(const XmlNode* node, int& count, double*& values) const {
  return parseRealList(node, UNIT_ANGULAR_VELOCITY, count, values);
}
bool FDXmlHandler::parseDistancesList(const XmlNode* node, int& count, double*& values) const {
  return parseRealList(node, UNIT_DISTANCE, count, values);
}
bool FDXmlHandler::parseDeltaTimesList(const XmlNode* node, int& count, double*& values) const {
  return parseRealList(node, UNIT_DELTA_TIME, count, values);
}

bool FDXmlHandler::parseTimeValue(const XmlNode* node, double& time) const {
  if (!checkNode(node, {}, {}, DATA_ONE)) return false;
  const std::string text = textOf(node);
  if (!TimeUtils::parseAbsoluteTime(text, time, parseMsecsInAbsTimes, useMsecsInAbsTimes, TimeUtils::NO_ZULU)) {
    errorAt("Invalid absolute time value " + text, traceLine(node, true));
    return false;
  }
  return true;
}

bool FDXmlHandler::parseTimeList(const XmlNode* node, int& count, double*& times) const {
  const std::string text = textOf(node);
  const std::vector<std::string> pieces = splitAtBlanks(text);
  const int n = static_cast<int>(pieces.size());
  std::unique_ptr<double[]> list(new double[n]);
  for (int i = 0; i < n; ++i) {
    if (!TimeUtils::parseAbsoluteTime(pieces[i], list[i], parseMsecsInAbsTimes, useMsecsInAbsTimes,
                                      TimeUtils::NO_ZULU)) {
      errorAt("Invalid absolute time value " + text, traceLine(node, true));
      return false;
    }
  }
  count = n;
  times = list.release();
  return true;
}

// An integer: an optional minus sign and digits, in 32 bits.
bool FDXmlHandler::readInteger(const std::string& text, int line, int& value) const {
  if (reportBlank(text, "Invalid integer value ", line)) return false;
  const std::optional<int> number = StringUtils::strToInt(text);
  if (!number) {
    errorAt("Invalid integer value " + text, line);
    return false;
  }
  value = *number;
  return true;
}

// "true" or "false" under the case rule.
bool FDXmlHandler::readBoolean(const std::string& text, int line, bool caseSensitive, bool& value) const {
  if (reportBlank(text, "Invalid boolean value ", line)) return false;
  const bool isTrue = StringUtils::equals(text, "true", caseSensitive);
  if (!isTrue && !StringUtils::equals(text, "false", caseSensitive)) {
    errorAt("Invalid boolean value " + text, line);
    return false;
  }
  value = isTrue;
  return true;
}

bool FDXmlHandler::attributeText(const XmlAttribute* attribute, const char* contextText, std::string& text) const {
  if (attribute->value_size() == 0) {
    errorAt("No value defined for attribute " + nameOf(attribute), traceLine(attribute, false));
    context(contextText);
    return false;
  }
  text = textOf(attribute);
  return true;
}

bool FDXmlHandler::parseInteger(const XmlNode* node, int& value) const {
  return checkNode(node, {}, {}, DATA_ONE) && readInteger(textOf(node), traceLine(node, true), value);
}

bool FDXmlHandler::parseInteger(const XmlAttribute* attribute, int& value) const {
  std::string text;
  return attributeText(attribute, "When parsing integer value", text) &&
         readInteger(text, traceLine(attribute, true), value);
}

bool FDXmlHandler::parseBoolean(const XmlNode* node, bool& value) const {
  return checkNode(node, {}, {}, DATA_ONE) &&
         readBoolean(textOf(node), traceLine(node, true), caseSensitiveElementValues, value);
}

bool FDXmlHandler::parseBoolean(const XmlAttribute* attribute, bool& value) const {
  std::string text;
  return attributeText(attribute, "When parsing boolean value", text) &&
         readBoolean(text, traceLine(attribute, true), caseSensitiveAttributeValues, value);
}

bool FDXmlHandler::parseString(const XmlNode* node, std::string& value) const {
  if (!checkNode(node, {}, {}, DATA_ONE)) return false;
  value = textOf(node);
  return true;
}

FDXmlHandler::UnitType_e FDXmlHandler::getNodeUnitType(const XmlNode* node, UnitType_e fallback) const {
  if (!checkNode(node, {{"units", SUB_OPTIONAL}}, {}, DATA_ONE)) return fallback;
  const XmlAttribute* units = getAttribute(node, "units");
  if (units == nullptr) return UNIT_NONE;
  for (const UnitDef_s& row : unitDefList) {
    if (StringUtils::equals(textOf(units), row.name, caseSensitiveUnits)) return row.unitType;
  }
  return UNIT_NONE;
}

}  // namespace sims
