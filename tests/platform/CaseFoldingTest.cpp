// The case folding a drive that folds case compares names by: Unicode's
// simple folding, one letter for one, the expected letters read from the
// Unicode code charts (not from the table the build generates).
#include "platform/CaseFolding.h"
#include "platform/Utf8Codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CaseFolding, EachLetterFoldsToTheOneLetterUnicodeFoldsItTo) {
  struct Case {
    char32_t letter;
    char32_t folded;
    const char* what;
  };
  const Case cases[] = {
      {U'A', U'a', "ASCII capital"},
      {U'z', U'z', "ASCII small"},
      {U'7', U'7', "a digit"},
      {U'[', U'[', "the code after Z"},
      {U'@', U'@', "the code before A"},
      {0x00C9, 0x00E9, "E with acute"},
      {0x00E9, 0x00E9, "e with acute"},
      {0x00DF, 0x00DF, "sharp s: ss is a full fold, not a simple one"},
      {0x1E9E, 0x00DF, "capital sharp s"},
      {0x03A3, 0x03C3, "Greek capital sigma"},
      {0x03C2, 0x03C3, "Greek final sigma"},
      {0x03C3, 0x03C3, "Greek small sigma"},
      {0x042F, 0x044F, "Cyrillic capital ya"},
      {0x0401, 0x0451, "Cyrillic capital io"},
      {0x0130, 0x0130, "I with dot above: its folds are Turkic or full only"},
      {0x0131, 0x0131, "dotless i"},
      {0x01C5, 0x01C6, "title-case dz with caron"},
      {0x0138, 0x0138, "kra, a letter with no fold"},
      {0x4E2D, 0x4E2D, "a CJK ideograph"},
      {0x10400, 0x10428, "Deseret capital long i, beyond the first plane"},
  };
  for (const Case& c : cases) {
    std::string letter;
    std::string folded;
    qent::appendUtf8(letter, c.letter);
    qent::appendUtf8(folded, c.folded);
    EXPECT_EQ(qent::foldedCase(letter), folded) << c.what;
  }
}

TEST(CaseFolding, ANameFoldsLetterByLetterAndBytesThatAreNotUtf8StayAsTheyAre) {
  struct Case {
    std::string name;
    std::string folded;
    const char* what;
  };
  const Case cases[] = {
      {"PLAN\xC3\x89.ITL", "plan\xC3\xA9.itl", "a timeline's name in capitals"},
      {"DONN\xC3\x89""ES_\xC3\x89.CSV", "donn\xC3\xA9""es_\xC3\xA9.csv", "two letters outside ASCII"},
      {"\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1\xCF\x82", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1\xCF\x83",
       "both Greek sigmas to the small one"},
      {"Stra\xC3\x9F" "e", "stra\xC3\x9F" "e", "sharp s kept, not made ss"},
      {"\xD0\x94\xD0\x90\xD0\x9D\xD0\x9D\xD0\xAB", "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B", "Cyrillic"},
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "four bytes"},
      {"A\xC3", "a\xC3", "a character cut short at the end"},
      {"\xC3(B", "\xC3(b", "a lead byte without its continuation"},
      {"\xC1\x81", "\xC1\x81", "an overlong A, which is no A"},
      {"\xE0\x81\x81", "\xE0\x81\x81", "an overlong A in three bytes"},
      {"\xED\xA0\x80Z", "\xED\xA0\x80z", "a surrogate"},
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80", "beyond U+10FFFF"},
      {"\x80Q", "\x80q", "a lone continuation byte"},
      {std::string("A\0B", 3), std::string("a\0b", 3), "a NUL byte"},
      {"", "", "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(qent::foldedCase(c.name), c.folded) << c.what;
}

}  // namespace
