/*
 * Checks how event definition files are read, validated, indexed and turned into state items. Most
 * tests write a small definition text, load it through the fixture and compare the resulting
 * state, the logged lines and the global EH tables. Those tables and EHExecutionState are shared
 * by successive loads, so a test that loads more than once calls EventHandlerCleanup in between.
 * Faults in the form of a line stop the reading there, whereas rules about an event's kind and
 * clashes between events are checked once the file has been read.
 */
#include <cstdlib>
#include <cstring>

#include "EventHandlerFixture.h"
#include "tests/support/Environment.h"
#include "tests/YRK/support/IncludeChains.h"
#include "tests/YRK/support/TrackedMemory.h"

namespace {

// Adds a generator of valid definition lines to the event handler fixture, so that a test can
// surround the line it studies with good ones or produce many at once.
class DefinitionsTest : public EventHandlerFixture {
 protected:
  // A definition line of `id` and `name` with the twelve mandatory fields.
  static std::string plain(int id, const std::string& name, const std::string& rest = "") {
    // The two state labels are derived from the name, so different names give lines that do not
    // clash: plain(1, "A") yields "1 A A_ON A_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE". A
    // non-empty rest needs its own leading space, as none is inserted.
    return std::to_string(id) + " " + name + " " + name + "_ON " + name + "_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE" +
           rest + "\n";
  }
  std::string path(const std::string& name) const { return dir / name; }
};

TEST_F(DefinitionsTest, FixtureDefinitionsAreReadIndexedAndGivenStates) {
  // The description comes first because the items of the YRK event are made from its fields of
  // view; FOV_IN below finds its CAM and NAC there.
  loadDescription();
  ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  EXPECT_EQ(EHNrOfEventDefs, 11);
  EXPECT_EQ(EHNrOfEventLabels, 11);
  EXPECT_EQ(EHNrOfStateLabels, 31);
  // The state labels must be in the order of YRKStrCmpLabels; comparing each entry with its
  // predecessor proves it for the whole list, and equal neighbours pass.
  for (int i = 1; i < EHNrOfStateLabels; ++i)
    EXPECT_LE(YRKStrCmpLabels(EHStateLabelList[i - 1].label, EHStateLabelList[i].label), 0);
  ASSERT_EQ(EHNrOfLoadedEventDefFiles, 2);
  // Level 2 marks a file reached through an include of the first one.
  EXPECT_EQ(EHLoadedEventDefFile[1]->level, 2);

  const EHEventDef_t* downlink = EventHandlerGetEventLabel("downlink");
  ASSERT_NE(downlink, nullptr);
  EXPECT_EQ(downlink->id, 210);
  EXPECT_STREQ(downlink->startElementLabel, "dlStart");
  EXPECT_STREQ(downlink->endElementLabel, "dlEnd");
  ASSERT_EQ(downlink->nrOfProperties, 2);
  const EHProperty_t* rate = downlink->property[0];
  EXPECT_STREQ(rate->name, "rate");
  EXPECT_EQ(rate->type, EH_PROPERTY_TYPE_VALUE);
  EXPECT_EQ(rate->width, 8);
  EXPECT_EQ(rate->precision, 2);
  EXPECT_EQ(rate->state, EH_OPTION_START);
  // The default is held as a real number as well as text; isReal tells whether realValue may be
  // used.
  EXPECT_EQ(rate->defaultValue->isReal, 1);
  EXPECT_EQ(rate->defaultValue->realValue, 100.0);
  const EHProperty_t* station = downlink->property[1];
  EXPECT_EQ(station->type, EH_PROPERTY_TYPE_LABEL);
  EXPECT_EQ(station->leftAligned, 1);
  EXPECT_EQ(station->width, 10);
  EXPECT_EQ(station->state, EH_OPTION_BOTH);
  EXPECT_STREQ(station->defaultValue->textValue, "");
  ASSERT_EQ(downlink->nrOfPropertyIndexes, 1);
  EXPECT_STREQ(downlink->propertyIndexes[0], "station");

  // One state item per definition, one per field of view for the YRK event,
  // three sub-states for the multi-event; the pass and its sub-events in one chain.
  EXPECT_EQ(EHNrOfEventStates, 11);
  EHStateItem_t* fov = itemOf("FOV_IN", "cam", "nac");
  ASSERT_NE(fov, nullptr);
  EXPECT_STREQ(fov->experiment, "CAM");
  // EXPECT_EQ on character pointers compares addresses: the item refers to the label inside the
  // description records and holds no copy, so those records must outlive it.
  EXPECT_EQ(fov->itemText, DRGetFOVL("CAM", "NAC")->label);
  // An event with one item per field of view has no item of its own, so a lookup without
  // experiment and item finds nothing.
  EXPECT_EQ(itemOf("FOV_IN"), nullptr);
  const EHStateItem_t* slew = itemOf("SLEW_ON");
  EXPECT_EQ(slew->isMultiEvent, 1);
  EXPECT_EQ(slew->nrOfInstances, 3);
  // The chain runs parent, STATION_A, STATION_B and ends in null. Any state label leads to the
  // item of its event, so AOS_A and LOS_B serve equally well here.
  EHStateItem_t* parent = itemOf("AOS_ANY");
  EHStateItem_t* a = itemOf("AOS_A");
  EHStateItem_t* b = itemOf("LOS_B");
  EXPECT_EQ(a->groupFirst, parent);
  EXPECT_EQ(parent->groupNext, a);
  EXPECT_EQ(a->groupNext, b);
  EXPECT_EQ(b->groupNext, nullptr);
  EXPECT_EQ(itemOf("SAFE_ON")->currentState, EH_STATE_ACTIVE);
  EXPECT_EQ(itemOf("OCC_END")->currentState, EH_STATE_INACTIVE);
}

// A POR label names the parent or plain event without a description; with a
// flight-dynamics description the sub-event whose key stands at its offset.
TEST_F(DefinitionsTest, StateLabelsWithAndWithoutDescription) {
  ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  // A null description and an empty one are different cases: with null, AOS gives the parent
  // STATION, with "" it gives no event, because no key can be read from the text.
  const struct {
    const char* label;
    const char* description;
    const char* definition;  // null: none
    int state;
    const char* key;
  } cases[] = {
      {"LOS_A", nullptr, "STATION_A", 0, ""},     {"los_a", "MAD", nullptr, 0, ""},
      {"AOS", nullptr, "STATION", 1, ""},         {"AOS", "MAD_70 pass", "STATION_A", 1, ""},
      {"LOS", "ceb pass", "STATION_B", 0, "ceb"},    {"AOS", "XYZ pass", nullptr, 0, "XYZ"},
      {"AOS", "", nullptr, 0, ""},                {"OCCS", "any text", "OCCULTATION", 1, ""},
      {"NOWHERE", nullptr, nullptr, 0, ""},
  };
  for (const auto& c : cases) {
    int state = -1;
    // Starting from "stale" shows that the key is written even when the lookup fails or no
    // description is given.
    char key[EH_LABEL_SIZE] = "stale";
    const EHEventDef_t* found = EHGetEventDefByState(c.label, c.description, &state, key);
    // EXPECT_STREQ accepts null and treats it as equal to null only, so one line covers both the
    // found and the not found cases.
    EXPECT_STREQ(found != nullptr ? found->label : nullptr, c.definition) << c.label;
    // The state is compared for found events alone; for the others the table's value is a mere
    // filler.
    if (found != nullptr) {
      EXPECT_EQ(state, c.state) << c.label;
    }
    EXPECT_STREQ(key, c.key) << c.label;
  }
}

TEST_F(DefinitionsTest, SubEventKeysStopAtUnderscoreAndStayInsideTheDescription) {
  // One parent and two sub-events share the labels PP and PQ. ORBIT expects its key ORB at offset
  // 4, FAR expects the same key at offset 200, far beyond the descriptions used below.
  ASSERT_EQ(loadDefinitionText("1 PASS P_ON P_OFF PP PQ TRUE - 0 FIXED CONTINUOUS INACTIVE\n"
                               "2 ORBIT O_ON O_OFF PP PQ FALSE ORB 4 FIXED CONTINUOUS INACTIVE\n"
                               "3 FAR F_ON F_OFF PP PQ FALSE ORB 200 FIXED CONTINUOUS INACTIVE\n"),
            EH_STATE_UNDEFINED)
      << allLines();
  int state = 0;
  // Offset 4 of "xxxxORB_12" starts the key, and the underscore ends it, leaving ORB. The null
  // last argument shows that a caller may do without the key.
  EXPECT_STREQ(EHGetEventDefByState("PP", "xxxxORB_12", &state, nullptr)->label, "ORBIT");
  char key[EH_LABEL_SIZE];
  EXPECT_EQ(EHGetEventDefByState("PP", "xxxxNOT 12", &state, key), nullptr);
  // The key of the last definition tried: its offset lies past the text.
  EXPECT_STREQ(key, "");
}

TEST_F(DefinitionsTest, FieldErrorsNameTheLineAndStopTheFile) {
  const std::string good = plain(1, "GOOD");
  // Twelve mandatory fields, to which the cases add in a fixed order: start element, end element,
  // property count, four fields per property, index count and two fields per index. One property
  // thus needs 12 + 3 + 4 = 19 elements, and two indexes after it 19 + 1 + 4 = 24, the numbers
  // quoted in the Info texts.
  const std::string head = "5 EV EV_ON EV_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE";
  const struct {
    std::string line;
    std::vector<std::string> expected;  // the Error text, then the Info texts after "In file"
  } cases[] = {
      {"x EV A B - - FALSE - 0 PTB CONTINUOUS INACTIVE", {"Invalid event ID number x"}},
      // beyond 32 bits: no number, never held at the largest one
      {"99999999999 EV A B - - FALSE - 0 PTB CONTINUOUS INACTIVE", {"Invalid event ID number 99999999999"}},
      {"-1 EV A B - - FALSE - 0 PTB CONTINUOUS INACTIVE", {"Event ID -1 shall be a positive integer"}},
      {"5 - A B - - FALSE - 0 PTB CONTINUOUS INACTIVE", {"Event name label may not be empty"}},
      {"5 EV A B PERIX - FALSE - 0 FIXED CONTINUOUS INACTIVE", {"POR active label exceeds 4 characters"}},
      {"5 EV A B PERI LONGER FALSE - 0 FIXED CONTINUOUS INACTIVE", {"POR inactive label exceeds 4 characters"}},
      {"5 EV A B - - MAYBE - 0 PTB CONTINUOUS INACTIVE", {"Invalid sub-events flag MAYBE"}},
      {"5 EV A B - - FALSE - x PTB CONTINUOUS INACTIVE", {"Invalid sub-event offset value x"}},
      {"5 EV A B - - FALSE - -3 PTB CONTINUOUS INACTIVE", {"Offset -3 shall be a positive integer"}},
      {"5 EV A B - - FALSE - 0 LOCAL CONTINUOUS INACTIVE", {"Invalid event type LOCAL"}},
      {"5 EV A B - - FALSE - 0 PTB PULSE INACTIVE", {"Invalid event state type PULSE"}},
      {"5 EV A B - - FALSE - 0 PTB CONTINUOUS ON", {"Invalid default initial event state"}},
      {head + " s e x", {"Invalid number of properties x"}},
      {head + " s e -1", {"Number of properties -1 shall be positive"}},
      {head + " s e 0 extra", {"Invalid number of elements 16"}},
      {head + " s e 1 p VALUE", {"Invalid number of elements 17", "Expected 19 elements (using 1 properties)"}},
      {head + " s e 1 p VALUE:-08.3 1 START",
       {"Invalid field width definition VALUE:-08.3", "In definition of property p elements"}},
      {head + " s e 1 p VALUE:5:6 1 START", {"Invalid property type definition VALUE:5:6"}},
      {head + " s e 1 p VALUE:.3 1 START", {"Invalid property type definition VALUE:.3"}},
      {head + " s e 1 p VALUE. 1 START", {"Invalid property type definition VALUE."}},
      {head + " s e 1 p TEXT x START", {"Invalid property type label TEXT"}},
      {head + " s e 1 p VALUE.05 1 START", {"Invalid precision definition VALUE.05"}},
      {head + " s e 1 p LABEL:08 x START", {"Zero padding not allowed on property type LABEL"}},
      {head + " s e 1 p LABEL.2 x START", {"Precision not allowed on property type LABEL"}},
      {head + " s e 1 p NONE:5 - NONE", {"Field width not allowed on property type NONE"}},
      {head + " s e 1 p NONE.5 - NONE", {"Precision not allowed on property type NONE"}},
      {head + " s e 1 p NONE 5 NONE", {"Property value 5 not allowed on type NONE"}},
      {head + " s e 1 p VALUE abc START", {"Invalid property default or expected value abc"}},
      {head + " s e 1 p VALUE 1 ALWAYS", {"Invalid property option label ALWAYS"}},
      {head + " s e 1 p LABEL - NONE", {"Property value mandatory on option NONE"}},
      {head + " s e 1 p NONE - START", {"Property option NONE expected with type NONE"}},
      {head + " s e 1 p VALUE 1 START x",
       {"Invalid number of properties indexes x", "In definition of property indexes PROPERTY_INDEX elements"}},
      {head + " s e 1 p VALUE 1 START -1", {"Number of properties indexes -1 shall be positive"}},
      {head + " s e 1 p VALUE 1 START 0 more", {"Invalid number of elements 21"}},
      {head + " s e 1 p VALUE 1 START 2 PROPERTY_INDEX p",
       {"Invalid number of elements 22", "Expected 24 elements indexes (using 2 properties)"}},
      {head + " s e 1 p VALUE 1 START 1 INDEX p", {"Invalid property index type label INDEX"}},
      {head + " s e 1 p VALUE 1 START 1 PROPERTY_INDEX q", {"Property index q does not refer to any event property"}},
  };
  for (const auto& c : cases) {
    // Both the tables and the execution state are put back before each case. Otherwise the ERROR
    // expected next could be left over from the case before, and the final count of one definition
    // could include older ones.
    EventHandlerCleanup();
    EHExecutionState = EH_STATE_UNDEFINED;
    EXPECT_EQ(loadDefinitionText(good + c.line + "\n" + plain(9, "LATER")), EH_STATE_ERROR) << c.line;
    const std::vector<std::string> lines = linesFrom("Error: " + c.expected[0], 4);
    // Guards the indexing that follows. ASSERT leaves the whole test function, so a missing
    // message also skips the remaining cases.
    ASSERT_FALSE(lines.empty()) << c.line << "\n" << allLines();
    // The Error names its place in its own text, and in the Info line after it.
    EXPECT_EQ(lines[0], "EventHandler: Error: " + c.expected[0] + " (in file test.def at line 2)") << c.line;
    // The optional Info texts have different places: one starting with "Expected" comes before the
    // "In file" line, one starting with "In definition" after it. The index moves on past each
    // line that is present; for "VALUE:-08.3" the order is Error, In file, In definition. A call
    // of rfind with position 0 tests just the beginning of the text.
    size_t next = 1;
    if (c.expected.size() > 1 && c.expected[1].rfind("Expected", 0) == 0) {
      EXPECT_EQ(lines[next++], "   Info: " + c.expected[1]) << c.line;
    }
    EXPECT_EQ(lines[next++], "   Info: In file test.def at line 2") << c.line;
    if (c.expected.size() > 1 && c.expected[1].rfind("In definition", 0) == 0) {
      EXPECT_EQ(lines[next], "   Info: " + c.expected[1]) << c.line;
    }
    // The good line before it is kept, the line after it is never read.
    EXPECT_EQ(EHNrOfEventDefs, 1) << c.line;
  }
}

TEST_F(DefinitionsTest, AcceptedFieldForms) {
  const std::string head = "EV_ON EV_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE";
  ASSERT_EQ(loadDefinitionText("1 TWELVE " + head + "\n" +
                               "2 THIRTEEN A_ON A_OFF - - FALSE - 0 PTB CONTINUOUS ACTIVE start\n"
                               "3 FORMATS B_ON B_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE s - 3 "
                               "v VALUE:-8.3 - START w VALUE:07 2.5 END l LABEL:100 text NONE 0\n"
                               "4 INDEXES C_ON C_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE - - 1 "
                               "x NONE - NONE 2 PROPERTY_INDEX EMS:RTLT PROPERTY_INDEX x ignored fields\n"
                               "5 TAG#GED D_ON D_OFF\n"),
            EH_STATE_ERROR);
  // The comment starts inside the last line's name, which leaves it two fields.
  EXPECT_TRUE(logged("Error: Invalid number of elements 2")) << allLines();
  EXPECT_TRUE(logged("Info: See format in default event definition file"));
  ASSERT_EQ(EHNrOfEventDefs, 4);
  EXPECT_EQ(EHEventDefTable[0]->hasStartElement, 0);
  EXPECT_EQ(EHEventDefTable[1]->hasStartElement, 1);
  // A thirteenth field gives a start element without requiring an end element.
  EXPECT_EQ(EHEventDefTable[1]->hasEndElement, 0);
  EXPECT_EQ(EHEventDefTable[1]->defaultState, EH_STATE_ACTIVE);
  const EHEventDef_t* formats = EHEventDefTable[2];
  ASSERT_EQ(formats->nrOfProperties, 3);
  // "VALUE:-8.3" splits into a minus sign for left alignment, width 8 and precision 3. Its default
  // is "-", meaning none, so isReal stays 0.
  EXPECT_EQ(formats->property[0]->leftAligned, 1);
  EXPECT_EQ(formats->property[0]->width, 8);
  EXPECT_EQ(formats->property[0]->precision, 3);
  EXPECT_EQ(formats->property[0]->defaultValue->isReal, 0);
  // In "VALUE:07" the leading zero asks for padding and the width is 7. A minus sign and a zero
  // together, as in "VALUE:-08.3", are refused.
  EXPECT_EQ(formats->property[1]->zeroPadded, 1);
  EXPECT_EQ(formats->property[1]->width, 7);
  EXPECT_EQ(formats->property[1]->defaultValue->realValue, 2.5);
  EXPECT_EQ(formats->property[2]->width, 100);
  EXPECT_STREQ(formats->property[2]->defaultValue->textValue, "text");
  EXPECT_STREQ(formats->property[2]->defaultValue->label, "l");
  EXPECT_EQ(formats->nrOfPropertyIndexes, 0);
  ASSERT_EQ(EHEventDefTable[3]->nrOfPropertyIndexes, 2);
  // "EMS:RTLT" is accepted as an index although x is the event's sole property, while a plain
  // unknown name such as q is refused.
  EXPECT_STREQ(EHEventDefTable[3]->propertyIndexes[0], "EMS:RTLT");
}

TEST_F(DefinitionsTest, DefinitionsAreCheckedAgainstTheirKindAndEachOther) {
  // Each text is well formed field by field and breaks a rule on the event as a whole: which
  // labels its type and state type need or forbid, how sub-events and multi-events are described,
  // or which IDs, names and state labels may be repeated. Labels and names are compared without
  // regard to case, so A_ON clashes with a_on.
  const struct {
    std::string lines;
    std::vector<std::string> expected;  // an Error text and Info texts
    // Stays at 1 unless a case gives another. A repeated ID or name is reported at the first of
    // the two definitions, a state label shared by two definitions at the second, hence the
    // explicit 2.
    int line = 1;                       // of the definition the Error names
  } cases[] = {
      {"1 A A_ON A_OFF - POFF FALSE - 0 FIXED CONTINUOUS INACTIVE", {"No active POR label defined for event A"}},
      {"1 A A_ON A_OFF PON - FALSE - 0 FIXED MOMENTARY INACTIVE", {"Inactive label not allowed for event A"}},
      {"1 A A_ON - PON POFF FALSE - 0 GLOBAL MOMENTARY INACTIVE", {"Inactive label not allowed for event A"}},
      {"1 A A_ON A_OFF PON - FALSE - 0 GLOBAL COMBINED INACTIVE", {"No inactive POR label defined for event A"}},
      {"1 A A_ON A_OFF PON POFF TRUE KEY 0 FIXED CONTINUOUS INACTIVE", {"Sub-events label not allowed for event A"}},
      {"1 A A_ON A_OFF PON POFF FALSE KEY 0 FIXED CONTINUOUS INACTIVE", {"Sub-event A has no parent event defined"}},
      {"1 A A_ON A_OFF - - FALSE - 0 PTB COMBINED INACTIVE", {"COMBINED event A shall be FIXED or GLOBAL"}},
      {"1 A A_ON A_OFF - POFF FALSE - 0 YRK CONTINUOUS INACTIVE", {"POR label not allowed for event A"}},
      {"1 A - A_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE", {"No active YRK label defined for event A"}},
      {"1 A A_ON A_OFF - - FALSE - 0 PTB MOMENTARY INACTIVE", {"Inactive label not allowed for event A"}},
      {"1 A A_ON - - - FALSE - 0 PTB CONTINUOUS INACTIVE", {"No inactive YRK label defined for event A"}},
      {"1 A A_ON A_OFF - - TRUE 2 5 YRK CONTINUOUS INACTIVE", {"No sub-events allowed for event A"}},
      {"1 A A_ON A_OFF - - TRUE x 5 PTB CONTINUOUS INACTIVE", {"Invalid multi-event number x for event A"}},
      {"1 A A_ON A_OFF - - TRUE 0 5 PTB CONTINUOUS INACTIVE",
       {"Invalid multi-event number 0 for event A", "Number of multi-events shall be at least 1"}},
      {"1 A A_ON A_OFF - - TRUE 10001 5 PTB CONTINUOUS INACTIVE",
       {"Invalid multi-event number 10001 for event A", "Number of multi-events has maximum 10000"}},
      {"1 A A_ON A_OFF - - TRUE 2 0 PTB CONTINUOUS INACTIVE",
       {"Invalid multi-event count 0 for event A", "Multi-event count shall be at least 1"}},
      {"1 A A_ON A_OFF - - TRUE 2 100001 PTB CONTINUOUS INACTIVE",
       {"Invalid multi-event count 100001 for event A", "Multi-event count has maximum 100000"}},
      {"1 A A_ON A_OFF - - FALSE 2 5 PTB CONTINUOUS INACTIVE", {"Sub-events label not allowed for event A"}},
      {"1 A A_ON a_on - - FALSE - 0 PTB CONTINUOUS INACTIVE", {"Multiple event state a_on for event A"}},
      {"1 A A_ON A_OFF PX PX FALSE - 0 FIXED CONTINUOUS INACTIVE", {"Multiple event state PX for event A"}},
      {"1 A A_ON A_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE\n1 B B_ON B_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE",
       {"Multiple defined event ID 1"}},
      {"1 A A_ON A_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE\n2 a B_ON B_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE",
       {"Multiple defined event name A"}},
      {"1 A A_ON A_OFF - - FALSE - 0 PTB CONTINUOUS INACTIVE\n2 B B_ON PX PON PX FALSE - 0 FIXED CONTINUOUS INACTIVE",
       {"Multiple event state PX for event B"}, 2},
      {"1 A A_ON A_OFF PX PY FALSE - 0 GLOBAL CONTINUOUS INACTIVE\n2 B PY B_OFF - - FALSE - 0 PTB CONTINUOUS "
       "INACTIVE",
       {"Multiple defined event state PY"}, 2},
  };
  for (const auto& c : cases) {
    EventHandlerCleanup();
    EHExecutionState = EH_STATE_UNDEFINED;
    EXPECT_EQ(loadDefinitionText(c.lines + "\n"), EH_STATE_ERROR) << c.lines;
    // As many lines are requested as are expected, and the size check makes sure they were there
    // before they are indexed.
    const std::vector<std::string> lines = linesFrom("Error: " + c.expected[0], c.expected.size());
    ASSERT_EQ(lines.size(), c.expected.size()) << c.lines << "\n" << allLines();
    // Checked once the file is read, a definition's Error still names its line.
    EXPECT_EQ(lines[0], "EventHandler: Error: " + c.expected[0] + " (in file test.def at line " +
                            std::to_string(c.line) + ")");
    if (c.expected.size() > 1) {
      EXPECT_EQ(lines[1], "   Info: " + c.expected[1]);
    }
    // A failed check leaves neither label index nor state items, even if the other definitions in
    // the file are correct.
    EXPECT_EQ(EHNrOfEventLabels, 0) << c.lines;
    EXPECT_EQ(EHNrOfEventStates, 0) << c.lines;
  }
  // The largest multi-event is accepted.
  EventHandlerCleanup();
  EHExecutionState = EH_STATE_UNDEFINED;
  // For a multi-event, the field after TRUE is the number of sub-states, 1 to 10000, and the next
  // one the count, 1 to 100000. Both upper bounds are used here; the cases above go one beyond
  // each bound.
  EXPECT_EQ(loadDefinitionText("1 A A_ON A_OFF - - TRUE 10000 100000 PTB CONTINUOUS INACTIVE\n"), EH_STATE_UNDEFINED)
      << allLines();
  EXPECT_EQ(itemOf("A_ON")->nrOfInstances, 10000);
}

TEST_F(DefinitionsTest, IncludesAndFilesThatCannotBeRead) {
  write("self.def", plain(1, "SELF") + "Include: \"./self.def\"\nInclude_file: \"self.def\"\n" + plain(2, "AFTER"));
  EXPECT_EQ(loadDefinitions(dir.path().string(), "self.def"), EH_STATE_ERROR) << allLines();
  // Both recursive includes are published at once (the event file's reading
  // starts with an empty message buffer), and reading goes on after them.
  EXPECT_EQ(EHNrOfEventDefs, 2);
  EXPECT_EQ(linesFrom("Recursive include", 4),
            (std::vector<std::string>{"EventHandler: Error: Recursive include of event definition file ./self.def "
                                      "(in file self.def at line 2)",
                                      "   Info: In file self.def at line 2",
                                      "EventHandler: Error: Recursive include of event definition file self.def "
                                      "(in file self.def at line 3)",
                                      "   Info: In file self.def at line 3"}));
  // An empty buffer confirms that the messages were published during the load and are not waiting
  // to appear with some later report.
  EXPECT_EQ(EHErrorBuffer.nrOfMessages, 0);

  EventHandlerCleanup();
  // A file that cannot be opened is an error too, yet the including file is read to its end, so
  // both OUTER and AFTER are counted.
  write("outer.def", plain(1, "OUTER") + "Include_file: \"missing.def\"\n" + plain(2, "AFTER"));
  EXPECT_EQ(loadDefinitions(dir.path().string(), "outer.def"), EH_STATE_ERROR);
  EXPECT_EQ(linesFrom("Can not open", 3),
            (std::vector<std::string>{"EventHandler: Error: Can not open events definition file missing.def at " +
                                          (dir.path() / "missing.def").generic_string() +
                                          ": No such file or directory",
                                      "   Info: In base directory " + dir.path().string(),
                                      "   Info: Check if environment variable YRK_DATA defined"}));
  EXPECT_EQ(EHNrOfEventDefs, 2);

  EventHandlerCleanup();
  EHExecutionState = EH_STATE_UNDEFINED;
  // With no name after it, the include keyword is judged like any other line and found to have one
  // element.
  EXPECT_EQ(loadDefinitionText(plain(1, "A") + "Include_file:\n"), EH_STATE_ERROR);
  EXPECT_TRUE(logged("Error: Invalid number of elements 1"));

  EventHandlerCleanup();
  EHExecutionState = EH_STATE_UNDEFINED;
  // An overlong line ends the reading, in contrast to a failed include: A is kept and B is never
  // reached.
  EXPECT_EQ(loadDefinitionText(plain(1, "A") + std::string(1300, 'x') + "\n" + plain(2, "B")), EH_STATE_ERROR);
  EXPECT_EQ(linesFrom("Input line too long", 2),
            (std::vector<std::string>{"EventHandler: Error: Input line too long (in file test.def at line 2)",
                                      "   Info: In file test.def at line 2"}));
  EXPECT_EQ(EHNrOfEventDefs, 1);
}

TEST_F(DefinitionsTest, AnIncludeChainBeyondTheDepthLimitEndsWithAnErrorNamingTheFile) {
  yrk_test::writeIncludeChain(dir.path(), "deep", ".def", yrk_test::kDeepChainLength,
                              [](int i, const std::string& next) {
                                return plain(i + 1, "E" + std::to_string(i)) + "Include: \"" + next + "\"\n";
                              });
  EXPECT_EQ(loadDefinitions(dir.path().string(), "deep0.def"), EH_STATE_ERROR);
  EXPECT_EQ(linesFrom("nested deeper", 2),
            (std::vector<std::string>{"EventHandler: Error: Include of file deep64.def nested deeper than 64 files "
                                      "(in file deep63.def at line 2)",
                                      "   Info: In file deep63.def at line 2"}))
      << allLines();
  EXPECT_EQ(EHNrOfEventDefs, 64);
}

TEST_F(DefinitionsTest, AFileIncludingItselfUnderAnyOfItsNamesIsReadOnce) {
  // The spellings are different names that lead to the same file, so recognising the recursion
  // takes more than a comparison of the name as written.
  const std::vector<std::string> names = yrk_test::spellingsOf(dir.path(), "self.def");
  std::string text = plain(1, "SELF");
  for (const std::string& name : names) text += "Include: \"" + name + "\"\n";
  write("self.def", text);
  EXPECT_EQ(loadDefinitions(dir.path().string(), "self.def"), EH_STATE_ERROR);
  EXPECT_EQ(EHNrOfLoadedEventDefFiles, 1);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(linesFrom("definition file " + names[i], 2),
              (std::vector<std::string>{"EventHandler: Error: Recursive include of event definition file " + names[i] +
                                            " (in file self.def at line " + std::to_string(i + 2) + ")",
                                        "   Info: In file self.def at line " + std::to_string(i + 2)}));
}

TEST_F(DefinitionsTest, DefaultDirectoryAndNameComeFromTheEnvironmentAndMission) {
  ASSERT_EQ(configure("Mission: Zorix\n"), YRK_SEVERITY_OK) << allLines();
  qent_test::setEnvironment("YRK_DATA", eventsFixtures());
  logger.clear();
  // No directory or file name is passed: the directory comes from YRK_DATA and the file name from
  // the mission in lower case, so "Zorix" leads to events.zorix.def.
  EventHandlerInitDefinitions();
  EXPECT_EQ(EHExecutionState, EH_STATE_UNDEFINED) << allLines();
  EXPECT_EQ(EHNrOfEventDefs, 11);
  EXPECT_STREQ(EHLoadedEventDefFile[0]->path, "events.zorix.def");

  EventHandlerCleanup();
  // A value of 480 characters is refused outright rather than cut, and no definitions are loaded
  // from elsewhere. The variable is unset before the results are checked, since it belongs to the
  // whole process and would affect later tests.
  qent_test::setEnvironment("YRK_DATA", std::string(480, 'd'));
  EventHandlerInitDefinitions();
  qent_test::unsetEnvironment("YRK_DATA");
  EXPECT_EQ(EHExecutionState, EH_STATE_ERROR);
  EXPECT_TRUE(logged("EventHandler: Error: Too long environment variable YRK_DATA"));
  EXPECT_EQ(EHNrOfEventDefs, 0);
}

TEST_F(DefinitionsTest, TooLongSettingsAreRefusedAndTheOldValueStays) {
  EventHandlerSetDefDir("/defs");
  EventHandlerSetDefDir(std::string(480, 'p').c_str());
  // The refused path is quoted with 476 characters and "...", 479 in all. The same length is the
  // longest accepted setting, as the file name below shows.
  EXPECT_TRUE(logged("EventHandler: Error: Too long event definition pathname " + std::string(476, 'p') + "..."));
  EXPECT_STREQ(EventHandlerGetDefDir(), "/defs");
  EventHandlerSetDefFileName(std::string(479, 'f').c_str());
  EXPECT_EQ(std::string(EHDefFilename), std::string(479, 'f'));
}

TEST_F(DefinitionsTest, OrbitNumberingEventTakesItsCountFromTheDescription) {
  // The configuration must be in place before the definitions are loaded, as loading is what marks
  // the orbit event. "PERI 7" marks PERICENTRE, whose count is then read at offset 7 of the
  // description; other events keep 0.
  ASSERT_EQ(configure("Orbit_numbering: PERI_ON PERI_ON\nOrbit_number_event: PERI 7\n"), YRK_SEVERITY_OK)
      << allLines();
  ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  const EHEventDef_t* pericentre = EventHandlerGetEventLabel("PERICENTRE");
  EXPECT_EQ(pericentre->countFromDescription, 1);
  EXPECT_EQ(pericentre->descriptionOffset, 7);
  EXPECT_EQ(EventHandlerGetEventLabel("OCCULTATION")->countFromDescription, 0);

  EventHandlerCleanup();
  // The configuration itself accepts the unknown label NOWHERE, because labels can be compared
  // with events no sooner than the definitions are loaded; the error comes from that load.
  ASSERT_EQ(configure("Orbit_numbering: APO_ON NOWHERE\nOrbit_number_event: APO_AFTER 7\n"), YRK_SEVERITY_OK);
  EXPECT_EQ(loadFixtureDefinitions(), EH_STATE_ERROR);
  EXPECT_TRUE(logged("EventHandler: Error: Invalid orbit numbering event NOWHERE")) << allLines();
}

TEST_F(DefinitionsTest, ItemsOfYRKEvents) {
  loadDescription();
  ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  // Three outcomes are kept apart: 1 for CAM with its single field of view, 0 for an experiment
  // that has none, and -1 for an event ID that has no items.
  EXPECT_EQ(EHGetYRKNrOfItems(4900, "CAM"), 1);
  EXPECT_EQ(EHGetYRKNrOfItems(4900, "SSMM"), 0);
  EXPECT_EQ(EHGetYRKNrOfItems(4901, "CAM"), -1);
  char item[EH_LABEL_SIZE];
  EXPECT_STREQ(EHGetYRKItem(4900, "CAM", 0, item), "NAC");
  EXPECT_STREQ(item, "NAC");
  EXPECT_EQ(EHCheckYRKItem(4900, "CAM", "nac"), 1);
  EXPECT_EQ(EHCheckYRKItem(4900, "CAM", "WAC"), 0);
  EXPECT_EQ(EHCheckYRKItem(4900, "MAG", "X"), 0);
  // The two failed checks leave their messages in the buffer for the caller to publish. Neither
  // the successful check nor the -1 for event 4901 added one.
  ASSERT_EQ(EHErrorBuffer.nrOfMessages, 2);
  EXPECT_STREQ(EHErrorBuffer.message[0].text, "FOV WAC not defined for experiment CAM");
  EXPECT_STREQ(EHErrorBuffer.message[1].text, "Unknown experiment MAG in event argument");
  // An internal error reports its four lines and ends the run through the error logger.
  logger.clear();
  // The same unknown experiment MAG that EHCheckYRKItem answers with a plain message is an
  // internal error here: callers are expected to have checked the experiment before they ask for
  // its items.
  EXPECT_EQ(EHGetYRKNrOfItems(4900, "MAG"), -1);
  EXPECT_EQ(linesFrom("internal error", 5),
            (std::vector<std::string>{"EventHandler: Error: An internal error [code 2001] has occurred",
                                      "   Info: This is caused by internal data inconsistency",
                                      "   Info: Please forward this error and all related info",
                                      "   Info: to the YRK software maintenance team",
                                      "EventHandler: Fatal: Internal error found"}));
  // The fixture's logger counts the fatal exit and returns, which is why the test can go on after
  // it.
  EXPECT_EQ(logger.fatalExits(), 1);
  // CAM has one item, so index 0 is the sole valid one; index 3 gives null and an internal error
  // with its own code.
  EXPECT_EQ(EHGetYRKItem(4900, "CAM", 3, item), nullptr);
  EXPECT_TRUE(logged("An internal error [code 2004] has occurred"));
}

TEST_F(DefinitionsTest, InsertedDefinitionsAreFoundByNameAndEngineLabelsOnly) {
  ASSERT_EQ(loadFixtureDefinitions(), EH_STATE_UNDEFINED) << allLines();
  // The record is filled by hand, without passing through a file. EHInsertEventDef derives
  // isMomentary from the state type and adds the name and state labels to the lookup lists. It
  // accepts an inactive label on a MOMENTARY event, which a definition file may not give.
  EHEventDef_t* observation = EHCreateEventDef();
  observation->id = 9000;
  std::strcpy(observation->label, "OBS_CAM");
  std::strcpy(observation->stateLabel1, "OBS_CAM_START");
  std::strcpy(observation->stateLabel2, "OBS_CAM_END");
  std::strcpy(observation->activePORLabel, "OBSS");
  observation->eventType = EH_EVENT_TYPE_PTB;
  observation->stateType = EH_STATE_TYPE_MOMENTARY;
  EXPECT_EQ(EHInsertEventDef(observation), 1);
  EXPECT_EQ(observation->isMomentary, 1);
  // The same pointer comes back, so the table refers to the inserted record itself and the record
  // must stay alive while it is listed.
  EXPECT_EQ(EventHandlerGetEventLabel("obs_cam"), observation);
  int state = -1;
  EXPECT_EQ(EventHandlerGetEventDef("OBS_CAM_END", &state), observation);
  EXPECT_EQ(state, EH_STATE_INACTIVE);
  // The POR label of an inserted event is not entered in the list of state labels, so OBSS finds
  // nothing although the record holds it.
  EXPECT_EQ(EventHandlerGetEventDef("OBSS", &state), nullptr);
  // The other lookups still work over the re-sorted lists.
  EXPECT_STREQ(EventHandlerGetEventDef("VIS_END", &state)->label, "VISIBILITY");
}

// Lists grow in steps of 128: the 129th element reallocates, the 128th does not.
TEST_F(DefinitionsTest, ListsGrowInStepsOf128) {
  // Tracking starts before the first load so that the blocks of the lists are among those it
  // knows; blockSize can then tell their allocated size.
  yrk_test::TrackedMemoryScope tracked;
  for (int count : {128, 129}) {
    std::string text;
    for (int i = 0; i < count; ++i) text += plain(i + 1, "E" + std::to_string(i));
    ASSERT_EQ(loadDefinitionText(text), EH_STATE_UNDEFINED) << allLines();
    // Rows are allocated, not used: 128 definitions fill the first step exactly, and the 129th
    // brings a second one.
    const size_t rows = count == 128 ? 128 : 256;
    EXPECT_EQ(yrk_test::TrackedMemoryScope::blockSize(EHEventDefTable), rows * sizeof(EHEventDef_t*)) << count;
    EXPECT_EQ(yrk_test::TrackedMemoryScope::blockSize(EHEventLabelList), rows * sizeof(EHEventLabelEntry_t)) << count;
    EXPECT_EQ(yrk_test::TrackedMemoryScope::blockSize(EHStateLabelList),
              (count == 128 ? 256 : 384) * sizeof(EHStateLabelEntry_t))
        << count;
    // The lists are released so that the next round starts from empty ones; otherwise its IDs and
    // names would clash with those already loaded.
    EventHandlerCleanup();
  }
}

}  // namespace
