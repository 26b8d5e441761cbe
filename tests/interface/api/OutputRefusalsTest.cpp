// Outputs that must not be written as named: one that is an input of the run,
// two that are one file, a previous output the run may not write, a loop of
// links, and the export pair, which is written whole or not at all. Each run
// goes in a child process over the demo's inputs; the inputs and the previous
// outputs are compared byte for byte afterwards.
#include "interface/api/qent_api.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "outputfile/FolderLock.h"
#include "platform/PathTexts.h"
#include "tests/interface/api/RefusedOutputs.h"
#include "tests/support/ChildProcess.h"
#if !defined(_WIN32)
#include "tests/support/FoldingDrive.h"
#endif
#include "tests/support/OutsideReaders.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The ERROR texts among the LOGGER messages a one-shot run sent to the host.
std::string& sentErrors() {
  static std::string texts;
  return texts;
}

// What a one-shot run's child does when the run sends a LOGGER message of
// this text, once: a moment of the run for a test to change its files.
struct MessageAction {
  std::string text;
  std::function<void()> action;
};
MessageAction& atMessage() {
  static MessageAction action;
  return action;
}

int collectErrors(std::string text) {
  const json message = json::parse(text, nullptr, false);
  MessageAction& at = atMessage();
  if (at.action && message.is_object() && message.value("type", "") == "LOGGER" && message.value("text", "") == at.text) {
    const std::function<void()> once = std::move(at.action);
    at.action = nullptr;
    once();
  }
  if (message.is_object() && message.value("type", "") == "LOGGER" && message.value("severity", "") == "ERROR") {
    sentErrors() += message.value("text", "") + "\n";
  }
  return 0;
}

// The ERROR texts of a stepped answer, one a line; the answer is freed.
std::string answerErrors(char* answer, bool& successful) {
  const json parsed = json::parse(answer);
  std::free(answer);
  successful = parsed["isSuccessfull"].get<bool>();
  std::string texts;
  for (const json& record : parsed["log"]) {
    if (record["severity"] == "ERROR") texts += record["text"].get<std::string>() + "\n";
  }
  return texts;
}

// Whether the log's records hold one of that severity and text.
bool holdsRecord(const json& records, const std::string& severity, const std::string& text) {
  return records.is_array() && std::any_of(records.begin(), records.end(), [&](const json& record) {
           return record["severity"] == severity && record["text"] == text;
         });
}

// Whether `lines` hold `line`, its paths joined with either separator on Windows.
bool holdsLine(const std::string& lines, const std::string& line) {
  for (const std::string& each : qent_test::splitLines(lines)) {
    if (qent_test::eitherSeparator(each) == qent_test::eitherSeparator(line)) return true;
  }
  return false;
}

// The bytes of every regular file under a folder, by path, but the folder
// lock files a writer leaves where an output would have gone (an export's
// link into the inputs' folder, refused).
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != qent::kFolderLockFileName)
      bytes[entry.path().string()] = qent_test::readText(entry.path().string());
  }
  return bytes;
}

// The names of a folder's entries, sorted, its lock file too.
[[maybe_unused]] std::vector<std::string> everyEntryOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct RefusalCase {
  const char* name;
  json outputs;        // what the session's outputs change
  json logging;        // what its logging section changes
  std::string error;   // the one ERROR expected, "{out}" and "{in}" standing for the folders
  const char* linked;  // when set, "link" in the output folder is made a link to this file
  bool hardLink;
};

struct UnnamedFileCase;

// An export pair (qent_writeFiles) and the ERROR that refuses it.
struct RefusedExport {
  std::string first, second, error;
};

class OutputRefusals : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    root = std::make_unique<qent_test::TempDir>();
    const fs::path demo = fs::path(QENT_EXAMPLES_DIR) / "demo";
    fs::create_directory(root->path() / "inputs");
    for (const char* inputs : {"attitude", "instrument"}) {
      fs::copy(demo / inputs, root->path() / "inputs" / inputs, fs::copy_options::recursive);
    }
    kernels = qent_kernels::writeKernelSet((root->path() / "inputs/output/kernels").string(),
                                           {"2031-03-01T00:00:00", "2031-03-02T00:00:00"});
    // Readable by the unprivileged runs too.
    for (const auto& entry : fs::recursive_directory_iterator(root->path())) {
      fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
    }
    fs::permissions(root->path(), fs::perms(0755));
  }
  static void TearDownTestSuite() { root.reset(); }

  void SetUp() override {
    out = (runsFolder.empty() ? root->path() : runsFolder) / ("out-" + std::to_string(++runs));
    fs::create_directories(out / "yrk");
    // Writable by the unprivileged runs.
    fs::permissions(out, fs::perms::all);
    fs::permissions(out / "yrk", fs::perms::all);
    inputsBefore = filesUnder(inputs());
  }

  static fs::path inputs() { return root->path() / "inputs"; }
  std::string output(const std::string& name) const { return (out / name).string(); }

  // The demo's session with a few outputs into the run's folder, changed by
  // `outputs` and `logging`, and its other sections by `changes` (merged).
  std::string session(const json& outputs = json::object(), const json& logging = json::object(),
                      const json& changes = json::object()) const {
    json document = json::parse(qent_test::readText((fs::path(QENT_EXAMPLES_DIR) / "demo/session.json").string()));
    json& configuration = document["sessionConfiguration"];
    json files = {{"baselineRelPath", out.string()},     {"simOutputFilesPath", "yrk"},
                  {"jsonItlPath", "plan.json"},          {"ckAttitudeFilePath", "qentsat_attitude.bc"},
                  {"ckConfig", configuration["outputFiles"]["ckConfig"]},
                  {"attitudeXmlPtr", "resolved_ptr.xml"}, {"simDataFilePath", "simulation_data.csv"}};
    if (outputs.is_object()) files.update(outputs);
    configuration["outputFiles"] = files;
    configuration["logging"] = {{"stdOutLogLevel", "NONE"}, {"jsonLogFile", output("run_log.json")}};
    if (logging.is_object()) configuration["logging"].update(logging);
    configuration.merge_patch(changes);
    const std::string file = output("session.json");
    qent_test::writeText(file, document.dump(2));
    return file;
  }

  struct Result {
    int status = -1;
    std::string errors;  // one a line
  };

  // A one-shot run in a child: 0 or -1, and the ERROR texts sent to the host;
  // `inChild`, when given, is called there first (to set an observer of the
  // run's calls).
  Result oneShot(const std::string& sessionFile, bool unprivileged = false,
                 const std::function<void()>& inChild = {}) const {
    const std::string rootPath = inputs().string();
    const std::string folder = out.string();
    const qent_test::ChildResult child = qent_test::runInChild(
        [&](std::string& text) {
          // The crash file lands in the working folder.
          if (chdir(folder.c_str()) != 0) return 100;
          sentErrors().clear();
          setCallBack(collectErrors);
          if (inChild) inChild();
          const int status = qent_execute(rootPath.c_str(), sessionFile.c_str());
          text = sentErrors();
          return status == 0 ? 0 : 1;
        },
        {-1, unprivileged});
    return {child.status == 0 ? 0 : (child.status == 1 ? -1 : 1000 + child.status), child.text};
  }

  // A stepped session's initialisation in a child, then `then` on the
  // session; the ERROR texts of every answer, and whether all answered true.
  Result stepped(const std::string& sessionFile,
                 const std::function<bool(std::string& errors)>& then = [](std::string&) { return true; }) const {
    const std::string rootPath = inputs().string();
    const std::string folder = out.string();
    const qent_test::ChildResult child = qent_test::runInChild([&](std::string& text) {
      if (chdir(folder.c_str()) != 0) return 100;
      bool initialised = false;
      text = answerErrors(qent_initStep(rootPath.c_str(), sessionFile.c_str()), initialised);
      const bool thenTrue = initialised && then(text);
      qent_close();
      return thenTrue ? 0 : 1;
    });
    return {child.status == 0 ? 0 : (child.status == 1 ? -1 : 1000 + child.status), child.text};
  }

  // The names of the folder's entries (sub-folders' too) that are not in
  // `expected`, without the folder's lock file, which a writer of
  // the folder leaves there once it has looked at its files, written or not.
  std::vector<std::string> namesBesides(const std::vector<std::string>& expected) const {
    std::vector<std::string> names;
    // A loop of links is an entry like any other.
    std::error_code error;
    for (fs::recursive_directory_iterator entry(out, error), end; !error && entry != end; entry.increment(error)) {
      const std::string name = entry->path().lexically_relative(out).string();
      if (name == qent::kFolderLockFileName) continue;
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) names.push_back(name);
    }
    return names;
  }

  // Each case's session is refused when it is read, one-shot and stepped,
  // with its ERROR, and nothing is written.
  void expectRefusedBeforeAnythingIsWritten(const std::vector<RefusalCase>& cases);
  void expectRefusedOnceTheInputsAreRead(const std::vector<UnnamedFileCase>& cases);
  // A stepped session of `sessionFile` whose every export of `exports` is
  // refused with its ERROR, then exports to files of its own.
  void expectExportsRefused(const std::string& sessionFile, const std::vector<RefusedExport>& exports);

  void expectInputsUnchanged() const {
    const std::map<std::string, std::string> now = filesUnder(inputs());
    EXPECT_EQ(now.size(), inputsBefore.size());
    for (const auto& [name, bytes] : inputsBefore) {
      const auto found = now.find(name);
      EXPECT_TRUE(found != now.end() && found->second == bytes) << name << " changed";
    }
  }

  static std::unique_ptr<qent_test::TempDir> root;
  static qent_kernels::KernelSet kernels;
  static int runs;
  fs::path out;
  // Where the runs' folders are made: the suite's folder, unless a test names another.
  fs::path runsFolder;
  std::map<std::string, std::string> inputsBefore;
};

