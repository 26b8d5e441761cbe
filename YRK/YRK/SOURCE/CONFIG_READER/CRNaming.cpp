/*
 * Decides from configured naming rules whether a name is a command, sequence, OBCP or telemetry
 * check, and which experiment owns it. The handlers turn configuration lines into records on
 * global lists, and the query functions scan those lists from the front, so the earliest matching
 * record wins. A handler that refuses a line leaves no record of it on a list, which lets the
 * queries use the records without checking them again. CRNamingDefaults empties the lists and
 * clears the telemetry check before a new configuration is read.
 */
#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"

#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

CRNameDef_t** CRCommandDef = nullptr;
int CRNrOfCommandDefs = 0;
CRNameDef_t** CRSequenceDef = nullptr;
int CRNrOfSequenceDefs = 0;
CROBCPNameDef_t** CROBCPDef = nullptr;
int CRNrOfOBCPDefs = 0;
CRTelemetryCheck_t CRTelemetryCheck = {0, "", 0};
CRCommandsDefaultDuration_t** CRCommandsDefaultDuration = nullptr;
int CRNrOfCommandsDefaultDurations = 0;
CRExpandCmdGroupRepeaters_t** CRExpandCmdGroupRepeaters = nullptr;
int CRNrOfExpandCmdGroupRepeaters = 0;

namespace {

// Inclusive limit: offset 39 is accepted, 40 is refused.
const int kMaxOffset = 39;

// The length test must come first: it keeps `name + offset` inside the string and ensures that
// `keyLength` characters can be copied from there. With key "AB" and offset 2, a name needs at
// least 4 characters, and "XXABYY" matches on its characters 2 and 3. The piece is cut out into a
// string of its own because the rest of the name must not take part in the comparison.
bool matchesKey(const char* name, const char* key, int offset) {
  const size_t keyLength = std::strlen(key);
  if (std::strlen(name) < static_cast<size_t>(offset) + keyLength) return false;
  return YRKCompareLabels(std::string(name + offset, keyLength).c_str(), key) != 0;
}

// Serves both record types, which share the fields `key`, `offset`, `name` and `nrOfNames`. The
// key has to match only a part of the name, a listed name the whole of it.
template <typename Def>
bool matchesDefinition(const Def* definition, const char* name) {
  return matchesKey(name, definition->key, definition->offset) ||
         CRFindLabel(definition->name, definition->nrOfNames, name) >= 0;
}

// The name arrays are reached only through their records, and CRFreeList knows nothing of them, so
// they have to be freed first.
template <typename Def>
void freeNameDefs(Def**& list, int& count) {
  for (int i = 0; i < count; ++i) CRFreeArray(list[i]->nrOfNames, reinterpret_cast<void**>(list[i]->name));
  CRFreeList(list, count);
}

// Needs at least one record, as the last one is read without a test; the handlers call it only
// after CRNewRecord has succeeded.
template <typename Def>
void removeLastNameDef(Def**& list, int& count) {
  Def* last = list[count - 1];
  CRFreeArray(last->nrOfNames, reinterpret_cast<void**>(last->name));
  CRRemoveLast(list, count);
}

// Reads "[offset] names..." from `next` on; false (after the message) for a bad offset.
template <typename Def>
bool readOffsetAndNames(Def* definition, int nrOfItems, CRSyntaxItem_t** items, int next) {
  // The offset is optional: the item at `next` is taken as one only if it reads as an integer,
  // otherwise it is the first name. For "3 FOO" the offset is 3 and the only name FOO; for "FOO"
  // the offset stays 0 from the zero-filled record.
  int offset = 0;
  if (next < nrOfItems && YRKCheckIfInt(CRItemText(items, next), &offset)) {
    if (offset < 0 || offset > kMaxOffset) {
      CR_ERROR("Offset value %d out of range", offset);
      return false;
    }
    definition->offset = offset;
    ++next;
  }
  // Names added before a failure stay with the record, and the caller releases them together with
  // it.
  for (; next < nrOfItems; ++next)
    if (!CRAddLabel(definition->name, definition->nrOfNames, CRItemText(items, next))) return false;
  return true;
}

// `found` becomes 1 as soon as one definition applies to the experiment, even if the name matches
// none, so a caller can tell "no definitions" from "no match". A null experiment lets the
// definitions of all experiments apply. `owner` is written only on a match and must have room for
// a full label.
int checkIfNamed(CRNameDef_t** list, int count, const char* name, const char* experiment, int* found, char* owner) {
  *found = 0;
  for (int i = 0; i < count; ++i) {
    const CRNameDef_t* definition = list[i];
    if (experiment != nullptr && !YRKCompareLabels(definition->experiment, experiment)) continue;
    *found = 1;
    if (matchesDefinition(definition, name)) {
      std::strcpy(owner, definition->experiment);
      return 1;
    }
  }
  return 0;
}

}  // namespace

