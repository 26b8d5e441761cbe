#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/ReaderFixture.h"

// The camera description of the MDB handler tests, loaded from the fixtures,
// and an output directory; every line the MDB handler publishes is captured.
class SequenceFilesFixture : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override {
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    YRKSafeStrCopy(CRMissionID, sizeof CRMissionID, "Zorix");
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(qent_test::fixturePath("YRK/mdb_handler").c_str());
    YRKUnitUtilsInitialise();
  }
  // Loads a description of the fixtures, or of the temporary directory.
  int loadDescription(const std::string& directory, const std::string& name) {
    DescriptionReaderCleanup();
    DescriptionReaderSetBaseDir(directory.c_str());
    DescriptionReaderSetFileName(name.c_str());
    logger.clear();
    const int severity = DescriptionReaderInitialise();
    loadMessages = logger.text();
    logger.clear();
    return severity;
  }
  int loadCamera() { return loadDescription(qent_test::fixturePath("YRK/mdb_handler"), "sequences.edf"); }
  void TearDown() override {
    DescriptionReaderCleanup();
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    YRKUnitUtilsCleanup();
    MHResetErrorBuffer();
  }
  std::vector<std::string> fileLines(const std::string& name) const {
    return qent_test::splitLines(qent_test::readText(dir / name));
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
  std::string loadMessages;  // what the last load published
  std::string out() const { return dir.path().string(); }
};
