#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

CRValidityList_t CRPORValidAuthorsList, CRPORValidSourcesList, CRPORValidUniqueIDsList, CRPORValidDestinationsList;
CRValidityList_t CRPDORValidAuthorsList, CRPDORValidSourcesList, CRPDORValidUniqueIDsList, CRPDORValidDestinationsList;
CRValidityList_t CRIORValidSourcesList;

CRProfileDef_t** CRPORValidProfilesList = nullptr;
int CRNrOfPORValidProfiles = 0;
CRProfileDef_t** CRPORWriteProfilesList = nullptr;
int CRNrOfPORWriteProfiles = 0;
CRPORXMLConfigParam_t** CRPORXMLConfigParamList = nullptr;
int CRNrOfPORXMLConfigParams = 0;
CRPTRResolve_t** CRPTRResolve = nullptr;
int CRNrOfPTRResolves = 0;

int CRPTRMTLCommands = CR_MTL_OPTIONAL;
int CRPTRSrcDstDefined = 0;
char CRPTRSrcDstLabel[YRK_LABEL_SIZE] = "";
int CRPORWriteSourceFiles = 0;
int CRPORWriteDefaultParams = CR_DEFAULT_PARAMS_PARAM_ONLY;
int CRITLWriteDefaultParams = CR_DEFAULT_PARAMS_PARAM_ONLY;
char CRXMLSchemaFileName[CR_XML_TEXT_SIZE];
char CRXMLCRFFileAuthor[CR_XML_TEXT_SIZE];
char CRXMLCRFSource[YRK_LABEL_SIZE];
char CRXMLCRFDestination[YRK_LABEL_SIZE];
char CRXMLEVFSpacecraft[YRK_LABEL_SIZE];
char CRXMLEVFICDVersion[YRK_LABEL_SIZE];
char CRXMLEVFFormatVersion[YRK_LABEL_SIZE];
char CRXMLPowerMnemonic[YRK_LABEL_SIZE];
char CRXMLPowerUnit[YRK_LABEL_SIZE];
double CRXMLPowerFactor = 1.0;
char CRXMLDataRateMnemonic[YRK_LABEL_SIZE];
char CRXMLDataRateUnit[YRK_LABEL_SIZE];
double CRXMLDataRateFactor = 1.0;
char CRXMLDataVolumeMnemonic[YRK_LABEL_SIZE];
char CRXMLDataVolumeUnit[YRK_LABEL_SIZE];
double CRXMLDataVolumeFactor = 1.0;

