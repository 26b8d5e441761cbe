// The tokeniser of keyword event files: components, keyword and items of one
// logical line. Strings are delimited by double quotes only; labels hold at
// most 39 characters; a value is a label or a string shorter than 39
// characters, never joined with another string.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKKeywordLines.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Turns one logical line into a keyword and a flat item list in three passes, each run only when
// the one before succeeded. Lexer cuts the text into components and checks quotes and nesting,
// keywordOf finds where the items begin, and Items takes the remaining components through a state
// machine. The passes work on the caller's two lists, which must be empty at the start because
// reading begins at index 0. The first failure travels back as false or -1 and ends the line, and
// both lists are freed whatever the outcome.
const size_t kMaxString = EH_TEXT_SIZE - 1;
// Both limits leave one byte for the terminating zero, which the lexer needs because it appends
// characters without writing a terminator.
const size_t kMaxLabel = EH_LABEL_SIZE - 1;

// The result is false every time, so a caller can report and fail in one return statement. The
// line is set before the message because a logical line can span several physical ones.
bool refuse(int line, const char* format, const char* text) {
  EHSetExplicitLineNumber(line);
  EH_ERROR(format, text);
  return false;
}

bool isWord(const EHComponent_t* c) { return c->kind == EH_COMPONENT_STRING || c->kind == EH_COMPONENT_LABEL; }

// The table is indexed by EH_COMPONENT_*, so a new kind needs its entry at the same position. The
// first two entries are placeholders, since words return their own text.
const char* shown(const EHComponent_t* c) {
  static const char* const punctuation[7] = {"", "", "(", ")", "[", "]", "="};
  return isWord(c) ? c->text : punctuation[c->kind];
}

// Cuts a logical line into components; false (after the message) when refused.
class Lexer {
 public:
  Lexer(EHComponentList_t* list, int nrOfLines, const int* lineNumbers, const int* offsets)
      : list_(list), lines_(nrOfLines, lineNumbers, offsets) {}

  bool lex(const char* text) {
    for (size_t i = 0; text[i] != '\0'; ++i)
      if (!take(text[i], lines_.lineOf(i))) return false;
    // An open string is tested first because it swallows any ] or ) behind it: in A ["m] the
    // missing quote is the cause, not the bracket. Each message names the line where the open
    // character stood.
    if (string_ != nullptr) return refuse(string_->lineNumber, "%s", "String not terminated");
    if (bracket_ != 0) return refuse(bracket_, "%s", "Missing ] character");
    if (parenthesis_ != 0) return refuse(parenthesis_, "%s", "Missing ) character");
    return true;
  }

 private:
  // Fills in only kind and line. The text of a word grows afterwards at strlen(text), so a new
  // record has to start out zeroed.
  EHComponent_t* add(int kind, int line) {
    EHComponent_t* component = EHNewRecord(list_->components, list_->nrOfComponents);
    if (component != nullptr) {
      component->kind = kind;
      component->lineNumber = line;
    }
    return component;
  }

  bool inString(char c, int line) {
    if (c == '"') {
      string_ = nullptr;
      return true;
    }
    const size_t length = std::strlen(string_->text);
    // With 99 characters stored, the 100th raises the warning and later ones are dropped silently.
    // The shortened string stays in use and the line is not refused.
    if (length < kMaxString) {
      string_->text[length] = c;
    } else if (!stringCut_) {
      stringCut_ = true;
      EHSetExplicitLineNumber(line);
      EH_WARNING("String too long, characters ignored");
    }
    return true;
  }

  bool inLabel(char c, int line) {
    // The component is created by the label's first character, so its line number is the one where
    // the label starts.
    if (label_ == nullptr && (label_ = add(EH_COMPONENT_LABEL, line)) == nullptr) return false;
    const size_t length = std::strlen(label_->text);
    // A label is refused rather than shortened: the 40th character ends the analysis of the line.
    if (length >= kMaxLabel) return refuse(line, "Too many characters in label %s...", label_->text);
    label_->text[length] = c;
    return true;
  }

