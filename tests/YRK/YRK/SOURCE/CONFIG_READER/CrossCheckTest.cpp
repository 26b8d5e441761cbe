/*
 * Exercises the check that runs after a configuration has been read, when the names in it are
 * matched against the experiment descriptions and event definitions that other readers hold. A
 * test puts its inputs in place first: descriptions, event definition lines, a configuration text
 * and, for orbits, event occurrences. It then runs the cross-check and looks at the returned
 * severity, the captured messages and the global tables that the readers fill. The last tests need
 * no cross-check, because planning periods are already validated while the configuration is being
 * read. The tables are process-wide state, so the order of loading, checking and cleaning up
 * within a test matters.
 */
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "ConfigReaderFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventLookups.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLookupsRegistration.h"

namespace {

// Gathers event definitions as text and hands them to the event handler only when a cross-check or
// an event file needs them, so a test may add events before or after it loads its configuration.
class CrossCheckTest : public ConfigReaderFixture {
 protected:
  // Cross-checks, with the events added so far loaded by the event handler first.
  int crossCheck(int descriptions, int events) {
    // The definitions are loaded before the log is cleared, so messages from reading the
    // definitions or the configuration are gone and logged() afterwards sees only what the
    // cross-check itself published. Messages of the reading step must be tested before this call.
    loadDefinitions();
    logger.clear();
    return ConfigReaderCrossCheck(descriptions, events);
  }
  // Adds an event (see eventLine) to the definitions the next cross-check loads.
  void event(const std::string& name, const std::string& type = "GLOBAL", int multiEvents = 0) {
    // Ids count up from 1 in the order of the calls. Lines added through eventDefinition() carry
    // their own id and leave lastId alone, so a test that mixes both picks ids that do not meet,
    // such as 3 and 4 after two calls of event().
    definitions += eventLine(++lastId, name, type, multiEvents);
    defined = false;
  }
  // Takes a complete definition line, newline included, for events that eventLine() cannot
  // express, such as momentary ones or ones with properties.
  void eventDefinition(const std::string& line) {
    definitions += line;
    defined = false;
  }
  // Does nothing when no event was added or when the handler already holds the current text. The
  // second case matters because defineEvents() cleans the handler up first, and a reload would
  // throw away occurrences that pericentres() has loaded.
  void loadDefinitions() {
    if (definitions.empty() || defined) return;
    // Definitions alone leave the handler in the undefined state; the initialised state is reached
    // only once occurrences are loaded too.
    EXPECT_EQ(defineEvents(definitions), EH_STATE_UNDEFINED) << allLines();
    defined = true;
  }
  // A momentary pericentre PERI_ON and its occurrences at the given seconds
  // after 01-Jan-2031 with the given counts.
  static std::string pericentre() { return "90 PERI PERI_ON - PERS - FALSE - 0 FIXED MOMENTARY INACTIVE\n"; }
  // The definitions go in first because the occurrences refer to the label PERI_ON, so the test
  // must have added pericentre() beforehand. The cross-check that follows then finds them loaded
  // and keeps the occurrences.
  int pericentres(std::initializer_list<std::pair<int, int>> secondsAndCounts) {
    loadDefinitions();
    // The header spans one day, so the seconds given should stay below 86400.
    std::string text = "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n";
    for (const auto& p : secondsAndCounts) {
      char line[64];
      // Splits the seconds into a clock time: 4000 gives 4000 / 3600 = 1 hour, 66 % 60 = 6 minutes
      // and 4000 % 60 = 40 seconds, written as 01:06:40.
      std::snprintf(line, sizeof line, "%02d:%02d:%02d PERI_ON (COUNT = %d)\n", p.first / 3600, p.first / 60 % 60,
                    p.first % 60, p.second);
      text += line;
    }
    return loadEvents(text);
  }
  // Forgets the gathered text only; the handler keeps its events until a new event is added and
  // the next load replaces them.
  void clearEvents() {
    definitions.clear();
    lastId = 0;
  }

