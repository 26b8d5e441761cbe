#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"

// The counters of sequences, commands, blocking modelling and OBCPs per
// sub-system, and the conflicts of actions that overlap (run at the same time)
// or are concurrent (start in the same step), taking exclusive sub-systems
// into account.

namespace {

struct OverlapCheck {
  int* const* counter;
  int setting;
  const char* type;
  const char* verb;  // "Overlapping" or "Concurrent"
  const char* what;  // "sequence" or "command"
};

// The text with the source file and line of the timeline entry appended.
void report(const TEAction_t* action, const char* type, int severity, std::string text, const IRTimeEntry_t* timeEntry) {
  if (timeEntry != nullptr && timeEntry->sourceFile != nullptr)
    text += ". In file " + std::string(timeEntry->sourceFile) + " at line " + std::to_string(timeEntry->sourceLine);
  TEReportConflict(action->experimentName, type, text.c_str(), "ACTION", severity, 0);
}

std::string describe(const TESubSystem_t* entry, const std::string& kind, const char* action) {
  if (entry->isExperiment != 0) return "experiment " + kind + " " + action;
  return "sub-system " + std::string(entry->subSystemName) + " " + kind + " " + action;
}

void check(const OverlapCheck& check, TEAction_t* action, const IRTimeEntry_t* timeEntry) {
  const int s = action->subSystemIndex;
  int* counter = *check.counter;
  if (counter == nullptr || s < 0 || s >= TENrOfSubSystems) return;
  ++counter[s];
  if (CRGetYRKBooleanSetting(check.setting) != 0) return;
  const TESubSystem_t* entry = TESubSystemList[s];
  if (counter[s] > 1)
    report(action, check.type, 3, std::string(check.verb) + " " + describe(entry, check.what, action->actionName),
           timeEntry);
  const std::string prefix = entry->exclusive != 0 ? "Exclusive " : "Non-exclusive ";
  for (int l = 0; l < entry->nrOfExclusiveLinks; ++l) {
    const TESubSystem_t* linked = TESubSystemList[entry->exclusiveLinks[l]];
    if (counter[entry->exclusiveLinks[l]] <= 0) continue;
    report(action, check.type, 3, prefix + describe(entry, check.what, action->actionName), timeEntry);
    std::string with = std::string(check.verb) + " with ";
    if (linked->exclusive != 0) {
      with += linked->isExperiment != 0 ? "exclusive experiment"
                                        : "exclusive sub-system " + std::string(linked->subSystemName);
    } else {
      with += linked->isExperiment != 0 ? std::string("experiment ") + check.what
                                        : "sub-system " + std::string(linked->subSystemName) + " " + check.what;
    }
    report(action, check.type, 1, with, timeEntry);
  }
}

void countModelling(TEAction_t* action) {
  const int s = action->subSystemIndex;
  if (TENrOfRunningModelling == nullptr || s < 0 || s >= TENrOfSubSystems) return;
  const TESubSystem_t* entry = TESubSystemList[s];
  const std::string what =
      entry->isExperiment != 0
          ? std::string("experiment modelling (blocking) ") + action->actionName
          : "sub-system " + std::string(entry->subSystemName) + " modelling (blocking) " + action->actionName;
  if (++TENrOfRunningModelling[s] > 1)
    TEReportConflict(action->experimentName, "EXP_MODELLING_OVERLAP", ("Overlapping " + what).c_str(), "ACTION", 3, 0);
  if (++TENrOfExecutedModelling[s] > 1)
    TEReportConflict(action->experimentName, "CONCURRENT_MODELLING", ("Concurrent " + what).c_str(), "ACTION", 3, 0);
}

void countMTLCommands(const TEAction_t* action, unsigned commands) {
  TENrOfExecutedMTLCmds += commands;
  if (TEExpNrOfExecutedMTLCmds != nullptr) TEExpNrOfExecutedMTLCmds[action->experimentIndex] += commands;
}

bool listedExactly(char** labels, int count, const char* label) {
  for (int i = 0; i < count; ++i)
    if (std::strcmp(labels[i], label) == 0) return true;
  return false;
}

}  // namespace

void TECheckOverlappingSequences(TEAction_t* action, IRTimeEntry_t* timeEntry) {
  check({&TENrOfRunningSequences, SEQS_MAY_OVERLAP, "EXP_SEQS_OVERLAP", "Overlapping", "sequence"}, action, timeEntry);
}

void TECheckMultipleSequences(TEAction_t* action, IRTimeEntry_t* timeEntry) {
  check({&TENrOfExecutedSequences, ALLOW_MULTIPLE_SEQS, "CONCURRENT_SEQS", "Concurrent", "sequence"}, action,
        timeEntry);
}

void TECheckOverlappingCommands(TEAction_t* action, IRTimeEntry_t* timeEntry) {
  check({&TENrOfRunningCommands, CMDS_MAY_OVERLAP, "EXP_CMDS_OVERLAP", "Overlapping", "command"}, action, timeEntry);
}

void TECheckMultipleCommands(TEAction_t* action, IRTimeEntry_t* timeEntry) {
  check({&TENrOfExecutedCommands, ALLOW_MULTIPLE_CMDS, "CONCURRENT_CMDS", "Concurrent", "command"}, action, timeEntry);
}

bool TEGetMaxOBCPs(unsigned* maximum) {
  CRValue_t value{};
  if (CRGetResourceValue(CR_RES_MAX_OBCP_EXEC, nullptr, &value, nullptr) == 0 || value.type != CR_VALUE_UNSIGNED)
    return false;
  *maximum = value.uintValue;
  return true;
}

bool TENestedInSequence(const TEAction_t* action) {
  return action->actionType == TE_ACTION_NESTED && action->parentIndex >= 0 &&
         TEAction[action->parentIndex]->definition->actionType == DR_ACTION_SEQUENCE;
}

void TECountActionKind(TEAction_t* action, IRTimeEntry_t* timeEntry, IRActionDef_t* actionDefinition, bool vstpCount) {
  const DRExperiment_t* experiment = TEExperiment[action->experimentIndex]->description;
  switch (action->definition->actionType) {
    case DR_ACTION_MODELLING_BLOCKING:
      countModelling(action);
      break;
    case DR_ACTION_SEQUENCE:
      if (TENestedInSequence(action)) break;
      if (vstpCount && actionDefinition != nullptr &&
          listedExactly(experiment->vstpStartAction, experiment->nrOfVSTPStartActions, action->actionName))
        countMTLCommands(action, static_cast<unsigned>(actionDefinition->vstpMaxTCs));
      TECheckOverlappingSequences(action, timeEntry);
      TECheckMultipleSequences(action, timeEntry);
      break;
    case DR_ACTION_COMMAND:
      TECheckOverlappingCommands(action, timeEntry);
      TECheckMultipleCommands(action, timeEntry);
      countMTLCommands(action, 1);
      break;
    case DR_ACTION_OBCP: {
      ++TENrOfRunningOBCPs;
      unsigned maximum = 0;
      if (TEGetMaxOBCPs(&maximum) && maximum < static_cast<unsigned>(TENrOfRunningOBCPs))
        TEReportConflictFormat(action->experimentName, "MAX_OBCP_COUNT", "ACTION", 3, 0,
                               "Exceeded maximum %u OBCPs (actual %u)", maximum,
                               static_cast<unsigned>(TENrOfRunningOBCPs));
      countMTLCommands(action, 1);
      break;
    }
    default:
      break;
  }
}
