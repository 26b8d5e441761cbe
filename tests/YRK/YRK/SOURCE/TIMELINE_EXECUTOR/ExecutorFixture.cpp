#include "ExecutorFixture.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/EventHandlerSettings.h"
#include "tests/YRK/support/ExecutorRun.h"

namespace {

DRParamValue_t baseValue(int type, const char* text, int calibType) {
  DRParamValue_t value{};
  value.valueType = type;
  value.calibType = calibType;
  value.radix = DR_RADIX_DECIMAL;
  value.unitFactor = 1.0;
  YRKSafeStrCopy(value.text, sizeof value.text, text);
  return value;
}

DRParameterCall_t* parameterCall(const Arg& arg) {
  DRParameterCall_t* call = static_cast<DRParameterCall_t*>(IR_ALLOCATE(sizeof(DRParameterCall_t)));
  std::memset(static_cast<void*>(call), 0, sizeof *call);
  YRKSafeStrCopy(call->label, sizeof call->label, arg.label.c_str());
  call->hasValue = 1;
  call->value = static_cast<DRParamValue_t*>(IR_ALLOCATE(sizeof(DRParamValue_t)));
  *call->value = arg.value;
  return call;
}

const char* stateText(int state) { return state == 0 ? "IDLE" : "RUNNING"; }

}  // namespace

DRParamValue_t uintValue(unsigned number, int calibType) {
  DRParamValue_t value = baseValue(DR_VALUE_UINT, std::to_string(number).c_str(), calibType);
  value.uintValue = number;
  return value;
}

DRParamValue_t intValue(int number, int calibType) {
  DRParamValue_t value = baseValue(DR_VALUE_INT, std::to_string(number).c_str(), calibType);
  value.intValue = number;
  return value;
}

DRParamValue_t realValue(double number, const char* unit) {
  char text[40];
  std::snprintf(text, sizeof text, "%g", number);
  DRParamValue_t value = baseValue(DR_VALUE_REAL, text, DR_CALIB_ENG);
  value.realValue = number;
  if (unit[0] != '\0') {
    value.hasUnit = 1;
    YRKSafeStrCopy(value.unit, sizeof value.unit, unit);
  }
  return value;
}

DRParamValue_t labelValue(const char* label, int calibType) { return baseValue(DR_VALUE_TEXT, label, calibType); }

DRParamValue_t timeValueOf(double seconds) {
  DRParamValue_t value = baseValue(DR_VALUE_TIME, "", DR_CALIB_ENG);
  value.realValue = seconds;
  return value;
}

DRParamValue_t dateValueOf(double date) {
  DRParamValue_t value = baseValue(DR_VALUE_DATE, "", DR_CALIB_ENG);
  value.realValue = date;
  return value;
}

double dateOf(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0.0;
  EXPECT_EQ(YRKCheckIfDateTime(text, &type, &format, &value), 1) << text;
  return value;
}

void ExecutorFixture::SetUp() {
  ASSERT_TRUE(yrk_test::prepareExecutorRun(qent_test::fixturePath("YRK/executor")));
  refDate = dateOf("2030-001T00:00:00Z");
  IRTimelineRefDate = refDate;
  header(0.0, 86400.0);
}

void ExecutorFixture::TearDown() {
  if (TEExecutionState != TE_STATE_NOT_INITIALISED) TimelineExecutorCleanup();
  EventHandlerCleanup();
  resetEventHandlerSettings();
  YRKNG_PluginAPI = nullptr;
  YRKNG_DeactivationPtr = nullptr;
  yrkngFunctionPtr = nullptr;
  // Resource-baseline hooks a test may have set.
  yrkngUpdateResourceBaseline = nullptr;
  yrkngGetExpPowerResource = nullptr;
  yrkngGetExpDataRateResource = nullptr;
  yrkngGetExpDataVolumeResource = nullptr;
  DescriptionReaderCleanup();
  DRDoDataCheck = 0;
  InputReaderCleanup();
  IRInitialiseRecords();
  ConfigReaderCleanup();
  ConfigReaderSetDefaults();
  CRIngoreInvalidModes = 0;
  YRKUnitUtilsCleanup();
}