  // "(", ")", "[", "]" and "=": the nesting rules, then a component.
  bool punctuation(char c, int line) {
    // Punctuation ends a label without needing a blank, so A=B gives three components.
    label_ = nullptr;
    int kind = EH_COMPONENT_EQUALS;
    switch (c) {
      case '[':
        if (bracket_ != 0) return refuse(line, "%s", "[ character not allowed inside [ ]");
        // The stored line number doubles as the "open" flag, so physical line numbers must not be
        // 0.
        bracket_ = line;
        kind = EH_COMPONENT_OPEN_BRACKET;
        break;
      case ']':
        if (bracket_ == 0) return refuse(line, "%s", "Inconsistent use of ] character");
        bracket_ = 0;
        kind = EH_COMPONENT_CLOSE_BRACKET;
        break;
      case '(':
        if (bracket_ != 0) return refuse(line, "%s", "( character not allowed inside [ ]");
        if (parenthesis_ != 0) return refuse(line, "%s", "( character not allowed inside ( )");
        parenthesis_ = line;
        kind = EH_COMPONENT_OPEN_PARENTHESIS;
        break;
      case ')':
        if (parenthesis_ == 0) return refuse(line, "%s", "Inconsistent use of ) character");
        parenthesis_ = 0;
        kind = EH_COMPONENT_CLOSE_PARENTHESIS;
        break;
      default:
        break;
    }
    return add(kind, line) != nullptr;
  }

  bool take(char c, int line) {
    // This test has to come first, so that blanks, brackets and = inside a string are kept as text
    // until the closing quote.
    if (string_ != nullptr) return inString(c, line);
    if (c == '"') {
      label_ = nullptr;
      stringCut_ = false;
      string_ = add(EH_COMPONENT_STRING, line);
      return string_ != nullptr;
    }
    if (c == ' ' || c == '\t') {
      label_ = nullptr;
      return true;
    }
    // strchr would also match a terminating zero, but lex stops before passing one.
    if (std::strchr("()[]=", c) != nullptr) return punctuation(c, line);
    if (YRKCheckIfValidChar(c)) return inLabel(c, line);
    const char text[2] = {c, '\0'};
    return refuse(line, "Invalid character (%s) found", text);
  }

  EHComponentList_t* list_;
  YRKLineCursor lines_;
  EHComponent_t* string_ = nullptr;
  EHComponent_t* label_ = nullptr;
  bool stringCut_ = false;
  int bracket_ = 0;      // line of the open "[", 0 when none
  int parenthesis_ = 0;  // line of the open "("
};

// "Label:" or "Label :" starts a keyword line; returns the index of the first
// item, -1 (after the message) for an invalid keyword.
int keywordOf(const EHComponentList_t* components, EHSyntaxData_t* data) {
  // The struct belongs to the caller, so an earlier keyword is cleared before any return. A line
  // without components returns 0 and still counts as well formed, with no items.
  data->isKeyword = 0;
  data->keyword[0] = '\0';
  if (components->nrOfComponents == 0) return 0;
  const EHComponent_t* first = components->components[0];
  const EHComponent_t* second = components->nrOfComponents > 1 ? components->components[1] : nullptr;
  std::string keyword;
  const int items = YRKKeywordOf(shown(first), first->kind == EH_COMPONENT_LABEL, second != nullptr ? second->text : nullptr,
                                 second != nullptr && second->kind == EH_COMPONENT_LABEL, &keyword);
  // A negative index keeps the caller from analysing items. With 0 there is no keyword and
  // component 0 is itself the first item.
  if (items < 0) {
    refuse(first->lineNumber, "Invalid keyword label %s", keyword.c_str());
  } else if (items > 0) {
    data->isKeyword = 1;
    YRKSafeStrCopy(data->keyword, sizeof data->keyword, keyword.c_str());
  }
  return items;
}

// The item state machine.
class Items {
 public:
  explicit Items(EHSyntaxData_t* data) : data_(data) {}

  bool analyse(const EHComponentList_t* components, int first) {
    for (int i = first; i < components->nrOfComponents; ++i)
      if (!step(components->components[i])) return false;
    // A trailing = as in "A =" is noticed only here, because no further component arrives to be
    // refused. An unclosed ( or [ was already refused by the lexer.
    if (state_ == kValue) return refuse(item_->lineNumber, "No value specified for item %s", item_->text);
    return true;
  }

