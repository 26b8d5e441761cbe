#pragma once

#include <optional>
#include <string>

// The pieces of an event query statement, found by plain scans of its text:
// each search walks the text once or twice and keeps no stack, so a statement
// of any length is read in time proportional to its length. Keywords are
// matched without regard to case; blank space is blank, tab, line feed,
// vertical tab, form feed and carriage return; word characters are letters,
// digits and "_". Every piece is trimmed of blanks, tabs, line feeds and
// carriage returns unless said otherwise.
namespace yrkng {
namespace eqlgrammar {

// "left AND right" or "left OR right": the first AND or OR that has blank
// space on both sides. The operator as written.
struct LogicalSplit {
  std::string left;
  std::string op;
  std::string right;
};
std::optional<LogicalSplit> splitAtLogicalOperator(const std::string& text);

// "(" body ")" WHERE clause: from the first "(" to the last ")" that is
// followed by optional blank space, WHERE and blank space, with at least one
// character between the parentheses. The clause is the rest of the text.
struct WhereForm {
  std::string body;
  std::string clause;
};
std::optional<WhereForm> whereForm(const std::string& text);

// From the first "(" or "[" to the last non-blank character of the text, which
// is ")" or "]", brackets included, with at least one character between them.
std::optional<std::string> plainForm(const std::string& text);

// The first run of word characters (the label) and, when "+" or "-" follows it
// directly, the rest of the text from that sign (the delta time).
struct EventPart {
  std::string label;
  std::string delta;
};
std::optional<EventPart> eventPart(const std::string& text);

// name, relational operator, value: split at the last operator of the text
// ("<", "<=", ">", ">=", "==" or "!="; "<=" and ">=" taken whole).
struct AttributeCondition {
  std::string name;
  std::string op;
  std::string value;
};
std::optional<AttributeCondition> attributeCondition(const std::string& text);

// Whether the text holds a clock time hh:mm:ss (hours 00 to 23, minutes and
// seconds 00 to 59) anywhere.
bool containsClockTime(const std::string& text);

// The first COUNT, DURATION or ACCUM_DURATION of the text, as written.
std::optional<std::string> clauseKeyword(const std::string& text);

// COUNT "(" label ")" operator count, to the end of the text but for blank
// space; the count an optional "-" and digits, untrimmed.
struct CountClause {
  std::string keyword;
  std::string label;
  std::string op;
  std::string count;
};
std::optional<CountClause> countClause(const std::string& text);

// DURATION or ACCUM_DURATION "(" arguments ")" operator duration: the first
// keyword followed by optional blank space and "(", the arguments up to the
// last ")" that is followed by an operator and a duration ([ddd?]hh:mm:ss[?mmm],
// "?" any character). What follows the duration is not looked at.
struct DurationClause {
  std::string keyword;
  std::string arguments;
  std::string op;
  std::string duration;
};
std::optional<DurationClause> durationClause(const std::string& text);

// The shape of a derived-event statement: a word, "=", and "(" with at least
// one character before a later ")"; or "(", a "," and a ")" followed by WHERE,
// with at least one character between each two of them.
bool hasStatementShape(const std::string& line);

}  // namespace eqlgrammar
}  // namespace yrkng
