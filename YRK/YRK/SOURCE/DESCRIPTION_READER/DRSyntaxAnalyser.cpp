#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRSyntax.h"

namespace {

const size_t kMaxLabel = DR_LABEL_SIZE - 1;
const size_t kMaxString = DR_TEXT_SIZE - 1;
// A string value this long or longer is kept whole in the item's long value.
const size_t kShortValue = DR_LABEL_SIZE - 1;

// Finds the physical line of a position of the joined statement.
class LineMap {
 public:
  LineMap(int count, const int* lineNumbers, const int* offsets)
      : count_(count), lineNumbers_(lineNumbers), offsets_(offsets) {}
  int lineOf(size_t position) const {
    int line = lineNumbers_[0];
    for (int i = 0; i < count_; ++i)
      if (offsets_[i] <= static_cast<int>(position)) line = lineNumbers_[i];
    return line;
  }

 private:
  int count_;
  const int* lineNumbers_;
  const int* offsets_;
};

// Every message of the line syntax points at the physical line concerned.
void errorAt(int line, const char* format, const char* text = "") {
  DRSetExplicitLineNumber(line);
  DRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, format, text);
}

class Tokeniser {
 public:
  Tokeniser(const char* text, const LineMap& lines) : text_(text), lines_(lines) {}

  // False after an error (reported); the components are then unusable.
  bool run(std::vector<DRComponent_t>& components) {
    components_ = &components;
    for (size_t i = 0; text_[i] != '\0'; ++i) {
      if (!step(i)) return false;
    }
    endLabel();
    if (inString_) return fail(stringStart_, "String not terminated");
    if (inUnits_) return fail(unitsStart_, "Missing ] character");
    if (inList_) return fail(listStart_, "Missing ) character");
    return true;
  }

 private:
  bool step(size_t i) {
    const char c = text_[i];
    if (inString_) {
      if (c == '"') {
        inString_ = false;
      } else if (std::strlen(current().text) < kMaxString) {
        appendChar(c);
      } else if (!stringCut_) {
        stringCut_ = true;
        DRSetExplicitLineNumber(lines_.lineOf(i));
        DR_WARNING("String too long, characters ignored");
      }
      return true;
    }
    if (c == '"') {
      endLabel();
      inString_ = true;
      stringCut_ = false;
      stringStart_ = i;
      add(DR_COMPONENT_STRING, "", i);
      return true;
    }
    if (c == ' ' || c == '\t') {
      endLabel();
      return true;
    }
    if (std::strchr("()[]=", c) != nullptr) return delimiter(c, i);
    if (!YRKCheckIfValidChar(c)) {
      const char shown[2] = {c, '\0'};
      return fail(i, "Invalid character (%s) found", shown);
    }
    if (!inLabel_) {
      add(DR_COMPONENT_LABEL, "", i);
      inLabel_ = true;
    }
    if (std::strlen(current().text) == kMaxLabel) return fail(i, "Too many characters in label %s...", current().text);
    appendChar(c);
    return true;
  }

  bool delimiter(char c, size_t i) {
    endLabel();
    const char text[2] = {c, '\0'};
    switch (c) {
      case '(':
        if (inUnits_) return fail(i, "( character not allowed inside [ ]");
        if (inList_) return fail(i, "( character not allowed inside ( )");
        inList_ = true;
        listStart_ = i;
        add(DR_COMPONENT_OPEN_LIST, text, i);
        return true;
      case ')':
        if (!inList_) return fail(i, "Inconsistent use of ) character");
        inList_ = false;
        add(DR_COMPONENT_CLOSE_LIST, text, i);
        return true;
      case '[':
        if (inUnits_) return fail(i, "[ character not allowed inside [ ]");
        inUnits_ = true;
        unitsStart_ = i;
        add(DR_COMPONENT_OPEN_UNIT, text, i);
        return true;
      case ']':
        if (!inUnits_) return fail(i, "Inconsistent use of ] character");
        inUnits_ = false;
        add(DR_COMPONENT_CLOSE_UNIT, text, i);
        return true;
      default:
        add(DR_COMPONENT_EQUALS, text, i);
        return true;
    }
  }

  bool fail(size_t position, const char* format, const char* text = "") {
    errorAt(lines_.lineOf(position), format, text);
    return false;
  }
  void add(int kind, const char* text, size_t position) {
    DRComponent_t component{};
    component.kind = kind;
    YRKSafeStrCopy(component.text, sizeof component.text, text);
    component.lineNumber = lines_.lineOf(position);
    components_->push_back(component);
  }
  DRComponent_t& current() { return components_->back(); }
  void appendChar(char c) {
    const size_t length = std::strlen(current().text);
    current().text[length] = c;
    current().text[length + 1] = '\0';
  }
  void endLabel() { inLabel_ = false; }

  const char* text_;
  const LineMap& lines_;
  std::vector<DRComponent_t>* components_ = nullptr;
  bool inString_ = false;
  bool stringCut_ = false;
  bool inLabel_ = false;
  bool inUnits_ = false;
  bool inList_ = false;
  size_t stringStart_ = 0;
  size_t unitsStart_ = 0;
  size_t listStart_ = 0;
};