  // Grows with each added event and is always handed over as a whole, not as an increment.
  std::string definitions;
  // True once the handler has loaded the text, and reset whenever a line is added.
  bool defined = false;
  int lastId = 0;
};

// The configuration names owners that the description lacks (EXP2, EXP7, EXP8, EXP9, NOPE, MOD,
// BUS9) next to ones it has, and each wrong one must be reported without stopping the check of the
// lines after it.
TEST_F(CrossCheckTest, ResourcesResolveTheirOwners) {
  ASSERT_EQ(loadDescription("Experiment: EXP1\n"
                            "  Dataflow: TO SSMM\n"
                            "  Nr_of_modes: 1\n"
                            "  Mode: MODE_A\n"
                            "Experiment: EXP3\n"
                            "  Dataflow: TO_DS SSMM STORE3\n"
                            "  Nr_of_actions: 1\n"
                            "  Action: ACT\n"
                            "Experiment: SSMM\n"
                            "  Data_store: STORE3 [EXP3] 10 [Mbytes] 0 [bytes]\n"),
            YRK_SEVERITY_OK)
      << allLines();
  const void* mode = DRGetModeL("EXP1", "MODE_A");
  ASSERT_NE(mode, nullptr);
  // The expected messages quote line numbers counted from 1 in this text, so inserting a line here
  // shifts the numbers for those below it.
  load(
      "Resource: DOWNLINK_RATE MODE EXP1 MODE_A 10\n"
      "Resource: DOWNLINK_RATE EXP2 10\n"
      "Resource: SSMM_DUMP_RATE EXP3 10\n"
      "Resource: ACQUISITION_RATE ACTION EXP3 NOPE 10\n"
      "Resource: ACQUISITION_RATE MS EXP3 MOD STATE 10\n"
      "Output_format: POWER EXP9 Watts\n"
      "Output_format: BUS_RATE BUS9 bits/sec\n"
      "Do_not_expand_exps: EXP8\n"
      "Resources_report: POWER_TOTAL \"Total\" (EXP1 EXP7)\n");
  EXPECT_EQ(crossCheck(1, 0), YRK_SEVERITY_ERROR);
  // The owner is resolved to the mode itself, not to its experiment, even though the same resource
  // also draws the downlink error below.
  EXPECT_EQ(CRResource[0]->owner, mode);
  EXPECT_TRUE(logged("Error: Item EXP1 is not a valid downlink experiment"));
  // Checked once the file is read, a resource's Error names its Resource line.
  EXPECT_TRUE(logged("Error: Invalid experiment item EXP2 for resource DOWNLINK_RATE (resource DOWNLINK_RATE in "
                     "file yrk.cfg at line 2)"))
      << allLines();
  EXPECT_TRUE(logged("Error: Item EXP3 has no local memory for SSMM dump (resource SSMM_DUMP_RATE in file yrk.cfg at "
                     "line 3)"));
  EXPECT_TRUE(logged("Error: Invalid action item NOPE for resource ACQUISITION_RATE (resource ACQUISITION_RATE in "
                     "file yrk.cfg at line 4)"));
  EXPECT_TRUE(logged("Error: Invalid module item MOD for resource ACQUISITION_RATE (resource ACQUISITION_RATE in "
                     "file yrk.cfg at line 5)"));
  EXPECT_TRUE(
      logged("Error: Invalid experiment EXP9 for output format (output format POWER in file yrk.cfg at line 6)"))
      << allLines();
  EXPECT_TRUE(logged("Error: Invalid data bus BUS9 for output format (output format BUS_RATE in file yrk.cfg at line "
                     "7)"));
  EXPECT_TRUE(logged("   Info: For output format with value type BUS_RATE"));
  // A setting given once names its keyword's line.
  EXPECT_TRUE(logged("Error: Invalid do not expand experiment EXP8 (keyword Do_not_expand_exps in file yrk.cfg at "
                     "line 8)"));
  EXPECT_TRUE(logged("Error: Invalid experiment item EXP7 for resource report Total (resource report Total in file "
                     "yrk.cfg at line 9)"));
  // The unknown EXP7 is dropped from the report's list, which keeps EXP1 and is closed by a null
  // entry.
  EXPECT_EQ(CRResourceReportList[0]->experiment[0], DRGetExperimentL("EXP1"));
  EXPECT_EQ(CRResourceReportList[0]->experiment[1], nullptr);
  // A global resource matches any owner; a mode resource only its mode.
  CRValue_t value{};
  // The result is 1 when a value is found and 0 when not. Asking for the experiment that contains
  // the mode finds nothing, since the resource belongs to the mode alone.
  EXPECT_EQ(CRGetResourceValue(CR_RES_DOWNLINK_RATE, DRGetExperimentL("EXP1"), &value, nullptr), 0);
  EXPECT_EQ(CRGetResourceValue(CR_RES_DOWNLINK_RATE, mode, &value, nullptr), 1);
}

// EXP2 is in no description and would normally be an error, but here the selection keeps only
// EXP1, so the entries of EXP2 are removed without a message and the severity stays OK. The
// selection has to be made before the cross-check.
TEST_F(CrossCheckTest, ExcludedExperimentsLoseTheirResourcesSilently) {
  load("Resource: DOWNLINK_RATE EXP2 10\nResource: TOTAL_POWER 5\nOutput_format: POWER EXP2 W\n");
  ASSERT_EQ(CRGetInclExclExps("+EXP1"), 1);
  EXPECT_EQ(crossCheck(1, 0), YRK_SEVERITY_OK) << allLines();
  // TOTAL_POWER has no owner and therefore survives the selection.
  EXPECT_EQ(CRNrOfResources, 1);
  EXPECT_EQ(CRNrOfOutputFormats, 0);
  // Removing the last output format also leaves the table pointer null, so code that walks it must
  // go by the count.
  EXPECT_EQ(CROutputFormat, nullptr);
}

// Each derived event breaks one rule: D1_ON and D2_ON refer to each other, D1_OFF refers to
// itself, Y_ON cannot be resolved by its label, E is not a PTB event, and G_ON has the same event
// on both sides.
TEST_F(CrossCheckTest, DerivedEventsAndRecursion) {
  event("D1", "PTB");
  event("D2", "PTB");
  event("E");
  event("F");
  event("Y", "YRK");
  event("G", "PTB");
  load(
      "Derived_event: D1_ON D2_ON AND E_ON\n"
      "Derived_event: D2_ON D1_ON OR F_ON\n"
      "Derived_event: D1_OFF D1_OFF AND F_ON\n"
      "Derived_event: D2_OFF Y_ON AND E_ON\n"
      "Derived_event: E_OFF E_ON AND F_ON\n"
      "Derived_event: G_ON E_ON AND E_ON\n");
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Error: Recursion found in derived event D1_ON"));
  // The cycle is reported once, at the first derived event that runs into it, and not again for
  // its other member.
  EXPECT_FALSE(logged("Recursion found in derived event D2_ON"));
  EXPECT_TRUE(logged("Error: Left event D1_OFF same as derived event (derived event D1_OFF in file yrk.cfg at line "
                     "3)"))
      << allLines();
  // A YRK event has state items only per experiment and item: its label alone names none.
  EXPECT_TRUE(logged("Error: Invalid left event Y_ON in derived event D2_OFF"));
  EXPECT_TRUE(logged("Error: Derived event E_OFF not a PTB event"));
  EXPECT_TRUE(logged("Error: Right event E_ON same as left event E_ON"));
}

// Each derived event depends on the next two: no cycle, but every path of the
// chain is a different route to its end, so a search without memory never ends.
TEST_F(CrossCheckTest, LongChainsOfDerivedEventsAreCheckedOnce) {
  // The number of routes from D0 to the plain events grows like the Fibonacci numbers: 2 from D63,
  // 3 from D62, 5 from D61 and about 2.8e13 from D0. A search that revisits events would not
  // finish in any useful time, so a hanging test is the sign of a failure here.
  const int count = 64;
  for (int i = 0; i < count; ++i) event("D" + std::to_string(i), "PTB");
  event("A");
  event("B");
  // The chain ends on the plain events A and B, or closes back onto D0.
  auto chain = [&](const std::string& lastLeft) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      // For i = 62 this gives D63 and B, and for i = 63 it gives lastLeft and B, so only the last
      // event's left side differs between the two chains.
      const std::string left = i + 1 < count ? "D" + std::to_string(i + 1) : lastLeft;
      const std::string right = i + 2 < count ? "D" + std::to_string(i + 2) : "B";
      text += "Derived_event: D" + std::to_string(i) + "_ON " + left + "_ON OR " + right + "_ON\n";
    }
    return text;
  };
  load(chain("A"));
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_OK) << allLines();
  // Only D63 changes, from A to D0, which turns the whole chain into one long cycle. The event
  // definitions stay loaded from the first check.
  load(chain("D0"));
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Error: Recursion found in derived event D0_ON")) << allLines();
}

