/*
 * Declares the records that hold the naming rules, the global lists they are kept in and the
 * queries that search them. Each list is an array of pointers with its own count, valid only up to
 * that count.
 */
#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Which experiment owns a global command, sequence or OBCP name, which commands
// are telemetry checks, default command durations and group repeaters.

typedef struct {
  char experiment[YRK_LABEL_SIZE];
  int reserved;
  char key[YRK_LABEL_SIZE];
  // Position in a name, counted from 0, at which `key` has to start.
  int offset;
  int nrOfNames;
  // Names that match as a whole, besides the key; the array belongs to the record.
  char** name;
} CRNameDef_t;

typedef struct {
  char key[YRK_LABEL_SIZE];
  int offset;
  int nrOfNames;
  char** name;
} CROBCPNameDef_t;

typedef struct {
  // While this is 0 no name counts as a telemetry check, whatever the key holds.
  int defined;
  char key[YRK_LABEL_SIZE];
  int offset;
} CRTelemetryCheck_t;

typedef struct {
  char experiment[YRK_LABEL_SIZE];
  // In seconds, converted when the line is read.
  double duration;
} CRCommandsDefaultDuration_t;

typedef struct {
  char experiment[YRK_LABEL_SIZE];
  char prefix[YRK_LABEL_SIZE];
} CRExpandCmdGroupRepeaters_t;

extern CRNameDef_t** CRCommandDef;
extern int CRNrOfCommandDefs;
extern CRNameDef_t** CRSequenceDef;
extern int CRNrOfSequenceDefs;
extern CROBCPNameDef_t** CROBCPDef;
extern int CRNrOfOBCPDefs;
extern CRTelemetryCheck_t CRTelemetryCheck;
extern CRCommandsDefaultDuration_t** CRCommandsDefaultDuration;
extern int CRNrOfCommandsDefaultDurations;
extern CRExpandCmdGroupRepeaters_t** CRExpandCmdGroupRepeaters;
extern int CRNrOfExpandCmdGroupRepeaters;

int CRCheckIfCommand(const char* name, const char* experiment, int* found, char* owner);
int CRCheckIfSequence(const char* name, const char* experiment, int* found, char* owner);
const char* CRGetExperimentMnemonic(const char* experiment);
int CRCheckIfOBCP(const char* name);
int CRCheckIfTMCheck(const char* name);
double CRGetDefaultCommandsDuration(const char* experiment);
int CRCheckIfCmdShouldExpandGroupRepeaters(const char* experiment, const char* command);
