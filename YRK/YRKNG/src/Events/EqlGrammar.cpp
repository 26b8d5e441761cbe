/*
 * Recognises the parts of event query text with hand-written scans over positions in the string.
 * Small tests for characters and keywords serve the scanners for operators, durations and WHERE,
 * and the functions after them combine these to cut a text into its pieces. A failed match is
 * npos, a length of 0 or an empty optional, depending on the level. No state is kept between
 * calls. Pieces are copied as written, so a keyword keeps the case it has in the text.
 */
#include "YRK/YRKNG/src/Events/EqlGrammar.h"

#include <cctype>
#include <cstddef>

#include "YRK/YRKNG/src/Core/StringUtils.h"

namespace yrkng {
namespace eqlgrammar {

namespace {

using std::size_t;
constexpr size_t npos = std::string::npos;

// The cast is needed because the character functions are undefined for negative values, which a
// plain char can hold for bytes above 127.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool isBetween(char c, char low, char high) { return c >= low && c <= high; }

// The range ends before `to`. `from` must not exceed `to`, or the length wraps around, nor the
// text's size, or substr throws.
std::string trimmed(const std::string& text, size_t from, size_t to) {
  return StringUtils::trimmed(text.substr(from, to - from));
}

// Whether the keyword, in any case, is written at `at`.
bool keywordAt(const std::string& text, size_t at, const char* keyword) {
  // Only the text is converted to upper case, so keywords must be passed in upper case. The
  // character after the keyword is not checked: "ANDROID" matches "AND", and a caller that needs a
  // word boundary must test for it.
  for (size_t i = 0; keyword[i] != '\0'; ++i) {
    if (at + i >= text.size()) return false;
    const unsigned char c = static_cast<unsigned char>(text[at + i]);
    if (std::toupper(c) != static_cast<unsigned char>(keyword[i])) return false;
  }
  return true;
}

// The first position at or after `from` that is not blank space.
size_t skipBlanks(const std::string& text, size_t from) {
  while (from < text.size() && isBlank(text[from])) ++from;
  return from;
}
// The position after the last character before `to` that is not blank space.
size_t skipBlanksBack(const std::string& text, size_t to) {
  while (to > 0 && isBlank(text[to - 1])) --to;
  return to;
}

// The length of the relational operator written at `at`, 0 for none; "<" and
// ">" take a following "=".
size_t operatorAt(const std::string& text, size_t at) {
  if (at >= text.size()) return 0;
  const bool equalsFollows = at + 1 < text.size() && text[at + 1] == '=';
  if (text[at] == '<' || text[at] == '>') return equalsFollows ? 2 : 1;
  // A lone "=" or "!" is not an operator; equality is written "==".
  if ((text[at] == '=' || text[at] == '!') && equalsFollows) return 2;
  return 0;
}

bool clockTimeAt(const std::string& text, size_t at) {
  // Eight characters must be left, and the hours run from 00 to 23 with both digits: "9:30:00" and
  // "24:00:00" are refused. What follows the eight characters is not looked at.
  if (at + 8 > text.size()) return false;
  const char* c = text.c_str() + at;
  const bool hours = (isBetween(c[0], '0', '1') && isDigit(c[1])) || (c[0] == '2' && isBetween(c[1], '0', '3'));
  return hours && c[2] == ':' && isBetween(c[3], '0', '5') && isDigit(c[4]) && c[5] == ':' &&
         isBetween(c[6], '0', '5') && isDigit(c[7]);
}

// The length of the duration written at `at` ([ddd?]hh:mm:ss[?mmm]), 0 for none.
size_t durationAt(const std::string& text, size_t at) {
  size_t length = 0;
  // Three digits and one separator, which may be any character, put the clock time at offset 4.
  // The two forms exclude each other, since the third character is a digit in one and a colon in
  // the other.
  if (at + 3 < text.size() && isDigit(text[at]) && isDigit(text[at + 1]) && isDigit(text[at + 2]) &&
      clockTimeAt(text, at + 4)) {
    length = 12;
  } else if (clockTimeAt(text, at)) {
    length = 8;
  } else {
    return 0;
  }
  const size_t end = at + length;
  // `end` is the place of the separator and the three digits follow it: "001.02:03:04.500" has the
  // length 12 + 4 = 16. Without all three digits the duration ends before the separator.
  if (end + 3 < text.size() && isDigit(text[end + 1]) && isDigit(text[end + 2]) && isDigit(text[end + 3]))
    length += 4;
  return length;
}

// The relational operator and the duration after a ")" at `close`.
struct DurationTail {
  size_t op = 0;
  size_t opLength = 0;
  size_t duration = 0;
  size_t durationLength = 0;
};
// The positions count from the start of the whole text. For "DURATION(A) > 01:00:00" with `close`
// 10, the operator is at 12 with length 1 and the duration at 14 with length 8.
std::optional<DurationTail> durationTailAfter(const std::string& text, size_t close) {
  DurationTail tail;
  tail.op = skipBlanks(text, close + 1);
  tail.opLength = operatorAt(text, tail.op);
  if (tail.opLength == 0) return std::nullopt;
  tail.duration = skipBlanks(text, tail.op + tail.opLength);
  tail.durationLength = durationAt(text, tail.duration);
  if (tail.durationLength == 0) return std::nullopt;
  return tail;
}

// The position of WHERE after optional blank space from `from`, npos when
// something else comes first; with `blankAfter` WHERE must be followed by
// blank space.
size_t whereAfter(const std::string& text, size_t from, bool blankAfter) {
  const size_t at = skipBlanks(text, from);
  if (!keywordAt(text, at, "WHERE")) return npos;
  // The 5 is the length of WHERE. This test refuses a longer word such as "WHEREVER" as well as a
  // WHERE that ends the text.
  if (blankAfter && !(at + 5 < text.size() && isBlank(text[at + 5]))) return npos;
  return at;
}

// The last ")" after `from` that is followed by optional blank space and WHERE.
size_t lastCloseBeforeWhere(const std::string& text, size_t from, bool blankAfter) {
  // The comparison comes before the decrement, so the scan runs from the last character down to
  // `from` itself, and a `from` at or past the end finds nothing.
  for (size_t close = text.size(); close-- > from;)
    if (text[close] == ')' && whereAfter(text, close + 1, blankAfter) != npos) return close;
  return npos;
}

}  // namespace

std::optional<LogicalSplit> splitAtLogicalOperator(const std::string& text) {
  // The scan starts at 1 because an operator needs a blank before it. The first operator found
  // splits the text, so "A AND B OR C" gives "A", "AND" and "B OR C", and the right part can be
  // split again.
  for (size_t at = 1; at < text.size(); ++at) {
    if (!isBlank(text[at - 1])) continue;
    for (const char* op : {"AND", "OR"}) {
      const size_t end = at + std::char_traits<char>::length(op);
      if (keywordAt(text, at, op) && end < text.size() && isBlank(text[end]))
        return LogicalSplit{trimmed(text, 0, at), text.substr(at, end - at), trimmed(text, end, text.size())};
    }
  }
  return std::nullopt;
}

std::optional<WhereForm> whereForm(const std::string& text) {
  const size_t open = text.find('(');
  if (open == npos) return std::nullopt;
  // Starting two after the opening parenthesis demands at least one character between the pair.
  // Taking the last fitting ")" lets the part inside hold parentheses of its own.
  const size_t close = lastCloseBeforeWhere(text, open + 2, true);
  if (close == npos) return std::nullopt;
  const size_t where = whereAfter(text, close + 1, true);
  return WhereForm{trimmed(text, open + 1, close), trimmed(text, where + 5, text.size())};
}

std::optional<std::string> plainForm(const std::string& text) {
  const size_t end = skipBlanksBack(text, text.size());
  if (end == 0 || (text[end - 1] != ')' && text[end - 1] != ']')) return std::nullopt;
  const size_t open = text.find_first_of("([");
  // At least one character must stand between the brackets: "(A)" has `open` 0 and `end` 3 and
  // passes, "()" ends at 2 and fails. The two brackets need not be of the same kind, and both stay
  // in the result.
  if (open == npos || open + 3 > end) return std::nullopt;
  return text.substr(open, end - open);
}

std::optional<EventPart> eventPart(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && !isWord(text[start])) ++start;
  if (start == text.size()) return std::nullopt;
  size_t end = start;
  while (end < text.size() && isWord(text[end])) ++end;
  EventPart part{text.substr(start, end - start), std::string()};
  // The sign must touch the name: "EV+10" gives the name "EV" and the delta "+10", while "EV +10"
  // leaves the delta empty.
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) part.delta = trimmed(text, end, text.size());
  return part;
}

