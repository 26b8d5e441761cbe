#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRVOXAFDBlock.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The stack of files being read: one level per open file, with what its header
// said (version, reference date, window), where its time origin lies relative
// to the file that included it, the experiment it belongs to, its state and the
// comments waiting for its next statement.

// Include types.
enum { IR_INCLUDE_GLOBAL = 0, IR_INCLUDE_TIME_RELATIVE = 1, IR_INCLUDE_EVENT_RELATIVE = 2 };
// File types (also the codes of the file reader).
enum { IR_FILE_POR = 0, IR_FILE_XML = 1, IR_FILE_ITL = 2, IR_FILE_PTR = 3, IR_FILE_RBF = 4, IR_FILE_JSON = 5 };
// File states: ITL and PTR files move forwards through header, include section
// and body; POR files through primary header, secondary header and records.
typedef int IRFileLevelState_t;
enum { IR_STATE_HEADER = 0, IR_STATE_INCLUDES = 1, IR_STATE_BODY = 2 };
enum { IR_POR_PRIMARY_HEADER = 0, IR_POR_SECONDARY_HEADER = 1, IR_POR_RECORDS = 2 };

typedef struct {
  int includeType;
  double originOffset;  // the file's time origin minus the including file's reference date
  double totalOffset;   // the sum of the origin offsets from the top-level file down
  IREventEntry_t eventOrigin;  // for include type 2; its labels belong to the including keyword
  YRKBool_t hasExperiment;
  char experiment[IR_LABEL_SIZE];
  int fileType;
  YRKBool_t pointingAllowed;
  YRKBool_t isCustomFile;
  YRKBool_t isGSEPFile;
  IRFileLevelState_t fileState;
  YRKBool_t inError;
  YRKBool_t versionFound;
  YRKBool_t refDateDefined;  // known: inherited or set
  YRKBool_t refDateFound;    // declared in this file
  double refDate;            // absolute seconds
  YRKBool_t startDefined;
  YRKBool_t startFound;
  double startTime;  // relative to refDate
  YRKBool_t endDefined;
  YRKBool_t endFound;
  double endTime;
  YRKBool_t relativeTimeRange;
  // Statement handler state.
  YRKBool_t hasPreviousTime;
  double previousTime;
  YRKBool_t hasLastPointingRequest;
  struct IRTimelineEntry_s* lastPointingRequest;
  YRKBool_t afterRasterScan;
  // Comments waiting for the next statement.
  int nrOfPendingMessages;
  IRInfoMessage_t** pendingMessages;
  IRStepNumber_t baseStepNumber;
  IRStepNumber_t lastStepNumber;
  // Request sequence of a fixed-column POR file.
  int nrOfORSExpected;
  int nrOfORSFound;
  struct IRTimelineEntry_s* currentORS;
  int orsStatus;
  int orsParamsExpected;
  YRKBool_t orsHasTimeRef;
  int orsTimeRef;
  YRKBool_t orsHasWindow;
  double orsEarliest;
  double orsLatest;
  // An open operations-centre flight-dynamics request block (the record the
  // pointing handler fills): its entry, its mosaic points' entries (the
  // block's sub-requests) and its END entry (the block's second entry).
  IRVOXAFDBlock_t fdBlock;
  // The mosaic state of the pointing statements: the "mosaic type" code of the
  // last mosaic request (1 START or 2 INTER while a mosaic is open), whether the
  // mosaic broke, its point counter and its thermal condition.
  int mosaicState;
  YRKBool_t mosaicBroken;
  int mosaicPointCounter;
  int mosaicThermalCondition;
  // Custom pointing block: open (cleared by the pointing handler at BLOCK_END),
  // ended, and refused (its records are checked and not stored).
  YRKBool_t inCustomBlock;
  YRKBool_t customBlockEnded;
  // GSEP attitude files, in the pointing handler's terms: file error (also a
  // refused name), header found, in block header (between META_START and
  // META_STOP), in block data (META_STOP closed the block header; also set as
  // data seen). The block error keeps one error of a block from repeating.
  YRKBool_t gsepRejected;
  YRKBool_t gsepHeaderFound;
  YRKBool_t gsepMetaStopFound;
  YRKBool_t gsepBlockStarted;
  YRKBool_t gsepDataFound;
  char fileName[IR_TEXT_SIZE];
  YRKBool_t customBlockRefused;
  YRKBool_t gsepBlockError;
} IRFileLevelInfo_t;

extern IRFileLevelInfo_t** IRFileLevelInfo;
extern int IRNrOfFileLevels;
extern IRFileLevelInfo_t* IRCurrentFileLevelInfo;

// Empties every reader-wide list and flag of the header keywords, file levels
// and list completion; the caller has freed them before.
void IRInitialiseSyntaxData();
// Opens a level, which takes over the pending messages (freed when the level
// cannot be opened); 0 when a top-level file is not GLOBAL (Fatal) or memory runs out.
int IRSetNewFileLevel(int includeType, const IREventEntry_t* eventOrigin, YRKBool_t hasExperiment,
                      const char* experiment, int fileType, YRKBool_t pointingAllowed, double offset,
                      int nrOfPendingMessages, IRInfoMessage_t** pendingMessages, YRKBool_t isCustomFile,
                      YRKBool_t isGSEPFile, const char* fileName);
// Closes the innermost level: 1 when the file could not be read, 0 at its end.
void IRResetFileLevel(int aborted);
int IRCheckAndSetFileState(IRFileLevelState_t state);
IRFileLevelInfo_t* IRGetCurrentFileLevel();
int IRIsToplevelFile();
void IRCleanupInfoMessages(IRFileLevelInfo_t* level);
void IRFreeInfoMessages(int* count, IRInfoMessage_t*** messages);
void IRFreeStepNumber(IRStepNumber_t* number);
// A copy of a step number; false after the Fatal report.
YRKBool_t IRCopyStepNumber(const IRStepNumber_t* source, IRStepNumber_t* target);
// Inside an open flight-dynamics request block: the remaining parameters of
// the current request are to be skipped (a "C--" line).
void IRIgnoreRemainingParams();
// Puts the current file in error: every later line of it is ignored.
void IRSetFileInError();

// Reference dates and windows from the header keywords.
void IRProcessRefDate(double date);
void IRProcessStartTime(const char* text);
void IRProcessEndTime(const char* text);
// The PLANBEGIN and PLANEND parameters of a pointing file: absolute dates that
// set the file's window and the pointing range; 0 after reporting.
int IRProcessPlanBegin(const char* text);
int IRProcessPlanEnd(const char* text);

// One logical line of a fixed-column POR file with the physical-line bookkeeping.
void IRHandlePORLine(char* line, int nrOfLines, int* lineNumbers, int* lineOffsets);

// Header values from the next-generation parsers and the pointing handler.
void IRSetFileVersion(int version);
int IRSetFileTimeRange(int relative, const IREventEntry_t* startEvent, const IREventEntry_t* endEvent, double start,
                       double end);
void IRUpdateRefDate(double date);
void IRUpdateStartTime(double time);
void IRUpdateEndTime(double time);
void IRUpdatePointingDate(double date);

// The GSEP naming rules; records a valid new name. 0 when the name is refused.
int IRCheckGSEPFileName(const char* fileName);