// Puts event labels of differing kinds into the settings that accept them, so that each setting's
// own restriction shows: momentary, multi-event, unknown, or wrong property. Messages quote line
// numbers of the configuration text, so its order is part of the test.
TEST_F(CrossCheckTest, EventLabelsAreChecked) {
  event("POINT");
  event("MULTI", "PTB", 3);
  eventDefinition("3 MOM MOM_ON - MOMS - FALSE - 0 GLOBAL MOMENTARY INACTIVE\n");
  // The rate is carried on activation (AOS), the name on both states.
  eventDefinition(
      "4 STATION AOS LOS STAS STAE FALSE - 0 GLOBAL CONTINUOUS INACTIVE - - 2 rate VALUE 1 START name LABEL - BOTH\n");
  load(
      "Pointing_event: POINT\n"
      "Resolve_to_event: POINT\n"
      "Related_events: MOM POINT\n"
      "Related_events: POINT NOWHERE\n"
      "Output_events: POINT NOWHERE\n"
      "SoP_event: MULTI_ON\n"
      "Latency_EoP_event: NOWHERE\n"
      "PTR_resolve: COMMS MULTI_ON POINT_ON\n"
      "PTR_inertialise_event: OBJ POINT_OFF\n"
      "Resource: TOTAL_POWER 1 LOS rate\n"
      "Resource: MAX_MTL_SIZE 1 AOS ems:rtlt\n"
      "Resource: MAX_MTL_RATE 1 AOS name\n"
      "Resource: MAX_OBCP_EXEC 1 LOS other\n");
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_ERROR);
  // POINT is a plain continuous event, so its uses as pointing and resolve event pass without a
  // message.
  EXPECT_FALSE(logged("Invalid pointing event"));
  EXPECT_FALSE(logged("Resolve to event POINT may not be"));
  EXPECT_TRUE(logged("Error: Base event MOM may not be MOMENTARY"));
  EXPECT_TRUE(logged("Error: Invalid contained event NOWHERE"));
  EXPECT_TRUE(logged("   Info: For related events definition"));
  EXPECT_TRUE(logged("Error: Invalid output event NOWHERE (keyword Output_events in file yrk.cfg at line 5)"))
      << allLines();
  // Of the pair, the one given names the line.
  EXPECT_TRUE(logged("Error: Either Start Of Pass (SoP_event) or End of Pass (EoP_event) event missing (keyword "
                     "SoP_event in file yrk.cfg at line 6)"));
  EXPECT_TRUE(logged("Error: Invalid Pass SoP event MULTI_ON (keyword SoP_event in file yrk.cfg at line 6)"));
  EXPECT_TRUE(logged("   Info: Pass SoP event may not be a multi-event"));
  EXPECT_TRUE(logged("Error: Invalid latency EoP event NOWHERE (keyword Latency_EoP_event in file yrk.cfg at line 7)"));
  EXPECT_TRUE(logged("Error: Invalid first COMMS resolve event MULTI_ON (PTR resolve COMMS in file yrk.cfg at line "
                     "8)"));
  // In the pair MULTI_ON POINT_ON only the first is refused, which shows that the two are checked
  // separately.
  EXPECT_FALSE(logged("Invalid second COMMS"));
  // The label POINT_OFF resolves to the inactive state of POINT, not just to the event.
  EXPECT_EQ(ConfigReaderGetObjectEventDef("OBJ")->stateCode, EH_STATE_INACTIVE);
  // The resource asks for rate at LOS, but the property is declared for the start of the event
  // only, that is for AOS.
  EXPECT_TRUE(logged("Error: Invalid event state for event property rate, defined for resource TOTAL_POWER"));
  // A default property needs no declaration: the line is kept and the check lets it pass.
  const CRResource_t* rtlt = nullptr;
  for (int r = 0; r < CRNrOfResources; ++r)
    if (CRResource[r]->name == CR_RES_MAX_MTL_SIZE) rtlt = CRResource[r];
  ASSERT_NE(rtlt, nullptr) << allLines();
  EXPECT_EQ(rtlt->eventPropertyDefined, 1);
  EXPECT_STREQ(rtlt->eventLabel, "AOS");
  EXPECT_STREQ(rtlt->propertyLabel, "ems:rtlt");
  EXPECT_FALSE(logged("ems:rtlt")) << allLines();
  // The property name is declared for both states, so the state is fine here; it is refused
  // because its type is LABEL and not VALUE.
  EXPECT_TRUE(logged("Error: Invalid event property type LABEL for property name, defined for resource MAX_MTL_RATE"));
  EXPECT_TRUE(logged("Error: Invalid event property other defined for resource MAX_OBCP_EXEC (resource MAX_OBCP_EXEC "
                     "in file yrk.cfg at line 13)"))
      << allLines();
}