std::optional<AttributeCondition> attributeCondition(const std::string& text) {
  // Going from the right splits at the last operator. In "a >= 5" the "=" alone does not count, so
  // the scan moves on to ">" and takes both characters.
  for (size_t at = text.size(); at-- > 0;) {
    const size_t length = operatorAt(text, at);
    if (length == 0) continue;
    return AttributeCondition{trimmed(text, 0, at), text.substr(at, length), trimmed(text, at + length, text.size())};
  }
  return std::nullopt;
}

bool containsClockTime(const std::string& text) {
  for (size_t at = 0; at + 8 <= text.size(); ++at)
    if (clockTimeAt(text, at)) return true;
  return false;
}

std::optional<std::string> clauseKeyword(const std::string& text) {
  // The leftmost match wins. ACCUM_DURATION is therefore returned whole, because it starts before
  // the DURATION inside it.
  for (size_t at = 0; at < text.size(); ++at)
    for (const char* keyword : {"COUNT", "DURATION", "ACCUM_DURATION"})
      if (keywordAt(text, at, keyword)) return text.substr(at, std::char_traits<char>::length(keyword));
  return std::nullopt;
}

// Read from the end: the count, the operator, ")", the label, "(" and COUNT,
// each step taking the only text that can stand there.
std::optional<CountClause> countClause(const std::string& text) {
  const size_t countEnd = skipBlanksBack(text, text.size());
  size_t countStart = countEnd;
  while (countStart > 0 && isDigit(text[countStart - 1])) --countStart;
  if (countStart == countEnd) return std::nullopt;
  // A minus directly before the digits belongs to the count; one set apart by a blank does not,
  // and the operator test then fails on it.
  if (countStart > 0 && text[countStart - 1] == '-') --countStart;
  const size_t opEnd = skipBlanksBack(text, countStart);
  if (opEnd == 0) return std::nullopt;
  size_t opStart = opEnd - 1;
  // The last character may be the second half of an operator. In "COUNT(A) >= 3" `opEnd` is 11 and
  // `opStart` moves from 10 to 9; the next check then wants an operator of exactly 11 - 9 = 2
  // characters.
  if (text[opStart] == '=' && opStart > 0 && operatorAt(text, opStart - 1) == 2) --opStart;
  if (operatorAt(text, opStart) != opEnd - opStart) return std::nullopt;
  const size_t close = skipBlanksBack(text, opStart);
  if (close == 0 || text[close - 1] != ')') return std::nullopt;
  const size_t labelEnd = skipBlanksBack(text, close - 1);
  size_t labelStart = labelEnd;
  while (labelStart > 0 && isWord(text[labelStart - 1])) --labelStart;
  if (labelStart == labelEnd) return std::nullopt;
  const size_t open = skipBlanksBack(text, labelStart);
  if (open == 0 || text[open - 1] != '(') return std::nullopt;
  const size_t keywordEnd = skipBlanksBack(text, open - 1);
  // COUNT must end right before the parenthesis, blanks aside. Text in front of it is not
  // examined. The length test comes first so that the subtraction cannot wrap below zero.
  if (keywordEnd < 5 || !keywordAt(text, keywordEnd - 5, "COUNT")) return std::nullopt;
  return CountClause{text.substr(keywordEnd - 5, 5), text.substr(labelStart, labelEnd - labelStart),
                     text.substr(opStart, opEnd - opStart), text.substr(countStart, countEnd - countStart)};
}

