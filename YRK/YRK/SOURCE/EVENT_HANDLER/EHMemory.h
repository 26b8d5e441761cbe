#pragma once

#include <cstddef>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

// Tracked allocation of the event handler (memory user 4): every block records
// the source file and line that asked for it, arrays grow in steps of 128
// elements, and a failure is the Fatal "Out of memory". A Fatal returns to the
// caller once an error logger is registered, so every allocating function
// answers null (or 0) then and its callers stop.

#define EH_ARRAY_STEP 128

void* EHAllocateMemory(size_t size, const char* file, int line);
// When count is a multiple of 128 (0 included), (re)allocates the array to hold
// (count / 128 + 1) x 128 elements; otherwise returns it unchanged. Null after
// the Fatal report; the old array then stays valid.
void* EHReallocateMemory(void* array, int count, int elementSize, const char* file, int line);
// Grows a buffer whose byte capacity the caller keeps to the same rounded
// number of elements; null after the Fatal report (the old buffer stays valid).
void* EHMaxAllocateMemory(void* buffer, int count, size_t* capacity, int elementSize, const char* file, int line);
void EHFreeMemory(void* block);
// Frees `count` blocks of the array and the array.
void EHFreeArray(int count, void** array);

// A new property value without text; null when out of memory.
EHPropertyValue_t* EHCreatePropertyValue();
void EHFreePropertyValue(EHPropertyValue_t* value);
// Frees an occurrence's property values (with their texts) and its property
// index copy; an occurrence without property values is left as it is.
void EHFreeEventPropertyValues(EHEventItem_t* occurrence);
// Frees an occurrence with everything it owns.
void EHFreeEventItem(EHEventItem_t* occurrence);
// Copies a text into the holder's heap buffer (memory user 4); 0 after the Fatal
// "There is no enough memory to store event data", reported buffered with the
// include trace.
int EHCopyPropertyText(char** holder, const char* text);

#define EH_ALLOCATE(size) EHAllocateMemory((size), __FILE__, __LINE__)
