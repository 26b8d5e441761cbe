/*
 * Runs the PIOR generator on a small planning period and checks the files it writes, its messages
 * and its dialogue with the host. Each test configures templates and formats, which also loads a
 * camera timeline, and may then load another timeline or put files in the way before generating.
 * Many checks read a written payload file back, so that the files it includes are tested with it.
 * Reading back replaces the loaded timeline, so anything about the original one has to be checked
 * earlier.
 */
#include <algorithm>

#include "PlanningPeriodFixture.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"

namespace {

// The host: the reports it gets and its answers to the overwrite question.
struct Host {
  std::vector<std::string> reports;  // "kind" or "4 name"
  // Returned by the callback for the overwrite question; 0 abandons the whole run, whatever the
  // answer says.
  int result = 1;
  // 1 lets the existing file be overwritten, 0 keeps it and the run goes on.
  int answer = 1;
};

// Records each call and plays the host's part. Only the question about an existing file gets the
// configured result and answer; other kinds are just acknowledged with 1.
int ask(void* object, int kind, int, const char* text, int* answer) {
  Host* host = static_cast<Host*>(object);
  host->reports.push_back(std::to_string(kind) + (text != nullptr ? std::string(" ") + text : ""));
  if (kind == MH_FEEDBACK_FILE_EXISTS && answer != nullptr) *answer = host->answer;
  return kind == MH_FEEDBACK_FILE_EXISTS ? host->result : 1;
}

// MTP 1 (1 January 2030) in two CPs of one twelve-hour orbit each.
class PIORGeneratorTest : public PlanningPeriodFixture {
 protected:
  void SetUp() override {
    PlanningPeriodFixture::SetUp();
    MHRegisterFeedbackHandler(ask, &host);
  }
  // The placeholders become the experiment's two letters and a three-digit period number, so CAM
  // in CP 2 gives ITL_CA_002.itl. The timeline is read last, after the configuration is in place.
  void configure(const std::string& extra) {
    PlanningPeriodFixture::configure("Planning_periods: 2030-001T00:00:00Z 001.00:00:00 2\n"
                                     "File_template: CP_EXP_ITL \"ITL_[XX]_[zzz].itl\"\n"
                                     "File_template: CP_EXP_POR \"POR_[XX]_[zzz].por\"\n"
                                     "File_template: CP_PL_ITL \"ITL_PL_[zzz].itl\"\n"
                                     "File_template: TLIS_PL_ITL \"TLIS_PL_[yyy].itl\"\n" +
                                         extra,
                                     2);
    readCameraDay();
  }
  // The handler was registered with the address of a member, so it is withdrawn while the fixture
  // object still exists.
  void TearDown() override {
    MHRegisterFeedbackHandler(nullptr, nullptr);
    PlanningPeriodFixture::TearDown();
  }
  // Always MTP 1. A cp of 0 stands for all its CPs and also yields the MTP payload; any other
  // number selects that CP alone.
  void generate(int cp) { MHGeneratePIOR(dir.path().string().c_str(), 1, cp, 0, '-', 0, 0, '-', '-', nullptr); }
  Host host;
};

TEST_F(PIORGeneratorTest, FilesOfEveryCPReadBackThroughTheMTPPayload) {
  configure("");
  // Kept for the comparison after the run: generating must leave the loaded timeline's list in
  // place.
  IRTimelineEntry_s** entries = IRGetTimelineEntries();
  generate(0);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  // The target folder holds none of the files yet, so no overwrite question (kind 4) comes between
  // the first and the last report.
  EXPECT_EQ(host.reports, (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(IRGetTimelineEntries(), entries);
  for (const char* name : {"ITL_CA_001.itl", "ITL_CA_002.itl", "ITL_PL_001.itl", "ITL_PL_002.itl", "TLIS_PL_001.itl"})
    EXPECT_TRUE(exists(name)) << name;
  ASSERT_LE(readTimeline("TLIS_PL_001.itl"), YRK_SEVERITY_WARNING) << logger.text();
  const double day = dateOf("01-Jan-2030_00:00:00");
  char first[160];
  char second[160];
  std::snprintf(first, sizeof first, "%.3f CAM SCIENCE TAKE(EXPOSURE=2[sec] ENG FILTER GAIN=3 RAW)", day + 3600);
  // 46800 s is 13:00, past the CP boundary at 12:00 (43200 s), while 3600 s lies in CP 1. Finding
  // both entries shows that the MTP payload reaches the files of both CPs.
  std::snprintf(second, sizeof second, "%.3f CAM * POINT(ANGLE=4 RAW)", day + 46800);
  EXPECT_EQ(describeTimeline(), (std::vector<std::string>{first, second}));
}

TEST_F(PIORGeneratorTest, OneCPAndThePORFormat) {
  configure("Generate_format: PIOR CAM POR\n");
  generate(2);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  EXPECT_TRUE(exists("POR_CA_002.por"));
  EXPECT_FALSE(exists("POR_CA_001.por"));
  EXPECT_FALSE(exists("TLIS_PL_001.itl")) << "no MTP payload for one CP";
  ASSERT_LE(readTimeline("ITL_PL_002.itl"), YRK_SEVERITY_WARNING) << logger.text() << read("ITL_PL_002.itl");
  // Only the pointing at 13:00 falls into CP 2; the image at 01:00 belongs to CP 1.
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
  EXPECT_STREQ(IRGetTimelineEntry(0)->actionDef->actionCall->label, "POINT");
}

// An XML writer whose document its POR reader would refuse.
void refusedDocument(const OWXMLInputData_t*, OWXMLOutputData_t* output, const char** text) {
  // Static, because the output structure only points to the list, which the generator reads after
  // this function has returned.
  static const char* const refusals[] = {"Occurrence 1 (POINT): a command, where a POR file holds sequences only"};
  output->nrOfRefusals = 1;
  output->refusals = refusals;
  *text = "<planningData/>\n";
}

TEST_F(PIORGeneratorTest, AnXMLDocumentThePORReaderRefusesIsReportedAndNotWritten) {
  configure("File_template: CP_EXP_XML \"POR_[XX]_[zzz].xml\"\nGenerate_format: PIOR CAM XML\n");
  write("POR_CA_002.xml", "kept\n");
  OWRegisterXMLWriter(refusedDocument);
  generate(2);
  // The registered writer is global, so it is taken out again straight after the run.
  OWDeregisterXMLWriter();
  EXPECT_EQ(read("POR_CA_002.xml"), "kept\n") << "an existing file is left as it was";
  EXPECT_TRUE(logger.contains("Error: XML file POR_CA_002.xml not written: a POR file cannot hold it")) << logger.text();
  EXPECT_TRUE(logger.contains("Info: Occurrence 1 (POINT): a command, where a POR file holds sequences only"))
      << logger.text();
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_ERROR);
  // The refusal has to be noticed before the overwrite question, or the host would be asked about
  // a file that is not going to be written.
  EXPECT_EQ(std::count(host.reports.begin(), host.reports.end(), "4 POR_CA_002.xml"), 0) << "nobody is asked";
}

// An XML writer that refuses an empty occurrence list, as the real one does.
void documentOfTheEntries(const OWXMLInputData_t* input, OWXMLOutputData_t* output, const char** text) {
  static const char* const refusals[] = {"the occurrence list is empty, which a POR file may not be"};
  output->nrOfRefusals = input->nrOfEntries > 0 ? 0 : 1;
  output->refusals = refusals;
  *text = "<planningData/>\n";
}

// An XML writer that had to replace characters of its texts.
void documentWithReplacements(const OWXMLInputData_t*, OWXMLOutputData_t* output, const char** text) {
  // Replacements are no refusal: the document is still written and only a warning is added.
  output->replacedCharacters = 2;
  *text = "<planningData/>\n";
}

TEST_F(PIORGeneratorTest, ReplacedCharactersOfAnXMLFileAreWarnedAbout) {
  configure("File_template: CP_EXP_XML \"POR_[XX]_[zzz].xml\"\nGenerate_format: PIOR CAM XML\n");
  OWRegisterXMLWriter(documentWithReplacements);
  generate(2);
  OWDeregisterXMLWriter();
  EXPECT_EQ(read("POR_CA_002.xml"), "<planningData/>\n");
  EXPECT_TRUE(logger.contains(
      "Warning: XML file POR_CA_002.xml: 2 characters that are not UTF-8 or not allowed in XML written as U+FFFD"))
      << logger.text();
}

// A CP in which the experiment has no entries gets no XML file, which could
// not be read back, and its payload includes none.
TEST_F(PIORGeneratorTest, AnExperimentWithoutEntriesInACPGetsNoXMLFile) {
  configure("File_template: CP_EXP_XML \"POR_[XX]_[zzz].xml\"\nGenerate_format: PIOR CAM XML\n");
  // The only entry lies at 01:00, so CP 2, which starts at 12:00, is empty. This timeline takes
  // the place of the one loaded by configure.
  write("in.itl", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
                  "01:00:00 CAM SCIENCE TAKE (EXPOSURE=2 [sec] GAIN=3 [RAW])\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  OWRegisterXMLWriter(documentOfTheEntries);
  generate(0);
  OWDeregisterXMLWriter();
  // The writer would refuse an empty list and so cause an error; a severity of OK shows that CP 2
  // raised none.
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  EXPECT_EQ(read("POR_CA_001.xml"), "<planningData/>\n");
  EXPECT_FALSE(exists("POR_CA_002.xml"));
  EXPECT_NE(read("ITL_PL_001.itl").find("POR_CA_001.xml"), std::string::npos) << read("ITL_PL_001.itl");
  EXPECT_FALSE(exists("ITL_PL_002.itl")) << "a CP without files has no payload";
}

TEST_F(PIORGeneratorTest, TheHostKeepsAnExistingFileOrAbandons) {
  configure("");
  write("ITL_CA_001.itl", "kept\n");
  host.answer = 0;
  generate(0);
  EXPECT_EQ(read("ITL_CA_001.itl"), "kept\n");
  EXPECT_TRUE(exists("TLIS_PL_001.itl")) << "the run goes on";
  // Index 0 holds the opening report "3", so the question about the existing file comes second.
  EXPECT_EQ(host.reports[1], "4 ITL_CA_001.itl");

  host.reports.clear();
  // The answer now permits overwriting but the result is 0, and the file still stays: the result
  // outweighs the answer.
  host.answer = 1;
  host.result = 0;
  // Written by the first run; unless it is removed, its presence would say nothing about the
  // second.
  std::filesystem::remove(dir / "TLIS_PL_001.itl");
  generate(0);
  EXPECT_EQ(read("ITL_CA_001.itl"), "kept\n");
  EXPECT_FALSE(exists("TLIS_PL_001.itl")) << "an abandoned overwrite stops the run";
  // The closing report "5" comes even after an abandoned run, and no further file is asked about.
  EXPECT_EQ(host.reports, (std::vector<std::string>{"3", "4 ITL_CA_001.itl", "5"}));
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK);
}

TEST_F(PIORGeneratorTest, EntryPointKeepsOrEmptiesTheBuffer) {
  configure("");
  // Must follow configure, which defines this template.
  CRFileTemplate[17].defined = 0;  // CP_PL_ITL
  MDBHandlerGeneratePIOR(dir.path().string().c_str(), 1, 0, 0, '-', 0, 0, '-', '-', nullptr, 0);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_ERROR) << "a reset flag of 0 keeps the messages";
  EXPECT_TRUE(logger.contains("File template CP_PL_ITL not defined in CFG file")) << logger.text();
  // The same run fails again, but with a reset flag of 1 the buffer is emptied before the severity
  // is read.
  MDBHandlerGeneratePIOR(dir.path().string().c_str(), 1, 0, 0, '-', 0, 0, '-', '-', nullptr, 1);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK);
}

