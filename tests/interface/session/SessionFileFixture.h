#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace qent_test {

namespace fs = std::filesystem;

// A scenario root holding an (empty) file for every input a session names,
// and the reading of a session text in it with the log lines it gave.
class SessionFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReportHandler::resetErrorJson();
    handler.setStdOutLogLevel("NONE");
    for (const char* dir : {"att", "kernels", "data", "out", "inst", "model"}) fs::create_directory(root.path() / dir);
    for (const char* file : {"att/fixed.xml", "att/blocks.xml", "att/events.xml", "inst/units.def", "inst/config.cfg",
                             "inst/events.def", "data/ptr.xml", "data/timeline.itl", "data/events.evf",
                             "model/exp.edf", "model/obs.def", "data/segments.json"}) {
      writeText(root / file, "");
    }
  }

  // Reads {"sessionConfiguration": <body>} and keeps its log lines.
  int read(const std::string& body) { return readText("{\"sessionConfiguration\": " + body + "}"); }
  int readText(const std::string& text) {
    writeText(root / "session.json", text);
    config = std::make_unique<AppConfiguration>(handler);
    EXPECT_EQ(config->setRootPath(root.path().string()), 0);
    const int result = config->readFromJsonFile(root / "session.json");
    log = takeLog();
    return result;
  }
  // Whether the log holds `line`, its paths joined with either separator on Windows.
  bool logged(const std::string& line) const {
    const std::vector<std::string> lines = eitherSeparator(log);
    return std::find(lines.begin(), lines.end(), eitherSeparator(line)) != lines.end();
  }
  std::string at(const std::string& relative) const { return (root.path() / relative).string(); }
  sessionConfiguration_s session() const { return config->getSessionConfig(); }

  TempDir root;
  ReportHandler handler;
  std::unique_ptr<AppConfiguration> config = std::make_unique<AppConfiguration>(handler);
  std::vector<std::string> log;
};

inline std::string logText(const std::vector<std::string>& log) {
  std::string text;
  for (const auto& line : log) text += line + "\n";
  return text;
}

#define EXPECT_LOGGED(line) EXPECT_TRUE(logged(line)) << "missing: " << (line) << "\nlog:\n" << qent_test::logText(log)

}  // namespace qent_test
