#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"

#include <cctype>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRDescriptionLookups.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKCharacters.h"

CRFileTemplate_t CRFileTemplate[CR_NR_OF_TEMPLATES];
CRFileTemplate_t CRReferenceFile[CR_NR_OF_REFERENCE_FILES];
CRGenerateFormat_t** CRGenerateFormat = nullptr;
int CRNrOfGenerateFormats = 0;
CRGenerateProfile_t** CRGenerateProfile = nullptr;
int CRNrOfGenerateProfiles = 0;
char** CRDoNotExpandExpList = nullptr;
int CRNrOfDoNotExpandExps = 0;
int CRInclExclExps = CR_SELECTION_NONE;
char** CRInclExclList = nullptr;
int CRNrOfInclExclExps = 0;
int CRUseExe2ForProfiles = 0;
int CRFormatFileType = 0;

namespace {

const size_t kMaxName = CR_TEMPLATE_SIZE - 1;
const size_t kMaxField = 39;

std::string digits(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

struct FieldValues {
  int a, b, c, m, n;
  char p;
  unsigned q;
  int t;
  char u, v;
  const char* experiment;
  int y, z;
};

// Numbered fields: the same letter three, four or five times.
bool numbered(const std::string& code, char letter, int value, std::string& out) {
  static const int maxima[3] = {999, 9999, 99999};
  const size_t length = code.size();
  if (length < 3 || length > 5 || code.find_first_not_of(letter) != std::string::npos) return false;
  if (value < 1 || value > maxima[length - 3]) return false;
  out = digits(value, static_cast<int>(length));
  return true;
}

// The replacement of a field code; false when out of range or unknown.
bool replaceField(std::string code, const FieldValues& f, std::string& out) {
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (code[0] == 'a') return numbered(code, 'a', f.a, out);
  if (code[0] == 'b') return numbered(code, 'b', f.b, out);
  if (code[0] == 'c') return numbered(code, 'c', f.c, out);
  if (code == "m" && f.m >= 1 && f.m <= 9) return out = digits(f.m, 1), true;
  if (code == "mm" && f.m == -1) return out = "LT", true;
  if (code == "mm" && f.m >= 1 && f.m <= 99) return out = digits(f.m, 2), true;
  if (code == "nnnnn" && f.n >= 1 && f.n <= 99999) return out = digits(f.n, 5), true;
  if (code == "p" && (f.p == 'S' || f.p == 'M' || f.p == 's' || f.p == 'm'))
    return out = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(f.p)))), true;
  if (code == "q" && f.q <= 9) return out = digits(static_cast<int>(f.q), 1), true;
  if (code == "tt" && f.t >= 1 && f.t <= 99) return out = digits(f.t, 2), true;
  if ((code == "u" || code == "v") && YRKIsLetter(code == "u" ? f.u : f.v))
    return out = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(code == "u" ? f.u : f.v)))),
           true;
  if (code == "xx" && f.experiment != nullptr) {
    out = CRGetExperimentMnemonic(f.experiment);
    return out != "XX";
  }
  if (code == "yyy" && f.y >= 1 && f.y <= 999) return out = digits(f.y, 3), true;
  if (code == "zzz" && f.z >= 1 && f.z <= 999) return out = digits(f.z, 3), true;
  if (code == "zzzz" && f.z >= 1 && f.z <= 9999) return out = digits(f.z, 4), true;
  return false;
}

int expand(const char* pattern, const FieldValues& values, char* name) {
  int result = 1;
  std::string text;
  auto append = [&](const std::string& piece) {
    for (char c : piece) {
      if (text.size() < kMaxName) {
        text += c;
      } else {
        result = 0;
      }
    }
  };
  bool inField = false;
  std::string code;
  for (const char* c = pattern; *c != '\0'; ++c) {
    if (!inField && *c == '[') {
      inField = true;
      code.clear();
    } else if (inField && *c == ']') {
      inField = false;
      std::string replacement;
      if (code.empty() || !replaceField(code, values, replacement)) {
        replacement.assign(code.size(), '?');
        result = 0;
      }
      append(replacement);
    } else if (inField) {
      if (code.size() < kMaxField) {
        code += *c;
      } else {
        result = 0;
      }
    } else {
      append(std::string(1, *c));
    }
  }
  std::memcpy(name, text.c_str(), text.size() + 1);
  return result;
}

