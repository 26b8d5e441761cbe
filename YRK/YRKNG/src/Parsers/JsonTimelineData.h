#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The in-memory JSON instrument timeline: what the JSON timeline reader fills
// and the JSON timeline writer serialises. Plain values that own their texts.
namespace yrkng {
namespace json_timeline {

struct ValidityRange {
  std::string start_time;
  std::string end_time;
};

// Versions and references of the producing run; stored, never acted on.
struct Configuration_s {
  std::string json_schema;
  std::string itl_version;
  std::string qent_session_file;
  std::string qent_version;
  std::string mib_version;
  std::string yrk_version;
  std::string evt_fct;
  std::string evt_fdy;
  std::string evt_soc;
};

struct Header_s {
  std::string filename;
  std::string creation_date;
  std::string author;
  std::optional<ValidityRange> validity_range;
  std::optional<Configuration_s> configuration;
};

// A time relative to an event occurrence; counter -1 when no count is given.
struct EventTime_s {
  std::string name;
  int32_t counter = -1;
  std::string delta_time;
};

struct ProfileValue_s {
  std::string time;
  double value = 0.0;
};

struct Profile_s {
  std::string name;
  std::string unit;
  std::vector<ProfileValue_s> values;
};

// An absolute time text, or an event-relative time.
typedef std::variant<std::string, EventTime_s> TimeValue_t;

struct TimelineEntry_s {
  std::string id;
  std::string type;
  std::string unit;
  std::string stack;
  TimeValue_t start_time;
  TimeValue_t end_time;
  std::vector<std::string> target;
  std::string mode;
  std::map<std::string, std::string> parameters;
  Profile_s data_rate_profile;
  Profile_s data_volume_profile;
  Profile_s power_profile;
  std::string description;
  std::string scheduling_rules;
  std::string comment;
};

struct JSONData_t {
  Header_s header;
  std::vector<TimelineEntry_s> timeline;
};

}  // namespace json_timeline
}  // namespace yrkng