// A description is read once with its consistency check unless a test
// disabled it for that read.
void ExecutorFixture::describe(const std::string& edf) {
  write("instruments.edf", edf);
  DescriptionReaderSetBaseDir(dir.path().string().c_str());
  DescriptionReaderSetFileName("instruments.edf");
  const int severity = DescriptionReaderInitialise();
  DRDoDataCheck = 0;
  ASSERT_LT(severity, YRK_SEVERITY_ERROR) << allLines();
  logger.clear();
}

void ExecutorFixture::configure(const std::string& text) {
  write("yrk.cfg", text);
  ConfigReaderSetBaseDir(dir.path().string().c_str());
  ConfigReaderSetFileName("yrk.cfg");
  ASSERT_LT(ConfigReaderInitialise(), YRK_SEVERITY_ERROR) << allLines();
  logger.clear();
}

void ExecutorFixture::setting(int index, bool on) { CRSetting[index].value.boolValue = on ? 1 : 0; }

void ExecutorFixture::describeFixture(const std::string& name) {
  describe(qent_test::readText(qent_test::fixturePath("YRK/executor/" + name)));
}

void ExecutorFixture::initialiseOnFixture(const std::string& name) {
  describeFixture(name);
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
}

void ExecutorFixture::readTimelineFixture(const std::string& name) {
  InputReaderCleanup();
  InputReaderSetInputType(0, 0, 0);
  InputReaderInitialise();
  InputReaderSetTimelineName(name.c_str());
  InputReaderSetInputType(1, 0, 0);
  InputReaderSetBaseDir(qent_test::fixturePath("YRK/executor").c_str());
  ASSERT_LT(InputReaderReadFiles(), YRK_SEVERITY_ERROR) << allLines();
  ASSERT_DOUBLE_EQ(IRGetTimelineRefDate(), refDate);
  logger.clear();
}

void ExecutorFixture::loadEventFixtures(const std::string& eventFile) {
  yrk_test::loadExecutorEvents(qent_test::fixturePath("YRK/executor"), eventFile);
  ASSERT_EQ(EHExecutionState, EH_STATE_INITIALISED) << allLines();
  logger.clear();
}

void ExecutorFixture::header(double start, double end) {
  IRTimelineStartTime = start;
  IRTimelineEndTime = end;
}

IRTimelineEntry_s* ExecutorFixture::action(double time, const char* experiment, const char* actionLabel,
                                           const std::vector<Arg>& args, const char* mode) {
  DRActionCall_t* call = IRCreateNewActionCall();
  YRKSafeStrCopy(call->label, sizeof call->label, actionLabel);
  if (!args.empty()) {
    call->parameter = static_cast<DRParameterCall_t**>(IR_ALLOCATE(sizeof(DRParameterCall_t*) * args.size()));
    for (const Arg& arg : args) call->parameter[call->nrOfParameters++] = parameterCall(arg);
  }
  return statementEntry(time, experiment, call, mode);
}

IRTimelineEntry_s* ExecutorFixture::modeEntry(double time, const char* experiment, const char* mode) {
  return statementEntry(time, experiment, nullptr, mode);
}

IRTimelineEntry_s* ExecutorFixture::statementEntry(double time, const char* experiment, DRActionCall_t* call,
                                                   const char* mode) {
  IRActionDef_t* statement = IRCreateNewActionDefinition(call);
  YRKSafeStrCopy(statement->experiment, sizeof statement->experiment, experiment);
  if (mode != nullptr) {
    statement->mode = IR_COPY_LABEL(mode);
    statement->hasMode = 1;
  }
  IRTimelineEntry_s* entry = IRCreateNewTimelineWithAction(statement);
  entry->timeEntry = IRCreateTimeEntry(IR_UTC, time);
  IRAddExistingTimelineEntry(entry);
  return entry;
}

void ExecutorFixture::initialisePeriod(double stop, double stepLength) {
  TEStopTimeDefined = 1;
  TEStopAtDateTime = refDate + stop;
  initialise();
  TEStepLength = stepLength;
}

