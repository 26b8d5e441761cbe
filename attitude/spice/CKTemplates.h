#pragma once

#include <string>

namespace sims {

// The built-in comment templates of the three kernel kinds, with their
// angle-bracket placeholders (filled by CKMetadata::build).
namespace CKTemplates {

const std::string& spacecraft();
const std::string& mediumGainAntenna();
const std::string& solarArrays();

}  // namespace CKTemplates

}  // namespace sims
