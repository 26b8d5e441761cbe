#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Mission, data paths, report selection, output formats and alignment.

enum { CR_PATH_EDF_DATA = 0, CR_PATH_ITL_DATA = 1, CR_PATH_EVF_DATA = 2 };
#define CR_NR_OF_OUTPUT_FILES 37
enum { CR_OUTPUT_FILES_NONE = 37, CR_OUTPUT_FILES_ALL = 38 };

typedef int CROutputFileID_t;
typedef int CRFormatType_t;
enum { CR_FORMAT_FP, CR_FORMAT_EXP, CR_FORMAT_EXP_CAP, CR_FORMAT_AUTO, CR_FORMAT_AUTO_CAP };
enum { CR_OUTPUT_POWER, CR_OUTPUT_DATA_RATE, CR_OUTPUT_MEMORY, CR_OUTPUT_BUS_RATE, CR_OUTPUT_DS_FILLRATE };
enum { CR_LEVEL_ALL = 0, CR_LEVEL_TOTAL = 1, CR_LEVEL_EXPERIMENT = 2, CR_LEVEL_BUS = 3 };

typedef struct {
  int type;
  int defined;
  char directory[YRK_DIRECTORY_LIST_SIZE];
} CRDataPath_t;

typedef struct {
  unsigned type;
  int level;
  char experiment[YRK_LABEL_SIZE];
  char bus[YRK_LABEL_SIZE];
  char unit[YRK_LABEL_SIZE];
  double factor;
  CRFormatType_t formatType;
  int width;
  int accuracy;
  // "in file NAME at line N" of its configuration line, for the cross check.
  char position[YRK_ERROR_FILE_TRACE_SIZE];
} CROutputFormat_t;

typedef struct {
  int type;
  int defined;
  int first;
  int second;
  int third;
} CROutputAlignment_t;

extern char CRMissionID[YRK_LABEL_SIZE];
// The execution directory of a run (set by the caller, at most 479
// characters): the report files go into it, below the output directory when
// it is relative.
extern int CRExecDirectoryDefined;
extern char CRExecutionDirectory[YRK_DIRECTORY_LIST_SIZE];
extern char CRSpecificSOCLabel[YRK_LABEL_SIZE];
extern int CRHasSpecificSOCLabel;
extern char** CRCmdLineArg;
extern int CRCmdLineNrOfArgs;
extern CRDataPath_t CRDataPath[3];
extern const int CRDataOutputFile[CR_NR_OF_OUTPUT_FILES];
extern int CRWriteOutputFile[CR_NR_OF_OUTPUT_FILES];
extern int CROutFileFound[CR_NR_OF_OUTPUT_FILES];
extern CROutputFormat_t** CROutputFormat;
extern int CRNrOfOutputFormats;
extern const CROutputFormat_t CRDataOutputFormat[5];
extern CROutputAlignment_t CROutputAlignment[2];
extern const CROutputAlignment_t CRDataOutAlignment[2];

// The data directory of an input kind (CR_PATH_EDF_DATA, ITL or EVF) for a
// module: its caller's directory (null when none), else the configured data
// path, else the mission's variable (named in `variable`, 64 characters), else
// ".". Answers 0 when that variable is too long; the module reports it.
YRKBool_t CRGetDataPathDirectory(int pathItem, const char* callerDirectory, char* directory, char* variable);

int CRGetOutputFileWritten(int id);
const CROutputFormat_t* CRGetOutputFormat(unsigned type, int level, const char* experiment, const char* bus);
const CROutputFormat_t* CRGetOutputFormatPriv(unsigned type, int level, const char* experiment, const char* bus);
