// The change reports, the state tables and the executed-action lines of a step.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWChangeLines.h"

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

const char* modeSource(int source) {
  return source == TE_CHANGE_DIRECT ? "ACTION" : source == TE_CHANGE_BY_STATE ? "MS condition" : "YRKNG Trigger";
}

const char* stateSource(int source) {
  return source == TE_CHANGE_DIRECT ? "ACTION" : source == TE_CHANGE_BY_STATE ? "MODE" : "YRKNG Trigger";
}

std::string paramText(const DRParamValue_t* value, int timeFormat) {
  char text[OW_PARAM_TEXT_SIZE] = "";
  OWFormatParamValue(text, value, timeFormat);
  return text;
}

// A state-table line: the time, then one 15-character cell per item.
template <typename Cell>
void tableLine(FILE* file, const std::string& time, int count, Cell cellText) {
  const bool csv = OWGetUseCSVFormat() != 0;
  std::string line = csv ? time : time + "   ";
  for (int i = 0; i < count; ++i) line += csv ? "," + cellText(i) : " " + OWRight(cellText(i), 15);
  OWPutLine(file, line);
}

// Where the action lines are: the output alignment's three columns.
struct Columns {
  int experiment, mode, action;
};

Columns outputColumns() {
  const CROutputAlignment_t& out = CROutputAlignment[1];
  return {out.first, out.second, out.third};
}

// The characters written on the current line of an action, with the column
// positioning of the action lines.
struct ActionLine {
  FILE* file;
  int length = 0;

  void put(const std::string& text) {
    std::fputs(text.c_str(), file);
    length += static_cast<int>(text.size());
  }
  // Blanks up to the column, or one blank once it is reached.
  void column(int position) {
    put(length < position ? std::string(static_cast<size_t>(position - length), ' ') : " ");
  }
  void end() {
    std::fputs(OWNewLine(), file);
    length = 0;
  }
};

bool qualifierApplies(const DRParamValue_t& value, const DRParameter_s* definition, bool* withRepresentation) {
  *withRepresentation = definition != nullptr && definition->rawType != 0 && definition->engType != 0 &&
                        (value.calibType == DR_CALIB_RAW || value.calibType == DR_CALIB_ENG);
  return value.hasUnit != 0 || *withRepresentation;
}

std::string actionText(const TEActionChange_t* change) {
  std::string text = change->actionName;
  if (OWKeepsLabels() || change->experimentName[0] == '\0') return text;
  const DRAction_s* action = DRGetActionL(change->experimentName, change->actionName);
  if (action == nullptr) return text;
  return OWForcesAliases() && action->alias[0] != '\0' ? action->alias : action->label;
}

std::string parameterName(const DRParameter_s* definition) {
  if (definition == nullptr) return "";
  if (!OWKeepsLabels() && OWForcesAliases() && definition->alias[0] != '\0') return definition->alias;
  return definition->label;
}

void writeParameters(ActionLine& line, const TEActionChange_t* change, int column) {
  line.put(" (");
  for (int p = 0; p < change->nrOfParameters; ++p) {
    const TEParamValue_t& parameter = change->parameterValues[p];
    const DRParameter_s* definition = change->parameterDefinitions[p];
    const std::string name = parameterName(definition);
    const bool last = p + 1 == change->nrOfParameters;
    OWAdvancePosition(line.file, column, 1, &line.length, p == 0 ? "" : " ");
    const DRParamValue_t& value = parameter.value;
    bool withRepresentation = false;
    const bool qualified = qualifierApplies(value, definition, &withRepresentation);
    const bool text = value.valueType == DR_VALUE_UNCHECKED || value.valueType == DR_VALUE_OCTET;
    if (parameter.defined != 0 && text && value.isString != 0 && value.hasLongText != 0 && value.longText != nullptr) {
      line.put(name + " = \\");
      line.end();
      std::string rest = value.longText;
      for (size_t start = 0; start <= rest.size();) {
        size_t stop = rest.find('\n', start);
        if (stop == std::string::npos) stop = rest.size();
        OWAdvancePosition(line.file, column + 3, 1, &line.length, "");
        line.put("\"" + rest.substr(start, stop - start) + "\"");
        if (stop >= rest.size()) break;
        line.end();
        start = stop + 1;
      }
      if (qualified) {
        char qualifier[OW_PARAM_TEXT_SIZE] = "";
        OWAddQualifier(qualifier, &value, withRepresentation ? 1 : 0);
        line.put(qualifier);
      }
    } else if (parameter.defined != 0) {
      char valueText[OW_PARAM_TEXT_SIZE] = "";
      OWFormatParamValue(valueText, &value, OWGetTimeFormat());
      if (qualified) OWAddQualifier(valueText, &value, withRepresentation ? 1 : 0);
      line.put(name + " = " + valueText);
    } else {
      line.put(name);
    }
    if (last) line.put(")");
  }
  line.end();
}

void writeResolvedEvent(FILE* file, const TEResolvedEvent_t& event) {
  std::string text = "# ^-- Resolved event " + std::string(event.resolvedEvent) + " ";
  if (event.eventCountKind != 0) text += "(COUNT = " + std::to_string(event.eventCount) + ") ";
  if (event.hasEventInstance != 0) text += "(INSTANCE = " + std::to_string(event.eventInstance) + ") ";
  if (event.hasEventDelta != 0) {
    char delta[88];
    YRKFormatTimeValue(static_cast<YRKTimeFormat_t>(OWGetTimeFormat()), 0, 0, delta, event.eventDelta);
    text += std::string(delta) + " ";
  }
  OWPutLine(file, text + "--^");
}

}  // namespace

