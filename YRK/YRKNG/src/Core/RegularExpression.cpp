#include "YRK/YRKNG/src/Core/RegularExpression.h"

#include <iostream>
#include <locale>

#if defined(__GNUC__) && !defined(__clang__)
// GCC reports members of the standard library's own regex automaton as maybe
// uninitialised when the sanitizers instrument it; the warning is about
// library code, not ours.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include "platform/StandardStreams.h"

namespace yrkng {

std::string RegularExpressionMatch::captured(int n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= texts_.size()) return "";
  return texts_[static_cast<std::size_t>(n)];
}

RegularExpressionMatch RegularExpression::match(const std::string& text) {
  std::vector<std::string> texts;
  try {
    // Letters and their cases as the classic locale has them, whatever the
    // global C++ locale of the host.
    std::regex expression;
    expression.imbue(std::locale::classic());
    expression.assign(pattern_, std::regex::ECMAScript | std::regex::icase);
    std::smatch found;
    if (std::regex_search(text, found, expression))
      for (const auto& group : found) texts.push_back(group.matched ? group.str() : std::string());
    captureCount_ = static_cast<int>(texts.size());
  } catch (const std::regex_error& error) {
    qent::standardError() << "Syntax error in regular expression: " << error.what() << std::endl;
  }
  return RegularExpressionMatch(texts);
}

}  // namespace yrkng