// An MTP beyond the orbits read is refused before any feedback, naming it and
// its dates.
TEST_F(PIORGeneratorTest, AnMTPWithoutOrbitsIsRefused) {
  configure("");
  // Drops the messages of the configuration, since the whole list is compared below.
  logger.clear();
  // Called directly because generate() is tied to MTP 1. Periods last one day from 1 January, so
  // MTP 3 runs from 3 to 4 January.
  MHGeneratePIOR(dir.path().string().c_str(), 3, 0, 0, '-', 0, 0, '-', '-', nullptr);
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{"MDBHandler: Error: Could not determine orbits for MTP 3",
                                      "   Info: Orbits should be defined in the EVF file",
                                      "   Info: For MTP with start date 03-Jan-2030_00:00:00 end date 04-Jan-2030_00:00:00"}))
      << logger.text();
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(PIORGeneratorTest, AFullDiskIsAnError) {
  // On Linux this device can be opened, but every write to it fails for lack of space.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  configure("");
  // A template without placeholders gives a fixed name, which together with the folder "/dev"
  // makes /dev/full.
  std::snprintf(CRFileTemplate[7].text, sizeof CRFileTemplate[7].text, "full");
  logger.clear();
  MHGeneratePIOR("/dev", 1, 1, 0, '-', 0, 0, '-', '-', nullptr);
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                "YRKOutputFile: Error: Cannot write the file \"/dev/full\": No space left on device",
                "MDBHandler: Error: Could not write output file /dev/full: No space left on device"}));
}

}  // namespace