namespace {

// The internal unit of each profile type, the messages of a failed factor and
// the factor used when the defaults cannot be converted.
struct ProfileKind {
  const char* internalUnit;
  const char* failure;
  double fallback;
};
const ProfileKind kProfileKind[3] = {
    {"Watts", "Can not compute power profile factor", 1.0},
    {"bits/sec", "Can not compute data rate profile factor", 1024.0},
    {"Mbytes", "Can not compute data volume profile factor", 8192.0},
};

struct ProfileColumn {
  char* mnemonic;
  char* unit;
  double* factor;
};
const ProfileColumn kColumn[3] = {
    {CRXMLPowerMnemonic, CRXMLPowerUnit, &CRXMLPowerFactor},
    {CRXMLDataRateMnemonic, CRXMLDataRateUnit, &CRXMLDataRateFactor},
    {CRXMLDataVolumeMnemonic, CRXMLDataVolumeUnit, &CRXMLDataVolumeFactor},
};

CRValidityList_t* validityList(int keyword) {
  switch (keyword) {
    case CR_KW_POR_VALID_AUTHOR:
      return &CRPORValidAuthorsList;
    case CR_KW_POR_VALID_SOURCE:
      return &CRPORValidSourcesList;
    case CR_KW_POR_VALID_UNIQUEID:
      return &CRPORValidUniqueIDsList;
    case CR_KW_POR_VALID_DESTINATION:
      return &CRPORValidDestinationsList;
    case CR_KW_PDOR_VALID_AUTHOR:
      return &CRPDORValidAuthorsList;
    case CR_KW_PDOR_VALID_SOURCE:
      return &CRPDORValidSourcesList;
    case CR_KW_PDOR_VALID_UNIQUEID:
      return &CRPDORValidUniqueIDsList;
    case CR_KW_PDOR_VALID_DESTINATION:
      return &CRPDORValidDestinationsList;
    default:
      return &CRIORValidSourcesList;
  }
}

CRValidityList_t* const kValidityLists[] = {
    &CRPORValidAuthorsList,      &CRPORValidSourcesList,       &CRPORValidUniqueIDsList,
    &CRPORValidDestinationsList, &CRPDORValidAuthorsList,      &CRPDORValidSourcesList,
    &CRPDORValidUniqueIDsList,   &CRPDORValidDestinationsList, &CRIORValidSourcesList};

// The value of one internal unit of the profile type in `unit`; false after the
// messages (at `severity`, with or without position) when it cannot be converted.
bool profileFactor(int type, const char* unit, double* factor, int severity, int trace) {
  const ProfileKind& kind = kProfileKind[type];
  if (YRKConvertValue(kind.internalUnit, unit, factor, 1.0)) return true;
  CRReportErrorFormat(severity, trace, "%s", kind.failure);
  CR_NOTE("When converting unit %s to internal unit %s", unit, kind.internalUnit);
  return false;
}

// Reads label(s), profile type and unit; `labels` is 1 for valid and 2 for write profiles.
void addProfile(CRProfileDef_t**& list, int& count, int labels, CRSyntaxItem_t** items) {
  const char* label = CRItemText(items, 0);
  for (int i = 0; i < count; ++i) {
    if (YRKCompareLabels(list[i]->label2, label)) {
      CR_ERROR("Duplicated profile type %s", label);
      return;
    }
  }
  const char* typeText = CRItemText(items, labels);
  const int type = CRGetEnumerationCode(CR_ENUM_PROFILE_TYPES, typeText);
  if (type < 0) return CR_ERROR("Invalid profile type %s", typeText);
  const char* unit = CRItemText(items, labels + 1);
  double factor = 1.0;
  if (!profileFactor(type, unit, &factor, YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY)) return;
  CRProfileDef_t* record = CRNewRecord(list, count);
  if (record == nullptr) return;
  if (labels == 2) YRKSafeStrCopy(record->label1, sizeof record->label1, label);
  YRKSafeStrCopy(record->label2, sizeof record->label2, CRItemText(items, labels - 1));
  record->type = type;
  YRKSafeStrCopy(record->unit, sizeof record->unit, unit);
  record->factor = factor;
}

// Stores a text of at most 99 characters into a field, cut to its size; false when too long.
bool storeText(char* field, size_t size, const char* text, const char* tooLong) {
  if (std::strlen(text) >= CR_XML_TEXT_SIZE) {
    CR_ERROR("%s", tooLong);
    return false;
  }
  YRKSafeStrCopy(field, size, text);
  return true;
}

}  // namespace

void CRWriterConfigFree() {
  for (CRValidityList_t* list : kValidityLists) {
    CRFreeArray(list->count, reinterpret_cast<void**>(list->text));
    *list = CRValidityList_t{0, nullptr};
  }
  CRFreeList(CRPORValidProfilesList, CRNrOfPORValidProfiles);
  CRFreeList(CRPORWriteProfilesList, CRNrOfPORWriteProfiles);
  CRFreeList(CRPORXMLConfigParamList, CRNrOfPORXMLConfigParams);
  CRFreeList(CRPTRResolve, CRNrOfPTRResolves);
}