std::unique_ptr<qent_test::TempDir> OutputRefusals::root;
qent_kernels::KernelSet OutputRefusals::kernels;
int OutputRefusals::runs = 0;

json dataPack(const std::string& file) {
  return {{"type", "CSV"}, {"filePath", file}, {"timeStep", 60}, {"fields", {{{"type", "time"}}}}};
}

std::string expanded(std::string text, const std::string& out, const std::string& in) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{out}", out}, {"{in}", in}}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// `document` with "{out}" and "{in}" expanded in each of its texts (a
// Windows folder's '\' stays a character of the text, not an escape).
json expandedJson(json document, const std::string& out, const std::string& in) {
  if (document.is_string()) return expanded(document.get<std::string>(), out, in);
  if (document.is_structured()) {
    for (json& item : document) item = expandedJson(item, out, in);
  }
  return document;
}

// An output naming an input of the run, or another output, is refused when
// the session is read: one-shot and stepped, an ERROR names both keys and the
// file, and nothing is written: no output, no log over an input, every input
// and every previous output byte for byte as before.
TEST_F(OutputRefusals, AnOutputThatIsAnInputOrAnotherOutputIsRefusedBeforeAnythingIsWritten) {
  const std::string kernelItem = "\"fileRelPath\" at \"fileList\" element with index: ";
  const std::vector<RefusalCase> cases = {
      {"session file as the log", {}, {{"jsonLogFile", "{out}/session.json"}},
       "Wrong configuration: \"jsonLogFile\" at \"logging\" would replace the session file: {out}/session.json", nullptr,
       false},
      {"timeline as simulation data", {{"simDataFilePath", "{in}/instrument/plan.itl"}}, {},
       "Wrong configuration: \"simDataFilePath\" at \"outputFiles\" would replace the input "
       "\"segmentTimelineFilePath\" at \"inputFiles\": {in}/instrument/plan.itl",
       nullptr, false},
      {"input kernel as attitude kernel", {{"ckAttitudeFilePath", "{in}/output/kernels/qent_synthetic_attitude.bc"}}, {},
       "Wrong configuration: \"ckAttitudeFilePath\" at \"outputFiles\" would replace the kernel " + kernelItem +
           "1: {in}/output/kernels/qent_synthetic_attitude.bc",
       nullptr, false},
      {"PTR as resolved PTR", {{"attitudeXmlPtr", "{in}/attitude/ptr.xml"}}, {},
       "Wrong configuration: \"attitudeXmlPtr\" at \"outputFiles\" would replace the input \"xmlPtrPath\" at "
       "\"inputFiles\": {in}/attitude/ptr.xml",
       nullptr, false},
      {"meta-kernel as power file", {{"powerFilePath", "{in}/output/kernels/qent_synthetic.tm"}}, {},
       "Wrong configuration: \"powerFilePath\" at \"outputFiles\" would replace the kernel " + kernelItem +
           "0: {in}/output/kernels/qent_synthetic.tm",
       nullptr, false},
      {"kernel the meta-kernel loads as attitude text", {{"txtAttitudeFilePath", kernels.leapSeconds}}, {},
       "Wrong configuration: \"txtAttitudeFilePath\" at \"outputFiles\" would replace a kernel that the kernel " +
           kernelItem + "0 loads: " + kernels.leapSeconds,
       nullptr, false},
      {"attitude configuration as JSON timeline", {{"jsonItlPath", "{in}/attitude/hix_config.xml"}}, {},
       "Wrong configuration: \"jsonItlPath\" at \"outputFiles\" would replace the input \"ageConfigFileName\" at "
       "\"attitudeSimulationConfiguration\": {in}/attitude/hix_config.xml",
       nullptr, false},
      {"experiment description as data pack",
       {{"dataPacks", {dataPack("{in}/instrument/instrument.edf"), dataPack("pack.csv")}}}, {},
       "Wrong configuration: \"filePath\" at \"dataPacks\" element with index: 0 would replace the input "
       "\"edfFileName\" at \"modellingConfiguration\": {in}/instrument/instrument.edf",
       nullptr, false},
      {"hard link to the event file", {{"simDataFilePath", "link"}}, {},
       "Wrong configuration: \"simDataFilePath\" at \"outputFiles\" would replace the input \"eventTimelineFilePath\" "
       "at \"inputFiles\": {out}/link, which is {in}/instrument/eclipses.evf",
       "{in}/instrument/eclipses.evf", true},
      {"solar arrays as simulation data", {{"saDataFilePath", "simulation_data.csv"}}, {},
       "Wrong configuration: \"saDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at \"outputFiles\" name one "
       "file: {out}/simulation_data.csv",
       nullptr, false},
      {"log as JSON timeline", {}, {{"jsonLogFile", "{out}/plan.json"}},
       "Wrong configuration: \"jsonLogFile\" at \"logging\" and \"jsonItlPath\" at \"outputFiles\" name one file: "
       "{out}/plan.json",
       nullptr, false},
      {"solar-array kernel as attitude kernel", {{"ckSaFilePath", "qentsat_attitude.bc"}}, {},
       "Wrong configuration: \"ckSaFilePath\" at \"outputFiles\" and \"ckAttitudeFilePath\" at \"outputFiles\" name "
       "one file: {out}/qentsat_attitude.bc",
       nullptr, false},
      {"two data packs of one name", {{"dataPacks", {dataPack("pack.csv"), dataPack("pack.csv")}}}, {},
       "Wrong configuration: \"filePath\" at \"dataPacks\" element with index: 1 and \"filePath\" at \"dataPacks\" "
       "element with index: 0 name one file: {out}/pack.csv",
       nullptr, false},
      {"PTR as the SPICE error file", {}, {{"spiceErrorFile", "{in}/attitude/ptr.xml"}},
       "Wrong configuration: \"spiceErrorFile\" at \"logging\" would replace the input \"xmlPtrPath\" at "
       "\"inputFiles\": {in}/attitude/ptr.xml",
       nullptr, false},
      {"SPICE error file as the log", {}, {{"spiceErrorFile", "run_log.json"}},
       "Wrong configuration: \"spiceErrorFile\" at \"logging\" and \"jsonLogFile\" at \"logging\" name one file: "
       "{out}/run_log.json",
       nullptr, false},
  };
  expectRefusedBeforeAnythingIsWritten(cases);
}

// The same through a symbolic link: to an input, or to another output not
// written yet.
TEST_F(OutputRefusals, AnOutputLinkedToAnInputOrAnotherOutputIsRefusedBeforeAnythingIsWritten) {
  expectRefusedBeforeAnythingIsWritten({
      {"link to the units", {{"simDataFilePath", "link"}}, {},
       "Wrong configuration: \"simDataFilePath\" at \"outputFiles\" would replace the input \"unitFileName\" at "
       "\"instrumentSimulationConfiguration\": {out}/link, which is {in}/instrument/units.def",
       "{in}/instrument/units.def", false},
      {"link to another output not written yet", {{"mgaDataFilePath", "link"}}, {},
       "Wrong configuration: \"mgaDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at \"outputFiles\" name one "
       "file: {out}/link, which is {out}/simulation_data.csv",
       "{out}/simulation_data.csv", false},
  });
}

