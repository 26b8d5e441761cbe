// A read that fails, or a file that ends short of the size it had when it was
// opened, is never the end of an input: the demo run through the exported
// call, with one input's read failed (EIO, as a failing disk or network
// volume fails it) at each of its reads, answers failure naming the file and
// the system's reason, every output of the last good run left as it was.
// The faults are made at the platform layer's reads (platform::CallObserver)
// of the one input, known by the path its descriptor is open on (Linux).
#if defined(__linux__)

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "interface/api/qent_api.h"
#include "platform/CallObserver.h"
#include "tests/examples/DemoFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;
using qent::platform::Call;

namespace {

// The path the descriptor is open on.
std::string openPath(int descriptor) {
  char target[4096];
  const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), target, sizeof target);
  return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

// Watches the reads of the files of one folder while it lives: counts each
// file's reads, and for one file (`failing`, relative to the folder) brings
// at most `block` bytes per read, fails its `n`-th read with EIO, and runs
// `beforeFirst` as its first read is about to be made.
class InputReads : public qent::platform::CallObserver {
public:
  explicit InputReads(fs::path root, std::string failing = {}, int n = 0, std::size_t block = 0,
                      std::function<void()> beforeFirst = nullptr)
      : root_(fs::canonical(root).string() + "/"), failing_(std::move(failing)), n_(n), block_(block),
        beforeFirst_(std::move(beforeFirst)) {
    qent::platform::observeCalls(this);
  }
  ~InputReads() override { qent::platform::observeCalls(nullptr); }
  InputReads(const InputReads&) = delete;
  InputReads& operator=(const InputReads&) = delete;

  int before(Call call, const std::string&, int descriptor) override {
    if (call != Call::read) return 0;
    const std::string file = inputOf(descriptor);
    if (file.empty()) return 0;
    const int count = ++reads_[file];
    if (file != failing_) return 0;
    if (count == 1 && beforeFirst_) beforeFirst_();
    if (count != n_) return 0;
    failed_ = true;
    return EIO;
  }
  std::size_t readable(int descriptor, std::size_t size) override {
    return block_ != 0 && inputOf(descriptor) == failing_ ? std::min(size, block_) : size;
  }

  const std::map<std::string, int>& reads() const { return reads_; }
  bool failed() const { return failed_; }

private:
  // The file relative to the folder, or empty for one outside it.
  std::string inputOf(int descriptor) const {
    const std::string path = openPath(descriptor);
    return path.compare(0, root_.size(), root_) == 0 ? path.substr(root_.size()) : std::string();
  }

  std::string root_;
  std::string failing_;
  int n_;
  std::size_t block_;
  std::function<void()> beforeFirst_;
  std::map<std::string, int> reads_;
  bool failed_ = false;
};

using Files = std::map<std::string, std::string>;

// The outputs of the demo run, byte for byte: every file of its output
// folder but the kernels it reads and its log, the record a failed run
// writes.
Files outputsOf(const fs::path& root) {
  Files files;
  const fs::path output = root / "output";
  for (const auto& entry : fs::recursive_directory_iterator(output)) {
    const std::string name = fs::relative(entry.path(), output).string();
    if (!entry.is_regular_file() || name.rfind("kernels/", 0) == 0 || name == "demo_log.json") continue;
    files[name] = qent_test::readText(entry.path().string());
  }
  return files;
}

// Whether the run's JSON log holds the message that the file `file` of the
// demo could not be read, for the reason `reason`: the file named as its
// reader reached it (through "attitude/../instrument" for the experiment
// engine's inputs).
// A run that could not read its session writes its log to the crash file of
// the working folder (the test's folder) instead.
bool logNamesReadFailure(const fs::path& root, const std::string& file, const std::string& reason) {
  const fs::path sessionLog = root / "output/demo_log.json";
  const std::string log = qent_test::readText((fs::exists(sessionLog) ? sessionLog : root / "qent_crash.json").string());
  const std::string lead = "Cannot read the file \\\"";
  const std::string close = "\\\": ";
  for (std::size_t at = log.find(lead); at != std::string::npos; at = log.find(lead, at + 1)) {
    const std::size_t start = at + lead.size();
    const std::size_t end = log.find(close, start);
    if (end == std::string::npos) break;
    const fs::path named = fs::path(log.substr(start, end - start)).lexically_normal();
    if (named == (root / file).lexically_normal() && log.compare(end + close.size(), reason.size(), reason) == 0) {
      return true;
    }
  }
  return false;
}

