#pragma once

#include <map>
#include <string>
#include <vector>

// Test doubles of the part of the executor's resource side not yet built
// (the memory stages, field-of-view states, constraints, transfers and deletions,
// FTS volumes, overflows, initial files): each records the call with its arguments;
// constraints are real enough to be looked up and evaluated to the violation a
// test sets.
namespace te_test {

struct ResourceSide {
  std::vector<std::string> calls;                // "TEDeleteData 0 1 2048", ...
  std::map<std::string, int> violation;          // constraint label -> result of TECheckIfViolated
  int fovChecks = 0;
};

ResourceSide& resourceSide();
void resetResourceSide();
// The calls whose text starts with the prefix.
std::vector<std::string> callsOf(const std::string& prefix);

}  // namespace te_test
