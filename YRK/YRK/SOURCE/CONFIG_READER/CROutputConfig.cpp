/*
 * Holds the mission name, command line words, data paths, report selection, output formats and
 * column alignment of a configuration, and answers queries about them. CROutputConfigDefaults
 * loads the built-in tables into the working variables, after which the handlers overwrite them
 * line by line. Data paths, output files, formats and alignments are each checked against earlier
 * entries, so that a repeated one is reported. Queries prefer what a line has set and fall back on
 * a built-in value.
 */
#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

char CRMissionID[YRK_LABEL_SIZE] = "Mission";
int CRExecDirectoryDefined = 0;
char CRExecutionDirectory[YRK_DIRECTORY_LIST_SIZE] = "";
char CRSpecificSOCLabel[YRK_LABEL_SIZE] = "";
int CRHasSpecificSOCLabel = 0;
char** CRCmdLineArg = nullptr;
int CRCmdLineNrOfArgs = 0;
CRDataPath_t CRDataPath[3];
// Built-in selection, indexed by output file code, with 1 for a file that is written. It is
// constant, so the defaults can be restored for each new configuration.
const int CRDataOutputFile[CR_NR_OF_OUTPUT_FILES] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1,
                                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
int CRWriteOutputFile[CR_NR_OF_OUTPUT_FILES];
int CROutFileFound[CR_NR_OF_OUTPUT_FILES];
CROutputFormat_t** CROutputFormat = nullptr;
int CRNrOfOutputFormats = 0;
// Indexed by output type, so the rows must stay in the order of the CR_OUTPUT_ values. The unit of
// a row is also the base unit from which the factor of a configured format is computed.
const CROutputFormat_t CRDataOutputFormat[5] = {
    {CR_OUTPUT_POWER, 0, "", "", "Watts", 1.0, CR_FORMAT_FP, 10, 3, ""},
    {CR_OUTPUT_DATA_RATE, 0, "", "", "bits/second", 1.0, CR_FORMAT_FP, 7, 0, ""},
    {CR_OUTPUT_MEMORY, 0, "", "", "Mbytes", 1.0, CR_FORMAT_FP, 7, 2, ""},
    {CR_OUTPUT_BUS_RATE, 0, "", "", "bits/second", 1.0, CR_FORMAT_FP, 7, 0, ""},
    {CR_OUTPUT_DS_FILLRATE, 0, "", "", "bits/second", 1.0, CR_FORMAT_FP, 15, 0, ""},
};
CROutputAlignment_t CROutputAlignment[2];
// Indexed by alignment item. `defined` is 0 in both rows, so that the first configured line for an
// item is not taken for a repetition.
const CROutputAlignment_t CRDataOutAlignment[2] = {{0, 0, 30, 39, 48}, {1, 0, 15, 27, 39}};

