// File-set generation: own files, segments by file set, refused and failed
// files, and what the host hears.
#include <fstream>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "outputfile/OutputFile.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/GenerationFixture.h"

namespace {

using yrkng::FileSet;
using yrkng::FileTemplate_s;
using yrkng::TemplateParameter;
using yrkng::UserFilter;
using pp_test::nameTemplate;
using pp_test::parameter;

// Periods of 1000 s (MTP) and 250 s (ORB) from 0, entries of CAM and SSMM in
// MTP period 2 and one of CAM in period 3; the timeline's reference date is 0.
class GenerationTest : public pp_test::GenerationFixture {
protected:
  void SetUp() override {
    GenerationFixture::SetUp();
    IRTimelineRefDate = 0.0;
    for (const auto& definition : {std::make_pair("MTP", 1000.0), std::make_pair("ORB", 250.0)}) {
      auto* periods = new yrkng::PlanningPeriodDef(definition.first);
      periods->setStartTime(0.0);
      periods->setDuration(definition.second);
      registry().addPlanningPeriodDef(periods);
    }
    ASSERT_TRUE(registry().resolve());
    // MTP 2 is [1000, 1999.999] and ORB 5 to 8 are its quarters, the first being [1000, 1249.999].
    // Up to 5000 s there are five MTP and twenty ORB periods.
    registry().generatePlanningPeriods(0.0, 5000.0);
    pp_test::TestTimeline& timeline = pp_test::testTimeline();
    timeline.add(1100, "CAM");
    timeline.add(1200, "SSMM");
    timeline.add(1300, "CAM");
    timeline.add(2500, "CAM");
  }
  // A null template makes a file set that writes no file of its own and at most has segments.
  FileSet* fileSet(const std::string& name, const FileTemplate_s* own, const std::string& timeSpan = "MTP") {
    auto* result = new FileSet(name);
    result->setTimeSpan(timeSpan);
    if (own != nullptr) result->setFileTemplate(*own);
    result->setBaseDirectory(out());
    registry().addFileSet(result);
    return result;
  }
  std::vector<int> feedbackKinds() const { return pp_test::feedback().kinds(); }
};

TEST_F(GenerationTest, AnExperimentParameterGivesOneFilePerExperiment) {
  const FileTemplate_s perExperiment =
      nameTemplate("F_[X].itl", {parameter("X", TemplateParameter::EXPERIMENT_NAME, 4)});
  FileSet* split = fileSet("SPLIT", &perExperiment);
  // MTP 2 holds three of the four entries; the one at 2500 lies in period 3 and must not appear.
  // CAM's two entries go to one file and the one of SSMM to another, in the order of the
  // description.
  ASSERT_TRUE(split->createFileSet(2, "", nullptr));
  EXPECT_EQ(outFile("F_CAM.itl"), "CAM 1100\nCAM 1300\n");
  EXPECT_EQ(outFile("F_SSMM.itl"), "SSMM 1200\n");
  EXPECT_EQ(split->getGeneratedFiles(), "F_CAM.itl\nF_SSMM.itl\n");
  ASSERT_EQ(itl.calls.size(), 2u);
  EXPECT_EQ(itl.calls[0].startTime, 1000.0);
  EXPECT_DOUBLE_EQ(itl.calls[0].endTime, 1999.999);

  // Without one, a single file holds every entry (the segment "DEFAULT").
  const FileTemplate_s single = nameTemplate("all_[X].itl", {parameter("X", TemplateParameter::ATTRIBUTE, -1, "NONE")});
  const FileTemplate_s plain = nameTemplate("all.itl", {}, "XML");
  FileSet* together = fileSet("TOGETHER", &plain);
  ASSERT_TRUE(together->createFileSet(2, "", nullptr));
  EXPECT_EQ(outFile("all.itl"), "CAM 1100\nSSMM 1200\nCAM 1300\n");
  ASSERT_EQ(xml.calls.size(), 1u);
  EXPECT_EQ(xml.calls[0].fileName, "all.itl");
  EXPECT_EQ(xml.calls[0].nrOfInitModes, 0);

  // A name that cannot be built stops the generation.
  FileSet* unnamed = fileSet("UNNAMED", &single);
  // Clears the calls of the two generations above, so that the kinds below belong to the failed
  // one alone; it shows one more 5 than a successful run.
  pp_test::feedback().reset();
  EXPECT_FALSE(unnamed->createFileSet(2, "", nullptr));
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{"Error Could not get template attributes for fileSet UNNAMED "});
  EXPECT_EQ(feedbackKinds(), (std::vector<int>{3, 5, 5, 5}));
}

