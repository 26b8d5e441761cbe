/*
 * Loads resource definitions and checks which value applies at a given time. A value comes from
 * the default on the line, from dated rows, or from rows tied to event states. The tests follow
 * the order the reader needs: load the configuration, link it to experiments or events, reset,
 * then step the time and ask. The clock and the resource list are global, and the getter that
 * follows the steps is compared with the one that takes a time of its own.
 */
#include "ConfigReaderFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"

namespace {

using ResourceTest = ConfigReaderFixture;

// ConfigReaderTimeStep() takes no argument and works from the global time, so the time has to be
// set before the call. In the other order the resources would still follow the previous time.
void stepTo(const char* text) {
  CRCurrentDateTime = timeOf(text);
  ConfigReaderTimeStep();
}

TEST_F(ResourceTest, DefinitionsAndTheirRefusals) {
  // Each refused line is matched by a message below. Experiments are compared without regard to
  // case, so exp1 repeats EXP1, while the same resource for EXP2 is a definition of its own.
  load(
      "Resource: TOTAL_POWER 100 [W]\n"
      "Resource: TOTAL_POWER 200\n"
      "Resource: DOWNLINK_RATE EXP1 10\n"
      "Resource: DOWNLINK_RATE EXP2 10\n"
      "Resource: DOWNLINK_RATE exp1 20\n"
      "Resource: ACQUISITION_RATE MS EXP1 MOD\n"
      "Resource: ACQUISITION_RATE MODE EXP1 \"x\"\n"
      "Resource: MAX_MTL_SIZE 5 [W]\n"
      "Resource: MAX_OBCP_EXEC 3\n"
      "Resource: SSMM_DUMP_RATE EXP1 -4\n"
      "Resource: PM_SA_CELL_COUNT\n"
      "Resource: DOWNLINK_RATE EXP3 1 \"none.dat\" 100\n"
      "Resource: DOWNLINK_RATE EXP4 5 EVENT_A\n"
      "Resource: SSMM_DUMP_RATE EXP5 5 [W]\n");
  EXPECT_TRUE(logged("Error: Resource TOTAL_POWER already found"));
  EXPECT_TRUE(logged("Error: Resource DOWNLINK_RATE with same items already found"));
  EXPECT_TRUE(logged("Error: Not enough items defined for resource ACQUISITION_RATE"));
  EXPECT_TRUE(logged("Error: Invalid (non-label) item x"));
  EXPECT_TRUE(logged("Info: Invalid item defined for resource ACQUISITION_RATE"));
  EXPECT_TRUE(logged("Error: Value 5 shall not have any unit"));
  EXPECT_TRUE(logged("Error: Real value -4 not allowed to be negative"));
  EXPECT_TRUE(logged("Error: Invalid definition of resource PM_SA_CELL_COUNT"));
  EXPECT_TRUE(logged("Info: Missing default value or resource values"));
  // The column is refused although none.dat was never written, so the message does not depend on
  // the contents of the file.
  EXPECT_TRUE(logged("Error: Invalid data column 100"));
  EXPECT_TRUE(logged("Info: For resource DOWNLINK_RATE with data file none.dat"));
  EXPECT_TRUE(logged("Error: Resource DOWNLINK_RATE with event EVENT_A is missing a property"));
  EXPECT_TRUE(logged("Error: Unknown or incompatible unit W"));
  EXPECT_TRUE(logged("Info: Value 5 shall have unit bits/sec"));
  // The lines left are the first TOTAL_POWER, DOWNLINK_RATE for EXP1 and for EXP2, and
  // MAX_OBCP_EXEC. Refused lines leave no record behind.
  ASSERT_EQ(CRNrOfResources, 4);
  CRValue_t value{};
  EXPECT_EQ(CRGetResourceValue(CR_RES_MAX_OBCP_EXEC, nullptr, &value, nullptr), 1);
  // The type of the value depends on the resource: this count is held as unsigned, so the caller
  // has to read uintValue and not realValue.
  EXPECT_EQ(value.type, CR_VALUE_UNSIGNED);
  EXPECT_EQ(value.uintValue, 3u);
}

// The property label may also name one of the properties every event carries,
// though their ':' makes them no identifiers; as any other item they stay refused.
TEST_F(ResourceTest, PropertyLabelMayNameADefaultEventProperty) {
  const struct {
    // The words that follow the value 1 on the line: the event label first, then the property
    // label.
    const char* events;
    const char* refused;  // the item "Invalid identifier %s" names; nullptr when the line is kept
  } cases[] = {
      {"AOS ems:station", nullptr},
      {"AOS ems:spacecraft", nullptr},
      {"AOS ems:rtlt", nullptr},
      {"AOS EMS:RTLT", "EMS:RTLT"},  // as the event files write it, which their reader matches
      {"AOS ems:other", "ems:other"},
      {"AOS a:b", "a:b"},
      {"AOS ems:rtlt [s]", "ems:rtlt"},
      {"ems:rtlt AOS", "ems:rtlt"},
      {"AOS ems:rtlt ems:rtlt", "ems:rtlt"},
      {"ems:rtlt", "ems:rtlt"},  // the event label, with no property after it
  };
  for (const auto& c : cases) {
    // MAX_MTL_SIZE takes a plain number, so nothing but the words under test can cause a refusal.
    const std::string line = std::string("Resource: MAX_MTL_SIZE 1 ") + c.events + "\n";
    const int severity = load(line);
    if (c.refused == nullptr) {
      EXPECT_EQ(severity, YRK_SEVERITY_OK) << line << allLines();
      ASSERT_EQ(CRNrOfResources, 1) << line << allLines();
      EXPECT_STREQ(CRResource[0]->eventLabel, "AOS");
      // The first four characters are "AOS ", so the rest of the text is the property label as it
      // must be stored.
      EXPECT_STREQ(CRResource[0]->propertyLabel, std::string(c.events).substr(4).c_str());
    } else {
      // The whole line is dropped, not just the bad label, so no resource with half an event
      // definition remains.
      EXPECT_EQ(CRNrOfResources, 0) << line;
      EXPECT_TRUE(logged(std::string("Error: Invalid identifier ") + c.refused)) << line << allLines();
      EXPECT_TRUE(logged("Keyword Resource expects")) << line << allLines();
    }
  }
}

TEST_F(ResourceTest, DatedEntriesFollowTheSimulatedTime) {
  // The second and third rows share a time on purpose: equal dates are allowed and the later row
  // decides.
  write("rate.dat", "2031-001T10:00:00Z 1 [Kbits/sec]\n2031-001T12:00:00Z 2\n2031-001T12:00:00Z 3\n");
  load("Resource: DOWNLINK_RATE EXP1 100 [Kbits/sec] \"rate.dat\"\n");
  ASSERT_EQ(CRNrOfResources, 1) << allLines();
  CRResource_t* resource = CRResource[0];
  EXPECT_EQ(resource->entry[1]->value.realValue, 2048.0);  // unit-less values take the default's factor
  ASSERT_EQ(loadDescription("Experiment: EXP1\n"), YRK_SEVERITY_OK) << allLines();
  const void* owner = DRGetExperimentL("EXP1");
  // The resource is tied to the experiment by the address of its record. The test sets it by hand,
  // since no cross-check runs here, and it has to be done before the values are asked for.
  resource->owner = owner;
  ConfigReaderReset();
  CRValue_t value{};
  int changed = -1;
  stepTo("2031-001T09:59:00Z");
  EXPECT_EQ(CRGetResourceValue(CR_RES_DOWNLINK_RATE, owner, &value, &changed), 1);
  EXPECT_EQ(value.realValue, 102400.0);  // the default while no entry applies
  // A resource with an owner is not found for a null owner, so the call gives 0.
  EXPECT_EQ(CRGetResourceValue(CR_RES_DOWNLINK_RATE, nullptr, &value, &changed), 0);
  // An entry applies from its own time on, that instant included: 1 Kbits/sec is 1024 bits/sec.
  stepTo("2031-001T10:00:00Z");
  EXPECT_EQ(CRDataRateResUpdated, 1);
  CRGetResourceValue(CR_RES_DOWNLINK_RATE, owner, &value, &changed);
  EXPECT_EQ(value.realValue, 1024.0);
  EXPECT_EQ(changed, 1);
  // The same entry still applies an hour later, so the change marks are set only in the step where
  // the value moves and are cleared by the next one.
  stepTo("2031-001T11:00:00Z");
  CRGetResourceValue(CR_RES_DOWNLINK_RATE, owner, &value, &changed);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(CRDataRateResUpdated, 0);
  stepTo("2031-001T12:00:00Z");
  CRGetResourceValue(CR_RES_DOWNLINK_RATE, owner, &value, &changed);
  // Two rows start at 12:00, and the one with 3 wins: 3 times 1024 is 3072.
  EXPECT_EQ(value.realValue, 3072.0);
  EXPECT_EQ(changed, 1);
  // This getter looks at the given time and not at the current step, which is already at 12:00.
  EXPECT_EQ(CRGetResourceValueAtTime(CR_RES_DOWNLINK_RATE, owner, &value, timeOf("2031-001T11:00:00Z")), 1);
  EXPECT_EQ(value.realValue, 1024.0);
  // Before the first entry this getter gives 0, whereas CRGetResourceValue answered with the
  // default.
  EXPECT_EQ(CRGetResourceValueAtTime(CR_RES_DOWNLINK_RATE, owner, &value, timeOf("2031-001T09:00:00Z")), 0);
  // Both outputs may be null when the caller just wants to know whether there is a value.
  EXPECT_EQ(CRGetResourceValue(CR_RES_DOWNLINK_RATE, owner, nullptr, nullptr), 1);
}

TEST_F(ResourceTest, DataRowErrors) {
  // A lone C or c starts a comment, but CX is read as an event name. The first real row is a date,
  // which settles the kind of all the rows after it.
  write("rows.dat",
        "C comment line\n"
        "c x\n"
        "2031-001T10:00:00Z 5\n"
        "EVENT_ON 6\n"
        "2031-001T09:00:00Z 7\n"
        "CX 1\n"
        "\"quoted\" 1\n"
        "2031-001T11:00:00Z 1 [sec]\n");
  load("Resource: TOTAL_POWER \"rows.dat\"\n");
  EXPECT_TRUE(logged("Error: Incompatible resource event entry EVENT_ON"));
  EXPECT_TRUE(logged("Info: Date and event entries can not be merged"));
  EXPECT_TRUE(logged("Error: Resource date 2031-001T09:00:00Z before previous date"));
  EXPECT_TRUE(logged("Error: Incompatible resource event entry CX"));
  EXPECT_TRUE(logged("Error: Invalid (non-label) item quoted"));
  EXPECT_TRUE(logged("Error: Unknown or incompatible unit sec"));
  // Bad rows are left out one by one and the resource stays, with the single entry of 10:00.
  ASSERT_EQ(CRNrOfResources, 1);
  EXPECT_EQ(CRResource[0]->nrOfEntries, 1);
}

TEST_F(ResourceTest, EventEntriesFollowEventStates) {
  // The line has no default, so each value below must come from one of these two states.
  write("states.dat", "ECL_ON 100\nECL_OFF 300\n");
  load("Resource: TOTAL_POWER \"states.dat\"\n");
  ASSERT_EQ(CRNrOfResources, 1) << allLines();
  ASSERT_EQ(defineEvents(eventLine(1, "ECL")), EH_STATE_UNDEFINED) << allLines();
  // Off at the start, on from 50 s to 80 s.
  ASSERT_EQ(loadEvents("Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\nInit_value: ECL_OFF\n"
                       "00:00:50 ECL_ON\n00:01:20 ECL_OFF\n"),
            EH_STATE_INITIALISED)
      << allLines();
  int state = -1;
  EHStateItem_s* item = EventHandlerGetEventState("ECL_ON", "", "", &state);
  // The cross-check links the entries to the event states, so it can run only after the events are
  // loaded. Both rows share one state item and differ in the state code they wait for.
  ASSERT_EQ(ConfigReaderCrossCheck(0, 1), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(CRResource[0]->entry[0]->eventStateItem, item);
  EXPECT_EQ(CRResource[0]->entry[1]->stateCode, EH_STATE_INACTIVE);
  ConfigReaderReset();
  // The state is set by hand and marked as unchanged. The first step after the reset must still
  // report a change, because no value was taken before it.
  item->currentState = EH_STATE_INACTIVE;
  item->stateChanged = 0;
  ConfigReaderTimeStep();
  CRValue_t value{};
  int changed = -1;
  EXPECT_EQ(CRGetResourceValue(CR_RES_TOTAL_POWER, nullptr, &value, &changed), 1);
  EXPECT_EQ(value.realValue, 300.0);
  EXPECT_EQ(changed, 1);
  ConfigReaderTimeStep();
  CRGetResourceValue(CR_RES_TOTAL_POWER, nullptr, &value, &changed);
  EXPECT_EQ(changed, 0);
  item->currentState = EH_STATE_ACTIVE;
  ConfigReaderTimeStep();
  CRGetResourceValue(CR_RES_TOTAL_POWER, nullptr, &value, &changed);
  EXPECT_EQ(value.realValue, 100.0);
  EXPECT_EQ(changed, 1);
  // Times at which the plugin asks are absolute; occurrences are relative to the reference date.
  const double reference = EHEventRefDate;
  // Second 60 lies between the switch on at 50 and the switch off at 80, which gives 100. Second
  // 90 is past it, and second 10 is covered by the initial ECL_OFF, so both give 300.
  EXPECT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, reference + 60), 1);
  EXPECT_EQ(value.realValue, 100.0);
  EXPECT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, reference + 90), 1);
  EXPECT_EQ(value.realValue, 300.0);
  EXPECT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, reference + 10), 1);
  EXPECT_EQ(value.realValue, 300.0);
}

