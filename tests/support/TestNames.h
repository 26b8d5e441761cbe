#pragma once

#include <sstream>
#include <string>

namespace qent_test {

// A name GoogleTest takes for one case of a parameterised test, from a text
// that tells the case: letters and digits are kept, '-' becomes "minus" and
// '+' "plus", every other run of characters one '_' (none at either end);
// "empty" when nothing is left. "F10.3" gives "F10_3", "normal to X avoid -Y"
// gives "normal_to_X_avoid_minusY". A name longer than 60 characters keeps
// its first and its last words. A name of digits only ("007") reads as a
// case's index: give it a word ("text 007").
std::string caseName(const std::string& text);

// The values streamed one after another, separated by spaces, for caseName:
// words("phi", 0.3, "theta", -0.4) is "phi 0.3 theta -0.4 ", the case name
// "phi_0_3_theta_minus0_4".
template <typename... Values>
std::string words(const Values&... values) {
  std::ostringstream text;
  ((text << values << ' '), ...);
  return text.str();
}

// The text with its spaces, points and parentheses spelt out, for caseName
// where they tell cases apart: " (F10.3)" gives "space open F10 point 3 close".
std::string spelt(const std::string& text);

// An XML snippet without its closing tags, for caseName:
// "<eventCount>3</eventCount>" gives "<eventCount>3", the name "eventCount_3".
std::string withoutClosingTags(const std::string& xml);

// A name generator for INSTANTIATE_TEST_SUITE_P: each case is named by the
// text `describe` gives for its parameter, made a case name. The CTest names
// are then stable and readable (a case's index or a dump of its bytes says
// nothing); two cases with the same name stop the test program at its start.
template <typename Describe>
auto namedBy(Describe describe) {
  return [describe](const auto& info) { return caseName(describe(info.param)); };
}

}  // namespace qent_test
