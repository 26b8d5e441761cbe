// The session reader's check that no output replaces an input or another
// output: what counts as one file, and what never clashes.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "outputfile/PlatformFiles.h"
#include "tests/interface/session/SessionFileFixture.h"

namespace {

using qent_test::SessionFileTest;
namespace fs = std::filesystem;

// The member "outputFiles" with the outputs folder "out" and `members`.
std::string outputFiles(const std::string& members) {
  return R"("outputFiles": {"baselineRelPath": "out", )" + members + "}";
}
std::string outputs(const std::string& members) { return "{" + outputFiles(members) + "}"; }

// Files not written yet are one file when they resolve to one place: through
// "..", or through a link to their folder.
TEST_F(SessionFileTest, OutputsNotWrittenYetAreOneFileWhenTheyResolveToOnePlace) {
  fs::create_directory_symlink(root.path() / "out", root.path() / "linked");
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "a.csv", "saDataFilePath": "../out/./a.csv")")), -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"saDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at "
                "\"outputFiles\" name one file: " + at("out/a.csv"));
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "a.csv", "mgaDataFilePath": "../linked/a.csv")")), -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"mgaDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at "
                "\"outputFiles\" name one file: " + at("linked/a.csv") + ", which is " + at("out/a.csv"));
  // Names that only look alike are two files.
  EXPECT_EQ(read(outputs(R"("simDataFilePath": "a.csv", "saDataFilePath": "A.csv", "mgaDataFilePath": "a.csv.bak")")),
            0)
      << qent_test::logText(log);
}

// An existing file is known by its device and inode: a hard link to an input
// is that input; a copy of it is another file.
TEST_F(SessionFileTest, AHardLinkToAnInputIsThatInputAndACopyIsNot) {
  fs::create_hard_link(root.path() / "inst/units.def", root.path() / "out/units.def");
  fs::copy_file(root.path() / "inst/config.cfg", root.path() / "out/config.cfg");
  const std::string instrument =
      R"("instrumentSimulationConfiguration": {"baselineRelPath": "inst", "unitFileName": "units.def",
         "configFileName": "config.cfg", "eventDefFileName": "events.def"}, )";
  EXPECT_EQ(read("{" + instrument + outputFiles(R"("simDataFilePath": "units.def", "saDataFilePath": "config.cfg")") + "}"),
            -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"simDataFilePath\" at \"outputFiles\" would replace the input "
                "\"unitFileName\" at \"instrumentSimulationConfiguration\": " + at("out/units.def") + ", which is " +
                at("inst/units.def"));
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; }),
            1)
      << qent_test::logText(log);
}

// Entries that are not regular files are written in place or not at all:
// two outputs to /dev/null, outputs naming an existing folder, or a path
// ending in a separator (a folder, whether it exists or not) lose nothing and
// are not refused here.
TEST_F(SessionFileTest, DevicesAndFoldersClashWithNothing) {
  // The system's null device by its own name.
#if defined(_WIN32)
  const std::string null = "NUL";
#else
  const std::string null = "/dev/null";
#endif
  EXPECT_EQ(read(outputs(R"("simDataFilePath": ")" + null + R"(", "saDataFilePath": ")" + null +
                         R"(", "powerFilePath": "./", "mgaDataFilePath": ".", "ssmmFilesFilePath": "new/",
                            "txtAttitudeFilePath": "new/")")),
            0)
      << qent_test::logText(log);
}

// On Windows "aux.json", "COM1" and "com1.csv" name a serial port in every
// folder: each is refused, naming the device, before any file is opened (the
// prefix's ports are files of the build's own should one be opened all the
// same); "NUL" stays the null device. On POSIX they are ordinary names.
TEST_F(SessionFileTest, AnOutputNamedByAWindowsDeviceIsRefusedAndTheNullDeviceIsNot) {
  const int status = read(outputs(R"("simDataFilePath": "aux.json", "saDataFilePath": "COM1",
                                     "mgaDataFilePath": "com1.csv", "powerFilePath": "NUL")"));
  const auto refusal = [this](const char* key, const char* device, const char* name) {
    return "ERROR Wrong configuration: \"" + std::string(key) + "\" at \"outputFiles\" names the device " + device +
           ", which takes no output file: " + (root.path() / "out" / name).string();
  };
  if (qent::platform::kPathRules == qent::platform::PathRules::windows) {
    EXPECT_EQ(status, -1) << qent_test::logText(log);
    EXPECT_LOGGED(refusal("simDataFilePath", "AUX", "aux.json"));
    EXPECT_LOGGED(refusal("saDataFilePath", "COM1", "COM1"));
    EXPECT_LOGGED(refusal("mgaDataFilePath", "COM1", "com1.csv"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; }),
              3)
        << qent_test::logText(log);
  } else {
    EXPECT_EQ(status, 0) << qent_test::logText(log);
  }
}

// Packs that the host's callback receives write no file: their names may repeat.
TEST_F(SessionFileTest, CallbackPacksWriteNoFile) {
  const std::string pack = R"({"type": "CALLBACK", "filePath": "host", "fields": [{"type": "time"}]})";
  EXPECT_EQ(read(outputs(R"("dataPacks": [)" + pack + ", " + pack + "]")), 0) << qent_test::logText(log);
}

}  // namespace
