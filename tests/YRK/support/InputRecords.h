#pragma once

#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

namespace yrk_test {

// A zero-filled record in the input reader's tracked memory.
template <typename T>
T* zeroed() {
  T* record = static_cast<T*>(IR_ALLOCATE(sizeof(T)));
  std::memset(static_cast<void*>(record), 0, sizeof(T));
  return record;
}

// A parameter call with a value (real value 2.5) and, when given, a long text.
inline DRParameterCall_t* parameterCall(const char* label, const char* value, const char* longText) {
  DRParameterCall_t* call = zeroed<DRParameterCall_t>();
  std::snprintf(call->label, sizeof call->label, "%s", label);
  call->hasValue = 1;
  call->value = zeroed<DRParamValue_t>();
  std::snprintf(call->value->text, sizeof call->value->text, "%s", value);
  call->value->realValue = 2.5;
  if (longText != nullptr) {
    call->value->hasLongText = 1;
    call->value->longText = IR_COPY_TEXT(longText);
  }
  return call;
}

}  // namespace yrk_test
