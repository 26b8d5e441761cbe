#include "EventHandlerFixture.h"

namespace {

const char* const kDefinitions =
    "10 SLEWING S_ON S_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE\n"
    "11 POINTING PT_ON - - - FALSE - 0 PTB MOMENTARY INACTIVE\n"
    "12 MULTI M_ON M_OFF - - TRUE 2 10 PTB CONTINUOUS INACTIVE\n";

class ListCompletionTest : public EventHandlerFixture {
 protected:
  void define(const std::string& configuration) {
    ASSERT_EQ(configure(configuration), YRK_SEVERITY_OK) << allLines();
    ASSERT_EQ(loadDefinitionText(kDefinitions), EH_STATE_UNDEFINED) << allLines();
    eventsFromFiles();
  }
};

TEST_F(ListCompletionTest, CanonicalOrderKeepsTheIndexListsRight) {
  define("Mission: Zorix\n");
  occur("S_ON", 30);
  occur("M_ON", 10, 11);
  occur("S_OFF", 0, -1, 0);
  occur("S_ON", 10);
  occur("PT_ON", 0, -1, 0);
  occur("M_OFF", 10, 21);
  EHResortRecords();
  // Initial values first in their order; equal times in the order they were added.
  EXPECT_EQ(inputEvents(), (std::vector<std::string>{"S_OFF init", "PT_ON init", "M_ON 10 #11", "S_ON 10",
                                                     "M_OFF 10 #21", "S_ON 30"}));
  EXPECT_EQ(indexedEvents(itemOf("S_ON")), (std::vector<std::string>{"S_ON 10", "S_ON 30"}));
  const EHStateItem_t* multi = itemOf("M_ON");
  ASSERT_EQ(multi->subStates[1].nrOfInputEvents, 1);
  EXPECT_EQ(multi->subStates[1].inputEvents[0], 4);
  EXPECT_EQ(multi->subStates[0].inputEvents[0], 2);
}

TEST_F(ListCompletionTest, PointingRequestsBecomeOccurrencesOfThePointingEvent) {
  const struct {
    const char* event;
    int computed;
    std::vector<std::string> expected;
  } cases[] = {
      // A continuous event skips requests without duration and ends each other one.
      {"SLEWING", 0, {"S_ON 50", "S_ON 100 #1", "S_OFF 110 #1", "S_ON 200 #3", "S_OFF 250 #3"}},
      // Computed pointing events replace those of the event file.
      {"SLEWING", 1, {"S_ON 100 #1", "S_OFF 110 #1", "S_ON 200 #3", "S_OFF 250 #3"}},
      // A momentary one takes every request.
      {"POINTING", 0, {"PT_ON 50", "PT_ON 100 #1", "PT_ON 150 #2", "PT_ON 200 #3"}},
  };
  for (const auto& c : cases) {
    EventHandlerCleanup();
    define(std::string("Pointing_event: ") + c.event + "\n");
    CRComputePointingEvents = c.computed;
    EHEventRefDate = 1000;
    const char* label = c.event[0] == 'S' ? "S_ON" : "PT_ON";
    occur(label, 50);
    EHResortRecords();
    EHAddPTREvent(3, 1200, 50);
    EHAddPTREvent(1, 1100, 10);
    EHAddPTREvent(2, 1150, 0);
    EHResortRecords();
    EXPECT_EQ(EHNrOfPTREvents, 0);
    EXPECT_EQ(inputEvents(), c.expected) << c.event << c.computed;
    EXPECT_EQ(indexedEvents(itemOf(label)), c.expected) << c.event << c.computed;
  }
  // Without a configured pointing event nothing is recorded.
  EventHandlerCleanup();
  define("Mission: Zorix\n");
  EHAddPTREvent(1, 1100, 10);
  EXPECT_EQ(EHNrOfPTREvents, 0);
}

// After a reordering each entry follows its occurrence to its new position,
// except an entry already final (the one's complement of its position).
TEST_F(ListCompletionTest, ReferencesFollowTheirOccurrences) {
  define("Mission: Zorix\n");
  occur("S_ON", 10);
  occur("S_OFF", 20);
  occur("S_ON", 30);
  EHResortRecords();
  EHStateItem_t* item = itemOf("S_ON");
  EHInputEventList[0]->sequence = 2;
  EHInputEventList[1]->sequence = 0;
  EHInputEventList[2]->sequence = 1;
  item->occurrence[1] = ~2;
  item->nrOfOccurrences = 2;
  EHUpdateReferences(3);
  EXPECT_EQ(item->occurrence[0], 1);
  EXPECT_EQ(item->occurrence[1], 2);
}

}  // namespace
