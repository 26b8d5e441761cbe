#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The power model of the spacecraft and the columns of the resources report.

struct DRExperiment_s;

enum { CR_POWER_DEFAULT = 0, CR_POWER_VOXA_MODEL = 1, CR_POWER_ZORIX_SIMPLIFIED_MODEL = 2 };
enum {
  CR_PM_BATTERY_CAPACITY,
  CR_PM_BATTERY_DOD_SOFT_LIMIT,
  CR_PM_BATTERY_DOD_HARD_LIMIT,
  CR_PM_BATTERY_CHARGE_EFF,
  CR_PM_BATTERY_CHARGE_AUXLOSSES,
  CR_PM_BATTERY_DISCHARGE_EFF,
  CR_PM_BATTERY_DISCHARGE_AUXLOSSES,
  CR_PM_BATTERY_MAX_CHARGE_POWER,
  CR_PM_BATTERY_MAX_DISCHARGE_POWER,
  CR_PM_BATTERY_PW_OVERDRAW_CONFLICT_LEVEL,
  CR_PM_BATTERY_SOC_MAX,
  CR_PM_PCDU_EX_LIMIT,
  CR_PM_SA_AREA,
  CR_PM_SA_CELL_AREA,
  CR_PM_SA_EFFICIENCY,
  CR_PM_SA_AUXLOSSES,
  CR_PM_SA_MAXPOWER
};
#define CR_NR_OF_POWER_MODEL_PARAMETERS 17
enum { CR_REPORT_POWER_AVAILABLE, CR_REPORT_POWER_TOTAL, CR_REPORT_POWER_TOTAL_INT, CR_REPORT_POWER_AVAILABLE_INT };

typedef struct {
  int parameter;
  char columnName[YRK_LABEL_SIZE];
  int nrOfExperiments;
  char** experimentLabel;
  struct DRExperiment_s** experiment;  // one per label, filled by the cross-check; null when unknown
  // "in file NAME at line N" of its configuration line, for the cross check.
  char position[YRK_ERROR_FILE_TRACE_SIZE];
} CRResourceReportDef_t;

extern int CRPowerAlgorithm;
extern double CRPowerModelParamerList[CR_NR_OF_POWER_MODEL_PARAMETERS];
extern CRResourceReportDef_t** CRResourceReportList;
extern int CRNrOfResourcesReportDef;

// Frees the experiment records array of one report definition.
void CRFreeReportExperiments(CRResourceReportDef_t* definition);
