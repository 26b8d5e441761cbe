// Repeated labels in the lists the checks build, and the value aliases that
// name the texts of parameter values.
#include <algorithm>
#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

// Finds labels that occur twice in a list, reports them, and gives raw parameter values the texts
// of their aliases. Callers fill a list through DRAddToLabelList and hand it to
// DRCheckLabelReoccurance, which sorts most kinds of list so that equal entries become neighbours,
// then picks the messages by list type. Lists whose order carries meaning stay unsorted and are
// searched backwards from each entry. DRExtendPath uses the same check while a hierarchy or call
// chain is being walked. The static flag below tells the comparison to include the second label;
// it is set just before a sort and cleared right after it.
static int DRListContainsTwoLabels = 0;

namespace {

// How the Info line of a list takes the two context labels.
enum { kNoArgs, kFirst, kFirstSecond, kSecondFirst };

struct ListMessages {
  const char* error;
  const char* info;  // null: none
  // Has to agree with the placeholders in info, since the two context labels are passed on by this
  // value alone.
  int args;
};

// Indexed directly by list type, so the rows must stay in the order of the DR_LIST_ constants,
// with DR_LIST_DATAFLOW_DEF as the last row, index 26. A new list type needs its row at the
// matching place.
const ListMessages kMessages[27] = {
    {"Reoccurrance of label %s", "In data bus label at top level", kNoArgs},
    {"Reoccurrance of label %s", "In experiment label at top level", kNoArgs},
    {"Reoccurrance of label %s", "In FOV label in exp %s", kFirst},
    {"Reoccurrance of label %s", "In area label in exp %s", kFirst},
    {"Reoccurrance of label %s", "In module label in exp %s", kFirst},
    {"Reoccurrance of label %s", "In MS label in exp %s module %s", kFirstSecond},
    {"Reoccurrance of label %s", "In mode label in exp %s", kFirst},
    {"Reoccurrance of label %s", "In parameter or alias label in exp %s", kFirst},
    {"Reoccurrance of label %s", "In parameter or alias label in exp %s", kFirst},
    {"Reoccurrance of label %s", "In action or alias label in exp %s", kFirst},
    {"Reoccurrance of label %s", "In constraint label in exp %s", kFirst},
    {"State redefinition for module %s", "In module state list in exp %s mode %s", kFirstSecond},
    {"Recursive sub-module %s", "In module hierarchy in exp %s", kFirst},
    {"Reoccurrance of value %s", "In raw value of parameter %s in exp %s", kSecondFirst},
    {"Reoccurrance of label %s", "In eng value of parameter %s in exp %s", kSecondFirst},
    {"Recursive action call %s", nullptr, kNoArgs},
    {"Reoccurrance of parameter %s", "In parameter list of action call", kNoArgs},
    {"Reoccurrance of parameter %s", "In parameters of action %s in exp %s", kSecondFirst},
    {"Reoccurrance of variable %s", "In variables of action %s in exp %s", kSecondFirst},
    {"Reoccurrance of label %s", "In update field of action %s in exp %s", kSecondFirst},
    {"Reoccurrance of label %s", "In global parameter label", kNoArgs},
    {"Reoccurrance of label %s", "In global action label", kNoArgs},
    {"Reoccurrance of virtual channel %s", "In virtual channels of experiment %s", kFirst},
    {"Reoccurrance of VC data store %s", "In data stores of VC %s in exp %s", kSecondFirst},
    {"Reoccurrance of VC file store %s", "In file stores of VC %s in exp %s", kSecondFirst},
    {"Reoccurrance of data store %s", "In data stores of experiment %s", kFirst},
    {"Reoccurrance of dataflow definition %s", "In dataflow definitions of experiment %s", kFirst},
};

// Does no range check on the list type; DRCheckLabelReoccurance has done that before it gets here.
// The context labels must not be null, because they go straight into the %s places.
void reportRepeat(int listType, const char* label, const char* label1, const char* label2) {
  const ListMessages& messages = kMessages[listType];
  DR_CHECK_ERROR(messages.error, label);
  if (messages.info == nullptr) return;
  switch (messages.args) {
    case kFirst:
      DR_NOTE(messages.info, label1);
      break;
    case kFirstSecond:
      DR_NOTE(messages.info, label1, label2);
      break;
    case kSecondFirst:
      DR_NOTE(messages.info, label2, label1);
      break;
    default:
      DR_NOTE("%s", messages.info);
      break;
  }
}

// Compares pair by pair in list order, so the same limits written in another order count as
// different. The caller must have made sure that both lists hold count pairs. A missing bound on
// either side makes the lists differ.
bool sameLimits(int count, const DRLimit_t* a, const DRLimit_t* b, const char* expA, const char* expB) {
  for (int i = 0; i < count; ++i) {
    if (a[i].minimum == nullptr || b[i].minimum == nullptr || a[i].maximum == nullptr || b[i].maximum == nullptr)
      return false;
    if (!DRCheckIfSameValue(a[i].minimum, b[i].minimum, expA, expB) ||
        !DRCheckIfSameValue(a[i].maximum, b[i].maximum, expA, expB))
      return false;
  }
  return true;
}

// Values are matched by position: 0 "OFF", 1 "ON" does not agree with 1 "ON", 0 "OFF". A raw value
// or text is compared just when both sides have one; if one side lacks it, the definitions differ.
bool sameParameterValues(const DRParameter_s* a, const DRParameter_s* b) {
  if (a->nrOfParamValues != b->nrOfParamValues) return false;
  for (int i = 0; i < a->nrOfParamValues; ++i) {
    const DRParVal_t* x = a->paramValue[i];
    const DRParVal_t* y = b->paramValue[i];
    if (x->hasRawValue != y->hasRawValue || (x->hasRawValue != 0 && x->rawValue != y->rawValue)) return false;
    if (x->hasText != y->hasText || (x->hasText != 0 && !YRKCompareLabels(x->text, y->text))) return false;
  }
  return true;
}

// Two definitions of a global parameter in different experiments agree.
bool compatibleGlobals(const DRLabelEntry_t& a, const DRLabelEntry_t& b) {
  // For global parameters the second label of an entry is the experiment label, put there by
  // DRCheckParameterValues, and it is what leads back to the full definition.
  const DRParameter_s* x = DRGetParameterL(a.second, a.label, nullptr);
  const DRParameter_s* y = DRGetParameterL(b.second, b.label, nullptr);
  if (x == nullptr || y == nullptr) return false;
  if (x->rawType != y->rawType || x->engType != y->engType) return false;
  if ((x->hasDefault != 0) != (y->hasDefault != 0)) return false;
  if (x->hasDefault != 0 && !DRCheckIfSameValue(x->defaultValue, y->defaultValue, a.second, b.second)) return false;
  if ((x->hasUnit != 0) != (y->hasUnit != 0)) return false;
  if (x->hasUnit != 0 && !YRKCompareLabels(x->unit, y->unit)) return false;
  if (x->nrOfRawLimits != y->nrOfRawLimits || !sameLimits(x->nrOfRawLimits, x->rawLimit, y->rawLimit, a.second, b.second))
    return false;
  if (x->nrOfEngLimits != y->nrOfEngLimits || !sameLimits(x->nrOfEngLimits, x->engLimit, y->engLimit, a.second, b.second))
    return false;
  return sameParameterValues(x, y);
}

// Sorting would destroy a path, where position is depth, and would lose the order in which global
// parameters were defined.
bool keepsOrder(int listType) {
  return listType == DR_LIST_MODULE_PATH || listType == DR_LIST_CALL_PATH || listType == DR_LIST_GLOBAL_PARAMETER;
}

// The earlier entry equal to entry `i`, or -1.
int partnerOf(const DRLabelList_t& labels, int listType, size_t i) {
  // Takes the first equal entry, so with A, B, A, A both later entries get partner 0. Each later
  // global is thus compared with the first definition and not with its predecessor.
  if (keepsOrder(listType)) {
    for (size_t j = 0; j < i; ++j)
      if (YRKCompareLabels(labels[j].label, labels[i].label)) return static_cast<int>(j);
    return -1;
  }
  // The list is sorted here, so looking at the neighbour is enough. Needs i to be at least 1.
  // Three equal labels give two partners and so two reports.
  const DRLabelEntry_t& before = labels[i - 1];
  if (!YRKCompareLabels(before.label, labels[i].label)) return -1;
  // Parameters of different actions may share a name; they repeat only if the action, held as
  // second label, is the same too.
  if (listType == DR_LIST_ACTION_PARAMETER && !YRKCompareLabels(before.second, labels[i].second)) return -1;
  return static_cast<int>(i - 1);
}

// A raw code as written: signed, octal, hexadecimal or unsigned.
std::string rawCodeText(int value, int negative, int radix) {
  // The longest result is an octal code of 12 characters, so 32 is ample. As examples, 8 becomes
  // "010" in octal and 26 becomes "0x1a" in hexadecimal.
  char text[32];
  if (negative != 0) {
    std::snprintf(text, sizeof text, "%d", value);
  } else if (radix == DR_RADIX_OCTAL) {
    std::snprintf(text, sizeof text, "0%o", static_cast<unsigned>(value));
  } else if (radix == DR_RADIX_HEX) {
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  } else {
    // Without the negative flag the bits are read as unsigned, so a stored -1 is written as
    // 4294967295.
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  }
  return text;
}

void applyAlias(DRParameter_s* parameter, const DRValueAlias_t* alias, const char* experiment) {
  DRParVal_t* match = nullptr;
  for (int v = 0; v < parameter->nrOfParamValues && match == nullptr; ++v) {
    DRParVal_t* value = parameter->paramValue[v];
    // The sign flag must match as well, since -1 and 4294967295 have the same bits in an int.
    if (value->hasRawValue != 0 && value->rawValue == alias->value && value->negative == alias->negative)
      match = value;
  }
  const std::string code = rawCodeText(alias->value, alias->negative, alias->radix);
  if (match == nullptr) {
    DR_CHECK_ERROR("Undefined raw value %s for alias label %s", code.c_str(), alias->text);
    DR_NOTE("In parameter %s in exp %s", parameter->label, experiment);
    return;
  }
  // A value takes one text. If two aliases name the same raw value, the first one is applied and
  // the second ends here, because the first has set hasText.
  if (match->hasText != 0) {
    DR_CHECK_ERROR("Can not define alias label %s", alias->text);
    DR_NOTE("Eng value %s already defined for value %s", match->text, code.c_str());
    DR_NOTE("In parameter %s in exp %s", parameter->label, experiment);
    return;
  }
  // Flags and types change after the text is in place, so a failed replacement leaves the value
  // marked as it was.
  if (!DRReplaceLabel(match->text, alias->text)) return;
  match->hasText = 1;
  match->valueSpare = 1;
  // A purely raw parameter gains an engineering side through its first alias. A default without a
  // calibration is then marked raw, which is what the raw limit check looks for.
  if (parameter->engType == DR_ENG_NONE) parameter->engType = DR_ENG_TEXT;
  if (parameter->hasDefault != 0 && parameter->defaultValue != nullptr &&
      parameter->defaultValue->calibType == DR_CALIB_NONE)
    parameter->defaultValue->calibType = DR_CALIB_RAW;
}

}  // namespace

