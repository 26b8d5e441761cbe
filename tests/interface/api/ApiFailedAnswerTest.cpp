// A call that answers failure leaves every output of the session as it was:
// what decides the answer (the inputs compared with what they were when read,
// the callback's exceptions, the kernels of a stepped session) is known
// before any output is put in place. Only the log, the record of the failure,
// is written.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/interface/api/ScenarioCopy.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The message type at which the callback below acts, what it does there, and
// the step messages it is given after it first acted.
std::string g_actAt;
std::function<void()> g_act;
bool g_acted = false;
int g_stepsAfter = 0;

int actingCallback(std::string text) {
  const std::string type = json::parse(text).value("type", "");
  if (g_acted && type == "QENT_SIMULATION_STEP") ++g_stepsAfter;
  if (type == g_actAt && g_act) {
    g_acted = true;
    g_act();
  }
  return 0;
}

int quietCallback(std::string) { return 0; }

// The session also writes the attitude engine's outputs and the subscribers'
// other files, so that every kind of output is there to be replaced.
void everyOutput(json& session) {
  json& outputs = session["outputFiles"];
  outputs["ckAttitudeFilePath"] = "sc.bc";
  outputs["ckConfig"] = {{"ckSclkId", -951}, {"ckFrameId", -951000}, {"ckTimeStep", 60}};
  outputs["txtAttitudeFilePath"] = "attitude.txt";
  outputs["attitudeXmlPtr"] = "ptr_out.xml";
  outputs["saDataFilePath"] = "solar_arrays.csv";
  outputs["mgaDataFilePath"] = "mga.csv";
  outputs["powerFilePath"] = "power.csv";
}

// Each output of the copy replaced by a text no run writes, so that an output
// the failed call put in place shows; the log, which a failed run writes,
// left out.
qent_test::Outputs markOutputs(const qent_test::Copy& copy) {
  qent_test::Outputs marked;
  for (const auto& [name, text] : copy.outputs()) {
    if (name == "log.json") continue;
    marked[name] = "left by the last good run: " + name + "\n";
    qent_test::writeText((copy.out() / name).string(), marked[name]);
  }
  return marked;
}

qent_test::Outputs outputsButTheLog(const qent_test::Copy& copy) {
  qent_test::Outputs outputs = copy.outputs();
  outputs.erase("log.json");
  return outputs;
}

void appendTo(const fs::path& file) { std::ofstream(file, std::ios::app | std::ios::binary) << "\n"; }

class FailedAnswer : public ::testing::Test {
protected:
  void SetUp() override {
    g_actAt.clear();
    g_act = nullptr;
    g_acted = false;
    g_stepsAfter = 0;
    setCallBack(nullptr);
  }
  void TearDown() override { setCallBack(nullptr); }
};

// A one-shot run whose callback changes an input as the run ends (the
// engines' clean-up asks it last), or throws at a log line, a constraint
// query or the clean-up: -1, the reason in the log, and every output (the
// kernel, the pointing request and the attitude text, the subscribers' CSV
// files, the experiment engine's report, the plan) byte for byte as it was,
// no temporary left. The outputs
// had been put in place before the inputs were compared, and a callback's
// exception let the run go on to its end. An exception stops the run: no
// step is sent after it.
TEST_F(FailedAnswer, AOneShotRunThatFailsReplacesNoOutput) {
  struct Case {
    const char* name;
    const char* at;
    bool throws;  // else it changes the timeline file
    const char* reason;
  };
  for (const Case& c : {Case{"an input changed at the clean-up", "EC_cleanup", false,
                             "An input changed during the run, whose results may then hold parts of it from before "
                             "and after the change: \""},
                        Case{"thrown at a log line", "LOGGER", true, "qent_execute error: the host callback threw"},
                        Case{"thrown at a constraint query", "EC_getInError", true,
                             "qent_execute error: the host callback threw"},
                        Case{"thrown at the clean-up", "EC_cleanup", true, "qent_execute error: the host callback threw"}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    const qent_test::CallbackCopy copy;
    copy.editSession(everyOutput);
    setCallBack(quietCallback);
    ASSERT_EQ(copy.run(), 0);
    const qent_test::Outputs marked = markOutputs(copy);
    ASSERT_GE(marked.size(), 9u) << ::testing::PrintToString(marked);
    const fs::path timeline = copy.files.dir / "experiment/plan.itl";
    g_actAt = c.at;
    if (c.throws) {
      g_act = [] { throw std::runtime_error("the host's own failure"); };
    } else {
      g_act = [timeline] { appendTo(timeline); };
    }
    setCallBack(actingCallback);
    EXPECT_EQ(copy.run(), -1);
    EXPECT_TRUE(g_acted);
    EXPECT_EQ(outputsButTheLog(copy), marked);
    std::vector<std::string> errors;
    for (const json& record : copy.log()) {
      if (record["severity"] == "ERROR") errors.push_back(record["text"]);
    }
    const std::string reason = c.reason;
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const std::string& error) { return error.rfind(reason, 0) == 0; }))
        << ::testing::PrintToString(errors);
    if (c.throws) {
      EXPECT_EQ(g_stepsAfter, 0);
    }
  }
}

