/*
 * Turns the selected sequences of the experiment descriptions into pairs of tab-separated text
 * files: one row per command in the first, one per command parameter that is not fixed in the
 * second. MHWriteSequences picks the actions and hands each to SequenceWriter::write, which lets
 * Flattening expand nested blocks into one list of timed command calls, sorts it, checks it and
 * writes the pair only when no check failed. Parameter values travel down with the flattening, so
 * that a command sees what its callers passed. Checking goes on after a failure, so one run
 * gathers many problems in the shared error buffer.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHSequenceFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "platform/PathTexts.h"

namespace {

int sequenceNewLineDOS = 0;
const char* const kSequenceContext = "When generating sequence files";
// Limit for the counter of childIsGlobalOrMTL. checkCall starts it at 1 and it rises before each
// child is looked at, so one walk sees at most 998 children.
const int kMaxChildDepth = 999;

// The values given to the parameters of an action's definition, by position in
// its parameter list; null where none is known.
typedef std::vector<const DRParamValue_t*> Values;

// One MTL command call of the flattened sequence.
struct CommandCall {
  // The call as it stands in its sequence or block; its label names the command in the command
  // file, while checks and parameters use the definition `command`.
  DRActionCall_t* call;
  DRAction_s* command;
  double offset;  // seconds from the start of the sequence
  int number;     // order in which the flattening produced it
  // Parallel to command->parameter: values[j] belongs to parameter j.
  Values values;
};

std::string upper(const char* text) {
  std::string result(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The global mark alone is enough, so a global command or OBCP passes here too.
// SequenceWriter::write then rejects it with a report instead of it being left out silently.
bool isSequenceLike(const DRAction_s* action) {
  return action->actionType == DR_ACTION_BLOCK || action->actionType == DR_ACTION_SEQUENCE ||
         action->globalAction != 0;
}

bool isMTL(const DRAction_s* action) {
  return action->actionType == DR_ACTION_SEQUENCE || action->actionType == DR_ACTION_COMMAND ||
         action->actionType == DR_ACTION_OBCP;
}

bool sequenceSelected(const char* experiment, const DRAction_s* action) {
  return isSequenceLike(action) && action->actionType != DR_ACTION_MODELLING &&
         action->actionType != DR_ACTION_MODELLING_BLOCKING && !CRIsExcludeAction(experiment, action->label);
}

const DRParamValue_t* ownValue(const DRParameterCall_t* call) {
  return call->hasValue != 0 ? call->value : nullptr;
}

bool isReference(const DRParamValue_t* value) { return value != nullptr && value->valueType == DR_VALUE_PARAMETER; }

// The position in the action's parameter list of the parameter `definition`
// (matched by identity); -1 when it has none.
int positionOf(const char* experiment, DRAction_s* action, const DRParameter_s* definition) {
  // Without this test a listed parameter that resolves to null would match a null definition and
  // give a false position.
  if (definition == nullptr) return -1;
  for (int p = 0; p < action->nrOfParameters; ++p)
    if (DRGetParameterAC(experiment, action->parameter[p], action) == definition) return p;
  return -1;
}

// A report of one to three lines: the first an Error, the others Info.
void report(const std::string& first, const std::string& second = "", const std::string& third = "") {
  MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, first.c_str());
  if (!second.empty()) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, second.c_str());
  if (!third.empty()) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, third.c_str());
}

// Patterns may hold up to three %s; surplus arguments are ignored by snprintf. A result longer
// than 511 characters is cut.
std::string format(const char* pattern, const char* a, const char* b = "", const char* c = "") {
  char text[512];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// Walks a sequence and its nested blocks depth first and collects the calls with offsets counted
// from the outermost start. Calls gathered before a failure stay in the list, so the caller must
// look at the result of run before using them for output.
class Flattening {
 public:
  Flattening(const char* experiment, std::vector<CommandCall>& calls) : exp_(experiment), calls_(calls) {}

  // Appends the MTL command calls of `sequence` to the list; false when the
  // sequence breaks one of the rules of the mission database.
  bool run(DRAction_s* sequence, double offset, const Values& values) {
    // A block met again on the way down runs itself: following it would
    // never end, so it is reported and the sequence fails.
    if (std::find(path_.begin(), path_.end(), sequence) != path_.end()) {
      report(format("Recursion found in sequence %s in exp %s", path_.front()->label, exp_),
             "A sequence can not run itself");
      return false;
    }
    // Push and pop enclose the walk of the members, so path_ holds just the chain of open actions.
    // A block run twice side by side is therefore no recursion; only one met inside itself is.
    path_.push_back(sequence);
    const bool passed = members(sequence, offset, values);
    path_.pop_back();
    return passed;
  }

 private:
  bool members(DRAction_s* sequence, double offset, const Values& values) {
    bool passed = checkSequence(sequence);
    double start = offset;
    for (int m = 0; m < sequence->nrOfRunActions; ++m) {
      DRActionCall_t* member = sequence->runAction[m];
      // Parallel and absolute members count from the start of the sequence, others from the member
      // before. With offset 10 and member times 2 and 3 the starts are 12 and 13 here, but 12 and
      // 15 in the other run types. The length of a nested block does not move the next member.
      if (sequence->runType == DR_RUN_PARALLEL || sequence->runType == DR_RUN_ABSOLUTE) start = offset;
      if (member->hasTime != 0) start += member->time;
      DRAction_s* action = DRGetActionAC(exp_, member);
      // The time of an unresolved member has already been added, so in a chained run it still
      // shifts the members after it.
      if (action == nullptr) continue;
      Values memberValues = valuesOf(sequence, values, member, action);
      // Blocks are always expanded. A sequence is expanded when a block runs it, but inside
      // another sequence it stays a single command call.
      const bool nested = action->actionType == DR_ACTION_BLOCK ||
                          (action->actionType == DR_ACTION_SEQUENCE && sequence->actionType != DR_ACTION_SEQUENCE);
      if (nested) {
        // run stands first so that it is still called, and its problems reported, after an earlier
        // member has failed.
        passed = run(action, start, memberValues) && passed;
      } else {
        calls_.push_back(CommandCall{member, action, start, 0, memberValues});
      }
    }
    return passed;
  }

  bool checkSequence(DRAction_s* sequence) {
    if (!isSequenceLike(sequence)) return true;
    bool passed = true;
    if (!YRKCheckIfGlobalID(sequence->label)) {
      report(format("Invalid sequence ID %s in exp %s", sequence->label, exp_), "Sequence IDs have limited length");
      passed = false;
    }
    if (sequence->runType == DR_RUN_SEQUENTIAL) {
      report(format("Sequence %s in exp %s is SEQUENTIAL", sequence->label, exp_),
             "Run type SEQUENTIAL not allowed in MDB");
      passed = false;
    }
    for (int p = 0; p < sequence->nrOfParameters; ++p) {
      const DRParameterCall_t* parameter = sequence->parameter[p];
      const std::string where = format("In sequence %s in exp %s", sequence->label, exp_);
      if (!YRKCheckIfGlobalID(parameter->label)) {
        report(format("Invalid sequence param ID %s", parameter->label), where, "Sequence param IDs have limited length");
        passed = false;
      }
      // A missing value arrives as null and is no reference, so value->text is read only where a
      // value exists.
      if (isReference(ownValue(parameter))) {
        report(format("Param %s is set from state param %s", parameter->label, parameter->value->text), where,
               "Sequence parameters may not be assigned");
        passed = false;
      }
    }
    return passed;
  }

  // One value per parameter of the member's definition: its own (blocks and
  // sequences), replaced by the call's, where a reference to a parameter of
  // the caller takes the caller's value; the caller's value for the same
  // parameter wins.
  Values valuesOf(DRAction_s* caller, const Values& callerValues, DRActionCall_t* member, DRAction_s* action) {
    // Needs callerValues to have one entry per parameter of the caller, as it is indexed with
    // positions from positionOf.
    Values result(static_cast<size_t>(action->nrOfParameters), nullptr);
    for (int j = 0; j < action->nrOfParameters; ++j) {
      DRParameterCall_t* own = action->parameter[j];
      // The value listed in a command's own definition is not taken over. If no caller gives one,
      // the entry stays null and writeParameter writes "Def".
      if (action->actionType == DR_ACTION_BLOCK || action->actionType == DR_ACTION_SEQUENCE) result[j] = ownValue(own);
      const DRParameter_s* definition = DRGetParameterAC(exp_, own, action);
      if (definition == nullptr) continue;
      // The loop does not stop at a match, so if a call gives the same parameter twice, the later
      // entry counts.
      for (int c = 0; c < member->nrOfParameters; ++c) {
        DRParameterCall_t* given = member->parameter[c];
        if (given->hasValue == 0 || DRGetParameterAC(exp_, given, action) != definition) continue;
        result[j] = given->value;
        // Resolves one level per call. If sequence S runs block B with X = P, and B runs a command
        // with Y = X, then X holds the reference to P, and Y, found through X, becomes that same
        // reference. With no known caller value the reference itself stays, which is how
        // parameters of the outermost sequence survive.
        if (isReference(given->value)) {
          const int k = positionOf(exp_, caller, DRGetParameterL(exp_, given->value->text, caller));
          if (k >= 0 && callerValues[k] != nullptr) result[j] = callerValues[k];
        }
      }
      // Runs after the loop over the call's values because it must override them. It also applies
      // when the call gives nothing for this parameter.
      const int k = positionOf(exp_, caller, definition);
      if (k >= 0 && callerValues[k] != nullptr) result[j] = callerValues[k];
    }
    return result;
  }

  // Pointer and reference are borrowed: the label and the call list must outlive this object.
  const char* exp_;
  std::vector<CommandCall>& calls_;
  std::vector<const DRAction_s*> path_;  // the actions being flattened, outermost first
};

// Searches the whole tree below the action, not just its direct children. `depth` is shared by all
// branches and never lowered, so it counts visited children rather than levels and also ends the
// walk when actions run each other in a circle. Beyond the limit the answer is false.
bool childIsGlobalOrMTL(const char* experiment, const DRAction_s* action, int& depth) {
  for (int m = 0; m < action->nrOfRunActions; ++m) {
    if (++depth > kMaxChildDepth) return false;
    const DRAction_s* child = DRGetActionAC(experiment, action->runAction[m]);
    if (child == nullptr) continue;
    if (child->globalAction != 0 || isMTL(child) || childIsGlobalOrMTL(experiment, child, depth)) return true;
  }
  return false;
}

// Kind and text of a value as the MDB parameter files write it.
void paramValue(const DRParamValue_t* value, std::string& kind, std::string& text) {
  // Engineering calibration wins over the radix: an unsigned 255 in hex gives "Hex" and "ff", but
  // with engineering calibration "Eng" and still "ff". `value` must not be null.
  kind = value->calibType == DR_CALIB_ENG ? "Eng" : value->radix == DR_RADIX_HEX ? "Hex" : "Dec";
  char buffer[128];
  switch (value->valueType) {
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      std::snprintf(buffer, sizeof buffer, value->radix == DR_RADIX_HEX ? "%x" : "%u", value->uintValue);
      break;
    case DR_VALUE_INT:
      std::snprintf(buffer, sizeof buffer, "%d", value->intValue);
      break;
    case DR_VALUE_REAL:
      std::snprintf(buffer, sizeof buffer, "%g", value->realValue);
      break;
    case DR_VALUE_OCTET:
      YRKSafeStrCopy(buffer, sizeof buffer, value->text);
      YRKStripSpaces(buffer);
      break;
    case DR_VALUE_STRING:
    case DR_VALUE_TEXT:
      YRKSafeStrCopy(buffer, sizeof buffer, value->text);
      break;
    case DR_VALUE_DATE:
      YRKFormatDateValue(YRK_TIME_FORMAT_MDB, 0, 0, buffer, value->realValue);
      break;
    case DR_VALUE_TIME:
      YRKFormatTimeValue(YRK_TIME_FORMAT_MDB, 0, 1, buffer, value->realValue);
      break;
    default:
      YRKSafeStrCopy(buffer, sizeof buffer, "INVALID");
  }
  text = buffer;
}

// The mark may sit on the listed parameter, on its value or on the default of its definition; one
// of them is enough. A null definition is allowed.
bool isFixed(const DRParameterCall_t* listed, const DRParameter_s* definition) {
  if (listed->fixed != 0 || (listed->hasValue != 0 && listed->value != nullptr && listed->value->fixed != 0))
    return true;
  return definition != nullptr && definition->hasDefault != 0 && definition->defaultValue != nullptr &&
         definition->defaultValue->fixed != 0;
}

// Checks and writes one sequence per call of write and keeps no state between calls except the
// directory and the line end.
class SequenceWriter {
 public:
  SequenceWriter(const char* directory, const char* newLine) : dir_(directory), nl_(newLine) {}

  void write(const char* exp, DRAction_s* sequence) {
    bool failed = false;
    if (sequence->actionType == DR_ACTION_COMMAND || sequence->actionType == DR_ACTION_OBCP) {
      report(format("Sequence %s in exp %s is MTL command", sequence->label, exp),
             "MTL commands not allowed as sequences");
      failed = true;
    }
    std::vector<CommandCall> calls;
    Flattening flattening(exp, calls);
    // The outermost sequence has no caller, so its values start as null. References to its
    // parameters then stay references, and checkCall and writeParameter can recognise them.
    if (!flattening.run(sequence, 0.0, Values(static_cast<size_t>(sequence->nrOfParameters), nullptr)))
      failed = true;
    for (size_t n = 0; n < calls.size(); ++n) calls[n].number = static_cast<int>(n);
    // The sort must be stable: commands with equal offsets keep the order in which they were
    // flattened. Both the list-order check of parameters and the time differences in the command
    // file rely on this order.
    std::stable_sort(calls.begin(), calls.end(),
                     [](const CommandCall& a, const CommandCall& b) { return a.offset < b.offset; });
    if (calls.empty()) {
      report(format("Sequence %s in exp %s has no commands", sequence->label, exp),
             "A sequence must at least have one command");
      failed = true;
    }
    // One flag per sequence parameter, filled by checkCall across all commands, so the test for
    // unused parameters has to come after that loop.
    std::vector<bool> used(static_cast<size_t>(sequence->nrOfParameters), false);
    // checkCall stands before `failed` so that it runs for every command, even when the sequence
    // has already failed.
    for (const CommandCall& call : calls) failed = !checkCall(exp, sequence, call, used) || failed;
    const std::string where = format("In sequence %s in exp %s", sequence->label, exp);
    for (int p = 0; p < sequence->nrOfParameters; ++p) {
      if (used[p]) continue;
      report(format("Sequence param %s not passed to commands", sequence->parameter[p]->label), where,
             "Sequence params must be used at least once");
      failed = true;
    }
    if (!failed) writeFiles(exp, sequence, calls);
  }

 private:
  bool checkCall(const char* exp, DRAction_s* sequence, const CommandCall& call, std::vector<bool>& used) {
    const DRAction_s* command = call.command;
    const std::string where = format("In sequence %s in exp %s", sequence->label, exp);
    bool passed = true;
    if (!YRKCheckIfGlobalID(command->label)) {
      report(format("Invalid command ID %s", command->label), where, "Command IDs have limited length");
      passed = false;
    }
    // A sequence that was kept as a command has children of its own by nature, so it is exempt
    // from the tests for global actions and for children.
    const bool sequenceCommand = command->actionType == DR_ACTION_SEQUENCE;
    if (command->actionType == DR_ACTION_BLOCK || (!sequenceCommand && command->globalAction != 0)) {
      report(format("Command %s is a global action", command->label), where, "MTL commands can not be global");
      passed = false;
    }
    if (!isMTL(command)) {
      report(format("Command %s is not an MTL command", command->label), where,
             "Sequence commands must be MTL commands");
      passed = false;
    }
    int depth = 1;
    if (!sequenceCommand && childIsGlobalOrMTL(exp, command, depth)) {
      report(format("Command %s has global or MTL children", command->label), where,
             "Only one layer of MTL commands allowed");
      passed = false;
    }
    for (int j = 0; j < command->nrOfParameters; ++j) {
      const char* label = command->parameter[j]->label;
      if (!YRKCheckIfGlobalID(label)) {
        report(format("Invalid param ID %s in command %s", label, command->label), where,
               "Command param IDs have limited length");
        passed = false;
      }
      // Compares labels, not definitions: a command parameter that merely shares its name with a
      // sequence parameter is enough to fail.
      for (int p = 0; p < sequence->nrOfParameters; ++p) {
        if (!YRKCompareLabels(label, sequence->parameter[p]->label)) continue;
        report(format("Param %s of command %s used in sequence", label, command->label), where,
               "Sequence params can not passed to commands");
        passed = false;
      }
      const DRParamValue_t* value = call.values[j];
      if (!isReference(value)) continue;
      // A reference that names no parameter of the outermost sequence does not count as use;
      // writeParameter leaves such a parameter out.
      const int f = sequenceParameter(sequence, value->text);
      if (f < 0) continue;
      used[f] = true;
      // Parameters must first appear in list order. With A, B and C in the list, a first use of C
      // after A alone is reported for B. The flags last over all commands, so later uses may come
      // in any order.
      for (int earlier = 0; earlier < f; ++earlier) {
        if (used[earlier]) continue;
        report(format("Sequence param %s used before param %s", sequence->parameter[f]->label,
                      sequence->parameter[earlier]->label),
               where, "Sequence params must be used in list order");
        passed = false;
      }
    }
    return passed;
  }

  static int sequenceParameter(const DRAction_s* sequence, const char* label) {
    for (int p = 0; p < sequence->nrOfParameters; ++p)
      if (YRKCompareLabels(sequence->parameter[p]->label, label)) return p;
    return -1;
  }

  // Sets `path` even when opening fails, as the message needs it; on success it serves for closing
  // the pair.
  FILE* open(const std::string& name, std::string& path) {
    path = qent::platform::joinedPath(dir_ != nullptr ? dir_ : "", name);
    FILE* file = YRKFileOpen(dir_ != nullptr ? dir_ : "", name.c_str(), 1);
    if (file == nullptr) MHReportOpenFailure("Can not open output file %s: %s", path.c_str(), kSequenceContext);
    return file;
  }

  void writeFiles(const char* exp, DRAction_s* sequence, const std::vector<CommandCall>& calls) {
    std::string commandsPath;
    std::string parametersPath;
    FILE* commands = open(lower(std::string(sequence->label) + "_seq_cmds.txt"), commandsPath);
    if (commands == nullptr) return;
    FILE* parameters = open(lower(std::string(sequence->label) + "_cmd_pars.txt"), parametersPath);
    if (parameters == nullptr) {
      // The commands without their parameters are no result: the old pair stays.
      YRKOutputFileDiscard(commands);
      return;
    }
    double previous = 0.0;
    int n = 0;
    for (const CommandCall& call : calls) {
      // Numbers the commands from 1. Parameter rows repeat the number, which ties them to their
      // command across the two files.
      ++n;
      char delta[88];
      // Writes the time since the command before, not the offset: offsets 0, 5, 5 and 12 give 0,
      // 5, 0 and 7. Needs the sorted list, or differences could be negative.
      YRKFormatTimeValue(YRK_TIME_FORMAT_MDB, 0, 1, delta, call.offset - previous);
      previous = call.offset;
      const std::string description = std::string(call.command->description).substr(0, 64);
      std::fprintf(commands, "%d\t%d\t%s\t%s\t%s\t%s%s", n, 1, upper(call.call->label).c_str(), "", delta,
                   description.c_str(), nl_);
      for (int j = 0; j < call.command->nrOfParameters; ++j)
        writeParameter(parameters, exp, sequence, call, j, n);
    }
    // The files are closed as a pair because neither is of use without the other.
    MHCloseOutputPair(commands, commandsPath.c_str(), parameters, parametersPath.c_str(), kSequenceContext);
  }

  // Writes one row or none. The columns are command number, parameter, kind and value, then kind
  // and value of the default, where the last two are filled only for a reference to a sequence
  // parameter.
  void writeParameter(FILE* file, const char* exp, DRAction_s* sequence, const CommandCall& call, int j, int n) {
    DRParameterCall_t* listed = call.command->parameter[j];
    if (isFixed(listed, DRGetParameterAC(exp, listed, call.command))) return;
    const DRParamValue_t* value = call.values[j];
    std::string fields[4];
    if (isReference(value)) {
      const int f = sequenceParameter(sequence, value->text);
      if (f < 0) return;
      DRParameterCall_t* formal = sequence->parameter[f];
      // "FP" takes the place of the kind and the sequence parameter's label that of the value. A
      // formal without a default gets "Def" and an empty text.
      fields[0] = "FP";
      fields[1] = upper(formal->label);
      const DRParameter_s* definition = DRGetParameterAC(exp, formal, sequence);
      if (definition != nullptr && definition->hasDefault != 0 && definition->defaultValue != nullptr)
        paramValue(definition->defaultValue, fields[2], fields[3]);
      else
        fields[2] = "Def";
    } else if (value != nullptr) {
      paramValue(value, fields[0], fields[1]);
    } else {
      fields[0] = "Def";
    }
    std::fprintf(file, "%d\t%s\t%s\t%s\t%s\t%s%s", n, upper(listed->label).c_str(), fields[0].c_str(),
                 fields[1].c_str(), fields[2].c_str(), fields[3].c_str(), nl_);
  }

  // Both pointers are borrowed and must stay valid as long as the writer; the directory may be
  // null, which open turns into an empty string.
  const char* dir_;
  const char* nl_;
};

}  // namespace

void MHSequenceSetNewLineDOS(int dos) { sequenceNewLineDOS = dos; }

void MHWriteSequences(const char* directory, int mode, const char* name) {
  const char* nl = MHNewLine(sequenceNewLineDOS);
  // Drops what earlier runs left, so the severity asked for at the end speaks of this run alone.
  MHResetErrorBuffer();
  const DRExperiment_t* only = nullptr;
  if (mode == 1) {
    only = DRGetExperimentL(name != nullptr ? name : "");
    if (only == nullptr) {
      report(format("Sequence experiment %s not defined", name != nullptr ? name : ""), kSequenceContext);
      MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
      return;
    }
  }
  SequenceWriter writer(directory, nl);
  int processed = 0;
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    DRExperiment_t* experiment = DRGetExperiment(e);
    // Compares addresses, so `only` has to be the very object that the reader's list holds.
    if (mode == 1 && experiment != only) continue;
    for (int a = 0; a < experiment->nrOfActions; ++a) {
      DRAction_s* action = experiment->action[a];
      if (!sequenceSelected(experiment->label, action)) continue;
      // A null name matches nothing in this mode, and the run ends with "not found". Equal labels
      // in several experiments are all taken.
      if (mode == 2 && (name == nullptr || !YRKCompareLabels(action->label, name))) continue;
      // Counts selected sequences, including those that then fail their checks, so "not found" is
      // never reported for a sequence that was merely rejected.
      ++processed;
      writer.write(experiment->label, action);
    }
  }
  if (processed == 0) {
    if (mode == 2)
      report(format("Sequence %s not found", name != nullptr ? name : ""), kSequenceContext);
    else
      report("No sequences found", kSequenceContext);
  }
  if (MHGetErrorSeverity() >= YRK_SEVERITY_INFO) MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
}
