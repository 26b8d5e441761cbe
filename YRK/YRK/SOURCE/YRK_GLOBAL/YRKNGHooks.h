#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The hook table: the thirty-eight function pointers through which the
// procedural core calls the next-generation engine. Every pointer is null at
// load; the next-generation components store their functions when they are
// built, and the core calls a hook only when it is set (a null hook means the
// feature is absent). Records of other modules are passed as opaque or
// forward-declared pointers so that this header needs none of them.

struct TEValue3_s;

extern int (*YRKNG_PluginAPI)(unsigned trigger, void* record);
extern int (*YRKNG_DeactivationPtr)(unsigned trigger, void* record);
extern int (*yrkngFunctionPtr)(unsigned kind);
extern int (*yrkngCheckActivityParameter)(char* parameterName);
extern int (*yrkngCheckObservationParameter)(char* parameterName);
extern int (*yrkngCrossCheckObservation)(char* experiment, char* observation, char* parameter);
extern const void* (*yrkngGetActivityParameter)(char* experiment, char* activity, char* parameter);
extern int (*yrkngUpdateResourceBaseline)();
extern int (*yrkngCheckExpResourceBaseline)(int experiment, double start, double end);
extern int (*yrkngCheckModuleResourceBaseline)(int experiment, int module, double start, double end);
extern int (*yrkngReadResourceBaseline)(FILE* file);
extern int (*yrkngWriteBaselineFile)(const char* baseDirectory, char* subDirectory, int, int, int, int, double start,
                                     double end, int, char, char, int, int, char, const char* experiment,
                                     void* fileList, int* fileCount);
extern void (*yrkngParseXmlTimeline)(const char* text, const char* fileName);
extern void (*yrkngParseXmlEvents)(const char* text);
extern void (*yrkngParseJsonTimeline)(const char* absolutePath);
extern int (*yrkngGenerateExternalEventDefs)();
extern int (*yrkngGenerateExternalEvents)();
extern int (*yrkngCheckEvents)();
extern int (*yrkngGenerateEventFile)(const char* baseDirectory, char* subDirectory, int, int, int, int, double start,
                                     double end, int, char, char, int, int, char, const char* experiment,
                                     YRKBool_t writeTopLevelFile);
extern int (*yrkngCrossCheckActivity)(char* experiment, char* activity);
extern int (*yrkngResolveEventBasedObs)();
extern void (*yrkngStoreEventBasedObs)(void* startEntry, void* endEntry);
extern void (*yrkngStoreTimeBasedObs)(void* startEntry, void* endEntry);
extern int (*yrkngGetExpPowerResource)(int experiment, double* value);
extern int (*yrkngGetExpDataRateResource)(int experiment, double* value, int dataFlow);
extern int (*yrkngGetExpDataVolumeResource)(int experiment, double* value, int dataFlow, YRKBool_t* triggered,
                                            double* amount);
extern void (*yrkngLogMsg)(int severity, const char* text);
extern int (*yrkng_PowerModel_init)();
extern void (*yrkng_PowerModel_addExperimentPowerLoad)(struct TEValue3_s* totals, struct TEValue3_s* experimentLoad);
extern int (*yrkng_PowerModel_update)(double stepLength, struct TEValue3_s* totals, double* availablePower,
                                      YRKBool_t* first, YRKBool_t* second, YRKBool_t* third, YRKBool_t* fourth);
// Never installed and never called; kept so that the table stays whole.
extern int (*yrkng_PowerModel_reset)();
extern int (*yrkng_PowerModel_isAvailable)();
extern int (*yrkng_PowerModel_hasBattery)();
extern double (*yrkng_PowerModel_getBatteryDoD)();
extern void (*yrkngOutputWritersInit)();
extern void (*yrkngOutputWritersTimeStep)();
extern void (*yrkngOutputWritersFinish)();
extern void (*yrkngOutputWritersCleanup)();
