#include <cstring>

#include "EventHandlerFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const char* const kDefinitions =
    "1 PASS P_ON P_OFF PP PQ TRUE - 0 FIXED CONTINUOUS INACTIVE\n"
    "2 PASS_A A_ON A_OFF PP PQ FALSE KA 0 FIXED CONTINUOUS INACTIVE\n"
    "3 PASS_B B_ON B_OFF PP PQ FALSE KB 0 FIXED CONTINUOUS INACTIVE\n"
    "10 LIGHT L_ON L_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE\n"
    "11 FLASH F_ON - - - FALSE - 0 PTB MOMENTARY INACTIVE\n"
    "12 MULTI M_ON M_OFF - - TRUE 3 10 PTB CONTINUOUS INACTIVE\n"
    "13 PULSES U_ON - - - TRUE 2 10 PTB MOMENTARY INACTIVE\n"
    "20 BOTH D_ON D_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE\n"
    "21 EITHER E_ON E_OFF - - FALSE - 0 PTB CONTINUOUS ACTIVE\n"
    "22 MDER N_ON N_OFF - - TRUE 3 10 PTB CONTINUOUS INACTIVE\n"
    "30 ORBIT O_ON O_OFF OS OE FALSE - 0 GLOBAL CONTINUOUS INACTIVE\n"
    "40 DOWNLINK DL_ON DL_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE - - 1 station LABEL - BOTH 1 PROPERTY_INDEX "
    "station\n";

std::vector<std::string> triggers;
int plugin(unsigned id, void*) {
  triggers.push_back("P" + std::to_string(id));
  return 0;
}
int deactivation(unsigned id, void*) {
  triggers.push_back("D" + std::to_string(id));
  return 0;
}

class StatesTest : public EventHandlerFixture {
 protected:
  void SetUp() override {
    EventHandlerFixture::SetUp();
    triggers.clear();
  }
  // Loads the definitions (after the configuration text, when given).
  void define(const std::string& configuration = "") {
    if (!configuration.empty()) {
      ASSERT_EQ(configure(configuration), YRK_SEVERITY_OK) << allLines();
    }
    ASSERT_EQ(loadDefinitionText(kDefinitions), EH_STATE_UNDEFINED) << allLines();
    eventsFromFiles();
  }
  // Initial values and states at `start`, stopping at an error as the driver does.
  void start(double start) {
    EHResortRecords();
    EHCurrentDateTime = start;
    EHProcessInitValues();
    if (EHExecutionState != EH_STATE_ERROR) EHComputeEventStates(1);
  }
  static void step(double time) {
    EHCurrentDateTime = time;
    EventHandlerTimeStep();
  }
  static void withStation(EHEventItem_t* occurrence, const char* station) {
    EHPropertyValue_t* value = EHCreatePropertyValue();
    std::strcpy(value->label, "station");
    YRKDinStringCopy(YRK_MEMORY_USER_EH, &value->textValue, station);
    EHAppend(occurrence->propertyValues, occurrence->nrOfPropertyValues, value);
    occurrence->propertyIndexes = static_cast<EHLabel_t*>(EH_ALLOCATE(sizeof(EHLabel_t)));
    std::strcpy(occurrence->propertyIndexes[0], "station");
    occurrence->nrOfPropertyIndexes = 1;
  }
};

