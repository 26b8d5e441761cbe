#pragma once

// Included only by XML readers: it brings in the XML library.
#include <rapidxml_ns/rapidxml_ns.hpp>

namespace utils {
namespace xml {

// Refuses, with the XML library's own error (a rapidxml_ns::parse_error that
// points at the offending tag), a text whose elements nest deeper than the
// recursive parser can take. Comments, CDATA, declarations and processing
// instructions are skipped whole.
void checkNestingDepth(char* text);

}  // namespace xml
}  // namespace utils