// The last record of the experiment wins, else the last ALL record.
template <typename Record, typename Keep, typename Value>
int lastMatching(Record** list, int count, const char* experiment, Keep keep, Value value, int fallback) {
  int result = fallback;
  bool own = false;
  for (int i = 0; i < count; ++i) {
    const Record* record = list[i];
    if (!keep(record)) continue;
    if (experiment != nullptr && YRKCompareLabels(record->experiment, experiment)) {
      result = value(record);
      own = true;
    } else if (!own && YRKCompareLabels(record->experiment, "ALL")) {
      result = value(record);
    }
  }
  return result;
}

void clearSelection() {
  CRFreeArray(CRNrOfInclExclExps, reinterpret_cast<void**>(CRInclExclList));
  CRInclExclList = nullptr;
  CRNrOfInclExclExps = 0;
  CRInclExclExps = CR_SELECTION_NONE;
}

int refuseSelection() {
  clearSelection();
  return 0;
}

}  // namespace

// The selection goes with its list: a mode kept without the list would leave
// every experiment out of an including selection.
void CRTemplatesFree() {
  CRFreeList(CRGenerateFormat, CRNrOfGenerateFormats);
  CRFreeList(CRGenerateProfile, CRNrOfGenerateProfiles);
  CRGenerateProfiles = 0;
  CRFreeArray(CRNrOfDoNotExpandExps, reinterpret_cast<void**>(CRDoNotExpandExpList));
  CRDoNotExpandExpList = nullptr;
  CRNrOfDoNotExpandExps = 0;
  clearSelection();
}

void CRTemplatesDefaults() {
  CRTemplatesFree();
  for (int i = 0; i < CR_NR_OF_TEMPLATES; ++i) CRFileTemplate[i] = CRFileTemplate_t{i, 0, ""};
  for (int i = 0; i < CR_NR_OF_REFERENCE_FILES; ++i) CRReferenceFile[i] = CRFileTemplate_t{i, 0, ""};
  CRFormatFileType = 0;
}

void CRHandleFileTemplate(int keyword, int, CRSyntaxItem_t** items) {
  const bool isTemplate = keyword == CR_KW_FILE_TEMPLATE;
  const int group = isTemplate ? CR_ENUM_TEMPLATE_TYPE : CR_ENUM_FILE_ITEM;
  const int code = CRGetEnumerationCode(group, CRItemText(items, 0));
  if (code < 0) return;
  CRFileTemplate_t& record = isTemplate ? CRFileTemplate[code] : CRReferenceFile[code];
  if (record.defined != 0) {
    CR_ERROR(isTemplate ? "Template string for type %s already found" : "Reference file item %s already found",
             CRGetEnumerationLabel(group, code));
    return;
  }
  if (std::strlen(CRItemText(items, 1)) > kMaxName) {
    CR_ERROR(isTemplate ? "Template string too long" : "Reference file string too long");
    return;
  }
  YRKSafeStrCopy(record.text, sizeof record.text, CRItemText(items, 1));
  record.defined = 1;
}

void CRHandleGenerateFormat(int, int, CRSyntaxItem_t** items) {
  CRGenerateFormat_t* record = CRNewRecord(CRGenerateFormat, CRNrOfGenerateFormats);
  if (record == nullptr) return;
  record->option = CRGetEnumerationCode(CR_ENUM_FORMAT_OPTION, CRItemText(items, 0));
  YRKSafeStrCopy(record->experiment, sizeof record->experiment, CRItemText(items, 1));
  record->fileType = CRGetEnumerationCode(CR_ENUM_FORMAT_FILE_TYPE, CRItemText(items, 2));
}

void CRHandleGenerateProfile(int, int, CRSyntaxItem_t** items) {
  CRGenerateProfile_t* record = CRNewRecord(CRGenerateProfile, CRNrOfGenerateProfiles);
  if (record == nullptr) return;
  CRGenerateProfiles = 1;
  record->option = CRGetEnumerationCode(CR_ENUM_GENERATE_OPTION, CRItemText(items, 0));
  record->kind = CRGetEnumerationCode(CR_ENUM_GENERATE_PROFILE, CRItemText(items, 1));
  YRKSafeStrCopy(record->experiment, sizeof record->experiment, CRItemText(items, 2));
  record->state = CRGetEnumerationCode(CR_ENUM_GENERATE_STATE, CRItemText(items, 3));
  if (record->state == CR_STATE_PARTIAL && record->kind == CR_PROFILE_MODES)
    CR_ERROR("Generate MODES does not allow PARTIAL");
  if (record->state == CR_STATE_PID && record->kind != CR_PROFILE_DATA_RATE)
    CR_ERROR("Generate PID only allowed on DATA_RATE");
}

