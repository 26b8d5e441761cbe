// Every experiment-engine reader that follows includes loads an include named
// relative to its folder and one named by its absolute path (also written
// with '/' from its drive on Windows), in the session of
// tests/fixtures/interface/experiment_run as the plan manager runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "interface/planmanager/EngineFactory.h"
#include "tests/fuzz/harness/SessionRun.h"
#include "tests/fuzz/harness/Workspace.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;
using qent_fuzz::workspace;

struct IncludingReader {
  const char* file;       // the session's file that gets the includes
  const char* statement;  // its include statement, "{}" the name
  const char* ext;        // of the included files
  const char* before;     // the text the includes go before; at the end when null
};

const IncludingReader kReaders[] = {
    {"instrument.edf", "Include_file: \"{}\"\n", ".edf", nullptr},
    {"events.def", "Include: \"{}\"\n", ".def", nullptr},
    {"observations.def", "Include: {}\n", ".def", nullptr},
    {"eclipses.evf", "Include: \"{}\"\n", ".evf", nullptr},
    {"plan.itl", "Include_file: \"{}\"\n", ".itl", "00:01:00 SCI_SEGMENT"},
};

std::string includeOf(const IncludingReader& reader, const std::string& name) {
  std::string text = reader.statement;
  return text.replace(text.find("{}"), 2, name);
}

class IncludePaths : public ::testing::TestWithParam<IncludingReader> {
protected:
  static void SetUpTestSuite() {
    qent_fuzz::copyFromRepository("tests/fixtures/interface/experiment_run", "instrument");
    fs::create_directories(workspace() / "instrument" / "inc");
    qent_fuzz::writeExperimentSession("plan.itl", "observations.def", "eclipses.evf");
  }
  // The session with the reader's file followed by the include statements.
  bool loadsWith(const std::string& includes) {
    const fs::path file = workspace() / "instrument" / GetParam().file;
    const std::string original = qent_test::readText(file.string());
    std::string text = original;
    text.insert(GetParam().before != nullptr ? text.find(GetParam().before) : text.size(), includes);
    qent_test::writeText(file.string(), text);
    const bool loaded = qent_fuzz::runSession(workspace(), workspace() / "session.json", EngineFactory::standard());
    qent_test::writeText(file.string(), original);
    return loaded;
  }
};

TEST_P(IncludePaths, AnIncludeByRelativeAndOneByAbsolutePathBothLoad) {
  const std::string ext = GetParam().ext;
  for (const char* name : {"relative", "absolute", "slashed"})
    qent_test::writeText((workspace() / "instrument" / "inc" / (name + ext)).string(), "# included\n");
  const std::string absolute = (workspace() / "instrument" / "inc" / ("absolute" + ext)).string();
  // The absolute name written with '/' alone: on Windows from its drive ("C:/...").
  const std::string slashed = fs::absolute(workspace() / "instrument" / "inc" / ("slashed" + ext)).generic_string();
  EXPECT_TRUE(loadsWith(includeOf(GetParam(), "inc/relative" + ext) + includeOf(GetParam(), absolute) +
                        includeOf(GetParam(), slashed)))
      << slashed;
  // The includes are followed: one that is not there fails the load.
  EXPECT_FALSE(loadsWith(includeOf(GetParam(), "inc/none" + ext)));
  EXPECT_FALSE(loadsWith(includeOf(GetParam(), (workspace() / "instrument" / "inc" / ("none" + ext)).string())));
}

std::string readerName(const ::testing::TestParamInfo<IncludingReader>& info) {
  std::string name = info.param.file;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Readers, IncludePaths, ::testing::ValuesIn(kReaders), readerName);

}  // namespace
