#pragma once

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSyntax.h"

// Internal plumbing of the configuration reader: the keyword handlers of each
// area, the data-row readers, and each area's defaults and release.

// Every keyword handler takes the keyword identifier and the matched items.
typedef void CRKeywordHandler_t(int keyword, int nrOfItems, CRSyntaxItem_t** items);

CRKeywordHandler_t CRHandleMission, CRHandleCommandLine, CRHandleDataPath, CRHandleOutputFiles, CRHandleOutputFormat,
    CRHandleOutputAlignment;
CRKeywordHandler_t CRHandleSetting;
CRKeywordHandler_t CRHandleResource;
CRKeywordHandler_t CRHandleNameDef, CRHandleOBCPNameDef, CRHandleTelemetryCheck, CRHandleCommandDefaultDuration,
    CRHandleExpandCmdGroupRepeaters;
CRKeywordHandler_t CRHandleRelatedEvents, CRHandleEventLabel, CRHandleDerivedEvent, CRHandleOutputEvents,
    CRHandleExcludeActions, CRHandleLatencyMethod, CRHandleInertialiseEvent;
CRKeywordHandler_t CRHandlePlanningPeriods, CRHandleOrbitNumbering, CRHandleOrbitNumberEvent;
CRKeywordHandler_t CRHandleFileTemplate, CRHandleGenerateFormat, CRHandleGenerateProfile, CRHandleDoNotExpandExps;
CRKeywordHandler_t CRHandlePTRResolve, CRHandlePTRMTLCommands, CRHandlePTRSourceDestination,
    CRHandlePORWriteSourceFiles, CRHandleXMLWriterConfig, CRHandleValidityList, CRHandlePORValidProfile,
    CRHandlePORWriteProfile, CRHandleWriteDefaultParams, CRHandlePORXMLConfigParam, CRHandleXMLEVFWriterConfig,
    CRHandleXMLProfileConfig;
CRKeywordHandler_t CRHandlePowerAlgorithm, CRHandlePowerModel, CRHandleResourcesReport;

// Rows of resource data files and of the planning-periods file.
void CRProcessResourceRow(CRSyntaxData_t* syntaxData);
void CRProcessPeriodsRow(CRSyntaxData_t* syntaxData);

// Defaults installed by every initialisation (lists emptied first), and the
// release of the lists at cleanup.
void CRSettingsDefaults();
void CROutputConfigDefaults();
void CROutputConfigFree();
void CRResourcesFree();
void CRNamingDefaults();
void CRNamingFree();
void CREventConfigDefaults();
void CREventConfigFree();
void CRPeriodsDefaults();
void CRPeriodsFree();
void CRTemplatesDefaults();
void CRTemplatesFree();
void CRWriterConfigDefaults();
void CRWriterConfigFree();
void CRPowerModelDefaults();
void CRPowerModelFree();

// Items of a line are read in order by the handlers.
inline const char* CRItemText(CRSyntaxItem_t** items, int index) { return items[index]->text; }
// An Error about an item, with the item's text as the format's argument and
// the position of the physical line the item stands on.
void CRItemError(const CRSyntaxItem_t* item, const char* format);