namespace {

const int kMinWidth = 7;
const int kMaxWidth = 30;
const int kMaxColumn = 1279;

void setAllOutputFiles(int value) {
  for (int i = 0; i < CR_NR_OF_OUTPUT_FILES; ++i) CRWriteOutputFile[i] = value;
}

const char* levelName(const CROutputFormat_t* format) {
  switch (format->level) {
    case CR_LEVEL_ALL:
      return "ALL";
    case CR_LEVEL_TOTAL:
      return "TOTAL";
    case CR_LEVEL_EXPERIMENT:
      return format->experiment;
    default:
      return format->bus;
  }
}

// ALL and TOTAL carry no name, so equal type and level are enough there; the other two levels also
// have to agree in experiment or bus.
bool sameTarget(const CROutputFormat_t* a, const CROutputFormat_t* b) {
  if (a->type != b->type || a->level != b->level) return false;
  if (a->level == CR_LEVEL_EXPERIMENT) return YRKCompareLabels(a->experiment, b->experiment) != 0;
  if (a->level == CR_LEVEL_BUS) return YRKCompareLabels(a->bus, b->bus) != 0;
  return true;
}

// Width and accuracy from the integers at the end of an Output_format line.
bool readWidthAndAccuracy(CROutputFormat_t* format, int nrOfItems, CRSyntaxItem_t** items, int first) {
  // Both numbers are optional, and an absent one leaves the preset value in place.
  if (first < nrOfItems) {
    YRKCheckIfInt(CRItemText(items, first), &format->width);
    // Set before the tests, so that a message refers to the line of this item.
    CRSetExplicitLineNumber(static_cast<int>(items[first]->lineNumber));
    // The comma expression reports the error and then makes the function return false.
    if (format->width < 0) return CR_ERROR("Invalid negative field width value %d", format->width), false;
    if (format->width < kMinWidth)
      return CR_ERROR("Field width %d less than minimum %d", format->width, kMinWidth), false;
    if (format->width > kMaxWidth)
      return CR_ERROR("Field width %d greater than maximum %d", format->width, kMaxWidth), false;
  }
  if (first + 1 < nrOfItems) {
    YRKCheckIfInt(CRItemText(items, first + 1), &format->accuracy);
    CRSetExplicitLineNumber(static_cast<int>(items[first + 1]->lineNumber));
    if (format->accuracy < 0) return CR_ERROR("Invalid negative accuracy value %d", format->accuracy), false;
    // The width has been checked by now, so it is a valid limit: width 10 allows an accuracy of up
    // to 9.
    if (format->accuracy >= format->width)
      return CR_ERROR("Accuracy %d not less than field width %d", format->accuracy, format->width), false;
  }
  return true;
}

// Expects `format` to be zero-filled and already the last record of CROutputFormat. On false the
// caller has to take it off the list again.
bool fillOutputFormat(CROutputFormat_t* format, int nrOfItems, CRSyntaxItem_t** items) {
  format->type = static_cast<unsigned>(CRGetEnumerationCode(CR_ENUM_OUTPUT_TYPE, CRItemText(items, 0)));
  format->formatType = CR_FORMAT_AUTO;
  // The preset accuracy 6 is below the smallest accepted width 7, so a line that gives only a
  // width always yields a valid pair.
  format->width = 7;
  format->accuracy = 6;
  const char* target = CRItemText(items, 1);
  // ALL and TOTAL are tested before names, so they cannot be used to address an experiment or a
  // bus. For the bus rate a name means a bus, for the other types an experiment.
  if (YRKCompareLabels(target, "ALL")) {
    format->level = CR_LEVEL_ALL;
  } else if (YRKCompareLabels(target, "TOTAL")) {
    format->level = CR_LEVEL_TOTAL;
  } else if (format->type == CR_OUTPUT_BUS_RATE) {
    format->level = CR_LEVEL_BUS;
    YRKSafeStrCopy(format->bus, sizeof format->bus, target);
  } else {
    format->level = CR_LEVEL_EXPERIMENT;
    YRKSafeStrCopy(format->experiment, sizeof format->experiment, target);
  }
  // Stops before the last record, which is `format` itself.
  for (int i = 0; i < CRNrOfOutputFormats - 1; ++i) {
    if (sameTarget(CROutputFormat[i], format)) {
      CR_ERROR("Output type %s item %s already found",
               CRGetEnumerationLabel(CR_ENUM_OUTPUT_TYPE, static_cast<int>(format->type)), levelName(format));
      return false;
    }
  }
  YRKSafeStrCopy(format->unit, sizeof format->unit, CRItemText(items, 2));
  const char* baseUnit = CRDataOutputFormat[format->type].unit;
  // Converting 1.0 from the base unit gives the factor for values held in that unit: Watts shown
  // in kilowatts give 0.001. The same call finds out whether the two units are compatible at all.
  if (!YRKConvertValue(baseUnit, format->unit, &format->factor, 1.0)) {
    CR_ERROR("Invalid format unit text %s", format->unit);
    CR_NOTE("Unit incompatible with base unit %s", baseUnit);
    return false;
  }
  int next = 3;
  if (next < nrOfItems) {
    const int formatType = CRGetEnumerationCode(CR_ENUM_FORMAT_TYPE, CRItemText(items, next));
    // A negative code means that the item is no format type; `next` then stays where it is and the
    // item is read as the width.
    if (formatType >= 0) {
      format->formatType = formatType;
      ++next;
    }
  }
  return readWidthAndAccuracy(format, nrOfItems, items, next);
}

}  // namespace

void CROutputConfigFree() {
  CRFreeArray(CRCmdLineNrOfArgs, reinterpret_cast<void**>(CRCmdLineArg));
  CRCmdLineArg = nullptr;
  CRCmdLineNrOfArgs = 0;
  CRFreeList(CROutputFormat, CRNrOfOutputFormats);
}

