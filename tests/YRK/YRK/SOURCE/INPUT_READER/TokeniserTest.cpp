// Logical lines into keyword and items: values, multi-strings, parameter lists,
// units and qualifiers, the PTR strict rules, and every refusal with its line.
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "tests/YRK/support/TrackedMemory.h"

namespace {

// Each test feeds single logical lines to IRAnalyseLine and compares the outcome as plain text.
// analyse sets up a file level and a trace entry, runs the tokeniser, copies the result into
// strings, then frees the structures and undoes the setup. Tests afterwards read items() and
// keyword() for what was accepted, and the logger for what was reported. analyse leaves the logger
// alone, so a test that looks at the messages of one particular line among several must clear it
// first.
class TokeniserTest : public InputReaderFixture {
 protected:
  // Analyses one logical line inside a top-level ITL file that is already in
  // its body (or header, for keyword lines); physical lines start at the
  // given offsets with the numbers 5, 6, ...
  void analyse(const std::string& line, std::vector<int> offsets = {0}, int fileType = IR_FILE_ITL,
               int state = IR_STATE_BODY) {
    // A failed ASSERT here leaves analyse only, not the calling test, and items_ would then still
    // hold the line before, since it is cleared further down.
    ASSERT_EQ(IRSetNewFileLevel(IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, fileType, 0, 0, 0, nullptr, 0, 0, "t.itl"), 1);
    IRGetCurrentFileLevel()->fileState = state;
    IRPushTraceEntry("t.itl")->lineNumber = 5;
    std::vector<int> numbers;
    for (size_t i = 0; i < offsets.size(); ++i) numbers.push_back(5 + static_cast<int>(i));
    IRComponentList_t components{0, nullptr};
    IRSyntaxData_t syntax{};
    IRResetErrorBuffer();
    // Cleared before the analysis, so a refused line shows no items or keyword of the line before
    // it.
    items_.clear();
    keyword_.clear();
    // A nonzero result means the line was accepted. Its items are copied as text because the
    // syntax structure is freed a few lines below.
    if (IRAnalyseLine(line.c_str(), &components, &syntax, static_cast<int>(numbers.size()), numbers.data(),
                      offsets.data(), fileType) != 0) {
      for (int i = 0; i < syntax.nrOfItems; ++i) items_.push_back(ir_test::describeItem(syntax.items[i]));
      if (syntax.isKeyword != 0) keyword_ = syntax.keyword;
    }
    // Both structures are freed after a refusal too. The two checks that follow require the free
    // functions to set the counts back to 0.
    IRFreeItems(&syntax);
    IRFreeComponents(&components);
    EXPECT_EQ(components.nrOfComponents, 0);
    EXPECT_EQ(syntax.nrOfItems, 0);
    // Publishing hands the buffered messages to the logger, where the tests read them. Only then
    // are the file level and the trace entry taken away, so that the next call starts from the
    // same state.
    IRPublishErrorBuffer(YRK_SEVERITY_OK, 1);
    IRResetFileLevel(1);
    IRPopTraceEntry();
  }
  // The items of the line analysed last; none when it was refused.
  const std::vector<std::string>& items() const { return items_; }
  // The keyword in the spelling of the line; empty when the line had none or was refused.
  const std::string& keyword() const { return keyword_; }

