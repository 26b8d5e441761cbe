// Lexing of a logical line and keyword detection.
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKKeywordLines.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Turns one logical line of input into typed components, recognises a leading keyword and passes
// the rest on for item analysis. A Lexer appends records to the caller's component list,
// detectKeyword reads the first two of them to find where the items begin, and IRAnalyseItems
// builds the items from that index on. Each stage runs only if the one before it accepted the
// line. IRSyntaxAnalyserProcessLine adds the processing step and releases both lists whatever the
// outcome. While an IRSyntaxRecordScope is alive, released records go to shared spare pools from
// which later lines take theirs.
const int kPTRFileType = 3;

void refuse(int line, const char* format, const char* text) {
  // The line has to be set before the report: a logical line can span several input lines, and
  // IR_ERROR is not given one.
  IRSetExplicitLineNumber(line);
  IR_ERROR(format, text);
}

// Splits a logical line into components; false (after the message) when refused.
class Lexer {
 public:
  Lexer(IRComponentList_t* list, bool strict, int nrOfLines, const int* lineNumbers, const int* offsets)
      : list_(list), strict_(strict), lines_(nrOfLines, lineNumbers, offsets) {}

  bool lex(const char* line) {
    for (size_t i = 0; line[i] != '\0'; ++i)
      if (!take(line[i], lines_.lineOf(i))) return false;
    // An open string is reported first because it has swallowed every ] and ) after it. All three
    // messages carry the line of the opening character, not the end of the text.
    if (string_ != nullptr) return refuseAt(string_->lineNumber, "String not terminated");
    if (bracketLine_ != 0) return refuseAt(bracketLine_, "Missing ] character");
    if (parenthesisLine_ != 0) return refuseAt(parenthesisLine_, "Missing ) character");
    return true;
  }

 private:
  bool refuseAt(int line, const char* text) {
    refuse(line, "%s", text);
    return false;
  }

  IRComponent_t* add(int type, int line) {
    IRComponent_t* component = IRNewComponent(list_);
    if (component != nullptr) {
      component->type = type;
      component->lineNumber = line;
    }
    return component;
  }

  bool isQuote(char c) const { return c == '"' || (strict_ && c == '\''); }

  bool takeInString(char c, int line) {
    if (isQuote(c)) {
      string_ = nullptr;
      return true;
    }
    // An overlong string is cut and the line goes on, whereas an overlong label refuses the line.
    // textCut limits the warning to one per string and later travels to the item.
    if (stringLength_ < IR_MAX_TOKEN) {
      string_->text[stringLength_++] = c;
      string_->text[stringLength_] = '\0';
    } else if (string_->textCut == 0) {
      string_->textCut = 1;
      IRSetExplicitLineNumber(line);
      IR_WARNING("String too long, characters ignored");
    }
    return true;
  }

  bool takeLabelCharacter(char c, int line) {
    if (label_ == nullptr) {
      label_ = add(IR_COMPONENT_LABEL, line);
      if (label_ == nullptr) return false;
      labelLength_ = 0;
    }
    if (labelLength_ >= IR_MAX_TOKEN) {
      refuse(line, "Too many characters in label %s...", label_->text);
      return false;
    }
    label_->text[labelLength_++] = c;
    label_->text[labelLength_] = '\0';
    return true;
  }

  bool takePunctuation(char c, int line) {
    // Punctuation ends a label without any blank, so A=B gives three components: label, equals,
    // label.
    label_ = nullptr;
    int type = IR_COMPONENT_EQUALS;
    if (c == '[') {
      if (bracketLine_ != 0) return refuseAt(line, "[ character not allowed inside [ ]");
      bracketLine_ = line;
      type = IR_COMPONENT_OPEN_BRACKET;
    } else if (c == ']') {
      if (bracketLine_ == 0) return refuseAt(line, "Inconsistent use of ] character");
      bracketLine_ = 0;
      type = IR_COMPONENT_CLOSE_BRACKET;
    } else if (c == '(') {
      // Units may stand inside a parameter list, as in A (B=1 [m]), but a list may not open inside
      // units, and lists do not nest.
      if (bracketLine_ != 0) return refuseAt(line, "( character not allowed inside [ ]");
      if (parenthesisLine_ != 0) return refuseAt(line, "( character not allowed inside ( )");
      parenthesisLine_ = line;
      type = IR_COMPONENT_OPEN_PARENTHESIS;
    } else if (c == ')') {
      if (parenthesisLine_ == 0) return refuseAt(line, "Inconsistent use of ) character");
      parenthesisLine_ = 0;
      type = IR_COMPONENT_CLOSE_PARENTHESIS;
    }
    return add(type, line) != nullptr;
  }