void CRHandleDoNotExpandExps(int, int nrOfItems, CRSyntaxItem_t** items) {
  for (int i = 0; i < nrOfItems; ++i) {
    if (CRCheckIfNotExpanded(CRItemText(items, i))) {
      CRSetExplicitLineNumber(static_cast<int>(items[i]->lineNumber));
      CR_ERROR("Do not expand experiment %s already found", CRItemText(items, i));
      return;
    }
    if (!CRAddLabel(CRDoNotExpandExpList, CRNrOfDoNotExpandExps, CRItemText(items, i))) return;
  }
}

int CRFileTemplateDefined(unsigned type) { return type < CR_NR_OF_TEMPLATES ? CRFileTemplate[type].defined : 0; }

int CRGetFileNameString(unsigned type, int a, int b, int c, int m, int n, char p, unsigned q, int t, char u, char v,
                        const char* experiment, int y, int z, char* name) {
  if (type >= CR_NR_OF_TEMPLATES || CRFileTemplate[type].defined == 0) {
    std::strcpy(name, "UNDEFINED");
    return 0;
  }
  const FieldValues values{a, b, c, m, n, p, q, t, u, v, experiment, y, z};
  return expand(CRFileTemplate[type].text, values, name);
}

int CRGetFileGenState(int option, int kind, const char* experiment) {
  if (option == CR_GEN_EXEC && CRUseExe2ForProfiles != 0) option = CR_GEN_EXE2;
  return lastMatching(
      CRGenerateProfile, CRNrOfGenerateProfiles, experiment,
      [&](const CRGenerateProfile_t* r) { return r->option == option && r->kind == kind; },
      [](const CRGenerateProfile_t* r) { return r->state; }, CR_STATE_KEEP);
}

int CRGenerateExpProfile(int option, int kind, const char* experiment) {
  const int state = CRGetFileGenState(option, kind, experiment);
  return state != CR_STATE_KEEP && state != CR_STATE_OFF && state != CR_STATE_PID ? 1 : 0;
}

int CRFileGenNeedsExec(int option, const char* experiment) {
  auto needs = [option](const char* label) {
    return CRGenerateExpProfile(option, CR_PROFILE_POWER, label) ||
           CRGenerateExpProfile(option, CR_PROFILE_DATA_RATE, label) ||
           CRGenerateExpProfile(option, CR_PROFILE_MODES, label);
  };
  if (experiment != nullptr) return needs(experiment) ? 1 : 0;
  for (int i = 0; i < CRNrOfDescribedExperiments(); ++i) {
    const DRExperiment_s* record = CRDescribedExperimentAt(i);
    if (record != nullptr && needs(CRDescribedExperimentLabel(record))) return 1;
  }
  return 0;
}

int CRGetGenFormatFileType(int option, const char* experiment) {
  if (CRFormatFileType >= CR_FILE_TYPE_ITL && CRFormatFileType <= CR_FILE_TYPE_JSON) return CRFormatFileType;
  return lastMatching(
      CRGenerateFormat, CRNrOfGenerateFormats, experiment,
      [&](const CRGenerateFormat_t* r) { return r->option == option; },
      [](const CRGenerateFormat_t* r) { return r->fileType; },
      option == CR_GEN_PORG ? CR_FILE_TYPE_POR : CR_FILE_TYPE_ITL);
}

int CRCheckIfNotExpanded(const char* experiment) {
  return CRFindLabel(CRDoNotExpandExpList, CRNrOfDoNotExpandExps, experiment) >= 0 ? 1 : 0;
}

int CRGetInclExclExps(const char* text) {
  const char* c = text;
  int mode = *c == '-' ? CR_SELECTION_EXCLUDE : CR_SELECTION_INCLUDE;
  while (true) {
    int sign = CR_SELECTION_INCLUDE;
    if (*c == '+' || *c == '-') sign = *c++ == '+' ? CR_SELECTION_INCLUDE : CR_SELECTION_EXCLUDE;
    if (sign != mode || (CRInclExclExps != CR_SELECTION_NONE && CRInclExclExps != sign)) return refuseSelection();
    const size_t length = std::strcspn(c, "+-");
    if (length == 0 || length > kMaxField) return refuseSelection();
    CRInclExclExps = mode;
    if (!CRAddLabel(CRInclExclList, CRNrOfInclExclExps, std::string(c, length).c_str())) return refuseSelection();
    c += length;
    if (*c == '\0') return 1;
  }
}

int CRCheckIfIncluded(const char* experiment) {
  if (CRInclExclExps == CR_SELECTION_NONE) return 1;
  const bool listed = CRFindLabel(CRInclExclList, CRNrOfInclExclExps, experiment) >= 0;
  return (CRInclExclExps == CR_SELECTION_INCLUDE) == listed ? 1 : 0;
}
