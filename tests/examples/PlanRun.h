#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

// A plan of the test's own over the demo's attitude inputs, run through the
// library: its instrument files, a session stepped at one step size, and the
// pack of experiment-engine values it reads back.
namespace qent_plan {

struct PlanFiles {
  std::string description;    // instrument/instrument.edf
  std::string timeline;       // instrument/plan.itl
  std::string events;         // instrument/eclipses.evf
  std::string configuration;  // instrument/yrk.cfg; empty: the demo's
};

// The session of a plan stepped every `step` seconds from 00:00:00, its pack
// "plan.csv" written at each step with a time column and `fields` (the JSON
// objects of the pack's other fields, comma separated).
std::string planSession(int step, const std::string& sessionId, const std::string& fields);

// The demo's engine configuration with the report files `outputs` (names
// separated by blanks) added to its own; empty when the demo's list has moved.
std::string demoConfigurationWith(const std::string& outputs);

// The time of a pack row ("2031-03-02T01:00:00"), seconds after
// 01-Mar-2031 00:00:00.
double rowSeconds(const std::string& time);

// Fills the empty folder `root`: the demo's attitude folder, the kernels of
// `kernels`, the demo's units and event definitions, the plan's files and
// the session of `step` seconds.
void preparePlan(const std::filesystem::path& root, const std::filesystem::path& kernels, const PlanFiles& files,
                 const std::string& session);

// A suite of plans run over one kernel set, written once for the suite from
// 01-Mar-2031 00:00:00 to the end a suite gives in its SetUpTestSuite
// (`writeKernels`), each case in a folder of its own.
class PlanRunSuite : public ::testing::Test {
 protected:
  static void writeKernels(const std::string& end);
  static void TearDownTestSuite();
  // Empties the case's folder and prepares the plan there.
  void preparePlanRun(const PlanFiles& files, const std::string& session);

  qent_test::TempDir folder;
  std::filesystem::path root = folder.path();

 private:
  static std::unique_ptr<qent_test::TempDir>& kernels();
};

}  // namespace qent_plan
