// Each input of the demo that the user running it may not read (mode 000; a
// kernel folder the user may not search): the run fails, and its ERROR (or
// FATAL) line names the file by its path with the system's reason, so that
// the planner is not sent looking for a missing or broken file. Root reads
// every file whatever its mode, so the run is a child running as the user
// "nobody" where the tests run as root. Windows keeps no permission bits:
// there the cases cannot be made this way.
#if !defined(_WIN32)

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "interface/api/qent_api.h"
#include "tests/examples/DemoFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct UnreadableCase {
  const char* name;
  const char* entry;  // relative to the demo's folder
  fs::perms mode;     // the entry's mode for the run
  // The ERROR or FATAL line holds this, {root} standing for the demo's folder.
  const char* expected;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

constexpr fs::perms kUnreadable = fs::perms::none;
// Read and written, but not searched: no file in it can be reached.
constexpr fs::perms kUnsearchable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;

std::string withRoot(std::string text, const std::string& root) {
  for (std::size_t at = text.find("{root}"); at != std::string::npos; at = text.find("{root}", at + root.size())) {
    text.replace(at, 6, root);
  }
  return text;
}

// Every entry of the folder readable and writable by every user, folders
// searchable: the unprivileged run reads the demo and writes its outputs.
void openToEveryone(const fs::path& root) {
  const fs::perms file = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                         fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  const fs::perms folder = file | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(root, folder);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    fs::permissions(entry.path(), entry.is_directory() ? folder : file);
  }
}

// Whether a line of the screen is an ERROR or FATAL one that holds the text.
bool refusedWith(const std::string& screen, const std::string& text) {
  std::size_t start = 0;
  while (start < screen.size()) {
    const std::size_t end = screen.find('\n', start);
    const std::string line = screen.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const bool refusal = line.rfind("[ERROR]", 0) == 0 || line.rfind("[FATAL]", 0) == 0;
    if (refusal && line.find(text) != std::string::npos) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

class DemoUnreadableInput : public ::testing::TestWithParam<UnreadableCase> {
protected:
  void TearDown() override {
    // The folder is removed by its owner, whatever the case left.
    std::error_code ignored;
    fs::permissions(dir / GetParam().entry, fs::perms::owner_all, ignored);
  }
  qent_test::TempDir dir;
};

TEST_P(DemoUnreadableInput, FailsTheRunNamingItsPathAndThePermissionDenied) {
  const UnreadableCase& c = GetParam();
  qent_demo::prepareDemo(dir.path(), {false, {{"\"stdOutLogLevel\": \"INFO\"", "\"stdOutLogLevel\": \"WARNING\""}}});
  openToEveryone(dir.path());
  fs::permissions(dir / c.entry, c.mode);
  const std::string root = dir.path().string();
  const qent_test::ChildResult child = qent_test::runInChild(
      [&](std::string& text) {
        // A refused session writes its log into the working directory.
        if (chdir(root.c_str()) != 0) return 100;
        testing::internal::CaptureStdout();
        const int status = qent_execute(root.c_str(), (root + "/session.json").c_str());
        text = testing::internal::GetCapturedStdout();
        return status == -1 ? 1 : 0;
      },
      {-1, true});
  if (child.status == 121) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(child.status, 1) << child.text;
  const std::string expected = withRoot(c.expected, root);
  EXPECT_TRUE(refusedWith(child.text, expected)) << expected << "\n" << child.text;
}

const UnreadableCase kUnreadableInputs[] = {
    {"SessionFile", "session.json", kUnreadable, "Error in reading the file: {root}/session.json: Permission denied"},
    {"AttitudeConfiguration", "attitude/hix_config.xml", kUnreadable,
     "Config file cannot be opened: {root}/attitude/hix_config.xml: Permission denied"},
    {"PointingRequest", "attitude/ptr.xml", kUnreadable,
     "Invalid timeline blocks file, {root}/attitude/ptr.xml file data can not be loaded: Permission denied"},
    {"FixedDefinitions", "attitude/fixed_definitions.xml", kUnreadable,
     "Error in reading the file: {root}/attitude/fixed_definitions.xml: Permission denied"},
    {"PredefinedBlocks", "attitude/predefined_blocks.xml", kUnreadable,
     "Error in reading the file: {root}/attitude/predefined_blocks.xml: Permission denied"},
    {"AttitudeEventDefinitions", "attitude/events.xml", kUnreadable,
     "Error in reading the file: {root}/attitude/events.xml: Permission denied"},
    {"ExperimentDescription", "instrument/instrument.edf", kUnreadable,
     "DescriptionReader: Can not open description file instrument.edf at {root}/attitude/../instrument/instrument.edf: "
     "Permission denied"},
    {"Units", "instrument/units.def", kUnreadable,
     "YRKUnitUtils: Can not open units definition file units.def at {root}/instrument/units.def: Permission denied"},
    {"EventFile", "instrument/eclipses.evf", kUnreadable,
     "EventHandler: Can not open input event file eclipses.evf at {root}/attitude/../instrument/eclipses.evf: "
     "Permission denied"},
    {"EventDefinitions", "instrument/events.def", kUnreadable,
     "EventHandler: Can not open events definition file events.def at {root}/instrument/events.def: Permission denied"},
    {"ObservationDefinitions", "instrument/observations.def", kUnreadable,
     "Could not open file {root}/attitude/../instrument/observations.def: Permission denied"},
    {"SegmentTimeline", "instrument/plan.itl", kUnreadable,
     "InputReader: Can not open timeline file {root}/attitude/../instrument/plan.itl: Permission denied"},
    {"MetaKernel", "output/kernels/qent_synthetic.tm", kUnreadable,
     "Cannot load SPICE kernel {root}/output/kernels/qent_synthetic.tm: SPICE(FILEOPENFAILED): Attempt to open file "
     "{root}/output/kernels/qent_synthetic.tm: Permission denied"},
    {"KernelTheMetaKernelLists", "output/kernels/qent_synthetic.bsp", kUnreadable,
     "Cannot load SPICE kernel {root}/output/kernels/qent_synthetic.tm: SPICE(FILEOPENFAILED): Attempt to open file "
     "{root}/output/kernels/qent_synthetic.bsp: Permission denied"},
    {"Kernel", "output/kernels/qent_synthetic_attitude.bc", kUnreadable,
     "Cannot load SPICE kernel {root}/output/kernels/qent_synthetic_attitude.bc: SPICE(FILEOPENFAILED): Attempt to "
     "open file {root}/output/kernels/qent_synthetic_attitude.bc: Permission denied"},
    {"KernelFolderNotSearchable", "output/kernels", kUnsearchable,
     "Cannot load SPICE kernel {root}/output/kernels/qent_synthetic.tm: SPICE(FILEOPENFAILED): Attempt to open file "
     "{root}/output/kernels/qent_synthetic.tm: Permission denied"},
};

INSTANTIATE_TEST_SUITE_P(EachInput, DemoUnreadableInput, ::testing::ValuesIn(kUnreadableInputs),
                         [](const ::testing::TestParamInfo<UnreadableCase>& input) { return std::string(input.param.name); });

}  // namespace

#endif
