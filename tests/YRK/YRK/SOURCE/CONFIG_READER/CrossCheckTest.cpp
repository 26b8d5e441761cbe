#include "ConfigReaderFixture.h"

namespace {

using yrk_test::addEventDef;
using yrk_test::addStateItem;

class CrossCheckTest : public ConfigReaderFixture {
 protected:
  int crossCheck(int descriptions, int events) {
    logger.clear();
    return ConfigReaderCrossCheck(descriptions, events);
  }
  // A plain two-state event whose state labels are <name>_ON and <name>_OFF.
  EHStateItem_s* event(const std::string& name, int type = 1, int multi = 0, int instances = 1) {
    EHEventDef_t* definition = addEventDef({name, type, 0, 0, name + "_ON", name + "_OFF"});
    return addStateItem(definition, multi, instances);
  }
};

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
  EXPECT_EQ(CRResource[0]->owner, mode);
  EXPECT_TRUE(logged("Error: Item EXP1 is not a valid downlink experiment"));
  EXPECT_TRUE(logged("Error: Invalid experiment item EXP2 for resource DOWNLINK_RATE"));
  EXPECT_TRUE(logged("Error: Item EXP3 has no local memory for SSMM dump"));
  EXPECT_TRUE(logged("Error: Invalid action item NOPE for resource ACQUISITION_RATE"));
  EXPECT_TRUE(logged("Error: Invalid module item MOD for resource ACQUISITION_RATE"));
  EXPECT_TRUE(logged("Error: Invalid experiment EXP9 for output format"));
  EXPECT_TRUE(logged("Error: Invalid data bus BUS9 for output format"));
  EXPECT_TRUE(logged("   Info: For output format with value type BUS_RATE"));
  EXPECT_TRUE(logged("Error: Invalid do not expand experiment EXP8"));
  EXPECT_TRUE(logged("Error: Invalid experiment item EXP7 for resource report Total"));
  EXPECT_EQ(CRResourceReportList[0]->experiment[0], DRGetExperimentL("EXP1"));
  EXPECT_EQ(CRResourceReportList[0]->experiment[1], nullptr);
  // A global resource matches any owner; a mode resource only its mode.
  CRValue_t value{};
  EXPECT_EQ(CRGetResourceValue(CR_RES_DOWNLINK_RATE, DRGetExperimentL("EXP1"), &value, nullptr), 0);
  EXPECT_EQ(CRGetResourceValue(CR_RES_DOWNLINK_RATE, mode, &value, nullptr), 1);
}

TEST_F(CrossCheckTest, ExcludedExperimentsLoseTheirResourcesSilently) {
  load("Resource: DOWNLINK_RATE EXP2 10\nResource: TOTAL_POWER 5\nOutput_format: POWER EXP2 W\n");
  ASSERT_EQ(CRGetInclExclExps("+EXP1"), 1);
  EXPECT_EQ(crossCheck(1, 0), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(CRNrOfResources, 1);
  EXPECT_EQ(CRNrOfOutputFormats, 0);
  EXPECT_EQ(CROutputFormat, nullptr);
}

TEST_F(CrossCheckTest, DerivedEventsAndRecursion) {
  event("D1", EH_EVENT_TYPE_PTB);
  event("D2", EH_EVENT_TYPE_PTB);
  event("E");
  event("F");
  event("Y", EH_EVENT_TYPE_YRK);
  event("G", EH_EVENT_TYPE_PTB);
  load(
      "Derived_event: D1_ON D2_ON AND E_ON\n"
      "Derived_event: D2_ON D1_ON OR F_ON\n"
      "Derived_event: D1_OFF D1_OFF AND F_ON\n"
      "Derived_event: D2_OFF Y_ON AND E_ON\n"
      "Derived_event: E_OFF E_ON AND F_ON\n"
      "Derived_event: G_ON E_ON AND E_ON\n");
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Error: Recursion found in derived event D1_ON"));
  EXPECT_FALSE(logged("Recursion found in derived event D2_ON"));
  EXPECT_TRUE(logged("Error: Left event D1_OFF same as derived event"));
  EXPECT_TRUE(logged("Error: Left event Y_ON may not be an YRK event"));
  EXPECT_TRUE(logged("Error: Derived event E_OFF not a PTB event"));
  EXPECT_TRUE(logged("Error: Right event E_ON same as left event E_ON"));
}

// Each derived event depends on the next two: no cycle, but every path of the
// chain is a different route to its end, so a search without memory never ends.
TEST_F(CrossCheckTest, LongChainsOfDerivedEventsAreCheckedOnce) {
  const int count = 64;
  for (int i = 0; i < count; ++i) event("D" + std::to_string(i), EH_EVENT_TYPE_PTB);
  event("A");
  event("B");
  // The chain ends on the plain events A and B, or closes back onto D0.
  auto chain = [&](const std::string& lastLeft) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const std::string left = i + 1 < count ? "D" + std::to_string(i + 1) : lastLeft;
      const std::string right = i + 2 < count ? "D" + std::to_string(i + 2) : "B";
      text += "Derived_event: D" + std::to_string(i) + "_ON " + left + "_ON OR " + right + "_ON\n";
    }
    return text;
  };
  load(chain("A"));
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_OK) << allLines();
  load(chain("D0"));
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Error: Recursion found in derived event D0_ON")) << allLines();
}

