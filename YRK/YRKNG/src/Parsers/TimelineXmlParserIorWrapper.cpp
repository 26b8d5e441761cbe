/*
 * Counts the commands that an IOR document or the engine's timeline asks for, by looking up action
 * labels in the loaded experiment descriptions. After the inherited parse, the accepted entries go
 * to countNumCommands, which resolves each action and expands sequences recursively into their
 * commands. The lookups are static and read the global description tables, so those must be loaded
 * before counting; a label that cannot be found adds nothing instead of failing.
 */
#include "YRK/YRKNG/src/Parsers/TimelineXmlParserIorWrapper.h"

#include <algorithm>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace yrkng {

namespace {

// Here open is the path from the root to the current sequence, not a list of everything visited.
// If A runs B twice and B holds two commands, B is expanded twice and gives four; if B runs A
// again, that inner A adds none.
void collectCommands(const std::string& experiment, const std::string& sequence, std::vector<std::string>& open,
                     std::vector<const char*>& commands) {
  // A sequence that runs itself, directly or through others, is not expanded again.
  if (std::find(open.begin(), open.end(), sequence) != open.end()) return;
  open.push_back(sequence);
  for (const char* child : TimelineXmlParserIorWrapper::getActionChildren(experiment, sequence)) {
    if (TimelineXmlParserIorWrapper::isAcommand(experiment, child))
      commands.push_back(child);
    else if (TimelineXmlParserIorWrapper::isAsequence(experiment, child))
      collectCommands(experiment, child, open, commands);
  }
  // Leaving the path again is what lets a sibling branch expand the same sequence once more.
  open.pop_back();
}

}  // namespace

void TimelineXmlParserIorWrapper::parseTimeline(rapidxml_ns::xml_document<char>& document,
                                                const std::string& name) {
  reportInfo("Parsing timeline", false, 0);
  TimelineXmlParserIor::parseTimeline(document, name);
  reportInfo("End of parsing timeline", false, 0);
  // Must follow the base parse, which fills the entries; refused occurrences are not in that list
  // and do not count.
  const int count = countNumCommands(getTimelineEntries());
  reportInfo(std::to_string(count) + " commands read in " + name, false, 0);
}

// For example, a sequence expanding to 5 commands that opens a slot with a maximum of 20 counts as
// 25, and a plain command as 1. Entries without a definition or call, unknown labels and other
// action types count as 0.
int TimelineXmlParserIorWrapper::countNumCommands(const std::vector<IRTimelineEntry_s*>& entries) {
  int total = 0;
  for (const IRTimelineEntry_s* entry : entries) {
    if (entry == nullptr || entry->actionDef == nullptr || entry->actionDef->actionCall == nullptr) continue;
    const IRActionDef_t* definition = entry->actionDef;
    const std::string experiment = definition->experiment;
    const std::string action = definition->actionCall->label;
    const DRAction_s* record = getAction(experiment, action);
    if (record == nullptr) continue;
    if (record->actionType == DR_ACTION_SEQUENCE) {
      total += static_cast<int>(getCommandsFromSequence(experiment, action).size());
      // A slot-opening sequence also reserves its slot's commands; a slot
      // without a maximum adds none.
      if (isStartVstpSequence(experiment, action) && definition->vstpMaxTCs > 0) total += definition->vstpMaxTCs;
    } else if (record->actionType == DR_ACTION_COMMAND) {
      total += 1;
    }
  }
  return total;
}

// Works on the engine's global entry array rather than on the entries of one parser. Only the
// pointers are copied.
int TimelineXmlParserIorWrapper::countNumCommandsInTimeline() {
  return countNumCommands(std::vector<IRTimelineEntry_s*>(IRTimelineEntry, IRTimelineEntry + IRNrOfTimelineEntries));
}

// Takes the experiment of the first entry that has a definition, or an empty string when none has.
std::string TimelineXmlParserIorWrapper::getIORExperiment() {
  for (int i = 0; i < IRNrOfTimelineEntries; ++i)
    if (IRTimelineEntry[i] != nullptr && IRTimelineEntry[i]->actionDef != nullptr)
      return IRTimelineEntry[i]->actionDef->experiment;
  return std::string();
}

int TimelineXmlParserIorWrapper::getExpTotalMTLCountPerIOR(const std::string&) { return -1; }

DRExperiment_s* TimelineXmlParserIorWrapper::getExperiment(const std::string& experiment) {
  for (int i = 0; i < DRNrOfExperiments; ++i)
    if (experiment == DRExperiment[i]->label) return DRExperiment[i];
  return nullptr;
}

// Null covers both an unknown experiment and an unknown action, which is why the type tests below
// simply answer false for either.
DRAction_s* TimelineXmlParserIorWrapper::getAction(const std::string& experiment, const std::string& action) {
  DRExperiment_t* record = getExperiment(experiment);
  if (record == nullptr) return nullptr;
  for (int i = 0; i < record->nrOfActions; ++i)
    if (action == record->action[i]->label) return record->action[i];
  return nullptr;
}

bool TimelineXmlParserIorWrapper::isAsequence(const std::string& experiment, const std::string& action) {
  const DRAction_s* record = getAction(experiment, action);
  return record != nullptr && record->actionType == DR_ACTION_SEQUENCE;
}

bool TimelineXmlParserIorWrapper::isAcommand(const std::string& experiment, const std::string& action) {
  const DRAction_s* record = getAction(experiment, action);
  return record != nullptr && record->actionType == DR_ACTION_COMMAND;
}

bool TimelineXmlParserIorWrapper::isStartVstpSequence(const std::string& experiment, const std::string& action) {
  const DRExperiment_t* record = getExperiment(experiment);
  if (record == nullptr) return false;
  for (int i = 0; i < record->nrOfVSTPStartActions; ++i)
    if (action == record->vstpStartAction[i]) return true;
  return false;
}

std::vector<const char*> TimelineXmlParserIorWrapper::getActionChildren(const std::string& experiment,
                                                                       const std::string& action) {
  std::vector<const char*> children;
  const DRAction_s* record = getAction(experiment, action);
  if (record == nullptr) return children;
  // Run actions without a resolved action are left out, so the result can be shorter than
  // nrOfRunActions. The pointers refer to the labels in the description records and are not
  // copies.
  for (int i = 0; i < record->nrOfRunActions; ++i)
    if (record->runAction[i]->action != nullptr) children.push_back(record->runAction[i]->action->label);
  return children;
}

std::vector<const char*> TimelineXmlParserIorWrapper::getCommandsFromSequence(const std::string& experiment,
                                                                             const std::string& sequence) {
  std::vector<const char*> commands;
  std::vector<std::string> open;
  // The path starts empty so that the root itself is expanded. An unknown root has no children and
  // gives an empty list.
  collectCommands(experiment, sequence, open, commands);
  return commands;
}

}  // namespace yrkng
