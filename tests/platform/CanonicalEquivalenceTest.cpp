// Names as macOS's own volumes (APFS, HFS+) compare them: canonically
// equivalent spellings are one name, and with case folded on a volume that
// ignores case. The expected decompositions are read from the Unicode code
// charts and worked by hand (Hangul by Unicode's arithmetic), not from the
// tables of the sources.
#include "platform/CanonicalEquivalence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CanonicalEquivalence, ACharacterDecomposesFullyWithItsMarksInTheOrderOfTheirClasses) {
  struct Case {
    std::string text;
    std::string decomposed;
    const char* what;
  };
  const Case cases[] = {
      {"plan.itl", "plan.itl", "ASCII stays"},
      {"\xC3\xA9", "e\xCC\x81", "e with acute to e and the combining acute"},
      // U+1EC7 is U+1EB9 (e with dot below) and the circumflex; U+1EB9 is e
      // and the dot below: two steps.
      {"\xE1\xBB\x87", "e\xCC\xA3\xCC\x82", "e with dot below and circumflex, decomposed twice"},
      // The circumflex (class 230) after the dot below (class 220).
      {"e\xCC\x82\xCC\xA3", "e\xCC\xA3\xCC\x82", "two marks of different classes put in order"},
      {"a\xCC\x81\xCC\x80", "a\xCC\x81\xCC\x80", "two marks of one class keep their order"},
      {"\xE2\x84\xAB", "A\xCC\x8A", "the Angstrom sign through A with ring above"},
      {"\xEA\xB0\x80", "\xE1\x84\x80\xE1\x85\xA1", "a Hangul syllable of two parts"},
      {"\xEA\xB0\x81", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "a Hangul syllable with a trailing consonant"},
      {"\xED\x9E\xA3", "\xE1\x84\x92\xE1\x85\xB5\xE1\x87\x82", "the last Hangul syllable"},
      {"\xEF\xAC\x81", "\xEF\xAC\x81", "a compatibility ligature is not decomposed"},
      {"\xF0\x9D\x85\x9E", "\xF0\x9D\x85\x97\xF0\x9D\x85\xA5", "a musical note beyond the first plane"},
      {"caf\xE9", "caf\xE9", "a Latin-1 byte that begins no UTF-8 character stays"},
      {"a\xCC\x82\xFF\xCC\xA3", "a\xCC\x82\xFF\xCC\xA3", "a byte that is not UTF-8 ends a run of marks"},
  };
  for (const Case& c : cases) EXPECT_EQ(qent::canonicalDecomposition(c.text), c.decomposed) << c.what;
}

TEST(CanonicalEquivalence, TwoSpellingsAreOneNameOnAMacosVolumeWhenEquivalentAndCaseAsTheVolumeHasIt) {
  struct Case {
    std::string one;
    std::string other;
    bool oneName;         // on a volume that keeps case apart
    bool oneNameFolding;  // on a volume that ignores case
    const char* what;
  };
  const Case cases[] = {
      {"r\xC3\xA9sum\xC3\xA9.json", "re\xCC\x81sume\xCC\x81.json", true, true, "e with acute, composed and decomposed"},
      {"R\xC3\x89SUM\xC3\x89.JSON", "re\xCC\x81sume\xCC\x81.json", false, true, "capitals against decomposed small"},
      {"PLAN.ITL", "plan.itl", false, true, "ASCII case"},
      {"\xE1\xBB\x87.csv", "e\xCC\x82\xCC\xA3.csv", true, true, "marks written in the other order"},
      {"a\xCC\x81\xCC\x80.csv", "a\xCC\x80\xCC\x81.csv", false, false, "two marks of one class swapped"},
      {"\xE2\x84\xAB.xml", "\xC3\x85.xml", true, true, "the Angstrom sign and A with ring above"},
      {"\xEA\xB0\x81.txt", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8.txt", true, true, "a Hangul syllable and its letters"},
      {"\xEF\xAC\x81le.csv", "file.csv", false, false, "a ligature is only compatibly equivalent"},
      {"\xC3\xA9.csv", "\xC3\xA8.csv", false, false, "two different accents"},
      {"caf\xE9.csv", "cafe\xCC\x81.csv", false, false, "a Latin-1 name is not the UTF-8 one"},
      // The combining iota subscript folds to the letter iota.
      {"\xCE\xB1\xCD\x85", "\xCE\xB1\xCE\xB9", false, true, "the iota subscript folded to iota"},
  };
  for (const Case& c : cases) {
    for (const bool folds : {false, true}) {
      const bool expected = folds ? c.oneNameFolding : c.oneName;
      EXPECT_EQ(qent::nameAsMacosVolumeCompares(c.one, folds) == qent::nameAsMacosVolumeCompares(c.other, folds),
                expected)
          << c.what << (folds ? " (the volume ignores case)" : " (the volume keeps case apart)");
    }
  }
}

}  // namespace
