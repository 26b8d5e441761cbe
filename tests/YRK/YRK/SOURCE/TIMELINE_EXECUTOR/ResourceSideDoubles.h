#pragma once

#include <string>
#include <vector>

// Test doubles of the part of the executor's resource side not yet built (the
// per-step resource computation): each counts or records its calls.
namespace te_test {

struct ResourceSide {
  std::vector<std::string> calls;  // "TECheckProfileAction SCAN", ...
  int computeResources = 0;
};

ResourceSide& resourceSide();
void resetResourceSide();
// The calls whose text starts with the prefix.
std::vector<std::string> callsOf(const std::string& prefix);

}  // namespace te_test
