// "final_states.out": the state at the end of the run as initial-state
// statements of a timeline, so that the next planning period starts from it.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFinalStates.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// A section: its first comment line, its count line (a printf format with %d),
// an optional field comment and its statements.
void section(FILE* file, const char* title, const char* countFormat, const char* fields,
             const std::vector<std::string>& statements, int count) {
  // An empty section leaves no trace, not even its title, so callers need no test of their own.
  // The given count decides this, not the number of statements.
  if (count < 1) return;
  const char* nl = OWNewLine();
  std::fprintf(file, "%s%s", title, nl);
  // `countFormat` is itself the printf format, so it must hold exactly one %d and no other
  // conversion. Titles and statements go through %s, so a percent sign in them is printed as it
  // stands.
  std::fprintf(file, countFormat, count);
  std::fputs(nl, file);
  if (fields != nullptr) std::fprintf(file, "%s%s", fields, nl);
  for (const std::string& statement : statements) std::fprintf(file, "%s%s", statement.c_str(), nl);
  std::fputs(nl, file);
}

// For sections where one line is one item. The memory and FTS sections count differently and call
// the longer form with their own number.
void section(FILE* file, const char* title, const char* countFormat, const char* fields,
             const std::vector<std::string>& statements) {
  section(file, title, countFormat, fields, statements, static_cast<int>(statements.size()));
}

// Compares addresses, not contents, so `item` must be the very object the list points to. An empty
// list gives -1.
template <typename T>
int indexOf(T* const* list, int count, const T* item) {
  for (int i = 0; i < count; ++i)
    if (list[i] == item) return i;
  return -1;
}

// The index must be above 0: a mode in first place (0) and a mode missing from the description's
// list (-1) both give false. An experiment that ended in its first mode therefore gets no
// Init_mode statement.
bool notFirstMode(const TEExperiment_t* experiment) {
  if (experiment->noModes != 0 || experiment->mode == nullptr || experiment->description == nullptr) return false;
  return indexOf(experiment->description->mode, experiment->description->nrOfModes, experiment->mode) > 0;
}

// The same rule for modules: state index 2 gives an Init_MS statement, index 0 or a state not in
// the list gives none.
bool notFirstState(const TEModule_t* module) {
  if (module->noModuleStates != 0 || module->state == nullptr || module->description == nullptr) return false;
  return indexOf(module->description->moduleState, module->description->nrOfModuleStates, module->state) > 0;
}

std::string memoryPair(double current, double accumulated, const CROutputFormat_t* format, int width, int decimals) {
  // Works on a copy, because the format belongs to the run's shared formats and a changed width or
  // accuracy would show up wherever else it is used. The unit and the other fields are kept.
  CROutputFormat_t layout = *format;
  layout.width = width;
  layout.accuracy = decimals;
  const std::string unit = format->unit;
  return OWNumberText(current, &layout) + " [" + unit + "] " + OWNumberText(accumulated, &layout) + " [" + unit + "]";
}

// Visits the stores experiment by experiment, in list order. The visitor also gets the
// experiment's index, because the memory formats are looked up by it.
void eachStore(const std::function<void(const TEExperiment_t*, int, const TEDataStore_t*)>& visit) {
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s) visit(TEExperiment[e], e, TEExperiment[e]->dataStores[s]);
}

