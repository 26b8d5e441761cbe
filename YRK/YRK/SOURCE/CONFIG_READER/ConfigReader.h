#pragma once

// The configuration reader of the experiment engine: lifecycle, and every
// part of the configuration it holds.

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRMemory.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"

#define CR_DEFAULT_FILE_NAME "yrk.cfg"

extern char CRFileName[YRK_FILE_NAME_SIZE];
extern char CRFileNameSet;
extern char CRBaseDirectorySet;
extern double CRCurrentDateTime;
extern int CRDataRateResUpdated;
extern int CRDetailLevel;
// Set by a caller (0 until then): an action entry whose mode is not the
// experiment's current mode raises no conflict.
extern int CRIngoreInvalidModes;
// 1 once a "Generate_profile" line was read: the configuration asks for
// generated resource profiles.
extern int CRGenerateProfiles;
// Set by a host (0 until then): modelling outputs, among them the resource
// baseline files, are to be generated.
extern int CRGenerateModelling;
extern int CRITLHasNoHeader;
// Switches of the timeline readers that no keyword of the configuration file
// sets (0 until a caller does): strict operations-centre pointing input and
// output, no slew blocks in that output, includes kept as include entries
// instead of read, repeated actions expanded, event-relative entries kept in
// input order, pointing and derived events computed. The last two are cleared with the syntax data.
extern int CRPTRStricktVOXAInput;
extern int CRPTRStricktVOXAOutput;
extern int CRPTRStricktVOXANoSlew;
extern int CRSkipIncludeFileParser;
extern int CRResolveRepeatActions;
extern int CRKeepEventOrdering;
extern int CRComputePointingEvents;
extern int CRComputeDerivedEvents;
extern int CRCheckStrictPORFormat;
extern int CRPerformProfileCheck;

void ConfigReaderSetFileName(const char* name);
const char* ConfigReaderGetFileName(int defaultOnly);
void ConfigReaderSetBaseDir(const char* directory);
const char* ConfigReaderGetBaseDir();
int ConfigReaderInitialise();
void ConfigReaderSetDefaults();
void ConfigReaderReset();
void ConfigReaderTimeStep();
void ConfigReaderCleanup();
void CRInitialiseSyntaxData();

// Run once the experiment descriptions and the event file are read.
int ConfigReaderCrossCheck(int descriptions, int events);
void CRCrossCheckData(int descriptions, int events);
int CRCheckEventRecursion(int index, int depth);
