/*
 * Holds the severity and category codes and the message record of the attitude module.
 */
#pragma once

#include <cstdint>
#include <string>

namespace sims {
namespace MessageDefinitions {

// The numeric order carries meaning: the threshold test and the overall status compare these
// values, so a new level must fit its rank.
enum MessageSeverity_e : int32_t {
  MS_NONE = 0,
  MS_DEBUG = 1,
  MS_INFO = 2,
  MS_WARNING = 3,
  MS_ERROR = 4,
  MS_FATAL = 5
};

enum MessageCategory_e : int32_t { MC_NONE = 0, MC_USER = 1, MC_CONF = 2, MC_PROC = 3, MC_SYST = 4 };

// One buffered message of the attitude module.
struct Message_s {
  MessageSeverity_e severity = MS_NONE;
  MessageCategory_e category = MC_NONE;
  std::string text;
  bool hasTime = false;
  double time = 0.0;
  bool hasFileTrace = false;
  std::string fileTrace;
  bool hasLineTrace = false;
  int32_t lineTrace = 0;
};

}  // namespace MessageDefinitions
}  // namespace sims