 private:
  // An item takes a value or a parameter list, not both: kAfterValue accepts no (, and the closing
  // ) leads to kItem, which accepts no =. A unit also leads to kItem, so A=x[m] is accepted while
  // A[m]=x fails at the =.
  enum State { kItem, kAfterItem, kValue, kAfterValue, kUnit, kParameter, kAfterParameter, kParameterValue,
               kAfterParameterValue, kParameterUnit };

  bool itemError(const EHComponent_t* c) {
    return refuse(c->lineNumber, "Item expects label or string, found %s", shown(c));
  }
  bool parameterError(const EHComponent_t* c) {
    return refuse(c->lineNumber, "Parameter expects label, found %s", shown(c));
  }

  EHSyntaxItem_t* add(const EHComponent_t* c) {
    EHSyntaxItem_t* item = EHNewRecord(data_->items, data_->nrOfItems);
    if (item == nullptr) return nullptr;
    item->isLabel = c->kind == EH_COMPONENT_LABEL ? 1 : 0;
    YRKSafeStrCopy(item->text, sizeof item->text, c->text);
    item->lineNumber = c->lineNumber;
    return item;
  }

  bool newItem(const EHComponent_t* c) {
    state_ = kAfterItem;
    return (item_ = add(c)) != nullptr;
  }

  // Parameters go into the same flat list as items, and only the owner's count tells them apart.
  // A(b=x c) D gives the four entries A, b, c and D, with nrOfParameters 2 on A. A reader must
  // skip that many entries to reach the next item.
  bool newParameter(const EHComponent_t* c) {
    state_ = kAfterParameter;
    if ((parameter_ = add(c)) == nullptr) return false;
    ++item_->nrOfParameters;
    return true;
  }

  bool value(EHSyntaxItem_t* target, const EHComponent_t* c, State next) {
    if (!isWord(c)) return refuse(c->lineNumber, "Value expects label or string, found %s", shown(c));
    // A quoted value of 39 or more characters is refused instead of being cut. A label needs no
    // such test, since the lexer already limits it to what the field holds.
    if (c->kind == EH_COMPONENT_STRING && std::strlen(c->text) >= kMaxLabel)
      return refuse(c->lineNumber, "Invalid value string %s", c->text);
    target->hasValue = 1;
    target->valueIsLabel = c->kind == EH_COMPONENT_LABEL ? 1 : 0;
    YRKSafeStrCopy(target->value, sizeof target->value, c->text);
    state_ = next;
    return true;
  }

  // Called once for each component between the brackets, in any order: [m ENG FIXED] sets the unit
  // m, the qualifier ENG and the fixed flag, and [RAW ENG] is refused at ENG. Empty brackets set
  // nothing. `closed` is the state to resume after the ], which differs for items and parameters.
  bool unit(EHSyntaxItem_t* target, const EHComponent_t* c, State closed) {
    if (c->kind == EH_COMPONENT_CLOSE_BRACKET) {
      state_ = closed;
      return true;
    }
    const bool label = c->kind == EH_COMPONENT_LABEL;
    // Only labels are compared, so a quoted "RAW" is taken as a unit.
    if (label && (YRKCompareLabels(c->text, "RAW") || YRKCompareLabels(c->text, "ENG"))) {
      if (target->qualifier != EH_QUALIFIER_NONE)
        return refuse(c->lineNumber, "Multiple RAW|ENG qualifiers found for %s", target->text);
      target->qualifier = YRKCompareLabels(c->text, "RAW") ? EH_QUALIFIER_RAW : EH_QUALIFIER_ENG;
    } else if (label && YRKCompareLabels(c->text, "FIXED")) {
      if (target->fixed != 0) return refuse(c->lineNumber, "Multiple FIXED qualifiers found for %s", target->text);
      target->fixed = 1;
    } else {
      if (target->hasUnit != 0) return refuse(c->lineNumber, "Multiple units found for value of %s", target->text);
      target->hasUnit = 1;
      YRKSafeStrCopy(target->unit, sizeof target->unit, shown(c));
    }
    return true;
  }

