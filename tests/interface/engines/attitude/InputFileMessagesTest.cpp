// The attitude inputs a session names are named in the messages about them.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "attitude/toolkit/CSpice.h"
#include "interface/engines/attitude/AttitudeGenerationEngine.h"
#include "interface/engines/attitude/HixInterface.h"
#include "tests/interface/engines/attitude/AttitudeSession.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::takeLog;

enum class Stage { INIT, LOAD };

struct InputCase {
  const char* name;
  const char* file;      // in the session's attitude folder
  std::string original;  // replaced by `faulty`; empty: the whole file becomes `faulty`
  std::string faulty;
  std::string faultyLine;  // the text of the line the error is at; empty: no line
  Stage stage;
  // After "In line N of file PATH " (with a line) or after "ERROR " (without); FILE stands for the path.
  std::string error;
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }
std::string inputName(const ::testing::TestParamInfo<InputCase>& info) { return info.param.name; }

class InputFileMessages : public ::testing::TestWithParam<InputCase> {
protected:
  void SetUp() override { ReportHandler::resetErrorJson(); }
  void TearDown() override { kclear_c(); }

  qent_test::AttitudeSession session;
};

// The 1-based line of the first line of a text that holds `part`.
int lineOf(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST_P(InputFileMessages, NameTheFileAndReportAFaultOnce) {
  const InputCase& c = GetParam();
  const std::string path = session.path(std::string("attitude/") + c.file);
  std::string text = c.faulty;
  if (!c.original.empty()) {
    text = qent_test::readText(path);
    const std::size_t at = text.find(c.original);
    ASSERT_NE(at, std::string::npos) << c.original;
    text.replace(at, c.original.size(), c.faulty);
  }
  qent_test::writeText(path, text);
  std::string error = c.error;
  if (const std::size_t file = error.find("FILE"); file != std::string::npos) error.replace(file, 4, path);
  const std::string expected =
      c.faultyLine.empty()
          ? "ERROR " + error
          : "ERROR In line " + std::to_string(lineOf(text, c.faultyLine)) + " of file " + path + " " + error;

  session.read();
  AttitudeGenerationEngine engine(session.handler, session.config.get());
  const int initialised = engine.init();
  if (c.stage == Stage::LOAD) {
    ASSERT_EQ(initialised, 0) << ::testing::PrintToString(takeLog());
    takeLog();
    EXPECT_LT(engine.loadTimeline(session.path("attitude/ptr.xml"), AbsTime(), AbsTime(), false, nullptr), 0);
  } else {
    EXPECT_EQ(initialised, -1);
  }
  const auto log = qent_test::eitherSeparator(takeLog());
  EXPECT_EQ(std::count(log.begin(), log.end(), qent_test::eitherSeparator(expected)), 1)
      << expected << "\n" << ::testing::PrintToString(log);

  if (c.stage == Stage::LOAD) {
    // Texts handed over without a file are named by their kind again.
    EXPECT_EQ(engine.getHixInterface()->insertTimelineBlock("<block ref='OBS'><attitude ref='nope'/></block>",
                                                             qent_test::kDemoDay, qent_test::kDemoDay + 60.0),
              -1);
    const auto after = takeLog();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "ERROR In line 1 of file <timeline blocks> FDXmlParser: Invalid pointing nope");
  }
}

INSTANTIATE_TEST_SUITE_P(
    AttitudeInputs, InputFileMessages,
    ::testing::Values(
        InputCase{"MisspeltTargetOfTheRequest", "ptr.xml", "<target ref=\"MARS\"/>", "<traget ref=\"MARS\"/>",
                  "<traget", Stage::LOAD,
                  "FDXmlParser: Unknown element <traget> found in parent element <attitude>"},
        InputCase{"EmptyRequest", "ptr.xml", "", "", "", Stage::LOAD, "Invalid timeline blocks file, FILE is empty"},
        InputCase{"MisspeltTargetOfAPredefinedBlock", "predefined_blocks.xml", "<target ref=\"EARTH\"/>",
                  "<traget ref=\"EARTH\"/>", "<traget", Stage::INIT,
                  "FDXmlParser: Unknown element <traget> found in parent element <attitude>"},
        InputCase{"UnknownFixedDefinition", "fixed_definitions.xml", "<definition>", "<definition>\n  <bogus/>",
                  "<bogus/>", Stage::INIT, "FDXmlParser: Unknown element <bogus> found in parent element <definition>"},
        InputCase{"UnknownEventDefinition", "events.xml", "",
                  "<?xml version=\"1.0\"?>\n<eventDefinition>\n<bogus/>\n</eventDefinition>\n", "<bogus/>",
                  Stage::INIT, "EventHandler: Unknown element <bogus> found in parent element <eventDefinition>"}),
    inputName);

