/*
 * Counts executed MTL commands and compares them with the configured limits. TEMTLTimeUpdate
 * clears the step counters and, when the resource starts a new period, closes the old one;
 * TEMTLStepEnd then adds the step's commands to the period and run totals. The step's counts must
 * therefore be added before the next time update wipes them. TEMTLFinish closes what is still
 * open, and the results are left in shared globals along with flags saying which report is ready.
 */
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimeline.h"

// MTL command accounting: commands executed per step, per period of the
// MAX_MTL_SIZE resource and since the start, per experiment and in all; the
// checks of each period against its maximum (and, with MTL_USES_REDUNDANCY, of
// a period together with the next one) and the reports the output writer reads.

namespace {

// Holds the addresses of the global pointers so that initialisation and cleanup can replace them
// in one loop. A per-experiment array left out of this table would be neither allocated nor freed.
unsigned** const kArrays[9] = {&TEExpNrOfExecutedMTLCmds,      &TEExpTotalNrOfMTLCmds,   &TEExpNrOfMTLCmds,
                               &TEExpPreviousNrOfMTLCmds,      &TEExpPreviousTotalNrOfMTLCmds,
                               &TEMTLExpResourcesNrOfCmds,     &TEMTLExpResourcesTotal,  &TEExpLastResourcesNrOfCmds,
                               &TEExpLastResourcesTotal};

size_t arrayBytes() { return sizeof(unsigned) * static_cast<size_t>(TENrOfExperiments); }

// The arrays stay null when there are no experiments, hence the test before copying.
void copyCounts(unsigned* to, const unsigned* from) {
  if (to != nullptr && from != nullptr) std::memcpy(to, from, arrayBytes());
}

// The format must contain exactly two %u fields, filled in the order first, second.
void conflict(const char* type, int severity, const char* format, unsigned first, unsigned second) {
  TEReportConflictFormat("SPACECRAFT", type, "TIMELINE", severity, 0, format, first, second);
}

// Reaching the maximum is allowed: with a maximum of 100, a count of 100 passes and 101 is
// reported.
void checkMaximum(bool hasMaximum, unsigned maximum, unsigned count) {
  if (hasMaximum && count > maximum)
    conflict("MAX_MTL_COMMANDS", 3, "Exceeded maximum %u MTL commands (actual %u)", maximum, count);
}

// The maximum of the MAX_MTL_SIZE resource, when it is a plain number.
bool mtlSize(unsigned* maximum, int* newPeriod) {
  CRValue_t value{};
  int changed = 0;
  const int defined = CRGetResourceValue(CR_RES_MAX_MTL_SIZE, nullptr, &value, &changed);
  // Passed on before the type test, so a period change is seen even when the new value is not a
  // plain number.
  if (newPeriod != nullptr) *newPeriod = changed;
  if (defined == 0 || value.type != CR_VALUE_UNSIGNED) return false;
  *maximum = value.uintValue;
  return true;
}

// The previous period is checked, alone and with the current one, and
// published as the MTL report.
void closePreviousPeriod() {
  // With a maximum of 100, a previous count of 120 breaks the limit alone. A count of 70 followed
  // by 40 in the current period fits alone, but the sum of 110 leaves no redundant period. Only
  // the first of the two conflicts is reported.
  const unsigned previous = TEPreviousNrOfMTLCmds;
  if (TEPreviousHasResource != 0 && previous > TEPreviousResourceValue) {
    conflict("MAX_MTL_COMMANDS", 3, "Exceeded maximum %u MTL commands (actual %u)", TEPreviousResourceValue, previous);
  } else if (TEPreviousHasResource != 0 && previous + TECurrentNrOfMTLCmds > TEPreviousResourceValue) {
    // The severity is 2 when the current period has a maximum of its own and 3 otherwise.
    conflict("REDUNDANT_MTL_CMDS", TEHasCurrentPeriod != 0 && TECurrentHasResource != 0 ? 2 : 3,
             "No redundant MTL period (maximum %u actual %u)", TEPreviousResourceValue,
             previous + TECurrentNrOfMTLCmds);
  }
  TEReportMTLResources = 1;
  TEMTLResourcesTime = TEPreviousPeriodTime;
  TEMTLResourcesDefined = TEPreviousHasResource;
  TEMTLResourcesValue = TEPreviousHasResource != 0 ? TEPreviousResourceValue : 0;
  TEMTLResourcesNrOfCmds = previous;
  TEMTLResourcesTotal = previous + TECurrentNrOfMTLCmds;
  copyCounts(TEMTLExpResourcesTotal, TEExpPreviousTotalNrOfMTLCmds);
  copyCounts(TEMTLExpResourcesNrOfCmds, TEExpPreviousNrOfMTLCmds);
}

// Used without redundancy, where a period is judged by itself as soon as the next one begins.
void publishCurrentPeriod() {
  checkMaximum(TECurrentHasResource != 0, TECurrentResourceValue, TECurrentNrOfMTLCmds);
  TEReportMTLResources = 1;
  TEMTLResourcesTime = TECurrentPeriodTime;
  TEMTLResourcesDefined = TECurrentHasResource;
  TEMTLResourcesValue = TECurrentHasResource != 0 ? TECurrentResourceValue : 0;
  TEMTLResourcesNrOfCmds = TECurrentNrOfMTLCmds;
  TEMTLResourcesTotal = TECurrentNrOfMTLCmds;
  copyCounts(TEMTLExpResourcesTotal, TEExpTotalNrOfMTLCmds);
  copyCounts(TEMTLExpResourcesNrOfCmds, TEExpNrOfMTLCmds);
}

// Overwrites the previous period's values, so closePreviousPeriod has to run before it.
void currentBecomesPrevious() {
  TEHasPreviousPeriod = 1;
  TEPreviousPeriodTime = TECurrentPeriodTime;
  TEPreviousHasResource = TECurrentHasResource;
  TEPreviousResourceValue = TECurrentResourceValue;
  TEPreviousNrOfMTLCmds = TECurrentNrOfMTLCmds;
  copyCounts(TEExpPreviousTotalNrOfMTLCmds, TEExpTotalNrOfMTLCmds);
  copyCounts(TEExpPreviousNrOfMTLCmds, TEExpNrOfMTLCmds);
}

}  // namespace

