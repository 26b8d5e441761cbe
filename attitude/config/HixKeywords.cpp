#include "attitude/config/HixKeywords.h"

#include "attitude/config/ParameterKeys.h"

namespace utils {
namespace hixUtils {

using namespace sims::ConfigDefinitions;
using namespace sims::MessageDefinitions;
using namespace sims::AttitudeDefinitions;

namespace {

std::map<std::string, HIXShellParameterDef_s> buildParamIdsMap() {
  std::map<std::string, HIXShellParameterDef_s> table;
  for (const ParameterKey_s& entry : kParameterKeys) {
    table[entry.key] = {entry.id, ParameterInfoListData[entry.id].type, entry.key, entry.defaultValue};
  }
  table["PID_TOTAL"] = {PID_TOTAL, PT_BOOL, "PID_TOTAL", "false"};
  return table;
}

// Built on first use, so the tables exist before any caller reads them.
const std::map<std::string, HIXShellParameterDef_s>& paramIdsMap() {
  static const std::map<std::string, HIXShellParameterDef_s> table = buildParamIdsMap();
  return table;
}

const std::map<std::string, ParameterType_e>& paramTypesMap() {
  static const std::map<std::string, ParameterType_e> table = {
      {"PT_BOOL", PT_BOOL},         {"PT_INT", PT_INT},           {"PT_DOUBLE", PT_DOUBLE},
      {"PT_STRING", PT_STRING},     {"PT_SEVERITY", PT_SEVERITY}, {"PT_SLEWFIT", PT_SLEWFIT},
      {"PT_SLEWPATH", PT_SLEWPATH}, {"PT_VEC3", PT_VEC3},         {"PT_MAT33", PT_MAT33},
      {"PT_VECRW", PT_VECRW},       {"PT_MATRW", PT_MATRW},       {"PT_MASK", PT_MASK},
      {"PT_TOTAL", PT_TOTAL}};
  return table;
}

const std::map<std::string, MessageSeverity_e>& messageSeverityMap() {
  static const std::map<std::string, MessageSeverity_e> table = {
      {"MS_NONE", MS_NONE},       {"MS_DEBUG", MS_DEBUG}, {"MS_INFO", MS_INFO},
      {"MS_WARNING", MS_WARNING}, {"MS_ERROR", MS_ERROR}, {"MS_FATAL", MS_FATAL}};
  return table;
}

const std::map<std::string, SlewFit_e>& slewFitMap() {
  static const std::map<std::string, SlewFit_e> table = {{"1SEGMENT", SF_1SEGMENT}, {"3SEGMENT", SF_3SEGMENT}};
  return table;
}

const std::map<std::string, SlewPath_e>& slewPathMap() {
  static const std::map<std::string, SlewPath_e> table = {
      {"SUNLINEMX", SP_SUN_LINE_MX},
      {"SUNLINEPX", SP_SUN_LINE_PX},
      {"EIGENAXIS", SP_EIGEN_AXIS},
      {"SUNLINEXY_MY", SP_SUN_LINE_XY_MX},
      {"NORMAL TO X AVOID +Y", SP_NORMAL_TO_X_AVOID_PY},
      {"NORMAL TO X AVOID -Y", SP_NORMAL_TO_X_AVOID_MY},
      {"NORMAL TO X AVOID +Z", SP_NORMAL_TO_X_AVOID_PZ},
      {"NORMAL TO X AVOID -Z", SP_NORMAL_TO_X_AVOID_MZ},
      {"NORMAL TO Y AVOID +X", SP_NORMAL_TO_Y_AVOID_PX},
      {"NORMAL TO Y AVOID -X", SP_NORMAL_TO_Y_AVOID_MX},
      {"NORMAL TO Y AVOID +Z", SP_NORMAL_TO_Y_AVOID_PZ},
      {"NORMAL TO Y AVOID -Z", SP_NORMAL_TO_Y_AVOID_MZ},
      {"NORMAL TO Z AVOID +X", SP_NORMAL_TO_Z_AVOID_PX},
      {"NORMAL TO Z AVOID -X", SP_NORMAL_TO_Z_AVOID_MX},
      {"NORMAL TO Z AVOID +Y", SP_NORMAL_TO_Z_AVOID_PY},
      {"NORMAL TO Z AVOID -Y", SP_NORMAL_TO_Z_AVOID_MY},
      {"NADIR +X", SP_NADIR_PX},
      {"NADIR -X", SP_NADIR_MX},
      {"NADIR +Y", SP_NADIR_PY},
      {"NADIR -Y", SP_NADIR_MY},
      {"NADIR +Z", SP_NADIR_PZ},
      {"NADIR -Z", SP_NADIR_MZ},
      {"CONSTANT ROLL", SP_CONSTANT_ROLL},
      {"EIGENAXIS2", SP_EIGEN_AXIS2}};
  return table;
}

const std::map<std::string, int32_t>& refBodyMap() {
  static const std::map<std::string, int32_t> table = {
      {"SUN", 0},     {"MOON", 1},   {"MERCURY", 2}, {"VENUS", 3},   {"EARTH", 4},  {"MARS", 5},
      {"JUPITER", 6}, {"SATURN", 7}, {"URANUS", 8},  {"NEPTUNE", 9}, {"PLUTO", 10}, {"BARY", 11}};
  return table;
}

const std::map<std::string, int32_t>& frameTypeMap() {
  static const std::map<std::string, int32_t> table = {{"ECL", 1}, {"EME", 2}, {"CBE", 3}, {"SBF", 4}};
  return table;
}

const std::map<std::string, Mission_e>& missionMap() {
  static const std::map<std::string, Mission_e> table = {
      {"GENERIC", MISSION_GENERIC}, {"QYRANTE", MISSION_QYRANTE}, {"TAQUOLE", MISSION_TAQUOLE}, {"ZORIX", MISSION_ZORIX}};
  return table;
}

const std::map<std::string, ProfileOption_e>& profileOptionsMap() {
  static const std::map<std::string, ProfileOption_e> table = {{"NONE", PO_NONE}, {"SLEW", PO_SLEW}, {"ALL", PO_ALL}};
  return table;
}

const std::map<std::string, int32_t>& checkingStatusMap() {
  static const std::map<std::string, int32_t> table = {{"NOT_CHECKED", 0}, {"CHECKED_OK", 1}, {"CHECKED_ERROR", 2}};
  return table;
}

const std::map<std::string, RelPosition_e>& relPositionMap() {
  static const std::map<std::string, RelPosition_e> table = {
      {"ALONE", RP_ALONE}, {"AFTER", RP_AFTER}, {"BEFORE", RP_BEFORE}, {"BETWEEN", RP_BETWEEN}};
  return table;
}

const std::map<std::string, RelFitting_e>& relFittingMap() {
  static const std::map<std::string, RelFitting_e> table = {
      {"FIXED", RF_FIXED},           {"SLIDE_EARLY", RF_SLIDE_EARLY},     {"SLIDE_LATE", RF_SLIDE_LATE},
      {"STRETCH_EARLY", RF_STRETCH_EARLY}, {"STRETCH_LATE", RF_STRETCH_LATE}, {"STRETCH_BOTH", RF_STRETCH_BOTH}};
  return table;
}

template <class Code>
std::unique_ptr<Code> newCode(const std::map<std::string, Code>& table, const std::string& text) {
  auto it = table.find(text);
  return it == table.end() ? nullptr : std::make_unique<Code>(it->second);
}

template <class Code>
std::string keywordOf(const std::map<std::string, Code>& table, Code code) {
  for (const auto& [keyword, value] : table) {
    if (value == code) return keyword;
  }
  return "";
}

}  // namespace

std::map<std::string, HIXShellParameterDef_s> getParameters() { return paramIdsMap(); }

std::optional<ParameterID_e> strToParamID(const std::string& key) {
  auto it = paramIdsMap().find(key);
  if (it == paramIdsMap().end()) return std::nullopt;
  return it->second.id;
}

std::optional<ParameterType_e> strToParamType(const std::string& keyword) {
  auto it = paramTypesMap().find(keyword);
  if (it == paramTypesMap().end()) return std::nullopt;
  return it->second;
}

std::unique_ptr<MessageSeverity_e> strToMessageSeverity(const std::string& text) {
  return newCode(messageSeverityMap(), text);
}
std::unique_ptr<SlewFit_e> strToSlewFit(const std::string& text) { return newCode(slewFitMap(), text); }
std::unique_ptr<SlewPath_e> strToSlewPath(const std::string& text) { return newCode(slewPathMap(), text); }
std::unique_ptr<Mission_e> strToMission(const std::string& text) { return newCode(missionMap(), text); }
std::unique_ptr<ProfileOption_e> strToProfileOption(const std::string& text) {
  return newCode(profileOptionsMap(), text);
}
std::unique_ptr<RelPosition_e> strToRelPosition(const std::string& text) { return newCode(relPositionMap(), text); }
std::unique_ptr<RelFitting_e> strToRelFitting(const std::string& text) { return newCode(relFittingMap(), text); }

int32_t strToRefBody(const std::string& text) {
  auto it = refBodyMap().find(text);
  return it == refBodyMap().end() ? -1 : it->second;
}

int32_t strToFrameType(const std::string& text) {
  auto it = frameTypeMap().find(text);
  return it == frameTypeMap().end() ? -1 : it->second;
}

std::string messageSeverityToStr(MessageSeverity_e severity) { return keywordOf(messageSeverityMap(), severity); }
std::string checkingStatusToStr(int32_t status) { return keywordOf(checkingStatusMap(), status); }

}  // namespace hixUtils
}  // namespace utils