void OutputRefusals::expectRefusedBeforeAnythingIsWritten(const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::string in = inputs().string();
    const std::string error = expanded(c.error, out.string(), in);
    if (c.linked) {
      const std::string target = expanded(c.linked, out.string(), in);
      if (c.hardLink) {
        fs::create_hard_link(target, out / "link");
      } else {
        fs::create_symlink(target, out / "link");
      }
    }
    // A previous run's output stays as it was.
    qent_test::writeText(output("resolved_ptr.xml"), "previous PTR\n");
    const std::string sessionFile =
        session(expandedJson(c.outputs, out.string(), in), expandedJson(c.logging, out.string(), in));
    const std::string sessionBytes = qent_test::readText(sessionFile);

    const Result run = oneShot(sessionFile);
    EXPECT_EQ(run.status, -1) << run.errors;
    EXPECT_TRUE(holdsLine(run.errors, error)) << error << "\n" << run.errors;
    // Only the crash record of a session not read is written.
    EXPECT_EQ(namesBesides({"session.json", "yrk", "link", "resolved_ptr.xml", "qent_crash.json"}),
              std::vector<std::string>{});
    EXPECT_EQ(qent_test::readText(output("resolved_ptr.xml")), "previous PTR\n");
    EXPECT_EQ(qent_test::readText(sessionFile), sessionBytes);
    expectInputsUnchanged();

    const Result step = stepped(sessionFile);
    EXPECT_EQ(step.status, -1) << step.errors;
    EXPECT_TRUE(holdsLine(step.errors, error)) << error << "\n" << step.errors;
    EXPECT_EQ(qent_test::readText(sessionFile), sessionBytes);
    expectInputsUnchanged();
  }
}

// The export's files may not be an input, an output of the session, or one
// file twice: the call answers false naming both, and writes nothing.
TEST_F(OutputRefusals, TheExportRefusesAnInputAnOutputOrOneFileGivenTwice) {
  const std::string sessionFile = session();
  expectExportsRefused(sessionFile, {
      {sessionFile, output("summary.txt"),
       "qent_writeFiles refused: the first file would replace the session file: " + sessionFile},
      {output("same.json"), output("same.json"),
       "qent_writeFiles refused: the second file and the first file name one file: " + output("same.json")},
      {output("export.json"), output("resolved_ptr.xml"),
       "qent_writeFiles refused: the second file and \"attitudeXmlPtr\" at \"outputFiles\" name one file: " +
           output("resolved_ptr.xml")},
  });
  EXPECT_FALSE(fs::exists(out / "same.json"));
  // The execution's pointing request, not the export's summary.
  EXPECT_EQ(qent_test::readText(output("resolved_ptr.xml")).rfind("<?xml", 0), 0u);
}

// Nor a symbolic link to an input, which stays a link.
TEST_F(OutputRefusals, TheExportRefusesALinkToAnInput) {
  fs::create_symlink(inputs() / "attitude/ptr.xml", out / "ptr-link.xml");
  expectExportsRefused(session(), {
      {output("ptr-link.xml"), output("summary.txt"),
       "qent_writeFiles refused: the first file would replace the input \"xmlPtrPath\" at \"inputFiles\": " +
           output("ptr-link.xml") + ", which is " + (inputs() / "attitude/ptr.xml").string()},
  });
  EXPECT_TRUE(fs::is_symlink(out / "ptr-link.xml"));
}

// Names from a drive's current folder ("C:a.json", which the process keeps
// for each drive): from a working folder on another drive the export was
// written at the root of C:, the folder's lock file left there. Refused,
// naming them, as a session's folders must be given with their root: nothing
// is written, in the working folder (the output folder, on C: here) or at
// the root of C:.
TEST_F(OutputRefusals, TheExportRefusesANameFromADrivesCurrentFolder) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's drives";
  const auto refusal = [](const std::string& what, const std::string& name) {
    return "qent_writeFiles refused: " + what + " names a path from the current folder of the drive " +
           name.substr(0, 2) + ", which the library does not know: " + name;
  };
  expectExportsRefused(session(), {
      {"C:a.json", output("summary.txt"), refusal("the first file", "C:a.json")},
      {output("x.json"), "c:b.txt", refusal("the second file", "c:b.txt")},
  });
  for (const fs::path& folder : {out, fs::path("C:\\")}) {
    for (const char* name : {"a.json", "b.txt"}) EXPECT_FALSE(fs::exists(folder / name)) << (folder / name);
  }
  EXPECT_FALSE(fs::exists(out / "x.json"));
}

// A device that takes no file among the export's two names ("COM1", a port
// in every folder) is refused before either folder is touched: the other
// file's folder, which its lock would have been taken in, gets no lock file
// and stays as it was.
TEST_F(OutputRefusals, TheExportRefusesADeviceBeforeTouchingEitherFolder) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's devices";
  fs::create_directories(out / "fresh");
  fs::create_directories(out / "other");
  const auto refusal = [](const std::string& what, const std::string& name) {
    return "qent_writeFiles refused: " + what + " names the device COM1, which takes no output file: " + name;
  };
  expectExportsRefused(session(), {
      {output("fresh/a.json"), "COM1", refusal("the second file", "COM1")},
      {output("other/com1.txt"), output("fresh/b.txt"), refusal("the first file", output("other/com1.txt"))},
  });
  for (const char* folder : {"fresh", "other"}) EXPECT_TRUE(fs::is_empty(out / folder)) << folder;
}

void OutputRefusals::expectExportsRefused(const std::string& sessionFile, const std::vector<RefusedExport>& exports) {
  const std::string sessionBytes = qent_test::readText(sessionFile);
  const Result result = stepped(sessionFile, [&](std::string& errors) {
    // Only an executed plan is exported.
    bool executed = false;
    errors += answerErrors(qent_executeStep(), executed);
    bool allFalse = executed;
    for (const RefusedExport& e : exports) {
      bool written = true;
      errors += "--\n" + answerErrors(qent_writeFiles(e.first.c_str(), e.second.c_str()), written);
      allFalse = allFalse && !written;
    }
    // The same session still exports to files of its own.
    bool written = false;
    errors += "--\n" + answerErrors(qent_writeFiles(output("export.json").c_str(), output("summary.txt").c_str()), written);
    return allFalse && written;
  });
  EXPECT_EQ(result.status, 0) << result.errors;
  for (const RefusedExport& e : exports) EXPECT_TRUE(holdsLine(result.errors, e.error)) << e.error << "\n" << result.errors;
  EXPECT_EQ(qent_test::readText(sessionFile), sessionBytes);
  EXPECT_TRUE(json::parse(qent_test::readText(output("export.json")), nullptr, false).is_object());
  expectInputsUnchanged();
}

// A failure of one of the export's two files leaves both previous files as
// they were, whichever of the two fails.
TEST_F(OutputRefusals, TheExportIsWrittenWholeOrNotAtAll) {
  const std::string sessionFile = session();
  const std::string exportFile = output("export.json");
  const std::string summaryFile = output("summary.txt");
  qent_test::writeText(exportFile, "previous export\n");
  qent_test::writeText(summaryFile, "previous summary\n");
  // A full device fails the first file, a missing folder the second.
  const std::string full = qent_test::refusedFileIn(out);
  const std::string missing = output("missing/summary.txt");
  const Result result = stepped(sessionFile, [&](std::string& errors) {
    bool executed = false;
    errors += answerErrors(qent_executeStep(), executed);
    if (!executed) return false;
    bool fullWritten = true;
    errors += answerErrors(qent_writeFiles(full.c_str(), summaryFile.c_str()), fullWritten);
    bool missingWritten = true;
    errors += answerErrors(qent_writeFiles(exportFile.c_str(), missing.c_str()), missingWritten);
    return !fullWritten && !missingWritten;
  });
  EXPECT_EQ(result.status, 0) << result.errors;
  for (const std::string& error :
       {"Cannot write the file \"" + full + "\": " + qent_test::kRefusal,
        "Cannot write the file \"" + summaryFile + "\": not written, since \"" + full + "\" could not be written with it",
        "Cannot write the file \"" + missing + "\": No such file or directory",
        "Cannot write the file \"" + exportFile + "\": not written, since \"" + missing +
            "\" could not be written with it"}) {
    EXPECT_TRUE(holdsLine(result.errors, error)) << error << "\n" << result.errors;
  }
  EXPECT_EQ(qent_test::readText(exportFile), "previous export\n");
  EXPECT_EQ(qent_test::readText(summaryFile), "previous summary\n");
  // Besides what the execution wrote.
  std::vector<std::string> names = {"session.json", "yrk",          "export.json",     "summary.txt",
                                    "run_log.json", "plan.json",    "resolved_ptr.xml", "qentsat_attitude.bc"};
  for (const char* report : {"power_avg.out", "data_rate_avg.out"}) names.push_back((fs::path("yrk") / report).string());
  if (fs::path(full).parent_path() == out) names.push_back(fs::path(full).filename().string());
  EXPECT_EQ(namesBesides(names), std::vector<std::string>{});
}

