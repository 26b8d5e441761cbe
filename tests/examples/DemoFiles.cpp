/*
 * Sets up a private copy of the demo for a test and, for suites that share one run, executes it
 * once and keeps the status. Files are copied first and edited in place afterwards, so the source
 * demo stays unchanged.
 */
#include "tests/examples/DemoFiles.h"

#include <gtest/gtest.h>

#include "interface/api/qent_api.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace qent_demo {

void editFile(const std::string& path, const Edit& edit) {
  std::string text = qent_test::readText(path);
  const std::size_t at = text.find(edit.first);
  if (at == std::string::npos) {
    // Not fatal: the file stays as it was and the caller carries on.
    ADD_FAILURE() << path << " does not hold: " << edit.first;
    return;
  }
  text.replace(at, edit.first.size(), edit.second);
  qent_test::writeText(path, text);
}

qent_kernels::KernelSet prepareDemo(const fs::path& root, const DemoOptions& options) {
  const fs::path demo = fs::path(QENT_EXAMPLES_DIR) / "demo";
  fs::copy(demo / "attitude", root / "attitude", fs::copy_options::recursive);
  fs::copy(demo / "instrument", root / "instrument", fs::copy_options::recursive);
  fs::create_directory(root / "output");
  for (const char* session : {"session.json", "stepped_session.json"}) {
    const std::string path = (root / session).string();
    fs::copy_file(demo / session, path);
    if (options.quiet) editFile(path, {"\"stdOutLogLevel\": \"INFO\"", "\"stdOutLogLevel\": \"NONE\""});
  }
  // Applied in order, after the quiet edit: with quiet set, an edit looking for the INFO level no
  // longer finds it.
  for (const Edit& edit : options.session) editFile((root / "session.json").string(), edit);
  return qent_kernels::writeKernelSet((root / "output/kernels").string(),
                                      {"2031-03-01T00:00:00", "2031-03-02T00:00:00"});
}

std::unique_ptr<qent_test::TempDir> OneShotDemo::root;
qent_kernels::KernelSet OneShotDemo::kernels;
int OneShotDemo::status = -1;

void OneShotDemo::SetUpTestSuite() {
  root = std::make_unique<qent_test::TempDir>();
  kernels = prepareDemo(root->path());
  // Only stored, not checked here, so a failed run shows up only in tests that look at status.
  status = qent_execute(root->path().string().c_str(), (*root / "session.json").c_str());
}

// output() dereferences root, so it must not be called after this.
void OneShotDemo::TearDownTestSuite() { root.reset(); }

}  // namespace qent_demo