bool isLabel(const DRComponent_t& component) { return component.kind == DR_COMPONENT_LABEL; }
bool isLabelOrString(const DRComponent_t& component) {
  return component.kind == DR_COMPONENT_LABEL || component.kind == DR_COMPONENT_STRING;
}

enum State {
  kStart,
  kAfterItem,
  kExpectValue,
  kAfterValue,
  kInUnits,
  kInParameters,
  kAfterParameter,
  kParameterValue,
  kAfterParameterValue,
  kParameterUnits
};

// Reads the components after the keyword into items.
class ItemParser {
 public:
  explicit ItemParser(DRSyntaxData_t& syntax) : syntax_(syntax) {}

  bool run(const std::vector<DRComponent_t>& components, size_t first) {
    for (size_t i = first; i < components.size(); ++i)
      if (!step(components[i])) return false;
    if (state_ == kExpectValue || state_ == kParameterValue) {
      errorAt(lastLine_, "No value specified for item %s", last_->text);
      return false;
    }
    return true;
  }

 private:
  bool step(const DRComponent_t& component) {
    lastLine_ = component.lineNumber;
    const int kind = component.kind;
    switch (state_) {
      case kStart:
        return newItem(component);
      case kAfterItem:
        if (kind == DR_COMPONENT_OPEN_LIST || kind == DR_COMPONENT_EQUALS) {
          if (last_->isLabel == 0) return error(component, "( or = not allowed on string item %s", last_->text);
          owner_ = last_;
          state_ = kind == DR_COMPONENT_OPEN_LIST ? kInParameters : kExpectValue;
          return true;
        }
        if (kind == DR_COMPONENT_OPEN_UNIT) return to(kInUnits);
        return newItem(component);
      case kExpectValue:
        if (!setValue(component)) return false;
        return to(kAfterValue);
      case kAfterValue:
        if (kind == DR_COMPONENT_OPEN_UNIT) return to(kInUnits);
        if (kind == DR_COMPONENT_STRING && valueIsString()) return joinValue(component);
        return newItem(component);
      case kInUnits:
        if (kind == DR_COMPONENT_CLOSE_UNIT) return to(kStart);
        return qualifier(component);
      case kInParameters:
        if (kind == DR_COMPONENT_CLOSE_LIST) return to(kStart);
        return newParameter(component);
      case kAfterParameter:
        if (kind == DR_COMPONENT_CLOSE_LIST) return to(kStart);
        if (kind == DR_COMPONENT_EQUALS) return to(kParameterValue);
        return newParameter(component);
      case kParameterValue:
        if (!setValue(component)) return false;
        return to(kAfterParameterValue);
      case kAfterParameterValue:
        if (kind == DR_COMPONENT_CLOSE_LIST) return to(kStart);
        if (kind == DR_COMPONENT_OPEN_UNIT) return to(kParameterUnits);
        if (kind == DR_COMPONENT_STRING && valueIsString()) return joinValue(component);
        return newParameter(component);
      default:  // kParameterUnits
        if (kind == DR_COMPONENT_CLOSE_UNIT) return to(kInParameters);
        return qualifier(component);
    }
  }

  bool to(State state) {
    state_ = state;
    return true;
  }
  bool error(const DRComponent_t& component, const char* format, const char* text) {
    errorAt(component.lineNumber, format, text);
    return false;
  }

  DRSyntaxItem_t* append(const DRComponent_t& component) {
    DRSyntaxItem_t* item = DRNewRecord(syntax_.item, syntax_.nrOfItems);
    if (item == nullptr) return nullptr;
    item->isLabel = isLabel(component) ? 1 : 0;
    YRKSafeStrCopy(item->text, sizeof item->text, component.text);
    item->lineNumber = component.lineNumber;
    last_ = item;
    return item;
  }
  bool newItem(const DRComponent_t& component) {
    if (!isLabelOrString(component)) return error(component, "Item expects label or string, found %s", component.text);
    if (append(component) == nullptr) return false;
    return to(kAfterItem);
  }
  bool newParameter(const DRComponent_t& component) {
    if (!isLabel(component)) return error(component, "Parameter expects label, found %s", component.text);
    ++owner_->nrOfParameters;
    if (append(component) == nullptr) return false;
    return to(kAfterParameter);
  }

  bool valueIsString() const { return last_->valueIsLabel == 0; }
  bool setValue(const DRComponent_t& component) {
    if (!isLabelOrString(component))
      return error(component, "Value expects label or string, found %s", component.text);
    last_->hasValue = 1;
    if (isLabel(component) || std::strlen(component.text) < kShortValue) {
      last_->valueIsLabel = isLabel(component) ? 1 : 0;
      YRKSafeStrCopy(last_->value, sizeof last_->value, component.text);
      return true;
    }
    return keepLongValue(component.text);
  }
  bool joinValue(const DRComponent_t& component) {
    std::string joined = last_->hasLongValue != 0 ? last_->longValue : last_->value;
    joined += '\n';
    joined += component.text;
    if (joined.size() >= DR_LONG_VALUE_SIZE) return error(component, "Multi-string too long (at component %s)", component.text);
    return keepLongValue(joined.c_str());
  }
  bool keepLongValue(const char* text) {
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(DR_ALLOCATE(size));
    if (copy == nullptr) return false;
    std::memcpy(copy, text, size);
    DRFreeMemory(last_->longValue);
    last_->longValue = copy;
    last_->hasLongValue = 1;
    last_->value[0] = '\0';
    return true;
  }