// The event that pointing requests resolve to must be neither the engine's
// own kind of event nor a PTB event, whether named by a state or by the event.
TEST_F(CrossCheckTest, ResolveToEventKinds) {
  // A null message marks a label that must pass with severity OK.
  const struct {
    const char* label;
    const char* type;
    const char* message;
  } cases[] = {
      {"PLAIN", "GLOBAL", nullptr},
      {"PLAIN_ON", "GLOBAL", nullptr},
      // A YRK event's label alone names no state item.
      {"OWN_ON", "YRK", "Error: Invalid resolve to event state OWN_ON"},
      {"PTB_OFF", "PTB", "Error: Resolve to event PTB_OFF may not be a PTB event"},
      {"PTB", "PTB", "Error: Resolve to event PTB may not be a PTB event"},
  };
  for (const auto& c : cases) {
    // Starts each round with a single event, so an event from an earlier round cannot satisfy a
    // label of this one.
    clearEvents();
    const std::string label = c.label;
    // The event name is the label up to its underscore: PLAIN_ON gives PLAIN. A label without one,
    // such as PTB, is used whole, because find() then returns npos.
    event(label.substr(0, label.find('_')), c.type);
    load("Resolve_to_event: " + label + "\n");
    EXPECT_EQ(crossCheck(0, 1), c.message != nullptr ? YRK_SEVERITY_ERROR : YRK_SEVERITY_OK) << label << allLines();
    if (c.message != nullptr) {
      EXPECT_TRUE(logged(c.message)) << label << allLines();
    }
  }
}