// Can be called again: old arrays are released before new ones are made. After a failed allocation
// the arrays already made stay in place for TEMTLCleanup to free.
bool TEMTLInitialise() {
  TETotalNrOfMTLCmds = 0;
  TEHasCurrentPeriod = TEHasPreviousPeriod = 0;
  TEReportMTLResources = TEReportLastResources = 0;
  TEStopCriteraMet = 0;
  for (unsigned** array : kArrays) {
    TEFreeSafeMemory(reinterpret_cast<void**>(array));
    if (TENrOfExperiments == 0) continue;
    *array = static_cast<unsigned*>(TE_ALLOCATE(arrayBytes()));
    if (*array == nullptr) return false;
    std::memset(*array, 0, arrayBytes());
  }
  return true;
}

void TEMTLCleanup() {
  for (unsigned** array : kArrays) TEFreeSafeMemory(reinterpret_cast<void**>(array));
}

void TEMTLTimeUpdate() {
  TENrOfExecutedMTLCmds = 0;
  if (TEExpNrOfExecutedMTLCmds != nullptr) std::memset(TEExpNrOfExecutedMTLCmds, 0, arrayBytes());
  TEReportMTLResources = 0;
  TEReportLastResources = 0;
  unsigned maximum = 0;
  int newPeriod = 0;
  const bool hasMaximum = mtlSize(&maximum, &newPeriod);
  // The resource is queried again because mtlSize gives false both for an undefined resource and
  // for a value that is not a plain number. The latter still opens a period, just without a
  // maximum.
  if (CRGetResourceValue(CR_RES_MAX_MTL_SIZE, nullptr, nullptr, nullptr) == 0 || newPeriod == 0) return;
  // With redundancy a period is reported one period late, since its check needs the next count.
  // When period C starts, A is checked together with B, and B then becomes the previous period.
  if (CRGetYRKBooleanSetting(MTL_USES_REDUNDANCY) != 0) {
    if (TEHasPreviousPeriod != 0) closePreviousPeriod();
    if (TEHasCurrentPeriod != 0) currentBecomesPrevious();
  } else if (TEHasCurrentPeriod != 0) {
    publishCurrentPeriod();
  }
  TEHasCurrentPeriod = 1;
  TECurrentPeriodTime = TECurrentTime;
  TECurrentHasResource = hasMaximum ? 1 : 0;
  TECurrentResourceValue = hasMaximum ? maximum : 0;
  TECurrentNrOfMTLCmds = 0;
  // Only the period counts restart; the totals since the start keep growing.
  if (TEExpNrOfMTLCmds != nullptr) std::memset(TEExpNrOfMTLCmds, 0, arrayBytes());
}

