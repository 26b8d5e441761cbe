/*
 * Turns one offset angles element into a call of one of four BlockDefinition setters. The "ref"
 * attribute picks the pattern, whose number indexes parallel tables of child names and context
 * texts. Small local readers then fill parameters preset with defaults, and a shared failed flag
 * collects faults so that one pass can report several. The setter is reached only with that flag
 * clear, and after it succeeds the block is also told which values the request gave and which are
 * defaults.
 */
#include "attitude/xml/FDXmlParser.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <memory>

namespace sims {

namespace {

using LineAxis = BlockDefinition::LineAxis_e;

// These values index the tables below, so a new or moved kind needs the same change in the
// keywords, both context tables and both child tables.
enum OffsetKind { FIXED = 0, RASTER = 1, SCAN = 2, CUSTOM = 3 };

const char* const kOffsetKeywords[] = {"fixed", "raster", "scan", "custom"};
// Added when the element's attributes or children fail the structure check; the next table is used
// when the block's setter refuses the values.
const char* const kParametersContexts[] = {
    "When parsing fixed offset angles parameters", "When parsing raster offset angles parameters",
    "When parsing scan offset angles parameters", "When parsing custom offset angles parameters"};
const char* const kSetterContexts[] = {"When parsing fixed offset angles", "When parsing raster offset angles",
                                       "When parsing scan offset angles", "When parsing custom offset angles"};
// The children of each pattern; a leading '1' or '2' stands for the letter
// of the grammar's first or second offset angle.
const std::vector<std::vector<const char*>> kChildren = {
    {"1Angle", "2Angle"},
    {"startTime", "1Points", "2Points", "1Start", "2Start", "1Delta", "2Delta", "pointSlewTime", "lineSlewTime",
     "dwellTime", "lineAxis", "keepLineDir"},
    {"startTime", "numberOfLines", "numberOfScansPerLine", "1Start", "2Start", "scanDelta", "lineDelta", "scanTime",
     "scanSpeed", "scanSlewTime", "lineSlewTime", "borderSlewTime", "lineAxis", "keepLineDir", "keepScanDir"},
    {"startTime", "deltaTimes", "1Angles", "1Rates", "2Angles", "2Rates"}};
// The children a grammar with a Z axis adds to the fixed and custom patterns.
const std::vector<std::vector<const char*>> kZChildren = {{"zAngle"}, {}, {}, {"zAngles", "zRates"}};
// The raster children that a grammar with lists per point lets repeat (the first counts).
const char* const kRepeatableRasterChildren[] = {"1Delta", "2Delta", "pointSlewTime", "lineSlewTime"};

// One parameter: its value, preset to the default, and whether the request gave it.
template <class T>
struct Parameter {
  T value;
  // Stays false for a default, which lets the block tell a given 0.0 from a preset 0.0.
  bool defined = false;
};

// A list parameter of the custom offsets, owning its array.
struct ListParameter {
  // The setter receives this array as a raw pointer, so the object must outlive that call.
  std::unique_ptr<double[]> values;
  int count = 0;
  bool defined = false;
  // Replaces the array, freeing an earlier one. The loop is needed because new double[n] leaves
  // the elements uninitialised.
  void fill(int n, double value) {
    values.reset(new double[n]);
    for (int i = 0; i < n; ++i) values[i] = value;
    count = n;
  }
};

// A child name of kChildren in the grammar's letters.
std::string parameterName(const char* pattern, char firstAxis, char secondAxis) {
  // With the letters x and y, "1Angle" becomes "xAngle" and "2Rates" becomes "yRates", while
  // "numberOfLines" has no leading digit and stays as it is.
  std::string name = pattern;
  if (name[0] == '1') name[0] = firstAxis;
  if (name[0] == '2') name[0] = secondAxis;
  return name;
}

}  // namespace

// Fixed angles, or a raster, scan or custom pattern, read in one pass:
// every fault is reported and nothing is stored unless all was read.
bool FDXmlParser::readOffsetAngles(const XmlNode* node, const OffsetGrammar_s& grammar, BlockDefinition& definition) {
  auto named = [&](const char* pattern) { return parameterName(pattern, grammar.firstAxis, grammar.secondAxis); };
  std::string ref;
  const XmlAttribute* refAttribute = readReferenceAttribute(node, "offset angles", ref);
  if (refAttribute == nullptr) return false;
  int kind = -1;
  // The loop ends at the first keyword that matches, and kind stays -1 when none does, which keeps
  // it from being used as an index.
  for (int i = 0; i < 4 && kind < 0; ++i) {
    if (attributeValueIs(ref, kOffsetKeywords[i])) kind = i;
  }
  if (kind < 0) {
    errorAt("Invalid offset type " + ref, traceLine(refAttribute, true));
    return false;
  }
  // Taken as a copy, since the Z children may be appended and the shared table must stay
  // unchanged.
  std::vector<const char*> patterns = kChildren[static_cast<std::size_t>(kind)];
  if (grammar.hasZAxis) {
    patterns.insert(patterns.end(), kZChildren[static_cast<std::size_t>(kind)].begin(),
                    kZChildren[static_cast<std::size_t>(kind)].end());
  }
  SubDefList children;
  for (const char* pattern : patterns) {
    const std::string name = named(pattern);
    // Raster, scan and custom patterns run from a start time and cannot do without it; the other
    // children have defaults.
    SubType_e type = kind != FIXED && name == "startTime" ? SUB_MANDATORY : SUB_OPTIONAL;
    for (const char* repeatable : kRepeatableRasterChildren) {
      // Compares the raw pattern and not the translated name, because the repeatable table is
      // written with the digits too.
      if (kind == RASTER && grammar.listsPerPoint && std::string(pattern) == repeatable) type = SUB_REPEATABLE;
    }
    children.push_back({name, type});
  }
  bool failed = false;
  // A failed check does not return: the children are still read below so that their own faults are
  // reported in the same run.
  if (!checkNode(node, {{"ref", SUB_MANDATORY}}, children, DATA_NONE)) {
    context(kParametersContexts[kind]);
    failed = true;
  }

  // A reading fault: the parameter stays at its default and undefined.
  auto readContext = [&](const std::string& name) {
    context(std::string("When parsing ") + name + " parameter value");
    failed = true;
  };
  // Returns true only when a value was read. An absent element also gives false but is no fault,
  // so callers must not take false for a failure.
  auto readReal = [&](const std::string& name, UnitType_e unitType, Parameter<double>& parameter) {
    const XmlNode* element = getChild(node, name.c_str());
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
  // Undoes a value that was read but lies outside its range. The element must exist, because its
  // line is looked up for the message.
  auto rangeFault = [&](const std::string& name, const char* contextText, Parameter<double>& parameter,
                        double fallback) {
    errorAt("Invalid " + name + " parameter value", traceLine(getChild(node, name.c_str()), true));
    if (contextText != nullptr) context(contextText);
    parameter.value = fallback;
    parameter.defined = false;
    failed = true;
  };
  // Durations must be positive (at least ZERO_DURATION_MARGIN) unless zero is allowed.
  auto readDuration = [&](const std::string& name, Parameter<double>& parameter, bool zeroAllowed) {
    // Saved before reading, since readReal overwrites the preset that a range fault has to
    // restore.
    const double fallback = parameter.value;
    if (!readReal(name, UNIT_DELTA_TIME, parameter)) return;
    // A negative duration is refused even where zero is allowed. Values from zero up to the margin
    // count as zero, so rounding noise does not pass as a real duration.
    if (parameter.value < 0.0) {
      rangeFault(name, "Negative value not allowed here", parameter, fallback);
    } else if (!zeroAllowed && parameter.value < ZERO_DURATION_MARGIN) {
      rangeFault(name, "Zero value not allowed here", parameter, fallback);
    }
  };
  // `asRead` keeps a value that failed its test (the raster lists count with it).
  auto readCount = [&](const std::string& name, Parameter<int>& parameter, const std::string& error,
                       const char* contextText, int* asRead = nullptr) {
    const XmlNode* element = getChild(node, name.c_str());
    if (element == nullptr) return;
    int value = 0;
    if (!parseInteger(element, value)) {
      readContext(name);
      return;
    }
    // Stored before the range test, so a count of 0 or -2 is handed back although the parameter
    // itself keeps its default.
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
  // An absent flag keeps its preset and is not marked as defined.
  auto readFlag = [&](const std::string& name, Parameter<bool>& parameter) {
    const XmlNode* element = getChild(node, name.c_str());
    if (element == nullptr) return;
    bool value = false;
    if (!parseBoolean(element, value)) {
      readContext(name);
    } else {
      parameter.value = value;
      parameter.defined = true;
    }
  };

  // In these names x and y mean the grammar's first and second angle, whatever letters it uses.
  // The braces set the value and leave defined false.
  Parameter<double> xAngle{0.0}, yAngle{0.0}, zAngle{0.0};
  Parameter<int> xPoints{1}, yPoints{1}, numberOfLines{1}, scansPerLine{1};
  Parameter<double> xStart{0.0}, yStart{0.0};
  // The inner braces make a vector of one element, so an absent list reaches the setter as a
  // single value that holds for the whole raster.
  Parameter<std::vector<double>> xDelta{{0.0}}, yDelta{{0.0}}, pointSlewTime{{60.0}}, dwellTime{{60.0}};
  Parameter<double> lineSlewTime{60.0};
  Parameter<LineAxis> lineAxis{LineAxis::Y_AXIS};
  Parameter<bool> keepLineDir{false}, keepScanDir{false};
  Parameter<double> scanDelta{0.0}, lineDelta{0.0}, scanTime{60.0}, scanSpeed{0.0};
  Parameter<double> scanSlewTime{60.0}, borderSlewTime{60.0};
  double startTime = 0.0;

  // The readers below run whatever the kind is. A child that is absent leaves its preset alone,
  // and the switch at the end picks the parameters its pattern needs.
  readReal(named("1Angle"), UNIT_ANGLE, xAngle);
  readReal(named("2Angle"), UNIT_ANGLE, yAngle);
  if (grammar.hasZAxis) readReal("zAngle", UNIT_ANGLE, zAngle);
  if (const XmlNode* start = getChild(node, "startTime")) {
    // The grammar supplies the time reader. One outcome ends the whole reading at once, another
    // only records a fault so that the remaining children are still examined.
    const StartTimeRead_e read = grammar.readStartTime(start, startTime);
    if (read == START_TIME_STOPS) return false;
    if (read == START_TIME_FAILED) failed = true;
  }

  // Both start at 1, so an absent or unreadable count acts as a neutral factor in the product
  // below.
  int xPointsRead = 1;
  int yPointsRead = 1;
  readCount(named("1Points"), xPoints, "Invalid " + named("1Points") + " value, must be greater than zero", nullptr,
            &xPointsRead);
  readCount(named("2Points"), yPoints, "Invalid " + named("2Points") + " value, must be greater than zero", nullptr,
            &yPointsRead);
  readReal(named("1Start"), UNIT_ANGLE, xStart);
  readReal(named("2Start"), UNIT_ANGLE, yStart);
  // A raster value given once, or per point where the grammar has lists.
  const long long points = static_cast<long long>(xPointsRead) * yPointsRead;
  auto readPointValues = [&](const std::string& name, UnitType_e unitType, Parameter<std::vector<double>>& parameter,
                             bool duration) {
    if (!grammar.listsPerPoint) {
      // The preset's one element becomes the default of a plain parameter, which the single-value
      // readers can restore after a fault. The result is wrapped in a vector again, so both
      // grammars feed the setter the same type.
      Parameter<double> single{parameter.value.front()};
      if (duration) {
        readDuration(name, single, false);
      } else {
        readReal(name, unitType, single);
      }
      parameter = {{single.value}, single.defined};
      return;
    }
    const XmlNode* element = getChild(node, name.c_str());
    if (element == nullptr) return;
    int count = 0;
    double* values = nullptr;
    if (!parseRealList(element, unitType, count, values)) {
      context("When parsing " + name + " parameter values");
      failed = true;
      return;
    }
    // Takes over the array the parser allocated, so that each return below frees it.
    const std::unique_ptr<double[]> list(values);
    const int valueLine = traceLine(element, true);
    // Tested against the counts as read, so a count that was itself refused does not bring the
    // default of 1 into this comparison.
    if (count != 1 && count != points) {
      errorAt("Incompatible number of " + name + " values", valueLine);
      context("Must be one or the same number as for " + named("1Points") + " times " + named("2Points"));
      failed = true;
      return;
    }
    bool negative = false;
    bool zero = false;
    // The duration flag is part of the loop condition, so angle steps skip the sign test and may
    // be negative or zero.
    for (int i = 0; duration && i < count; ++i) {
      negative = negative || list[i] < 0.0;
      zero = zero || (list[i] >= 0.0 && list[i] < ZERO_DURATION_MARGIN);
    }
    if (negative || zero) {
      errorAt("Invalid " + name + " parameter value", valueLine);
      // A list can hold both faults, for example -5 and 0, and then both contexts are added to the
      // one error.
      if (negative) context("Negative value not allowed here");
      if (zero) context("Zero value not allowed here");
      failed = true;
      return;
    }
    parameter = {std::vector<double>(list.get(), list.get() + count), true};
  };
  readPointValues(named("1Delta"), UNIT_ANGLE, xDelta, false);
  readPointValues(named("2Delta"), UNIT_ANGLE, yDelta, false);
  readPointValues("pointSlewTime", UNIT_DELTA_TIME, pointSlewTime, true);
  readDuration("lineSlewTime", lineSlewTime, false);
  readPointValues("dwellTime", UNIT_DELTA_TIME, dwellTime, true);
  if (const XmlNode* element = getChild(node, "lineAxis")) {
    std::string text;
    if (!parseString(element, text)) {
      readContext("lineAxis");
    } else if (elementValueIs(text, named("1").c_str()) || elementValueIs(text, named("2").c_str())) {
      // The text is matched against the grammar's letters: with x and y, "x" gives X_AXIS and "y"
      // gives Y_AXIS. The enumerator thus stands for the first or second angle.
      lineAxis = {elementValueIs(text, named("1").c_str()) ? LineAxis::X_AXIS : LineAxis::Y_AXIS, true};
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
  // Zero is accepted for the scan time, unlike for the line slew and dwell times.
  readDuration("scanTime", scanTime, true);
  // The range test runs only if a speed was read; without one the value stays 0 and undefined.
  if (readReal("scanSpeed", UNIT_ANGULAR_VELOCITY, scanSpeed) && scanSpeed.value < 0.0) {
    rangeFault("scanSpeed", "Negative value not allowed here", scanSpeed, 0.0);
  }
  // A scan given by its speed has no scan time of its own.
  if (scanSpeed.defined && scanSpeed.value != 0.0 && !scanTime.defined) scanTime.value = 0.0;
  // Where the slew depends on the number of scans, zero is let through here and judged below, once
  // that number is known. A negative value is refused here in either case.
  readDuration("scanSlewTime", scanSlewTime, grammar.scanSlewNeedsScans);
  if (grammar.scanSlewNeedsScans) {
    // Without two scans in a line there is no slew between scans.
    if (!scansPerLine.defined || scansPerLine.value < 2) {
      // A slew time that was given is dropped as well. With one scan per line, a scanSlewTime of 0
      // turns into an undefined 60 without a fault, while with three scans the same 0 is reported.
      scanSlewTime = {60.0, false};
    } else if (scanSlewTime.defined && scanSlewTime.value < ZERO_DURATION_MARGIN) {
      rangeFault("scanSlewTime", "Zero value not allowed here", scanSlewTime, 60.0);
    }
  }
  readDuration("borderSlewTime", borderSlewTime, grammar.borderSlewMayBeZero);
  readFlag("keepScanDir", keepScanDir);

  // The custom profile: lists of one common length n.
  ListParameter deltaTimes;
  // The default profile has two points, so a request without deltaTimes may still give angle and
  // rate lists of two values.
  deltaTimes.values.reset(new double[2]{0.0, 60.0});
  deltaTimes.count = 2;
  if (const XmlNode* element = getChild(node, "deltaTimes")) {
    int count = 0;
    double* values = nullptr;
    if (!parseDeltaTimesList(element, count, values)) {
      context("When parsing deltaTimes parameter values");
      failed = true;
    } else {
      // Owns the parsed array during the checks; it is freed unless it is moved into deltaTimes
      // below.
      std::unique_ptr<double[]> list(values);
      bool negative = false;
      bool zero = false;
      for (int i = 0; i < count; ++i) {
        negative = negative || list[i] < 0.0;
        // The first entry may be zero, the later ones may not: 0, 30, 30 passes, while 0, 0, 30 is
        // reported.
        zero = zero || (i > 0 && list[i] >= 0.0 && list[i] < ZERO_DURATION_MARGIN);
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
  // Taken after deltaTimes has been settled, because the lists below are sized and checked by it.
  // If deltaTimes is absent or was refused, n is 2.
  const int n = deltaTimes.count;
  // The order here fixes the meaning of the profile entries: index 0 to 5 is passed to the custom
  // setter by position, so the two must change together.
  const struct {
    std::string name;
    UnitType_e unitType;
  } lists[] = {{named("1Angles"), UNIT_ANGLE}, {named("1Rates"), UNIT_ANGULAR_VELOCITY},
               {named("2Angles"), UNIT_ANGLE}, {named("2Rates"), UNIT_ANGULAR_VELOCITY},
               {"zAngles", UNIT_ANGLE},        {"zRates", UNIT_ANGULAR_VELOCITY}};
  // The Z lists come last so that a grammar without a Z axis can simply stop after four.
  const int nrOfLists = grammar.hasZAxis ? 6 : 4;
  ListParameter profile[6];
  for (int k = 0; k < nrOfLists; ++k) {
    // Filled before the element is looked up, so a list the request leaves out reaches the setter
    // as n zeros.
    profile[k].fill(n, 0.0);
    const XmlNode* element = getChild(node, lists[k].name.c_str());
    if (element == nullptr) continue;
    int count = 0;
    double* values = nullptr;
    if (!parseRealList(element, lists[k].unitType, count, values)) {
      context("When parsing " + lists[k].name + " parameter values");
      failed = true;
      continue;
    }
    std::unique_ptr<double[]> list(values);
    // The setter gets one length for the whole profile, so a shorter list would be read past its
    // end.
    if (count != n) {
      errorAt("Incompatible number of " + lists[k].name + " values", traceLine(element, true));
      context("Must be the same number as for deltaTimes");
      failed = true;
      continue;
    }
    profile[k].values = std::move(list);
    profile[k].defined = true;
  }
  // From here on the definition is changed; with any recorded fault it stays as it was.
  if (failed) return false;

  bool set = false;
  switch (kind) {
    case FIXED:
      // Without a Z axis the third angle is still passed, as an undefined 0.0.
      set = definition.setFixedOffsetAngles(xAngle.value, yAngle.value, zAngle.value);
      if (set) definition.setFixedParamsDefined(xAngle.defined, yAngle.defined, zAngle.defined);
      break;
    case RASTER:
      set = definition.setRasterOffsetAngles(startTime, xPoints.value, yPoints.value, xStart.value, yStart.value,
                                             xDelta.value, yDelta.value, pointSlewTime.value, lineSlewTime.value,
                                             dwellTime.value, lineAxis.value, keepLineDir.value);
      if (set) {
        // The flags follow only after the setter has accepted the values, in the same order as the
        // values themselves.
        definition.setRasterParamsDefined(xPoints.defined, yPoints.defined, xStart.defined, yStart.defined,
                                          xDelta.defined, yDelta.defined, pointSlewTime.defined,
                                          lineSlewTime.defined, dwellTime.defined, lineAxis.defined,
                                          keepLineDir.defined);
      }
      break;
    case SCAN:
      // The scan shares the start angles, line slew time, line axis and keepLineDir with the
      // raster, so a change in how these are read affects both patterns.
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
    // Stands for CUSTOM, since kind lies between 0 and 3 at this point.
    default:
      // Without a Z axis entries 4 and 5 were not filled, so the last two pointers are null.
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
  // Reached when the values were readable one by one but the block refused them together; the
  // position named is that of the "ref" attribute.
  if (!set) infoAt(kSetterContexts[kind], traceLine(refAttribute, true));
  return set;
}

}  // namespace sims