std::optional<DurationClause> durationClause(const std::string& text) {
  // Whether a ")" closes the arguments depends on what follows it only: the
  // last one that does serves every keyword before it.
  size_t close = text.size();
  std::optional<DurationTail> tail;
  // Once a tail is found the first condition ends the loop before another decrement, so `close`
  // still points at the matching ")".
  while (!tail && close-- > 0)
    if (text[close] == ')') tail = durationTailAfter(text, close);
  if (!tail) return std::nullopt;
  for (size_t at = 0; at < close; ++at) {
    for (const char* keyword : {"DURATION", "ACCUM_DURATION"}) {
      if (!keywordAt(text, at, keyword)) continue;
      const size_t length = std::char_traits<char>::length(keyword);
      const size_t open = skipBlanks(text, at + length);
      // A keyword without its own "(" before `close` is passed over and the search goes on.
      // "ACCUM_DURATION(A AND B) < 00:10:00" yields the arguments "A AND B".
      if (open < close && text[open] == '(')
        return DurationClause{text.substr(at, length), trimmed(text, open + 1, close),
                              text.substr(tail->op, tail->opLength),
                              trimmed(text, tail->duration, tail->duration + tail->durationLength)};
    }
  }
  return std::nullopt;
}

bool hasStatementShape(const std::string& line) {
  const size_t lastClose = line.rfind(')');
  if (lastClose != npos) {
    // The first shape is a word, "=", and "(" with at least one character before the line's last
    // ")". Each equals sign is tried, so one that does not fit, such as either half of "==", does
    // not end the search.
    for (size_t equals = line.find('='); equals != npos; equals = line.find('=', equals + 1)) {
      const size_t word = skipBlanksBack(line, equals);
      const size_t open = skipBlanks(line, equals + 1);
      if (word > 0 && isWord(line[word - 1]) && open < line.size() && line[open] == '(' && lastClose >= open + 2)
        return true;
    }
  }
  const size_t open = line.find('(');
  if (open == npos || open + 2 >= line.size()) return false;
  // The second shape needs no equals sign: "(A,B) WHERE" fits. The offsets of 2 demand a character
  // on each side of the comma, and WHERE may end the line here.
  const size_t comma = line.find(',', open + 2);
  return comma != npos && lastCloseBeforeWhere(line, comma + 2, false) != npos;
}

}  // namespace eqlgrammar
}  // namespace yrkng