// Modelling actions: with the split setting off they are plain entries; with
// it on they go to modelling files of their own (included by the CP payload)
// when the host asks for them, and to no file otherwise.
TEST_F(PIORGeneratorTest, ModellingActionsGoToModellingFilesOnlyWhenTheHostAsksForThem) {
  struct Case {
    bool split;
    int hostSwitch;
    bool modellingFiles;
    std::vector<std::string> cp1Payload;
  };
  const double day = dateOf("01-Jan-2030_00:00:00");
  char take[160];
  char model[160];
  std::snprintf(take, sizeof take, "%.3f CAM SCIENCE TAKE(EXPOSURE=2[sec] ENG FILTER GAIN=3 RAW)", day + 3600);
  std::snprintf(model, sizeof model, "%.3f CAM SCIENCE MODEL()", day + 7200);
  // With the split off, MODEL stands in the ordinary file. With it on, MODEL is missing from the
  // payload unless the host switch is set, and then it arrives through the modelling file.
  const Case cases[] = {{false, 1, false, {take, model}}, {true, 0, false, {take}}, {true, 1, true, {take, model}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.split) + " " + std::to_string(c.hostSwitch));
    // Files of the previous case would otherwise satisfy the existence checks of this one.
    for (const char* name : {"ITL_CA_001.itl", "ITL_CA_002.itl", "ITL_PL_001.itl", "MOD_CA_001.itl", "MOD_CA_002.itl"})
      std::filesystem::remove(dir / name);
    configure("File_template: CP_EXP_MOD \"MOD_[XX]_[zzz].itl\"\n");
    // One MODEL falls into each CP, at 02:00 and at 14:00, so both should get a modelling file in
    // the last case.
    write("model.itl",
          "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
          "01:00:00 CAM SCIENCE TAKE (EXPOSURE=2 [sec] GAIN=3 [RAW])\n"
          "02:00:00 CAM SCIENCE MODEL\n"
          "14:00:00 CAM SCIENCE MODEL\n");
    ASSERT_LE(readTimeline("model.itl"), YRK_SEVERITY_WARNING) << logger.text();
    // The result is not needed; the setting is read once so that the defaults are installed before
    // the value is changed.
    CRGetYRKBooleanSetting(GEN_SPLIT_MODELLING);
    CRSetting[GEN_SPLIT_MODELLING].value.boolValue = c.split ? 1 : 0;
    CRGenerateModelling = c.hostSwitch;
    generate(0);
    // Both switches are global and are reset before the checks, as a failing ASSERT leaves the
    // test at once.
    CRGenerateModelling = 0;
    CRSetting[GEN_SPLIT_MODELLING].value.boolValue = 0;
    EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
    EXPECT_EQ(exists("MOD_CA_001.itl"), c.modellingFiles);
    EXPECT_EQ(exists("MOD_CA_002.itl"), c.modellingFiles);
    ASSERT_LE(readTimeline("ITL_PL_001.itl"), YRK_SEVERITY_WARNING) << logger.text() << read("ITL_PL_001.itl");
    EXPECT_EQ(describeTimeline(), c.cp1Payload);
    if (c.modellingFiles) {
      // The modelling file holds the CP's modelling action alone.
      ASSERT_LE(readTimeline("MOD_CA_002.itl"), YRK_SEVERITY_WARNING) << logger.text();
      ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
      EXPECT_STREQ(IRGetTimelineEntry(0)->actionDef->actionCall->label, "MODEL");
      EXPECT_EQ(read("ITL_CA_001.itl").find("MODEL"), std::string::npos) << "not in the experiment's own file";
    }
  }
}
