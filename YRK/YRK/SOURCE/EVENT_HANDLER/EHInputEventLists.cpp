// The input events' reference date and the lists of event states and of input
// occurrences, in a file of their own: the readers' tests replace them with
// lists of their own.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"

double EHEventRefDate = 0;
EHEventItem_t** EHInputEventList = nullptr;
int EHNrOfInputEvents = 0;
struct EHStateItem_s** EHEventStateList = nullptr;
int EHNrOfEventStates = 0;
