/*
 * Turns one logical line, which may span several physical lines, into an optional keyword and a
 * list of items. Cutter splits the characters into components, findKeyword takes a leading keyword
 * off, and assembleItems runs a small state machine over the rest. A refusal in any step ends the
 * work on that line, so CRProcessSyntaxData receives a complete result or is not called. The items
 * are freed as soon as it returns, so it has to copy what it wants to keep.
 */
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSyntax.h"

namespace {

// Also limits keywords and units, which go into fields of YRK_LABEL_SIZE, so it has to stay below
// that size.
const size_t kMaxLabel = 39;
// One less than CR_TEXT_SIZE (480), leaving room for the terminating zero.
const size_t kMaxString = 479;

// The format has to hold exactly one %s. The line number is set before the report and stays set
// until CRSyntaxAnalyserProcessLine clears it for the next line.
void refuse(unsigned line, const char* format, const char* text) {
  CRSetExplicitLineNumber(static_cast<int>(line));
  CR_ERROR(format, text);
}

// Indexed by component kind, so the table has to follow the order of the enumeration; strings and
// labels have no bracket and give an empty text.
const char* bracketText(unsigned kind) {
  static const char* const texts[6] = {"", "", "[", "]", "(", ")"};
  return kind < 6 ? texts[kind] : "";
}

const char* componentText(const CRComponent_t* component) {
  return component->kind <= CR_COMPONENT_LABEL ? component->text : bracketText(component->kind);
}

// Splits a logical line into components; false (after the message) when refused.
class Cutter {
 public:
  Cutter(CRComponentList_t* list, int nrOfLines, const int* lineNumbers, const int* offsets)
      : list_(list), nrOfLines_(nrOfLines), lineNumbers_(lineNumbers), offsets_(offsets) {}

  bool cut(const char* line) {
    for (size_t i = 0; line[i] != '\0'; ++i)
      if (!take(line[i], lineOf(i))) return false;
    // A quote opened inside [ ] leaves both flags set at the end; the string is then the one
    // reported.
    if (inString_) return refuseEnd("String not terminated");
    if (openUnit_) return refuseEnd("Missing ] character");
    completeLabel();
    return true;
  }

 private:
  // The physical line of a character: the last line whose offset is not past
  // the position (the first line when none is). Positions only grow while a
  // line is cut, so one cursor walks the offsets once for the whole line.
  unsigned lineOf(size_t position) {
    if (nrOfLines_ <= 0) return 0;
    while (lineCursor_ + 1 < nrOfLines_ && offsets_[lineCursor_ + 1] <= static_cast<int>(position)) ++lineCursor_;
    return static_cast<unsigned>(lineNumbers_[lineCursor_]);
  }

  bool refuseEnd(const char* text) {
    CR_ERROR("%s", text);
    return false;
  }

  // The new component becomes current_, to which take appends characters. That relies on
  // CRNewRecord handing out a record with empty text.
  bool add(unsigned kind, unsigned line) {
    CRComponent_t* component = CRNewRecord(list_->component, list_->nrOfComponents);
    if (component == nullptr) return false;
    component->kind = kind;
    component->lineNumber = line;
    current_ = component;
    return true;
  }

  // Clearing the flag is enough, since the text is terminated after each character; the next label
  // character then starts a new component.
  void completeLabel() { labelPending_ = false; }

