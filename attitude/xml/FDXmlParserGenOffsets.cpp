#include "attitude/config/TimeUtils.h"
#include "attitude/xml/FDXmlParserGen.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <memory>

namespace sims {

namespace {

using LineAxis = BlockDefinition::LineAxis_e;

enum OffsetKind { FIXED = 0, RASTER = 1, SCAN = 2, CUSTOM = 3 };

const char* const kOffsetKeywords[] = {"fixed", "raster", "scan", "custom"};
const char* const kParametersContexts[] = {
    "When parsing fixed offset angles parameters", "When parsing raster offset angles parameters",
    "When parsing scan offset angles parameters", "When parsing custom offset angles parameters"};
const char* const kSetterContexts[] = {"When parsing fixed offset angles", "When parsing raster offset angles",
                                       "When parsing scan offset angles", "When parsing custom offset angles"};
const std::vector<std::vector<const char*>> kChildren = {
    {"xAngle", "yAngle"},
    {"startTime", "xPoints", "yPoints", "xStart", "yStart", "xDelta", "yDelta", "pointSlewTime", "lineSlewTime",
     "dwellTime", "lineAxis", "keepLineDir"},
    {"startTime", "numberOfLines", "numberOfScansPerLine", "xStart", "yStart", "scanDelta", "lineDelta", "scanTime",
     "scanSpeed", "scanSlewTime", "lineSlewTime", "borderSlewTime", "lineAxis", "keepLineDir", "keepScanDir"},
    {"startTime", "deltaTimes", "xAngles", "xRates", "yAngles", "yRates"}};
// The children a grammar with a Z axis adds to the fixed and custom offsets.
const std::vector<std::vector<const char*>> kZChildren = {{"zAngle"}, {}, {}, {"zAngles", "zRates"}};
// The raster children that a grammar with per-point lists lets repeat (the first counts).
const char* const kRepeatableRasterChildren[] = {"xDelta", "yDelta", "pointSlewTime", "lineSlewTime"};

// One parameter: its value, preset to the default, and whether the request gave it.
template <class T>
struct Parameter {
  T value;
  bool defined = false;
};

// A list parameter of the custom offsets, owning its array.
struct ListParameter {
  std::unique_ptr<double[]> values;
  int count = 0;
  bool defined = false;
  void fill(int n, double value) {
    values.reset(new double[n]);
    for (int i = 0; i < n; ++i) values[i] = value;
    count = n;
  }
};

const char kStartTimeContext[] = "When parsing startTime parameter value";

}  // namespace

// The composite start time, relative to the block start; in timeline mode the
// absolute time is kept for the block instance.
bool FDXmlParserGen::readOffsetStartTime(const XmlNode* node, double& relative) {
  const char* valueContext = kStartTimeContext;
  if (getAttribute(node, "units") != nullptr) {
    double value = 0.0;
    if (!parseRealValue(node, UNIT_DELTA_TIME, value)) {
      context(valueContext);
      return false;
    }
    if (value < 0.0) {
      errorAt("Negative composite start time not allowed", traceLine(node, true));
      context(valueContext);
      return false;
    }
    if (parseOption == TIMELINE_MODE) {
      errorAt("Relative composite start time not allowed", traceLine(node, false));
      context("When parsing startTime parameter in timeline mode");
      return false;
    }
    relative = value;
    return true;
  }
  std::string text;
  if (!parseString(node, text)) {
    context(valueContext);
    return false;
  }
  double time = 0.0;
  if (!TimeUtils::parseAbsoluteTime(text, time, parseMsecsInAbsTimes, useMsecsInAbsTimes, TimeUtils::NO_ZULU)) {
    errorAt("Invalid absolute time value " + text, traceLine(node, true));
    context(valueContext);
    return false;
  }
  return compositeStartFromBlockStart(node, time, parseOption == TIMELINE_MODE, relative);
}

bool FDXmlParserGen::compositeStartFromBlockStart(const XmlNode* node, double time, bool zeroWithoutBlockStart,
                                                  double& relative) {
  const char* valueContext = kStartTimeContext;
  if (parseOption == TIMELINE_MODE) {
    compositeStartTime = time;
    hasCompositeStartTime = true;
  }
  if (blockStartTime == 0.0) {
    if (zeroWithoutBlockStart) {
      relative = 0.0;
      return true;
    }
    errorAt("Absolute composite start time cannot be used", traceLine(node, true));
    context("Block start time is not available here");
    context(valueContext);
    return false;
  }
  relative = time - blockStartTime;
  if (relative < 0.0) {
    errorAt("Composite start time before block start time", traceLine(node, true));
    context(valueContext);
    return false;
  }
  return true;
}

// Fixed angles, or a raster, scan or custom pattern, read in one pass:
// every fault is reported and nothing is stored unless all was read.
bool FDXmlParserGen::parseOffsetAngles(const XmlNode* node, BlockDefinition& definition) {
  std::string ref;
  const XmlAttribute* refAttribute = readReferenceAttribute(node, "offset angles", ref);
  if (refAttribute == nullptr) return false;
  int kind = -1;
  for (int i = 0; i < 4 && kind < 0; ++i) {
    if (attributeValueIs(ref, kOffsetKeywords[i])) kind = i;
  }
  if (kind < 0) {
    errorAt("Invalid offset type " + ref, traceLine(refAttribute, true));
    return false;
  }
  const GrammarRules_s& rule = rules();
  std::vector<const char*> names = kChildren[static_cast<std::size_t>(kind)];
  if (rule.offsetsHaveZAxis) {
    names.insert(names.end(), kZChildren[static_cast<std::size_t>(kind)].begin(),
                 kZChildren[static_cast<std::size_t>(kind)].end());
  }
  SubDefList children;
  for (const char* name : names) {
    SubType_e type = kind != FIXED && std::string(name) == "startTime" ? SUB_MANDATORY : SUB_OPTIONAL;
    for (const char* repeatable : kRepeatableRasterChildren) {
      if (kind == RASTER && rule.rasterListsPerPoint && std::string(name) == repeatable) type = SUB_REPEATABLE;
    }
    children.push_back({name, type});
  }
  bool failed = false;
  if (!checkNode(node, {{"ref", SUB_MANDATORY}}, children, DATA_NONE)) {
    context(kParametersContexts[kind]);
    failed = true;
  }

  // A reading fault: the parameter stays at its default and undefined.
  auto readContext = [&](const char* name) {
    context(std::string("When parsing ") + name + " parameter value");
    failed = true;
  };
  auto readReal = [&](const char* name, UnitType_e unitType, Parameter<double>& parameter) {
    const XmlNode* element = getChild(node, name);
    if (element == nullptr) return false;
    double value = 0.0;
    if (!parseRealValue(element, unitType, value)) {
      readContext(name);
      return false;
    }
    parameter.value = value;
    parameter.defined = true;
    return true;
  };
  auto rangeFault = [&](const char* name, const char* error, const char* contextText, Parameter<double>& parameter,
                        double fallback) {
    errorAt(error, traceLine(getChild(node, name), true));
    if (contextText != nullptr) context(contextText);
    parameter.value = fallback;
    parameter.defined = false;
    failed = true;
  };
  // Durations must be positive (at least TIME_ZERO_MARGIN) unless zero is allowed.
  auto readDuration = [&](const char* name, Parameter<double>& parameter, bool zeroAllowed) {
    const double fallback = parameter.value;
    if (!readReal(name, UNIT_DELTA_TIME, parameter)) return;
    const std::string error = std::string("Invalid ") + name + " parameter value";
    if (parameter.value < 0.0) {
      rangeFault(name, error.c_str(), "Negative value not allowed here", parameter, fallback);
    } else if (!zeroAllowed && parameter.value < TIME_ZERO_MARGIN) {
      rangeFault(name, error.c_str(), "Zero value not allowed here", parameter, fallback);
    }
  };
  // `asRead` keeps a value that failed its test (the raster lists count with it).
  auto readCount = [&](const char* name, Parameter<int>& parameter, const char* error, const char* contextText,
                       int* asRead = nullptr) {
    const XmlNode* element = getChild(node, name);
    if (element == nullptr) return;
    int value = 0;
    if (!parseInteger(element, value)) {
      readContext(name);
      return;
    }
    if (asRead != nullptr) *asRead = value;
    if (value <= 0) {
      errorAt(error, traceLine(element, true));
      if (contextText != nullptr) context(contextText);
      failed = true;
    } else {
      parameter.value = value;
      parameter.defined = true;
    }
  };
  auto readFlag = [&](const char* name, Parameter<bool>& parameter) {
    const XmlNode* element = getChild(node, name);
    if (element == nullptr) return;
    bool value = false;
    if (!parseBoolean(element, value)) {
      readContext(name);
    } else {
      parameter.value = value;
      parameter.defined = true;
    }
  };

  Parameter<double> xAngle{0.0}, yAngle{0.0}, zAngle{0.0};
  Parameter<int> xPoints{1}, yPoints{1}, numberOfLines{1}, scansPerLine{1};
  Parameter<double> xStart{0.0}, yStart{0.0};
  Parameter<std::vector<double>> xDelta{{0.0}}, yDelta{{0.0}}, pointSlewTime{{60.0}}, dwellTime{{60.0}};
  Parameter<double> lineSlewTime{60.0};
  Parameter<LineAxis> lineAxis{LineAxis::Y_AXIS};
  Parameter<bool> keepLineDir{false}, keepScanDir{false};
  Parameter<double> scanDelta{0.0}, lineDelta{0.0}, scanTime{60.0}, scanSpeed{0.0};
  Parameter<double> scanSlewTime{60.0}, borderSlewTime{60.0};
  double startTime = 0.0;

  std::vector<std::pair<const char*, Parameter<double>*>> fixedAngles = {{"xAngle", &xAngle}, {"yAngle", &yAngle}};
  if (rule.offsetsHaveZAxis) fixedAngles.emplace_back("zAngle", &zAngle);
  for (const auto& fixed : fixedAngles) {
    const XmlNode* element = getChild(node, fixed.first);
    if (element != nullptr && !parseRealValue(element, UNIT_ANGLE, fixed.second->value)) {
      context(std::string("When parsing ") + fixed.first + " parameter value");
      failed = true;
    } else if (element != nullptr) {
      fixed.second->defined = true;
    }
  }
  const XmlNode* start = getChild(node, "startTime");
  if (start != nullptr && !readOffsetStartTime(start, startTime)) failed = true;

  int xPointsRead = 1;
  int yPointsRead = 1;
  readCount("xPoints", xPoints, "Invalid xPoints value, must be greater than zero", nullptr, &xPointsRead);
  readCount("yPoints", yPoints, "Invalid yPoints value, must be greater than zero", nullptr, &yPointsRead);
  readReal("xStart", UNIT_ANGLE, xStart);
  readReal("yStart", UNIT_ANGLE, yStart);
  // A raster value given once, or per point where the grammar has lists.
  const long long points = static_cast<long long>(xPointsRead) * yPointsRead;
  auto readPointValues = [&](const char* name, UnitType_e unitType, Parameter<std::vector<double>>& parameter,
                             bool duration) {
    if (!rule.rasterListsPerPoint) {
      Parameter<double> single{parameter.value.front()};
      if (duration) {
        readDuration(name, single, false);
      } else {
        readReal(name, unitType, single);
      }
      parameter = {{single.value}, single.defined};
      return;
    }
    const XmlNode* element = getChild(node, name);
    if (element == nullptr) return;
    int count = 0;
    double* values = nullptr;
    if (!parseRealList(element, unitType, count, values)) {
      context(std::string("When parsing ") + name + " parameter values");
      failed = true;
      return;
    }
    const std::unique_ptr<double[]> list(values);
    const int valueLine = traceLine(element, true);
    if (count != 1 && count != points) {
      errorAt(std::string("Incompatible number of ") + name + " values", valueLine);
      context("Must be one or the same number as for xPoints times yPoints");
      failed = true;
      return;
    }
    bool negative = false;
    bool zero = false;
    for (int i = 0; duration && i < count; ++i) {
      negative = negative || list[i] < 0.0;
      zero = zero || (list[i] >= 0.0 && list[i] < TIME_ZERO_MARGIN);
    }
    if (negative || zero) {
      errorAt(std::string("Invalid ") + name + " parameter value", valueLine);
      if (negative) context("Negative value not allowed here");
      if (zero) context("Zero value not allowed here");
      failed = true;
      return;
    }
    parameter = {std::vector<double>(list.get(), list.get() + count), true};
  };
  readPointValues("xDelta", UNIT_ANGLE, xDelta, false);
  readPointValues("yDelta", UNIT_ANGLE, yDelta, false);
  readPointValues("pointSlewTime", UNIT_DELTA_TIME, pointSlewTime, true);
  readDuration("lineSlewTime", lineSlewTime, false);
  readPointValues("dwellTime", UNIT_DELTA_TIME, dwellTime, true);
  if (const XmlNode* element = getChild(node, "lineAxis")) {
    std::string text;
    if (!parseString(element, text)) {
      readContext("lineAxis");
    } else if (elementValueIs(text, "x") || elementValueIs(text, "y")) {
      lineAxis = {elementValueIs(text, "x") ? LineAxis::X_AXIS : LineAxis::Y_AXIS, true};
    } else {
      errorAt("Invalid lineAxis parameter value " + text, traceLine(element, true));
      failed = true;
    }
  }
  readFlag("keepLineDir", keepLineDir);
  readCount("numberOfLines", numberOfLines, "Invalid numberOfLines parameter value", "Value must be greater than zero");
  readCount("numberOfScansPerLine", scansPerLine, "Invalid numberOfScansPerLine parameter value",
            "Value must be greater than zero");
  readReal("scanDelta", UNIT_ANGLE, scanDelta);
  readReal("lineDelta", UNIT_ANGLE, lineDelta);
  readDuration("scanTime", scanTime, true);
  if (readReal("scanSpeed", UNIT_ANGULAR_VELOCITY, scanSpeed) && scanSpeed.value < 0.0) {
    rangeFault("scanSpeed", "Invalid scanSpeed parameter value", "Negative value not allowed here", scanSpeed, 0.0);
  }
  // A scan given by its speed has no scan time of its own.
  if (scanSpeed.defined && scanSpeed.value != 0.0 && !scanTime.defined) scanTime.value = 0.0;
  readDuration("scanSlewTime", scanSlewTime, false);
  readDuration("borderSlewTime", borderSlewTime, rule.borderSlewMayBeZero);
  readFlag("keepScanDir", keepScanDir);

  // The custom profile: lists of one common length n.
  ListParameter deltaTimes;
  deltaTimes.values.reset(new double[2]{0.0, 60.0});
  deltaTimes.count = 2;
  if (const XmlNode* element = getChild(node, "deltaTimes")) {
    int count = 0;
    double* values = nullptr;
    if (!parseDeltaTimesList(element, count, values)) {
      context("When parsing deltaTimes parameter values");
      failed = true;
    } else {
      std::unique_ptr<double[]> list(values);
      bool negative = false;
      bool zero = false;
      for (int i = 0; i < count; ++i) {
        negative = negative || list[i] < 0.0;
        zero = zero || (i > 0 && list[i] >= 0.0 && list[i] < TIME_ZERO_MARGIN);
      }
      if (count < 2) {
        errorAt("At least two values shall be defined", traceLine(element, true));
        context("When parsing deltaTimes parameter values");
        failed = true;
      } else if (negative || zero) {
        errorAt("Invalid deltaTimes parameter values found", traceLine(element, true));
        if (negative) context("Negative values not allowed here");
        if (zero) context("Zero values not allowed (except for first)");
        failed = true;
      } else {
        deltaTimes.values = std::move(list);
        deltaTimes.count = count;
        deltaTimes.defined = true;
      }
    }
  }
  const int n = deltaTimes.count;
  const struct {
    const char* name;
    UnitType_e unitType;
  } lists[] = {{"xAngles", UNIT_ANGLE}, {"xRates", UNIT_ANGULAR_VELOCITY}, {"yAngles", UNIT_ANGLE},
               {"yRates", UNIT_ANGULAR_VELOCITY}, {"zAngles", UNIT_ANGLE}, {"zRates", UNIT_ANGULAR_VELOCITY}};
  const int nrOfLists = rule.offsetsHaveZAxis ? 6 : 4;
  ListParameter profile[6];
  for (int k = 0; k < nrOfLists; ++k) {
    profile[k].fill(n, 0.0);
    const XmlNode* element = getChild(node, lists[k].name);
    if (element == nullptr) continue;
    int count = 0;
    double* values = nullptr;
    if (!parseRealList(element, lists[k].unitType, count, values)) {
      context(std::string("When parsing ") + lists[k].name + " parameter values");
      failed = true;
      continue;
    }
    std::unique_ptr<double[]> list(values);
    if (count != n) {
      errorAt(std::string("Incompatible number of ") + lists[k].name + " values", traceLine(element, true));
      context("Must be the same number as for deltaTimes");
      failed = true;
      continue;
    }
    profile[k].values = std::move(list);
    profile[k].defined = true;
  }
  if (failed) return false;

  bool set = false;
  switch (kind) {
    case FIXED:
      set = definition.setFixedOffsetAngles(xAngle.value, yAngle.value, zAngle.value);
      if (set) definition.setFixedParamsDefined(xAngle.defined, yAngle.defined, zAngle.defined);
      break;
    case RASTER:
      set = definition.setRasterOffsetAngles(startTime, xPoints.value, yPoints.value, xStart.value, yStart.value,
                                             xDelta.value, yDelta.value, pointSlewTime.value, lineSlewTime.value,
                                             dwellTime.value, lineAxis.value, keepLineDir.value);
      if (set) {
        definition.setRasterParamsDefined(xPoints.defined, yPoints.defined, xStart.defined, yStart.defined,
                                          xDelta.defined, yDelta.defined, pointSlewTime.defined,
                                          lineSlewTime.defined, dwellTime.defined, lineAxis.defined,
                                          keepLineDir.defined);
      }
      break;
    case SCAN:
      set = definition.setScanOffsetAngles(startTime, numberOfLines.value, scansPerLine.value, xStart.value,
                                           yStart.value, scanDelta.value, lineDelta.value, scanTime.value,
                                           scanSpeed.value, scanSlewTime.value, lineSlewTime.value,
                                           borderSlewTime.value, lineAxis.value, keepLineDir.value,
                                           keepScanDir.value);
      if (set) {
        definition.setScanParamsDefined(numberOfLines.defined, scansPerLine.defined, xStart.defined,
                                        yStart.defined, scanDelta.defined, lineDelta.defined, scanTime.defined,
                                        scanSpeed.defined, scanSlewTime.defined, lineSlewTime.defined,
                                        borderSlewTime.defined, lineAxis.defined, keepLineDir.defined,
                                        keepScanDir.defined);
      }
      break;
    default:
      set = definition.setCustomOffsetAngles(startTime, n, deltaTimes.values.get(), profile[0].values.get(),
                                             profile[1].values.get(), profile[2].values.get(),
                                             profile[3].values.get(), profile[4].values.get(),
                                             profile[5].values.get());
      if (set) {
        definition.setCustomParamsDefined(deltaTimes.defined, profile[0].defined, profile[1].defined,
                                          profile[2].defined, profile[3].defined, profile[4].defined,
                                          profile[5].defined);
      }
      break;
  }
  if (!set) infoAt(kSetterContexts[kind], traceLine(refAttribute, true));
  return set;
}

}  // namespace sims
