#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

int (*YRKNG_PluginAPI)(unsigned, void*) = nullptr;
int (*YRKNG_DeactivationPtr)(unsigned, void*) = nullptr;
int (*yrkngFunctionPtr)(unsigned) = nullptr;
int (*yrkngCheckActivityParameter)(char*) = nullptr;
int (*yrkngCheckObservationParameter)(char*) = nullptr;
int (*yrkngCrossCheckObservation)(char*, char*, char*) = nullptr;
const void* (*yrkngGetActivityParameter)(char*, char*, char*) = nullptr;
int (*yrkngUpdateResourceBaseline)() = nullptr;
int (*yrkngCheckExpResourceBaseline)(int, double, double) = nullptr;
int (*yrkngCheckModuleResourceBaseline)(int, int, double, double) = nullptr;
int (*yrkngReadResourceBaseline)(FILE*) = nullptr;
int (*yrkngWriteBaselineFile)(const char*, char*, int, int, int, int, double, double, int, char, char, int, int, char,
                              const char*, void*, int*) = nullptr;
void (*yrkngParseXmlTimeline)(const char*, const char*) = nullptr;
void (*yrkngParseXmlEvents)(const char*) = nullptr;
void (*yrkngParseJsonTimeline)(const char*) = nullptr;
int (*yrkngGenerateExternalEventDefs)() = nullptr;
int (*yrkngGenerateExternalEvents)() = nullptr;
int (*yrkngCheckEvents)() = nullptr;
int (*yrkngGenerateEventFile)(const char*, char*, int, int, int, int, double, double, int, char, char, int, int, char,
                              const char*, YRKBool_t) = nullptr;
int (*yrkngCrossCheckActivity)(char*, char*) = nullptr;
int (*yrkngResolveEventBasedObs)() = nullptr;
void (*yrkngStoreEventBasedObs)(void*, void*) = nullptr;
void (*yrkngStoreTimeBasedObs)(void*, void*) = nullptr;
int (*yrkngGetExpPowerResource)(int, double*) = nullptr;
int (*yrkngGetExpDataRateResource)(int, double*, int) = nullptr;
int (*yrkngGetExpDataVolumeResource)(int, double*, int, YRKBool_t*, double*) = nullptr;
void (*yrkngLogMsg)(int, const char*) = nullptr;
int (*yrkng_PowerModel_init)() = nullptr;
void (*yrkng_PowerModel_addExperimentPowerLoad)(struct TEValue3_s*, struct TEValue3_s*) = nullptr;
int (*yrkng_PowerModel_update)(double, struct TEValue3_s*, double*, YRKBool_t*, YRKBool_t*, YRKBool_t*,
                               YRKBool_t*) = nullptr;
int (*yrkng_PowerModel_reset)() = nullptr;
int (*yrkng_PowerModel_isAvailable)() = nullptr;
int (*yrkng_PowerModel_hasBattery)() = nullptr;
double (*yrkng_PowerModel_getBatteryDoD)() = nullptr;
void (*yrkngOutputWritersInit)() = nullptr;
void (*yrkngOutputWritersTimeStep)() = nullptr;
void (*yrkngOutputWritersFinish)() = nullptr;
void (*yrkngOutputWritersCleanup)() = nullptr;
