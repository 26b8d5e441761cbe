#include "platform/CanonicalEquivalence.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/CaseFolding.h"
#include "platform/FileStatus.h"
#include "platform/Utf8Codes.h"

namespace qent {

namespace {

// A character's canonical decomposition: one code (`second` 0) or two.
struct CanonicalDecomposition {
  char32_t code;
  char32_t first;
  char32_t second;
};

// The codes `first` to `last`, all of the combining class `combiningClass`.
struct CombiningClassRun {
  char32_t first;
  char32_t last;
  unsigned combiningClass;
};

#include "platform/CanonicalDecompositionTable.inc"

// The Hangul syllables: each is a leading consonant, a vowel and perhaps a
// trailing consonant, numbered in that order.
constexpr char32_t kSyllableBase = 0xAC00;
constexpr char32_t kLeadingBase = 0x1100;
constexpr char32_t kVowelBase = 0x1161;
constexpr char32_t kTrailingBase = 0x11A7;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailingCount = 28;
constexpr char32_t kSyllableCount = 19 * kVowelCount * kTrailingCount;

unsigned combiningClassOf(char32_t code) {
  const auto run = std::upper_bound(std::begin(kCombiningClasses), std::end(kCombiningClasses), code,
                                    [](char32_t wanted, const CombiningClassRun& each) { return wanted < each.first; });
  if (run == std::begin(kCombiningClasses)) return 0;
  const CombiningClassRun& found = *std::prev(run);
  return code <= found.last ? found.combiningClass : 0;
}

void appendDecomposed(char32_t code, std::vector<char32_t>& codes) {
  if (code >= kSyllableBase && code < kSyllableBase + kSyllableCount) {
    const char32_t index = code - kSyllableBase;
    codes.push_back(kLeadingBase + index / (kVowelCount * kTrailingCount));
    codes.push_back(kVowelBase + index % (kVowelCount * kTrailingCount) / kTrailingCount);
    if (index % kTrailingCount != 0) codes.push_back(kTrailingBase + index % kTrailingCount);
    return;
  }
  const auto found =
      std::lower_bound(std::begin(kCanonicalDecompositions), std::end(kCanonicalDecompositions), code,
                       [](const CanonicalDecomposition& each, char32_t wanted) { return each.code < wanted; });
  if (found == std::end(kCanonicalDecompositions) || found->code != code) {
    codes.push_back(code);
    return;
  }
  appendDecomposed(found->first, codes);
  if (found->second != 0) appendDecomposed(found->second, codes);
}

// Appends the characters of `codes`, each run of combining marks put in the
// order of their classes (a stable sort: marks of one class keep theirs).
void appendOrdered(std::vector<char32_t>& codes, std::string& text) {
  const auto byClass = [](char32_t one, char32_t other) { return combiningClassOf(one) < combiningClassOf(other); };
  for (auto at = codes.begin(); at != codes.end();) {
    if (combiningClassOf(*at) == 0) {
      appendUtf8(text, *at++);
      continue;
    }
    const auto end = std::find_if(at, codes.end(), [](char32_t code) { return combiningClassOf(code) == 0; });
    std::stable_sort(at, end, byClass);
    for (; at != end; ++at) appendUtf8(text, *at);
  }
  codes.clear();
}

}  // namespace

std::string canonicalDecomposition(const std::string& text) {
  std::string decomposed;
  decomposed.reserve(text.size());
  std::vector<char32_t> codes;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded character = decodedAt(text, at);
    if (character.length == 0) {
      appendOrdered(codes, decomposed);
      decomposed += text[at++];
      continue;
    }
    appendDecomposed(character.code, codes);
    at += character.length;
  }
  appendOrdered(codes, decomposed);
  return decomposed;
}

std::string nameAsMacosVolumeCompares(const std::string& name, bool foldsCase) {
  const std::string decomposed = canonicalDecomposition(name);
  // A fold may turn a mark into a letter (the combining iota subscript
  // U+0345 folds to "ι"), which ends a run of marks: the folded text is put
  // in order again.
  return foldsCase ? canonicalDecomposition(foldedCase(decomposed)) : decomposed;
}

bool platform::sameNameAs(NameComparison how, const std::string& one, const std::string& other) {
  if (one == other) return true;
  if (how == NameComparison::bytes) return false;
  const bool folds = how == NameComparison::canonicalFolded;
  return nameAsMacosVolumeCompares(one, folds) == nameAsMacosVolumeCompares(other, folds);
}

}  // namespace qent
