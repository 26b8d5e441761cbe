#include "DescriptionReaderFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"

namespace {

const char* const kDefinitions =
    "1 PASS P_ON P_OFF PP PQ FALSE - 0 FIXED CONTINUOUS INACTIVE\n"
    "2 GLOW G_ON G_OFF GS GE FALSE - 0 GLOBAL COMBINED INACTIVE\n"
    "3 TICK T_ON - - - FALSE - 0 PTB MOMENTARY INACTIVE\n"
    "4 MULTI U_ON U_OFF - - TRUE 2 10 PTB CONTINUOUS INACTIVE\n"
    "4900 FOV F_IN F_OUT - - FALSE - 0 YRK CONTINUOUS INACTIVE\n";

// Descriptions checked against event definitions loaded by the event handler.
class EventReferencesTest : public DescriptionReaderFixture {
 protected:
  void TearDown() override {
    EventHandlerCleanup();
    DRDoDataCheck = 0;
    DescriptionReaderFixture::TearDown();
  }
  // Loads the description (with CAM and its field of view NAC, and OTHER with
  // its field of view WAC), then the definitions, then runs the check.
  int check(const std::string& cam) {
    DRDisableDataCheck();
    EXPECT_EQ(load("Experiment: OTHER\n  Nr_of_FOVs: 1\n  FOV: WAC\nExperiment: CAM\n  Nr_of_FOVs: 1\n  FOV: NAC\n" + cam),
              YRK_SEVERITY_OK)
        << allLines();
    write("events.def", kDefinitions);
    EventHandlerSetDefDir(dir.path().string().c_str());
    EventHandlerSetDefFileName("events.def");
    EventHandlerInitDefinitions();
    EXPECT_EQ(EHExecutionState, 0) << allLines();
    logger.clear();
    return DescriptionReaderCheckEvents();
  }
};

TEST_F(EventReferencesTest, ConstraintConditions) {
  const struct {
    std::string conditions;  // of constraint C in CAM
    std::string error;       // "" when accepted
  } cases[] = {
      {"EVENT IS NOPE", "Unknown event state NOPE"},
      {"EVENT IS F_IN", "Item parameter needed for YRK event F_IN"},
      {"EVENT IS F_IN NAC", ""},
      {"EVENT IS F_IN WAC", "Invalid item WAC for YRK event F_IN"},
      {"EVENT_DT IS F_IN 00:01:00", "YRK event F_IN not allowed on EVENT_DT"},
      {"MOMENTARY IS F_OUT", "YRK event F_OUT not allowed on MOMENTARY"},
      {"EVENT IS U_ON", "Multi-event U_ON not allowed in condition"},
      {"MOMENTARY IS P_ON", "Continuous event P_ON not allowed on MOMENTARY"},
      {"MOMENTARY IS T_ON", ""},
      {"MOMENTARY IS GS", ""},
      {"EVENT_DT IS P_OFF 00:01:00", ""},
      {"EVENT IS P_ON ITEM", "No item allowed for fixed event P_ON"},
      {"EVENT IS GE ITEM", "No item allowed for global event GE"},
      {"EVENT IS T_ON ITEM", "No item allowed for PTB event T_ON"},
      {"MODE IS IDLE", ""},
  };
  for (const auto& c : cases) {
    const int severity = check("  Nr_of_constraints: 1\n  Constraint: C\n    Condition: " + c.conditions + "\n");
    if (c.error.empty()) {
      EXPECT_EQ(severity, YRK_SEVERITY_OK) << c.conditions << allLines();
      EXPECT_TRUE(logger.lines().empty()) << c.conditions;
    } else {
      EXPECT_EQ(severity, YRK_SEVERITY_ERROR) << c.conditions;
      EXPECT_EQ(lines(), (std::vector<std::string>{"DescriptionReader: Error: " + c.error,
                                                   "   Info: In condition of constraint C in exp CAM"}))
          << c.conditions;
    }
    EventHandlerCleanup();
    DescriptionReaderCleanup();
  }
}

// The item of a YRK event is looked up in the condition experiment when one is given.
TEST_F(EventReferencesTest, ConditionExperiment) {
  EXPECT_EQ(check("  Nr_of_constraints: 2\n"
                  "  Constraint: C1\n    Condition: EVENT IS F_IN WAC\n    Condition_experiment: OTHER\n"
                  "  Constraint: C2\n    Condition: EVENT IS P_ON\n    Condition_experiment: OTHER\n"),
            YRK_SEVERITY_ERROR);
  EXPECT_EQ(lines(), (std::vector<std::string>{"DescriptionReader: Error: No experiment allowed for fixed event P_ON",
                                               "   Info: In condition of constraint C2 in exp CAM"}));
}

TEST_F(EventReferencesTest, HousekeepingAndOutputEvents) {
  EXPECT_EQ(check("  HK_data_volume: 1 [Mbytes] P_ON PQ\n  Output_events: P_ON NOPE\n"), YRK_SEVERITY_ERROR);
  EXPECT_EQ(lines(), (std::vector<std::string>{"DescriptionReader: Error: Unknown event state NOPE",
                                               "   Info: As output event in experiment CAM"}));
  EventHandlerCleanup();
  DescriptionReaderCleanup();
  // A first unknown HK event ends the checks of its experiment: no output events checked.
  EXPECT_EQ(check("  HK_data_volume: 1 [Mbytes] NONE U_ON\n  Output_events: NOPE\n"), YRK_SEVERITY_ERROR);
  EXPECT_EQ(lines(), (std::vector<std::string>{"DescriptionReader: Error: Unknown or invalid event state NONE",
                                               "   Info: In HK data volume of experiment CAM"}));
  EventHandlerCleanup();
  DescriptionReaderCleanup();
  EXPECT_EQ(check("  HK_data_volume: 1 [Mbytes] P_ON U_ON\n"), YRK_SEVERITY_ERROR);
  EXPECT_EQ(lines(), (std::vector<std::string>{"DescriptionReader: Error: Multi-event U_ON not allowed as HK event",
                                               "   Info: In HK data volume of experiment CAM"}));
}

}  // namespace