void CRNamingFree() {
  freeNameDefs(CRCommandDef, CRNrOfCommandDefs);
  freeNameDefs(CRSequenceDef, CRNrOfSequenceDefs);
  freeNameDefs(CROBCPDef, CRNrOfOBCPDefs);
  CRFreeList(CRCommandsDefaultDuration, CRNrOfCommandsDefaultDurations);
  CRFreeList(CRExpandCmdGroupRepeaters, CRNrOfExpandCmdGroupRepeaters);
}

// The telemetry check is a plain record without allocated parts, so CRNamingFree does not touch it
// and it is cleared here.
void CRNamingDefaults() {
  CRNamingFree();
  CRTelemetryCheck = CRTelemetryCheck_t{0, "", 0};
}

// One handler for two keywords. List and count are bound by reference, so growing the array
// updates the global variables themselves.
void CRHandleNameDef(int keyword, int nrOfItems, CRSyntaxItem_t** items) {
  const bool commands = keyword == CR_KW_COMMAND_NAME_DEF;
  CRNameDef_t**& list = commands ? CRCommandDef : CRSequenceDef;
  int& count = commands ? CRNrOfCommandDefs : CRNrOfSequenceDefs;
  CRNameDef_t* definition = CRNewRecord(list, count);
  if (definition == nullptr) return;
  YRKSafeStrCopy(definition->experiment, sizeof definition->experiment, CRItemText(items, 0));
  YRKSafeStrCopy(definition->key, sizeof definition->key, CRItemText(items, 1));
  bool accepted = readOffsetAndNames(definition, nrOfItems, items, 2);
  // The new record is already the last one, hence the limit `count - 1`, without which it would
  // collide with itself. The experiment is not compared: key and offset together may occur only
  // once in the list, while the same key at another offset is accepted.
  for (int i = 0; accepted && i < count - 1; ++i) {
    if (YRKCompareLabels(list[i]->key, definition->key) && list[i]->offset == definition->offset) {
      CR_ERROR("Name key %s (offset %d) already defined", definition->key, definition->offset);
      accepted = false;
    }
  }
  if (!accepted) removeLastNameDef(list, count);
}

void CRHandleOBCPNameDef(int, int nrOfItems, CRSyntaxItem_t** items) {
  CROBCPNameDef_t* definition = CRNewRecord(CROBCPDef, CRNrOfOBCPDefs);
  if (definition == nullptr) return;
  YRKSafeStrCopy(definition->key, sizeof definition->key, CRItemText(items, 0));
  if (!readOffsetAndNames(definition, nrOfItems, items, 1)) removeLastNameDef(CROBCPDef, CRNrOfOBCPDefs);
}

// There is a single record, so a later line replaces an earlier one. An offset out of range clears
// `defined` again, which switches the check off although the key has been stored.
void CRHandleTelemetryCheck(int, int nrOfItems, CRSyntaxItem_t** items) {
  YRKSafeStrCopy(CRTelemetryCheck.key, sizeof CRTelemetryCheck.key, CRItemText(items, 0));
  CRTelemetryCheck.offset = 0;
  CRTelemetryCheck.defined = 1;
  if (nrOfItems < 2) return;
  int offset = 0;
  YRKCheckIfInt(CRItemText(items, 1), &offset);
  if (offset < 0 || offset > kMaxOffset) {
    CR_ERROR("Offset value %d out of range", offset);
    CRTelemetryCheck.defined = 0;
    return;
  }
  CRTelemetryCheck.offset = offset;
}

