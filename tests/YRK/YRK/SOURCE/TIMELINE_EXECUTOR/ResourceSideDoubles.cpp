/*
 * Counts calls of TEComputeResources in one ResourceSide shared by the whole test program; since
 * it outlives each test, counts and logged calls carry over until resetResourceSide runs.
 */
#include "ResourceSideDoubles.h"

#include <sstream>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"

namespace te_test {

ResourceSide& resourceSide() {
  static ResourceSide side;
  return side;
}

// Assigns in place, so references already taken from resourceSide() stay valid.
void resetResourceSide() { resourceSide() = ResourceSide(); }

std::vector<std::string> callsOf(const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& call : resourceSide().calls)
    if (call.rfind(prefix, 0) == 0) found.push_back(call);
  return found;
}

namespace {

template <typename... Args>
void record(const char* name, const Args&... args) {
  std::ostringstream text;
  text << name;
  ((text << ' ' << args), ...);
  resourceSide().calls.push_back(text.str());
}

}  // namespace
}  // namespace te_test

using te_test::record;

void TEComputeResources() { ++te_test::resourceSide().computeResources; }

