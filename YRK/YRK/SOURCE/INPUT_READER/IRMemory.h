#pragma once

#include <cstddef>

// Tracked allocation of the input reader (memory user 3): every block records
// the source file and line that asked for it, arrays grow in steps of 64
// elements, and a failure is the Fatal report "Out of memory". A Fatal returns
// to the caller when an error logger is registered, so every caller stops at a
// null result.

#define IR_ARRAY_STEP 64

void* IRAllocateMemory(size_t size, const char* file, int line);
// When count is a multiple of 64 (0 included), (re)allocates the array to hold
// (count / 64 + 1) x 64 elements; otherwise returns it unchanged. Null after the
// Fatal report; the old array then stays valid.
void* IRReallocateMemory(void* array, int count, int elementSize, const char* file, int line);
// Makes an array (null: a new one) hold exactly `capacity` elements; null after
// the Fatal report (the old array then stays valid).
void* IRResizeArray(void* array, int capacity, int elementSize, const char* file, int line);
// Makes a buffer whose byte capacity the caller keeps hold the same rounded
// number of elements; null after the Fatal report (the old buffer stays valid).
void* IRMaxAllocateMemory(void* buffer, int count, size_t* capacity, int elementSize, const char* file, int line);
void IRFreeMemory(void* block);
// Frees the block the pointer holds, if any, and clears the pointer.
void IRFreeSafeMemory(void** pointer);
// A copy of a text in tracked memory; null for null (and after the Fatal report).
char* IRCopyText(const char* text, const char* file, int line);
// A zero-filled block of `size` bytes holding `text` cut to size - 1 characters.
char* IRCopyLabel(const char* text, size_t size, const char* file, int line);

#define IR_ALLOCATE(size) IRAllocateMemory((size), __FILE__, __LINE__)
#define IR_COPY_TEXT(text) IRCopyText((text), __FILE__, __LINE__)
#define IR_COPY_LABEL(text) IRCopyLabel((text), IR_LABEL_SIZE, __FILE__, __LINE__)