void experimentSections(FILE* file) {
  std::vector<std::string> lines;
  for (int e = 0; e < TENrOfExperiments; ++e)
    if (notFirstMode(TEExperiment[e]))
      lines.push_back("Init_mode: " + std::string(TEExperiment[e]->label) + " " + TEExperiment[e]->modeLabel);
  section(file, "# Final Mode Settings", "# (%d final modes)", nullptr, lines);

  // `lines` is reused for the sections that follow, so it must be emptied each time or the
  // statements of the section before would be written again.
  lines.clear();
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int m = 0; m < TEExperiment[e]->nrOfModules; ++m) {
      const TEModule_t* module = TEExperiment[e]->modules[m];
      if (notFirstState(module))
        lines.push_back("Init_MS: " + std::string(TEExperiment[e]->label) + " " + module->label + " " + module->stateLabel);
    }
  section(file, "# Final Module State Settings", "# (%d final module states)", nullptr, lines);

  lines.clear();
  // Counted apart from the lines, since an experiment adds two lines here: three memories make six
  // lines, but the count line must say 3.
  int memories = 0;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* experiment = TEExperiment[e];
    const double current = experiment->resources.value[TE_RES_MEMORY];
    const double accumulated = experiment->resources.value[TE_RES_ACCUMULATED];
    // An experiment with data stores is left out here because its stores get their own
    // Init_data_store statements below. Otherwise one non-zero value is enough: current 0 with
    // accumulated 5 is still written.
    if (experiment->nrOfDataStores > 0 || (current == 0 && accumulated == 0)) continue;
    const CROutputFormat_t* format = OWRunFormats().memory[static_cast<size_t>(e)];
    const std::string statement = "Init_memory: " + std::string(experiment->label) + " ";
    // The first line, commented out with '#', shows the values in the run's normal layout for a
    // reader. The second is the real statement, with width 30 and accuracy 20, so that the next
    // run starts from far less rounded values.
    lines.push_back("#" + statement + memoryPair(current, accumulated, format, format->width, format->accuracy));
    lines.push_back(statement + memoryPair(current, accumulated, format, 30, 20));
    ++memories;
  }
  section(file, "# Final Memory Settings", "# (%d final memory states)",
          "# Init_memory: <experiment label> <current memory[[Mbytes]]> [<accumulated memory[[Mbytes]]>]", lines,
          memories);

  lines.clear();
  eachStore([&lines](const TEExperiment_t* experiment, int e, const TEDataStore_t* store) {
    const double current = store->resources.value[TE_RES_MEMORY];
    const double accumulated = store->resources.value[TE_RES_ACCUMULATED];
    // Leaves the visitor for this store alone; the walk goes on with the next one.
    if (current == 0 && accumulated == 0) return;
    const CROutputFormat_t* format = OWRunFormats().memory[static_cast<size_t>(e)];
    // Unlike an experiment's memory, a store gets a single statement in the normal layout, so the
    // number of lines is also the number of items.
    lines.push_back("Init_data_store: " + std::string(experiment->label) + " " + store->description->label + " " +
                    memoryPair(current, accumulated, format, format->width, format->accuracy));
  });
  section(file, "# Final Data Store Settings", "# (%d final data store states)",
          "# Init_data_store: <experiment label> <mass memory label> <current memory[[Mbytes]]> "
          "[<accumulated memory[[Mbytes]]>]",
          lines);
}

void powerModelSection(FILE* file) {
  // The battery depth comes through a function pointer that may be unset, so it is tested before
  // the call.
  if (!OWBatteryShown() || yrkng_PowerModel_getBatteryDoD == nullptr) return;
  double depth = yrkng_PowerModel_getBatteryDoD();
  // A depth closer to zero than 1e-20 is taken as 0, and a depth of 0 or below writes no section.
  // So 1e-25 leaves nothing in the file, while 0.5 gives one Init_PM statement.
  if (std::fabs(depth) < 1e-20) depth = 0;
  if (depth <= 0) return;
  // A percentage: laid out like the total power, never scaled by its factor.
  CROutputFormat_t percent = *OWRunFormats().powerTotal;
  percent.factor = 1.0;
  section(file, "# Final Power Model Settings", "# (%d final Power Model Settings)", nullptr,
          {"Init_PM: BATTERY_DOD " + OWNumberText(depth, &percent)});
}

// The value of a state parameter; a quoted multi-line text stands on
// continuation lines, one quoted line each.
std::string stateParamValue(const TEStateParam_t* parameter) {
  const DRParamValue_t& value = parameter->value;
  // The multi-line form needs one of these two value types, the string flag and a long text that
  // is really there. Everything else goes through OWFormatParamValue.
  const bool text = value.valueType == DR_VALUE_UNCHECKED || value.valueType == DR_VALUE_OCTET;
  std::string result;
  if (text && value.isString != 0 && value.hasLongText != 0 && value.longText != nullptr) {
    // The indent grows with both names so that the quoted lines line up near the value. Names of 3
    // and 5 characters give 20 blanks, which puts the opening quote under the blank after the
    // equals sign of the Init_SP line.
    const std::string indent(std::string(parameter->experimentName).size() + std::string(parameter->parameterName).size() + 12,
                             ' ');
    const std::string all = value.longText;
    size_t start = 0;
    while (true) {
      const size_t stop = all.find('\n', start);
      // Takes the piece up to the next newline, or the rest of the text when there is none, and
      // keeps at most its first 99 characters.
      const std::string line = all.substr(start, stop == std::string::npos ? std::string::npos : stop - start).substr(0, 99);
      // The backslash comes before each piece, also the first, so the Init_SP line itself ends in
      // a backslash and the text starts below it. A text of two lines A and B gives a backslash,
      // then "A" with a backslash after it, then "B".
      result += "\\" + std::string(OWNewLine()) + indent + "\"" + line + "\" ";
      // The end is tested after the piece is written, so an empty text still gives one pair of
      // quotes, and a text ending in a newline gives an empty quoted line at its end.
      if (stop == std::string::npos) break;
      start = stop + 1;
    }
  } else {
    char buffer[OW_PARAM_TEXT_SIZE] = "";
    OWFormatParamValue(buffer, &value, OWGetTimeFormat());
    result = buffer;
  }
  const DRParameter_s* definition = parameter->definition;
  // Raw or engineering is stated only for a parameter that has both types, since with a single
  // type there is nothing to tell apart. A value with a unit gets a qualifier too, then with 0 as
  // the last argument.
  const bool representation = definition != nullptr && definition->rawType != 0 && definition->engType != 0 &&
                              (value.calibType == DR_CALIB_RAW || value.calibType == DR_CALIB_ENG);
  if (representation || value.hasUnit != 0) {
    char qualifier[OW_PARAM_TEXT_SIZE] = "";
    OWAddQualifier(qualifier, &value, representation ? 1 : 0);
    result += qualifier;
  }
  return result;
}