 private:
  std::vector<std::string> items_;
  std::string keyword_;
};

struct WellFormed {
  std::string line;
  std::vector<std::string> items;
};

TEST_F(TokeniserTest, ItemsCarryValuesUnitsQualifiersAndParameters) {
  const std::string longText(45, 'x');
  // A parameter list shows as its count on the owner, with the parameters following as entries of
  // their own: OWNER (2), then P1 and P2. Strings in a row after = become one value joined by a
  // newline, but in A = B "y" the value is already the label B, so "y" starts a new item. In
  // brackets, RAW, ENG and FIXED are qualifiers in either case, and another word is the unit.
  const std::vector<WellFormed> cases = {
      {"A B C", {"A", "B", "C"}},
      {"A = \"x\" \"y\"", {"A=\"x\ny\""}},
      {"A = B \"y\"", {"A=B", "\"y\""}},
      {"OWNER(P1=5 [RAW] P2=\"txt\") NEXT", {"OWNER (2)", "P1=5 RAW", "P2=\"txt\"", "NEXT"}},
      {"V=10 [Mbytes] W [eng FIXED]", {"V=10[Mbytes]", "W ENG FIXED"}},
      {"A=\"" + std::string(longText) + "\"", {"A=\"" + longText + "\""}},
      {"CALL() X", {"CALL", "X"}},
      {"\"quoted string\" 01-Jan-2030_10:00:00", {"\"quoted string\"", "01-Jan-2030_10:00:00"}},
      {"P(Q=\"a\" \"b\" R [U])", {"P (2)", "Q=\"a\nb\"", "R[U]"}},
  };
  for (const WellFormed& c : cases) {
    analyse(c.line);
    EXPECT_EQ(items(), c.items) << c.line << "\n" << allLines();
    EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_OK) << c.line;
  }
}

struct Refused {
  std::string line;
  std::string message;
  // Start of each physical line within the logical line; the index of the piece that holds the
  // error gives lineNumber.
  std::vector<int> offsets;
  int lineNumber;
};

TEST_F(TokeniserTest, MalformedLinesAreDroppedWithTheirMessageAndLine) {
  // One character over the limit: the message quotes the first 99 and adds three dots.
  const std::string longLabel(100, 'L');
  // Eight strings of 99 characters, of a's to h's. None is too long by itself, so only their sum
  // can be refused, and the message names the eighth, the h's, as the one that no longer fits.
  const std::string multi = "A = " + [] {
    std::string strings;
    for (int i = 0; i < 8; ++i) strings += "\"" + std::string(99, static_cast<char>('a' + i)) + "\" ";
    return strings;
  }();
  const std::vector<Refused> cases = {
      {"A [B", "Missing ] character", {0}, 5},
      {"A ]", "Inconsistent use of ] character", {0, 2}, 6},
      {"A [ [", "[ character not allowed inside [ ]", {0, 4}, 6},
      {"A(B(C))", "( character not allowed inside ( )", {0}, 5},
      {"A [ ( ]", "( character not allowed inside [ ]", {0}, 5},
      {"A )", "Inconsistent use of ) character", {0}, 5},
      {"A (B", "Missing ) character", {0, 2}, 6},
      {"X \"abc", "String not terminated", {0, 2}, 6},
      {"A,B", "Invalid character (,) found", {0}, 5},
      {longLabel, "Too many characters in label " + std::string(99, 'L') + "...", {0}, 5},
      {"= A", "Item expects label or string, found =", {0}, 5},
      {"\"s\" = 1", "( or = not allowed on string item s", {0}, 5},
      {"A = =", "Value expects label or string, found =", {0}, 5},
      {"A ( = )", "Parameter expects label, found =", {0}, 5},
      {"A (B \"s\")", "Parameter expects label, found s", {0}, 5},
      {"A (B=C \"s\")", "Parameter expects label, found s", {0}, 5},
      {"X A =", "No value specified for item A", {0}, 5},
      {"A [U V]", "Multiple units found for value of A", {0}, 5},
      {"A (P [RAW ENG])", "Multiple RAW|ENG qualifiers found for P", {0}, 5},
      {"A [FIXED fixed]", "Multiple FIXED qualifiers found for A", {0}, 5},
      {multi, "Multi-string too long (at component " + std::string(99, 'h') + ")", {0}, 5},
      {"Bad-key: A", "Invalid keyword label Bad-key", {0}, 5},
      {"= : A", "Invalid keyword label =", {0}, 5},
  };
  for (const Refused& c : cases) {
    logger.clear();
    analyse(c.line, c.offsets);
    // Refusal drops the whole line, including items that were complete before the error: X A =
    // does not leave X behind.
    EXPECT_TRUE(items().empty()) << c.line;
    ASSERT_GE(logger.lines().size(), 2u) << c.line;
    EXPECT_EQ(logger.lines()[0], "InputReader: Error: " + c.message) << c.line;
    EXPECT_EQ(logger.lines()[1], "   In file t.itl at line " + std::to_string(c.lineNumber)) << c.line;
  }
}

