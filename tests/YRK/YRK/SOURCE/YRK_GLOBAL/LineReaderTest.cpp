// Pieces of physical lines as the keyword readers get them: a line with its
// line end, 1279 characters of a longer one, NUL bytes counted, the last line
// without a line end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"
#include "tests/support/TempDir.h"

namespace {

struct Piece {
  std::string text;
  bool full;
  bool holdsNul;
};

std::vector<Piece> piecesOf(const std::string& content) {
  const qent_test::ScratchFile scratch;
  FILE* file = scratch.stream();
  EXPECT_NE(file, nullptr);
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  std::vector<Piece> pieces;
  YRKLine_t line;
  while (YRKReadLine(file, &line))
    pieces.push_back({std::string(line.text, line.length), YRKLineIsFull(&line), YRKLineHoldsNul(&line)});
  EXPECT_EQ(line.length, 0u);
  EXPECT_EQ(line.text[0], '\0');
  return pieces;
}

TEST(LineReaderTest, PiecesEndAtTheLineEndAFullBufferOrTheFileEnd) {
  using namespace std::string_literals;
  const std::string x1279(1279, 'x');
  const std::string w1278(1278, 'w');
  const std::vector<Piece> expected = {
      {"ab\n", false, false},
      {"c\0d\r\n"s, false, true},
      {x1279, true, false},
      {"yz\n", false, false},
      {w1278 + "\n", true, false},  // 1279 characters with the line end: full, no rest
      {"\n", false, false},
      {"\0end"s, false, true},  // the last line, a NUL and no line end
  };
  const std::vector<Piece> pieces = piecesOf("ab\nc\0d\r\n"s + x1279 + "yz\n" + w1278 + "\n\n\0end"s);
  ASSERT_EQ(pieces.size(), expected.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].text, expected[i].text) << i;
    EXPECT_EQ(pieces[i].full, expected[i].full) << i;
    EXPECT_EQ(pieces[i].holdsNul, expected[i].holdsNul) << i;
  }
  const std::vector<Piece> lastNul = piecesOf("a\nb\0"s);
  ASSERT_EQ(lastNul.size(), 2u);
  EXPECT_EQ(lastNul[1].text, "b\0"s);
  EXPECT_TRUE(piecesOf("").empty());
}

}  // namespace