// The log's ERROR texts, for a failure's message.
std::string errorsOf(const fs::path& root) {
  const fs::path sessionLog = root / "output/demo_log.json";
  const std::string log = qent_test::readText((fs::exists(sessionLog) ? sessionLog : root / "qent_crash.json").string());
  std::string errors;
  for (std::size_t at = log.find("Cannot read"); at != std::string::npos; at = log.find("Cannot read", at + 1)) {
    errors += log.substr(at, 200) + "\n";
  }
  return errors.empty() ? log.substr(0, 3000) : errors;
}

class DemoReadFaults : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    root = std::make_unique<qent_test::TempDir>();
    qent_demo::prepareDemo(root->path());
    // The crash file of a run that could not read its session goes here.
    working = fs::current_path();
    fs::current_path(root->path());
    // The run that counts every input's reads also leaves the outputs the
    // failing runs must keep.
    InputReads counting(root->path());
    ASSERT_EQ(run(), 0);
    // The inputs: the run's own temporaries (its kernels' private folders) are gone.
    for (const auto& [file, count] : counting.reads()) {
      if (fs::exists(root->path() / file)) reads[file] = count;
    }
    good = outputsOf(root->path());
  }
  static void TearDownTestSuite() {
    fs::current_path(working);
    root.reset();
  }
  // A run, the logs of the last one removed first.
  static int run() {
    fs::remove(root->path() / "output/demo_log.json");
    fs::remove(root->path() / "qent_crash.json");
    return qent_execute(root->path().string().c_str(), (*root / "session.json").c_str());
  }
  // The run with the n-th read of `file` failed answers failure, names the
  // file and the reason, and keeps every output of the last good run.
  static void expectFailedRun(const std::string& file, int n, std::size_t block = 0) {
    SCOPED_TRACE(file + ", read " + std::to_string(n));
    InputReads faults(root->path(), file, n, block);
    EXPECT_NE(run(), 0);
    ASSERT_TRUE(faults.failed());
    EXPECT_TRUE(logNamesReadFailure(root->path(), file, "Input/output error")) << errorsOf(root->path());
    EXPECT_EQ(outputsOf(root->path()), good);
  }

  static std::unique_ptr<qent_test::TempDir> root;
  static fs::path working;
  static std::map<std::string, int> reads;
  static Files good;
};

std::unique_ptr<qent_test::TempDir> DemoReadFaults::root;
fs::path DemoReadFaults::working;
std::map<std::string, int> DemoReadFaults::reads;
Files DemoReadFaults::good;

// Every input of the demo is read through the checked reads: the session,
// the attitude engine's configuration, definitions, blocks, events and
// pointing requests, the experiment engine's configuration, units, event
// definitions, description, observations, timeline, event file and the
// timeline's schema, and the kernels' meta-kernel.
TEST_F(DemoReadFaults, EveryInputKindIsReadThroughTheCheckedReads) {
  std::set<std::string> read;
  for (const auto& [file, count] : reads) read.insert(file);
  for (const char* input : {"session.json", "attitude/hix_config.xml", "attitude/fixed_definitions.xml",
                            "attitude/predefined_blocks.xml", "attitude/ptr.xml", "instrument/yrk.cfg",
                            "instrument/units.def", "instrument/events.def", "instrument/instrument.edf",
                            "instrument/observations.def", "instrument/plan.itl", "instrument/eclipses.evf",
                            "output/kernels/qent_synthetic.tm"}) {
    EXPECT_EQ(read.count(input), 1u) << input;
  }
}