TEST_F(CrossCheckTest, OrbitTableFromPericentreEvents) {
  eventDefinition(pericentre());
  // A row holds a CP number, its MTP number, and its first and last orbit. Here CP 1 is orbit 5
  // and CP 2 is orbit 6, both within MTP 1.
  write("periods.dat", "1 1 5 5\n2 1 6 6\n");
  load(
      "Orbit_numbering: PERI_ON PERI_ON -00:10:00\n"
      "Planning_periods: 2031-001T00:00:00Z 1.00:00:00 2 \"periods.dat\"\n");
  ASSERT_EQ(pericentres({{1000, 5}, {2000, 6}, {3000, 7}, {4000, 8}}), EH_STATE_INITIALISED) << allLines();
  const double reference = EHEventRefDate;
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_OK) << allLines();
  // An orbit ends where the next begins, so four pericentres make three orbits, and the last
  // pericentre only closes orbit 7.
  ASSERT_EQ(CRNrOfOrbits, 3);
  EXPECT_EQ(CRFirstOrbit, 5);
  // The configured offset of -00:10:00 starts an orbit 600 s before its pericentre: orbit 5 runs
  // from 400 s to just before 1400 s. Its end is kept one millisecond short of the next start.
  EXPECT_EQ(CRGetOrbitStartDate(5), reference + 1000 - 600);
  EXPECT_EQ(CRGetOrbitPeriDate(6), reference + 2000);
  EXPECT_EQ(CRGetOrbitEndDate(5), reference + 2000 - 600 - 0.001);
  EXPECT_EQ(CRGetOrbitNumber(reference + 2000 - 600), 6);  // an orbit's end belongs to the next one
  // The time 900 s lies in orbit 5, hence MTP 1; the next one, 1900 s, lies in orbit 6, hence CP
  // 2.
  EXPECT_EQ(CRGetMTPNumber(reference + 1500 - 600), 1);
  EXPECT_EQ(CRGetCPNumber(reference + 2500 - 600), 2);
  EXPECT_EQ(CRGetMTPStartOrbit(1), 5);
  EXPECT_EQ(CRGetMTPEndOrbit(1), 6);
  // With 2 CPs per MTP, MTP 2 begins at CP (2 - 1) * 2 + 1 = 3, although the periods file stops at
  // CP 2.
  EXPECT_EQ(CRGetCPStartNumber(2), 3);
  EXPECT_EQ(CRGetCPEndNumber(2), 4);
  // By elapsed time alone, 2500 s would fall in the first one-day MTP, so the answer 2 comes from
  // the orbit and not from the clock.
  EXPECT_EQ(CRGetMTPNumber(reference + 2500), 2);  // orbit 7 lies beyond the periods file
}