  bool take(char c, unsigned line) {
    // Inside a string, brackets, commas and blanks are plain text. There is no escape, so a string
    // cannot contain a quote.
    if (inString_) {
      if (c == '"') {
        inString_ = false;
        return true;
      }
      const size_t length = std::strlen(current_->text);
      // A string that is too long is cut at 479 characters with one warning and the line goes on,
      // whereas a label that is too long refuses the line.
      if (length < kMaxString) {
        current_->text[length] = c;
        current_->text[length + 1] = '\0';
      } else if (!stringWarned_) {
        CRSetExplicitLineNumber(static_cast<int>(line));
        CRReportErrorFormat(YRK_SEVERITY_WARNING, YRK_TRACE_HIERARCHY, "String too long, characters ignored");
        stringWarned_ = true;
      }
      return true;
    }
    switch (c) {
      case '"':
        completeLabel();
        inString_ = true;
        stringWarned_ = false;
        // Added at the opening quote, so "" still gives a component, with empty text.
        return add(CR_COMPONENT_STRING, line);
      case '(':
        completeLabel();
        if (openUnit_) return refuse(line, "%s", "( character not allowed inside [ ]"), false;
        if (openList_) return refuse(line, "%s", "( character not allowed inside ( )"), false;
        openList_ = true;
        return add(CR_COMPONENT_OPEN_LIST, line);
      case ')':
        completeLabel();
        if (!openList_) return refuse(line, "%s", "Inconsistent use of ) character"), false;
        openList_ = false;
        return add(CR_COMPONENT_CLOSE_LIST, line);
      case '[':
        completeLabel();
        // Only a [ inside another [ ] is caught here; one inside ( ) passes and is refused by
        // assembleItems.
        if (openUnit_) return refuse(line, "%s", "[ character not allowed inside [ ]"), false;
        openUnit_ = true;
        return add(CR_COMPONENT_OPEN_UNIT, line);
      case ']':
        completeLabel();
        if (!openUnit_) return refuse(line, "%s", "Inconsistent use of ] character"), false;
        openUnit_ = false;
        return add(CR_COMPONENT_CLOSE_UNIT, line);
      case ' ':
      // A comma separates just as a blank does, so a,,b gives two items and no empty one between
      // them.
      case ',':
      case '\t':
        completeLabel();
        return true;
      default:
        break;
    }
    if (!YRKCheckIfValidChar(c)) {
      const char text[2] = {c, '\0'};
      return refuse(line, "Invalid character (%s) found", text), false;
    }
    if (!labelPending_) {
      if (!add(CR_COMPONENT_LABEL, line)) return false;
      labelPending_ = true;
    }
    const size_t length = std::strlen(current_->text);
    if (length >= kMaxLabel) return refuse(line, "Too many characters in label %s...", current_->text), false;
    current_->text[length] = c;
    current_->text[length + 1] = '\0';
    return true;
  }

  CRComponentList_t* list_;
  int nrOfLines_;
  const int* lineNumbers_;
  const int* offsets_;
  int lineCursor_ = 0;
  CRComponent_t* current_ = nullptr;
  bool labelPending_ = false;
  bool inString_ = false;
  bool stringWarned_ = false;
  bool openUnit_ = false;
  bool openList_ = false;
};

// Finds the keyword; returns the index of the first item component, or -1 when refused.
int findKeyword(const CRComponentList_t* list, CRSyntaxData_t* data) {
  data->keywordFound = 0;
  data->keyword[0] = '\0';
  // Needs at least one component; the caller checks this before the call.
  const CRComponent_t* first = list->component[0];
  std::string keyword;
  int itemsStart = 0;
  const size_t length = std::strlen(first->text);
  if (first->kind == CR_COMPONENT_LABEL && length > 0 && first->text[length - 1] == ':') {
    // For "Setting:" the length is 8 and the keyword becomes the first 7 characters. The colon
    // counts towards the label limit, so this form allows keywords of up to 38 characters.
    keyword.assign(first->text, length - 1);
    itemsStart = 1;
  } else if (list->nrOfComponents >= 2 && list->component[1]->kind == CR_COMPONENT_LABEL &&
             std::strcmp(list->component[1]->text, ":") == 0) {
    // With a separate colon the first component may also be a quoted string of up to 479
    // characters, hence the length check below.
    keyword = componentText(first);
    itemsStart = 2;
  } else {
    // A missing keyword is no error: the items start at the first component and keywordFound stays
    // 0.
    return 0;
  }
  // A keyword that is a bracket, holds other characters or would not fit its field is refused.
  if (first->kind > CR_COMPONENT_LABEL || !YRKCheckIfKeyword(keyword.c_str()) || keyword.size() > kMaxLabel) {
    refuse(first->lineNumber, "Invalid keyword label %s",
           first->kind > CR_COMPONENT_LABEL ? componentText(first) : keyword.c_str());
    return -1;
  }
  YRKSafeStrCopy(data->keyword, sizeof data->keyword, keyword.c_str());
  data->keywordFound = 1;
  return itemsStart;
}

// Takes list and count by reference, so it serves both the items of a line and the sub-items of a
// list.
CRSyntaxItem_t* newItem(CRSyntaxItem_t**& list, int& count, unsigned kind, const char* text, unsigned line) {
  CRSyntaxItem_t* item = CRNewRecord(list, count);
  if (item == nullptr) return nullptr;
  item->kind = kind;
  YRKSafeStrCopy(item->text, sizeof item->text, text);
  item->lineNumber = line;
  return item;
}

bool refuseItem(const CRComponent_t* component) {
  refuse(component->lineNumber, "Item expects label or string, found %s", componentText(component));
  return false;
}

bool assembleItems(const CRComponentList_t* list, int start, CRSyntaxData_t* data) {
  // For a (b c) d [m] with m a valid unit, the result is three items: a, a list holding b and c,
  // and d with unit m. After ] or ) the state is ExpectItem, which accepts only a label or string,
  // so a unit or list cannot directly follow another.
  enum class State { ExpectItem, AfterItem, InUnit, InList } state = State::ExpectItem;
  CRSyntaxItem_t* last = nullptr;
  for (int i = start; i < list->nrOfComponents; ++i) {
    const CRComponent_t* c = list->component[i];
    const bool value = c->kind <= CR_COMPONENT_LABEL;
    switch (state) {
      case State::ExpectItem:
        if (!CRCheckAndAddItem(c, data, &last)) return false;
        state = State::AfterItem;
        break;
      case State::AfterItem:
        if (c->kind == CR_COMPONENT_OPEN_UNIT) {
          state = State::InUnit;
        } else if (c->kind == CR_COMPONENT_OPEN_LIST) {
          // The list becomes an item of its own next to the value before it, not a part of that
          // value.
          last = newItem(data->item, data->nrOfItems, CR_ITEM_LIST, "", c->lineNumber);
          if (last == nullptr) return false;
          state = State::InList;
        } else if (value) {
          if (!CRCheckAndAddItem(c, data, &last)) return false;
        } else {
          return refuseItem(c);
        }
        break;
      case State::InUnit:
        if (c->kind == CR_COMPONENT_CLOSE_UNIT) {
          state = State::ExpectItem;
        } else if (last->hasUnit != 0) {
          // Reached by a second word in the same brackets, as in 5 [m s]. A second pair of
          // brackets does not get here, because ExpectItem already refuses its [.
          return refuse(c->lineNumber, "Multiple units found for value of %s", last->text), false;
        } else if (!value || !YRKCheckIfUnit(c->text) || std::strlen(c->text) > kMaxLabel) {
          return refuse(c->lineNumber, "Invalid unit text %s", componentText(c)), false;
        } else {
          YRKSafeStrCopy(last->unit, sizeof last->unit, c->text);
          last->hasUnit = 1;
        }
        break;
      case State::InList:
        if (c->kind == CR_COMPONENT_CLOSE_LIST) {
          state = State::ExpectItem;
        } else if (value) {
          if (newItem(last->subItem, last->nrOfSubItems, c->kind == CR_COMPONENT_LABEL ? CR_ITEM_LABEL : CR_ITEM_STRING,
                      c->text, c->lineNumber) == nullptr)
            return false;
        } else {
          return refuseItem(c);
        }
        break;
    }
  }
  return true;
}

}  // namespace

