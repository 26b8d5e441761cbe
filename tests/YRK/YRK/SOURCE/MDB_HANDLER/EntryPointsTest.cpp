// The seven entry points without a valid description: none loaded, where the
// generators give their own answers, or one whose reading was refused, whose
// records hold what was read up to where it stopped, where each refuses with
// one Error naming why, and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"
#include "tests/YRK/YRK/SOURCE/MDB_HANDLER/SequenceFilesFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class EntryPointsTest : public SequenceFilesFixture {
protected:
  // Each entry point, called into `out` with the camera's database.
  std::vector<std::pair<std::string, std::function<void()>>> entryPoints() const {
    const std::string folder = out.path().string();
    const std::string mdb = qent_test::fixturePath("YRK/mdb_handler/mdb");
    return {
        {"MDBHandlerWriteSequences", [folder] { MDBHandlerWriteSequences(folder.c_str(), 0, ""); }},
        {"MDBHandlerDoCrossCheck", [mdb] { MDBHandlerDoCrossCheck(mdb.c_str(), 1, 1, nullptr); }},
        {"MDBHandlerGenerateEDF",
         [mdb, folder] { MDBHandlerGenerateEDF(mdb.c_str(), folder.c_str(), "camera.edf", nullptr, 1, 1, "CAM", ""); }},
        {"MDBHandlerWriteSeqPars", [folder] { MDBHandlerWriteSeqPars(folder.c_str(), "seqpars.edf", nullptr); }},
        {"MDBHandlerGenerateITLPTR", [folder] { MDBHandlerGenerateITLPTR(folder.c_str(), 1, "CAM"); }},
        // A reset flag of 0: the host may read the severity after the call.
        {"MDBHandlerGeneratePIOR",
         [folder] { MDBHandlerGeneratePIOR(folder.c_str(), 1, 0, 0, '-', 0, 0, '-', '-', nullptr, 0); }},
        {"MDBHandlerGeneratePORG",
         [folder] { MDBHandlerGeneratePORG(folder.c_str(), 1, 1, 0, 0, 1, 0, '-', '-', nullptr, 0); }},
    };
  }
  void expectEveryEntryPointRefused(const std::string& why) {
    for (const auto& [name, call] : entryPoints()) {
      logger.clear();
      call();
      EXPECT_EQ(logger.lines(), std::vector<std::string>{"MDBHandler: Error: " + name + " refused: " + why +
                                                         "; nothing is generated"})
          << name;
      EXPECT_TRUE(fs::is_empty(out.path())) << name << " writes nothing";
      const bool kept = name == "MDBHandlerGeneratePIOR" || name == "MDBHandlerGeneratePORG";
      EXPECT_EQ(MHGetErrorSeverity(), kept ? YRK_SEVERITY_ERROR : YRK_SEVERITY_OK) << name;
      MHResetErrorBuffer();
    }
  }

  qent_test::TempDir out;
};

// With no description loaded at all each generator runs and gives its own
// answer, with its severity; PIOR and PORG with a reset flag of 0 keep their
// buffer for the host to read, the others leave it empty.
TEST_F(EntryPointsTest, WithoutADescriptionTheGeneratorsGiveTheirOwnAnswers) {
  ASSERT_LE(loadCamera(), YRK_SEVERITY_WARNING) << loadMessages;
  DescriptionReaderCleanup();
  ASSERT_EQ(DescriptionReaderState(), DR_DESCRIPTION_NONE);
  const std::string folder = out.path().string();
  const std::string mdb = qent_test::fixturePath("YRK/mdb_handler/mdb");
  const std::string noPlanningPeriods = "MDBHandler: Error: Planning periods not defined in CFG file";
  struct Answer {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> lines;
    int severityAfter;
  };
  const Answer answers[] = {
      {"PIOR", [folder] { MDBHandlerGeneratePIOR(folder.c_str(), 1, 0, 0, '-', 0, 0, '-', '-', nullptr, 0); },
       {noPlanningPeriods}, YRK_SEVERITY_ERROR},
      {"PORG", [folder] { MDBHandlerGeneratePORG(folder.c_str(), 1, 1, 0, 0, 1, 0, '-', '-', nullptr, 0); },
       {noPlanningPeriods}, YRK_SEVERITY_ERROR},
      {"ITLPTR", [folder] { MDBHandlerGenerateITLPTR(folder.c_str(), 1, "CAM"); }, {noPlanningPeriods},
       YRK_SEVERITY_OK},
      {"WriteSeqPars", [folder] { MDBHandlerWriteSeqPars(folder.c_str(), "seqpars.edf", "NOEXP"); },
       {"MDBHandler: Error: Experiment NOEXP not defined in EDF", "   Info: When writing sequence parameters"},
       YRK_SEVERITY_OK},
      {"WriteSequences", [folder] { MDBHandlerWriteSequences(folder.c_str(), 2, "NOSEQ"); },
       {"MDBHandler: Error: Sequence NOSEQ not found", "   Info: When generating sequence files"},
       YRK_SEVERITY_OK},
      {"DoCrossCheck", [mdb] { MDBHandlerDoCrossCheck(mdb.c_str(), 1, 1, "NOPE1"); },
       {"MDBHandler: Error: Experiment NOPE1 not defined in EDF",
        "   Info: When checking EDF data with MDB tables"},
       YRK_SEVERITY_OK},
  };
  for (const Answer& answer : answers) {
    logger.clear();
    answer.call();
    EXPECT_EQ(logger.lines(), answer.lines) << answer.name;
    EXPECT_EQ(MHGetErrorSeverity(), answer.severityAfter) << answer.name;
    EXPECT_TRUE(fs::is_empty(out.path())) << answer.name << " writes nothing";
    MHResetErrorBuffer();
  }
}

// The camera's sequence IMAGING given twice: the load is refused at the
// second, with the first already in the records.
TEST_F(EntryPointsTest, AfterARefusedDescriptionEveryEntryPointRefusesAndWritesNothing) {
  std::string text = qent_test::readText(qent_test::fixturePath("YRK/mdb_handler/sequences.edf"));
  const std::string action = "  Action: IMAGING";
  const std::size_t at = text.find(action);
  ASSERT_NE(at, std::string::npos);
  const std::size_t next = text.find("  Action: ", at + action.size());
  ASSERT_NE(next, std::string::npos);
  text.insert(next, text.substr(at, next - at));
  const std::string count = "Nr_of_actions: 5";
  ASSERT_NE(text.find(count), std::string::npos);
  text.replace(text.find(count), count.size(), "Nr_of_actions: 6");
  write("twice.edf", text);
  ASSERT_GE(loadDescription(dir.path().string(), "twice.edf"), YRK_SEVERITY_ERROR);
  EXPECT_NE(loadMessages.find("Reoccurrance of label IMAGING"), std::string::npos) << loadMessages;
  EXPECT_NE(DRGetExperimentL("CAM"), nullptr) << "the records hold what was read";
  EXPECT_EQ(DescriptionReaderState(), DR_DESCRIPTION_REFUSED);
  expectEveryEntryPointRefused("the experiment description twice.edf was refused when it was read");
  // A description read again without an Error is taken again.
  ASSERT_LE(loadCamera(), YRK_SEVERITY_WARNING) << loadMessages;
  logger.clear();
  MDBHandlerWriteSequences(out.path().string().c_str(), 2, "IMAGING");
  EXPECT_TRUE(fs::exists(out.path() / "imaging_seq_cmds.txt")) << allLines();
}

}  // namespace
