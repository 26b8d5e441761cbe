#include <cstdlib>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "inputfile/Environment.h"

char CRFileName[YRK_FILE_NAME_SIZE] = "";
char CRFileNameSet = 0;
char CRBaseDirectorySet = 0;
double CRCurrentDateTime = 0.0;
int CRDataRateResUpdated = 1;
int CRDetailLevel = 3;
int CRIngoreInvalidModes = 0;
int CRGenerateProfiles = 0;
int CRGenerateModelling = 0;
int CRITLHasNoHeader = 0;
int CRPTRStricktVOXAInput = 0;
int CRPTRStricktVOXAOutput = 0;
int CRPTRStricktVOXANoSlew = 0;
int CRSkipIncludeFileParser = 0;
int CRResolveRepeatActions = 0;
int CRKeepEventOrdering = 0;
int CRComputePointingEvents = 0;
int CRComputeDerivedEvents = 0;
int CRCheckStrictPORFormat = 0;
int CRPerformProfileCheck = 0;

namespace {

const char* const kEnvironment = "YRK_CFG_DATA";

// The caller's base directory, distinct from the reader's search path.
char callerBaseDirectory[YRK_DIRECTORY_LIST_SIZE] = "";

bool chooseSearchPath() {
  char directory[YRK_DIRECTORY_LIST_SIZE] = ".";
  if (CRBaseDirectorySet != 0) {
    YRKSafeStrCopy(directory, sizeof directory, callerBaseDirectory);
  } else if (const auto environment = qent::environmentVariable(kEnvironment)) {
    if (environment->size() >= YRK_DIRECTORY_LIST_SIZE) {
      CR_ERROR_NO_TRACE("Too long environment variable %s", kEnvironment);
      CRPublishErrorBuffer(YRK_SEVERITY_ERROR, 0);
      return false;
    }
    YRKSafeStrCopy(directory, sizeof directory, environment->c_str());
  }
  CRSetBaseDirectory(directory);
  return true;
}

// Takes a text of the caller when it fits the field; a longer one is refused
// at once, the text shown cut to four characters less than the field holds.
bool takeCallerText(char* field, size_t size, const char* text, const char* tooLong) {
  if (std::strlen(text) >= size) {
    CRReportTooLong(tooLong, text, size - 4, 1);
    return false;
  }
  YRKSafeStrCopy(field, size, text);
  return true;
}

}  // namespace

void CRInitialiseSyntaxData() {
  for (int& found : CRKeywordFound) found = 0;
  CRConfigFileLoaded = 0;
  CRDetailLevel = 3;
  CRITLHasNoHeader = 0;
  CRCheckStrictPORFormat = 0;
  CRPerformProfileCheck = 0;
  CRDataRateResUpdated = 1;
  CRSettingsDefaults();
  CROutputConfigDefaults();
  CRResourcesFree();
  CRNamingDefaults();
  CREventConfigDefaults();
  CRPeriodsDefaults();
  CRTemplatesDefaults();
  CRWriterConfigDefaults();
  CRPowerModelDefaults();
}

void ConfigReaderSetFileName(const char* name) {
  if (takeCallerText(CRFileName, sizeof CRFileName, name, "Too long configuration filename %s")) CRFileNameSet = 1;
}

const char* ConfigReaderGetFileName(int defaultOnly) {
  static char name[YRK_FILE_NAME_SIZE];
  YRKSafeStrCopy(name, sizeof name, defaultOnly == 0 && CRFileNameSet != 0 ? CRFileName : CR_DEFAULT_FILE_NAME);
  return name;
}

void ConfigReaderSetBaseDir(const char* directory) {
  if (takeCallerText(callerBaseDirectory, sizeof callerBaseDirectory, directory, "Too long base directory pathname %s"))
    CRBaseDirectorySet = 1;
}

const char* ConfigReaderGetBaseDir() { return CRGetBaseDirectory(); }

int ConfigReaderInitialise() {
  CRResetErrorBuffer();
  CRInitialiseSyntaxData();
  CRResetLoadedFiles();
  if (!chooseSearchPath()) return CRGetErrorSeverity();
  CRFileReaderProcessFile(ConfigReaderGetFileName(0), CR_MODE_CONFIGURATION);
  if (CRGetErrorSeverity() >= YRK_SEVERITY_INFO) CRPublishErrorBuffer(YRK_SEVERITY_INFO, 2);
  return CRGetErrorSeverity();
}

void ConfigReaderSetDefaults() { CRInitialiseSyntaxData(); }

void ConfigReaderReset() {
  for (int i = 0; i < CRNrOfResources; ++i) CRRewindResource(CRResource[i]);
}

void ConfigReaderTimeStep() {
  CRDataRateResUpdated = 0;
  CRUpdateResources();
}

void ConfigReaderCleanup() {
  CROutputConfigFree();
  CRResourcesFree();
  CRNamingFree();
  CREventConfigFree();
  CRPeriodsFree();
  CRTemplatesFree();
  CRWriterConfigFree();
  CRPowerModelFree();
  CRResetErrorBuffer();
  CRResetLoadedFiles();
  CRConfigFileLoaded = 0;
}