// Sets lastItem only on success, so that a following unit is attached to the item just added.
YRKBool_t CRCheckAndAddItem(const CRComponent_t* component, CRSyntaxData_t* syntaxData, CRSyntaxItem_t** lastItem) {
  if (component->kind > CR_COMPONENT_LABEL) return refuseItem(component) ? 1 : 0;
  CRSyntaxItem_t* item = newItem(syntaxData->item, syntaxData->nrOfItems,
                                 component->kind == CR_COMPONENT_LABEL ? CR_ITEM_LABEL : CR_ITEM_STRING,
                                 component->text, component->lineNumber);
  if (item == nullptr) return 0;
  *lastItem = item;
  return 1;
}

void CRFreeSyntaxData(CRSyntaxData_t* syntaxData) {
  for (int i = 0; i < syntaxData->nrOfItems; ++i) {
    CRSyntaxItem_t* item = syntaxData->item[i];
    // Sub-items go first, since their list can only be reached through the item. One level is
    // enough, as assembleItems never nests lists.
    CRFreeList(item->subItem, item->nrOfSubItems);
  }
  CRFreeList(syntaxData->item, syntaxData->nrOfItems);
}

void CRFreeComponents(CRComponentList_t* components) { CRFreeList(components->component, components->nrOfComponents); }

void CRSyntaxAnalyserProcessLine(const char* line, int mode, CRComponentList_t* components, CRSyntaxData_t* syntaxData,
                                 int nrOfPhysicalLines, const int* lineNumbers, const int* offsets) {
  CRClearExplicitLineNumber();
  // Frees what the caller's structures still hold, so they have to be zeroed before the first
  // call.
  CRFreeComponents(components);
  CRFreeSyntaxData(syntaxData);
  Cutter cutter(components, nrOfPhysicalLines, lineNumbers, offsets);
  const bool cut = cutter.cut(line);
  // A line without components also gives -1, so it is skipped without a message.
  const int start = cut && components->nrOfComponents > 0 ? findKeyword(components, syntaxData) : -1;
  const bool assembled = start >= 0 && assembleItems(components, start, syntaxData);
  // Possible before the items are processed, because newItem copied the text.
  CRFreeComponents(components);
  if (assembled) CRProcessSyntaxData(syntaxData, mode);
  CRFreeSyntaxData(syntaxData);
}