// A null label or second label is stored as an empty string. Entries hold their own text, so
// callers may pass a local buffer, as the raw value check does.
void DRAddToLabelList(DRLabelList_t& list, const char* label, const char* second) {
  DRLabelEntry_t entry;
  YRKSafeStrCopy(entry.label, sizeof entry.label, label != nullptr ? label : "");
  YRKSafeStrCopy(entry.second, sizeof entry.second, second != nullptr ? second : "");
  list.push_back(entry);
}

// Returns 1 if the label already stands higher up on the path, whether or not that was reported,
// so a recursive caller knows it must stop descending.
int DRExtendPath(DRLabelList_t& path, size_t depth, const char* label, int listType, const char* label1,
                 const char* label2) {
  // Cuts off what a deeper or sibling branch left behind. With path A, B, C and depth 2, label D
  // gives A, B, D, while label A gives A, B, A and a repeat.
  path.resize(depth);
  DRAddToLabelList(path, label);
  for (size_t i = 0; i < depth; ++i) {
    if (!YRKCompareLabels(path[i].label, label)) continue;
    // Just the two equal entries are passed on, so one repeat is examined and not the whole path
    // again.
    DRLabelList_t repeat = {path[i], path.back()};
    DRCheckLabelReoccurance(repeat, listType, label1, label2);
    return 1;
  }
  return 0;
}

