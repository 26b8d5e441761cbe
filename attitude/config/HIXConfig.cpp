/*
 * Converts configuration text into typed values as each item is added, so bad text is reported at
 * once and the getters need no parsing. Integration values and parameters are stored under
 * upper-cased ids, while objects and frames use the parser name with its letter case kept. Each
 * value is converted completely before its map is touched, so an item that throws neither adds a
 * key nor damages an earlier value. The list getters copy the maps in key order, not in the order
 * of adding.
 */
#include "attitude/config/HIXConfig.h"

#include "attitude/config/FileUtils.h"
#include "attitude/config/HixKeywords.h"
#include "attitude/config/ParseUtils.h"
#include "attitude/config/StringUtils.h"

#include <cstring>
#include <stdexcept>

namespace hixconfig {

using namespace sims::ConfigDefinitions;
using sims::StringUtils;

namespace {

// Stands for the configuration's base path in integration values of type STRING; other values are
// not searched for it.
const char* const kBasePathMarker = "@BASE_PATH@";

// The comma-separated numbers of a vector, matrix or mask value, counted before
// any is converted.
std::vector<double> parseElements(const std::string& text, size_t expected, const std::string& dimensionsError) {
  // The count is checked first, so "1,2" for a three-element vector gives the dimensions error
  // even when a part is not a number.
  const std::vector<std::string> parts = StringUtils::splitString(text, ',');
  if (parts.size() != expected) throw std::runtime_error(dimensionsError);
  std::vector<double> elements;
  for (const std::string& part : parts) elements.push_back(utils::parse::parseDouble(part));
  return elements;
}

// The target must have room for all elements; callers ensure this by passing parseElements the
// exact count of the target.
void copyElements(const std::vector<double>& elements, double* out) {
  std::memcpy(out, elements.data(), elements.size() * sizeof(double));
}

// A null pointer means the keyword lookup found nothing. The code is copied out before the
// pointer, held by value, frees it.
template <class Code>
int32_t requireCode(std::unique_ptr<Code> code, const std::string& error) {
  if (!code) throw std::runtime_error(error);
  return static_cast<int32_t>(*code);
}

// Returns a reference into the map; the public getters copy from it. The error names the
// upper-cased key, not the id as the caller wrote it.
template <class Value>
const Value& findIntegrationValue(const std::map<std::string, Value>& values, const std::string& id,
                                  const char* kind) {
  const std::string key = StringUtils::toUpper(id);
  auto it = values.find(key);
  if (it == values.end()) throw std::runtime_error(std::string("Unknown ") + kind + " integration value: " + key);
  return it->second;
}

// Drops the keys and keeps the map's sorted order, so equal contents give equal lists whatever the
// order of adding.
template <class Record>
std::vector<Record> valuesOf(const std::map<std::string, Record>& records) {
  std::vector<Record> list;
  for (const auto& entry : records) list.push_back(entry.second);
  return list;
}

// The parser name is checked first because the other two messages use it to identify the item.
void requireNames(const std::string& kind, const std::string& parserName, const std::string& mnemonic,
                  const std::string& spiceName) {
  if (parserName.empty()) throw std::runtime_error("Empty parserName for environment " + kind);
  if (mnemonic.empty()) throw std::runtime_error("Empty mnemonic for environment " + kind + ": " + parserName);
  if (spiceName.empty()) throw std::runtime_error("Empty spiceName for environment " + kind + ": " + parserName);
}

}  // namespace

HIXConfig::HIXConfig(std::string configBasePath) : basePath(std::move(configBasePath)) {}

// Each type has its own map, so one id may hold a STRING and a BOOL side by side; only an item of
// the same type replaces an earlier one.
void HIXConfig::addIntegrationValue(const std::string& id, const std::string& type, const std::string& value) {
  const std::string key = StringUtils::toUpper(id);
  const std::string kind = StringUtils::toUpper(type);
  if (kind == "STRING") {
    std::string text = value;
    // With base path "/cfg", "@BASE_PATH@/a.txt" becomes "/cfg/a.txt" and is then resolved. The
    // whole value is treated as one path, so it should hold nothing else. Text without the marker
    // is stored unchanged, even if it is a path.
    if (StringUtils::contains(text, kBasePathMarker)) {
      text = sims::FileUtils::getPlatformValidPath(StringUtils::replace(text, kBasePathMarker, basePath));
    }
    integrationStringValues[key] = text;
  } else if (kind == "BOOL") {
    integrationBoolValues[key] = utils::parse::parseBool(value);
  } else if (kind == "DOUBLE") {
    integrationDoubleValues[key] = utils::parse::parseDouble(value);
  } else {
    throw std::runtime_error("Unknown Integration node type: " + kind + " for node id: " + key);
  }
}

// The id comes without its prefix: "abc" is looked up as "PID_ABC" but stored under "ABC". Both
// the id and the type must be known before the value is read.
void HIXConfig::addParameterValue(const std::string& id, const std::string& type, const std::string& value) {
  const std::string key = StringUtils::toUpper(id);
  const std::optional<ParameterID_e> parameterId = utils::hixUtils::strToParamID("PID_" + key);
  if (!parameterId) throw std::runtime_error("Unknown ParameterID_e for node id: " + key);
  const std::string typeKeyword = StringUtils::toUpper(type);
  const std::optional<ParameterType_e> parameterType = utils::hixUtils::strToParamType(typeKeyword);
  if (!parameterType) {
    throw std::runtime_error("Unknown ParameterType_e for node id: " + key + ", node type: " + typeKeyword);
  }
  ParameterValue_s record(*parameterId, *parameterType);
  setParameterValue(record, value, key);
  parameterValues[key] = record;
}

// Fills only the member that belongs to record.type, so readers must choose the member by type
// too. Severity, slew fit and slew path share intValue with plain integers.
void HIXConfig::setParameterValue(ParameterValue_s& record, const std::string& text, const std::string& nodeId) {
  const std::string context = " for node id: " + nodeId + ", node value: " + text;
  switch (record.type) {
    case PT_BOOL:
      record.boolValue = utils::parse::parseBool(text);
      break;
    case PT_INT:
      record.intValue = utils::parse::parseInt(text);
      break;
    case PT_DOUBLE:
      record.doubleValue = utils::parse::parseDouble(text);
      break;
    case PT_STRING:
      // The text must fit the value area with its terminator.
      if (text.size() > static_cast<size_t>(kMaxStringValueLength)) {
        throw std::runtime_error("PT_STRING value longer than " + std::to_string(kMaxStringValueLength) +
                                 " characters" + context);
      }
      // Zeroing the whole area first supplies the terminator, which the copy below leaves out, and
      // removes the tail of a longer earlier text.
      std::memset(record.stringValue, 0, sizeof record.stringValue);
      std::memcpy(record.stringValue, text.data(), text.size());
      break;
    case PT_SEVERITY:
      // Only severities get a prefix: "error" is looked up as "MS_ERROR", whereas the slew
      // keywords are just upper-cased.
      record.intValue = requireCode(utils::hixUtils::strToMessageSeverity("MS_" + StringUtils::toUpper(text)),
                                    "Unknown PT_SEVERITY value" + context);
      break;
    case PT_SLEWFIT:
      record.intValue =
          requireCode(utils::hixUtils::strToSlewFit(StringUtils::toUpper(text)), "Unknown PT_SLEWFIT value" + context);
      break;
    case PT_SLEWPATH:
      record.intValue = requireCode(utils::hixUtils::strToSlewPath(StringUtils::toUpper(text)),
                                    "Unknown PT_SLEWPATH value" + context);
      break;
    case PT_VEC3:
      copyElements(parseElements(text, 3, "Wrong VEC3 dimensions" + context), record.vec3Value);
      break;
    case PT_MAT33:
      // The numbers fill the matrix row by row, so the fourth one lands in [1][0].
      copyElements(parseElements(text, 9, "Wrong PT_MAT33 dimensions" + context), &record.mat33Value[0][0]);
      break;
    case PT_VECRW:
      copyElements(parseElements(text, 4, "Wrong PT_VECRW dimensions" + context), record.vecRwValue);
      break;
    case PT_MATRW:
      copyElements(parseElements(text, 12, "Wrong PT_MATRW dimensions" + context), &record.matRwValue[0][0]);
      break;
    case PT_MASK: {
      const std::vector<std::string> parts = StringUtils::splitString(text, ',');
      // A mask is a list of pairs: "0,10,20,30" gives {0, 10} and {20, 30}, while "0,10,20" is
      // refused.
      if (parts.size() < 2 || parts.size() % 2 != 0) throw std::runtime_error("Wrong PT_MASK dimensions" + context);
      // The expected count is the text's own, so the dimensions check cannot fail here and its
      // message stays empty.
      const std::vector<double> elements = parseElements(text, parts.size(), "");
      // Cleared only after all numbers were converted, so a reused record does not gather pairs
      // from two texts.
      record.maskValue.clear();
      for (size_t k = 0; k < elements.size(); k += 2) record.maskValue.push_back({elements[k], elements[k + 1]});
      break;
    }
    default:
      throw std::runtime_error("Wrong ParameterType_e defined for node id: " + nodeId);
  }
}

// Only empty names are refused here. Whether the mnemonic denotes a usable object is decided
// later, by HIXObject::getEnvObjType.
void HIXConfig::addObjectConfig(const std::string& parserName, const std::string& mnemonic,
                                const std::string& spiceName, bool bufferPos, double bufferPosTimeStep,
                                bool bufferVel, double bufferVelTimeStep, bool isTargetObj, bool isReferenceObj,
                                bool isBodyDefined, bool isBody, double gravity, const std::string& orbitingName,
                                const std::string& eclipseEvt, const std::string& penumbraEvt,
                                double penumbraFactor) {
  requireNames("object", parserName, mnemonic, spiceName);
  objects[parserName] = model::HIXObject(parserName, mnemonic, spiceName, bufferPos, bufferPosTimeStep, bufferVel,
                                         bufferVelTimeStep, isTargetObj, isReferenceObj, isBodyDefined, isBody,
                                         gravity, orbitingName, eclipseEvt, penumbraEvt, penumbraFactor);
}

void HIXConfig::addFrameConfig(const std::string& parserName, const std::string& mnemonic,
                               const std::string& spiceName, bool bufferAtt, double bufferAttTimeStep,
                               bool isReferenceFrame) {
  requireNames("frame", parserName, mnemonic, spiceName);
  frames[parserName] = model::HIXFrame(parserName, mnemonic, spiceName, bufferAtt, bufferAttTimeStep, isReferenceFrame);
}

// Looks in the bool map only, so an id stored as STRING or DOUBLE is not found.
bool HIXConfig::hasIntegrationBoolValue(const std::string& id) const {
  return integrationBoolValues.count(StringUtils::toUpper(id)) > 0;
}

bool HIXConfig::hasIntegrationStringValue(const std::string& id) const {
  return integrationStringValues.count(StringUtils::toUpper(id)) > 0;
}

bool HIXConfig::hasIntegrationDoubleValue(const std::string& id) const {
  return integrationDoubleValues.count(StringUtils::toUpper(id)) > 0;
}

// Throws for an absent id instead of returning a default; for an optional value, ask
// hasIntegrationBoolValue first.
bool HIXConfig::getIntegrationBoolValue(const std::string& id) const {
  return findIntegrationValue(integrationBoolValues, id, "bool");
}

std::string HIXConfig::getIntegrationStringValue(const std::string& id) const {
  return findIntegrationValue(integrationStringValues, id, "string");
}

double HIXConfig::getIntegrationDoubleValue(const std::string& id) const {
  return findIntegrationValue(integrationDoubleValues, id, "double");
}

// A copy: later additions do not show in it, and changing it leaves the configuration as it was.
std::map<std::string, ParameterValue_s> HIXConfig::getParameterValuesMap() const { return parameterValues; }

std::vector<ParameterValue_s> HIXConfig::getParameterValues() const { return valuesOf(parameterValues); }

// Objects added as "b", then "a" come back as "a", "b", so positions in this list follow the
// names.
std::vector<model::HIXObject> HIXConfig::getObjects() const { return valuesOf(objects); }

std::vector<model::HIXFrame> HIXConfig::getFrames() const { return valuesOf(frames); }

}  // namespace hixconfig
