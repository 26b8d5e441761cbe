/*
 * Checks two results of loading an event file and stepping through it: the occurrences recorded
 * for output, and the occurrences inserted so that related events follow the window of a main
 * event. A test loads the configuration and definitions, then an event file, and reads the global
 * output or input list back as short texts. Definitions come before events, because they introduce
 * the labels the event file uses.
 */
#include <cstring>

#include "EventHandlerFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// SAFE is the one definition that is ACTIVE by default, so S_ON is no change for it. The 2 and 10
// of MULTI give two sub states with counts 10 and 20.
const char* const kRelatedDefinitions =
    "1 PASS P_ON P_OFF PP PQ TRUE - 0 FIXED CONTINUOUS INACTIVE\n"
    "2 PASS_A A_ON A_OFF PP PQ FALSE KA 0 FIXED CONTINUOUS INACTIVE\n"
    "10 LIGHT L_ON L_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE - - 1 station LABEL - BOTH 0\n"
    "11 FLASH F_ON - - - FALSE - 0 PTB MOMENTARY INACTIVE\n"
    "12 MULTI M_ON M_OFF - - TRUE 2 10 PTB CONTINUOUS INACTIVE\n"
    "21 SAFE S_ON S_OFF - - FALSE - 0 PTB CONTINUOUS ACTIVE\n"
    "30 MAIN X_ON X_OFF XS XE FALSE - 0 GLOBAL CONTINUOUS INACTIVE\n"
    "31 REL1 R_ON R_OFF RS RE FALSE - 0 GLOBAL CONTINUOUS INACTIVE\n"
    "32 REL2 Q_ON Q_OFF QS QE FALSE - 0 GLOBAL CONTINUOUS INACTIVE\n"
    "33 REL3 T_ON T_OFF TS TE FALSE - 0 GLOBAL CONTINUOUS INACTIVE\n";

const std::string kEventHeader = "Ref_date: 01-Jan-2031\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n";

class OutputAndRelatedEventsTest : public EventHandlerFixture {
 protected:
  // EH_STATE_UNDEFINED is the success value here: the state becomes EH_STATE_INITIALISED once an
  // event file is loaded as well.
  void define(const std::string& configuration = "") {
    if (!configuration.empty()) {
      ASSERT_EQ(configure(configuration), YRK_SEVERITY_OK) << allLines();
    }
    ASSERT_EQ(loadDefinitionText(kRelatedDefinitions), EH_STATE_UNDEFINED) << allLines();
  }
  static std::vector<std::string> outputEvents() {
    std::vector<std::string> texts;
    for (int i = 0; i < EHNrOfOutputEvents; ++i) texts.push_back(describe(EHOutputEventList[i]));
    return texts;
  }
  static void allTargets() { EHFixedEventTarget = EHGlobalEventTarget = EHPTBEventTarget = EHYRKEventTarget = 1; }
};

TEST_F(OutputAndRelatedEventsTest, InitialOutputOccurrences) {
  define();
  allTargets();
  EHCheckOutputEvents();
  // The sub state of MULTI with count 10 stays at its default and is left out, as is S_ON, which
  // repeats the default of SAFE.
  ASSERT_EQ(loadEventText(kEventHeader + "Init_value: L_ON\nInit_value: M_ON (COUNT = 20)\nInit_value: S_ON\n"),
            EH_STATE_INITIALISED)
      << allLines();
  // Only states that differ from the default, never a momentary event or a parent.
  EXPECT_EQ(outputEvents(), (std::vector<std::string>{"L_ON init", "M_ON init #20"}));
  EXPECT_EQ(EHOutputRefDate, timeOf("01-Jan-2031"));

  EventHandlerEventsCleanup();
  // With 2, states equal to their default are recorded too, in definition order: L_ON comes from
  // the file, S_ON from the ACTIVE default, and MULTI yields one entry for each count.
  EHInitValues = 2;
  ASSERT_EQ(loadEventText(kEventHeader + "Init_value: L_ON\n"), EH_STATE_INITIALISED);
  EXPECT_EQ(outputEvents(),
            (std::vector<std::string>{"A_OFF init", "L_ON init", "M_OFF init #10", "M_OFF init #20", "S_ON init",
                                      "X_OFF init", "R_OFF init", "Q_OFF init", "T_OFF init"}));
}

