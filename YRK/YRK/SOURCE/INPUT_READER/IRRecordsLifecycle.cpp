// Freeing every list of the reader, and the fresh state of a read.
#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"

namespace {

// Frees each record with freeOne, then the array itself. List and count come in by reference, and
// the count ends at 0, so a second call on the same list frees no record twice.
template <typename T>
void freeEach(T**& list, int& count, void (*freeOne)(T*)) {
  for (int i = 0; i < count; ++i) freeOne(list[i]);
  IRFreeSafeMemory(reinterpret_cast<void**>(&list));
  count = 0;
}

// The parameter call belongs to the record, so it goes first, while the record can still be read.
void freeInitSP(IRInitSP_t* record) {
  IRFreeParameterCall(record->value);
  IRFreeMemory(record);
}

void freeInclude(IRInclude_t* include) {
  IRFreeMemory(include->experiment);
  IRFreeMemory(include);
}

void freeCustomRecord(IRCustomRecord_t* record) {
  IRFreeTimeEntry(record->timeEntry);
  IRFreeEventEntry(record->eventEntry);
  IRFreeMemory(record);
}

void freeCustomBlock(IRCustomBlock_t* block) {
  freeEach(block->record, block->nrOfRecords, freeCustomRecord);
  IRFreeMemory(block);
}

// Freeing runs from the inside out: a file with 2 blocks of 3 records passes through
// freeCustomRecord 6 times before the file record itself goes.
void freeGSEPFile(IRGSEPFile_t* file) {
  freeEach(file->block, file->nrOfBlocks, freeCustomBlock);
  IRFreeMemory(file);
}

}  // namespace

// Flat records go through IRFreeList. Records that own further memory go through freeEach with
// their own function, so a record type that gains an owned pointer has to change from the first to
// the second.
void IRFreeRecords() {
  IRFreeList(IRInitMode, IRNrOfInitModes);
  IRFreeList(IRInitMS, IRNrOfInitMSs);
  IRFreeList(IRInitMemory, IRNrOfInitMemories);
  IRFreeList(IRInitPowerModelParams, IRNrOfInitPowerModelParams);
  IRFreeList(IRInitDataStore, IRNrOfInitDataStores);
  IRFreeList(IRInitDSPriorities, IRNrOfInitDSpriorities);
  IRFreeList(IRInitDSparamIds, IRNrOfInitDSparamIds);
  IRFreeList(IRInitDsFiles, IRNrOfInitDsFiles);
  IRFreeList(IRInitFTSdatavolumes, IRNrOfInitFTSdatavolumes);
  IRFreeList(IRinitPIDdataflows.expPID, IRinitPIDdataflows.nrOfExpPIDs);
  IRFreeList(IRinitPIDdataflows.modulePID, IRinitPIDdataflows.nrOfModulePIDs);
  IRFreeList(IRinitPIDdataflows.actionPID, IRinitPIDdataflows.nrOfActionPIDs);
  IRFreeList(IRinitPIDdataflows.pidRouting, IRinitPIDdataflows.nrOfPIDRoutings);
  freeEach(IRInitSP, IRNrOfInitSP, freeInitSP);
  freeEach(IRTimelineInclude, IRNrOfTimelineIncludes, freeInclude);
  freeEach(IRTimelineEntry, IRNrOfTimelineEntries, IRCleanupEntry);
  freeEach(IRPointingInclude, IRNrOfPointingIncludes, freeInclude);
  freeEach(IRPointingRequest, IRNrOfPointingRequests, IRCleanupEntry);
  IRFreeSafeMemory(reinterpret_cast<void**>(&IRPTRRequest));
  IRNrOfPTRRequests = 0;
  // The slews are one block of records rather than an array of pointers, so a single free releases
  // them all and the count is cleared by hand.
  IRFreeSafeMemory(reinterpret_cast<void**>(&IRPTRSlews));
  IRNrOfPTRSlews = 0;
  freeEach(IRCustomBlock, IRNrOfCustomBlocks, freeCustomBlock);
  freeEach(IRGSEPFile, IRNrOfGSEPFiles, freeGSEPFile);
  IRFreeSourceFiles();
  IRFreeList(IRPluginParameters, IRNrOfPluginParameters);
  // Can follow the freeing of the entries, because it reads only the next links of the nodes and
  // not their entry pointers.
  IRResetObservations();
}

void IRInitialiseRecords() {
  IRFreeRecords();
  IRInitialiseSyntaxData();
}

void IRResetObservations() {
  while (IRObservationHead != nullptr) {
    // The link is read before its node is freed. The head ends as null, so a repeated call does
    // nothing.
    IRObservationNode_t* next = IRObservationHead->next;
    IRFreeMemory(IRObservationHead);
    IRObservationHead = next;
  }
}