void OWAdvancePosition(FILE* file, int column, int wrap, int* length, const char* separator) {
  const int separatorLength = static_cast<int>(std::string(separator).size());
  if (*length + separatorLength > column) {
    if (wrap != 0) {
      std::fprintf(file, " \\%s%s", OWNewLine(), std::string(static_cast<size_t>(column), ' ').c_str());
    } else {
      std::fputs(separator, file);
    }
    *length = column;
    return;
  }
  std::fputs(std::string(static_cast<size_t>(column - *length), ' ').c_str(), file);
  *length = column;
}

void OWWriteActionChange(FILE* file, const char* timeText, const TEActionChange_t* change, int timelineForm) {
  const Columns columns = outputColumns();
  ActionLine line{file};
  line.put(timeText);
  line.put(line.length + 3 > columns.experiment ? "   " : std::string(static_cast<size_t>(columns.experiment - line.length), ' '));
  line.put(change->experimentName[0] != '\0' ? change->experimentName : "UNKNOWN");
  line.column(columns.mode);
  line.put(change->modeName[0] != '\0' ? change->modeName : "*");
  if (change->actionName[0] != '\0') {
    const int action = columns.action + 3 * change->callLevel;
    line.column(action);
    line.put(actionText(change));
    if (change->nrOfParameters > 0) {
      writeParameters(line, change, action + 3);
    } else {
      line.end();
    }
  } else {
    line.end();
  }
  if (timelineForm != 0 && change->event.hasResolvedEvent != 0) writeResolvedEvent(file, change->event);
}

void OWWriteChangeReports(const std::string& time) {
  if (FILE* file = OWGetOutputFile(OW_MODE_CHANGES))
    for (int i = 0; i < TENrOfModeChanges; ++i) {
      const TEModeChange_t* c = TEModeChange[i];
      std::fprintf(file, "%s   Experiment %s mode changed from %s to %s updated from %s%s", time.c_str(), c->experiment,
                   c->fromMode, c->toMode, modeSource(c->source), OWNewLine());
    }
  if (FILE* file = OWGetOutputFile(OW_MS_CHANGES))
    for (int i = 0; i < TENrOfModuleStateChanges; ++i) {
      const TEModuleStateChange_t* c = TEModuleStateChange[i];
      std::fprintf(file, "%s   Experiment %s module %s state changed from %s to %s updated from %s%s", time.c_str(),
                   c->experiment, c->module, c->fromState, c->toState, stateSource(c->source), OWNewLine());
    }
  if (FILE* file = OWGetOutputFile(OW_ACTION_CHANGES))
    for (int i = 0; i < TENrOfActionChanges; ++i) {
      const TEActionChange_t* c = TEActionChange[i];
      std::fprintf(file, "%s   Experiment %s action %s source %s changed to %s at call level %d%s", time.c_str(),
                   c->experimentName, c->actionName, c->source == TE_SOURCE_REPEAT_ACTION ? "REPEATING" : "TIMELINE",
                   c->state == TE_ACTION_IDLE ? "IDLE" : "RUNNING", c->callLevel, OWNewLine());
    }
  if (FILE* file = OWGetOutputFile(OW_SP_CHANGES))
    for (int i = 0; i < TENrOfStateParamChanges; ++i) {
      const TEStateParamChange_t* c = TEStateParamChange[i];
      std::fprintf(file, "%s   Experiment %s state parameter %s changed to %s%s", time.c_str(), c->experimentName,
                   c->parameterName, paramText(&c->value, YRK_TIME_FORMAT_ITL).c_str(), OWNewLine());
    }
}

void OWWriteModeTables(const std::string& time, bool first) {
  FILE* modes = OWGetOutputFile(OW_MODES);
  if (modes != nullptr && (first || TENrOfModeChanges > 0))
    tableLine(modes, time, TENrOfExperiments, [](int e) -> std::string {
      return TEExperiment[e]->modeLabel[0] != '\0' ? TEExperiment[e]->modeLabel : "UNDEFINED";
    });
  FILE* states = OWGetOutputFile(OW_MODULE_STATES);
  if (states == nullptr || !(first || TENrOfModuleStateChanges > 0)) return;
  std::vector<const TEModule_t*> modules;
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int m = 0; m < TEExperiment[e]->nrOfModules; ++m) modules.push_back(TEExperiment[e]->modules[m]);
  tableLine(states, time, static_cast<int>(modules.size()), [&modules](int m) -> std::string {
    return modules[m]->stateLabel[0] != '\0' ? modules[m]->stateLabel : "UNDEFINED";
  });
}

void OWWriteStateParamTable(const std::string& time, bool first) {
  FILE* file = OWGetOutputFile(OW_STATE_PARAMS);
  if (file == nullptr || !(first || TENrOfStateParamChanges > 0)) return;
  tableLine(file, time, TENrOfStateParams,
            [](int p) { return paramText(&TEStateParam[p]->value, YRK_TIME_FORMAT_ITL); });
}

int OWWriteActionLines(FILE* file, const std::string& time, bool timelineForm) {
  if (file == nullptr) return 0;
  int written = 0;
  for (int i = 0; i < TENrOfActionChanges; ++i) {
    const TEActionChange_t* c = TEActionChange[i];
    if (c->state == TE_ACTION_IDLE) continue;
    if (timelineForm && (c->source == TE_SOURCE_REPEAT_ACTION || c->actionType == TE_ACTION_NESTED || c->isBackground != 0))
      continue;
    OWWriteActionChange(file, time.c_str(), c, timelineForm ? 1 : 0);
    ++written;
  }
  return written;
}