  bool qualifier(const DRComponent_t& component) {
    DRSyntaxItem_t* item = last_;
    const char* text = component.text;
    if (YRKCompareLabels(text, "RAW") || YRKCompareLabels(text, "ENG")) {
      if (item->calibType != 0) return error(component, "Multiple RAW|ENG qualifiers found for %s", item->text);
      item->calibType = YRKCompareLabels(text, "RAW") ? DR_CALIB_RAW : DR_CALIB_ENG;
      return true;
    }
    if (std::strcmp(text, "FIXED") == 0) {
      if (item->fixed != 0) return error(component, "Multiple FIXED qualifiers found for %s", item->text);
      item->fixed = 1;
      return true;
    }
    if (item->hasUnit != 0) return error(component, "Multiple units found for value of %s", item->text);
    if (!YRKCheckIfUnit(text)) return error(component, "Invalid unit text %s", text);
    item->hasUnit = 1;
    YRKSafeStrCopy(item->unit, sizeof item->unit, text);
    return true;
  }

  DRSyntaxData_t& syntax_;
  State state_ = kStart;
  DRSyntaxItem_t* last_ = nullptr;
  DRSyntaxItem_t* owner_ = nullptr;
  int lastLine_ = 0;
};

// The keyword: a first label ending with ':' or followed by the label ':'.
bool readKeyword(const std::vector<DRComponent_t>& components, DRSyntaxData_t& syntax, size_t& next) {
  const DRComponent_t& first = components[0];
  if (!isLabel(first)) {
    errorAt(first.lineNumber, "Invalid (non-label) keyword %s", first.text);
    return false;
  }
  std::string keyword = first.text;
  next = 1;
  if (!keyword.empty() && keyword.back() == ':') {
    keyword.pop_back();
  } else if (components.size() > 1 && isLabel(components[1]) && std::strcmp(components[1].text, ":") == 0) {
    next = 2;
  } else {
    errorAt(first.lineNumber, "No keyword separator (:) found for %s", first.text);
    if (std::strchr(first.text, ':') != nullptr) DR_NOTE("Separator (:) must be followed by space");
    return false;
  }
  if (!YRKCheckIfKeyword(keyword.c_str())) {
    errorAt(first.lineNumber, "Invalid keyword label %s", keyword.c_str());
    return false;
  }
  YRKSafeStrCopy(syntax.keyword, sizeof syntax.keyword, keyword.c_str());
  return true;
}

void includeFile(const DRSyntaxData_t& syntax, int line) {
  if (syntax.nrOfItems != 1 || syntax.item[0]->isLabel != 0 || syntax.item[0]->text[0] == '\0')
    DRSetExplicitLineNumber(line);
  if (syntax.nrOfItems == 0) {
    DR_ERROR("No filename found for keyword %s", syntax.keyword);
  } else if (syntax.item[0]->isLabel != 0) {
    DR_ERROR("Expected a string value for keyword %s", syntax.keyword);
  } else if (syntax.item[0]->text[0] == '\0') {
    DR_ERROR("Empty filename for keyword %s", syntax.keyword);
  } else if (syntax.nrOfItems > 1) {
    DR_WARNING("Only one value expected for keyword %s", syntax.keyword);
  } else {
    const std::string name = syntax.item[0]->text;
    DRFileReaderProcessFile(name.c_str());
  }
}

}  // namespace

void DRSyntaxAnalyserProcessLine(const char* statement, int nrOfPhysicalLines, const int* lineNumbers,
                                 const int* offsets) {
  const LineMap lines(nrOfPhysicalLines, lineNumbers, offsets);
  std::vector<DRComponent_t> components;
  if (!Tokeniser(statement, lines).run(components) || components.empty()) return;
  DRSyntaxData_t syntax{};
  size_t next = 0;
  if (readKeyword(components, syntax, next) && ItemParser(syntax).run(components, next)) {
    if (YRKCompareLabels(syntax.keyword, "Include_file") || YRKCompareLabels(syntax.keyword, "Include")) {
      includeFile(syntax, components[0].lineNumber);
    } else {
      DRProcessSyntaxData(&syntax);
    }
  }
  DRFreeSyntaxItems(&syntax);
}

void DRFreeSyntaxItems(DRSyntaxData_t* syntaxData) {
  DRFreeList(syntaxData->item, syntaxData->nrOfItems, +[](DRSyntaxItem_t* item) {
    DRFreeMemory(item->longValue);
    DRFreeMemory(item);
  });
}
