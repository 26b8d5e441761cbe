/*
 * Defines the in-memory layout of the tables and the lookup interface over it. A table id indexes
 * both MHTableDef, which describes the columns, and MHTableData, which holds the records.
 * MHMDBInitialise has to succeed before lookups return data, and MHMDBCleanup releases it.
 */
#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The mission-database tables: 29 tab-separated table files loaded into memory,
// sorted by a key field, with lookups by field value.

#define MH_NR_OF_TABLES 29
#define MH_NR_OF_ENUMS 54
#define MH_MAX_FIELDS 32
#define MH_FILE_NAME_SIZE 160
#define MH_TRACE_MESSAGE_SIZE 200

// The type fixes what a field's value pointer refers to: char text for the two text types,
// unsigned, an int index for enums, double for relative times, and int for signed numbers.
enum {
  MH_FIELD_TEXT = 0,
  MH_FIELD_NUMBER_TEXT = 1,
  MH_FIELD_UNSIGNED = 2,
  MH_FIELD_ENUM = 3,
  MH_FIELD_RELATIVE_TIME = 4,
  MH_FIELD_SIGNED = 5
};

// The ids run from 0 without gaps, so their count must stay equal to MH_NR_OF_TABLES.
enum {
  MH_VDF,
  MH_TCP,
  MH_PCPC,
  MH_PCDF,
  MH_CCF,
  MH_CPC,
  MH_CDF,
  MH_PTV,
  MH_CSF,
  MH_CSS,
  MH_CSS_BY_FIELD4,
  MH_SDF,
  MH_SDF_BY_FIELD4,
  MH_CSP,
  MH_CVS,
  MH_CVE,
  MH_CVP,
  MH_PST,
  MH_PSV,
  MH_CPS,
  MH_PVS,
  MH_PSM,
  MH_CCA,
  MH_CCS,
  MH_PAF,
  MH_PAS,
  MH_PRF,
  MH_PRV,
  MH_TXP
};

typedef struct {
  int fieldNr;
  int fieldType;
  int maxLength;
  int enumIndex;
} MHFieldDef_t;

typedef struct {
  int tableId;
  char tableName[YRK_LABEL_SIZE];
  int keyField;
  int nrOfFields;
  MHFieldDef_t fieldDefs[MH_MAX_FIELDS];
} MHTableDef_t;

typedef struct {
  int code;
  int character;
} MHEnumValue_t;

typedef struct {
  int enumId;
  int nrOfValues;
  MHEnumValue_t values[16];
} MHEnumDef_t;

// The value is a separately allocated block, and it is null when defined is 0.
typedef struct {
  int defined;
  void* value;
} MHFieldData_t;

typedef struct {
  int nrOfFields;
  MHFieldData_t** fieldData;
} MHRecord_t;

typedef struct {
  int nrOfRecords;
  MHRecord_t** records;
} MHTableData_t;

extern MHTableDef_t MHTableDef[MH_NR_OF_TABLES];
extern MHEnumDef_t MHEnumDef[MH_NR_OF_ENUMS];
extern MHTableData_t MHTableData[MH_NR_OF_TABLES];
extern int MHMDBLoaded;

YRKBool_t MHMDBInitialise(const char* directory);
void MHMDBCleanup();
int MHGetNrOfRecords(int table);
const void* MHGetFieldData(int table, int record, int field);
const int* MHFindRecord(int table, int field, const void* value);
int MHGetNrOfMultiRecords(int table, int field, const void* value);
const int* MHFindMultiRecord(int table, int field, const void* value, int n, const int* sortField);
void MHGetFileTraceMessage(char* text);