int DRLabelCompareFunction(const void* a, const void* b) {
  const DRLabelEntry_t* x = static_cast<const DRLabelEntry_t*>(a);
  const DRLabelEntry_t* y = static_cast<const DRLabelEntry_t*>(b);
  const int order = YRKStrCmpLabels(x->label, y->label);
  if (order != 0 || DRListContainsTwoLabels == 0) return order;
  return YRKStrCmpLabels(x->second, y->second);
}

// Returns 1 if a repeat was found that is not ignored, else 0. The caller's list is reordered in
// place unless keepsOrder holds for its type. Fewer than two entries or an unknown type give 0,
// which also guards the message table.
int DRCheckLabelReoccurance(DRLabelList_t& labels, int listType, const char* label1, const char* label2) {
  if (labels.size() < 2 || listType < 0 || listType > DR_LIST_DATAFLOW_DEF) return 0;
  label1 = label1 != nullptr ? label1 : "";
  label2 = label2 != nullptr ? label2 : "";
  if (!keepsOrder(listType)) {
    // Must be set for the same list type for which partnerOf compares the second label; otherwise
    // equal pairs might not end up next to each other.
    DRListContainsTwoLabels = listType == DR_LIST_ACTION_PARAMETER ? 1 : 0;
    std::stable_sort(labels.begin(), labels.end(), [](const DRLabelEntry_t& a, const DRLabelEntry_t& b) {
      return DRLabelCompareFunction(&a, &b) < 0;
    });
    DRListContainsTwoLabels = 0;
  }
  const bool ignoreSame = listType == DR_LIST_GLOBAL_PARAMETER && DRSetting(IGNORE_SAME_PARAM);
  int found = 0;
  for (size_t i = 1; i < labels.size(); ++i) {
    const int partner = partnerOf(labels, listType, i);
    if (partner < 0) continue;
    const char* label = labels[i].label;
    if (listType == DR_LIST_MODULE_PATH || listType == DR_LIST_CALL_PATH) {
      // On a path only a return to its start is reported; any repeat ends the walk.
      found = 1;
      // For the two path types label2 is the start to compare with and is not printed. On A, B, C,
      // B with start A the repeat of B stays silent here, yet the result is 1.
      if (YRKCompareLabels(label, label2)) reportRepeat(listType, label, label1, label2);
      continue;
    }
    if (ignoreSame && compatibleGlobals(labels[static_cast<size_t>(partner)], labels[i])) continue;
    found = 1;
    reportRepeat(listType, label, label1, label2);
    if (ignoreSame) {
      DR_NOTE("Duplicate global parameters not ignored");
      DR_NOTE("Parameter definitions are not compatible");
    } else if (listType == DR_LIST_GLOBAL_PARAMETER || listType == DR_LIST_GLOBAL_ACTION) {
      DR_NOTE("Globals must be unique across experiments");
    }
  }
  return found;
}

// Aliases are applied in list order, and each changes the parameter that the next one sees.
void DRCheckParamValueAliases() {
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    const DRExperiment_t* experiment = DRGetExperiment(e);
    for (int p = 0; p < DRGetNrOfParameters(experiment); ++p) {
      DRParameter_s* parameter = DRGetParameter(experiment, p);
      for (int a = 0; a < parameter->nrOfValueAliases; ++a)
        applyAlias(parameter, parameter->valueAlias[a], experiment->label);
    }
  }
}
