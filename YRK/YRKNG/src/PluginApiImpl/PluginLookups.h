#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

struct EHStateItem_s;

namespace yrkng {

// The first event state item whose event is named `label` (ignoring case)
// and, when an item label is given, whose experiment and item labels match.
EHStateItem_s* findEventStateByName(const char* label, const char* experiment, const char* itemLabel);

// The first parameter of the experiment, in description order, that is a
// state parameter of that label (ignoring case); null when none.
DRParameter_s* findStateParameter(const DRExperiment_t* experiment, const char* label);
DRParameter_s* findStateParameter(const char* experiment, const char* label);

// The class of a parameter definition's values: 1 unsigned or boolean, 2
// integer, 3 real, 4 text (by its engineering type, else its raw type); 0
// when neither says.
int typeClassOf(const DRParameter_s& parameter);
// Throws the type-mismatch error of an input or value of `type` for a
// parameter of that class named `element`; other classes are not checked.
void checkClassFit(int typeClass, DataType_t type, const char* element);
void throwTypeMismatch(const char* kind, const char* element);

}  // namespace yrkng
