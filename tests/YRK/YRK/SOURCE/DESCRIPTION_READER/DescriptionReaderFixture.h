#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/ReaderFixture.h"

// The line the description reader publishes for an error.
inline std::string error(const std::string& text) { return "DescriptionReader: Error: " + text; }

// A whole description and every line its load publishes (base-directory
// lines aside); the load is an Error when there are lines.
struct LoadCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

// Loads descriptions written into a temporary directory, with the units of
// the description tests and every published line captured.
class DescriptionReaderFixture : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override {
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    YRKSafeStrCopy(CRMissionID, sizeof CRMissionID, "Zorix");
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(qent_test::fixturePath("YRK/description").c_str());
    YRKUnitUtilsInitialise();
    ASSERT_EQ(YRKUnitUtilsHasError(), 0);
  }
  void TearDown() override {
    DescriptionReaderCleanup();
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    YRKUnitUtilsCleanup();
  }
  // A file of the description, as a position names it: the reader's base
  // directory as given, joined to the name with '/'.
  std::string edf(const std::string& name = "zorix.edf") const { return dir.path().string() + "/" + name; }
  // Loads the text as the main file of a description.
  int load(const std::string& text) {
    write("zorix.edf", text);
    return loadFrom(dir.path().string(), "zorix.edf");
  }
  int loadFrom(const std::string& directory, const std::string& name) {
    DescriptionReaderSetBaseDir(directory.c_str());
    DescriptionReaderSetFileName(name.c_str());
    logger.clear();
    return DescriptionReaderInitialise();
  }
  // Settings are back to their defaults for each test.
  void setting(int id, bool on) { CRSetting[id].value.boolValue = on ? 1 : 0; }
  // Every published line but the base-directory lines.
  std::vector<std::string> lines() const {
    std::vector<std::string> kept;
    for (const std::string& line : logger.lines())
      if (line.find("(Base directory:") == std::string::npos) kept.push_back(line);
    return kept;
  }
  void expectLoads(const std::vector<LoadCase>& cases) {
    for (const LoadCase& c : cases) {
      const int severity = load(c.text);
      EXPECT_EQ(lines(), c.lines) << c.name;
      EXPECT_EQ(severity, c.lines.empty() ? YRK_SEVERITY_OK : YRK_SEVERITY_ERROR) << c.name;
      DescriptionReaderCleanup();
    }
  }
  // The published lines hold `expected` as consecutive lines. The base
  // directory line after the first traced message is passed over unless
  // `expected` names it.
  ::testing::AssertionResult hasLines(const std::vector<std::string>& expected) const {
    bool withBase = false;
    for (const std::string& line : expected) withBase = withBase || line.find("(Base directory:") != std::string::npos;
    const std::vector<std::string> kept = withBase ? logger.lines() : lines();
    for (size_t start = 0; start + expected.size() <= kept.size(); ++start) {
      size_t n = 0;
      while (n < expected.size() && kept[start + n] == expected[n]) ++n;
      if (n == expected.size()) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "lines not found in:\n" << allLines();
  }
  // An experiment EXP with the given body, in a description of its own.
  int loadExperiment(const std::string& body) { return load("Experiment: EXP\n" + body); }
  // The records as read: a last unknown keyword makes the load an Error, so
  // the consistency check, which would drop or classify values, does not run.
  int readExperiment(const std::string& body) { return loadExperiment(body + "Unchecked:\n"); }
  DRExperiment_t* experiment() const { return DRGetExperimentL("EXP"); }
};
