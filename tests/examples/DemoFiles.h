#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tools/kernels/SyntheticKernels.h"

// The demo of examples/demo set up in a folder of the test's own.
namespace qent_demo {

// A text of a file and what replaces it (its first occurrence, which must exist).
using Edit = std::pair<std::string, std::string>;

struct DemoOptions {
  // The sessions print nothing (their stdout level NONE instead of INFO).
  bool quiet = true;
  // Edits of session.json.
  std::vector<Edit> session;
};

// Copies the demo's attitude and instrument folders and its two session files
// into `root`, with an empty output folder holding the synthetic kernel set of
// the demo period (written afresh), as `make demo` prepares them.
qent_kernels::KernelSet prepareDemo(const std::filesystem::path& root, const DemoOptions& options = DemoOptions{});

// Replaces the first occurrence of `edit.first` in the file; fails the test
// when the file does not hold it.
void editFile(const std::string& path, const Edit& edit);

// A suite of tests on one one-shot run of the demo, made for the suite.
class OneShotDemo : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // A file of the run's output folder.
  static std::string output(const std::string& name) { return *root / ("output/" + name); }

  static std::unique_ptr<qent_test::TempDir> root;
  static qent_kernels::KernelSet kernels;
  // What qent_execute answered.
  static int status;
};

}  // namespace qent_demo
