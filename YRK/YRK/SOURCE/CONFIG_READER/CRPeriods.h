#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Planning periods (MTPs divided into CPs) and orbit numbering from events.

enum { CR_ORBIT_APO_BEFORE = 0, CR_ORBIT_PERI = 1, CR_ORBIT_APO_AFTER = 2 };

typedef struct {
  int cp;
  int mtp;
  int startOrbit;
  int endOrbit;
} CRPeriodDef_t;

typedef struct {
  double startDate;
  double periDate;
  double endDate;
} CROrbit_t;

extern int CRPeriodsDefined;
extern double CRMTPStartDate;
extern double CRMTPDeltaTime;
extern int CRNrOfCPsPerMTP;
extern char CRPeriodsFileName[YRK_DIRECTORY_LIST_SIZE];
extern int CRUsePeriodsFile;
extern CRPeriodDef_t** CRPeriodDefList;
extern int CRNrOfPeriodDefs;

extern int CRNumberingDefined;
extern char CRPericentreEventLabel[YRK_LABEL_SIZE];
extern char CROrbitStartEventLabel[YRK_LABEL_SIZE];
extern double CROrbitStartDeltaTime;
extern int CROrbitNumberEvent;
extern int CRDescriptionOffsetDefined;
extern int CRDescriptionOffset;

extern CROrbit_t** CROrbitData;
extern int CRFirstOrbit;
extern int CRNrOfOrbits;

int CRPlanningPeriodsDefined();
int CROrbitNumberingDefined();
int CRGetMTPNumber(double date);
int CRGetCPNumber(double date);
int CRGetOrbitNumber(double date);
double CRGetOrbitStartDate(int orbit);
double CRGetOrbitPeriDate(int orbit);
double CRGetOrbitEndDate(int orbit);
double CRGetMTPStartDate(int mtp);
double CRGetMTPEndDate(int mtp);
double CRGetCPStartDate(int cp);
double CRGetCPEndDate(int cp);
double CRGetMTPOrbitStartDate(int mtp);
double CRGetMTPOrbitEndDate(int mtp);
double CRGetCPOrbitStartDate(int cp);
double CRGetCPOrbitEndDate(int cp);
int CRGetMTPStartOrbit(int mtp);
int CRGetMTPEndOrbit(int mtp);
int CRGetCPStartOrbit(int cp);
int CRGetCPEndOrbit(int cp);
int CRGetCPStartNumber(int mtp);
int CRGetCPEndNumber(int mtp);
void ConfigReaderResetOrbits();
void ConfigReaderResetPeriods();
// Rebuilds the orbit table from the loaded event file (run by the cross-check).
void CRBuildOrbitTable();
