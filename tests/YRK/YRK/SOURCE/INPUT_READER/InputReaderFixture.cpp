#include "InputReaderFixture.h"

#include <cstdarg>
#include <cstdio>

#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

std::string format(const char* pattern, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(text, sizeof text, pattern, arguments);
  va_end(arguments);
  return text;
}

std::string describePoints(int count, DRProfileValue_t** values) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += format("%s%g:%g", i > 0 ? "," : "", values[i]->timeOffset, values[i]->value);
  return text;
}

namespace {

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

template <typename Profile>
std::string owned(const char* name, const std::string& owner, const Profile* profile) {
  return " " + std::string(name) + "(" + owner + ")=" +
         (profile->isReset != 0 ? "RESET" : describePoints(profile->nrOfValues, profile->value));
}

std::string timeOf(const IRTimelineEntry_s* entry) {
  if (entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry != nullptr) {
    const IREventEntry_t* event = entry->eventEntry;
    std::string text = event->eventLabel;
    if (event->kind == IR_COUNTED_EVENT) text += "_" + std::to_string(event->countFrom);
    if (event->hasDelta != 0) text += "+" + number(event->deltaTime);
    return text;
  }
  if (entry->timeEntry == nullptr) return "?";
  const std::string time = number(entry->timeEntry->time);
  if (entry->timeKind == IR_TAG_TIME_ENTRY) return (entry->relativeToEnd != 0 ? "END+" : "START+") + time;
  return time;
}

std::string calls(int count, DRParameterCall_t** list) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? " " : "") + describeCall(list[i]);
  return text;
}

std::string action(const IRActionDef_t* definition) {
  std::string text = std::string(definition->experiment) + " " + (definition->hasMode != 0 ? definition->mode : "*");
  if (definition->hasActionCall == 0 || definition->actionCall == nullptr) return text;
  const DRActionCall_t* call = definition->actionCall;
  text += std::string(" ") + call->label;
  if (call->nrOfParameters > 0) text += "(" + calls(call->nrOfParameters, call->parameter) + ")";
  return text;
}

std::string payload(const IRTimelineEntry_s* entry) {
  switch (entry->entryKind) {
    case IR_ACTION_ENTRY:
      return action(entry->actionDef);
    case IR_POINTING_ENTRY: {
      const IRPointingDef_t* pointing = entry->pointingDef;
      static const char* const modes[] = {"?", "INERT", "NADIR", "TRACK"};
      const int mode = pointing->request.mode;
      return std::string("PTR ") + (pointing->experimentGiven != 0 ? pointing->experiment : "-") + " " +
             (mode >= 1 && mode <= 3 ? modes[mode] : mode == PTR_MODE_CUSTOM ? "CUSTOM" : "?") +
             (pointing->requestKind == IR_POINTING_END ? " END" : " START") +
             (pointing->durationGiven != 0 ? " " + number(pointing->duration) : "");
    }
    case IR_INCLUDE_ENTRY:
      return std::string("INCLUDE ") + entry->includeFile->fileName;
    case IR_COMMENT_ENTRY: {
      std::string text = std::string(entry->commentDef->experiment) + " COMMENT";
      for (int i = 0; i < entry->commentDef->nrOfComments; ++i)
        text += " \"" + std::string(entry->commentDef->comment[i]) + "\"";
      return text;
    }
    case IR_OBSERVATION_ENTRY: {
      const IRObservationDef_t* observation = entry->observationDef;
      return std::string(observation->experiment) + (observation->isEnd != 0 ? " OBS_END " : " OBS_START ") +
             observation->observation;
    }
    case IR_ACTIVITY_ENTRY: {
      const IRActivityDef_t* activity = entry->activityDef;
      std::string text = std::string(activity->experiment) + " ACTIVITY " + activity->activity;
      if (activity->nrOfParameters > 0) text += "(" + calls(activity->nrOfParameters, activity->parameter) + ")";
      return text;
    }
    default:
      return "?";
  }
}

}  // namespace