// The entries of an event-driven resource come from the event file, as dated
// entries; a new event file replaces them. What the resource followed in the
// old list does not carry over to the new one.
TEST_F(ResourceTest, ResettingEventResourcesStartsThemOver) {
  write("sizes.dat", "2031-001T10:00:00Z 4\n");
  // The first resource takes its entries from the property rate of the event STATION and has 5 as
  // default. The second is there to show that file entries survive.
  load("Resource: TOTAL_POWER 5 STATION rate\nResource: MAX_MTL_SIZE \"sizes.dat\"\n");
  ASSERT_EQ(CRNrOfResources, 2) << allLines();
  CRResource_t* resource = CRResource[0];
  ASSERT_EQ(resource->eventPropertyDefined, 1);
  // Stands in for the reading of an event file. Entries have to be added in order of time.
  auto addEntry = [&](const char* when, double value) {
    CRResourceEntry_t* entry = CRNewRecord(resource->entry, resource->nrOfEntries);
    entry->kind = CR_ENTRY_DATED;
    entry->date = timeOf(when);
    entry->value.type = CR_VALUE_REAL;
    entry->value.realValue = value;
  };
  addEntry("2031-001T10:00:00Z", 1);
  addEntry("2031-001T11:00:00Z", 2);
  addEntry("2031-001T12:00:00Z", 3);
  ConfigReaderReset();
  stepTo("2031-001T12:30:00Z");
  // The index now points at the third entry. If the reset left it at 2, it would lie outside the
  // new list, which has one entry.
  ASSERT_EQ(resource->currentIndex, 2);

  EXPECT_EQ(ConfigReaderResetEventResources(), 2);
  EXPECT_EQ(resource->nrOfEntries, 0);
  EXPECT_EQ(CRResource[1]->nrOfEntries, 1);  // a resource without event keeps its entries
  addEntry("2031-001T10:00:00Z", 7);
  stepTo("2031-001T12:45:00Z");
  CRValue_t value{};
  int changed = -1;
  EXPECT_EQ(CRGetResourceValue(CR_RES_TOTAL_POWER, nullptr, &value, &changed), 1);
  EXPECT_EQ(value.realValue, 7.0);
  EXPECT_EQ(changed, 1);  // a value of the new list
  EXPECT_EQ(resource->currentIndex, 0);
}

TEST_F(ResourceTest, EventEntryWithoutApplicableStateGivesNoValue) {
  // There is no row for ECL_OFF and no default, so while the event is off nothing applies.
  write("states.dat", "ECL_ON 100\n");
  load("Resource: TOTAL_POWER \"states.dat\"\n");
  ASSERT_EQ(defineEvents(eventLine(1, "ECL")), EH_STATE_UNDEFINED) << allLines();
  ASSERT_EQ(loadEvents("Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
                       "00:00:50 ECL_ON\n00:01:20 ECL_OFF\n"),
            EH_STATE_INITIALISED)
      << allLines();
  ConfigReaderCrossCheck(0, 1);
  // The sevens show whether the call writes. It gives 0 at second 90 and leaves the value alone,
  // so callers must look at the result before they use the value.
  CRValue_t value{7, 7, 7u, 7, 7.0};
  EXPECT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, EHEventRefDate + 90), 0);
  EXPECT_EQ(value.realValue, 7.0);
  EXPECT_EQ(CRGetResourceValueAtTime(CR_RES_TOTAL_POWER, nullptr, &value, EHEventRefDate + 60), 1);
}

}  // namespace