TEST_F(CrossCheckTest, EventLabelsAreChecked) {
  event("POINT");
  event("MULTI", 1, 1, 3);
  EHEventDef_t* momentary = addEventDef({"MOM", 1, 1, 0, "MOM_ON", ""});
  addStateItem(momentary);
  EHEventDef_t* withProperties = addEventDef({"STATION", 1, 0, 0, "AOS", "LOS"});
  yrk_test::addProperty(withProperties, "rate", 2, 1);
  yrk_test::addProperty(withProperties, "name", 2, EH_PROPERTY_TYPE_LABEL);
  addStateItem(withProperties);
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
  EXPECT_FALSE(logged("Invalid pointing event"));
  EXPECT_FALSE(logged("Resolve to event POINT may not be"));
  EXPECT_TRUE(logged("Error: Base event MOM may not be MOMENTARY"));
  EXPECT_TRUE(logged("Error: Invalid contained event NOWHERE"));
  EXPECT_TRUE(logged("   Info: For related events definition"));
  EXPECT_TRUE(logged("Error: Invalid output event NOWHERE"));
  EXPECT_TRUE(logged("Error: Either Start Of Pass (SoP_event) or End of Pass (EoP_event) event missing"));
  EXPECT_TRUE(logged("Error: Invalid Pass SoP event MULTI_ON"));
  EXPECT_TRUE(logged("   Info: Pass SoP event may not be a multi-event"));
  EXPECT_TRUE(logged("Error: Invalid latency EoP event NOWHERE"));
  EXPECT_TRUE(logged("Error: Invalid first COMMS resolve event MULTI_ON"));
  EXPECT_FALSE(logged("Invalid second COMMS"));
  EXPECT_EQ(ConfigReaderGetObjectEventDef("OBJ")->stateCode, 1);
  EXPECT_TRUE(logged("Error: Invalid event state for event property rate, defined for resource TOTAL_POWER"));
  EXPECT_FALSE(logged("property ems:rtlt"));
  EXPECT_TRUE(logged("Error: Invalid event property type LABEL for property name, defined for resource MAX_MTL_RATE"));
  EXPECT_TRUE(logged("Error: Invalid event property other defined for resource MAX_OBCP_EXEC"));
}

// The event that pointing requests resolve to must be neither the engine's
// own kind of event nor a PTB event, whether named by a state or by the event.
TEST_F(CrossCheckTest, ResolveToEventKinds) {
  const struct {
    const char* label;
    int type;
    const char* message;
  } cases[] = {
      {"PLAIN", 1, nullptr},
      {"PLAIN_ON", 1, nullptr},
      {"OWN_ON", EH_EVENT_TYPE_YRK, "Error: Resolve to event OWN_ON may not be an YRK event"},
      {"PTB_OFF", EH_EVENT_TYPE_PTB, "Error: Resolve to event PTB_OFF may not be a PTB event"},
      {"PTB", EH_EVENT_TYPE_PTB, "Error: Resolve to event PTB may not be a PTB event"},
  };
  for (const auto& c : cases) {
    yrk_test::clearDoubles();
    const std::string label = c.label;
    event(label.substr(0, label.find('_')), c.type);
    load("Resolve_to_event: " + label + "\n");
    EXPECT_EQ(crossCheck(0, 1), c.message != nullptr ? YRK_SEVERITY_ERROR : YRK_SEVERITY_OK) << label << allLines();
    if (c.message != nullptr) {
      EXPECT_TRUE(logged(c.message)) << label << allLines();
    }
  }
}

TEST_F(CrossCheckTest, OrbitTableFromPericentreEvents) {
  EHStateItem_s* peri = event("PERI");
  write("periods.dat", "1 1 5 5\n2 1 6 6\n");
  load(
      "Orbit_numbering: PERI_ON PERI_ON -00:10:00\n"
      "Planning_periods: 2031-001T00:00:00Z 1.00:00:00 2 \"periods.dat\"\n");
  EHEventRefDate = 1000.0;
  yrk_test::addOccurrence(peri, 1000.0, 0, 5);
  yrk_test::addOccurrence(peri, 2000.0, 0, 6);
  yrk_test::addOccurrence(peri, 3000.0, 0, 7);
  yrk_test::addOccurrence(peri, 4000.0, 0, 8);
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(CRNrOfOrbits, 3);
  EXPECT_EQ(CRFirstOrbit, 5);
  EXPECT_EQ(CRGetOrbitStartDate(5), 1000.0 + 1000 - 600);
  EXPECT_EQ(CRGetOrbitPeriDate(6), 3000.0);
  EXPECT_EQ(CRGetOrbitEndDate(5), 1000.0 + 2000 - 600 - 0.001);
  EXPECT_EQ(CRGetOrbitNumber(1000.0 + 2000 - 600), 6);  // an orbit's end belongs to the next one
  EXPECT_EQ(CRGetMTPNumber(1000.0 + 1500 - 600), 1);
  EXPECT_EQ(CRGetCPNumber(1000.0 + 2500 - 600), 2);
  EXPECT_EQ(CRGetMTPStartOrbit(1), 5);
  EXPECT_EQ(CRGetMTPEndOrbit(1), 6);
  EXPECT_EQ(CRGetCPStartNumber(2), 3);
  EXPECT_EQ(CRGetCPEndNumber(2), 4);
  EXPECT_EQ(CRGetMTPNumber(3500.0), 2);  // orbit 7 lies beyond the periods file
}

