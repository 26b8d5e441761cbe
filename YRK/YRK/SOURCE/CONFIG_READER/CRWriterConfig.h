#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Timeline validity lists, PTR options and the configuration of the timeline
// and event-file writers.

#define CR_XML_TEXT_SIZE 100

enum { CR_PROFILE_TYPE_POWER, CR_PROFILE_TYPE_DATARATE, CR_PROFILE_TYPE_DATAVOLUME };
typedef int CRProfilyeType_t;
enum { CR_MTL_MANDATORY, CR_MTL_OPTIONAL, CR_MTL_IGNORE, CR_MTL_NEVER };
enum { CR_DEFAULT_PARAMS_NONE, CR_DEFAULT_PARAMS_PARAM_ONLY, CR_DEFAULT_PARAMS_PARAM_AND_VALUE };

typedef struct {
  int count;
  char** text;
} CRValidityList_t;

typedef struct {
  char label1[YRK_LABEL_SIZE];
  char label2[YRK_LABEL_SIZE];
  CRProfilyeType_t type;
  char unit[YRK_LABEL_SIZE];
  double factor;
} CRProfileDef_t;

typedef struct {
  char name[YRK_LABEL_SIZE];
  char prefix[YRK_LABEL_SIZE];
  int width;
} CRPORXMLConfigParam_t;

typedef struct {
  int flag;
  char firstEvent[YRK_LABEL_SIZE];
  char secondEvent[YRK_LABEL_SIZE];
  // "in file NAME at line N" of its configuration line, for the cross check.
  char position[YRK_ERROR_FILE_TRACE_SIZE];
} CRPTRResolve_t;

extern CRValidityList_t CRPORValidAuthorsList, CRPORValidSourcesList, CRPORValidUniqueIDsList,
    CRPORValidDestinationsList;
extern CRValidityList_t CRPDORValidAuthorsList, CRPDORValidSourcesList, CRPDORValidUniqueIDsList,
    CRPDORValidDestinationsList;
extern CRValidityList_t CRIORValidSourcesList;

extern CRProfileDef_t** CRPORValidProfilesList;
extern int CRNrOfPORValidProfiles;
extern CRProfileDef_t** CRPORWriteProfilesList;
extern int CRNrOfPORWriteProfiles;
extern CRPORXMLConfigParam_t** CRPORXMLConfigParamList;
extern int CRNrOfPORXMLConfigParams;
extern CRPTRResolve_t** CRPTRResolve;
extern int CRNrOfPTRResolves;

extern int CRPTRMTLCommands;
extern int CRPTRSrcDstDefined;
extern char CRPTRSrcDstLabel[YRK_LABEL_SIZE];
extern int CRPORWriteSourceFiles;
extern int CRPORWriteDefaultParams;
extern int CRITLWriteDefaultParams;
extern char CRXMLSchemaFileName[CR_XML_TEXT_SIZE];
extern char CRXMLCRFFileAuthor[CR_XML_TEXT_SIZE];
extern char CRXMLCRFSource[YRK_LABEL_SIZE];
extern char CRXMLCRFDestination[YRK_LABEL_SIZE];
extern char CRXMLEVFSpacecraft[YRK_LABEL_SIZE];
extern char CRXMLEVFICDVersion[YRK_LABEL_SIZE];
extern char CRXMLEVFFormatVersion[YRK_LABEL_SIZE];
extern char CRXMLPowerMnemonic[YRK_LABEL_SIZE];
extern char CRXMLPowerUnit[YRK_LABEL_SIZE];
extern double CRXMLPowerFactor;
extern char CRXMLDataRateMnemonic[YRK_LABEL_SIZE];
extern char CRXMLDataRateUnit[YRK_LABEL_SIZE];
extern double CRXMLDataRateFactor;
extern char CRXMLDataVolumeMnemonic[YRK_LABEL_SIZE];
extern char CRXMLDataVolumeUnit[YRK_LABEL_SIZE];
extern double CRXMLDataVolumeFactor;

int CRGetPTRMTLCommands();
int ConfigReaderGetPORXMLConfigParam(const char* name, char* prefix, int* width);
