// The item state machine: from components to items with values, units,
// qualifiers and parameter lists.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Builds syntax items from the lexer's components with a state machine that looks at one component
// at a time. IRAnalyseItems runs an ItemAnalyser from the first component after any keyword; step
// picks the handler for the current state, which fills the current item or parameter and sets the
// next state. For A (B=5 [m]), A opens an item, B a parameter with value 5 and unit m, and the
// closing parenthesis returns to expecting an item. Parameters go into the same flat list as
// items, directly after their owner, which counts them. The first refusal stops the analysis.
enum State {
  kExpectItem = 0,
  kAfterItem = 1,
  kExpectValue = 2,
  kAfterValue = 3,
  kItemUnit = 4,
  kExpectParameter = 5,
  kAfterParameter = 6,
  kParameterValue = 7,
  kAfterParameterValue = 8,
  kParameterUnit = 9
};

bool isWord(const IRComponent_t* c) { return c->type == IR_COMPONENT_STRING || c->type == IR_COMPONENT_LABEL; }

const char* shownText(const IRComponent_t* c) {
  // Indexed by component type for punctuation, so the order must follow the IR_COMPONENT_ values.
  static const char* const punctuation[7] = {"", "", "(", ")", "[", "]", "="};
  return isWord(c) ? c->text : punctuation[c->type];
}

class ItemAnalyser {
 public:
  explicit ItemAnalyser(IRSyntaxData_t* syntaxData) : data_(syntaxData) {}

  bool analyse(const IRComponentList_t* components, int first) {
    for (int i = first; i < components->nrOfComponents; ++i)
      if (!step(components->components[i])) return false;
    // The lexer has already refused an unclosed ( or [, but a line ending in "A =" gets past it
    // and is caught here.
    if (state_ == kExpectValue) return refuse(item_->lineNumber, "No value specified for item %s", item_->text);
    return true;
  }

 private:
  bool refuse(int line, const char* format, const char* text) {
    IRSetExplicitLineNumber(line);
    IR_ERROR(format, text);
    return false;
  }
  bool itemError(const IRComponent_t* c) {
    return refuse(c->lineNumber, "Item expects label or string, found %s", shownText(c));
  }
  bool valueError(const IRComponent_t* c) {
    return refuse(c->lineNumber, "Value expects label or string, found %s", shownText(c));
  }
  bool parameterError(const IRComponent_t* c) {
    return refuse(c->lineNumber, "Parameter expects label, found %s", shownText(c));
  }

  IRSyntaxItem_t* newItem(const IRComponent_t* c) {
    IRSyntaxItem_t* item = IRNewSyntaxItem(data_);
    if (item == nullptr) return nullptr;
    item->isLabel = c->type == IR_COMPONENT_LABEL ? 1 : 0;
    YRKSafeStrCopy(item->text, sizeof item->text, c->text);
    item->textCut = c->textCut;
    item->lineNumber = c->lineNumber;
    return item;
  }

  bool setValue(IRSyntaxItem_t* target, const IRComponent_t* c) {
    target->hasValue = 1;
    target->valueIsLabel = c->type == IR_COMPONENT_LABEL ? 1 : 0;
    target->valueCut = c->textCut;
    // Labels go into the inline field whatever their length; only strings that reach the limit get
    // their own allocation, which IRFreeItems releases.
    if (target->valueIsLabel != 0 || std::strlen(c->text) < IR_LABEL_SIZE - 1) {
      YRKSafeStrCopy(target->value, sizeof target->value, c->text);
      return true;
    }
    target->longValue = IR_COPY_TEXT(c->text);
    if (target->longValue == nullptr) return false;
    target->valueIsLong = 1;
    return true;
  }

  // A further string joined to a string value, after a line feed.
  bool join(IRSyntaxItem_t* target, const IRComponent_t* c) {
    // "ab" followed by "cd" becomes five characters, as the line feed counts towards the limit.
    // The state does not change, so more strings can follow.
    const std::string joined = std::string(IRGetItemValue(target)) + "\n" + c->text;
    if (joined.size() >= IR_MAX_MULTI_STRING)
      return refuse(c->lineNumber, "Multi-string too long (at component %s)", c->text);
    char* copy = IR_COPY_TEXT(joined.c_str());
    if (copy == nullptr) return false;
    // The old text is freed only once the copy exists, so a failed allocation leaves the earlier
    // value intact. Clearing the inline field below keeps the first string from being read as the
    // whole value.
    IRFreeMemory(target->longValue);
    target->longValue = copy;
    target->valueIsLong = 1;
    target->value[0] = '\0';
    return true;
  }

  bool qualify(IRSyntaxItem_t* target, const IRComponent_t* c) {
    const bool label = c->type == IR_COMPONENT_LABEL;
    // Only unquoted words act as qualifiers; a quoted "RAW" is taken as a unit. RAW and ENG share
    // one field, so [RAW ENG] is refused like [RAW RAW], while [m RAW FIXED] sets all three
    // properties.
    if (label && (YRKCompareLabels(c->text, "RAW") || YRKCompareLabels(c->text, "ENG"))) {
      if (target->rawEng != IR_RAW_ENG_NONE)
        return refuse(c->lineNumber, "Multiple RAW|ENG qualifiers found for %s", target->text);
      target->rawEng = YRKCompareLabels(c->text, "RAW") ? IR_RAW : IR_ENG;
      return true;
    }
    if (label && YRKCompareLabels(c->text, "FIXED")) {
      if (target->isFixed != 0) return refuse(c->lineNumber, "Multiple FIXED qualifiers found for %s", target->text);
      target->isFixed = 1;
      return true;
    }
    if (target->hasUnit != 0) return refuse(c->lineNumber, "Multiple units found for value of %s", target->text);
    target->hasUnit = 1;
    YRKSafeStrCopy(target->unit, sizeof target->unit, shownText(c));
    return true;
  }