// A stepped session whose meta-kernel is renamed away between two
// executions: the second answers false naming it, and each of the step's
// outputs is as the first left it; the export is refused. The step ran on
// the kernels loaded at the initialisation and put its outputs in place
// before it looked.
TEST_F(FailedAnswer, AStepWhoseKernelsWentAwayReplacesNoOutput) {
  const qent_test::Copy copy;
  copy.editSession(everyOutput);
  ASSERT_TRUE(json::parse(copy.init())["isSuccessfull"]);
  const json first = json::parse(qent_test::take(qent_executeStep()));
  ASSERT_TRUE(first["isSuccessfull"]) << first.dump(1);
  const qent_test::Outputs marked = markOutputs(copy);
  ASSERT_GE(marked.size(), 5u) << ::testing::PrintToString(marked);
  const fs::path metaKernel = copy.files.dir / "kernels/qent_synthetic.tm";
  fs::rename(metaKernel, copy.files.dir / "kernels/qent_synthetic.tm.gone");
  const json second = json::parse(qent_test::take(qent_executeStep()));
  EXPECT_FALSE(second["isSuccessfull"]);
  EXPECT_NE(second["log"].dump().find("qent_synthetic.tm\\\": it is no longer there"), std::string::npos)
      << second.dump(1);
  EXPECT_EQ(outputsButTheLog(copy), marked);
  const std::string exported = (copy.out() / "export.json").string();
  const std::string summary = (copy.out() / "summary.txt").string();
  EXPECT_FALSE(json::parse(qent_test::take(qent_writeFiles(exported.c_str(), summary.c_str())))["isSuccessfull"]);
  EXPECT_FALSE(fs::exists(exported));
  EXPECT_EQ(qent_close(), 0);
  EXPECT_EQ(outputsButTheLog(copy), marked);
}

}  // namespace

