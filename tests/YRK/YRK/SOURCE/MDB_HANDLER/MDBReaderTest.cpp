/*
 * Checks how the MDB table files are loaded, sorted, queried and rejected, working on a private
 * copy of the fixture tables. A test may first rewrite table files or change settings; load() then
 * fills the reader's tables and publishes the buffered messages to the captured logger. After that
 * the MH query functions answer by table, record and field number. Tables, error buffer and
 * settings are global, so what one test leaves in them would be seen by the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/YRK/support/TrackedMemory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

class MDBReaderTest : public ::testing::Test {
 protected:
  // The tables are copied because some tests overwrite or remove them, which must not touch the
  // fixture itself.
  void SetUp() override {
    std::filesystem::copy(qent_test::fixturePath("YRK/mdb"), dir.path() / "mdb");
    mdb = dir / "mdb";
  }
  void TearDown() override {
    MHMDBCleanup();
    MHResetErrorBuffer();
  }
  // Clearing first makes lines()[0] the first message of this load. The messages are buffered
  // while loading and reach the logger only through the publishing call, so that call has to come
  // before a test looks at them.
  bool load() {
    logger.clear();
    const bool loaded = MHMDBInitialise(mdb.c_str()) != 0;
    MHPublishErrorBuffer(YRK_SEVERITY_INFO, 1);
    return loaded;
  }
  // For text fields only, as the stored value is read as a character string. A field without a
  // value comes back as null and is shown as "<empty>".
  std::string text(int table, int record, int field) {
    const void* value = MHGetFieldData(table, record, field);
    return value != nullptr ? static_cast<const char*>(value) : "<empty>";
  }
  // Lists the record numbers a query yields, in its order; a null value selects all records. The
  // result of MHFindMultiRecord is dereferenced unchecked, so it must accept every index below the
  // count from MHGetNrOfMultiRecords.
  std::vector<int> ordered(int table, int field, const void* value, const int* sortField) {
    std::vector<int> records;
    for (int n = 0; n < MHGetNrOfMultiRecords(table, field, value); ++n)
      records.push_back(*MHFindMultiRecord(table, field, value, n, sortField));
    return records;
  }

  qent_test::TempDir dir;
  std::string mdb;
  yrk_test::LoggerCapture logger;
};

TEST_F(MDBReaderTest, LoadsAndSortsTextKeysWithoutCase) {
  ASSERT_TRUE(load()) << (logger.lines().empty() ? "" : logger.lines()[0]);
  ASSERT_EQ(MHGetNrOfRecords(MH_TCP), 5);
  // By plain character code "PKT1" would come first, as 'P' is 80 and 'p' is 112; without regard
  // to case the final digit decides.
  EXPECT_EQ(text(MH_TCP, 0, 0), "pkt0");
  EXPECT_EQ(text(MH_TCP, 1, 0), "PKT1");
  EXPECT_EQ(text(MH_TCP, 2, 1), "a ''b'' c");
  EXPECT_EQ(text(MH_TCP, 3, 1), "<empty>");
  EXPECT_EQ(text(MH_TCP, 4, 0), "<empty>");  // a blank key sorts last
  EXPECT_EQ(*MHFindRecord(MH_TCP, 0, "pkt1"), 1);
  EXPECT_EQ(*MHFindRecord(MH_TCP, 0, "PKT1"), 1);
  EXPECT_EQ(MHFindRecord(MH_TCP, 0, "PKT9"), nullptr);
  // Records of tcp have two fields, 0 and 1, so field 2 is out of range and yields null.
  EXPECT_EQ(MHFindRecord(MH_TCP, 2, "x"), nullptr);
  EXPECT_EQ(*static_cast<const int*>(MHGetFieldData(MH_PCPC, 0, 2)), 0);
  EXPECT_EQ(*static_cast<const double*>(MHGetFieldData(MH_CSS, 0, 8)), 5.0);
  EXPECT_EQ(MHGetFieldData(MH_CSS, 0, 9), nullptr);
  EXPECT_EQ(MHGetNrOfRecords(MH_CSS_BY_FIELD4), 1);
  EXPECT_EQ(MHGetNrOfRecords(29), 0);
}

TEST_F(MDBReaderTest, MultiRecordQueries) {
  ASSERT_TRUE(load());
  EXPECT_EQ(*MHFindRecord(MH_CPS, 0, "SEQ1"), 1);
  EXPECT_EQ(MHGetNrOfMultiRecords(MH_CPS, 0, "SEQ1"), 3);
  EXPECT_EQ(MHGetNrOfMultiRecords(MH_CPS, 1, "P1"), 2);
  // The sort field is passed by address, because null stands for no sort field.
  const int byValue = 2;
  const int byParameter = 1;
  EXPECT_EQ(ordered(MH_CPS, 0, nullptr, &byValue), (std::vector<int>{1, 2, 4, 0, 3}));
  EXPECT_EQ(ordered(MH_CPS, 0, nullptr, &byParameter), (std::vector<int>{1, 4, 2, 3, 0}));
  EXPECT_EQ(ordered(MH_CPS, 0, "seq1", nullptr), (std::vector<int>{1, 2, 3}));
  // Indices start at 0, so three matching records end at index 2 and index 3 yields null.
  EXPECT_EQ(MHFindMultiRecord(MH_CPS, 0, "seq1", 3, nullptr), nullptr);
}

// Number-text keys: numbers of any radix by value before other texts, texts of
// one value and other texts as labels without regard to case.
TEST_F(MDBReaderTest, NumberTextKeysHaveOneOrderThatLookupsAgreeWith) {
  // The rows are deliberately unsorted. Their second column tells records with equal keys apart,
  // such as the two "0008" rows d and j.
  const char* const lines[][4] = {
      {"10", "a", "1", "r0"},   {"1a", "b", "2", "r1"},   {"2", "c", "3", "r2"},      {"0008", "d", "4", "r3"},
      {"8", "e", "5", "r4"},    {"010", "f", "6", "r5"},  {"-3", "g", "7", "r6"},     {"abc", "h", "8", "r7"},
      {"ABC", "i", "9", "r8"},  {"0008", "j", "10", "r9"}, {"10", "k", "11", "r10"}, {"0x1F", "l", "0X1f", "r11"}};
  std::string table;
  for (const auto& line : lines)
    table += std::string(line[0]) + "\t" + line[1] + "\t" + line[2] + "\t" + line[3] + "\n";
  qent_test::writeText(mdb + "/txp.dat", table);
  ASSERT_TRUE(load()) << (logger.lines().empty() ? "" : logger.lines()[0]);
  // The values run -3, 2, then four times 8 (010 is octal), 10 twice and 0x1F, which is 31. Within
  // the value 8 the texts decide: "0008", "010", "8". "1a" is no number, so it follows all of them
  // in spite of its digit.
  const std::vector<std::string> sorted = {"-3", "2",  "0008", "0008", "010", "8",
                                           "10", "10", "0x1F", "1a",   "abc", "ABC"};
  ASSERT_EQ(MHGetNrOfRecords(MH_TXP), static_cast<int>(sorted.size()));
  for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(text(MH_TXP, static_cast<int>(i), 0), sorted[i]) << i;
  EXPECT_EQ(text(MH_TXP, 2, 1), "d");  // equal keys ordered by the next field
  EXPECT_EQ(text(MH_TXP, 3, 1), "j");

  // Every key is found, at its first record, and counted like a scan would.
  for (size_t i = 0; i < sorted.size(); ++i) {
    const int* found = MHFindRecord(MH_TXP, 0, sorted[i].c_str());
    ASSERT_NE(found, nullptr) << sorted[i];
    // The scan always ends, at the latest at i, where the key meets itself. For i = 3, the second
    // "0008", it stops at 2.
    size_t first = 0;
    while (!YRKCompareLabels(sorted[first].c_str(), sorted[i].c_str())) ++first;
    EXPECT_EQ(*found, static_cast<int>(first)) << sorted[i];
    int scanned = 0;
    // Adding up the results counts matches only if YRKCompareLabels returns exactly 1 for equal
    // labels.
    for (const std::string& key : sorted) scanned += YRKCompareLabels(key.c_str(), sorted[i].c_str());
    EXPECT_EQ(MHGetNrOfMultiRecords(MH_TXP, 0, sorted[i].c_str()), scanned) << sorted[i];
  }
  EXPECT_EQ(*MHFindRecord(MH_TXP, 0, "10"), 6);
  EXPECT_EQ(MHGetNrOfMultiRecords(MH_TXP, 0, "0008"), 2);
  EXPECT_EQ(MHGetNrOfMultiRecords(MH_TXP, 0, "0X1f"), 1);
  EXPECT_EQ(MHGetNrOfMultiRecords(MH_TXP, 0, "9"), 0);
  EXPECT_EQ(MHFindRecord(MH_TXP, 0, "08"), nullptr);  // the value 8, but not the same text

  // Ordered by a number-text field: by value, so 10 and 11 come after 9, and
  // the hexadecimal 0X1f (31) last.
  const int byNumber = 2;
  std::vector<std::string> values;
  for (int record : ordered(MH_TXP, 0, nullptr, &byNumber)) values.push_back(text(MH_TXP, record, 2));
  EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "0X1f"}));
}

TEST_F(MDBReaderTest, FaultyTablesFailTheWholeLoad) {
  // One fault per line: a key of 10 characters where 8 are allowed, a third field in a table of
  // two, and a line of 1300 characters.
  qent_test::writeText(mdb + "/tcp.dat", "TOOLONGKEY\tx\nA\tb\tc\n" + std::string(1300, 'z') + "\n");
  // The length has to be given: the two lines hold 9 and 11 characters, and without the 20 the
  // string would end at the NUL after 15.
  qent_test::writeText(mdb + "/pcpc.dat", std::string("CAL1\tx\tQ\nCAL2\tx\0y\tI\n", 20));
  // The %s must appear unchanged in the message, which it would not if the value were used as a
  // format string.
  qent_test::writeText(mdb + "/cps.dat", "S\tP\tx%s\n");
  qent_test::writeText(mdb + "/css.dat",
                       "SEQ1\ts\t1\tC\tX\t1\tY\tR\t00:00:05\t2031.001.00.00.00\tR\tS\tS\tG\tR\tY\tY\tY\n");
  std::filesystem::remove(mdb + "/txp.dat");
  EXPECT_FALSE(load());
  EXPECT_EQ(MHMDBLoaded, 0);
  EXPECT_EQ(MHGetNrOfRecords(MH_CPS), 0);
  const std::vector<std::string> expected = {
      "MDBHandler: Error: Value TOOLONGKEY too long",
      "   In file tcp.dat at line 1",
      "   Info: In field 1 of table tcp",
      "   Info: Found 10 maximum 8 characters allowed",
      "MDBHandler: Error: Invalid number of fields in table tcp",
      "   Info: Found 3 but expected 2 fields",
      "MDBHandler: Error: Input line too long",
      "MDBHandler: Error: Invalid enum value Q in record field",
      "MDBHandler: Error: Input line holds a NUL character",
      "   In file pcpc.dat at line 2",
      "MDBHandler: Error: Invalid number value x%s in record field",
      "MDBHandler: Error: Invalid absolute time value 2031.001.00.00.00 in field",
      "MDBHandler: Error: Can not open input file " + mdb + "/txp.dat",
      "   Info: When reading MDB tables"};
  // Finding messages from all five files shows that the reader goes on after an error instead of
  // stopping at the first. Their order is not checked.
  for (const std::string& line : expected) EXPECT_TRUE(logger.contains(line)) << line;
}

TEST_F(MDBReaderTest, InterfaceVersionSettingsShapeTheTables) {
  ASSERT_TRUE(load());
  EXPECT_EQ(MHTableDef[MH_VDF].nrOfFields, 2);  // the older interface by default
  EXPECT_EQ(MHTableDef[MH_CCF].nrOfFields, 20);
  EXPECT_EQ(MHTableDef[MH_CCF].fieldDefs[1].maxLength, 24);
  EXPECT_EQ(MHTableDef[MH_CCA].fieldDefs[0].fieldType, MH_FIELD_UNSIGNED);
  CRValue_t unused{};
  CRGetSetting(0, &unused);  // installs the defaults before they are changed here
  CRSetting[MDB_MIB_ICD_MAJOR_VER].value.uintValue = 7;
  CRSetting[MDB_MIB_ICD_MINOR_VER].value.uintValue = 2;
  // The table definitions follow the settings only when the tables are initialised, so each change
  // needs another load.
  EXPECT_TRUE(load());
  EXPECT_EQ(MHTableDef[MH_VDF].nrOfFields, 5);
  EXPECT_EQ(MHTableDef[MH_CCF].fieldDefs[1].maxLength, 40);
  EXPECT_EQ(MHTableDef[MH_CSF].fieldDefs[4].maxLength, 5);
  EXPECT_EQ(MHTableDef[MH_CVS].fieldDefs[6].fieldType, MH_FIELD_SIGNED);
  EXPECT_EQ(MHTableDef[MH_CSS_BY_FIELD4].fieldDefs[8].maxLength, 17);
  EXPECT_EQ(MHTableDef[MH_CCA].fieldDefs[0].fieldType, MH_FIELD_NUMBER_TEXT);
  CRSetting[MDB_MIB_ICD_MAJOR_VER].value.uintValue = 0;
  CRSetting[MDB_MIB_ICD_MINOR_VER].value.uintValue = 0;
  CRSetting[MDB_USE_ZJ_CCS_HACK].value.boolValue = 1;
  EXPECT_TRUE(load());
  EXPECT_EQ(MHTableDef[MH_CPC].nrOfFields, 15);
  EXPECT_EQ(MHTableDef[MH_PRF].fieldDefs[1].maxLength, 40);
  // The settings outlive the test, so the switch is put back.
  CRSetting[MDB_USE_ZJ_CCS_HACK].value.boolValue = 0;
}

TEST_F(MDBReaderTest, ReallocationGrowsInBlocksOf128) {
  {
    yrk_test::TrackedMemoryScope tracked;
    void* array = MHReallocateMemory(nullptr, 0, 8, __FILE__, __LINE__);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(tracked.blockSize(array), 128u * 8);
    // The second argument is the number of elements already held. With 127 of 128 places taken
    // there is still room, so the same block is returned; at 128 a second group of 128 is added,
    // making 256 * 8 = 2048 bytes.
    EXPECT_EQ(MHReallocateMemory(array, 127, 8, __FILE__, __LINE__), array);
    void* grown = MHReallocateMemory(array, 128, 8, __FILE__, __LINE__);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(tracked.blockSize(grown), 2048u);
    EXPECT_EQ(YRKMemoryBlock[0]->user, static_cast<unsigned>(YRK_MEMORY_USER_MH));
    MHFreeMemory(grown);
    EXPECT_EQ(YRKMemoryUtilsCleanup(), 1);
  }
  char trace[MH_TRACE_MESSAGE_SIZE];
  MHGetFileTraceMessage(trace);
  EXPECT_STREQ(trace, "At top level file");
}

}  // namespace
