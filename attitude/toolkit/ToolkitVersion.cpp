#include "attitude/toolkit/ToolkitVersion.h"

#include "attitude/toolkit/CSpice.h"

namespace sims {

std::string toolkitVersion() { return tkvrsn_c("TOOLKIT"); }

bool isExpectedToolkit() { return toolkitVersion() == kExpectedToolkitVersion; }

}  // namespace sims