void CRWriterConfigDefaults() {
  CRWriterConfigFree();
  CRPTRMTLCommands = CR_MTL_OPTIONAL;
  CRPTRSrcDstDefined = 0;
  CRPTRSrcDstLabel[0] = '\0';
  CRPORWriteSourceFiles = 0;
  CRPORWriteDefaultParams = CR_DEFAULT_PARAMS_PARAM_ONLY;
  CRITLWriteDefaultParams = CR_DEFAULT_PARAMS_PARAM_ONLY;
  std::strcpy(CRXMLSchemaFileName, "missionPlanningData.xsd");
  std::strcpy(CRXMLCRFFileAuthor, "Mission DUZ");
  std::strcpy(CRXMLCRFSource, "P");
  std::strcpy(CRXMLCRFDestination, "S");
  std::strcpy(CRXMLEVFSpacecraft, "DUZ");
  std::strcpy(CRXMLEVFICDVersion, "1");
  std::strcpy(CRXMLEVFFormatVersion, "1");
  const char* const mnemonics[3] = {"PW", "DR", "VL"};
  const char* const units[3] = {"Watts", "Kbits/sec", "Kbits"};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(kColumn[i].mnemonic, mnemonics[i]);
    std::strcpy(kColumn[i].unit, units[i]);
    if (!profileFactor(i, units[i], kColumn[i].factor, YRK_SEVERITY_WARNING, YRK_TRACE_NONE))
      *kColumn[i].factor = kProfileKind[i].fallback;
  }
}

void CRHandlePTRResolve(int, int, CRSyntaxItem_t** items) {
  CRPTRResolve_t* record = CRNewRecord(CRPTRResolve, CRNrOfPTRResolves);
  if (record == nullptr) return;
  CRKeepPosition(record, items[0]);
  record->flag = CRGetEnumerationCode(CR_ENUM_PTR_FLAG, CRItemText(items, 0));
  for (int i = 0; i < CRNrOfPTRResolves - 1; ++i) {
    if (CRPTRResolve[i]->flag == record->flag) {
      CR_ERROR("PTR resolve flag %s already found", CRGetEnumerationLabel(CR_ENUM_PTR_FLAG, record->flag));
      return;
    }
  }
  YRKSafeStrCopy(record->firstEvent, sizeof record->firstEvent, CRItemText(items, 1));
  YRKSafeStrCopy(record->secondEvent, sizeof record->secondEvent, CRItemText(items, 2));
}

void CRHandlePTRMTLCommands(int, int, CRSyntaxItem_t** items) {
  const int code = CRGetEnumerationCode(CR_ENUM_PTR_MTL_COMMANDS, CRItemText(items, 0));
  if (code >= 0) CRPTRMTLCommands = code;
}

void CRHandlePTRSourceDestination(int, int, CRSyntaxItem_t** items) {
  if (std::strlen(CRItemText(items, 0)) != 6) {
    CR_ERROR("Invalid PTR source and destination length");
    CR_NOTE("Label shall be exactly 6 characters long");
    return;
  }
  YRKSafeStrCopy(CRPTRSrcDstLabel, sizeof CRPTRSrcDstLabel, CRItemText(items, 0));
  CRPTRSrcDstDefined = 1;
}

void CRHandlePORWriteSourceFiles(int, int, CRSyntaxItem_t** items) {
  const int code = CRGetEnumerationCode(CR_ENUM_POR_SOURCE_FILES, CRItemText(items, 0));
  if (code >= 0) CRPORWriteSourceFiles = code;
}

void CRHandleXMLWriterConfig(int, int, CRSyntaxItem_t** items) {
  if (!storeText(CRXMLSchemaFileName, sizeof CRXMLSchemaFileName, CRItemText(items, 0),
                 "XML schema filename string too long"))
    return;
  if (!storeText(CRXMLCRFFileAuthor, sizeof CRXMLCRFFileAuthor, CRItemText(items, 1), "CRF author string too long"))
    return;
  YRKSafeStrCopy(CRXMLCRFSource, sizeof CRXMLCRFSource, CRItemText(items, 2));
  YRKSafeStrCopy(CRXMLCRFDestination, sizeof CRXMLCRFDestination, CRItemText(items, 3));
}

void CRHandleValidityList(int keyword, int, CRSyntaxItem_t** items) {
  CRValidityList_t* list = validityList(keyword);
  CRAddLabel(list->text, list->count, CRItemText(items, 0));
}

void CRHandlePORValidProfile(int, int, CRSyntaxItem_t** items) {
  addProfile(CRPORValidProfilesList, CRNrOfPORValidProfiles, 1, items);
}