// A read error at the reads of each input fails the run. An open of a file
// reads its text, then its end, which a failure may hit as well; a file
// opened again (the meta-kernel at each kernel load, a timeline's type
// check before its reading) is read alike each time: its first open's two
// reads and its very last read stand for the others.
TEST_F(DemoReadFaults, AReadErrorAtAnyReadOfAnyInputFailsTheRunAndKeepsTheOutputs) {
  ASSERT_FALSE(reads.empty());
  for (const auto& [file, count] : reads) {
    for (int n = 1; n <= count; ++n) {
      if (n <= 2 || n == count) expectFailedRun(file, n);
    }
  }
}

// The timeline padded past one 4,096-byte block, its second block failed:
// the run must not go on with the first block as the whole plan.
TEST_F(DemoReadFaults, AReadErrorInTheTimelinesSecondBlockFailsTheRun) {
  const std::string timeline = *root / "instrument/plan.itl";
  const std::string text = qent_test::readText(timeline);
  std::string padded = text;
  while (padded.size() < 5301) padded += "#\n";
  padded.resize(5300);
  padded += "\n";
  qent_test::writeText(timeline, padded);
  expectFailedRun("instrument/plan.itl", 2, 4096);
  qent_test::writeText(timeline, text);
}

// A file cut after it was opened ends short of its size: a failure of its
// reading, named, never a shorter timeline.
TEST_F(DemoReadFaults, AFileEndingShortOfItsSizeAtTheOpenFailsTheRun) {
  const fs::path timeline = root->path() / "instrument/plan.itl";
  const std::string text = qent_test::readText(timeline.string());
  {
    InputReads cut(root->path(), "instrument/plan.itl", 0, 0, [&timeline]() { fs::resize_file(timeline, 100); });
    EXPECT_NE(run(), 0);
  }
  EXPECT_TRUE(logNamesReadFailure(root->path(), "instrument/plan.itl",
                                  "it ended at 100 bytes, short of the " + std::to_string(text.size()) +
                                      " bytes it had when it was opened"));
  EXPECT_EQ(outputsOf(root->path()), good);
  qent_test::writeText(timeline.string(), text);
}

// A stepped session: an execution whose timeline read fails answers false
// naming it; the next, read whole, answers true (a failure is its
// execution's own). The session file read in part fails the initialisation.
TEST_F(DemoReadFaults, AStepOfASteppedSessionFailsOnlyForItsOwnReadErrors) {
  const std::string stepped = *root / "stepped_session.json";
  fs::create_directories(root->path() / "output/stepped");
  const auto answer = [](char* text) {
    std::string owned = text != nullptr ? text : "";
    std::free(text);
    return nlohmann::json::parse(owned);
  };
  const auto namesFailure = [this](const nlohmann::json& reply, const std::string& file) {
    for (const auto& record : reply["log"]) {
      if (record.value("text", "") ==
          "Cannot read the file \"" + (root->path() / file).string() + "\": Input/output error") {
        return true;
      }
    }
    return false;
  };
  {
    InputReads faults(root->path(), "stepped_session.json", 1);
    const nlohmann::json init = answer(qent_initStep(root->path().string().c_str(), stepped.c_str()));
    EXPECT_FALSE(init["isSuccessfull"].get<bool>());
    EXPECT_TRUE(namesFailure(init, "stepped_session.json")) << init.dump();
    qent_close();
  }
  const nlohmann::json init = answer(qent_initStep(root->path().string().c_str(), stepped.c_str()));
  ASSERT_TRUE(init["isSuccessfull"].get<bool>()) << init.dump();
  {
    InputReads faults(root->path(), "instrument/plan.itl", 1);
    const nlohmann::json step = answer(qent_executeStep());
    EXPECT_TRUE(faults.failed());
    EXPECT_FALSE(step["isSuccessfull"].get<bool>());
    EXPECT_TRUE(std::any_of(step["log"].begin(), step["log"].end(), [this](const nlohmann::json& record) {
      const std::string text = record.value("text", "");
      return text.rfind("Cannot read the file \"", 0) == 0 && text.find("plan.itl\": Input/output error") != std::string::npos;
    })) << step.dump();
  }
  EXPECT_TRUE(answer(qent_executeStep())["isSuccessfull"].get<bool>());
  qent_close();
}

}  // namespace

#endif
