// File sets: file-name templates, resolution, filters and include records.
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/GenerationServices.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/PlanningPeriodsFixture.h"

namespace {

using yrkng::FileSet;
using yrkng::FileTemplate_s;
using yrkng::TemplateParameter;
using yrkng::UserFilter;
using pp_test::nameTemplate;
using pp_test::parameter;
using yrkng::templateAttribute_s;

class FileSetTest : public pp_test::PlanningPeriodsFixture {
protected:
  void SetUp() override {
    PlanningPeriodsFixture::SetUp();
    // MTP: periods of 100 s from 0, generated over [0, 2000000).
    auto* mtp = new yrkng::PlanningPeriodDef("MTP");
    mtp->setStartTime(0.0);
    mtp->setDuration(100.0);
    registry().addPlanningPeriodDef(mtp);
    ASSERT_TRUE(mtp->resolvePlanningPeriod());
    // Period n covers [(n - 1) * 100, n * 100 - 0.001], so the range holds 20000 periods, enough
    // for the five-digit index that the template test needs.
    mtp->generatePeriods(0.0, 2000000.0);
  }
  FileSet* fileSet(const std::string& name, const std::string& timeSpan = "MTP") {
    auto* result = new FileSet(name);
    result->setTimeSpan(timeSpan);
    registry().addFileSet(result);
    return result;
  }
  void attribute(const std::string& name, int type, int intValue, const std::string& stringValue, bool increment) {
    templateAttribute_s record;
    record.name = name;
    record.type = type;
    record.intValue = intValue;
    record.stringValue = stringValue;
    record.increment = increment;
    registry().addTemplateAttribute(record);
  }
  // Gives the built name, or FAILED(...) around the text the output held. Starting from
  // "unchanged" shows that a failed build leaves the caller's string alone.
  std::string name(FileSet& set, double time, const FileTemplate_s& used, const std::string& experiment = "") {
    std::string out = "unchanged";
    return set.getTemplateString(time, &used, out, experiment) ? out : "FAILED(" + out + ")";
  }
};

// A digit count cuts or pads a value: 3 digits turn period 7 into 007 and 12345 into 123, 0 gives
// nothing and -1 the whole number. A string attribute is padded on the left with underscores (AB
// in 4 becomes __AB), an integer with zeros (42 in 5 becomes 00042), and an experiment name is cut
// but not padded.
TEST_F(FileSetTest, TemplatesSubstituteEveryPlaceholder) {
  FileSet* set = fileSet("F");
  attribute("SRC", templateAttribute_s::STRING, 0, "AB", false);
  attribute("NUM", templateAttribute_s::INT, 42, "", false);
  const double inPeriod7 = 650.0;
  // Period 12345 runs from 1234400 to 1234499.999, so this time lies in its middle; 650 likewise
  // lies in [600, 699.999], period 7.
  const double inPeriod12345 = 1234450.0;
  const struct {
    FileTemplate_s used;
    double time;
    std::string experiment;
    // FAILED(unchanged) stands for a refused build: a time between periods, an unknown period
    // definition or an unknown attribute. The parameter kind 7 gives an empty text instead, and
    // the build succeeds.
    std::string expected;
  } cases[] = {
      {nameTemplate("plain_[P].itl", {}), inPeriod7, "", "plain_[P].itl"},
      {nameTemplate("ITL_[P]_[X].itl", {parameter("P", TemplateParameter::PLANNING_PERIOD, 3, "MTP"),
                                         parameter("X", TemplateParameter::EXPERIMENT_NAME, 5)}),
       inPeriod7, "MAGNETOMETER", "ITL_007_MAGNE.itl"},
      {nameTemplate("[P]-[P]", {parameter("P", TemplateParameter::PLANNING_PERIOD, 3, "MTP")}), inPeriod12345, "",
       "123-123"},
      {nameTemplate("[P]", {parameter("P", TemplateParameter::PLANNING_PERIOD, 0, "MTP")}), inPeriod7, "", ""},
      {nameTemplate("[P]", {parameter("P", TemplateParameter::PLANNING_PERIOD, -1, "MTP")}), inPeriod12345, "",
       "12345"},
      {nameTemplate("[S]_[N]", {parameter("S", TemplateParameter::ATTRIBUTE, 4, "SRC"),
                                parameter("N", TemplateParameter::ATTRIBUTE, 5, "NUM")}),
       0.0, "", "__AB_00042"},
      // A value holding its own placeholder is not substituted again.
      {nameTemplate("[X][X]", {parameter("X", TemplateParameter::EXPERIMENT_NAME, 10)}), 0.0, "[X]", "[X][X]"},
      {nameTemplate("[M].txt", {parameter("M", TemplateParameter::EXPERIMENT_MNEMONIC, 2)}), 0.0, "CAM", "XX.txt"},
      {nameTemplate("[K]", {parameter("K", 7, 3)}), 0.0, "", ""},
      // A time in the 1 ms gap between two periods has no period.
      {nameTemplate("[P]", {parameter("P", TemplateParameter::PLANNING_PERIOD, 3, "MTP")}), 99.9995, "",
       "FAILED(unchanged)"},
      {nameTemplate("[P]", {parameter("P", TemplateParameter::PLANNING_PERIOD, 3, "NONE")}), 10.0, "",
       "FAILED(unchanged)"},
      {nameTemplate("[A]", {parameter("A", TemplateParameter::ATTRIBUTE, 3, "NONE")}), 10.0, "", "FAILED(unchanged)"},
  };
  for (const auto& c : cases) EXPECT_EQ(name(*set, c.time, c.used, c.experiment), c.expected) << c.used.templateString;
}

// Each name uses the stored value and then advances it, so building a name changes the registry.
// After 99999 the count goes on at 1 and not at 0, and the third name, which took 1, leaves 2 as
// the next value.
TEST_F(FileSetTest, IncrementingAttributesCountFromNameToName) {
  FileSet* set = fileSet("F");
  attribute("RUN", templateAttribute_s::INT, 99998, "", true);
  const FileTemplate_s counter = nameTemplate("run_[R]", {parameter("R", TemplateParameter::ATTRIBUTE, 5, "RUN")});
  EXPECT_EQ(name(*set, 0.0, counter), "run_99998");
  EXPECT_EQ(name(*set, 0.0, counter), "run_99999");
  EXPECT_EQ(name(*set, 0.0, counter), "run_00001");
  EXPECT_EQ(registry().getTemplateAttribute("RUN")->intValue, 2);
}

// Each bad file set yields one Error line however many problems it has; with more than one, the
// line starts with "Multiple errors" and names the first. Parameter problems add Info lines of
// their own.
TEST_F(FileSetTest, ResolutionReportsTheFirstProblemOnce) {
  pp_test::RecordingWriter itl;
  registry().registerWriter(&itl, "ITL");
  attribute("SRC", templateAttribute_s::STRING, 0, "AB", false);
  const TemplateParameter missingPeriod = parameter("P", TemplateParameter::PLANNING_PERIOD, 3, "NOPE");
  // Q stands in no placeholder of b_[X], which makes it an error there, but it does occur in
  // s_[P]_[Q], where only the missing period is reported.
  const TemplateParameter missingPosition = parameter("Q", TemplateParameter::ATTRIBUTE, 3, "SRC");

  FileSet* good = fileSet("GOOD");
  good->setFileTemplate(nameTemplate("a_[S]", {parameter("S", TemplateParameter::ATTRIBUTE, 2, "SRC")}));
  FileSet* twoParameters = fileSet("TWO");
  twoParameters->setFileTemplate(nameTemplate("b_[X]", {missingPeriod, missingPosition}));
  twoParameters->setLineNumber(5);
  // Its time span, template parameter and segmentation period all name something that is not
  // registered, yet the message names the template, so that problem is recorded before the others.
  FileSet* several = fileSet("SEVERAL", "NO_SPAN");
  several->setFileTemplate(nameTemplate("c_[P]", {missingPeriod}, "POR"));
  several->setSegmentationPeriod("NO_PERIOD");
  // LOOP_A leads to LOOP_B and back, which resolution must detect instead of following the
  // references without end.
  FileSet* looping = fileSet("LOOP_A");
  looping->setSegmentationFileSet("LOOP_B");
  fileSet("LOOP_B")->setSegmentationFileSet("LOOP_A");
  FileSet* missingSegment = fileSet("MISSING");
  missingSegment->setSegmentationFileSet("NOWHERE");
  // The unregistered XML writer of its own template is met before the problem in the segmentation
  // template, so the writer is the one named.
  FileSet* segmentTemplate = fileSet("SEGTEMPLATE");
  segmentTemplate->setFileTemplate(nameTemplate("top", {}, "XML"));
  segmentTemplate->setSegmentationTemplate(nameTemplate("s_[P]_[Q]", {missingPeriod, missingPosition}, "ITL"));

  EXPECT_TRUE(good->resolveFileSet());
  // The expected messages follow this order, so a new case must add its lines at the matching
  // place.
  for (FileSet* bad : {twoParameters, several, looping, missingSegment, segmentTemplate})
    EXPECT_FALSE(bad->resolveFileSet()) << bad->getName();
  EXPECT_EQ(takeConfigMessages(),
            (std::vector<std::string>{
                "Info Could not find planning period definition: NOPE",
                "Info Could not find parameter position (Q) in template string: b_[X]",
                "Error Error while resolving FileSet TWO: template @ At top level file",
                "Info Could not find planning period definition: NOPE",
                "Error Multiple errors: First error: Error while resolving FileSet SEVERAL: template @ At top level file",
                "Error Error while resolving FileSet LOOP_A: segmentation fileset LOOP_B leads back to this fileset @ "
                "At top level file",
                "Error Error while resolving FileSet MISSING: segmentation fileset NOWHERE doesnt exist @ At top level "
                "file",
                "Info Could not find planning period definition: NOPE",
                "Error Multiple errors: First error: Error while resolving FileSet SEGTEMPLATE: Could not find writer "
                "type XML @ At top level file",
            }));
}

TEST_F(FileSetTest, TemplateAttributesOfNestedFileSetsAreListedOnce) {
  FileSet* top = fileSet("TOP");
  top->setFileTemplate(nameTemplate("[A][A][B]", {parameter("A", TemplateParameter::ATTRIBUTE, 1, "A"),
                                                  parameter("A", TemplateParameter::ATTRIBUTE, 1, "A"),
                                                  parameter("B", TemplateParameter::ATTRIBUTE, 1, "B"),
                                                  parameter("P", TemplateParameter::PLANNING_PERIOD, 1, "MTP")}));
  top->setSegmentationTemplate(nameTemplate("[C][B]", {parameter("C", TemplateParameter::ATTRIBUTE, 1, "C"),
                                                       parameter("B", TemplateParameter::ATTRIBUTE, 1, "B")}));
  top->setSegmentationFileSet("CHILD");
  FileSet* child = fileSet("CHILD");
  child->setFileTemplate(nameTemplate("[D][A]", {parameter("D", TemplateParameter::ATTRIBUTE, 1, "D"),
                                                 parameter("A", TemplateParameter::ATTRIBUTE, 1, "A")}));
  // Segmented by each other: the walk stops where it started.
  child->setSegmentationFileSet("TOP");
  // The walk goes through the own template, the segmentation template and then the segmentation
  // file set, and takes attribute parameters only, so P is left out. Names already found are
  // dropped from the later templates, but the own template keeps its repeated A.
  EXPECT_EQ(top->getTemplateAttributes(), (std::vector<std::string>{"A", "A", "B", "C", "D"}));
  EXPECT_EQ(child->getTemplateAttributes(), (std::vector<std::string>{"D", "A", "B", "C"}));
}

TEST_F(FileSetTest, FilterKeywordsAndTheirEffect) {
  const struct {
    const char* keyword;
    bool accepted;
    int type;
    int requestType;
  } keywords[] = {
      {"EXPERIMENT", true, UserFilter::EXPERIMENT, -1},  {"OBSERVATION", true, UserFilter::REQUEST_TYPE, 4},
      {"ACTIVITY", true, UserFilter::REQUEST_TYPE, 5},    {"SEQUENCE", true, UserFilter::REQUEST_TYPE, 0},
      {"MODELLING", true, UserFilter::MODELLING, -1},     {"observation", false, UserFilter::PERIOD, -1},
  };
  // PERIOD and -1 are set beforehand so that a refused keyword can be seen to change neither
  // field. Case matters: lower-case "observation" is refused.
  for (const auto& k : keywords) {
    UserFilter filter;
    filter.filterType = UserFilter::PERIOD;
    filter.requestType = -1;
    EXPECT_EQ(filter.setFilterType(k.keyword), k.accepted) << k.keyword;
    EXPECT_EQ(filter.filterType, k.type) << k.keyword;
    EXPECT_EQ(filter.requestType, k.requestType) << k.keyword;
    filter.setIdentifier("CAM");
    // The identifier is kept for an experiment filter only. A period filter must therefore have
    // its identifier field set directly, as the next test does.
    EXPECT_EQ(filter.identifier, k.type == UserFilter::EXPERIMENT ? "CAM" : "") << k.keyword;
  }

  // Of these five entries the request-type filter drops the observation at 30, the modelling
  // filter the entry at 20, and the experiment filter the CAM entries, which leaves 40 and 50.
  pp_test::TestTimeline& timeline = pp_test::testTimeline();
  timeline.add(10, "CAM");
  timeline.add(20, "CAM", IR_ACTION_ENTRY, true);
  timeline.add(30, "MAG", IR_OBSERVATION_ENTRY);
  timeline.add(40, "MAG");
  timeline.add(50, "");
  FileSet* set = fileSet("F");
  UserFilter sequences;
  sequences.setFilterType("SEQUENCE");
  set->addPredefinedFilter(sequences);
  UserFilter modelling;
  modelling.setFilterType("MODELLING");
  modelling.include = 1;  // removes modelling actions whatever it says
  set->addPredefinedFilter(modelling);
  UserFilter notCam;
  notCam.setFilterType("EXPERIMENT");
  notCam.setIdentifier("CAM");
  // With 0 the named experiment is left out instead of being the one kept.
  notCam.include = 0;
  set->addRuntimeFilter(notCam);
  yrkng::FilteredTimeline view;
  // The action naming no experiment is not CAM's, so it stays.
  EXPECT_EQ(set->applyFilters(view), 2);
  ASSERT_EQ(view.getNrOfTimelineEntries(), 2);
  EXPECT_EQ(view.getTimelineEntryVector()[0]->timeEntry->time, 40.0);
  EXPECT_EQ(view.getTimelineEntryVector()[1]->timeEntry->time, 50.0);
}

// A parent that has no runtime filters leaves the child's own in place; one that has some replaces
// them with its own. The period filter stays behind, because it picks among the parent's segments.
TEST_F(FileSetTest, ChildrenInheritRuntimeFiltersButNotThePeriod) {
  FileSet* parent = fileSet("PARENT");
  FileSet* child = fileSet("CHILD");
  UserFilter own;
  own.setFilterType("MODELLING");
  child->addRuntimeFilter(own);
  child->setParentFileSet(parent);  // a parent without runtime filters changes nothing
  ASSERT_EQ(child->getRuntimeFilters().size(), 1u);
  EXPECT_EQ(child->getFilteredPeriod(), -1);

  UserFilter period;
  period.filterType = UserFilter::PERIOD;
  // Only the leading digits count, so "5th" selects period 5; without a period filter the result
  // is -1.
  period.identifier = "5th";
  parent->addRuntimeFilter(period);
  UserFilter experiment;
  experiment.setFilterType("EXPERIMENT");
  experiment.setIdentifier("CAM");
  parent->addRuntimeFilter(experiment);
  EXPECT_EQ(parent->getFilteredPeriod(), 5);
  child->setParentFileSet(parent);
  EXPECT_EQ(child->getParentFileSet(), parent);
  ASSERT_EQ(child->getRuntimeFilters().size(), 1u);
  EXPECT_EQ(child->getRuntimeFilters()[0].identifier, "CAM");
  EXPECT_EQ(child->getFilteredPeriod(), -1);
  EXPECT_EQ(child->getGeneratedFiles(), "");
  // Files reported to a child land in the list of its parent, so the top file set can tell the
  // host about the files of its segments too.
  child->addFileToReport("a.itl");
  child->addFileToReport("b.itl");
  EXPECT_EQ(parent->getGeneratedFiles(), "a.itl\nb.itl\n");
}

TEST_F(FileSetTest, IncludeRecordsRefuseWhatTheirBuffersCannotHold) {
  FileSet* set = fileSet("F");
  EXPECT_TRUE(set->addFileToInclude("/MTP005/first.itl", "CAM"));
  // The longest that fit: 99 and 39 characters. One more of either is refused with a message, and
  // a refused include adds no record, so three remain.
  EXPECT_TRUE(set->addFileToInclude(std::string(99, 'n'), std::string(39, 'E')));
  EXPECT_TRUE(set->addFileToInclude("plain.itl", ""));
  EXPECT_FALSE(set->addFileToInclude(std::string(100, 'n'), ""));
  EXPECT_FALSE(set->addFileToInclude("x.itl", std::string(40, 'E')));
  ASSERT_EQ(set->getNrOfIncludeFiles(), 3);
  const IRIncludeDef_t* first = set->getIncludeFiles()[0];
  EXPECT_EQ(first->hasExperiment, 1);
  EXPECT_STREQ(first->experiment, "CAM");
  EXPECT_STREQ(first->fileName, "/MTP005/first.itl");
  EXPECT_EQ(first->hasOffset, 0);
  EXPECT_EQ(std::string(set->getIncludeFiles()[1]->experiment), std::string(39, 'E'));
  EXPECT_EQ(set->getIncludeFiles()[2]->hasExperiment, 0);
  // An empty experiment gives a null pointer and not an empty string, so a reader must check
  // hasExperiment first.
  EXPECT_EQ(set->getIncludeFiles()[2]->experiment, nullptr);
  EXPECT_EQ(takeMdbMessages(),
            (std::vector<std::string>{"Error Include file name too long: " + std::string(100, 'n'),
                                      "Error Experiment name too long for an include file: " + std::string(40, 'E')}));
  set->resetRuntimeData();
  EXPECT_EQ(set->getNrOfIncludeFiles(), 0);
  EXPECT_EQ(set->getIncludeFiles(), nullptr);
}

}  // namespace
