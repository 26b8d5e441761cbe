#pragma once

#include <filesystem>
#include <string>

#include "SequenceFilesFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"

// The camera of the database tests: its description ("crosscheck.edf"), the
// naming of its sequences and commands, and a copy of the database in which
// a test may change a table.
class CameraDatabaseFixture : public SequenceFilesFixture {
 protected:
  void SetUp() override {
    SequenceFilesFixture::SetUp();
    mdb = dir / "mdb";
    copyDatabase();
    configure("");
    ASSERT_LT(loadDescription(qent_test::fixturePath("YRK/mdb_handler"), "crosscheck.edf"), YRK_SEVERITY_WARNING)
        << loadMessages;
  }
  // Every table empty but those of the camera.
  void copyDatabase() {
    std::filesystem::remove_all(mdb);
    std::filesystem::copy(qent_test::fixturePath("YRK/mdb"), mdb);
    std::filesystem::copy(qent_test::fixturePath("YRK/mdb_handler/mdb"), mdb,
             std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
  }
  // The camera's naming, and more configuration lines.
  void configure(const std::string& more) {
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    write("check.cfg", "Sequence_name_def: CAM ASC\nCommand_name_def: CAM C\n" + more);
    ConfigReaderSetBaseDir(dir.path().string().c_str());
    ConfigReaderSetFileName("check.cfg");
    ASSERT_LT(ConfigReaderInitialise(), YRK_SEVERITY_WARNING);
  }
  // Replaces one text in a table of the database copy.
  void edit(const std::string& table, const std::string& from, const std::string& to) {
    std::string text = qent_test::readText((mdb / (table + ".dat")).string());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << table << ": " << from;
    text.replace(at, from.size(), to);
    qent_test::writeText((mdb / (table + ".dat")).string(), text);
  }
  std::filesystem::path mdb;
};
