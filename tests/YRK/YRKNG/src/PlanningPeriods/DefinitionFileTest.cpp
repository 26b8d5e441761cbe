// The planning-period definition file: what it registers and what it refuses.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodParser.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/PlanningPeriodsFixture.h"
#include "tests/support/Fifo.h"
#include "tests/support/PathTexts.h"

namespace {

using yrkng::FileSet;
using yrkng::PlanningPeriodDef;
using yrkng::TemplateParameter;
using yrkng::UserFilter;

std::string wrap(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<planningPeriodDef xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
         body + "</planningPeriodDef>\n";
}

// Tests reach the parser by two ways: through a file, with loadPlanningPeriods or load, where
// messages carry the path of periods.xml and a line, or through parse, which hands over the text
// itself and yields the parser's own result. The two results differ: a load can succeed although
// elements in the file were refused.
class DefinitionFileTest : public pp_test::PlanningPeriodsFixture {
protected:
  // A new parser is made for each call, but what it reads still lands in the shared registry, so
  // definitions from an earlier call in the same test remain there.
  bool parse(const std::string& body) {
    yrkng::PlanningPeriodParser parser;
    return parser.parsePlanningPeriodDefFile(wrap(body).c_str());
  }
  std::string at(int line) const { return " @ In file " + path("periods.xml") + " at line " + std::to_string(line); }
  // The registry's answer to a file it cannot open: nothing registered, the
  // file named, the include depth as it was.
  void expectNotOpened(const std::string& name) {
    // Taken before the load because the level counter is shared state: a failed open that left it
    // raised would upset the traces of later messages.
    const int depth = CRNrOfFileLevels;
    EXPECT_TRUE(qent_test::returnsPromptly(path(name), [&] { EXPECT_FALSE(registry().loadPlanningPeriods(name)); }));
    // Both sides go through eitherSeparator, so the comparison does not depend on which path
    // separator the platform uses. Comparing whole vectors also fails the test on a second
    // message.
    EXPECT_EQ(qent_test::eitherSeparator(takeConfigMessages()),
              qent_test::eitherSeparator(std::vector<std::string>{"Error Could not open planning periods file " +
                                                                  path(name) + " @ At top level file"}));
    // Holds only if nothing was loaded earlier in the same test, since a successful load stores
    // its path here.
    EXPECT_EQ(registry().getFileName(), "");
    EXPECT_EQ(CRNrOfFileLevels, depth);
  }
};

TEST_F(DefinitionFileTest, EveryElementReachesTheRegistry) {
  const std::string text = wrap(
      "<planningPeriod name=\"MTP\">\n"                                                        // 3
      "  <time><startTime>01-Jan-2031_00:00:00</startTime><duration>7_00:00:00</duration></time>\n"
      "</planningPeriod>\n"
      "<planningPeriod name=\"ORBIT\"><event id=\"OCC_END\"/></planningPeriod>\n"              // 6
      "<planningPeriod name=\"CP\"><child name=\"MTP\"><frequency>4</frequency>\n"             // 7
      "  <mapping file=\"cp.map\"><validityStartTime>02-Jan-2031</validityStartTime>"
      "<validityEndTime>2031-01-03T00:00:00</validityEndTime></mapping></child></planningPeriod>\n"
      "<PLANNINGPERIOD name=\"SKIPPED\"/>\n"                                                   // 9
      "<planningPeriod name=\"BARE\"/>\n"
      "<templateAttribute name=\"VERSION\" type=\"int\" increment=\"TRUE\"/>\n"
      "<templateAttribute name=\"SOURCE\" type=\"STRING\"/>\n"
      "<fileSet name=\"TOP\" generateProfiles=\"PORG\">\n"                                     // 13
      "  <timespan> MTP </timespan>\n"
      "  <template><fileName template=\"ITL_[P]_[X]_[V].itl\">\n"
      "    <parameter position=\"P\" nrOfDigits=\"3\" usePlanningPeriod=\"MTP\"/>\n"
      "    <parameter position=\"X\" nrOfDigits=\"5\" useExpName=\"\" useExpLongName=\"yes\"/>\n"
      "    <parameter position=\"V\" nrOfDigits=\"2\" useAttribute=\"VERSION\"/>\n"
      "    <parameter position=\"M\" nrOfDigits=\"2\" useExpName=\"1\"/>\n"
      "  </fileName></template>\n"
      "  <segmentation fileSet=\"SEGMENTS\" inSubdirectory=\"true\" folderNrOfDigits=\"3\" hasLeadingSlash=\"false\"/>\n"
      "  <filter type=\"SEQUENCE\"/>\n"
      "</fileSet>\n"
      "<fileSet name=\"SEGMENTS\"><timespan>CP</timespan><segmentation/>"
      "<filter type=\"EXPERIMENT\" id=\"CAM\" include=\"false\"/></fileSet>\n"
      "<fileSet name=\"BYPERIOD\"><timespan>MTP</timespan><segmentation planningPeriod=\"CP\">"
      "<template format=\"XML\"><fileName template=\"plain.xml\"/></template></segmentation></fileSet>\n");
  write("periods.xml", text);
  const int depth = CRNrOfFileLevels;
  // Fatal on failure, because the code below follows pointers to definitions that exist only after
  // a successful load.
  ASSERT_TRUE(registry().loadPlanningPeriods("periods.xml"));
  // The load enters the file as a level of its own and must leave it again, so the depth
  // afterwards equals the depth before.
  EXPECT_EQ(CRNrOfFileLevels, depth);
  EXPECT_EQ(registry().getFileName(), path("periods.xml"));
  EXPECT_EQ(takeConfigMessages(), std::vector<std::string>{});

  // MTP, ORBIT, CP and BARE. The element written PLANNINGPERIOD is not counted and, as the empty
  // message list shows, not reported either: element names are case-sensitive and a mismatch is
  // passed over silently.
  ASSERT_EQ(registry().getNrOfPlanningPeriodDef(), 4);
  const PlanningPeriodDef* mtp = registry().getPlanningPeriodDef("MTP");
  ASSERT_NE(mtp, nullptr);
  EXPECT_TRUE(mtp->isTimeBasedDefinition());
  // Durations are held in seconds: 7_00:00:00 is seven days, 7 * 86400 = 604800.
  EXPECT_EQ(mtp->getDuration(), 7 * 86400.0);
  EXPECT_EQ(mtp->getFileLocation(), 3);
  const PlanningPeriodDef* orbit = registry().getPlanningPeriodDef("ORBIT");
  EXPECT_TRUE(orbit->isEventBasedDefinition());
  EXPECT_EQ(orbit->getEventName(), "OCC_END");
  const PlanningPeriodDef* cp = registry().getPlanningPeriodDef("CP");
  EXPECT_EQ(cp->getChildDefName(), "MTP");
  EXPECT_EQ(cp->getChildFrequency(), 4);
  EXPECT_EQ(cp->getMappingFileName(), "cp.map");
  // The two ends are written in different formats, 02-Jan-2031 and 2031-01-03T00:00:00. A date
  // without a time means midnight, so they lie exactly one day apart.
  EXPECT_EQ(cp->getValidityEndTime() - cp->getValidityStartTime(), 86400.0);
  EXPECT_EQ(cp->getFileLocation(), 7);
  const PlanningPeriodDef* bare = registry().getPlanningPeriodDef("BARE");
  // A period with none of time, event or child is still registered; it just belongs to no kind.
  EXPECT_FALSE(bare->isTimeBasedDefinition() || bare->isEventBasedDefinition() || bare->isChildBasedDefinition());

  ASSERT_EQ(registry().getNrOfTemplateAttributes(), 2);
  const yrkng::templateAttribute_s* version = registry().getTemplateAttribute(0);
  EXPECT_EQ(version->name, "VERSION");
  // Attribute values, unlike element names, are read without regard to case: "int" and "STRING"
  // are both accepted, and so is increment "TRUE".
  EXPECT_EQ(version->type, yrkng::templateAttribute_s::INT);
  EXPECT_TRUE(version->increment);
  EXPECT_EQ(registry().getTemplateAttribute("SOURCE")->type, yrkng::templateAttribute_s::STRING);
  // SOURCE gives no increment attribute, so this checks the default.
  EXPECT_FALSE(registry().getTemplateAttribute("SOURCE")->increment);

  ASSERT_EQ(registry().getNrOfFileSets(), 3);
  const FileSet* top = registry().getFileSet("TOP");
  EXPECT_EQ(top->getGenerateProfileType(), "PORG");
  // The element holds " MTP " with blanks around it; they are trimmed, so the name can match a
  // planning period.
  EXPECT_EQ(top->getTimeSpan(), "MTP");
  EXPECT_EQ(top->getLineNumber(), 13);
  const yrkng::FileTemplate_s& fileTemplate = top->getFileTemplate();
  // This template has no format attribute, so ITL is the default writer; BYPERIOD below sets XML
  // explicitly.
  EXPECT_EQ(fileTemplate.writerType, "ITL");
  EXPECT_EQ(fileTemplate.templateString, "ITL_[P]_[X]_[V].itl");
  ASSERT_EQ(fileTemplate.parameters.size(), 4u);
  // These three arrays run parallel to the parameter elements in file order: P, X, V, M. X carries
  // both useExpName and useExpLongName, and the long name decides its type, while M with
  // useExpName alone becomes the mnemonic. M is kept although the template string has no [M].
  const int types[] = {TemplateParameter::PLANNING_PERIOD, TemplateParameter::EXPERIMENT_NAME,
                       TemplateParameter::ATTRIBUTE, TemplateParameter::EXPERIMENT_MNEMONIC};
  const char* names[] = {"MTP", "", "VERSION", ""};
  const int digits[] = {3, 5, 2, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fileTemplate.parameters[i].type, types[i]) << i;
    EXPECT_EQ(fileTemplate.parameters[i].name, names[i]) << i;
    EXPECT_EQ(fileTemplate.parameters[i].nrOfDigits, digits[i]) << i;
  }
  EXPECT_TRUE(top->getSegmentationHasFileSet());
  EXPECT_EQ(top->getSegmentationFileSet(), "SEGMENTS");
  EXPECT_TRUE(top->getSegmentInSubDirectory());
  EXPECT_TRUE(top->getHasFolderNrOfDigits());
  EXPECT_EQ(top->getFolderNrOfDigits(), 3);
  EXPECT_FALSE(top->getHasLeadingSlash());
  // A sequence filter brings an excluding modelling filter.
  ASSERT_EQ(top->getPredefinedFilters().size(), 2u);
  EXPECT_TRUE(top->getPredefinedFilters()[0].isSequenceFilter());
  EXPECT_EQ(top->getPredefinedFilters()[1].filterType, UserFilter::MODELLING);
  EXPECT_EQ(top->getPredefinedFilters()[1].include, 0);