  bool take(char c, int line) {
    // This test must come first: within a string, blanks, punctuation and otherwise invalid
    // characters are plain text.
    if (string_ != nullptr) return takeInString(c, line);
    if (isQuote(c)) {
      label_ = nullptr;
      string_ = add(IR_COMPONENT_STRING, line);
      stringLength_ = 0;
      return string_ != nullptr;
    }
    // In strict mode commas and square brackets merely separate components, so they never reach
    // takePunctuation and no units are produced.
    if (c == ' ' || c == '\t' || (strict_ && (c == ',' || c == '[' || c == ']'))) {
      label_ = nullptr;
      return true;
    }
    if (c == '(' || c == ')' || c == '=' || c == '[' || c == ']') return takePunctuation(c, line);
    if (YRKCheckIfValidChar(c)) return takeLabelCharacter(c, line);
    const char shown[2] = {c, '\0'};
    refuse(line, "Invalid character (%s) found", shown);
    return false;
  }

  IRComponentList_t* list_;
  bool strict_;
  YRKLineCursor lines_;
  IRComponent_t* string_ = nullptr;  // the string being read
  IRComponent_t* label_ = nullptr;   // the label being read
  // Characters of the string and the label being read, so that a character is
  // added without measuring the text again.
  size_t stringLength_ = 0;
  size_t labelLength_ = 0;
  int bracketLine_ = 0;              // line of the open "[" (0: none open)
  int parenthesisLine_ = 0;          // line of the open "("
};

// The table is indexed by component type, so its order must follow the IR_COMPONENT_ values;
// strings and labels have their own text and give an empty entry here.
const char* punctuationText(int type) {
  static const char* const texts[7] = {"", "", "(", ")", "[", "]", "="};
  return type >= 0 && type < 7 ? texts[type] : "";
}

// Finds the keyword ("Label:" or "Label :") and returns the index of the
// first item; -1 (after the message) for an invalid keyword.
int detectKeyword(const IRComponentList_t* components, IRSyntaxData_t* syntaxData) {
  syntaxData->isKeyword = 0;
  syntaxData->keyword[0] = '\0';
  if (components->nrOfComponents == 0) return 0;
  const IRComponent_t* first = components->components[0];
  const IRComponent_t* second = components->nrOfComponents > 1 ? components->components[1] : nullptr;
  std::string keyword;
  // The result is negative for an invalid keyword, 0 when the line has none, and otherwise the
  // index of the first component after the keyword.
  const int itemsStart =
      YRKKeywordOf(first->type <= IR_COMPONENT_LABEL ? first->text : punctuationText(first->type),
                   first->type == IR_COMPONENT_LABEL, second != nullptr ? second->text : nullptr,
                   second != nullptr && second->type == IR_COMPONENT_LABEL, &keyword);
  if (itemsStart < 0) {
    refuse(first->lineNumber, "Invalid keyword label %s", keyword.c_str());
  } else if (itemsStart > 0) {
    syntaxData->isKeyword = 1;
    YRKSafeStrCopy(syntaxData->keyword, sizeof syntaxData->keyword, keyword.c_str());
  }
  return itemsStart;
}

}  // namespace

YRKBool_t IRAnalyseLine(const char* line, IRComponentList_t* components, IRSyntaxData_t* syntaxData, int nrOfLines,
                        const int* lineNumbers, const int* lineOffsets, int fileType) {
  const bool strict = fileType == kPTRFileType && CRPTRStricktVOXAInput != 0;
  Lexer lexer(components, strict, nrOfLines, lineNumbers, lineOffsets);
  // A refused line leaves syntaxData untouched but may leave components in the list, so the caller
  // frees them in either case. A blank line is accepted and yields no items.
  if (!lexer.lex(line)) return 0;
  const int itemsStart = detectKeyword(components, syntaxData);
  return itemsStart >= 0 && IRAnalyseItems(components, itemsStart, syntaxData) ? 1 : 0;
}

