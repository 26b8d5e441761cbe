/*
 * Shares the lists, dates and flags of one read between the functions that fill, sort and free
 * them. Statement processing appends entries to the timeline and pointing lists, IRSortLists then
 * puts both into execution order, and IRFreeRecords empties them. A list is an array with a
 * separate count, and the two have to change together. The two main lists count their times from
 * different reference dates, so a PTR statement's entry is shifted by the difference before it
 * joins the pointing requests, unless its file was included relative to an event.
 */
#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"

// The input reader's module state: the lists it builds, the reader-wide
// header values and the switches of a read. Everything lives from the reader's
// initialisation to its cleanup.

// The slew between two published pointing requests.
typedef struct {
  double start;  // absolute: the end of the earlier request
  double end;    // absolute: the start of the later request
  int estimator;
} IRPTRSlew_t;

// Policies of the PTR_MTL_commands keyword.
enum { IR_MTL_UNSET = 0, IR_MTL_MANDATORY = 1, IR_MTL_OPTIONAL = 2, IR_MTL_IGNORE = 3, IR_MTL_NEVER = 4 };

// Timeline.
extern IRTimelineEntry_s** IRTimelineEntry;
extern int IRNrOfTimelineEntries;
extern int IRTimelineVersion;
extern YRKBool_t IRTimelineVersionFound;
// Origin of the times in IRTimelineEntry. Sorting subtracts it from the event times it looks up,
// so that they compare with the entries' own times.
extern double IRTimelineRefDate;
extern double IRTimelineStartTime;
extern double IRTimelineEndTime;
extern YRKBool_t IRTimelineRefDateFound;
extern YRKBool_t IRTimelineRefDateDefined;
extern YRKBool_t IRTimelineStartTimeFound;
extern YRKBool_t IRTimelineEndTimeFound;
extern YRKBool_t IRNoTimelineHeader;
extern IRInclude_t** IRTimelineInclude;
extern int IRNrOfTimelineIncludes;

// Pointing.
extern IRTimelineEntry_s** IRPointingRequest;
// Counts entries of the same type as the timeline's, but sorted on their own: unless the sequence
// is kept, each list numbers its entries from 0.
extern int IRNrOfPointingRequests;
// Origin of the times in IRPointingRequest. With a timeline date of 1000 and a pointing date of
// 400, a timeline entry at 50 becomes a pointing request at 650; both mean 1050.
extern double IRPointingRefDate;
extern double IRPointingStartTime;
extern double IRPointingEndTime;
extern YRKBool_t IRPointingRefDateFound;
extern YRKBool_t IRPointingRefDateDefined;
extern YRKBool_t IRPointingStartTimeFound;
extern YRKBool_t IRPointingEndTimeFound;
extern YRKBool_t IRNoPointingHeader;
extern IRInclude_t** IRPointingInclude;
extern int IRNrOfPointingIncludes;
extern PTRRequest_t** IRPTRRequest;
extern int IRNrOfPTRRequests;
// An array of records held by value, unlike the pointer arrays around it, so its elements are not
// freed one by one.
extern IRPTRSlew_t* IRPTRSlews;
extern int IRNrOfPTRSlews;
extern int IRPTRMTLCommands;
extern YRKBool_t IRCoolingEndDefined;
extern double IRCoolingEndDate;

// Operations-centre flight-dynamics time range.
extern YRKBool_t IRVOXAFDStartDefined;
// Checked against the pointing range when it is defined and not given by an event. The start may
// equal the pointing start but not the pointing end: with a range of 0 to 100, 0 passes and 100 is
// reported.
extern double IRVOXAFDStartTime;
// Non-zero keeps the start out of the range checks, and out of the comparison with the end.
extern YRKBool_t IRVOXAFDStartHasEvent;
extern char IRVOXAFDStartEvent[IR_LABEL_SIZE];
extern int IRVOXAFDStartCount;
extern double IRVOXAFDStartDeltaTime;
extern YRKBool_t IRVOXAFDStartIsResolved;
extern YRKBool_t IRVOXAFDEndDefined;
// The mirror of the start: it may equal the pointing end but not the pointing start, so with a
// range of 0 to 100, 100 passes and 0 is reported. It must also lie after the start when both are
// plain times.
extern double IRVOXAFDEndTime;
extern YRKBool_t IRVOXAFDEndHasEvent;
extern char IRVOXAFDEndEvent[IR_LABEL_SIZE];
extern int IRVOXAFDEndCount;
extern double IRVOXAFDEndDeltaTime;
extern YRKBool_t IRVOXAFDEndIsResolved;

