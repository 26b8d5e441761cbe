#include "platform/CaseFolding.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/Utf8Codes.h"

namespace qent {

namespace {

struct CaseFoldingPair {
  char32_t code;
  char32_t folded;
};

#include "platform/CaseFoldingTable.inc"

// The letter `code` folded ("É" to "é", "Σ" and "ς" to "σ", "Я" to "я"), or
// `code` itself when it has no fold.
char32_t foldedLetter(char32_t code) {
  const auto found = std::lower_bound(std::begin(kCaseFoldings), std::end(kCaseFoldings), code,
                                      [](const CaseFoldingPair& pair, char32_t wanted) { return pair.code < wanted; });
  return found != std::end(kCaseFoldings) && found->code == code ? found->folded : code;
}

}  // namespace

std::string foldedCase(const std::string& text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded character = decodedAt(text, at);
    if (character.length == 0) {
      folded += text[at++];
      continue;
    }
    appendUtf8(folded, foldedLetter(character.code));
    at += character.length;
  }
  return folded;
}

}  // namespace qent