TEST_F(GenerationTest, NothingToWriteIsNoFailure) {
  const FileTemplate_s plain = nameTemplate("p.itl", {});
  FileSet* empty = fileSet("EMPTY", &plain);
  EXPECT_TRUE(empty->createFileSet(4, "", nullptr));  // no entry in [3000, 4000)
  EXPECT_FALSE(exists("p.itl"));
  // Neither a template nor a segmentation is set, so there is nothing to do, which counts as
  // success.
  EXPECT_TRUE(fileSet("BARE", nullptr)->createFileSet(2, "", nullptr));
  EXPECT_EQ(feedbackKinds(), (std::vector<int>{3, 5, 5, 3, 5, 5}));
  EXPECT_EQ(pp_test::feedback().calls[1].text, "");

  // The generated range ends with period 5, so index 9 has no time window, and this does fail.
  EXPECT_FALSE(empty->createFileSet(9, "", nullptr));
  EXPECT_EQ(takeMdbMessages(),
            std::vector<std::string>{"Error Could not determine time range for period definition MTP, period index 9"});
  // And a time span that names no definition gives up without a word.
  EXPECT_FALSE(fileSet("NOSPAN", &plain, "NONE")->createFileSet(1, "", nullptr));
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{});
}

TEST_F(GenerationTest, AnExistingFileIsOverwrittenOnlyWhenTheHostAgrees) {
  const FileTemplate_s perExperiment =
      nameTemplate("F_[X].itl", {parameter("X", TemplateParameter::EXPERIMENT_NAME, 4)});
  FileSet* split = fileSet("SPLIT", &perExperiment);
  qent_test::writeText(out() + "/F_CAM.itl", "kept\n");
  // Each pair is the answer and the return value of the host. Either one being 0 refuses the file,
  // so agreement needs both to be 1.
  for (const auto& refusal : {std::make_pair(0, 1), std::make_pair(1, 0)}) {
    pp_test::feedback().reset();
    pp_test::feedback().overwriteAnswer = refusal.first;
    pp_test::feedback().overwriteResult = refusal.second;
    EXPECT_FALSE(split->createFileSet(2, "", nullptr));
    EXPECT_EQ(outFile("F_CAM.itl"), "kept\n");
    EXPECT_FALSE(exists("F_SSMM.itl"));  // the generation gave up
    // Kind 4 is the question about the existing file. Its answer is preset to 1, so a host that
    // returns 1 and leaves the answer alone agrees.
    ASSERT_EQ(feedbackKinds(), (std::vector<int>{3, 4, 5, 5}));
    EXPECT_EQ(pp_test::feedback().calls[1].text, "F_CAM.itl");
    EXPECT_EQ(pp_test::feedback().calls[1].presetAnswer, 1);
  }
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{});
  // Back to the default of 1 for both, so the same generation now replaces the file.
  pp_test::feedback().reset();
  EXPECT_TRUE(split->createFileSet(2, "", nullptr));
  EXPECT_EQ(outFile("F_CAM.itl"), "CAM 1100\nCAM 1300\n");
}

// A file the system refuses to take fails the generation, named with the
// reason; it is not reported as generated and nothing after it is written.
TEST_F(GenerationTest, AFileThatCannotBeWrittenFailsTheGeneration) {
  const FileTemplate_s perExperiment =
      nameTemplate("F_[X].itl", {parameter("X", TemplateParameter::EXPERIMENT_NAME, 4)});
  FileSet* split = fileSet("SPLIT", &perExperiment);
  // The path as the open names it: the base directory, "/", the (empty)
  // sub-directory and the name after that one separator.
  const std::string failure = "Error Could not write output file " + out() + "/F_CAM.itl: ";
#if defined(_WIN32)
  // Windows has no full device: there the file held open without its
  // deletion shared refuses to be replaced, for the system's reason.
  qent_test::writeText(out() + "/F_CAM.itl", "held\n");
  // Must stay open until the generation has run, since the open handle is what blocks the
  // replacement.
  std::ifstream held(out() + "/F_CAM.itl");
#else
  // /dev/full can be opened, but writes to it fail with "No space left on device", so the failure
  // comes after the open.
  std::filesystem::create_symlink("/dev/full", out() + "/F_CAM.itl");
#endif
  // CAM is written first, so finding this text unchanged shows that the generation stopped before
  // SSMM.
  qent_test::writeText(out() + "/F_SSMM.itl", "earlier\n");
  // The counter is static state that other failures may have raised, so it is cleared before the
  // one to be counted.
  qent::WriteFailures::reset();
  EXPECT_FALSE(split->createFileSet(2, "", nullptr));
  const std::vector<std::string> messages = takeMdbMessages();
  ASSERT_EQ(messages.size(), 1u);
#if defined(_WIN32)
  EXPECT_EQ(messages[0].rfind(failure, 0), 0u) << messages[0];
  EXPECT_EQ(outFile("F_CAM.itl"), "held\n");
#else
  EXPECT_EQ(messages[0], failure + "No space left on device");
#endif
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
  EXPECT_EQ(outFile("F_SSMM.itl"), "earlier\n");
  EXPECT_EQ(split->getGeneratedFiles(), "");
  // Nothing but the two prepared names is in the folder, so the failed write leaves no additional
  // file behind.
  EXPECT_EQ(qent_test::folderNames(out()), (std::vector<std::string>{"F_CAM.itl", "F_SSMM.itl"}));
}