// The execution directory and its flag are left alone, since they are set by the caller of a run
// and not by a configuration line.
void CROutputConfigDefaults() {
  CROutputConfigFree();
  std::strcpy(CRMissionID, "Mission");
  CRSpecificSOCLabel[0] = '\0';
  CRHasSpecificSOCLabel = 0;
  for (int i = 0; i < 3; ++i) CRDataPath[i] = CRDataPath_t{i, 0, ""};
  for (int i = 0; i < CR_NR_OF_OUTPUT_FILES; ++i) {
    CRWriteOutputFile[i] = CRDataOutputFile[i];
    CROutFileFound[i] = 0;
  }
  for (int i = 0; i < 2; ++i) CROutputAlignment[i] = CRDataOutAlignment[i];
}

void CRHandleMission(int, int nrOfItems, CRSyntaxItem_t** items) {
  YRKSafeStrCopy(CRMissionID, sizeof CRMissionID, CRItemText(items, 0));
  if (nrOfItems > 1) {
    YRKSafeStrCopy(CRSpecificSOCLabel, sizeof CRSpecificSOCLabel, CRItemText(items, 1));
    CRHasSpecificSOCLabel = 1;
  }
}

// Splits the text at blanks and tabs and appends the words, so several lines add up: "-a  b" gives
// "-a" and "b". Quotes have no special meaning.
void CRHandleCommandLine(int, int, CRSyntaxItem_t** items) {
  const char* text = CRItemText(items, 0);
  while (*text != '\0') {
    while (*text == ' ' || *text == '\t') ++text;
    const size_t length = std::strcspn(text, " \t");
    // Blanks at the end of the text leave an empty word, which ends the loop.
    if (length == 0) break;
    void* grown = CRReallocateMemory(CRCmdLineArg, CRCmdLineNrOfArgs, sizeof(char*), __FILE__, __LINE__);
    char* word = grown != nullptr ? static_cast<char*>(CR_ALLOCATE(length + 1)) : nullptr;
    // The grown array is stored even if the word could not be allocated, so that the global
    // pointer does not keep the old address. The count is not raised in that case.
    if (grown != nullptr) CRCmdLineArg = static_cast<char**>(grown);
    if (word == nullptr) return;
    std::memcpy(word, text, length);
    word[length] = '\0';
    CRCmdLineArg[CRCmdLineNrOfArgs++] = word;
    text += length;
  }
}

void CRHandleDataPath(int, int, CRSyntaxItem_t** items) {
  const int code = CRGetEnumerationCode(CR_ENUM_PATH_ITEM, CRItemText(items, 0));
  if (code < 0) return;
  // The first line for a path item wins; a second one is reported and changes nothing.
  if (CRDataPath[code].defined != 0) {
    CR_ERROR("Data path item %s already found", CRGetEnumerationLabel(CR_ENUM_PATH_ITEM, code));
    return;
  }
  YRKSafeStrCopy(CRDataPath[code].directory, sizeof CRDataPath[code].directory, CRItemText(items, 1));
  CRDataPath[code].defined = 1;
}

void CRHandleOutputFiles(int, int nrOfItems, CRSyntaxItem_t** items) {
  for (int i = 0; i < nrOfItems; ++i) {
    const int code = CRGetEnumerationCode(CR_ENUM_OUTPUT_FILE, CRItemText(items, i));
    // These two codes, 37 and 38, lie beyond the last array index 36, so they must be dealt with
    // before `code` is used as an index.
    if (code == CR_OUTPUT_FILES_ALL || code == CR_OUTPUT_FILES_NONE) {
      if (nrOfItems != 1) {
        CRSetExplicitLineNumber(static_cast<int>(items[i]->lineNumber));
        CR_ERROR(code == CR_OUTPUT_FILES_ALL ? "ALL can only be used as single option"
                                             : "NONE can only be used as single option");
        return;
      }
      setAllOutputFiles(code == CR_OUTPUT_FILES_ALL ? 1 : 0);
      continue;
    }
    if (code < 0) return;
    // Naming files replaces the selection instead of adding to it: the first item clears all the
    // flags, and then each named file is switched on.
    if (i == 0) setAllOutputFiles(0);
    if (CROutFileFound[code] != 0) {
      CRSetExplicitLineNumber(static_cast<int>(items[i]->lineNumber));
      CR_ERROR("Output file %s defined multiple times", CRGetEnumerationLabel(CR_ENUM_OUTPUT_FILE, code));
      return;
    }
    CROutFileFound[code] = 1;
    CRWriteOutputFile[code] = 1;
  }
}