TEST_F(CrossCheckTest, OrbitTableErrors) {
  eventDefinition(pericentre());
  event("APO");
  load("Orbit_numbering: PERI_ON APO_ON\n");
  // The definitions are known but no occurrences have been loaded, so both labels resolve and
  // there is still nothing to build orbits from.
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Error: No orbit definitions found"));
  EXPECT_TRUE(logged("   Info: Missing orbit events in EVF input file"));
  ConfigReaderCleanup();
  load("Orbit_numbering: PERI_ON PERI_ON -00:01:00\n");
  // The counts jump from 6 to 8. The table stops at the gap with two orbits, where four
  // consecutive pericentres would give three.
  ASSERT_EQ(pericentres({{100, 5}, {200, 6}, {300, 8}, {400, 9}}), EH_STATE_INITIALISED) << allLines();
  crossCheck(0, 1);
  EXPECT_EQ(CRNrOfOrbits, 2);
  EXPECT_TRUE(logged("Error: Inconsistent pericenter event count"));
  EXPECT_TRUE(logged("   Info: For pericenter event in EVF with count 8"));
  ConfigReaderCleanup();
  load("Orbit_numbering: PERI_ON NOWHERE\n");
  crossCheck(0, 1);
  EXPECT_TRUE(logged("Error: Invalid orbit start event state NOWHERE"));
  // An unknown label is reported for itself only, without a second message about the missing
  // orbits that follow from it.
  EXPECT_FALSE(logged("No orbit definitions found"));
}

