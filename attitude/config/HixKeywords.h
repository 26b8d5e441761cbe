#pragma once

#include "attitude/config/AttitudeDefinitions.h"
#include "attitude/config/ConfigDefinitions.h"
#include "attitude/config/MessageDefinitions.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

// Keyword tables of the attitude configuration and the converters between
// keywords and codes. Lookups are exact: callers that accept any letter case
// upper-case the text first.
namespace utils {
namespace hixUtils {

struct HIXShellParameterDef_s {
  sims::ConfigDefinitions::ParameterID_e id;
  sims::ConfigDefinitions::ParameterType_e type;
  std::string name;
  std::string defaultValue;
};

// A copy of the key table: every parameter key plus "PID_TOTAL", in byte-wise key order.
std::map<std::string, HIXShellParameterDef_s> getParameters();

std::optional<sims::ConfigDefinitions::ParameterID_e> strToParamID(const std::string& key);
std::optional<sims::ConfigDefinitions::ParameterType_e> strToParamType(const std::string& keyword);

// Null when the text is no keyword of the table.
std::unique_ptr<sims::MessageDefinitions::MessageSeverity_e> strToMessageSeverity(const std::string& text);
std::unique_ptr<sims::ConfigDefinitions::SlewFit_e> strToSlewFit(const std::string& text);
std::unique_ptr<sims::ConfigDefinitions::SlewPath_e> strToSlewPath(const std::string& text);
std::unique_ptr<sims::ConfigDefinitions::Mission_e> strToMission(const std::string& text);
std::unique_ptr<sims::AttitudeDefinitions::ProfileOption_e> strToProfileOption(const std::string& text);
std::unique_ptr<sims::AttitudeDefinitions::RelPosition_e> strToRelPosition(const std::string& text);
std::unique_ptr<sims::AttitudeDefinitions::RelFitting_e> strToRelFitting(const std::string& text);

// -1 when the text is no keyword of the table.
int32_t strToRefBody(const std::string& text);
int32_t strToFrameType(const std::string& text);

// The empty text when no keyword has the code.
std::string messageSeverityToStr(sims::MessageDefinitions::MessageSeverity_e severity);
// Attitude-profile checking status: 0 not checked, 1 checked OK, 2 checked with error.
std::string checkingStatusToStr(int32_t status);

}  // namespace hixUtils
}  // namespace utils