TEST_F(CrossCheckTest, OrbitTableErrors) {
  EHStateItem_s* peri = event("PERI");
  event("APO");
  load("Orbit_numbering: PERI_ON APO_ON\n");
  EXPECT_EQ(crossCheck(0, 1), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Error: No orbit definitions found"));
  EXPECT_TRUE(logged("   Info: Missing orbit events in EVF input file"));
  ConfigReaderCleanup();
  load("Orbit_numbering: PERI_ON PERI_ON -00:01:00\n");
  yrk_test::addOccurrence(peri, 100.0, 0, 5);
  yrk_test::addOccurrence(peri, 200.0, 0, 6);
  yrk_test::addOccurrence(peri, 300.0, 0, 8);
  yrk_test::addOccurrence(peri, 400.0, 0, 9);
  crossCheck(0, 1);
  EXPECT_EQ(CRNrOfOrbits, 2);
  EXPECT_TRUE(logged("Error: Inconsistent pericenter event count"));
  EXPECT_TRUE(logged("   Info: For pericenter event in EVF with count 8"));
  ConfigReaderCleanup();
  load("Orbit_numbering: PERI_ON NOWHERE\n");
  crossCheck(0, 1);
  EXPECT_TRUE(logged("Error: Invalid orbit start event state NOWHERE"));
  EXPECT_FALSE(logged("No orbit definitions found"));
}

TEST_F(CrossCheckTest, PlanningGridWithoutFile) {
  load(
      "Planning_periods: 2031-001T00:00:00Z 028.00:00:00 4\n"
      "Planning_periods: 2031-001T00:00:00Z 028.00:00:00 4\n");
  double start = CRMTPStartDate;
  EXPECT_EQ(CRGetMTPNumber(start + 30 * 86400.0), 2);
  EXPECT_EQ(CRGetCPNumber(start + 30 * 86400.0), 5);
  EXPECT_EQ(CRGetMTPNumber(start - 1), 0);
  EXPECT_EQ(CRGetMTPEndDate(1), start + 28 * 86400.0 - 0.001);
  EXPECT_EQ(CRGetCPStartDate(2), start + 7 * 86400.0);
  EXPECT_EQ(CRGetMTPStartDate(0), 0.0);
  EXPECT_EQ(CRGetCPStartNumber(2), 5);
  EXPECT_EQ(CRGetCPEndNumber(2), 8);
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
  const struct {
    const char* length;
    const char* cps;
    bool accepted;
  } cases[] = {
      {"000.00:00:01", "1", false},  {"000.00:00:03", "1", true},       {"001.00:00:00", "2147483647", false},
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
  EXPECT_TRUE(logged("   Info: CP numbers up to the year 2098 shall not exceed 2147483647"));
  // The finest grid accepted numbers the last second the engine reads.
  load("Planning_periods: 1901-001T00:00:00Z 000.00:00:03 1\n");
  const double last = date("2098-365T23:59:59Z");
  const long long expected = static_cast<long long>((last - CRMTPStartDate) / 3) + 1;
  EXPECT_EQ(CRGetCPNumber(last), expected);
  EXPECT_GT(expected, 2000000000LL);
  EXPECT_EQ(CRGetMTPNumber(1e12), 0);  // beyond any date: undefined, not a wrapped number
}

TEST_F(CrossCheckTest, PeriodsFileRows) {
  write("periods.dat",
        "1 1 1 10\n2 1 11 20\n3 2 21 30\n5 2 31 40\n10000 1 1 1\n1 1000 1 1\n1 1 1 100000\n"
        "1 1 5 4\n1 2 3\nx 1 1 1\n");
  load("Planning_periods: 2031-001T00:00:00Z 028.00:00:00 4 \"periods.dat\"\n");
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
  EXPECT_EQ(CRGetMTPStartOrbit(1), 1);
  EXPECT_EQ(CRGetMTPEndOrbit(1), 20);
  EXPECT_EQ(CRGetCPStartOrbit(3), 21);
  EXPECT_EQ(CRGetCPEndOrbit(3), 30);
}

}  // namespace