namespace {

// The INFO lines of a log whose text begins with `start`.
std::vector<std::string> infoLinesFrom(const json& log, const std::string& start) {
  std::vector<std::string> lines;
  for (const json& record : log) {
    const std::string text = record.value("text", "");
    if (record.value("severity", "") == "INFO" && text.rfind(start, 0) == 0) lines.push_back(text);
  }
  return lines;
}

const char* const kNotPutInPlace = "The call fails, so the ";

// The writers tell each output as generated ("SC CK file: ... generated",
// "XML PTR file: ... generated") when they finish it, before the answer is
// known: a call that then fails says, in one INFO, that none of them was
// put in place, naming every output file it wrote (each file the last good
// call left, the log apart), so that its log does not read as if they had
// been. A call that succeeds says nothing of the kind.
TEST_F(FailedAnswer, AFailedCallNamesTheOutputsItDidNotPutInPlace) {
  struct Case {
    const char* name;
    bool stepped;
    bool fails;
  };
  for (const Case& c : {Case{"a one-shot run whose input changed at the clean-up", false, true},
                        Case{"a one-shot run that succeeds", false, false},
                        Case{"a step whose meta-kernel went away", true, true},
                        Case{"a step that succeeds", true, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    const qent_test::CallbackCopy copy;
    copy.editSession(everyOutput);
    json log;
    qent_test::Outputs marked;
    if (!c.stepped) {
      setCallBack(quietCallback);
      ASSERT_EQ(copy.run(), 0);
      marked = markOutputs(copy);
      const fs::path timeline = copy.files.dir / "experiment/plan.itl";
      g_actAt = "EC_cleanup";
      g_act = [timeline] { appendTo(timeline); };
      setCallBack(c.fails ? actingCallback : quietCallback);
      EXPECT_EQ(copy.run(), c.fails ? -1 : 0);
      log = copy.log();
    } else {
      ASSERT_TRUE(json::parse(copy.init())["isSuccessfull"]);
      ASSERT_TRUE(json::parse(qent_test::take(qent_executeStep()))["isSuccessfull"]);
      marked = markOutputs(copy);
      if (c.fails) {
        fs::rename(copy.files.dir / "kernels/qent_synthetic.tm", copy.files.dir / "kernels/qent_synthetic.tm.gone");
      }
      const json step = json::parse(qent_test::take(qent_executeStep()));
      EXPECT_EQ(step["isSuccessfull"], !c.fails);
      log = step["log"];
      EXPECT_EQ(qent_close(), 0);
    }
    ASSERT_GE(marked.size(), 5u) << ::testing::PrintToString(marked);
    EXPECT_FALSE(infoLinesFrom(log, "SC CK file: \"sc.bc\" generated").empty()) << log.dump(1);
    const std::vector<std::string> lines = infoLinesFrom(log, kNotPutInPlace);
    if (!c.fails) {
      EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
      continue;
    }
    EXPECT_EQ(outputsButTheLog(copy), marked);
    ASSERT_EQ(lines.size(), 1u) << log.dump(1);
    EXPECT_NE(lines[0].find(" output file(s) it wrote are not put in place: each keeps its previous file"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0].find(std::to_string(marked.size()) + " output file(s)"), std::string(kNotPutInPlace).size())
        << lines[0];
    // The files named, each quoted, as the output folder's names.
    std::set<std::string> named;
    const std::string& line = lines[0];
    for (std::size_t open = line.find(": \"") + 2; open != std::string::npos && open < line.size();) {
      const std::size_t close = line.find('"', open + 1);
      ASSERT_NE(close, std::string::npos) << line;
      named.insert(fs::path(line.substr(open + 1, close - open - 1)).lexically_normal().lexically_relative(copy.out()).generic_string());
      open = line.find('"', close + 1);
    }
    std::set<std::string> written;
    for (const auto& [name, text] : marked) written.insert(fs::path(name).generic_string());
    EXPECT_EQ(named, written) << line;
  }
}

}  // namespace

namespace {

// A kernel the session asks for and the run cannot make (a sampling step of
// 0 s, "Invalid attitude sampling time") fails the run, every earlier
// kernel under its name byte for byte as it was: -1, each kernel named "not
// generated". The run answered 0, and a host that trusted it loaded the
// previous run's attitude as this run's. Neither run leaves a temporary.
TEST_F(FailedAnswer, AKernelNotMadeAnswersFailureOverTheEarlierOne) {
  const qent_test::Copy copy;
  const auto kernels = [](int step) {
    return [step](json& session) {
      json& outputs = session["outputFiles"];
      outputs["ckAttitudeFilePath"] = "sc.bc";
      outputs["ckSaFilePath"] = "sa.bc";
      outputs["ckMgaFilePath"] = "mga.bc";
      outputs["ckConfig"] = {{"ckSclkId", -951},     {"ckFrameId", -951000},    {"ckSaPYFrameId", -951011},
                             {"ckSaMYFrameId", -951012}, {"ckTimeStep", step}};
    };
  };
  const auto temporaries = [&copy] {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(copy.files.dir.path())) {
      if (entry.path().string().find(".partial") != std::string::npos) names.push_back(entry.path().string());
    }
    return names;
  };
  copy.editSession(kernels(60));
  ASSERT_EQ(copy.run(), 0);
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
  const qent_test::Outputs earlier = copy.outputs();
  for (const char* kernel : {"sc.bc", "sa.bc", "mga.bc"}) ASSERT_EQ(earlier.count(kernel), 1u) << kernel;
  copy.editSession(kernels(0));
  EXPECT_EQ(copy.run(), -1);
  const qent_test::Outputs after = copy.outputs();
  std::vector<std::string> errors;
  for (const json& record : copy.log()) {
    if (record["severity"] == "ERROR") errors.push_back(record["text"]);
  }
  for (const char* kernel : {"sc.bc", "sa.bc", "mga.bc"}) {
    EXPECT_TRUE(after.at(kernel) == earlier.at(kernel)) << kernel << " changed";
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& error) {
      return error.find(std::string("CK file: \"") + kernel + "\" not generated.") != std::string::npos;
    })) << kernel << ": " << ::testing::PrintToString(errors);
  }
  EXPECT_NE(std::find(errors.begin(), errors.end(), "SPICEAttitudeData: Invalid attitude sampling time"), errors.end())
      << ::testing::PrintToString(errors);
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

}  // namespace