void IRSyntaxAnalyserProcessLine(const char* line, IRComponentList_t* components, IRSyntaxData_t* syntaxData,
                                 int nrOfLines, const int* lineNumbers, const int* lineOffsets, int fileType,
                                 int isEmbedded, IRTimelineType_t timelineType) {
  if (IRAnalyseLine(line, components, syntaxData, nrOfLines, lineNumbers, lineOffsets, fileType) != 0)
    IRProcessSyntaxData(syntaxData, isEmbedded, timelineType);
  // Both lists are emptied even after a refusal. Item pointers seen during processing must not be
  // kept, as their records are freed or reused from here on.
  IRFreeItems(syntaxData);
  IRFreeComponents(components);
}

namespace {

// The records kept while a record scope is alive.
struct KeptRecords {
  // Number of live scopes; released records are kept only while it is above zero.
  int scopes = 0;
  std::vector<IRComponent_t*> components;
  std::vector<IRSyntaxItem_t*> items;
};

KeptRecords kept;

template <typename T>
void freeKept(std::vector<T*>& records) {
  for (T* record : records) IRFreeMemory(record);
  records.clear();
}

template <typename T>
T* newRecord(std::vector<T*>& spare, T**& list, int& count) {
  if (spare.empty()) return IRNewRecord(list, count);
  // Growing the list comes before taking a spare record, so a failure here leaves the pool
  // unchanged and loses no record.
  if (!IRGrowList(list, count)) return nullptr;
  T* record = spare.back();
  spare.pop_back();
  // A copy of a zero record, which compilers make a few wide stores where a
  // fill of this size became a slow string instruction.
  static const T zero{};
  // A reused record still holds the previous line's data. Zeroing it gives empty texts, cleared
  // flags and a null longValue, on which the lexer and the item analysis rely.
  std::memcpy(static_cast<void*>(record), static_cast<const void*>(&zero), sizeof(T));
  list[count++] = record;
  return record;
}

// Frees a line's list, keeping its records while a scope is alive.
template <typename T>
void release(std::vector<T*>& spare, T**& list, int& count) {
  if (kept.scopes == 0) return IRFreeList(list, count);
  // The records move to the pool, so only the pointer array is freed below; freeing the records
  // too would leave dangling spares.
  spare.insert(spare.end(), list, list + count);
  IRFreeMemory(list);
  list = nullptr;
  count = 0;
}

}  // namespace

IRSyntaxRecordScope::IRSyntaxRecordScope() { ++kept.scopes; }

IRSyntaxRecordScope::~IRSyntaxRecordScope() {
  // Scopes may nest; the pools are emptied when the outermost one ends.
  if (--kept.scopes > 0) return;
  freeKept(kept.components);
  freeKept(kept.items);
}

IRComponent_t* IRNewComponent(IRComponentList_t* components) {
  return newRecord(kept.components, components->components, components->nrOfComponents);
}

IRSyntaxItem_t* IRNewSyntaxItem(IRSyntaxData_t* syntaxData) {
  return newRecord(kept.items, syntaxData->items, syntaxData->nrOfItems);
}

void IRFreeComponents(IRComponentList_t* components) {
  release(kept.components, components->components, components->nrOfComponents);
}

void IRFreeItems(IRSyntaxData_t* syntaxData) {
  // The long values must go before the records do, because reuse overwrites a record with zeros
  // and would lose the pointer.
  for (int i = 0; i < syntaxData->nrOfItems; ++i) IRFreeMemory(syntaxData->items[i]->longValue);
  release(kept.items, syntaxData->items, syntaxData->nrOfItems);
}

void IRinitSyntaxElements(IRSyntaxIterator_t* iterator, IRSyntaxItem_t** items, int count) {
  iterator->nrOfItems = count;
  // Starting at -1 lets the first call step to item 0. The iterator borrows the array, so it must
  // not be used after IRFreeItems.
  iterator->index = -1;
  iterator->items = items;
}

IRSyntaxItem_t* IRgetNextSyntaxElement(IRSyntaxIterator_t* iterator) {
  // The index stays put at the end, so further calls keep returning null.
  if (iterator->index + 1 >= iterator->nrOfItems) return nullptr;
  return iterator->items[++iterator->index];
}

const char* IRGetItemValue(const IRSyntaxItem_t* item) {
  // Read values through this function: a long or joined string lives in longValue, and value alone
  // may then be empty.
  return item->valueIsLong != 0 && item->longValue != nullptr ? item->longValue : item->value;
}