  const FileSet* segments = registry().getFileSet("SEGMENTS");
  // SEGMENTS has a segmentation element without attributes, so these four checks fix the defaults:
  // no subdirectory, no digit count, with -1 standing for "not given", and a leading slash. TOP
  // above sets each of them to something else.
  EXPECT_FALSE(segments->getSegmentInSubDirectory());
  EXPECT_FALSE(segments->getHasFolderNrOfDigits());
  EXPECT_EQ(segments->getFolderNrOfDigits(), -1);
  EXPECT_TRUE(segments->getHasLeadingSlash());
  EXPECT_FALSE(segments->getHasFileTemplate());
  ASSERT_EQ(segments->getPredefinedFilters().size(), 1u);
  EXPECT_EQ(segments->getPredefinedFilters()[0].identifier, "CAM");
  EXPECT_EQ(segments->getPredefinedFilters()[0].include, 0);
  const FileSet* byPeriod = registry().getFileSet("BYPERIOD");
  EXPECT_EQ(byPeriod->getSegmentationPeriod(), "CP");
  // The segmentation's template is stored apart from the file set's own one, which BYPERIOD does
  // not define.
  EXPECT_EQ(byPeriod->getSegmentationTemplate().writerType, "XML");
  EXPECT_EQ(byPeriod->getSegmentationTemplate().templateString, "plain.xml");
}