void ExecutorFixture::initialise(double start) {
  now = start;
  TECurrentDateTime = refDate + start;
  logger.clear();
  ConfigReaderReset();
  TimelineExecutorInitialise();
  collect();
  TimelineExecutorTimeStepResetChanges();
}

void ExecutorFixture::step(double time) {
  now = time;
  yrk_test::executorStepAt(refDate + time);
  if (afterStep) afterStep();
  collect();
  TimelineExecutorTimeStepResetChanges();
}

void ExecutorFixture::runTo(double end, double length) {
  while (now + length <= end + 1e-9 && TEExecutionState == TE_STATE_EXECUTING) step(now + length);
}

void ExecutorFixture::collect() {
  conflicts.clear();
  for (int c = 0; c < TENrOfConflicts; ++c) {
    const TEConflict_t& conflict = TEConflict[c];
    conflicts.push_back(std::string(conflict.object) + " " + conflict.conflict + " " +
                        std::to_string(conflict.severity) + ": " + conflict.description +
                        (conflict.recovered != 0 ? " RECOVERED" : ""));
  }
  storeChanges.clear();
  for (int c = 0; c < TENrOfDataStoreChanges; ++c) {
    std::ostringstream text;
    text << TEDataStoreChange[c]->time << ":";
    for (int v = 0; v < TEDataStoreChange[c]->nrOfValues; ++v) text << " " << TEDataStoreChange[c]->values[v];
    storeChanges.push_back(text.str());
  }
  modeChanges.clear();
  for (int c = 0; c < TENrOfModeChanges; ++c)
    modeChanges.push_back(std::string(TEModeChange[c]->experiment) + " " + TEModeChange[c]->fromMode + "->" +
                          TEModeChange[c]->toMode + " " + std::to_string(TEModeChange[c]->source));
  stateChanges.clear();
  for (int c = 0; c < TENrOfModuleStateChanges; ++c) {
    const TEModuleStateChange_t* change = TEModuleStateChange[c];
    stateChanges.push_back(std::string(change->experiment) + " " + change->module + " " + change->fromState + "->" +
                           change->toState + " " + std::to_string(change->source));
  }
  actionChanges.clear();
  for (int c = 0; c < TENrOfActionChanges; ++c) {
    const TEActionChange_t* change = TEActionChange[c];
    actionChanges.push_back(std::string(change->experimentName) + " " + change->actionName + " " +
                            stateText(change->state) + " " + std::to_string(change->callLevel));
    char time[32];
    std::snprintf(time, sizeof time, "%g", now);
    history.push_back(std::string(time) + " " + change->experimentName + " " + change->actionName + " " +
                      stateText(change->state));
  }
  paramChanges.clear();
  for (int c = 0; c < TENrOfStateParamChanges; ++c)
    paramChanges.push_back(std::string(TEStateParamChange[c]->experimentName) + " " +
                           TEStateParamChange[c]->parameterName + "=" + TEStateParamChange[c]->value.text);
}

int ExecutorFixture::id(const char* experimentLabel, const char* actionLabel) const {
  return TEGetActionID(experimentLabel, actionLabel);
}

TEAction_t* ExecutorFixture::actionOf(const char* experimentLabel, const char* actionLabel) const {
  const int index = id(experimentLabel, actionLabel);
  return index >= 0 ? TEAction[index] : nullptr;
}

TEExperiment_t* ExecutorFixture::experiment(const char* label) const {
  const int index = TEGetExperimentID(label);
  return index >= 0 ? TEExperiment[index] : nullptr;
}

TEModule_t* ExecutorFixture::module(const char* experimentLabel, const char* moduleLabel) const {
  const int e = TEGetExperimentID(experimentLabel);
  const int m = TEGetModuleID(experimentLabel, moduleLabel);
  return e >= 0 && m >= 0 ? TEExperiment[e]->modules[m] : nullptr;
}

std::vector<std::string> ExecutorFixture::executorLines() const {
  std::vector<std::string> lines;
  for (const std::string& line : logger.lines())
    if (line.rfind("TimelineExecutor: ", 0) == 0 || line.rfind("   ", 0) == 0) lines.push_back(line);
  return lines;
}