// A program that links this reader without the event handler's lookups finds
// no event: each event label of the configuration is reported as unknown and no
// orbit is built, where the same configuration passes once they are registered.
TEST_F(CrossCheckTest, WithoutTheEventLookupsEveryEventLabelIsReported) {
  eventDefinition(pericentre());
  event("POINT");
  event("D", "PTB");
  // The property rate is declared for both states, so the resource that reads it at PASS_ON passes
  // once the lookups are back.
  eventDefinition("50 PASS PASS_ON PASS_OFF PASS PASE FALSE - 0 GLOBAL CONTINUOUS INACTIVE - - 1 rate VALUE 1 BOTH\n");
  write("states.dat", "POINT_ON 100\n");
  load(
      "Pointing_event: POINT\n"
      "Resolve_to_event: POINT\n"
      "Related_events: PASS POINT\n"
      "Output_events: POINT\n"
      "SoP_event: PASS_ON\n"
      "EoP_event: PASS_OFF\n"
      "Latency_EoP_event: PASS_OFF\n"
      "PTR_resolve: COMMS POINT_ON PASS_ON\n"
      "PTR_inertialise_event: OBJ POINT_OFF\n"
      "Derived_event: D_ON POINT_ON AND PASS_ON\n"
      "Orbit_numbering: PERI_ON PERI_ON -00:10:00\n"
      "Resource: TOTAL_POWER \"states.dat\"\n"
      "Resource: MAX_MTL_SIZE 1 PASS_ON rate\n");
  // Makes sure both resources were read, since the entries of the first are dereferenced further
  // down.
  ASSERT_EQ(CRNrOfResources, 2) << allLines();
  ASSERT_EQ(pericentres({{1000, 5}, {2000, 6}, {3000, 7}}), EH_STATE_INITIALISED) << allLines();
  // Registers an empty set of lookups in place of the handler's own. The registration is global,
  // so it is restored right after the check, and the result is kept in a variable so that no
  // assertion stands between the two calls.
  CRRegisterEventLookups({});
  const int unregistered = crossCheck(0, 1);
  EHRegisterLookups();
  EXPECT_EQ(unregistered, YRK_SEVERITY_ERROR);
  for (const char* message : {
           "Error: Invalid pointing event POINT",
           "Error: Invalid resolve to event state POINT",
           "Error: Invalid base event PASS",
           "Error: Invalid output event POINT",
           "Error: Invalid Pass SoP event PASS_ON",
           "Error: Invalid Pass EoP event PASS_OFF",
           "Error: Invalid latency EoP event PASS_OFF",
           "Error: Invalid first COMMS resolve event POINT_ON",
           "Error: Invalid inertialise event POINT_OFF for object OBJ",
           "Error: Invalid derived event D_ON",
           "Error: Invalid pericenter event state PERI_ON",
           "Error: Invalid orbit start event state PERI_ON",
           "Error: Invalid event POINT_ON defined for resource TOTAL_POWER",
           "Error: Invalid event PASS_ON defined for resource MAX_MTL_SIZE",
       }) {
    EXPECT_TRUE(logged(message)) << message << "\n" << allLines();
  }
  EXPECT_EQ(CRNrOfOrbits, 0);
  // An unresolved label leaves the entry in place with a null state item.
  EXPECT_EQ(CRResource[0]->entry[0]->eventStateItem, nullptr);

  // The same configuration is checked again without being reloaded, so the failed check must have
  // kept the labels it could not resolve. Three pericentres now give two orbits.
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(CRNrOfOrbits, 2);
  int state = -1;
  EXPECT_EQ(CRResource[0]->entry[0]->eventStateItem, EventHandlerGetEventState("POINT_ON", "", "", &state));
}

TEST_F(CrossCheckTest, PlanningGridWithoutFile) {
  // The keyword is given twice with the same values, and the numbers below are those of one grid.
  // MTPs last 28 days with 4 CPs each, so a CP lasts 7 days.
  load(
      "Planning_periods: 2031-001T00:00:00Z 028.00:00:00 4\n"
      "Planning_periods: 2031-001T00:00:00Z 028.00:00:00 4\n");
  double start = CRMTPStartDate;
  // Day 30 lies in MTP 30 / 28 + 1 = 2 and in CP 30 / 7 + 1 = 5, with whole-number division.
  // Numbers start at 1, and 0 stands for a date before the grid or for no grid.
  EXPECT_EQ(CRGetMTPNumber(start + 30 * 86400.0), 2);
  EXPECT_EQ(CRGetCPNumber(start + 30 * 86400.0), 5);
  EXPECT_EQ(CRGetMTPNumber(start - 1), 0);
  EXPECT_EQ(CRGetMTPEndDate(1), start + 28 * 86400.0 - 0.001);
  EXPECT_EQ(CRGetCPStartDate(2), start + 7 * 86400.0);
  EXPECT_EQ(CRGetMTPStartDate(0), 0.0);
  EXPECT_EQ(CRGetCPStartNumber(2), 5);
  EXPECT_EQ(CRGetCPEndNumber(2), 8);
  // A refused line leaves no planning periods defined, so the grid loaded before it must not
  // remain in force.
  load("Planning_periods: 2031-001T00:00:00Z -001.00:00:00 4\n");
  EXPECT_TRUE(logged("Error: Invalid planning periods delta time -001.00:00:00"));
  EXPECT_EQ(CRPlanningPeriodsDefined(), 0);
  load("Planning_periods: 2031-001T00:00:00Z 001.00:00:00 0\n");
  EXPECT_TRUE(logged("Error: Invalid number of CPs per MTP 0"));
  EXPECT_EQ(CRGetCPNumber(start), 0);
}