TEST_F(DefinitionFileTest, RefusedElementsAreReportedAtTheirLine) {
  const struct {
    std::string body;
    std::vector<std::string> messages;  // line numbers count from the root element on line 2
  } cases[] = {
      {"<planningPeriod name=\"A\">\n<time><startTime>01-Jan-2031</startTime><duration>01:00:00</duration></time>\n"
       "<event id=\"E\"/></planningPeriod>\n",
       {"Error PlanningPeriodDef parse error: time, event and child are mutually exclusive@3"}},
      {"<planningPeriod name=\"A\"/>\n<planningPeriod name=\"A\"/>\n",
       {"Error PlanningPeriodDef parse error: planningPeriod with duplicate name: A@4"}},
      {"<planningPeriod name=\"A\"><child name=\"B\"/></planningPeriod>\n",
       {"Error PlanningPeriodDef parse error: Either frequency or mapping needs to be provided@3"}},
      {"<planningPeriod name=\"A\"><child name=\"B\">\n<mapping file=\"a.map\">"
       "<validityStartTime>01-Jan-2031</validityStartTime></mapping></child></planningPeriod>\n",
       {"Error PlanningPeriodDef parse error: When validity mapping provided, frequency must also be given for periods "
        "outside of the mapping@3"}},
      {"<templateAttribute name=\"V\" type=\"real\"/>\n",
       {"Error PlanningPeriodDef parse error: Valid types are STRING | INT@3"}},
      {"<templateAttribute name=\"V\" type=\"int\"/>\n<templateAttribute name=\"V\" type=\"string\"/>\n",
       {"Error PlanningPeriodDef parse error: Attribute with duplicate name: V@4"}},
      {"<fileSet name=\"F\"><timespan>T</timespan></fileSet>\n<fileSet name=\"F\"><timespan>U</timespan></fileSet>\n",
       {"Error PlanningPeriodDef parse error: FileSet with duplicate name: F@4"}},
      {"<fileSet name=\"F\"\n generateProfiles=\"pior\"><timespan>T</timespan></fileSet>\n",
       {"Error Invalid value for generateProfiles: pior.  Available values are: PIOR|PORG@4"}},
      {"<fileSet name=\"F\"><timespan>T</timespan>\n<segmentation planningPeriod=\"P\" fileSet=\"G\"/></fileSet>\n",
       {"Error Segmentation parse error: Segmentation by Planning Period and FileSet are mutually exclusive@4"}},
      {"<fileSet name=\"F\"><timespan>T</timespan>\n<segmentation fileSet=\"G\"><template><fileName template=\"x\"/>"
       "</template></segmentation></fileSet>\n",
       {"Error Segmentation parse error: Segmentation Template and FileSet are mutually exclusive@4"}},
      {"<fileSet name=\"F\"><timespan>T</timespan><template><fileName template=\"[A]\">\n"
       "<parameter position=\"A\" nrOfDigits=\"2\" usePlanningPeriod=\"P\" useExpName=\"\"/>\n"
       "</fileName></template></fileSet>\n",
       {"Error Template Parameter parse error: usePlanningPeriod and useExpName or useExpLongName are mutually "
        "exclusive@4"}},
      {"<fileSet name=\"F\"><timespan>T</timespan>\n<filter type=\"observation\"/></fileSet>\n",
       {"Error Parsing Filter Error: filterType does not exist@4"}},
      // A filter type attribute in other letters would leave the filter
      // without a type: it is refused.
      {"<fileSet name=\"F\"><timespan>T</timespan>\n<filter TYPE=\"OBSERVATION\"/></fileSet>\n",
       {"Error Parsing Filter Error: the filter type must be given by the attribute \"type\"@4"}},
  };
  for (const auto& c : cases) {
    // The cases reuse the names A, V and F, so definitions left from the previous case would add
    // duplicate-name errors to the next.
    yrkng::YRKNGSingletons::destroy();
    // True even though an element is refused: the result tells that the file could be opened, and
    // refusals show only in the messages.
    EXPECT_TRUE(load(wrap(c.body))) << c.body;
    std::vector<std::string> messages;
    for (const std::string& message : takeConfigMessages()) {
      const std::size_t trace = message.find(at(0).substr(0, at(0).size() - 1));
      messages.push_back(trace == std::string::npos ? message
                                                    : message.substr(0, trace) + "@" +
                                                          message.substr(trace + at(0).size() - 1));
    }
    EXPECT_EQ(messages, c.messages) << c.body;
  }
}