std::string describeCall(const DRParameterCall_t* call) {
  std::string text = call->label;
  if (call->hasValue == 0 || call->value == nullptr) return text;
  const DRParamValue_t* value = call->value;
  text += "=" + (value->isString != 0 ? "\"" + std::string(value->text) + "\"" : std::string(value->text));
  if (value->hasUnit != 0) text += "[" + std::string(value->unit) + "]";
  if (value->calibType == DR_CALIB_RAW) text += " RAW";
  if (value->calibType == DR_CALIB_ENG) text += " ENG";
  if (value->fixed != 0) text += " FIXED";
  return text;
}

std::string describeEntry(const IRTimelineEntry_s* entry) { return timeOf(entry) + " " + payload(entry); }

std::vector<std::string> describeInitialStates() {
  std::vector<std::string> lines;
  for (int i = 0; i < IRGetNrOfInitModes(); ++i)
    lines.push_back(format("mode %s %s", IRGetInitMode(i)->experiment, IRGetInitMode(i)->mode));
  for (int i = 0; i < IRGetNrOfInitSP(); ++i)
    lines.push_back(format("SP %s %s %g", IRGetInitSP(i)->experiment, IRGetInitSP(i)->parameter,
                           IRGetInitSP(i)->value->value->realValue));
  for (int i = 0; i < IRGetNrOfInitMSs(); ++i)
    lines.push_back(format("MS %s %s %s", IRGetInitMS(i)->experiment, IRGetInitMS(i)->module, IRGetInitMS(i)->moduleState));
  for (int i = 0; i < IRGetNrOfInitMemories(); ++i)
    lines.push_back(format("memory %s %g %g", IRGetInitMemory(i)->experiment, IRGetInitMemory(i)->localMemory,
                           IRGetInitMemory(i)->accumulatedData));
  for (int i = 0; i < IRGetNrOfInitPowerModelParams(); ++i)
    lines.push_back(format("PM %d %g", IRGetInitPowerModelParam(i)->parameterId, IRGetInitPowerModelParam(i)->value));
  for (int i = 0; i < IRGetNrOfInitDataStores(); ++i)
    lines.push_back(format("store %s %s %g %g", IRGetInitDataStore(i)->dataStore, IRGetInitDataStore(i)->experiment,
                           IRGetInitDataStore(i)->localMemory, IRGetInitDataStore(i)->accumulatedData));
  for (int i = 0; i < IRGetNrOfInitDSpriorities(); ++i)
    lines.push_back(format("priority %s %s %d", IRGetInitDSpriority(i)->dataStore, IRGetInitDSpriority(i)->experiment,
                           IRGetInitDSpriority(i)->priority));
  for (int i = 0; i < IRGetNrOfInitDsFiles(); ++i) {
    const IRInitDsFile_t* f = IRGetInitDsFile(i);
    lines.push_back(format("file %s %s %s %g %g %.0f %.0f %.0f %.0f %.0f", f->dataStore, f->experiment, f->file, f->size,
                           f->secondSize, f->creationTime, f->closingTime, f->time3, f->time4, f->time5));
  }
  for (int i = 0; i < IRGetNrOfInitDSparamIds(); ++i)
    lines.push_back(format("paramId %s %s %s %s", IRGetInitDSparamId(i)->dataStore, IRGetInitDSparamId(i)->experiment,
                           IRGetInitDSparamId(i)->parameter, IRGetInitDSparamId(i)->resource));
  for (int i = 0; i < IRGetNrOfInitFTSdatavolumes(); ++i)
    lines.push_back(format("FTS %d %g", IRGetInitFTSdatavolume(i)->id, IRGetInitFTSdatavolume(i)->dataVolume));
  for (int i = 0; i < IRGetNrOfInitExpPID(); ++i)
    lines.push_back(format("expPID %s %d", IRGetInitExpPID(i)->experiment, IRGetInitExpPID(i)->pid));
  for (int i = 0; i < IRGetNrOfInitModulePID(); ++i)
    lines.push_back(format("modulePID %s %s %d", IRGetInitModulePID(i)->experiment, IRGetInitModulePID(i)->module,
                           IRGetInitModulePID(i)->pid));
  for (int i = 0; i < IRGetNrOfInitActionPID(); ++i)
    lines.push_back(format("actionPID %s %s %d", IRGetInitActionPID(i)->experiment, IRGetInitActionPID(i)->action,
                           IRGetInitActionPID(i)->pid));
  for (int i = 0; i < IRGetNrOfInitPIDrouting(); ++i)
    lines.push_back(format("routing %s %d %d %d", IRGetInitPIDrouting(i)->experiment, IRGetInitPIDrouting(i)->pid,
                           IRGetInitPIDrouting(i)->pidState, IRGetInitPIDrouting(i)->dataStore));
  return lines;
}