  bool startItem(const IRComponent_t* c) {
    item_ = newItem(c);
    state_ = kAfterItem;
    // A null item ends the analysis, so the later states can use item_ without a check.
    return item_ != nullptr;
  }

  bool startParameter(const IRComponent_t* c) {
    parameter_ = newItem(c);
    if (parameter_ == nullptr) return false;
    // Counted only after the record exists, so the count matches the parameters that follow the
    // item in the list.
    ++item_->nrOfParameters;
    state_ = kAfterParameter;
    return true;
  }

  bool afterItem(const IRComponent_t* c) {
    switch (c->type) {
      case IR_COMPONENT_EQUALS:
      case IR_COMPONENT_OPEN_PARENTHESIS:
        // Only a label can take a value or parameters; a string item may still be followed by
        // units in brackets.
        if (item_->isLabel == 0) return refuse(c->lineNumber, "( or = not allowed on string item %s", item_->text);
        state_ = c->type == IR_COMPONENT_EQUALS ? kExpectValue : kExpectParameter;
        return true;
      case IR_COMPONENT_OPEN_BRACKET:
        state_ = kItemUnit;
        return true;
      case IR_COMPONENT_STRING:
      case IR_COMPONENT_LABEL:
        return startItem(c);
      default:
        return itemError(c);
    }
  }

  bool afterValue(const IRComponent_t* c) {
    if (c->type == IR_COMPONENT_OPEN_BRACKET) {
      state_ = kItemUnit;
      return true;
    }
    // A string extends a string value, but after a label value it starts a new item: A="x" "y" is
    // one item, A=x "y" is two.
    if (c->type == IR_COMPONENT_STRING && item_->valueIsLabel == 0) return join(item_, c);
    if (isWord(c)) return startItem(c);
    return itemError(c);
  }

  bool afterParameter(const IRComponent_t* c, bool valueGiven) {
    switch (c->type) {
      case IR_COMPONENT_CLOSE_PARENTHESIS:
        // The item is complete after its list, so an equals sign following the parenthesis is
        // refused.
        state_ = kExpectItem;
        return true;
      case IR_COMPONENT_OPEN_BRACKET:
        state_ = kParameterUnit;
        return true;
      case IR_COMPONENT_EQUALS:
        // A second equals sign, as in (A=1=2), is refused.
        if (valueGiven) return parameterError(c);
        state_ = kParameterValue;
        return true;
      case IR_COMPONENT_LABEL:
        return startParameter(c);
      case IR_COMPONENT_STRING:
        // Parameter names must be labels, so a string is accepted only as the continuation of a
        // string value.
        if (valueGiven && parameter_->valueIsLabel == 0) return join(parameter_, c);
        return parameterError(c);
      default:
        return parameterError(c);
    }
  }

  bool step(const IRComponent_t* c) {
    switch (state_) {
      case kExpectItem:
        return isWord(c) ? startItem(c) : itemError(c);
      case kAfterItem:
        return afterItem(c);
      case kExpectValue:
        if (!isWord(c)) return valueError(c);
        state_ = kAfterValue;
        return setValue(item_, c);
      case kAfterValue:
        return afterValue(c);
      case kItemUnit:
        if (c->type == IR_COMPONENT_CLOSE_BRACKET) {
          // Closing the brackets also completes the item: a string after A="x" [m] starts a new
          // item instead of being joined, and A [m] = 5 is refused.
          state_ = kExpectItem;
          return true;
        }
        return qualify(item_, c);
      case kExpectParameter:
        // Reached both for an empty list, A (), which is accepted with no parameters, and after
        // the brackets of a parameter.
        if (c->type == IR_COMPONENT_CLOSE_PARENTHESIS) {
          state_ = kExpectItem;
          return true;
        }
        return c->type == IR_COMPONENT_LABEL ? startParameter(c) : parameterError(c);
      case kAfterParameter:
        return afterParameter(c, false);
      case kParameterValue:
        if (!isWord(c)) return valueError(c);
        state_ = kAfterParameterValue;
        return setValue(parameter_, c);
      case kAfterParameterValue:
        return afterParameter(c, true);
      case kParameterUnit:
        if (c->type == IR_COMPONENT_CLOSE_BRACKET) {
          state_ = kExpectParameter;
          return true;
        }
        return qualify(parameter_, c);
    }
    return false;
  }

  IRSyntaxData_t* data_;
  State state_ = kExpectItem;
  // Both pointers refer to records owned by data_. They stay valid as the list grows, because it
  // holds pointers and the records themselves do not move.
  IRSyntaxItem_t* item_ = nullptr;       // the current item (owner of a parameter list)
  IRSyntaxItem_t* parameter_ = nullptr;  // the current parameter
};

}  // namespace

// Items made before a refusal remain in syntaxData, so the caller has to free them on failure as
// well.
YRKBool_t IRAnalyseItems(const IRComponentList_t* components, int first, IRSyntaxData_t* syntaxData) {
  ItemAnalyser analyser(syntaxData);
  return analyser.analyse(components, first) ? 1 : 0;
}
