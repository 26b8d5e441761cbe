/*
 * Declares the label tests, number recognisers and text helpers for the engine's input languages.
 * The yes/no functions answer with YRKBool_t and hand a parsed value back through a pointer, so
 * callers test the answer before they use the value. Some helpers edit the text in place, others
 * fill a buffer whose size the caller must know, and the two identifier converters return static
 * storage.
 */
#pragma once

#include <cstddef>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Labels, identifiers and number syntax of the engine's input languages.

typedef struct {
  char label[YRK_LABEL_SIZE];
  int value;
} YRKBoolData_t;
extern const YRKBoolData_t YRKBoolData[8];

YRKBool_t YRKCompareLabels(const char* a, const char* b);
int YRKStrCmpLabels(const char* a, const char* b);

YRKBool_t YRKCheckIfKeyword(const char* text);
YRKBool_t YRKCheckIfID(const char* text);
YRKBool_t YRKCheckIfGlobalID(const char* text);
YRKBool_t YRKCheckIfUnit(const char* text);
YRKBool_t YRKCheckIfGlobalUnit(const char* text);
YRKBool_t YRKCheckIfParamText(const char* text);
YRKBool_t YRKCheckIfParamString(const char* text);
YRKBool_t YRKCheckIfValidChar(char character);
YRKBool_t YRKContainsSpecial(const char* text);

YRKBool_t YRKCheckIfUInt(const char* text, unsigned* value);
YRKBool_t YRKCheckIfInt(const char* text, int* value);
YRKBool_t YRKCheckIfReal(const char* text, double* value);
YRKBool_t YRKCheckIfOctal(const char* text, unsigned* value);
YRKBool_t YRKCheckIfHex(const char* text, unsigned* value);
YRKBool_t YRKCheckIfUIntInt(const char* text, unsigned* value, int* negative);
YRKBool_t YRKIsAnyOctal(const char* text);
YRKBool_t YRKIsInvalidOctal(const char* text);
YRKBool_t YRKCheckIfBool(const char* text, int* value);
YRKBool_t YRKCheckIfOctetString(const char* text, int* count);

YRKBool_t YRKGetPOROctal(const char* text, unsigned* value);
YRKBool_t YRKGetPORHex(const char* text, unsigned* value);
YRKBool_t YRKGetPORDecimal(const char* text, unsigned* value);

// Text helpers.
void YRKChangeCharacterCase(char* text, int upper);
void YRKStripSpaces(char* text);
YRKBool_t YRKCheckDoubleQuotes(char* text);
void YRKReplaceCharsInString(char* text, char from, char to);
YRKBool_t YRKStartsWith(const char* text, const char* prefix);
void YRKGetMultiStringFirstLine(const char* text, char* line);
const char* YRKRemoveLeadingZeros(const char* text);
YRKBool_t YRKGetMDBVersion(const char* text, int* major, int* minor, int* build);

void YRKSafeStrCopy(char* destination, size_t size, const char* source);
char* YRKstrdup(const char* text);
// The holder must be null or hold a block from an earlier call, which is then resized.
char* YRKDinStringCopy(unsigned user, char** holder, const char* text);
// The next call overwrites the returned text, so copy it before converting a second one.
const char* YRKConvertToID(const char* text);
const char* YRKConvertToID2(const char* text);

int YRKFormatRealValue(char* buffer, double value);

YRKBool_t YRKCheckIfCVSLogTag(const char* text);
// `revision` needs room for 40 characters: up to 39 are kept, then the terminator.
YRKBool_t YRKGetCVSRevision(const char* text, char* revision);
YRKBool_t YRKGetFileVersion(const char* path, int* version);
// `name` needs room for 38 characters, the 37 of a standard name and the terminator.
YRKBool_t YRKReplaceSrcDst(const char* path, const char* code, char* name);