TEST_F(TokeniserTest, OverlongStringKeepsNinetyNineCharactersWithOneWarning) {
  analyse("A \"" + std::string(120, 'z') + "\" B");
  // The 21 characters cut off do not turn into an item, and B after the string is still read.
  EXPECT_EQ(items(), (std::vector<std::string>{"A", "\"" + std::string(99, 'z') + "\"", "B"}));
  ASSERT_EQ(logger.lines().size(), 3u);  // the Warning, its file trace and the base directory
  EXPECT_EQ(logger.lines()[0], "InputReader: Warning: String too long, characters ignored");
}

// Inside a record scope the records of one line serve the next ones: they come
// back with no value, unit, qualifier, parameter or cut mark of their last
// line (a kept cut mark would silence the next overlong string's Warning),
// and the scope's end frees them.
TEST_F(TokeniserTest, RecordsKeptForTheNextLinesComeBackEmpty) {
  {
    yrk_test::TrackedMemoryScope tracked;
    const uint64_t before = YRKCurrentMemoryCount[1 + YRK_MEMORY_USER_IR];
    {
      IRSyntaxRecordScope records;
      // Six entries, as the two parameters of OWNER count too. They use a value, units,
      // qualifiers, parameters and a longer string, so the six bare labels of the next line would
      // show anything left over.
      analyse("V=10 [Mbytes] W [eng FIXED] OWNER(P1=5 [RAW] P2=\"txt\") L=\"" + std::string(45, 'x') + "\"");
      ASSERT_EQ(items().size(), 6u);
      // analyse has already called IRFreeItems, so what is still counted here is held by the
      // scope.
      EXPECT_GT(YRKCurrentMemoryCount[1 + YRK_MEMORY_USER_IR], before);  // the line's records, kept
      analyse("A B C D E F");
      EXPECT_EQ(items(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    }
    EXPECT_EQ(YRKCurrentMemoryCount[1 + YRK_MEMORY_USER_IR], before);
    EXPECT_EQ(YRKFaultCount[1], 0);
  }
  // This scope stays open over both passes. The second pass is the real test, as it can get the
  // record whose string was cut in the first.
  IRSyntaxRecordScope records;
  for (int i = 0; i < 2; ++i) {
    logger.clear();
    analyse("A \"" + std::string(120, 'z') + "\" B");
    EXPECT_EQ(items(), (std::vector<std::string>{"A", "\"" + std::string(99, 'z') + "\"", "B"}));
    ASSERT_FALSE(logger.lines().empty());
    EXPECT_EQ(logger.lines()[0], "InputReader: Warning: String too long, characters ignored") << i;
  }
}

TEST_F(TokeniserTest, KeywordIsFoundWithOrWithoutABlankBeforeTheColon) {
  for (const char* line : {"Init_mode: EXP MODE", "Init_mode : EXP MODE", "init_MODE: EXP MODE"}) {
    analyse(line, {0}, IR_FILE_ITL, IR_STATE_HEADER);
    // The keyword is matched without regard to case but returned as typed, hence the two expected
    // spellings.
    EXPECT_EQ(keyword(), line[0] == 'i' ? "init_MODE" : "Init_mode") << line << allLines();
    EXPECT_EQ(items(), (std::vector<std::string>{"EXP", "MODE"})) << line;
  }
}

TEST_F(TokeniserTest, StrictPointingInputSeparatesOnCommasAndQuotesWithApostrophes) {
  // The flag is global and has to be set before the line is analysed. In the line below, the comma
  // separates A and B, [C] gives a plain item C, and a string opened by a double quote is closed
  // by an apostrophe.
  CRPTRStricktVOXAInput = 1;
  analyse("A,B [C] 'x y' \"z'", {0}, IR_FILE_PTR);
  EXPECT_EQ(items(), (std::vector<std::string>{"A", "B", "C", "\"x y\"", "\"z\""})) << allLines();
  // Outside PTR files the strict rules do not apply.
  logger.clear();
  // The flag is still 1 here, so the refusal of the comma shows that the file type decides as
  // well.
  analyse("A,B", {0}, IR_FILE_ITL);
  EXPECT_TRUE(logged("Invalid character (,) found"));
}

}  // namespace
