#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"

// The analysers of fixed-column POR files, which the POR line handler of the
// file levels calls. Each takes the file reader's physical-line bookkeeping of
// the logical line (line numbers and the offsets where they start).

// Primary header: 1 when handled (`found` 1 for a complete header with its
// version, 0 for a line that carries nothing), 0 on an error.
int IRPORAnalyseHeader1(char* line, int* found, int* version, int nrOfLines, int* lineNumbers, int* lineOffsets);
// Secondary header: 1 when handled, 0 on an error. An absolute range gives
// `relative` 0 and the two absolute times; an event-relative range `relative`
// 1 and the two event entries. `requestCount` is the number of requests announced.
int IRPORAnalyseHeader2(char* line, int* found, double* startTime, double* endTime, int* relative,
                        IREventEntry_t* startEvent, IREventEntry_t* endEvent, int* requestCount, int nrOfLines,
                        int* lineNumbers, int* lineOffsets);
// One request line; the outcome is in the level's request state and messages.
void IRPORAnalyseORSRecord(char* line, IRFileLevelInfo_t* level, int nrOfLines, int* lineNumbers, int* lineOffsets);
// End of the request sequence of a file.
void IRPORFileCompleted(IRFileLevelInfo_t* level);