TEST_F(GenerationTest, SegmentsOfAFileSetGoIntoSubDirectoriesAndTheTopFileIncludesThem) {
  const FileTemplate_s topTemplate = nameTemplate("TOP_[P].itl", {parameter("P", 1, 3, "MTP")}, "XML");
  const FileTemplate_s segmentTemplate = nameTemplate("S_[O].itl", {parameter("O", 1, 2, "ORB")}, "XML");
  FileSet* top = fileSet("TOP", &topTemplate);
  top->setSegmentationFileSet("SUB");
  top->setSegmentInSubDirectory(true);
  FileSet* sub = fileSet("SUB", &segmentTemplate, "ORB");
  // Three digits make the folder ORB005; without this setting the index is not padded, as in ORB5.
  sub->setHasFolderNrOfDigits(true);
  sub->setFolderNrOfDigits(3);
  // Replaced during generation by the base directory of the parent, so the segments land under the
  // same root as the top file.
  sub->setBaseDirectory("elsewhere");
  // Only segment 5; the experiment filter reaches the segment, the period filter does not.
  UserFilter period;
  period.filterType = UserFilter::PERIOD;
  // The index counts ORB periods, not segments from 1: of ORB 5 to 8 in MTP 2 only the first is
  // generated.
  period.identifier = "5";
  top->addRuntimeFilter(period);
  UserFilter cam;
  cam.setFilterType("EXPERIMENT");
  cam.setIdentifier("CAM");
  top->addRuntimeFilter(cam);

  ASSERT_TRUE(top->createFileSet(2, "", nullptr));
  EXPECT_EQ(sub->getBaseDirectory(), out());
  EXPECT_EQ(sub->getParentFileSet(), top);
  ASSERT_EQ(sub->getRuntimeFilters().size(), 1u);
  EXPECT_EQ(sub->getRuntimeFilters()[0].identifier, "CAM");
  // ORB 5 is [1000, 1249.999]: CAM at 1100 (SSMM at 1200 is filtered out).
  EXPECT_EQ(outFile("ORB005/S_05.itl"), "CAM 1100\n");
  EXPECT_FALSE(exists("ORB006"));
  // Its own file goes to the "ITL" writer, whatever its template says, and
  // holds the include only.
  EXPECT_EQ(outFile("TOP_002.itl"), "include /ORB005/S_05.itl\n");
  // The segment went to the XML writer named in its template, so the ITL writer saw the top file
  // alone.
  ASSERT_EQ(itl.calls.size(), 1u);
  EXPECT_EQ(itl.calls[0].nrOfEntries, 0);
  EXPECT_EQ(top->getGeneratedFiles(), "/ORB005/S_05.itl\nTOP_002.itl\n");
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{});
}

TEST_F(GenerationTest, InitialStatesGoIntoTopLevelFilesWhenConfigured) {
  const FileTemplate_s topTemplate = nameTemplate("TOP.itl", {});
  const FileTemplate_s segmentTemplate = nameTemplate("S_[O].itl", {parameter("O", 1, 2, "ORB")});
  FileSet* top = fileSet("TOP", &topTemplate);
  top->setSegmentationFileSet("SUB");
  fileSet("SUB", &segmentTemplate, "ORB");
  IRInitMode_t* modes[2] = {nullptr, nullptr};
  IRInitMode = modes;
  IRNrOfInitModes = 2;
  CRValue_t saved{};
  CRGetSetting(GEN_COPY_INIT_VALS, &saved);
  // The second pass writes the same names again, which the host's default answer allows. Clearing
  // the calls keeps the indices 0 to 2 valid in both passes.
  for (int copy : {0, 1}) {
    CRSetting[GEN_COPY_INIT_VALS].value.boolValue = copy;
    itl.calls.clear();
    ASSERT_TRUE(top->createFileSet(2, "", nullptr));
    ASSERT_EQ(itl.calls.size(), 3u);  // ORB 5 and 6 hold entries, then the top file
    EXPECT_EQ(itl.calls[0].nrOfInitModes, 0);
    EXPECT_EQ(itl.calls[2].fileName, "TOP.itl");
    EXPECT_EQ(itl.calls[2].nrOfInitModes, copy == 1 ? 2 : 0);
  }
  // The setting and the init modes are global and outlive the test; IRInitMode also points to a
  // local array, so it has to be cleared before that goes out of scope.
  CRSetting[GEN_COPY_INIT_VALS].value = saved;
  IRInitMode = nullptr;
  IRNrOfInitModes = 0;
}