// Event-relative validity range of a header.
extern YRKBool_t IRHasRelativeTimeRange;
extern YRKBool_t IRUseRelativeTimeRange;
extern char IRStartEventLabel[IR_LABEL_SIZE];
extern int IRStartEventCount;
extern int IRStartEventCount2;
extern double IRStartEventDeltaTime;
extern IRTimeRef_t IRStartEventTimeRef;
extern char IREndEventLabel[IR_LABEL_SIZE];
extern int IREndEventCount;
extern int IREndEventCount2;
extern double IREndEventDeltaTime;
extern IRTimeRef_t IREndEventTimeRef;

// Initial state.
extern IRInitMode_t** IRInitMode;
extern int IRNrOfInitModes;
// Each record owns its parameter call, so this list is freed with a function of its own.
extern IRInitSP_t** IRInitSP;
extern int IRNrOfInitSP;
extern IRInitMS_t** IRInitMS;
extern int IRNrOfInitMSs;
extern IRInitMemory_t** IRInitMemory;
extern int IRNrOfInitMemories;
extern IRInitPowerModelParam_t** IRInitPowerModelParams;
extern int IRNrOfInitPowerModelParams;
extern IRInitDataStore_t** IRInitDataStore;
extern int IRNrOfInitDataStores;
extern IRInitDSPriority_t** IRInitDSPriorities;
extern int IRNrOfInitDSpriorities;
extern IRInitDsFile_t** IRInitDsFiles;
extern int IRNrOfInitDsFiles;
extern IRInitDSParamId_t** IRInitDSparamIds;
extern int IRNrOfInitDSparamIds;
extern IRInitFTSDataVolume_t** IRInitFTSdatavolumes;
extern int IRNrOfInitFTSdatavolumes;
// A struct held by value with four lists inside, each with its own count; they are freed one by
// one and the struct stays.
extern IRInitPIDDataflows_t IRinitPIDdataflows;

// Custom and GSEP attitude.
extern YRKBool_t IRHasCustomFile;
extern char IRCustomFile[IR_TEXT_SIZE];
extern IRCustomBlock_t** IRCustomBlock;
extern int IRNrOfCustomBlocks;
extern YRKBool_t IRCustomFileLoaded;
extern YRKBool_t IRCustomBlockFound;
extern YRKBool_t IRCustomBlockAdded;
// Each file owns its blocks, which have the same type as those in IRCustomBlock but are freed with
// the file.
extern IRGSEPFile_t** IRGSEPFile;
extern int IRNrOfGSEPFiles;
extern int IRCustomBlockIndex;
extern int IRGSEPFileIndex;

// Plugin parameters, nested source files, loaded files.
extern IRPluginParameter_t** IRPluginParameters;
extern int IRNrOfPluginParameters;
extern char** IRSourceFile;
extern int IRNrOfSourceFiles;
extern IRLoadedFile_t** IRLoadedFile;
extern int IRNrOfLoadedFiles;

// Reading state.
extern IRObservationNode_t* IRObservationHead;

// Switches.
extern YRKBool_t IRDoCrossChecking;
extern YRKBool_t IRReadTimeline;
extern YRKBool_t IRAllowPointing;
extern YRKBool_t IRReadPointing;
extern YRKBool_t IRAccumulateFiles;
extern YRKBool_t IRDoNotExpandExps;
extern YRKBool_t IRCompareWithActivity;
extern YRKBool_t IRCompareWithObservation;
extern YRKBool_t IRResolvedToEvent;
extern YRKBool_t IRPTRInITLDefined;
extern YRKBool_t IRPTRInITLIgnored;
extern char IRTimelineName[YRK_FILE_NAME_SIZE];
extern YRKBool_t IRTimelineNameSet;
extern char IRPointingName[YRK_FILE_NAME_SIZE];
extern YRKBool_t IRPointingNameSet;
extern char IRDriverBaseDirectory[YRK_DIRECTORY_LIST_SIZE];
extern YRKBool_t IRBaseDirectorySet;