// MTP and CP numbers are ints: a grid whose numbers over the engine's dates
// (1901 to 2098, some 6.25e9 s) would not fit one is refused as a whole.
TEST_F(CrossCheckTest, PlanningGridsWhoseNumbersOverflowAreRefused) {
  // The CP length decides the first two cases: 6.25e9 s in steps of 1 s exceeds 2147483647, while
  // steps of 3 s give about 2.08e9. With 28 days there are some 2583 MTPs, so 8000 CPs each fit,
  // but 1000000 each make about 2.58e9.
  const struct {
    const char* length;
    const char* cps;
    bool accepted;
  } cases[] = {
      {"000.00:00:01", "1", false},   {"000.00:00:03", "1", true},        {"001.00:00:00", "2147483647", false},
      {"028.00:00:00", "8000", true}, {"028.00:00:00", "1000000", false},
  };
  for (const auto& c : cases) {
    const std::string line = std::string("Planning_periods: 1901-001T00:00:00Z ") + c.length + " " + c.cps + "\n";
    load(line);
    EXPECT_EQ(CRPlanningPeriodsDefined(), c.accepted ? 1 : 0) << line;
    EXPECT_EQ(logged(std::string("Error: Too many planning periods with delta time ") + c.length + " and " + c.cps +
                     " CPs per MTP"),
              !c.accepted)
        << line << allLines();
  }
  // Each load clears the log, so this sees the last case only, which therefore has to be a refused
  // one.
  EXPECT_TRUE(logged("   Info: CP numbers up to the year 2098 shall not exceed 2147483647"));
  // The finest grid accepted numbers the last second the engine reads.
  load("Planning_periods: 1901-001T00:00:00Z 000.00:00:03 1\n");
  const double last = timeOf("2098-365T23:59:59Z");
  // Computed in long long, so that the expected number, about 2.08e9, is not itself cut short
  // before it is compared.
  const long long expected = static_cast<long long>((last - CRMTPStartDate) / 3) + 1;
  EXPECT_EQ(CRGetCPNumber(last), expected);
  EXPECT_GT(expected, 2000000000LL);
  EXPECT_EQ(CRGetMTPNumber(1e12), 0);  // beyond any date: undefined, not a wrapped number
}

TEST_F(CrossCheckTest, PeriodsFileRows) {
  // The first three rows are good. The others each break one rule, in this order: a skipped CP
  // number, three numbers above their maximum, orbits in reverse, a missing item and a value that
  // is not an integer.
  write("periods.dat",
        "1 1 1 10\n2 1 11 20\n3 2 21 30\n5 2 31 40\n10000 1 1 1\n1 1000 1 1\n1 1 1 100000\n"
        "1 1 5 4\n1 2 3\nx 1 1 1\n");
  load("Planning_periods: 2031-001T00:00:00Z 028.00:00:00 4 \"periods.dat\"\n");
  // Bad rows are dropped one by one and reading goes on after them, so the three good rows stay
  // usable and the last row still gets its message.
  EXPECT_EQ(CRNrOfPeriodDefs, 3);
  EXPECT_TRUE(logged("Error: Invalid CP number 5"));
  EXPECT_TRUE(logged("   Info: Not consecutive to previous CP number 3"));
  EXPECT_TRUE(logged("   Info: Exceeded maximum CP number 9999"));
  EXPECT_TRUE(logged("   Info: Exceeded maximum MTP number 999"));
  EXPECT_TRUE(logged("   Info: Exceeded maximum orbit number 99999"));
  EXPECT_TRUE(logged("Error: End orbit 4 before start orbit 5"));
  EXPECT_TRUE(logged("Error: Incorrect number of items on periods line"));
  EXPECT_TRUE(logged("Error: Invalid integer value x"));
  EXPECT_TRUE(logged("   Info: Periods line expects 4 integer values"));
  // MTP 1 is made of the first two rows, so it runs from the start orbit of CP 1 to the end orbit
  // of CP 2.
  EXPECT_EQ(CRGetMTPStartOrbit(1), 1);
  EXPECT_EQ(CRGetMTPEndOrbit(1), 20);
  EXPECT_EQ(CRGetCPStartOrbit(3), 21);
  EXPECT_EQ(CRGetCPEndOrbit(3), 30);
}

}  // namespace