TEST_F(GenerationTest, SubDirectoriesAreCreatedOneLevelDeep) {
  const FileTemplate_s segmentTemplate = nameTemplate("S_[X].itl", {parameter("X", 3, 4)});
  FileSet* byPeriod = fileSet("BYPERIOD", nullptr);
  byPeriod->setSegmentationPeriod("ORB");
  byPeriod->setSegmentationTemplate(segmentTemplate);
  byPeriod->setSegmentInSubDirectory(true);
  // The folder "missing" does not exist and only the last level, ORB5, would be created, so the
  // generation fails before an output file is opened.
  EXPECT_FALSE(byPeriod->createFileSet(1000.0, 1999.999, "missing", nullptr));
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{"Error Could not create sub-directory " + out() +
                                                        "/missing/ORB5"});
  // Without sub-directories no folder is created at all, so the failure moves to the opening of
  // the first file.
  byPeriod->setSegmentInSubDirectory(false);
  EXPECT_FALSE(byPeriod->createFileSet(1000.0, 1999.999, "missing", nullptr));
  EXPECT_EQ(takeMdbMessages(),
            std::vector<std::string>{"Error Could not open output file " + out() +
                                     "/missing/S_CAM.itl: No such file or directory"});
  // In the base directory itself, one file per experiment and period.
  EXPECT_TRUE(byPeriod->createFileSet(1000.0, 1999.999, "", nullptr));
  // The name holds no period, so ORB 6 replaces the CAM file of ORB 5 with its entry at 1300. ORB
  // 6 has no SSMM entry, so that file keeps the 1200 of ORB 5.
  EXPECT_EQ(outFile("S_CAM.itl"), "CAM 1300\n");  // ORB 6 is written after ORB 5
  EXPECT_EQ(outFile("S_SSMM.itl"), "SSMM 1200\n");
  EXPECT_EQ(byPeriod->getNrOfIncludeFiles(), 0);  // no own template, no include list
}

TEST_F(GenerationTest, FileNamesLongerThanTheRecordAreRefused) {
  yrkng::templateAttribute_s longText;
  longText.name = "LONG";
  longText.type = yrkng::templateAttribute_s::STRING;
  longText.stringValue = std::string(120, 'L');
  registry().addTemplateAttribute(longText);
  // A digit count of -1 keeps the attribute whole, so the name has 120 + 4 = 124 characters. It is
  // refused before the writer is called, and not cut short.
  const FileTemplate_s tooLong = nameTemplate("[L].itl", {parameter("L", TemplateParameter::ATTRIBUTE, -1, "LONG")});
  FileSet* set = fileSet("LONGNAME", &tooLong);
  EXPECT_FALSE(set->createFileSet(2, "", nullptr));
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{"Error File name too long for fileSet LONGNAME: " +
                                                        std::string(120, 'L') + ".itl"});
  EXPECT_TRUE(itl.calls.empty());
}

TEST_F(GenerationTest, FileSetsSegmentedByEachOtherDoNotRecurse) {
  const FileTemplate_s plain = nameTemplate("A_[P].itl", {parameter("P", 1, 1, "MTP")});
  FileSet* a = fileSet("A", &plain);
  a->setSegmentationFileSet("B");
  fileSet("B", nullptr)->setSegmentationFileSet("A");
  // A generates B, B asks for A again, and A refuses because it is still running. The refusal is
  // reported but does not make the outer call fail.
  EXPECT_TRUE(a->createFileSet(2, "", nullptr));
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{"Error FileSet A is already being generated"});
}

TEST_F(GenerationTest, ProfilesAreGeneratedFirstWhenAsked) {
  const FileTemplate_s plain = nameTemplate("p.itl", {});
  FileSet* set = fileSet("PROFILED", &plain);
  ASSERT_TRUE(set->setGenerateProfileType("PORG"));
  pp_test::feedback().profileResult = 0;
  // A result of 0 from the profile generation ends the call before the file is written, although
  // the file set itself could be generated.
  EXPECT_FALSE(set->createFileSet(2, "", nullptr));
  EXPECT_FALSE(exists("p.itl"));
  pp_test::feedback().profileResult = 1;
  ASSERT_TRUE(set->setGenerateProfileType("PIOR"));
  EXPECT_TRUE(set->createFileSet(2, "", nullptr));
  EXPECT_TRUE(exists("p.itl"));
  // PORG asks for option 1 and PIOR for option 0, with one call for each generation.
  EXPECT_EQ(pp_test::feedback().profileOptions, (std::vector<int>{1, 0}));
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{});
}

}  // namespace