// A previous output the run may not write (read-only, the test's own as
// root) is refused as a plain open refuses it, and stays as it was; a loop
// of links under an output's name fails the same way and stays a loop. The
// other outputs are written.
TEST_F(OutputRefusals, APreviousOutputTheRunMayNotWriteAndALoopOfLinksFailTheRun) {
  const std::string protectedFile = output("simulation_data.csv");
  qent_test::writeText(protectedFile, "previous rows\n");
  ASSERT_EQ(chmod(protectedFile.c_str(), 0444), 0);
  fs::create_symlink("loop-b.txt", out / "loop-a.txt");
  fs::create_symlink("loop-a.txt", out / "loop-b.txt");
  const Result result = oneShot(session({{"txtAttitudeFilePath", "loop-a.txt"}}), true);
  if (result.status == 1000 + 121) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(result.status, -1) << result.errors;
  EXPECT_TRUE(holdsLine(result.errors, "Cannot write the file \"" + protectedFile + "\": Permission denied"))
      << result.errors;
  EXPECT_TRUE(
      holdsLine(result.errors, "Cannot write the file \"" + output("loop-a.txt") + "\": Too many levels of symbolic links"))
      << result.errors;
  EXPECT_EQ(qent_test::readText(protectedFile), "previous rows\n");
  struct stat info {};
  ASSERT_EQ(stat(protectedFile.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_TRUE(fs::is_symlink(out / "loop-a.txt"));
  EXPECT_TRUE(fs::is_symlink(out / "loop-b.txt"));
  for (const char* written : {"resolved_ptr.xml", "qentsat_attitude.bc", "plan.json", "run_log.json"}) {
    EXPECT_TRUE(fs::is_regular_file(out / written)) << written;
  }
  for (const std::string& name : namesBesides({})) EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
  expectInputsUnchanged();
}

#if !defined(_WIN32)
// A link another user (uid 1002) made in a shared folder (mode 1777) to the
// user's own folder "work": a session whose outputs go below the link and
// the export pair into it write nothing through it, naming the link, and
// the files of "work" stay as they were.
TEST_F(OutputRefusals, AnotherUsersLinkOnTheWayToTheOutputsIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user";
  const fs::path work = out / "work";
  const fs::path shared = out / "shared";
  fs::create_directories(work / "yrk");
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  for (const char* name : {"qentsat_attitude.bc", "plan.json", "export.json", "export.txt"})
    qent_test::writeText((work / name).string(), "mine");
  fs::create_symlink(work, shared / "d");
  ASSERT_EQ(lchown((shared / "d").c_str(), 1002, 1002), 0);
  const std::string link = (shared / "d").string();
  const std::string refusal = "the link \"" + link + "\" is another user's in a folder anyone may write into, and is not followed";
  const std::map<std::string, std::string> before = filesUnder(work);
  const Result session = oneShot(this->session({{"baselineRelPath", link}}));
  EXPECT_EQ(session.status, -1) << session.errors;
  EXPECT_NE(session.errors.find(refusal), std::string::npos) << session.errors;
  EXPECT_TRUE(filesUnder(work) == before) << "the session wrote through the link";
  expectExportsRefused(this->session(), {{link + "/export.json", link + "/export.txt",
                                          "Cannot write the file \"" + link + "/export.json\": " + refusal}});
  EXPECT_TRUE(filesUnder(work) == before) << "the export wrote through the link";
  EXPECT_EQ(qent_test::folderNames(work.string()), (std::vector<std::string>{"export.json", "export.txt", "plan.json",
                                                                             "qentsat_attitude.bc", "yrk"}));
}
#endif

#if !defined(_WIN32)
// The run's report folder "yrk" that another user (uid 1002) made first in
// the run's output folder, shared (mode 1777): before the run, or during it,
// before the run makes its report folder (at its line "STARTING
// SIMULATION", as a watcher of the folder would). The run answered 0 and
// wrote its reports into that user's folder, who may read, remove or
// replace them. It is refused, naming the folder and its owner: the run
// fails and writes nothing into it.
TEST_F(OutputRefusals, AReportFolderAnotherUserMadeFirstIsRefusedAndNothingIsWrittenInIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the folder to another user";
  for (const bool duringTheRun : {false, true}) {
    SCOPED_TRACE(duringTheRun ? "made during the run" : "made before the run");
    TearDown();
    SetUp();
    const fs::path yrk = out / "yrk";
    const auto makeAsAnotherUser = [yrk] {
      fs::create_directory(yrk);
      fs::permissions(yrk, fs::perms::all);
      if (chown(yrk.c_str(), 1002, 1002) != 0) std::abort();
    };
    fs::remove(yrk);
    fs::permissions(out, fs::perms::all | fs::perms::sticky_bit);
    const std::string sessionFile = session();
    if (!duringTheRun) makeAsAnotherUser();
    const Result result = oneShot(sessionFile, false, [&] {
      if (duringTheRun) atMessage() = {"STARTING SIMULATION", makeAsAnotherUser};
    });
    EXPECT_EQ(result.status, -1) << result.errors;
    EXPECT_NE(result.errors.find("the folder \"" + yrk.string() +
                                 "\" is another user's (uid 1002), made in a folder others may write into, and is "
                                 "not entered"),
              std::string::npos)
        << result.errors;
    ASSERT_TRUE(fs::is_directory(yrk));
    EXPECT_EQ(everyEntryOf(yrk), std::vector<std::string>{});
  }
}

// The export into another user's folder (mode 0777) in a shared one (mode
// 1777), where that user's link "export.json" leads to a file in the user's
// private folder: the export was refused, but the lock of the folder the
// link leads to was taken first, leaving an empty "qent-folder.lock" in the
// private folder. The folder of the lock is judged by the rule of the files
// it guards, before anything is made: no lock file is made anywhere.
TEST_F(OutputRefusals, TheExportMakesNoLockFileWhereAnotherUsersLinkLeads) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user";
  const fs::path shared = out / "shared";
  const fs::path theirs = shared / "theirs";
  const fs::path mine = out / "private";
  fs::create_directories(theirs);
  fs::create_directory(mine);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::permissions(theirs, fs::perms::all);
  fs::permissions(mine, fs::perms::owner_all);
  ASSERT_EQ(chown(theirs.c_str(), 1002, 1002), 0);
  const fs::path link = theirs / "export.json";
  fs::create_symlink(mine / "anything.json", link);
  ASSERT_EQ(lchown(link.c_str(), 1002, 1002), 0);
  expectExportsRefused(session(), {{link.string(), (theirs / "export.txt").string(),
                                    "Cannot write the file \"" + link.string() + "\": the link \"" + link.string() +
                                        "\" is another user's in a folder anyone may write into, and is not followed"}});
  EXPECT_EQ(everyEntryOf(mine), std::vector<std::string>{});
  EXPECT_EQ(everyEntryOf(theirs), std::vector<std::string>{"export.json"});
}
#endif

// A case of the files the session does not name: what `prepare` makes in the
// run's folder (a copy of an input, its parts), the session's changes and the
// one ERROR expected.
struct UnnamedFileCase {
  const char* name;
  std::function<void(const fs::path& in, const fs::path& folder)> prepare;
  json outputs;
  json changes;
  std::string error;
};

// Each case's session is refused once its inputs are read and before
// anything is written, one-shot and stepped, with its ERROR; the files the
// run found stay byte for byte as they were.
void OutputRefusals::expectRefusedOnceTheInputsAreRead(const std::vector<UnnamedFileCase>& cases) {
  for (const UnnamedFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::string in = inputs().string();
    if (c.prepare) c.prepare(inputs(), out);
    const std::string error = expanded(c.error, out.string(), in);
    const std::string sessionFile = session(expandedJson(c.outputs, out.string(), in), json::object(),
                                            expandedJson(c.changes, out.string(), in));
    const std::map<std::string, std::string> before = filesUnder(out);
    // Nothing but the run's log is written, and every file found stays as it was.
    const auto expectNothingWritten = [&]() {
      for (const auto& [name, bytes] : filesUnder(out)) {
        const auto found = before.find(name);
        if (found == before.end()) {
          EXPECT_TRUE(name == output("run_log.json") || name == output("qent_crash.json")) << name;
        } else {
          EXPECT_TRUE(found->second == bytes) << name << " changed";
        }
      }
      expectInputsUnchanged();
    };

    const Result run = oneShot(sessionFile);
    EXPECT_EQ(run.status, -1) << run.errors;
    EXPECT_TRUE(holdsLine(run.errors, error)) << error << "\n" << run.errors;
    expectNothingWritten();

    const Result step = stepped(sessionFile, [](std::string& errors) {
      bool executed = true;
      errors += answerErrors(qent_executeStep(), executed);
      return executed;
    });
    EXPECT_EQ(step.status, -1) << step.errors;
    EXPECT_TRUE(holdsLine(step.errors, error)) << error << "\n" << step.errors;
    expectNothingWritten();
  }
}

// `text` cut at the first `mark`: what comes before it and what from it on.
std::pair<std::string, std::string> cutAt(const std::string& text, const std::string& mark) {
  const std::size_t at = text.find(mark);
  return {text.substr(0, at), text.substr(at)};
}

// The demo's pointing request as ptr/request.xml, whose blocks it includes
// from ptr/blocks.xml.
void writeRequestWithIncludedBlocks(const fs::path& in, const fs::path& folder) {
  fs::create_directory(folder / "ptr");
  const std::string request = qent_test::readText((in / "attitude/ptr.xml").string());
  const auto [head, rest] = cutAt(request, "<block ");
  const auto [blocks, tail] = cutAt(rest, "</timeline>");
  qent_test::writeText((folder / "ptr/blocks.xml").string(), blocks);
  qent_test::writeText((folder / "ptr/request.xml").string(), head + "<include href=\"blocks.xml\"/>\n" + tail);
}

// The demo's instrument folder copied into `folder`, its configuration's
// report line replaced by `reports`.
void writeInstrumentWithReports(const fs::path& in, const fs::path& folder, const std::string& reports) {
  fs::copy(in / "instrument", folder / "instrument", fs::copy_options::recursive);
  const std::string demoConfiguration = qent_test::readText((in / "instrument/yrk.cfg").string());
  const auto [settings, demoReports] = cutAt(demoConfiguration, "Output_files:");
  EXPECT_EQ(demoReports, "Output_files: POWER_AVG DATA_RATE_AVG\n");
  qent_test::writeText((folder / "instrument/yrk.cfg").string(), settings + reports);
}

// The engine configuration of the mission "ZAV" with its change tables.
void writeInstrumentWithChangeTables(const fs::path& in, const fs::path& folder) {
  writeInstrumentWithReports(in, folder, "Mission: ZAV\nOutput_files: POWER_AVG DATA_RATE_AVG MODE_MS_CHANGES\n");
}

const json kInstrumentInTheRunsFolder = {
    {"instrumentSimulationConfiguration", {{"baselineRelPath", "{out}/instrument"}}}};

// The event file under the name of a change table the run writes beside it.
UnnamedFileCase eventFileNamedLikeAChangeTable(const std::string& table) {
  json changes = kInstrumentInTheRunsFolder;
  changes["inputFiles"] = {{"eventTimelineFilePath", "{out}/events/" + table}};
  return {"event file named like a change table",
          [table](const fs::path& in, const fs::path& folder) {
            writeInstrumentWithChangeTables(in, folder);
            fs::create_directory(folder / "events");
            fs::copy_file(in / "instrument/eclipses.evf", folder / "events" / table);
          },
          {{"simOutputFilesPath", "{out}/events"}}, changes,
          "Wrong configuration: the report \"" + table + "\" of the engine configuration would replace the input "
              "\"eventTimelineFilePath\" at \"inputFiles\": {out}/events/" + table};
}

// The JSON instrument timeline under the name of a change table.
UnnamedFileCase jsonTimelineNamedLikeAChangeTable(const std::string& table) {
  return {"JSON timeline named like a change table", writeInstrumentWithChangeTables,
          {{"jsonItlPath", "yrk/" + table}}, kInstrumentInTheRunsFolder,
          "Wrong configuration: the report \"" + table + "\" of the engine configuration and \"jsonItlPath\" at "
              "\"outputFiles\" name one file: {out}/yrk/" + table};
}

// Every file a reader opens is an input, and every file an engine writes an
// output: the experiment engine's reports (named by its configuration), the
// files the pointing request, the instrument timeline, the event file and the
// experiment description include, and the derived events beside the event
// definitions. An output naming one is
// refused once the inputs are read and before anything is written, one-shot
// and stepped: an ERROR names both, and the files the run found stay byte for
// byte as they were.
TEST_F(OutputRefusals, AReportOrAFileAnInputIncludesJoinsTheCheck) {
  const std::string report = "Wrong configuration: the report \"power_avg.out\" of the engine configuration";
  const std::vector<UnnamedFileCase> cases = {
      {"event file named like a report",
       [](const fs::path& in, const fs::path& folder) {
         fs::create_directory(folder / "events");
         fs::copy_file(in / "instrument/eclipses.evf", folder / "events/power_avg.out");
       },
       {{"simOutputFilesPath", "{out}/events"}},
       {{"inputFiles", {{"eventTimelineFilePath", "{out}/events/power_avg.out"}}}},
       report + " would replace the input \"eventTimelineFilePath\" at \"inputFiles\": {out}/events/power_avg.out"},
      {"attitude text named like a report", nullptr, {{"txtAttitudeFilePath", "yrk/power_avg.out"}}, json::object(),
       report + " and \"txtAttitudeFilePath\" at \"outputFiles\" name one file: {out}/yrk/power_avg.out"},
      {"simulation data named like a report", nullptr, {{"simDataFilePath", "yrk/data_rate_avg.out"}}, json::object(),
       "Wrong configuration: the report \"data_rate_avg.out\" of the engine configuration and \"simDataFilePath\" at "
       "\"outputFiles\" name one file: {out}/yrk/data_rate_avg.out"},
      {"attitude text named like a report of the next-generation engine",
       [](const fs::path& in, const fs::path& folder) {
         writeInstrumentWithReports(in, folder, "Output_files: POWER_AVG DATA_RATE_AGE\n");
       },
       {{"txtAttitudeFilePath", "yrk/ds_oldest_data.out"}},
       {{"instrumentSimulationConfiguration", {{"baselineRelPath", "{out}/instrument"}}}},
       "Wrong configuration: the report \"ds_oldest_data.out\" of the engine configuration and "
       "\"txtAttitudeFilePath\" at \"outputFiles\" name one file: {out}/yrk/ds_oldest_data.out"},
      // The mission "ZAV" with MODE_MS_CHANGES writes the combined change table
      // and one per experiment with modes (the demo's CAM and TM; the mass
      // memory SSMM has none).
      eventFileNamedLikeAChangeTable("mode_ms_changes.out"),
      eventFileNamedLikeAChangeTable("mode_ms_changes_TM.out"),
      jsonTimelineNamedLikeAChangeTable("mode_ms_changes.out"),
      jsonTimelineNamedLikeAChangeTable("mode_ms_changes_CAM.out"),
      {"resolved PTR over the request's included blocks", writeRequestWithIncludedBlocks,
       {{"attitudeXmlPtr", "{out}/ptr/blocks.xml"}},
       {{"inputFiles", {{"xmlPtrPath", "{out}/ptr/request.xml"}}}},
       "Wrong configuration: \"attitudeXmlPtr\" at \"outputFiles\" would replace a file the run reads: "
       "{out}/ptr/blocks.xml"},
      // The refused run's log goes to the crash file instead (one-shot) or nowhere (stepped).
      {"log over the request's included blocks", writeRequestWithIncludedBlocks, json::object(),
       {{"inputFiles", {{"xmlPtrPath", "{out}/ptr/request.xml"}}},
        {"logging", {{"jsonLogFile", "{out}/ptr/blocks.xml"}}}},
       "Wrong configuration: \"jsonLogFile\" at \"logging\" would replace a file the run reads: "
       "{out}/ptr/blocks.xml"},
      {"SPICE error file over the request's included blocks", writeRequestWithIncludedBlocks, json::object(),
       {{"inputFiles", {{"xmlPtrPath", "{out}/ptr/request.xml"}}},
        {"logging", {{"spiceErrorFile", "{out}/ptr/blocks.xml"}}}},
       "Wrong configuration: \"spiceErrorFile\" at \"logging\" would replace a file the run reads: "
       "{out}/ptr/blocks.xml"},
      {"mass-memory files over the timeline's included part",
       [](const fs::path& in, const fs::path& folder) {
         fs::create_directory(folder / "itl");
         const auto [header, body] = cutAt(qent_test::readText((in / "instrument/plan.itl").string()), "Init_mode");
         qent_test::writeText((folder / "itl/part.itl").string(), body);
         qent_test::writeText((folder / "itl/plan.itl").string(), header + "Include_file: \"part.itl\"\n");
       },
       {{"ssmmFilesFilePath", "{out}/itl/part.itl"}},
       {{"inputFiles", {{"segmentTimelineFilePath", "{out}/itl/plan.itl"}}}},
       "Wrong configuration: \"ssmmFilesFilePath\" at \"outputFiles\" would replace a file the run reads: "
       "{out}/itl/part.itl"},
      {"antenna file over the event file's included part",
       [](const fs::path& in, const fs::path& folder) {
         fs::create_directory(folder / "evf");
         const auto [first, rest] = cutAt(qent_test::readText((in / "instrument/eclipses.evf").string()), "02:50:00");
         qent_test::writeText((folder / "evf/more.evf").string(), rest);
         qent_test::writeText((folder / "evf/main.evf").string(), first + "Include_file: \"more.evf\"\n");
       },
       {{"mgaDataFilePath", "{out}/evf/more.evf"}},
       {{"inputFiles", {{"eventTimelineFilePath", "{out}/evf/main.evf"}}}},
       "Wrong configuration: \"mgaDataFilePath\" at \"outputFiles\" would replace a file the run reads: "
       "{out}/evf/more.evf"},
      {"solar-array file over the description's included part",
       [](const fs::path& in, const fs::path& folder) {
         fs::create_directory(folder / "edf");
         const auto [first, rest] =
             cutAt(qent_test::readText((in / "instrument/instrument.edf").string()), "Experiment: CAM");
         qent_test::writeText((folder / "edf/camera.edf").string(), rest);
         qent_test::writeText((folder / "edf/instrument.edf").string(), first + "Include_file: \"camera.edf\"\n");
         fs::copy_file(in / "instrument/observations.def", folder / "edf/observations.def");
       },
       {{"saDataFilePath", "{out}/edf/camera.edf"}},
       {{"inputFiles", {{"modellingConfiguration", {{"baselineRelPath", "{out}/edf"}}}}}},
       "Wrong configuration: \"saDataFilePath\" at \"outputFiles\" would replace a file the run reads: "
       "{out}/edf/camera.edf"},
      {"power file over the derived events",
       [](const fs::path& in, const fs::path& folder) {
         fs::copy(in / "instrument", folder / "instrument", fs::copy_options::recursive);
         qent_test::writeText((folder / "instrument/derived_events.def").string(), "# No derived events.\n");
       },
       {{"powerFilePath", "{out}/instrument/derived_events.def"}},
       {{"instrumentSimulationConfiguration", {{"baselineRelPath", "{out}/instrument"}}}},
       "Wrong configuration: \"powerFilePath\" at \"outputFiles\" would replace a file the run reads: "
       "{out}/instrument/derived_events.def"},
  };
  expectRefusedOnceTheInputsAreRead(cases);
}

#if !defined(_WIN32)
// On a drive that folds case through its FUSE driver (exFAT here), which
// gives each spelling of a folder an identity of its own, an output in
// another spelling of an input's folder or name replaces that input, and two
// outputs in two spellings of one folder are one file, letters outside ASCII
// folded too: the session is refused as on any drive, and the files on the
// drive stay as they were.
TEST_F(OutputRefusals, OnADriveThatFoldsCaseAFolderOrALetterInTheOtherCaseNamesTheSameFile) {
  qent_test::TempDir dir;
  const qent_test::FoldingDrive drive(dir.path(), qent_test::FoldingDrive::Kind::exfat);
  if (!drive.mounted()) GTEST_SKIP() << "no exFAT image could be mounted here (root, FUSE and a loop device needed)";
  runsFolder = drive / "";
  const auto copyOf = [](const char* input, std::string copy) {
    return [input, copy](const fs::path& in, const fs::path& folder) {
      fs::create_directories((folder / fs::u8path(copy)).parent_path());
      fs::copy_file(in / input, folder / fs::u8path(copy));
    };
  };
  const std::string timeline = u8"instrument/plan\u00e9.itl";
  const std::vector<UnnamedFileCase> cases = {
      {"resolved PTR through the request's folder in capitals", copyOf("attitude/ptr.xml", "attitude/ptr.xml"),
       {{"attitudeXmlPtr", "yrk/../ATTITUDE/ptr.xml"}},
       {{"inputFiles", {{"xmlPtrPath", "{out}/attitude/ptr.xml"}}}},
       "Wrong configuration: \"attitudeXmlPtr\" at \"outputFiles\" would replace the input \"xmlPtrPath\" at "
       "\"inputFiles\": {out}/ATTITUDE/ptr.xml, which is {out}/attitude/ptr.xml"},
      {"log through the timeline's folder in capitals", copyOf("instrument/plan.itl", "instrument/plan.itl"),
       json::object(),
       {{"inputFiles", {{"segmentTimelineFilePath", "{out}/instrument/plan.itl"}}},
        {"logging", {{"jsonLogFile", "{out}/INSTRUMENT/plan.itl"}}}},
       "Wrong configuration: \"jsonLogFile\" at \"logging\" would replace the input \"segmentTimelineFilePath\" at "
       "\"inputFiles\": {out}/INSTRUMENT/plan.itl, which is {out}/instrument/plan.itl"},
      {"JSON timeline over an accented timeline in capitals", copyOf("instrument/plan.itl", timeline),
       {{"jsonItlPath", u8"instrument/PLAN\u00c9.ITL"}},
       {{"inputFiles", {{"segmentTimelineFilePath", "{out}/" + timeline}}}},
       u8"Wrong configuration: \"jsonItlPath\" at \"outputFiles\" would replace the input "
       u8"\"segmentTimelineFilePath\" at \"inputFiles\": {out}/instrument/PLAN\u00c9.ITL, which is {out}/" +
           timeline},
      {"two outputs in two spellings of one folder", nullptr,
       {{"simDataFilePath", "sub/x.csv"}, {"saDataFilePath", "SUB/x.csv"}}, json::object(),
       "Wrong configuration: \"saDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at \"outputFiles\" name "
       "one file: {out}/SUB/x.csv, which is {out}/sub/x.csv"},
      {"two outputs named with accented letters in two cases", nullptr,
       {{"simDataFilePath", u8"donn\u00e9es_\u00e9.csv"}, {"saDataFilePath", u8"DONN\u00c9ES_\u00c9.CSV"}},
       json::object(),
       u8"Wrong configuration: \"saDataFilePath\" at \"outputFiles\" and \"simDataFilePath\" at \"outputFiles\" "
       u8"name one file: {out}/DONN\u00c9ES_\u00c9.CSV, which is {out}/donn\u00e9es_\u00e9.csv"},
      {"JSON timeline in the report folder in capitals",
       [](const fs::path&, const fs::path& folder) { fs::create_directory(folder / "rep"); },
       {{"simOutputFilesPath", "rep"}, {"jsonItlPath", "REP/power_avg.out"}}, json::object(),
       "Wrong configuration: the report \"power_avg.out\" of the engine configuration and \"jsonItlPath\" at "
       "\"outputFiles\" name one file: {out}/rep/power_avg.out, which is {out}/REP/power_avg.out"},
  };
  expectRefusedOnceTheInputsAreRead(cases);
}
#endif

// The document with "{out}" and "{in}" expanded in its texts: a Windows
// path's separators in a JSON text need no escapes then.
json withPathsExpanded(json document, const std::string& out, const std::string& in) {
  if (document.is_string()) return expanded(document.get<std::string>(), out, in);
  if (!document.is_structured()) return document;
  for (json& value : document) value = withPathsExpanded(value, out, in);
  return document;
}

// A run that stops before it has read its timelines has not seen the files
// they include: a log file named like one of them (here the blocks the
// pointing request includes) and found there is not written over. The
// one-shot run writes its log to the crash file instead, with a WARNING that
// says why; the stepped session refuses qent_writeJsonLog on it (the host's
// --json-log) and ends by writing its own log to the crash file too.
TEST_F(OutputRefusals, ALogOverAnIncludeOfTimelinesNotReadIsNotWritten) {
  struct EarlyFailure {
    const char* name;
    const char* badFile;  // written under the run's folder, when set
    std::string badText;
    json changes;
    std::string error;  // a part of an ERROR of the failure
  };
  const std::vector<EarlyFailure> failures = {
      // Below the 0.001 s resolution of the session's times: refused by the validation.
      {"time step below the resolution", nullptr, "",
       {{"simulationConfiguration", {{"timeStep", 0.0005}, {"outputTimeStep", 60}}}},
       "\"simulationConfiguration.timeStep\" must be at least the time resolution"},
      {"attitude configuration that is no XML", "bad.xml", "<hixConfig><unclosed",
       {{"attitudeSimulationConfiguration", {{"ageConfigFileName", "{out}/bad.xml"}}}},
       "Error parsing XML config file: {out}/bad.xml"},
      // A binary kernel's identification word, then no file record.
      {"kernel that cannot be loaded", "bad.bsp", std::string("DAF/SPK ") + std::string(56, '\0'),
       {{"attitudeSimulationConfiguration",
         {{"kernelsList", {{"baselineRelPath", "{in}/output/kernels"},
                           {"fileList", json::array({{{"fileRelPath", "qent_synthetic.tm"}},
                                                     {{"fileRelPath", "{out}/bad.bsp"}}})}}}}}},
       "Error loading SPICE kernels"},
      // Read first in the loading, before the instrument timeline and the pointing request.
      {"event file that cannot be read", "bad.evf", "Start_time: never\nno such keyword\n",
       {{"inputFiles", {{"eventTimelineFilePath", "{out}/bad.evf"}}}}, "(in file bad.evf at line 1)"},
  };
  for (const EarlyFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    TearDown();
    SetUp();
    const std::string in = inputs().string();
    writeRequestWithIncludedBlocks(inputs(), out);
    if (failure.badFile) qent_test::writeText(output(failure.badFile), failure.badText);
    const std::string error = expanded(failure.error, out.string(), in);
    json changes = {{"inputFiles", {{"xmlPtrPath", output("ptr/request.xml")}}}};
    changes.merge_patch(withPathsExpanded(failure.changes, out.string(), in));
    const std::string blocks = (out / "ptr" / "blocks.xml").string();
    const std::string blocksBytes = qent_test::readText(blocks);
    const std::string sessionFile = session(json::object(), {{"jsonLogFile", blocks}}, changes);
    const std::map<std::string, std::string> before = filesUnder(out);
    const auto expectOnlyTheCrashLogWritten = [&]() {
      const std::map<std::string, std::string> now = filesUnder(out);
      for (const auto& [name, bytes] : before) {
        const auto found = now.find(name);
        EXPECT_TRUE(found != now.end() && found->second == bytes) << name << " changed";
      }
      for (const auto& [name, bytes] : now) {
        EXPECT_TRUE(before.count(name) == 1 || name == output("qent_crash.json")) << name;
      }
      expectInputsUnchanged();
    };
    // The crash file's records, and whether one is the WARNING that says where the log went.
    const auto crashRecords = [&]() {
      const json records = json::parse(qent_test::readText(output("qent_crash.json")), nullptr, false);
      return records.is_array() ? records : json::array();
    };
    const std::string said = "The log of this run is written to \"" + output("qent_crash.json") + "\" (\"" + blocks +
                             "\" holds no log, and the run stopped before it read its timelines, which may include "
                             "it), the session's log file is not used";

    const Result run = oneShot(sessionFile);
    EXPECT_EQ(run.status, -1) << run.errors;
    EXPECT_NE(run.errors.find(error), std::string::npos) << run.errors;
    expectOnlyTheCrashLogWritten();
    EXPECT_TRUE(holdsRecord(crashRecords(), "WARNING", said)) << crashRecords().dump(2);
    fs::remove(output("qent_crash.json"));

    // A stepped session of each: the session's log at its end, then the
    // host's (--json-log) over the include, the session's log elsewhere.
    const std::string rootPath = inputs().string();
    const std::string folder = out.string();
    const auto steppedRun = [&](const std::string& file, const std::string& hostLog) {
      return qent_test::runInChild([&](std::string& text) {
        if (chdir(folder.c_str()) != 0) return 100;
        bool initialised = false;
        text = answerErrors(qent_initStep(rootPath.c_str(), file.c_str()), initialised);
        bool executed = false;
        if (initialised) text += answerErrors(qent_executeStep(), executed);
        if (!hostLog.empty()) text += "qent_writeJsonLog: " + std::to_string(qent_writeJsonLog(hostLog.c_str())) + "\n";
        qent_close();
        return executed ? 1 : 0;
      });
    };
    const qent_test::ChildResult step = steppedRun(sessionFile, "");
    EXPECT_EQ(step.status, 0) << step.text;
    EXPECT_NE(step.text.find(error), std::string::npos) << step.text;
    expectOnlyTheCrashLogWritten();
    EXPECT_TRUE(holdsRecord(crashRecords(), "WARNING", said)) << crashRecords().dump(2);
    fs::remove(output("qent_crash.json"));

    const qent_test::ChildResult host = steppedRun(session(json::object(), json::object(), changes), blocks);
    EXPECT_EQ(host.status, 0) << host.text;
    EXPECT_TRUE(holdsLine(host.text, "qent_writeJsonLog: -1")) << host.text;
    EXPECT_EQ(qent_test::readText(blocks), blocksBytes);
    expectInputsUnchanged();
    const json records = json::parse(qent_test::readText(output("run_log.json")), nullptr, false);
    EXPECT_TRUE(holdsRecord(records, "ERROR",
                            "qent_writeJsonLog refused: the JSON log file holds no log, and the session has not read "
                            "its timelines, which may include it: " + blocks))
        << records.dump(2);
  }
}

// The host's JSON log (qent_writeJsonLog) and the export are checked as the
// session's outputs are: against the inputs, the session's outputs, the
// engine's reports and the files of the last export. Each refusal answers
// -1 (or false) with an ERROR naming both and changes no file.
TEST_F(OutputRefusals, TheJsonLogAndTheExportRefuseTheRunsFiles) {
  const std::string sessionFile = session();
  const std::string sessionBytes = qent_test::readText(sessionFile);
  // Joined with the system's separator, as the refusals name the run's own files.
  const std::string kernel = (inputs() / "output" / "kernels" / "qent_synthetic_attitude.bc").string();
  const std::string ptr = (inputs() / "attitude" / "ptr.xml").string();
  const std::string report = (out / "yrk" / "power_avg.out").string();
  const std::string refused = "qent_writeJsonLog refused: the JSON log file";
  struct Refusal {
    std::string file, error;
  };
  const std::vector<Refusal> logs = {
      {ptr, refused + " would replace the input \"xmlPtrPath\" at \"inputFiles\": " + ptr},
      {sessionFile, refused + " would replace the session file: " + sessionFile},
      {kernel, refused + " would replace the kernel \"fileRelPath\" at \"fileList\" element with index: 1: " + kernel},
      {output("qentsat_attitude.bc"),
       refused + " and \"ckAttitudeFilePath\" at \"outputFiles\" name one file: " + output("qentsat_attitude.bc")},
      {output("yrk/power_avg.out"), refused + " and the report \"power_avg.out\" of the engine configuration name one "
                                              "file: " + report},
      {output("export.json"), refused + " and a file of qent_writeFiles name one file: " + output("export.json")},
      {output("summary.txt"), refused + " and a file of qent_writeFiles name one file: " + output("summary.txt")},
  };
  const std::string exportOverReport =
      "qent_writeFiles refused: the first file and the report \"power_avg.out\" of the engine configuration name one "
      "file: " + report;
  // The session runs in a child: what it answers and finds comes back as lines.
  const auto answerLine = [](const std::string& file, int answer) {
    return "qent_writeJsonLog " + file + ": " + std::to_string(answer);
  };
  const Result result = stepped(sessionFile, [&](std::string& errors) {
    bool executed = false;
    errors += answerErrors(qent_executeStep(), executed);
    bool exported = true;
    errors += answerErrors(qent_writeFiles(output("yrk/power_avg.out").c_str(), output("other.txt").c_str()), exported);
    bool second = false;
    errors += answerErrors(qent_writeFiles(output("export.json").c_str(), output("summary.txt").c_str()), second);
    const std::map<std::string, std::string> written = filesUnder(out);
    for (const Refusal& log : logs) errors += answerLine(log.file, qent_writeJsonLog(log.file.c_str())) + "\n";
    // The refusals' records go into a log file of its own.
    errors += answerLine("host_log.json", qent_writeJsonLog(output("host_log.json").c_str())) + "\n";
    for (const auto& [name, bytes] : written) {
      if (qent_test::readText(name) != bytes) errors += "changed: " + name + "\n";
    }
    return executed && !exported && second;
  });
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(holdsLine(result.errors, exportOverReport)) << result.errors;
  EXPECT_FALSE(fs::exists(out / "other.txt"));
  for (const Refusal& log : logs) EXPECT_TRUE(holdsLine(result.errors, answerLine(log.file, -1))) << result.errors;
  EXPECT_TRUE(holdsLine(result.errors, answerLine("host_log.json", 0))) << result.errors;
  EXPECT_EQ(result.errors.find("changed: "), std::string::npos) << result.errors;
  std::string loggedErrors;
  for (const json& record : json::parse(qent_test::readText(output("host_log.json")))) {
    if (record["severity"] == "ERROR") loggedErrors += record["text"].get<std::string>() + "\n";
  }
  for (const Refusal& log : logs) EXPECT_TRUE(holdsLine(loggedErrors, log.error)) << log.error << "\n" << loggedErrors;
  EXPECT_EQ(qent_test::readText(sessionFile), sessionBytes);
  expectInputsUnchanged();
}

// The crash log of a refused session never replaces an input: a session file
// named "qent_crash.json" in the working folder stays, and the log goes under
// another name, which the screen and the log say.
TEST_F(OutputRefusals, TheCrashLogNeverReplacesTheSessionFile) {
  const std::string sessionFile = output("qent_crash.json");
  const std::string sessionBytes = R"({"sessionConfiguration": {"inputFiles": 3}})";
  qent_test::writeText(sessionFile, sessionBytes);
  const Result run = oneShot(sessionFile);
  EXPECT_EQ(run.status, -1) << run.errors;
  EXPECT_EQ(qent_test::readText(sessionFile), sessionBytes);
  const json records = json::parse(qent_test::readText(output("qent_crash.1.json")), nullptr, false);
  ASSERT_TRUE(records.is_array());
  const std::string said = "The log of this run is written to \"" + output("qent_crash.1.json") +
                           "\" (\"qent_crash.json\" is an input of this run), the session's log file is not used";
  EXPECT_TRUE(holdsRecord(records, "WARNING", said)) << records.dump(2);
  EXPECT_EQ(namesBesides({"yrk", "qent_crash.json", "qent_crash.1.json"}), std::vector<std::string>{});
}

// Nor a file that holds something other than a log: a run refused before it
// read its timelines cannot tell whether one of them includes it. An earlier
// crash log gives way.
TEST_F(OutputRefusals, TheCrashLogNeverReplacesAFileThatHoldsNoLog) {
  const std::string sessionFile = output("session.json");
  qent_test::writeText(sessionFile, R"({"sessionConfiguration": {"inputFiles": 3}})");
  const std::string notes = "Include_file: \"../plan.itl\"\n";
  qent_test::writeText(output("qent_crash.json"), notes);
  EXPECT_EQ(oneShot(sessionFile).status, -1);
  EXPECT_EQ(qent_test::readText(output("qent_crash.json")), notes);
  const json records = json::parse(qent_test::readText(output("qent_crash.1.json")), nullptr, false);
  ASSERT_TRUE(records.is_array());
  const std::string said = "The log of this run is written to \"" + output("qent_crash.1.json") +
                           "\" (\"qent_crash.json\" holds no log), the session's log file is not used";
  EXPECT_TRUE(holdsRecord(records, "WARNING", said)) << records.dump(2);
  // The next refused run replaces its own earlier crash log.
  EXPECT_EQ(oneShot(sessionFile).status, -1);
  EXPECT_EQ(namesBesides({"yrk", "session.json", "qent_crash.json", "qent_crash.1.json"}), std::vector<std::string>{});
}

// A CSV output whose path ends in a separator is an output like any other:
// its file cannot be written there, which is an ERROR naming it and fails the
// run; the file of that name stays as it was.
TEST_F(OutputRefusals, AFolderPathForACsvOutputFailsTheRun) {
  qent_test::writeText(output("x"), "previous rows\n");
  const json outputs = {{"simDataFilePath", "x/"}, {"saDataFilePath", "x/"}, {"mgaDataFilePath", "x/"},
                        {"ssmmFilesFilePath", "x/"}};
  const Result run = oneShot(session(outputs));
  EXPECT_EQ(run.status, -1) << run.errors;
  const std::string error = "Cannot write the file \"" + output("x/") + "\": Not a directory";
  std::size_t count = 0;
  for (const std::string& line : qent_test::splitLines(run.errors))
    count += qent_test::eitherSeparator(line) == qent_test::eitherSeparator(error) ? 1 : 0;
  EXPECT_EQ(count, outputs.size()) << run.errors;
  EXPECT_TRUE(holdsLine(run.errors, "4 output file(s) could not be written")) << run.errors;
  EXPECT_EQ(qent_test::readText(output("x")), "previous rows\n");
  expectInputsUnchanged();
}

// The session's SPICE error file is an output of the run: a valid session
// gets no ERROR for it (the session reader said "spiceErrorFile will not be
// created ..." and wrote nothing), and the run, one-shot or stepped, leaves
// it empty, the previous run's toolkit errors replaced: no toolkit error was
// reported.
TEST_F(OutputRefusals, AValidSessionLeavesItsSpiceErrorFileEmptyWithoutAnError) {
  const std::string sessionFile = session(json::object(), {{"spiceErrorFile", "spice.log"}});
  for (const bool steppedRun : {false, true}) {
    SCOPED_TRACE(steppedRun ? "stepped" : "one-shot");
    qent_test::writeText(output("spice.log"), "previous toolkit errors\n");
    const Result run = steppedRun ? stepped(sessionFile, [](std::string& errors) {
      bool executed = false;
      errors += answerErrors(qent_executeStep(), executed);
      return executed;
    })
                                  : oneShot(sessionFile);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(qent_test::readText(output("spice.log")), "");
  }
  expectInputsUnchanged();
}

// The toolkit's messages as spiceypy gives them for a load of `kernel`: its
// short message, its long message and its traceback, a line each.
std::vector<std::string> toolkitMessagesOfALoad(const std::string& kernel) {
  const qent_test::PythonRun load = qent_test::runPython(
      "import sys, spiceypy\n"
      "try:\n"
      "    spiceypy.furnsh(sys.argv[1])\n"
      "except spiceypy.utils.exceptions.SpiceyError as error:\n"
      "    print(error.short)\n"
      "    print(error.long)\n"
      "    print(error.traceback)\n",
      {kernel});
  EXPECT_EQ(load.status, 0) << load.output;
  return qent_test::splitLines(load.output);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A kernel of the list that the toolkit cannot load: the run fails with the
// toolkit's message in its log as before, and its SPICE error file holds that
// error as the toolkit reports one: between two rules of "=", the toolkit's
// version, the short message with " --", the long message and the traceback
// frozen when it was signalled, each as spiceypy gives them for a load of the
// same file, once. One-shot (written as the run ends) and stepped (written by
// qent_close after the refused initialisation); the previous file, an earlier
// run's, replaced. The run stopped before it read its timelines, which may
// include any file: a file of that name that holds anything else stays as it
// was, and a WARNING says why.
TEST_F(OutputRefusals, TheSpiceErrorFileHoldsTheToolkitsErrorsOfTheRun) {
  const std::string missing = output("missing.bsp");
  const std::vector<std::string> expected = toolkitMessagesOfALoad(missing);
  ASSERT_EQ(expected.size(), 3u);
  const json changes = {{"attitudeSimulationConfiguration",
                         {{"kernelsList", {{"baselineRelPath", (inputs() / "output/kernels").string()},
                                           {"fileList", json::array({{{"fileRelPath", "qent_synthetic.tm"}},
                                                                     {{"fileRelPath", missing}}})}}}}}};
  const std::string sessionFile = session(json::object(), {{"spiceErrorFile", "spice.log"}}, changes);
  const std::string rule = std::string(80, '=');
  const std::string earlier = rule + "\n\nToolkit version: CSPICE_N0067\n\nSPICE(EARLIER) --\n\nan earlier run's\n\n" +
                              rule + "\n";
  for (const bool steppedRun : {false, true}) {
    SCOPED_TRACE(steppedRun ? "stepped" : "one-shot");
    qent_test::writeText(output("spice.log"), "no toolkit errors\n");
    const Result kept = steppedRun ? stepped(sessionFile) : oneShot(sessionFile);
    EXPECT_EQ(kept.status, -1) << kept.errors;
    EXPECT_EQ(qent_test::readText(output("spice.log")), "no toolkit errors\n");
    const json records = json::parse(qent_test::readText(output("run_log.json")), nullptr, false);
    EXPECT_TRUE(holdsRecord(records, "WARNING",
                            "The SPICE error file \"" + output("spice.log") + "\" is not written: it holds no toolkit "
                            "errors, and the run stopped before it read its timelines, which may include it"))
        << records.dump(2);

    qent_test::writeText(output("spice.log"), earlier);
    const Result run = steppedRun ? stepped(sessionFile) : oneShot(sessionFile);
    EXPECT_EQ(run.status, -1) << run.errors;
    EXPECT_TRUE(holdsLine(run.errors, "Cannot load SPICE kernel " + missing + ": " + expected[0] + ": " + expected[1]))
        << run.errors;
    EXPECT_EQ(run.errors.find("spiceErrorFile"), std::string::npos) << run.errors;
    const std::string text = qent_test::readText(output("spice.log"));
    EXPECT_EQ(text.rfind(rule + "\n\nToolkit version: CSPICE_N0067\n\n", 0), 0u) << text;
    EXPECT_EQ(occurrences(text, "Toolkit version: "), 1u) << text;
    EXPECT_NE(text.find("\n" + expected[0] + " --"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\n" + expected[1] + "\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\n" + expected[2] + "\n\n" + rule + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.size() - text.rfind(rule), rule.size() + 1) << "the file does not end with the rule";
  }
  expectInputsUnchanged();
}

// A share names its server: on Windows an output on a share that is not
// there fails naming it, and nothing is written on the local drive in its
// place; the system's long form ("\\?\C:\...") is written where it names. On
// POSIX both are names in the outputs folder, written there.
TEST_F(OutputRefusals, AShareNamesItsServerAndTheLongFormIsWrittenWhereItNames) {
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  const std::string share = "\\\\qent-no-server\\share\\sa.csv";
  const std::string longForm = windows ? "\\\\?\\" + fs::absolute(out / "long.csv").make_preferred().string()
                                       : output("long.csv");
  const Result run = oneShot(session({{"saDataFilePath", share}, {"simDataFilePath", longForm}}));
  EXPECT_TRUE(fs::is_regular_file(out / "long.csv")) << run.errors;
  if (windows) {
    EXPECT_EQ(run.status, -1) << run.errors;
    EXPECT_TRUE(holdsLine(run.errors, "1 output file(s) could not be written")) << run.errors;
    bool named = false;
    for (const std::string& line : qent_test::splitLines(run.errors))
      named = named || line.rfind("Cannot write the file \"" + share + "\": ", 0) == 0;
    EXPECT_TRUE(named) << run.errors;
    // Not joined to the drive of the folder: no "qent-no-server" folder there.
    const fs::path drive = fs::absolute(out).root_path();
    EXPECT_FALSE(fs::exists(drive / "qent-no-server")) << drive;
    EXPECT_FALSE(fs::exists(out / "qent-no-server"));
  } else {
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(out / share)) << run.errors;
  }
  expectInputsUnchanged();
}

}  // namespace