void CRHandlePORWriteProfile(int, int, CRSyntaxItem_t** items) {
  addProfile(CRPORWriteProfilesList, CRNrOfPORWriteProfiles, 2, items);
}

void CRHandleWriteDefaultParams(int keyword, int, CRSyntaxItem_t** items) {
  const char* text = CRItemText(items, 0);
  const int code = CRGetEnumerationCode(CR_ENUM_WRITE_DEFAULT_PARAMS, text);
  if (keyword == CR_KW_POR_WRITE_ACTION_DEFAULT_PARAMS) {
    if (code != CR_DEFAULT_PARAMS_PARAM_ONLY && code != CR_DEFAULT_PARAMS_PARAM_AND_VALUE)
      return CR_ERROR("Invalid write default parameter type %s for PORs", text);
    CRPORWriteDefaultParams = code;
  } else {
    if (code < 0) return CR_ERROR("Invalid write default parameter type %s for ITLs", text);
    CRITLWriteDefaultParams = code;
  }
}

void CRHandlePORXMLConfigParam(int, int nrOfItems, CRSyntaxItem_t** items) {
  const char* name = CRItemText(items, 0);
  char prefix[YRK_LABEL_SIZE];
  int width = 0;
  if (ConfigReaderGetPORXMLConfigParam(name, prefix, &width))
    return CR_ERROR("XML config parameter %s is duplicated within the configuration file", name);
  CRPORXMLConfigParam_t* record = CRNewRecord(CRPORXMLConfigParamList, CRNrOfPORXMLConfigParams);
  if (record == nullptr) return;
  YRKSafeStrCopy(record->name, sizeof record->name, name);
  std::strcpy(record->prefix, " ");
  bool widthSet = false;
  bool prefixSet = false;
  for (int i = 1; i < nrOfItems; ++i) {
    int value = 0;
    if (items[i]->kind == CR_ITEM_LABEL && YRKCheckIfInt(CRItemText(items, i), &value)) {
      if (widthSet) return CR_ERROR("XML config parameter %s has multiple definitions for total width", name);
      record->width = value;
      widthSet = true;
    } else {
      if (prefixSet) return CR_ERROR("XML config parameter %s has multiple definitions for prefix", name);
      YRKSafeStrCopy(record->prefix, sizeof record->prefix, CRItemText(items, i));
      prefixSet = true;
    }
  }
}

void CRHandleXMLEVFWriterConfig(int, int, CRSyntaxItem_t** items) {
  char* const fields[3] = {CRXMLEVFSpacecraft, CRXMLEVFICDVersion, CRXMLEVFFormatVersion};
  const char* const tooLong[3] = {"CRF EVF spacecraft string too long", "CRF EVF ICD version string too long",
                                  "CRF EVF format version string too long"};
  for (int i = 0; i < 3; ++i)
    if (!storeText(fields[i], YRK_LABEL_SIZE, CRItemText(items, i), tooLong[i])) return;
}

void CRHandleXMLProfileConfig(int, int, CRSyntaxItem_t** items) {
  for (int i = 0; i < 3; ++i) {
    YRKSafeStrCopy(kColumn[i].mnemonic, YRK_LABEL_SIZE, CRItemText(items, 2 * i));
    YRKSafeStrCopy(kColumn[i].unit, YRK_LABEL_SIZE, CRItemText(items, 2 * i + 1));
    if (!profileFactor(i, kColumn[i].unit, kColumn[i].factor, YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY)) {
      *kColumn[i].factor = 0.0;
      return;
    }
  }
}

int CRGetPTRMTLCommands() { return CRPTRMTLCommands; }

int ConfigReaderGetPORXMLConfigParam(const char* name, char* prefix, int* width) {
  for (int i = 0; i < CRNrOfPORXMLConfigParams; ++i) {
    if (!YRKCompareLabels(CRPORXMLConfigParamList[i]->name, name)) continue;
    std::strcpy(prefix, CRPORXMLConfigParamList[i]->prefix);
    *width = CRPORXMLConfigParamList[i]->width;
    return 1;
  }
  return 0;
}