TEST_F(DefinitionFileTest, BadValuesUseTheBaseReadersMessages) {
  // A plain number is no relative time of the core: reported, then taken as seconds.
  EXPECT_TRUE(parse("<planningPeriod name=\"A\"><time><startTime>01-Jan-2031</startTime>"
                    "<duration>3600</duration></time></planningPeriod>\n"));
  // The message does not stop the element: the period is registered with 3600 seconds and parse
  // returns true.
  EXPECT_EQ(registry().getPlanningPeriodDef("A")->getDuration(), 3600.0);
  const std::vector<std::string> messages = takeConfigMessages();
  ASSERT_FALSE(messages.empty());
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // message is left open.
  EXPECT_EQ(messages[0].rfind("Error Invalid relative time value 3600", 0), 0u) << messages[0];

  // An absolute time has no such fallback: "soon" makes the parser return false and B is not
  // registered.
  EXPECT_FALSE(parse("<planningPeriod name=\"B\"><time><startTime>soon</startTime>"
                     "<duration>01:00:00</duration></time></planningPeriod>\n"
                     "<planningPeriod name=\"C\"/>\n"));
  EXPECT_EQ(registry().getPlanningPeriodDef("B"), nullptr);
  EXPECT_NE(registry().getPlanningPeriodDef("C"), nullptr);  // the next element is still read
  // Taking the messages also empties the list, so the first entry here comes from the second
  // parse, not from the 3600 above.
  EXPECT_EQ(takeConfigMessages().at(0).rfind("Error Invalid absolute time value soon", 0), 0u);
}