std::string describeDefinition(const IRActionDef_t* d) {
  std::string text;
  char repeat[64];
  if (d->hasRepeat != 0) {
    std::snprintf(repeat, sizeof repeat, " R=%d/%g", d->repeatCount, d->separation);
    text += repeat;
  }
  if (d->nrOfPowerValues > 0) text += " P=" + describePoints(d->nrOfPowerValues, d->powerProfile);
  if (d->nrOfDataRateValues > 0) text += " D=" + describePoints(d->nrOfDataRateValues, d->dataRateProfile);
  for (int i = 0; i < d->nrOfModulePowerProfiles; ++i)
    text += owned("MP", d->modulePowerProfile[i]->label, d->modulePowerProfile[i]);
  for (int i = 0; i < d->nrOfModuleDataRateProfiles; ++i)
    text += owned("MD", d->moduleDataRateProfile[i]->label, d->moduleDataRateProfile[i]);
  for (int i = 0; i < d->nrOfFlowDataRateProfiles; ++i)
    text += owned("F", d->flowDataRateProfile[i]->label, d->flowDataRateProfile[i]);
  for (int i = 0; i < d->nrOfPIDDataRateProfiles; ++i)
    text += owned("PID", std::to_string(d->pidDataRateProfile[i]->pid), d->pidDataRateProfile[i]);
  for (int i = 0; i < d->nrOfObsIds; ++i) text += (i == 0 ? " OBS=" : ",") + std::string(d->obsId[i]);
  return text.empty() ? text : text.substr(1);
}

std::vector<std::string> describeEntries(IRTimelineEntry_s** list, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(describeEntry(list[i]));
  return texts;
}

std::string columns(std::initializer_list<std::pair<int, std::string>> fields) {
  std::string line;
  for (const auto& field : fields) {
    if (line.size() < static_cast<size_t>(field.first)) line.resize(static_cast<size_t>(field.first), ' ');
    line.replace(static_cast<size_t>(field.first), field.second.size(), field.second);
  }
  return line;
}

std::string porHeader(int version, const std::string& start, const std::string& end, int requests) {
  char versionText[8];
  std::snprintf(versionText, sizeof versionText, "%05d", version);
  return columns({{0, "POR_"}, {5, versionText}, {11, "2029-365T00:00:00Z"}}) + "\n" +
         columns({{0, start}, {21, end}, {42, std::to_string(requests)}}) + "\n";
}

std::string porRequest(const std::string& name, const std::string& date, int parameters, const std::string& s1) {
  return columns({{0, "H1"}, {2, name}, {11, "S"}}) + "\n" +
         columns({{0, "H2"}, {2, "I"}, {11, "T"}, {13, "P"}, {15, std::to_string(parameters)}}) + "\n" + "H3\n" +
         columns({{0, "H4"}, {2, date}}) + "\nH5\n" + s1 + "\n" +
         columns({{0, "S2"}, {2, "2029-365T00:00:00Z"}, {23, "planner"}}) + "\n";
}

void InputReaderFixture::SetUp() {
  ir_test::resetDoubles();
  yrk_test::clearDoubles();
  ConfigReaderSetDefaults();
  InputReaderCleanup();
  IRInitialiseRecords();
  InputReaderSetBaseDir(dir.path().string().c_str());
}

