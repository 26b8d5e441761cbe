#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// File-name templates, reference files, generation options and the selection
// of the experiments that take part in a run.

#define CR_NR_OF_TEMPLATES 26
#define CR_NR_OF_REFERENCE_FILES 3
#define CR_TEMPLATE_SIZE 100

enum { CR_GEN_PIOR, CR_GEN_PORG, CR_GEN_PORL, CR_GEN_EXEC, CR_GEN_EXE2 };
enum { CR_PROFILE_POWER, CR_PROFILE_DATA_RATE, CR_PROFILE_MODES };
enum {
  CR_STATE_KEEP,
  CR_STATE_OFF,
  CR_STATE_COMPUTE,
  CR_STATE_ON,
  CR_STATE_PARTIAL,
  CR_STATE_RECOMPUTE,
  CR_STATE_CORRECT,
  CR_STATE_CHECK,
  CR_STATE_REMOVE,
  CR_STATE_PID
};
enum { CR_FILE_TYPE_ITL = 1, CR_FILE_TYPE_POR = 2, CR_FILE_TYPE_XML = 3, CR_FILE_TYPE_JSON = 4 };
enum { CR_SELECTION_NONE = 0, CR_SELECTION_INCLUDE = 1, CR_SELECTION_EXCLUDE = 2 };

typedef struct {
  int type;
  int defined;
  char text[CR_TEMPLATE_SIZE];
} CRFileTemplate_t;

typedef struct {
  int option;
  char experiment[YRK_LABEL_SIZE];
  int fileType;
} CRGenerateFormat_t;

typedef struct {
  int option;
  int kind;
  char experiment[YRK_LABEL_SIZE];
  int state;
} CRGenerateProfile_t;

extern CRFileTemplate_t CRFileTemplate[CR_NR_OF_TEMPLATES];
extern CRFileTemplate_t CRReferenceFile[CR_NR_OF_REFERENCE_FILES];
extern CRGenerateFormat_t** CRGenerateFormat;
extern int CRNrOfGenerateFormats;
extern CRGenerateProfile_t** CRGenerateProfile;
extern int CRNrOfGenerateProfiles;
extern char** CRDoNotExpandExpList;
extern int CRNrOfDoNotExpandExps;
extern int CRInclExclExps;
extern char** CRInclExclList;
extern int CRNrOfInclExclExps;
extern int CRUseExe2ForProfiles;
extern int CRFormatFileType;

int CRFileTemplateDefined(unsigned type);
int CRGetFileNameString(unsigned type, int a, int b, int c, int m, int n, char p, unsigned q, int t, char u, char v,
                        const char* experiment, int y, int z, char* name);
int CRGetFileGenState(int option, int kind, const char* experiment);
int CRGenerateExpProfile(int option, int kind, const char* experiment);
int CRFileGenNeedsExec(int option, const char* experiment);
int CRGetGenFormatFileType(int option, const char* experiment);
int CRCheckIfNotExpanded(const char* experiment);
int CRGetInclExclExps(const char* text);
int CRCheckIfIncluded(const char* experiment);