void TEMTLStepEnd() {
  CRValue_t rate{};
  if (CRGetResourceValue(CR_RES_MAX_MTL_RATE, nullptr, &rate, nullptr) != 0 && rate.type == CR_VALUE_UNSIGNED &&
      TENrOfExecutedMTLCmds > rate.uintValue)
    conflict("MAX_MTL_RATE", 3, "Exceeded maximum MTL rate %u (actual %u)", rate.uintValue, TENrOfExecutedMTLCmds);
  // Commands executed before the first period opens go into the run total only.
  if (TEHasCurrentPeriod != 0) TECurrentNrOfMTLCmds += TENrOfExecutedMTLCmds;
  TETotalNrOfMTLCmds += TENrOfExecutedMTLCmds;
  for (int e = 0; e < TENrOfExperiments && TEExpNrOfExecutedMTLCmds != nullptr; ++e) {
    if (TEHasCurrentPeriod != 0) TEExpNrOfMTLCmds[e] += TEExpNrOfExecutedMTLCmds[e];
    TEExpTotalNrOfMTLCmds[e] += TEExpNrOfExecutedMTLCmds[e];
  }
}

void TEMTLFinish() {
  TEReportMTLResources = 0;
  TEReportLastResources = 0;
  // The last period may still be open, so the previous one is checked against the count reached so
  // far.
  if (TEHasPreviousPeriod != 0) closePreviousPeriod();
  unsigned maximum = 0;
  if (TEHasCurrentPeriod != 0) {
    // The last period has no successor, so it is checked alone and published through the separate
    // last-resources values, leaving the report made by closePreviousPeriod intact.
    checkMaximum(TECurrentHasResource != 0, TECurrentResourceValue, TECurrentNrOfMTLCmds);
    TEReportLastResources = 1;
    TELastResourcesDefault = 0;
    TELastResourcesTime = TECurrentPeriodTime;
    TELastResourcesDefined = TECurrentHasResource;
    TELastResourcesValue = TECurrentHasResource != 0 ? TECurrentResourceValue : 0;
    TELastResourcesNrOfCmds = TECurrentNrOfMTLCmds;
    copyCounts(TEExpLastResourcesTotal, TEExpTotalNrOfMTLCmds);
    copyCounts(TEExpLastResourcesNrOfCmds, TEExpNrOfMTLCmds);
  } else if (mtlSize(&maximum, nullptr)) {
    checkMaximum(true, maximum, TETotalNrOfMTLCmds);
    TEReportLastResources = 1;
    TELastResourcesDefault = 1;
    TELastResourcesTime = 0.0;
    TELastResourcesDefined = 1;
    TELastResourcesValue = maximum;
    TELastResourcesNrOfCmds = TETotalNrOfMTLCmds;
    copyCounts(TEExpLastResourcesTotal, TEExpTotalNrOfMTLCmds);
    // The run totals also serve as the period counts here, as the per-period array was never added
    // to.
    copyCounts(TEExpLastResourcesNrOfCmds, TEExpTotalNrOfMTLCmds);
  }
}

// A negative experiment asks for the sum over the spacecraft; an index past the end gives 0.
unsigned TETimelineGetMTLCmdsPeriod(int experiment) {
  if (experiment < 0) return TECurrentNrOfMTLCmds;
  if (experiment >= TENrOfExperiments || TEExpNrOfMTLCmds == nullptr) return 0;
  return TEExpNrOfMTLCmds[experiment];
}

unsigned TETimelineGetMTLCmdsTotal(int experiment) {
  if (experiment < 0) return TETotalNrOfMTLCmds;
  if (experiment >= TENrOfExperiments || TEExpTotalNrOfMTLCmds == nullptr) return 0;
  return TEExpTotalNrOfMTLCmds[experiment];
}