// A file date: the reference date plus the time in the PTR form, "-" when it
// has not happened.
std::string fileDate(double time, bool happened) {
  if (!happened) return "-";
  char text[88];
  YRKFormatDateValue(YRK_TIME_FORMAT_PTR, 0, 0, text, IRTimelineRefDate + time);
  return text;
}

// A time within 1e-6 of 0 counts as not set, whatever its sign. An event at the reference time
// itself therefore reads as not happened, while one at -5 counts as happened.
bool happened(double time) { return std::fabs(time) > 1e-6; }

void storeSections(FILE* file) {
  std::vector<std::string> lines;
  // No store is filtered out here, so the section holds one statement per data store.
  eachStore([&lines](const TEExperiment_t* experiment, int, const TEDataStore_t* store) {
    lines.push_back("Init_ds_priority: " + std::string(experiment->label) + " " + store->description->label + " " +
                    std::to_string(store->priority));
  });
  section(file, "# Final DS priority Settings", "# (%d final init DS priorities)",
          "# Init_ds_priority: <experiment label> <mass memory label> <priority>", lines);

  lines.clear();
  eachStore([&lines](const TEExperiment_t* experiment, int e, const TEDataStore_t* store) {
    const CROutputFormat_t* format = OWRunFormats().memory[static_cast<size_t>(e)];
    const std::string unit = format->unit;
    // The files hang in a linked list, and a store with an empty list adds nothing. This statement
    // names the store before the experiment, the reverse of the other data store statements, so
    // the order must stay in step with the field comment below.
    for (const TEFile_t* f = store->filesHead; f != nullptr; f = f->next) {
      // A start time alone is not enough: a file of 1000 bytes with nothing downlinked yet shows
      // "-". An empty file can never have downlinked bytes, so for it the start time decides.
      const bool startShown = happened(f->downlinkStartTime) && (f->size < 1e-12 || f->downlinkedSize > 0);
      // A file in the list exists, so its creation date is always written,
      // also for a file created at the reference time itself.
      lines.push_back("Init_ds_file: " + std::string(store->description->label) + " " + experiment->label + " " + f->name +
                      " " + OWNumberText(f->size / TEBytesPerMegaByte, format) + " [" + unit + "] " +
                      OWNumberText(f->downlinkedSize / TEBytesPerMegaByte, format) + " [" + unit + "] " +
                      fileDate(f->openTime, true) + " " + fileDate(f->closeTime, happened(f->closeTime)) + " " +
                      fileDate(f->downlinkStartTime, startShown) + " " +
                      fileDate(f->downlinkEndTime, happened(f->downlinkEndTime)) + " " +
                      fileDate(f->deletionTime, happened(f->deletionTime)));
    }
  });
  section(file, "# Final DS files Settings", "# (%d final init DS files)",
          "# Init_ds_file: <mass memory label> <experiment label> <file name label> <file size[[Mbytes]]> "
          "<downlinked size[[Mbytes]]> <creation date> <closing date> <downlink start date> <downlink end date> "
          "<deleted date>",
          lines);

  lines.clear();
  eachStore([&lines](const TEExperiment_t* experiment, int, const TEDataStore_t* store) {
    const std::pair<int, const char*> links[] = {{store->elapsedTimeParam, "OPEN_FILE_ELAPSED_TIME"},
                                                 {store->fileSizeParam, "OPEN_FILE_SIZE"}};
    // A store can be tied to two state parameters, by index into TEStateParam, with -1 for no tie.
    // It thus adds none, one or two statements, and an index outside the list is passed over.
    for (const auto& link : links)
      if (link.first != -1 && link.first >= 0 && link.first < TENrOfStateParams)
        lines.push_back("Init_ds_paramId: " + std::string(experiment->label) + " " + store->description->label + " " +
                        TEStateParam[link.first]->parameterName + " " + link.second);
  });
  section(file, "# Final DS ParamIDs Settings", "# (%d final init DS Param IDs)",
          "# Init_ds_paramId: <experiment label> <mass memory label> <stateParam label> "
          "<OPEN_FILE_ELAPSED_TIME|OPEN_FILE_SIZE>",
          lines);

  lines.clear();
  // Counts every FTS record, because `continue` still runs the loop's increments. The count line
  // can therefore be higher than the number of statements below it.
  int records = 0;
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int r = 0; r < TEExperiment[e]->nrOfFTSs; ++r, ++records) {
      const TEFTS_t* fts = TEExperiment[e]->ftsRecords[r];
      // `dataStore` is an index into this experiment's own stores, not into a global list, and
      // must be in range before it is used.
      if (fts->dataStore < 0 || fts->dataStore >= TEExperiment[e]->nrOfDataStores) continue;
      const DRDataStore_t* store = TEExperiment[e]->dataStores[fts->dataStore]->description;
      // The statement names the store by its id, not its label, so a store without an id gets
      // none.
      if (store == nullptr || store->hasId == 0) continue;
      char volume[88];
      YRKFormatRealValue(volume, fts->volume);
      lines.push_back("Init_FTS_datavolume: " + std::to_string(store->id) + " " + volume + " [Mbytes]");
    }
  section(file, "# Final FTS data volume Settings", "# (%d final init FTS data volume)", nullptr, lines, records);
}

