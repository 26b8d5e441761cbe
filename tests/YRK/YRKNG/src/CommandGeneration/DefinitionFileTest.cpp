#include <filesystem>

#include "DefinitionFileFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinitionFile.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinitionFile.h"
#include "tests/YRK/support/IncludeChains.h"

namespace {

class DefinitionFileTest : public DefinitionFileFixture {
 protected:
  static std::string pluginParameter(const std::string& key) {
    for (int i = 0; i < IRGetNrOfPluginParameters(); ++i)
      if (key == IRGetPluginParameter(i)->name) return IRGetPluginParameter(i)->value;
    return "<none>";
  }
};

TEST_F(DefinitionFileTest, TheFileTypeLineChoosesTheReader) {
  enum Kind { PLAIN, OBSERVATION, ACTIVITY };
  const struct {
    const char* text;
    Kind kind;
  } cases[] = {{"FileType: OBSERVATION\n", OBSERVATION},
               {"# FileType: ACTIVITY\n\n  FileType:   ACTIVITY\r\n", ACTIVITY},
               {"FileType: observation\n", PLAIN},
               {"FileType: ACTIVITY # activities\n", PLAIN},
               {"Include: other.def\n", PLAIN}};
  for (const auto& c : cases) {
    write("kind.def", c.text);
    std::unique_ptr<yrkng::GenericDefFile> opened(yrkng::GenericDefFile::openFile("kind.def", dir.path().string()));
    ASSERT_NE(opened, nullptr) << c.text;
    const bool observation = dynamic_cast<yrkng::ObservationDefinitionFile*>(opened.get()) != nullptr;
    const bool activity = dynamic_cast<yrkng::ActivityDefinitionFile*>(opened.get()) != nullptr;
    EXPECT_EQ(observation, c.kind == OBSERVATION) << c.text;
    EXPECT_EQ(activity, c.kind == ACTIVITY) << c.text;
  }
  EXPECT_EQ(yrkng::GenericDefFile::openFile("absent.def", dir.path().string()), nullptr);
  EXPECT_TRUE(readerSaid("Could not open file " + dir.path().string() + "/absent.def"));
}

TEST_F(DefinitionFileTest, AnUnknownLineStopsThePlainReaderWithItsKeywordList) {
  EXPECT_FALSE(read("plain.def", "FileType: PLAIN\n# nothing\nPlugin_parameter: A = 1\nBogus line\n"
                                 "Plugin_parameter: B = 2\n"));
  EXPECT_EQ(located("Invalid keyword"),
            "Invalid keyword found: Bogus line\nValid Keywords for this filetype are: \n0.  FileType:\n1.  Include:\n"
            "2.  LoadExpLibrary:\n3.  LoadLibrary:\n4.  ModifyTimelineFunc:\n5.  Plugin_parameter:\n"
            " @ In file plain.def at line 4");
  EXPECT_EQ(pluginParameter("A"), "1");
  EXPECT_EQ(pluginParameter("B"), "<none>");
}

TEST_F(DefinitionFileTest, PluginParametersAreOneKeyAndOneValue) {
  ASSERT_TRUE(read("params.def", "Plugin_parameter: MODE == \"fast scan\" # quoted\nPlugin_parameter:KEY=v\n"));
  EXPECT_EQ(pluginParameter("MODE"), "fast scan");
  EXPECT_EQ(pluginParameter("KEY"), "v");
  const std::string longKey(256, 'K');
  const struct {
    std::string line;
    std::string message;
  } refused[] = {{"A = 1 = 2", "Plugin parameter A = 1 = 2 does not have a valid key = value entry"},
                 {"A =", "Plugin parameter A = does not have a valid key = value entry"},
                 {"key = other", "Duplicated plugin parameter key"},
                 {longKey + " = 1", "Key " + longKey + " in Plugin parameter too long"}};
  for (const auto& c : refused) {
    reset();
    EXPECT_FALSE(read("bad.def", "Plugin_parameter: " + c.line + "\n")) << c.line;
    EXPECT_EQ(located(c.message), c.message + " @ In file bad.def at line 1") << c.line;
  }
  EXPECT_EQ(pluginParameter("key"), "<none>");
}

TEST_F(DefinitionFileTest, IncludesResolveAgainstTheTopDirectoryAndRefuseAFileAlreadyOpen) {
  std::filesystem::create_directories(dir.path() / "sub");
  write("sub/a.def", "# included from the top\nInclude: sub/b.def\n");
  write("sub/b.def", "Plugin_parameter: DEPTH = 2\n");
  ASSERT_TRUE(read("top.def", "Include: sub/a.def\n")) << joined(readerMessages());
  EXPECT_EQ(pluginParameter("DEPTH"), "2");
  ASSERT_EQ(reader->getIncludedFiles().size(), 1u);
  EXPECT_EQ(reader->getIncludedFiles()[0]->getIncludedFiles().size(), 1u);

  // A file leading back to one still being read would recurse without end.
  reset();
  write("sub/b.def", "Include: ./sub/a.def\n");
  EXPECT_FALSE(read("top.def", "Include: sub/a.def\n"));
  EXPECT_EQ(located("Recursive"), "Recursive include of file ./sub/a.def @ In file sub/b.def at line 1");
  EXPECT_EQ(located("Could not process Include: sub/b.def"),
            "Could not process Include: sub/b.def @ In file sub/a.def at line 2");
  EXPECT_EQ(located("Could not process Include: sub/a.def"),
            "Could not process Include: sub/a.def @ In file top.def at line 1");
  EXPECT_EQ(IRRecursiveEntries, 0);

  reset();
  EXPECT_FALSE(read("top.def", "Include: missing.def\n"));
  EXPECT_EQ(located("Could not open Include"), "Could not open Include: missing.def @ In file top.def at line 1");

  // The include trace keeps 639 characters of a name: a longer one is refused, not cut.
  reset();
  const std::string longName(640, 'n');
  EXPECT_FALSE(read("top.def", "Include: " + longName + "\n"));
  EXPECT_TRUE(readerSaid("File name too long: " + longName));
  EXPECT_EQ(located("Could not open Include"), "Could not open Include: " + longName + " @ In file top.def at line 1");
}

TEST_F(DefinitionFileTest, AnIncludeChainBeyondTheDepthLimitEndsWithAnErrorNamingTheFile) {
  yrk_test::writeIncludeChain(dir.path(), "deep", ".def", yrk_test::kDeepChainLength,
                              [](int i, const std::string& next) {
                                return "Plugin_parameter: P" + std::to_string(i) + " = 1\nInclude: " + next + "\n";
                              });
  EXPECT_FALSE(read("top.def", "Include: deep0.def\n"));
  EXPECT_EQ(located("nested deeper"),
            "Include of file deep63.def nested deeper than 64 files @ In file deep62.def at line 2");
  EXPECT_EQ(pluginParameter("P62"), "1");
  EXPECT_EQ(pluginParameter("P63"), "<none>");
  EXPECT_EQ(IRRecursiveEntries, 0);
}

TEST_F(DefinitionFileTest, AFileFoundByAbsoluteNameOrInALaterDirectoryIsRead) {
  write("found.def", "Plugin_parameter: FOUND = yes\n");
  const std::string absolute = (dir.path() / "found.def").string();
  for (const auto& where : {std::make_pair(absolute, std::string("/nowhere")),
                            std::make_pair(std::string("found.def"), "/nowhere;" + dir.path().string())}) {
    reset();
    IRFreeList(IRPluginParameters, IRNrOfPluginParameters);
    std::unique_ptr<yrkng::GenericDefFile> opened(yrkng::GenericDefFile::openFile(where.first, where.second));
    ASSERT_NE(opened, nullptr) << where.first;
    EXPECT_TRUE(opened->process()) << where.first << "\n" << joined(readerMessages());
    EXPECT_EQ(pluginParameter("FOUND"), "yes");
  }
}

TEST_F(DefinitionFileTest, StrayClosingKeywordsAreFatalAndMissingNamesRefused) {
  const struct {
    const char* file;
    const char* line;
    const char* message;
  } cases[] = {{"FileType: OBSERVATION\n", "TimelineEnd:", "No corresponding TimelineStart found for TimelineEnd entry."},
               {"FileType: OBSERVATION\n", "JSONTimelineEnd:",
                "No corresponding JSONTimelineStart found for JSONTimelineEnd entry."},
               {"", "Include:   # no name", "Missing filename in Include:"},
               {"", "ModifyTimelineFunc:", "No plugin function was specified"}};
  for (const auto& c : cases) {
    reset();
    EXPECT_FALSE(read("stray.def", std::string(c.file) + c.line + "\n")) << c.line;
    EXPECT_TRUE(logged(c.message) || readerSaid(c.message)) << c.line << "\n" << allLines();
  }
}

}  // namespace