  bool afterItem(const EHComponent_t* c) {
    if (c->kind == EH_COMPONENT_EQUALS || c->kind == EH_COMPONENT_OPEN_PARENTHESIS) {
      // A quoted item can still be followed by a unit bracket, but takes neither value nor
      // parameters.
      if (item_->isLabel == 0) return refuse(c->lineNumber, "( or = not allowed on string item %s", item_->text);
      state_ = c->kind == EH_COMPONENT_EQUALS ? kValue : kParameter;
      return true;
    }
    if (c->kind == EH_COMPONENT_OPEN_BRACKET) {
      state_ = kUnit;
      return true;
    }
    return isWord(c) ? newItem(c) : itemError(c);
  }

  // After a parameter (with or without value): ")" ends the list, a label is
  // the next parameter; "=" gives a value, "[" a unit to a value only.
  bool afterParameter(const EHComponent_t* c, bool hasValue) {
    switch (c->kind) {
      case EH_COMPONENT_CLOSE_PARENTHESIS:
        state_ = kItem;
        return true;
      case EH_COMPONENT_LABEL:
        return newParameter(c);
      case EH_COMPONENT_EQUALS:
        if (hasValue) return parameterError(c);
        state_ = kParameterValue;
        return true;
      case EH_COMPONENT_OPEN_BRACKET:
        if (!hasValue) return parameterError(c);
        state_ = kParameterUnit;
        return true;
      default:
        return parameterError(c);
    }
  }

  bool step(const EHComponent_t* c) {
    switch (state_) {
      case kItem:
        return isWord(c) ? newItem(c) : itemError(c);
      case kAfterItem:
        return afterItem(c);
      case kValue:
        return value(item_, c, kAfterValue);
      case kAfterValue:
        if (c->kind == EH_COMPONENT_OPEN_BRACKET) {
          state_ = kUnit;
          return true;
        }
        return isWord(c) ? newItem(c) : itemError(c);
      case kUnit:
        return unit(item_, c, kItem);
      case kParameter:
        // This state follows both the ( and a parameter's unit, so A() is accepted with no
        // parameters and A(b=x[m] c) goes on with c.
        if (c->kind == EH_COMPONENT_CLOSE_PARENTHESIS) {
          state_ = kItem;
          return true;
        }
        return c->kind == EH_COMPONENT_LABEL ? newParameter(c) : parameterError(c);
      case kAfterParameter:
        return afterParameter(c, false);
      case kParameterValue:
        return value(parameter_, c, kAfterParameterValue);
      case kAfterParameterValue:
        return afterParameter(c, true);
      case kParameterUnit:
        return unit(parameter_, c, kParameter);
    }
    return false;
  }

  EHSyntaxData_t* data_;
  State state_ = kItem;
  // Stays on the owner while its parameters are read, so newParameter counts them on the right
  // item.
  EHSyntaxItem_t* item_ = nullptr;
  EHSyntaxItem_t* parameter_ = nullptr;
};

}  // namespace

void EHSyntaxAnalyserProcessLine(const char* line, EHComponentList_t* components, EHSyntaxData_t* syntaxData,
                                 int nrOfLines, const int* lineNumbers, const int* lineOffsets) {
  Lexer lexer(components, nrOfLines, lineNumbers, lineOffsets);
  if (lexer.lex(line)) {
    const int first = keywordOf(components, syntaxData);
    Items items(syntaxData);
    // The items are freed right after this call, so EHProcessSyntaxData must copy whatever has to
    // outlive the line.
    if (first >= 0 && items.analyse(components, first)) EHProcessSyntaxData(syntaxData);
  }
  EHFreeItems(syntaxData);
  EHFreeComponents(components);
}

void EHFreeComponents(EHComponentList_t* components) { EHFreeList(components->components, components->nrOfComponents); }

void EHFreeItems(EHSyntaxData_t* syntaxData) { EHFreeList(syntaxData->items, syntaxData->nrOfItems); }