TEST_F(OutputAndRelatedEventsTest, ChangesOfTheSelectedEventsWithCopiesOfTheirProperties) {
  define("Output_events: LIGHT FLASH\n");
  allTargets();
  // X_ON shares its time with L_ON, but MAIN is not among the selected events, so it must be
  // absent from the output.
  ASSERT_EQ(loadEventText(kEventHeader + "00:00:10 L_ON (COUNT = 2)\n00:00:10 X_ON\n00:00:20 F_ON\n00:00:30 L_OFF\n"),
            EH_STATE_INITIALISED)
      << allLines();
  // The occurrence applied at 10 s carries a station the output must copy.
  EHEventItem_t* applied = EHInputEventList[0];
  EHPropertyValue_t* value = EHCreatePropertyValue();
  std::strcpy(value->label, "station");
  YRKDinStringCopy(YRK_MEMORY_USER_EH, &value->textValue, "MAD");
  EHAppend(applied->propertyValues, applied->nrOfPropertyValues, value);
  // The clock is a global that has to be set before each step; the last step lies one second past
  // L_OFF.
  for (int t = 10; t <= 31; ++t) {
    EHCurrentDateTime = EHEventRefDate + t;
    EventHandlerTimeStep();
  }
  EXPECT_EQ(outputEvents(), (std::vector<std::string>{"L_ON 10 #2", "F_ON 20", "L_OFF 30"}));
  ASSERT_EQ(EHOutputEventList[0]->nrOfPropertyValues, 1);
  const EHPropertyValue_t* copy = EHOutputEventList[0]->propertyValues[0];
  // The text is reached through a pointer, so copying the structure alone would leave input and
  // output sharing it; the addresses must differ while the contents agree.
  EXPECT_NE(copy, value);
  EXPECT_NE(copy->textValue, value->textValue);
  EXPECT_STREQ(copy->textValue, "MAD");
  EXPECT_STREQ(copy->label, "station");
}

TEST_F(OutputAndRelatedEventsTest, RelatedEventsStartAndEndInsideTheMainWindow) {
  define("Related_events: MAIN REL1 REL2\n");
  ASSERT_EQ(loadEventText(kEventHeader + "00:00:10 X_ON (COUNT = 4)\n00:00:12 Q_ON\n00:00:15 Q_OFF\n"
                                    "00:00:20 X_OFF (COUNT = 4)\n00:00:30 R_ON\n"),
            EH_STATE_INITIALISED)
      << allLines();
  // REL1 gets an activation before the main start and a deactivation after the
  // main end, with the main event's counts; REL2, already inside, gets nothing.
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"R_ON 10 #4", "X_ON 10 #4", "Q_ON 12", "Q_OFF 15", "X_OFF 20 #4",
                                                     "R_OFF 20 #4", "R_ON 30"}));
  // The item's list is in time order, the inserted occurrences among its own.
  EXPECT_EQ(indexedEvents(itemOf("R_ON")), (std::vector<std::string>{"R_ON 10 #4", "R_OFF 20 #4", "R_ON 30"}));
  // Index lists hold positions in the input list. R_ON inserted at the front moves X_ON from
  // position 0 to 1 and X_OFF from 3 to 4, so the entries of MAIN have to move along.
  EXPECT_EQ(indexedEvents(itemOf("X_ON")), (std::vector<std::string>{"X_ON 10 #4", "X_OFF 20 #4"}));
}

TEST_F(OutputAndRelatedEventsTest, OccurrencesInsertedForOneConfigurationStayReferencedAfterTheNext) {
  define("Related_events: MAIN REL1\nRelated_events: REL2 REL3\n");
  ASSERT_EQ(loadEventText(kEventHeader + "00:00:05 Q_ON\n00:00:10 X_ON\n00:00:20 X_OFF\n00:00:30 Q_OFF\n"),
            EH_STATE_INITIALISED)
      << allLines();
  // The window of REL2, 5 to 30 s, encloses that of MAIN, 10 to 20 s. With the lines taken in
  // order, R_ON goes in at position 1 and moves to 2 when T_ON is put at the front.
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"T_ON 5", "Q_ON 5", "R_ON 10", "X_ON 10", "X_OFF 20", "R_OFF 20",
                                                     "Q_OFF 30", "T_OFF 30"}));
  EXPECT_EQ(indexedEvents(itemOf("R_ON")), (std::vector<std::string>{"R_ON 10", "R_OFF 20"}));
  EXPECT_EQ(indexedEvents(itemOf("T_ON")), (std::vector<std::string>{"T_ON 5", "T_OFF 30"}));
  EXPECT_EQ(indexedEvents(itemOf("Q_ON")), (std::vector<std::string>{"Q_ON 5", "Q_OFF 30"}));
}

}  // namespace
