#pragma once

#include "attitude/config/ConfigDefinitions.h"

namespace utils {
namespace hixUtils {

// Key text and default value text of one parameter.
struct ParameterKey_s {
  sims::ConfigDefinitions::ParameterID_e id;
  const char* key;
  const char* defaultValue;
};

extern const ParameterKey_s kParameterKeys[sims::ConfigDefinitions::PID_TOTAL];

}  // namespace hixUtils
}  // namespace utils