TEST_F(StatesTest, DueOccurrencesAndTheCurrentSecond) {
  define();
  occur("L_ON", 100.0000005);
  occur("D_ON", 100.00001);
  start(0);
  step(100);
  EXPECT_EQ(itemOf("L_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("L_ON")->stateChanged, 1);
  EXPECT_EQ(itemOf("D_ON")->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(EHInputEventIndex, 1);
  step(101);
  EXPECT_EQ(itemOf("D_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("L_ON")->stateChanged, 0);

  // At initialisation only the occurrences of the current second mark a change;
  // an earlier momentary one is skipped.
  EventHandlerCleanup();
  define();
  occur("L_ON", 43199.6);
  occur("D_ON", 43198);
  occur("F_ON", 43198);
  start(43200.4);
  EXPECT_EQ(itemOf("L_ON")->stateChanged, 1);
  EXPECT_EQ(itemOf("D_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("D_ON")->stateChanged, 0);
  EXPECT_EQ(itemOf("F_ON")->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(EHInputEventIndex, 3);
}

TEST_F(StatesTest, ActivationAndDeactivationInOneStepLeaveNoChange) {
  define();
  occur("L_ON", 10);
  occur("L_OFF", 10.5);
  start(0);
  step(11);
  EXPECT_EQ(itemOf("L_ON")->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(itemOf("L_ON")->stateChanged, 0);
}

TEST_F(StatesTest, MomentaryEventsEndAtTheNextStepWithTheirTriggers) {
  define();
  YRKNG_PluginAPI = plugin;
  YRKNG_DeactivationPtr = deactivation;
  EHStateItem_t* flash = itemOf("F_ON");
  flash->activationTriggerId = 5;
  flash->eventDef->deactivationTriggerId = 6;
  flash->eventDef->activationTriggerId = 7;
  EHPTBEventTarget = 1;
  EHCheckOutputEvents();
  occur("F_ON", 10);
  start(0);
  EHInitOutputEvents();
  step(10);
  EXPECT_EQ(triggers, (std::vector<std::string>{"D6", "P5", "P7"}));
  step(11);
  EXPECT_EQ(flash->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(flash->stateChanged, 1);
  EXPECT_EQ(triggers, (std::vector<std::string>{"D6", "P5", "P7", "D5", "D7", "P6"}));
  // One output occurrence: the activation.
  ASSERT_EQ(EHNrOfOutputEvents, 1);
  EXPECT_EQ(describe(EHOutputEventList[0]), "F_ON 10");
}

// Every occurrence fires its triggers, the third as the first: a momentary
// event ends at the next step and may start again, a continuous one cycles.
TEST_F(StatesTest, TriggersFireAgainOnEveryLaterOccurrence) {
  define();
  YRKNG_PluginAPI = plugin;
  itemOf("F_ON")->activationTriggerId = 5;
  itemOf("L_ON")->activationTriggerId = 8;
  itemOf("L_ON")->deactivationTriggerId = 9;
  for (double t : {10.0, 20.0, 30.0}) {
    occur("F_ON", t);
    occur("L_ON", t + 2);
    occur("L_OFF", t + 4);
  }
  start(0);
  std::vector<std::string> expected;
  for (double t : {10.0, 20.0, 30.0}) {
    step(t);
    expected.push_back("P5");
    step(t + 1);
    EXPECT_EQ(itemOf("F_ON")->currentState, EH_STATE_INACTIVE) << t;
    step(t + 2);
    expected.push_back("P8");
    step(t + 4);
    expected.push_back("P9");
    EXPECT_EQ(triggers, expected) << t;
  }
}

TEST_F(StatesTest, RepeatedStateWithTheSameIdentifyingPropertiesIsIgnored) {
  define();
  YRKNG_PluginAPI = plugin;
  EHStateItem_t* downlink = itemOf("DL_ON");
  downlink->activationTriggerId = 3;
  withStation(occur("DL_ON", 10), "MAD");
  withStation(occur("DL_ON", 20), "mad");
  withStation(occur("DL_ON", 30), "CEB");
  start(0);
  step(10);
  logger.clear();
  step(20);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"EventHandler: Warning: Input event set to same state DL_ON",
                                                      "   Info: At event time 1-January-2000_12:00:20"}));
  EXPECT_EQ(std::string(downlink->propertyValues[0]->textValue), "MAD");
  step(30);
  EXPECT_EQ(triggers, (std::vector<std::string>{"P3", "P3"}));
  EXPECT_EQ(std::string(downlink->propertyValues[0]->textValue), "CEB");
  EXPECT_EQ(downlink->stateChanged, 1);
}

TEST_F(StatesTest, MultiEventsKeepOneStateAndRunningCountPerSubState) {
  define();
  EHPTBEventTarget = 1;
  EHCheckOutputEvents();
  occur("M_ON", 23, 23);
  occur("M_OFF", 40, 20);
  occur("U_ON", 50, 15);
  start(0);
  EHInitOutputEvents();
  step(23);
  const EHStateItem_t* multi = itemOf("M_ON");
  EXPECT_EQ(multi->subStates[1].state, EH_STATE_ACTIVE);
  EXPECT_EQ(multi->subStates[1].count, 3);
  EXPECT_EQ(multi->subStates[1].countDefined, 1);
  EXPECT_EQ(multi->subStates[1].changed, 1);
  EXPECT_EQ(multi->subStates[0].state, EH_STATE_INACTIVE);
  step(40);
  EXPECT_EQ(multi->subStates[1].state, EH_STATE_INACTIVE);
  EXPECT_EQ(multi->subStates[1].countDefined, 0);
  EXPECT_EQ(multi->subStates[1].changed, 1);
  step(50);
  EXPECT_EQ(multi->subStates[1].changed, 0);
  const EHStateItem_t* pulses = itemOf("U_ON");
  EXPECT_EQ(pulses->subStates[0].state, EH_STATE_ACTIVE);
  step(51);
  EXPECT_EQ(pulses->subStates[0].state, EH_STATE_INACTIVE);
  EXPECT_EQ(pulses->subStates[0].changed, 1);
  EXPECT_EQ(EHHasStateChanged, 1);
  // Sub-state k counts as (k + 1) x 10 plus its running count; a momentary end gives nothing.
  std::vector<std::string> outputs;
  for (int i = 0; i < EHNrOfOutputEvents; ++i) outputs.push_back(describe(EHOutputEventList[i]));
  EXPECT_EQ(outputs, (std::vector<std::string>{"M_ON 23 #23", "M_OFF 40 #20", "U_ON 50 #15"}));
}

TEST_F(StatesTest, SubEventsMakeTheirParentActiveWithoutItsTriggers) {
  define();
  YRKNG_PluginAPI = plugin;
  EHStateItem_t* parent = itemOf("P_ON");
  parent->activationTriggerId = 9;
  occur("A_ON", 10);
  occur("B_ON", 20);
  occur("A_OFF", 30);
  occur("B_OFF", 40);
  start(0);
  const int expected[4] = {1, 1, 1, 0};
  for (int k = 0; k < 4; ++k) {
    step(10.0 * (k + 1));
    EXPECT_EQ(parent->currentState, expected[k]) << k;
  }
  EXPECT_EQ(parent->stateChanged, 1);
  EXPECT_TRUE(triggers.empty());
}

TEST_F(StatesTest, InitialValues) {
  define();
  occur("L_ON", 0, -1, 0);
  occur("F_ON", 0, -1, 0);
  occur("M_ON", 0, 30, 0);
  occur("A_ON", 0, -1, 0);
  start(0);
  EXPECT_EQ(itemOf("L_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("L_ON")->stateChanged, 0);
  EXPECT_EQ(itemOf("M_ON")->subStates[2].state, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("P_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_TRUE(logged("EventHandler: Warning: Initial value for event FLASH ignored")) << allLines();
  EXPECT_EQ(EHExecutionState, EH_STATE_UNDEFINED);

  // A multi-event number beyond the sub-states cannot come from a file: internal error.
  EventHandlerCleanup();
  define();
  occur("M_ON", 0, 40, 0);
  start(0);
  EXPECT_TRUE(logged("EventHandler: Error: An internal error [code 4007] has occurred"));
  EXPECT_EQ(logger.fatalExits(), 1);
  EXPECT_EQ(EHExecutionState, EH_STATE_ERROR);

  EventHandlerCleanup();
  define();
  EHEventStartTime = 100;
  logger.clear();
  start(50);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"EventHandler: Error: Start time before event file start time",
                                                      "   Info: Simulation start time 1-January-2000_12:00:50",
                                                      "   Info: Event file start time 1-January-2000_12:01:40"}));
}

int orbitFromFifty(EHStateItem_t* item) {
  item->computedState = EHCurrentDateTime >= 50 ? EH_STATE_ACTIVE : EH_STATE_INACTIVE;
  return 1;
}

// PTB items keep their state; the first sub-state of MULTI is active at odd seconds.
int toggleMulti(EHStateItem_t* item) {
  if (item->isMultiEvent == 0) {
    item->computedState = item->currentState;
    return 1;
  }
  for (int k = 0; k < item->nrOfInstances; ++k) item->subStates[k].computedState = item->subStates[k].state;
  if (YRKCompareLabels(item->eventDef->label, "MULTI"))
    item->subStates[0].computedState = static_cast<int>(EHCurrentDateTime) % 2 == 1 ? EH_STATE_ACTIVE : EH_STATE_INACTIVE;
  return 1;
}

TEST_F(StatesTest, ComputedEvents) {
  define();
  EHGlobalEventSource = EH_SOURCE_COMPUTED;
  start(0);
  EXPECT_EQ(EHExecutionState, EH_STATE_ERROR);
  EXPECT_TRUE(logged("EventHandler: Error: Global event ID 30 not handled in computation")) << allLines();

  EHExecutionState = EH_STATE_UNDEFINED;
  EHRegisterComputeGlobal(orbitFromFifty);
  step(40);
  EXPECT_EQ(itemOf("O_ON")->currentState, EH_STATE_INACTIVE);
  step(50);
  EXPECT_EQ(itemOf("O_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("O_ON")->stateChanged, 1);

  // A computed count that reaches the multi-event count warns and drops the change.
  EventHandlerCleanup();
  EHGlobalEventSource = EH_SOURCE_FILE;
  EHPTBEventSource = EH_SOURCE_COMPUTED;
  define();
  EHPTBEventSource = EH_SOURCE_COMPUTED;
  EHRegisterComputePTB(toggleMulti);
  EventHandlerResetStates();
  start(0);
  const EHSubState_t& first = itemOf("M_ON")->subStates[0];
  for (int k = 1; k <= 18; ++k) step(k);
  EXPECT_EQ(first.count, 9);
  EXPECT_EQ(first.changed, 1);
  EXPECT_FALSE(logged("overflow"));
  step(19);
  EXPECT_EQ(first.count, 10);
  EXPECT_EQ(first.changed, 0);
  EXPECT_TRUE(logged("EventHandler: Warning: Event count overflow for event MULTI"));
}

TEST_F(StatesTest, DerivedEventsFollowTheirInputsInDependencyOrder) {
  define(
      "Derived_event: D_ON E_ON AND L_ON\n"
      "Derived_event: E_OFF NOT L_ON OR O_ON\n"
      "Derived_event: N_ON M_ON AND L_ON 2 3\n");
  CRComputeDerivedEvents = 1;
  ASSERT_EQ(EHErrorInDerivedEvents, 0);
  // D reads E, which the second record computes: that record moves first.
  ASSERT_EQ(EHNrOfDerivedEvents, 3);
  EXPECT_EQ(EHDerivedEventList[0]->targetItem, itemOf("E_ON"));
  EXPECT_EQ(EHDerivedEventList[1]->targetItem, itemOf("D_ON"));
  occur("D_ON", 5);  // ignored: a computed target takes no input occurrences
  occur("L_ON", 10);
  occur("M_ON", 20, 10);
  occur("M_ON", 20, 30);
  start(0);
  EXPECT_EQ(itemOf("E_ON")->currentState, EH_STATE_INACTIVE);
  step(5);
  EXPECT_EQ(itemOf("D_ON")->currentState, EH_STATE_INACTIVE);
  step(10);
  EXPECT_EQ(itemOf("E_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("D_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("D_ON")->stateChanged, 1);
  step(20);
  const EHStateItem_t* derived = itemOf("N_ON");
  EXPECT_EQ(derived->subStates[0].state, EH_STATE_INACTIVE);  // outside the range 2 to 3
  EXPECT_EQ(derived->subStates[1].state, EH_STATE_INACTIVE);
  EXPECT_EQ(derived->subStates[2].state, EH_STATE_ACTIVE);
}

// Derived events that depend on each other in a circle: the set-up ends and
// switches the derived events off (the configuration's cross-check reports it).
TEST_F(StatesTest, DerivedEventsInACircleEndTheSetUp) {
  define(
      "Derived_event: D_ON E_ON AND L_ON\n"
      "Derived_event: E_ON D_ON OR L_ON\n");
  EXPECT_EQ(EHErrorInDerivedEvents, 1);
  EXPECT_EQ(EHNrOfDerivedEvents, 2);
}

TEST_F(StatesTest, NextDateAndRestart) {
  define();
  EHInitTimeType = 1;
  occur("L_ON", 0, -1, 0);
  occur("D_ON", 35);
  start(0);
  EXPECT_EQ(EventHandlerGetNextDate(0, 10, 0), 30.0);
  EXPECT_EQ(EventHandlerGetNextDate(0, 10, 5), 30.0);
  step(30);
  step(40);
  EXPECT_EQ(EventHandlerGetNextDate(40, 10, 100), 100.0);
  EXPECT_EQ(itemOf("D_ON")->currentState, EH_STATE_ACTIVE);
  EHEventStartTime = 10;
  EventHandlerReset();
  EXPECT_EQ(EHExecutionState, EH_STATE_INITIALISED);
  EXPECT_EQ(EHCurrentDateTime, 10.0);
  EXPECT_EQ(itemOf("D_ON")->currentState, EH_STATE_INACTIVE);
  EXPECT_EQ(itemOf("L_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(EHInputEventIndex, 1);
}

}  // namespace