void pidSections(FILE* file) {
  std::vector<std::string> lines;
  for (int e = 0; e < TENrOfExperiments; ++e)
    if (TEExperiment[e]->nominalPID >= 0)
      lines.push_back("Init_exp_pid: " + std::string(TEExperiment[e]->label) + " " + std::to_string(TEExperiment[e]->nominalPID));
  section(file, "# Final PID experiments dataflow Settings", "# (%d final init PID experiments dataflow)", nullptr, lines);

  lines.clear();
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int m = 0; m < TEExperiment[e]->nrOfModules; ++m) {
      const TEModule_t* module = TEExperiment[e]->modules[m];
      if (module->nominalPID >= 0)
        lines.push_back("Init_module_pid: " + std::string(TEExperiment[e]->label) + " " + module->label + " " +
                        std::to_string(module->nominalPID));
    }
  section(file, "# Final PID modules dataflow Settings", "# (%d final init PID modules dataflow)", nullptr, lines);

  lines.clear();
  for (int a = 0; a < TENrOfActions; ++a)
    if (TEAction[a]->nominalPID >= 0)
      lines.push_back("Init_action_pid: " + std::string(TEAction[a]->experimentName) + " " + TEAction[a]->actionName + " " +
                      std::to_string(TEAction[a]->nominalPID));
  section(file, "# Final PID actions dataflow Settings", "# (%d final init PID actions dataflow)", nullptr, lines);

  lines.clear();
  // Every PID is written, whatever its state. When its experiment index is out of range the name
  // is left empty, which leaves two blanks before the PID number.
  for (int p = 0; p < TENrOfPIDs; ++p) {
    const TEPID_t* pid = TEPID[p];
    char state[88] = "";
    DRGetPIDStateLabel(pid->enabled, state);
    const char* experiment = pid->experiment >= 0 && pid->experiment < TENrOfExperiments ? TEExperiment[pid->experiment]->label : "";
    lines.push_back("Init_pid_routing: " + std::string(experiment) + " " + std::to_string(pid->pid) + " " + state + " " +
                    std::to_string(pid->dataStoreId));
  }
  section(file, "# Final PID routing Settings", "# (%d final init PID routing)", nullptr, lines);
}

}  // namespace

void OWWriteFinalStates(FILE* file) {
  // The power model and the state parameters do not depend on experiments, so they are written
  // even when there are none.
  if (TENrOfExperiments > 0) experimentSections(file);
  powerModelSection(file);
  std::vector<std::string> lines;
  // State parameters are written without comparing them with a default, so each one has its
  // Init_SP statement, unlike the modes and module states.
  for (int p = 0; p < TENrOfStateParams; ++p)
    lines.push_back("Init_SP: " + std::string(TEStateParam[p]->experimentName) + " " + TEStateParam[p]->parameterName +
                    " = " + stateParamValue(TEStateParam[p]));
  section(file, "# Final Init SP Settings", "# (%d final init SP)", nullptr, lines);
  storeSections(file);
  pidSections(file);
}
