#include "inputfile/Environment.h"

#include "platform/Program.h"

namespace qent {

std::optional<std::string> environmentVariable(const std::string& name) {
  std::string value;
  if (platform::runsWithOthersRights() || !platform::environmentValue(name, value)) return std::nullopt;
  return value;
}

}  // namespace qent