// A broken kernel of the session: the error of the first query it fails names
// it among the kernels loaded, with the toolkit's cause.
struct KernelCase {
  const char* name;
  std::string qent_kernels::KernelSet::*kernel;
  bool cutInHalf;  // else noise of the same size
  Stage stage;
  std::string head;  // the error's text up to the kernel list
};

void PrintTo(const KernelCase& c, std::ostream* out) { *out << c.name; }
std::string kernelName(const ::testing::TestParamInfo<KernelCase>& info) { return info.param.name; }

class BrokenKernels : public ::testing::TestWithParam<KernelCase> {
protected:
  void SetUp() override { ReportHandler::resetErrorJson(); }
  void TearDown() override {
    reset_c();
    kclear_c();
  }

  qent_test::AttitudeSession session;
};

TEST_P(BrokenKernels, AreNamedWithTheToolkitsCause) {
  const KernelCase& c = GetParam();
  const std::string path = session.kernels.*c.kernel;
  const std::string whole = qent_test::readText(path);
  std::string broken = whole.substr(0, whole.size() / 2);
  if (!c.cutInHalf) {
    std::mt19937 generator(57);
    broken.clear();
    for (std::size_t i = 0; i < whole.size(); ++i) broken += static_cast<char>(1 + generator() % 255);
  }
  qent_test::writeText(path, broken);

  session.read();
  AttitudeGenerationEngine engine(session.handler, session.config.get());
  const int initialised = engine.init();
  if (c.stage == Stage::LOAD) {
    ASSERT_EQ(initialised, 0) << ::testing::PrintToString(takeLog());
    EXPECT_LT(engine.loadTimeline(session.path("attitude/ptr.xml"), AbsTime(), AbsTime(), false, nullptr), 0);
  } else {
    EXPECT_EQ(initialised, -1);
  }
  const auto log = takeLog();
  const auto error =
      std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; });
  ASSERT_NE(error, log.end()) << ::testing::PrintToString(log);
  EXPECT_EQ(error->rfind("ERROR SPICEEnvironment: " + c.head, 0), 0u) << *error;
  const std::size_t list = error->find(" (kernels loaded: ");
  ASSERT_NE(list, std::string::npos) << *error;
  EXPECT_NE(qent_test::eitherSeparator(*error).find(qent_test::eitherSeparator(path), list), std::string::npos) << *error;
}

INSTANTIATE_TEST_SUITE_P(
    AttitudeInputs, BrokenKernels,
    ::testing::Values(KernelCase{"EphemerisCutInHalf", &qent_kernels::KernelSet::ephemeris, true, Stage::LOAD,
                                 "Problem while retrieving state vector from SPICE at 2031-03-01T00:00:00: "
                                 "SPICE(DAFBEGGTEND): Beginning address"},
                      KernelCase{"LeapSecondsOfNoise", &qent_kernels::KernelSet::leapSeconds, false, Stage::INIT,
                                 "Problem converting current time to SPICE ephemeris time: SPICE(KERNELVARNOTFOUND): "
                                 "The following, needed to compute Delta ET"},
                      KernelCase{"MetaKernelOfNoise", &qent_kernels::KernelSet::metaKernel, false, Stage::INIT,
                                 "Problem converting current time to SPICE ephemeris time: SPICE(KERNELVARNOTFOUND): "
                                 "The following, needed to compute Delta ET"}),
    kernelName);

}  // namespace
