// Two hosts exporting their stepped sessions into one folder at once, each
// a process of its own (qent-test-repeated-export): the writers of the
// folder go one after the other, so that every export of both succeeds and
// the pair in the folder is always one export's whole. On Windows a file
// the other writer holds open for a moment (its checks before its commit)
// refused a rename, and some exports failed with "Access denied".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/Environment.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace {

namespace fs = std::filesystem;

// The demo's stepped session in `root`, quiet, with its kernels.
void prepareSteppedDemo(const fs::path& root) {
  const fs::path demo = fs::path(QENT_EXAMPLES_DIR) / "demo";
  fs::create_directories(root / "output/stepped");
  fs::copy(demo / "attitude", root / "attitude", fs::copy_options::recursive);
  fs::copy(demo / "instrument", root / "instrument", fs::copy_options::recursive);
  std::string session = qent_test::readText((demo / "stepped_session.json").string());
  const std::string loud = "\"stdOutLogLevel\": \"INFO\"";
  session.replace(session.find(loud), loud.size(), "\"stdOutLogLevel\": \"NONE\"");
  qent_test::writeText((root / "stepped_session.json").string(), session);
  qent_kernels::writeKernelSet((root / "output/kernels").string(), {"2031-03-01T00:00:00", "2031-03-02T00:00:00"});
}

TEST(ConcurrentExport, TwoHostsExportingIntoOneFolderAtOnceAllSucceed) {
  qent_test::TempDir dir;
  const fs::path exports = dir.path() / "exports";
  fs::create_directories(exports);
  const std::string json = (exports / "e.json").string();
  const std::string text = (exports / "e.txt").string();
  // The longest wait for the folder: a machine loaded by another build never
  // makes a writer give up.
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "86400");
  qent_test::ProgramRun runs[2];
  std::thread hosts[2];
  for (int host = 0; host < 2; ++host) {
    const fs::path root = dir.path() / ("host" + std::to_string(host));
    prepareSteppedDemo(root);
    const std::string command = std::string(QENT_REPEATED_EXPORT) + " " + QENT_LIBRARY + " " + root.string() + " " +
                                (root / "stepped_session.json").string() + " " + json + " " + text + " 15";
    const std::string err = (root / "err.txt").string();
    hosts[host] = std::thread([&runs, host, command, err]() { runs[host] = qent_test::runProgram(command, err); });
  }
  for (std::thread& host : hosts) host.join();
  qent_test::unsetEnvironment("QENT_FOLDER_LOCK_WAIT");
  for (const qent_test::ProgramRun& run : runs) EXPECT_EQ(run.status, 0) << run.out << run.err;
  // Both sessions are the same plan: either export is the same pair, whole.
  EXPECT_GT(qent_test::readText(json).size(), 100u);
  EXPECT_GT(qent_test::readText(text).size(), 10u);
}

}  // namespace