void InputReaderFixture::TearDown() {
  InputReaderCleanup();
  IRInitialiseRecords();
  DescriptionReaderCleanup();
  ConfigReaderCleanup();
  YRKUnitUtilsCleanup();
  CRITLHasNoHeader = CRPTRStricktVOXAInput = CRSkipIncludeFileParser = CRKeepEventOrdering = 0;
  CRResolveRepeatActions = 0;
  CRCheckStrictPORFormat = CRPerformProfileCheck = 0;
  IRTimelineNameSet = IRPointingNameSet = IRBaseDirectorySet = 0;
  IRDoNotExpandExps = 0;
  IRPTRInITLDefined = 0;
  IRDoCrossChecking = 1;
  IRCompareWithActivity = IRCompareWithObservation = 0;
  InputReaderSetInputType(1, 1, 0);
  yrkngParseXmlTimeline = nullptr;
  yrkngParseJsonTimeline = nullptr;
  yrkngReadResourceBaseline = nullptr;
  yrkngLogMsg = nullptr;
  yrkngStoreTimeBasedObs = yrkngStoreEventBasedObs = nullptr;
  yrkngCrossCheckObservation = nullptr;
  yrkngCrossCheckActivity = nullptr;
  yrkngGetActivityParameter = nullptr;
  yrkngCheckActivityParameter = yrkngCheckObservationParameter = nullptr;
  yrk_test::clearDoubles();
}

void InputReaderFixture::describe() { describeFrom(qent_test::fixturePath("YRK/itl"), "instruments.edf", false); }

void InputReaderFixture::describe(const std::string& description, bool faultsAllowed) {
  describeFrom(dir.path().string(), description, faultsAllowed);
}

void InputReaderFixture::describeFrom(const std::string& baseDir, const std::string& file, bool faultsAllowed) {
  YRKUnitUtilsCleanup();
  YRKUnitsSetBaseDir(qent_test::fixturePath("YRK/itl").c_str());
  YRKUnitUtilsInitialise();
  ASSERT_EQ(YRKUnitUtilsHasError(), 0);
  CRSetting[MTL_CMD_IS_GLOBAL].value.boolValue = 1;
  CRSetting[SEQUENCE_IS_GLOBAL].value.boolValue = 1;
  DescriptionReaderSetBaseDir(baseDir.c_str());
  DescriptionReaderSetFileName(file.c_str());
  logger.clear();
  const int severity = DescriptionReaderInitialise();
  if (faultsAllowed) {
    ASSERT_GT(DRGetNrOfExperiments(), 0) << allLines();
    logger.clear();
    return;
  }
  ASSERT_LE(severity, YRK_SEVERITY_WARNING) << allLines();
}

int InputReaderFixture::readTimeline(const std::string& name) {
  InputReaderCleanup();
  InputReaderSetInputType(0, 0, 0);
  InputReaderInitialise();
  InputReaderSetTimelineName(name.c_str());
  InputReaderSetInputType(1, 0, 0);
  InputReaderSetBaseDir(dir.path().string().c_str());
  logger.clear();
  return InputReaderReadFiles();
}

std::vector<std::string> InputReaderFixture::linesFrom(const std::string& text, size_t count) const {
  return logger.linesFrom(text, count);
}

std::vector<std::string> InputReaderFixture::findings() const {
  std::vector<std::string> found;
  for (const std::string& line : logger.lines())
    if (line.rfind("InputReader: ", 0) == 0 || line.rfind(kInfo, 0) == 0) found.push_back(line);
  return found;
}

std::vector<std::string> InputReaderFixture::placedErrors() const {
  std::vector<std::string> placed;
  const std::vector<std::string>& lines = logger.lines();
  const std::string trace = "   In file ";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(kError, 0) != 0) continue;
    std::string where;
    if (i + 1 < lines.size() && lines[i + 1].rfind(trace, 0) == 0) {
      where = lines[i + 1].substr(trace.size());
      const size_t at = where.find(" at line ");
      if (at != std::string::npos) where.replace(at, 9, ":");
    }
    placed.push_back(lines[i].substr(kError.size()) + " @" + where);
  }
  return placed;
}
