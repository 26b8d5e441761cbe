#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

// One definition line of the event definitions file, split into its fields:
// 1 when it was appended to the definition table, 0 when a field failed (after
// the messages naming the file and line) or memory ran out.
int EHReadDefinitionLine(const std::vector<std::string>& fields, const char* file, int line);

// An array of n properties, each with a new default value record; null when
// out of memory.
EHProperty_t** EventHandlerCreateProperty(int n);
void EHFreeProperties(int n, EHProperty_t** list);