// The record is appended first and filled in place, because the search for duplicates runs over
// the list. The position is kept for messages given after the line has been read.
void CRHandleOutputFormat(int, int nrOfItems, CRSyntaxItem_t** items) {
  CROutputFormat_t* format = CRNewRecord(CROutputFormat, CRNrOfOutputFormats);
  if (format == nullptr) return;
  CRKeepPosition(format, items[0]);
  if (!fillOutputFormat(format, nrOfItems, items)) CRRemoveLast(CROutputFormat, CRNrOfOutputFormats);
}

void CRHandleOutputAlignment(int, int, CRSyntaxItem_t** items) {
  const int code = CRGetEnumerationCode(CR_ENUM_ALIGNMENT_ITEM, CRItemText(items, 0));
  if (code < 0) return;
  if (CROutputAlignment[code].defined != 0) {
    CR_ERROR("Alignment item %s already found", CRGetEnumerationLabel(CR_ENUM_ALIGNMENT_ITEM, code));
    return;
  }
  int column[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) YRKCheckIfInt(CRItemText(items, i + 1), &column[i]);
  // Only the first problem is reported, and the alignment in force stays unchanged. The columns
  // must strictly increase but need not be adjacent: 15, 27, 39 is accepted, 15, 15, 39 is
  // refused.
  if (column[0] <= 0 || column[1] <= 0 || column[2] <= 0) {
    CR_ERROR("Alignment values must be positive");
  } else if (column[0] > kMaxColumn || column[1] > kMaxColumn || column[2] > kMaxColumn) {
    CR_ERROR("One or more alignment values too large");
  } else if (!(column[0] < column[1] && column[1] < column[2])) {
    CR_ERROR("Alignment values must be consecutive");
  } else {
    CROutputAlignment[code] = CROutputAlignment_t{code, 1, column[0], column[1], column[2]};
  }
}

// An unknown path item is treated as EDF data. `variable` is filled in even if a directory with
// higher priority is chosen, so the caller can name it in a message.
YRKBool_t CRGetDataPathDirectory(int pathItem, const char* callerDirectory, char* directory, char* variable) {
  static const char* const suffix[3] = {"_EDF_DATA", "_ITL_DATA", "_EVF_DATA"};
  if (pathItem < 0 || pathItem > 2) pathItem = CR_PATH_EDF_DATA;
  YRKMissionVariableName(CRMissionID, suffix[pathItem], variable);
  const CRDataPath_t& path = CRDataPath[pathItem];
  return YRKChooseDataDirectory(callerDirectory, path.defined != 0 ? path.directory : nullptr, variable, directory);
}

// An id outside the table, which includes the codes for ALL and NONE, gives 0.
int CRGetOutputFileWritten(int id) { return id >= 0 && id < CR_NR_OF_OUTPUT_FILES ? CRWriteOutputFile[id] : 0; }

// Searches from the specific to the general: the requested target, then an ALL line of the same
// type, then the built-in row. With only an ALL line for power, a query for one experiment gets
// that line. The result points into the list or the table, so the caller must not free it, and a
// configured one ends with CROutputConfigFree.
const CROutputFormat_t* CRGetOutputFormatPriv(unsigned type, int level, const char* experiment, const char* bus) {
  // The type is the index into the built-in table at the end, so it has to be brought into range
  // first.
  if (type > CR_OUTPUT_DS_FILLRATE) type = CR_OUTPUT_POWER;
  for (int i = 0; i < CRNrOfOutputFormats; ++i) {
    const CROutputFormat_t* format = CROutputFormat[i];
    if (format->type != type || format->level != level) continue;
    if (level == CR_LEVEL_TOTAL) return format;
    if (level == CR_LEVEL_EXPERIMENT && experiment != nullptr && YRKCompareLabels(format->experiment, experiment))
      return format;
    if (level == CR_LEVEL_BUS && bus != nullptr && YRKCompareLabels(format->bus, bus)) return format;
  }
  for (int i = 0; i < CRNrOfOutputFormats; ++i)
    if (CROutputFormat[i]->type == type && CROutputFormat[i]->level == CR_LEVEL_ALL) return CROutputFormat[i];
  return &CRDataOutputFormat[type];
}

const CROutputFormat_t* CRGetOutputFormat(unsigned type, int level, const char* experiment, const char* bus) {
  return CRGetOutputFormatPriv(type, level, experiment, bus);
}