// The record is appended only after the checks have passed, so nothing has to be removed when the
// line is refused.
void CRHandleCommandDefaultDuration(int, int, CRSyntaxItem_t** items) {
  const char* experiment = CRItemText(items, 0);
  for (int i = 0; i < CRNrOfCommandsDefaultDurations; ++i) {
    if (YRKCompareLabels(CRCommandsDefaultDuration[i]->experiment, experiment)) {
      CR_ERROR("Duplicated experiment %s for Command_default_duration keyword", experiment);
      return;
    }
  }
  const CRSyntaxItem_t* item = items[1];
  double duration = 0;
  if (!YRKCheckIfReal(item->text, &duration)) return CR_ERROR("Invalid duration %s", item->text);
  if (duration < 0) return CR_ERROR("Duration should be positive %s", item->text);
  // A number without a unit is taken as seconds.
  if (item->hasUnit != 0 && !YRKConvertValue(item->unit, "seconds", &duration, duration))
    return CR_ERROR("Invalid duration unit %s", item->unit);
  CRCommandsDefaultDuration_t* record = CRNewRecord(CRCommandsDefaultDuration, CRNrOfCommandsDefaultDurations);
  if (record == nullptr) return;
  YRKSafeStrCopy(record->experiment, sizeof record->experiment, experiment);
  record->duration = duration;
}

void CRHandleExpandCmdGroupRepeaters(int, int, CRSyntaxItem_t** items) {
  const char* prefix = CRItemText(items, 1);
  for (int i = 0; i < CRNrOfExpandCmdGroupRepeaters; ++i) {
    if (YRKCompareLabels(CRExpandCmdGroupRepeaters[i]->prefix, prefix)) {
      CR_ERROR("Command %s already defined for experiment %s", prefix, CRItemText(items, 0));
      return;
    }
  }
  CRExpandCmdGroupRepeaters_t* record = CRNewRecord(CRExpandCmdGroupRepeaters, CRNrOfExpandCmdGroupRepeaters);
  if (record == nullptr) return;
  YRKSafeStrCopy(record->experiment, sizeof record->experiment, CRItemText(items, 0));
  YRKSafeStrCopy(record->prefix, sizeof record->prefix, prefix);
}

int CRCheckIfCommand(const char* name, const char* experiment, int* found, char* owner) {
  return checkIfNamed(CRCommandDef, CRNrOfCommandDefs, name, experiment, found, owner);
}

int CRCheckIfSequence(const char* name, const char* experiment, int* found, char* owner) {
  return checkIfNamed(CRSequenceDef, CRNrOfSequenceDefs, name, experiment, found, owner);
}

// The two letters come from the first sequence definition of the experiment whose key has at least
// two characters; "XX" stands for none. The result lives in a static buffer that the next call
// overwrites, so a caller that needs it longer must copy it.
const char* CRGetExperimentMnemonic(const char* experiment) {
  static char mnemonic[3];
  std::strcpy(mnemonic, "XX");
  for (int i = 0; i < CRNrOfSequenceDefs; ++i) {
    const CRNameDef_t* definition = CRSequenceDef[i];
    const size_t length = std::strlen(definition->key);
    if (!YRKCompareLabels(definition->experiment, experiment) || length < 2) continue;
    // A key of more than two characters gives its second and third: "ABCD" yields "BC", while "AB"
    // is used as it is.
    const char* letters = length > 2 ? definition->key + 1 : definition->key;
    mnemonic[0] = letters[0];
    mnemonic[1] = letters[1];
    mnemonic[2] = '\0';
    YRKChangeCharacterCase(mnemonic, 1);
    break;
  }
  return mnemonic;
}

int CRCheckIfOBCP(const char* name) {
  for (int i = 0; i < CRNrOfOBCPDefs; ++i)
    if (matchesDefinition(CROBCPDef[i], name)) return 1;
  return 0;
}

int CRCheckIfTMCheck(const char* name) {
  return CRTelemetryCheck.defined != 0 && matchesKey(name, CRTelemetryCheck.key, CRTelemetryCheck.offset) ? 1 : 0;
}

// An experiment without an entry gives 0.0, the same value as a configured duration of zero.
double CRGetDefaultCommandsDuration(const char* experiment) {
  for (int i = 0; i < CRNrOfCommandsDefaultDurations; ++i)
    if (YRKCompareLabels(CRCommandsDefaultDuration[i]->experiment, experiment))
      return CRCommandsDefaultDuration[i]->duration;
  return 0.0;
}

// The prefix is compared at offset 0, so a prefix "SET" covers a command "SETMODE".
int CRCheckIfCmdShouldExpandGroupRepeaters(const char* experiment, const char* command) {
  for (int i = 0; i < CRNrOfExpandCmdGroupRepeaters; ++i) {
    const CRExpandCmdGroupRepeaters_t* record = CRExpandCmdGroupRepeaters[i];
    if (YRKCompareLabels(record->experiment, experiment) && matchesKey(command, record->prefix, 0)) return 1;
  }
  return 0;
}