TEST_F(DefinitionFileTest, DocumentLevelFailuresRegisterNothing) {
  yrkng::PlanningPeriodParser parser;
  EXPECT_TRUE(parser.parsePlanningPeriodDefFile(""));
  EXPECT_EQ(takeConfigMessages(), std::vector<std::string>{});

  EXPECT_FALSE(parser.parsePlanningPeriodDefFile("<periods>\n<planningPeriod name=\"A\"/></periods>\n"));
  EXPECT_GE(takeConfigMessages().size(), 2u);  // the unknown root and the missing one

  // Loading still succeeds: the file could be opened.
  EXPECT_TRUE(load("<planningPeriodDef>\n<planningPeriod name=\"A\">\n</planningPeriodDef>"));
  const std::vector<std::string> messages = takeConfigMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Error PlanningPeriodDef parse error: ", 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find(at(3)), std::string::npos) << messages[0];

  // The period inside is acceptable by itself, as BARE shows in the first test. An unknown
  // attribute on the root refuses the document before its children are registered.
  EXPECT_FALSE(parser.parsePlanningPeriodDefFile("<planningPeriodDef unknown=\"1\"><planningPeriod name=\"A\"/>"
                                                 "</planningPeriodDef>"));
  EXPECT_EQ(registry().getNrOfPlanningPeriodDef(), 0);
}

TEST_F(DefinitionFileTest, MissingFileIsReportedWithItsPath) { expectNotOpened("absent.xml"); }

// A FIFO is no file either: opening it would wait for ever for a writer.
TEST_F(DefinitionFileTest, AFifoIsNoFileAndNothingWaitsForIt) {
  // Fatal on failure: without the FIFO the next call would merely repeat the missing-file test and
  // pass without having tried one.
  ASSERT_TRUE(qent_test::makeFifo(path("fifo.xml")));
  expectNotOpened("fifo.xml");
}

}  // namespace
