// The descriptions checked against the mission database: a camera whose
// command and sequence agree with the database, and single changes of the
// database that each rule must find.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CameraDatabaseFixture.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHCrossCheck.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHParameterCheck.h"

namespace {

namespace fs = std::filesystem;

// Runs the comparison of the loaded description (EDF) with the database tables (MDB) and compares
// the published lines with the expected ones. The fixture gives each test a fresh database copy,
// the CAM naming and the loaded crosscheck.edf, which agree with each other. A test then changes a
// table, the configuration or the description, calls check() and expects exactly the messages of
// that change. Changes must come before check(), and a changed description or configuration file
// takes effect only once it is loaded again.
class CrossCheckTest : public CameraDatabaseFixture {
 protected:
  // Clears the logger first, so the returned lines belong to this run alone. A null experiment
  // runs the check without naming one.
  std::vector<std::string> check(const char* experiment = "CAM") {
    logger.clear();
    MHDoCrossCheck(mdb.string().c_str(), 1, 1, experiment);
    return logger.lines();
  }
};

TEST_F(CrossCheckTest, AnAgreeingDescriptionGivesNoMessage) {
  EXPECT_EQ(check(), std::vector<std::string>{});
  EXPECT_EQ(check(nullptr), std::vector<std::string>{});
  EXPECT_EQ(MHMDBLoaded, 0);  // the tables are unloaded after the check
}

struct Change {
  const char* table;
  // Only the first occurrence in the table is replaced, so the text includes neighbouring columns
  // and their tabs where the bare value could match elsewhere. A text that is not found fails the
  // test.
  const char* from;
  const char* to;
  std::vector<std::string> lines;  // the messages published, in order
};

TEST_F(CrossCheckTest, EachDisagreementIsReportedWithItsContext) {
  // Context lines that end most of the reports below. Context is listed from the inside out: first
  // the values, then the parameter or run action, then the sequence or command.
  const std::string seq = "   Info: In global action ASCIMG in experiment CAM";
  const std::string cmd = "   Info: In MTL command CTAKE in experiment CAM";
  // Renaming an entry gives two errors, because the check goes both ways: ASCIMG is missing from
  // the database, and ASCOTHER is missing from the description. The same holds for EXP_T and for
  // CTAKE. Moving EXPOSURE from 16 to 20 in cdf is reported at FILTER, the parameter where the
  // order no longer matches.
  const Change changes[] = {
      {"vdf", "MDB_V1", "MDB_V2",
       {"MDBHandler: Warning: Incompatible MDB version names",
        "   Info: EDF has version name MDB_V1 MDB has MDB_V2"}},
      // No parameter of a sequence missing from the database is checked.
      {"csf", "ASCIMG", "ASCOTHER",
       {"MDBHandler: Error: Global action not defined as MDB sequence", seq,
        "MDBHandler: Error: MDB sequence ASCOTHER not defined in EDF"}},
      {"css", "00:00:30", "00:00:20",
       {"MDBHandler: Error: Incompatible exec times for run action CTAKE",
        "   Info: EDF exec time 00:00:30 MDB exec time 00:00:20", seq}},
      {"csp", "\tR\t5\t", "\tR\t6\t",
       {"MDBHandler: Error: Incompatible values for parameter EXP_T",
        "   Info: EDF value 5 [RAW] MDB value 6 [RAW]", seq}},
      {"csp", "\tEXP_T\t", "\tEXP_N\t",
       {"MDBHandler: Error: Action parameter EXP_T not defined in MDB", seq,
        "MDBHandler: Error: Sequence parameter EXP_N not defined in EDF", seq}},
      {"sdf", "\tR\t2", "\tR\t3",
       {"MDBHandler: Error: Incompatible values for parameter EXPOSURE",
        "   Info: EDF value 2 [RAW] MDB value 3 [RAW]",
        "   Info: In parameter list of run action CTAKE", seq}},
      {"prv", "2\t0\t6", "2\t0\t7",
       {"MDBHandler: Error: Incompatible raw range for parameter FILTER",
        "   Info: EDF raw range min value 0x0 max value 0x6",
        "   Info: MDB raw range min value 0x0 max value 0x7", cmd}},
      {"cpc", "\tsec\t", "\tms\t",
       {"MDBHandler: Error: Incompatible units for parameter EXPOSURE",
        "   Info: EDF unit sec MDB unit ms", cmd}},
      {"cpc", "\t3\t4\t", "\t4\t4\t",
       {"MDBHandler: Error: Incompatible raw types for parameter FILTER",
        "   Info: EDF raw type UINT MDB raw type INT", cmd}},
      {"cdf", "CTAKE\tE\t\t8\t24", "CTAKE\tF\t\t8\t24",
       {"MDBHandler: Error: Value of parameter COLOUR FIXED in MDB",
        "   Info: Parameter value not FIXED in EDF", cmd}},
      {"cdf", "\t16\t0\t0\tEXPOSURE", "\t16\t20\t0\tEXPOSURE",
       {"MDBHandler: Error: Invalid ordering at parameter FILTER",
        "   Info: EDF parameter ordering does not match MDB", cmd}},
      {"pas", "RED\t1", "RED\t2",
       {"MDBHandler: Error: Incompatible raw parameter values",
        "   Info: In status text RED of parameter COLOUR", "   Info: EDF raw value 1 MDB raw value 2",
        "   Info: For status text of action parameter COLOUR", cmd}},
      {"pas", "RED\t1", "RED\t1\n7\tBLUE\t2",
       {"MDBHandler: Error: Status text BLUE not defined in EDF",
        "   Info: For status text of action parameter COLOUR", cmd}},
      {"ccf", "CTAKE", "CZOOM",
       {"MDBHandler: Error: MTL command not defined as MDB command", cmd,
        "MDBHandler: Error: MDB command CZOOM not defined in EDF"}},
  };
  for (const Change& change : changes) {
    // A new copy for each case, so that the changes do not add up. The description stays loaded
    // throughout.
    copyDatabase();
    edit(change.table, change.from, change.to);
    std::vector<std::string> lines = check();
    // Publication ends with the file trace of the last table read.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.find(": Trace:") != std::string::npos; }),
                lines.end());
    EXPECT_EQ(lines, change.lines) << change.table << ": " << change.to;
  }
}

TEST_F(CrossCheckTest, AnUnknownExperimentStopsBeforeTheDatabaseIsRead) {
  // With the directory gone, the exact two lines expected below also show that the experiment name
  // is checked without needing a table.
  fs::remove_all(mdb);
  EXPECT_EQ(check("NOCAM"), (std::vector<std::string>{"MDBHandler: Error: Experiment NOCAM not defined in EDF",
                                                      "   Info: When checking EDF data with MDB tables"}));
}

TEST_F(CrossCheckTest, WithoutNamingOfTheNamedExperimentNothingIsCompared) {
  configure("");
  // Cleanup and defaults, with no file read afterwards, leave the configuration without the
  // sequence and command naming that the fixture set.
  ConfigReaderCleanup();
  ConfigReaderSetDefaults();
  edit("csf", "ASCIMG", "ASCOTHER");  // would be reported if the check went on
  EXPECT_EQ(check(), (std::vector<std::string>{"MDBHandler: Error: No sequence naming defined for exp CAM",
                                               "   Info: A definition is expected in the CFG file",
                                               "   Info: When checking EDF data with MDB tables"}));
}

TEST_F(CrossCheckTest, UnnamedSequencesMustBePlannableOrNestedInAPlannableOne) {
  ConfigReaderCleanup();
  ConfigReaderSetDefaults();
  // Turning A into F in this column makes ASCIMG not plannable. As no naming is configured either,
  // the plannable rule is what decides about the sequence.
  edit("csf", "\tN\tA\t", "\tN\tF\t");
  const std::vector<std::string> notPlannable = {"MDBHandler: Error: MDB defines sequence not plannable by SOC",
                                                 "   Info: In global action ASCIMG in experiment CAM"};
  EXPECT_EQ(check(nullptr), notPlannable);
  // A plannable parent that calls the sequence, with nesting on.
  edit("csf", "ASCIMG", "APARENT\tParent\t\tN\t1\t\tN\tA\t\t\t\t\t\t\t\nASCIMG");
  // Both edits put a row in front of the first ASCIMG row by replacing that name with the new row,
  // a newline and the name again. The csf row defines APARENT as plannable, and this css row makes
  // ASCIMG its element.
  edit("css", "ASCIMG", "APARENT\t\t1\tS\tASCIMG\t0\t\t\t\t00:00:00\tR\t\t\t\t\t\t\t\nASCIMG");
  // Without the nesting setting the parent does not help ASCIMG, and APARENT, unknown to the
  // description, adds an error of its own.
  std::vector<std::string> withParent = notPlannable;
  withParent.push_back("MDBHandler: Error: MDB sequence APARENT not defined in EDF");
  EXPECT_EQ(check(nullptr), withParent);
  ConfigReaderSetDefaults();
  write("nested.cfg", "Setting: EXTRACT_NESTED_SEQS ON\n");
  ConfigReaderSetBaseDir(dir.path().string().c_str());
  ConfigReaderSetFileName("nested.cfg");
  ASSERT_LT(ConfigReaderInitialise(), YRK_SEVERITY_WARNING);
  // With nesting on, ASCIMG is accepted through its parent, and only the error about APARENT
  // itself is left.
  EXPECT_EQ(check(nullptr), (std::vector<std::string>{"MDBHandler: Error: MDB sequence APARENT not defined in EDF"}));
}

TEST_F(CrossCheckTest, ASequenceBelongsToTheExperimentOfItsCommandsWithDatabaseReferences) {
  edit("csf", "\tN\tA\t", "\tN\tF\t");  // not plannable
  // Loads a configuration that names the commands of CAM but not its sequences, so a sequence can
  // be tied to CAM only through the commands it runs.
  const auto load = [this](const std::string& text) {
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    write("refs.cfg", "Command_name_def: CAM C\nSetting: ALWAYS_USE_CSF_PLAN OFF\n" + text);
    ConfigReaderSetBaseDir(dir.path().string().c_str());
    ConfigReaderSetFileName("refs.cfg");
    ASSERT_LT(ConfigReaderInitialise(), YRK_SEVERITY_WARNING);
  };
  load("Setting: USE_MDB_REFERENCES OFF\n");
  EXPECT_EQ(check(nullptr), (std::vector<std::string>{"MDBHandler: Error: MDB defines sequence not plannable by SOC",
                                                      "   Info: In global action ASCIMG in experiment CAM"}));
  load("Setting: USE_MDB_REFERENCES ON\n");
  // CTAKE is a CAM command by its name, so ASCIMG, which runs it, counts as a CAM sequence and the
  // plannable rule no longer reports it.
  EXPECT_EQ(check(nullptr), std::vector<std::string>{});
  // Its command excluded for the experiment, the sequence is no longer its own.
  load("Setting: USE_MDB_REFERENCES ON\nExclude_actions: CAM CTAKE\n");
  // Excluding CTAKE removes the one link between ASCIMG and CAM, and the first error is again the
  // one seen with references off.
  const std::vector<std::string> lines = check(nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "MDBHandler: Error: MDB defines sequence not plannable by SOC");
}

TEST_F(CrossCheckTest, RelativeRunsCompareTimesFromThePreviousElement) {
  // Database: the first element 10 s after the start, the second at 20 s
  // from the start; the description runs them 10 s apart.
  edit("css", "00:00:00\tR", "00:00:10\tR");
  // R times count from the previous element and A times from the start of the sequence, so 20 s
  // absolute after an element at 10 s compares as 10 s.
  edit("css", "00:00:30\tR", "00:00:20\tA");
  std::string text = qent_test::readText(qent_test::fixturePath("YRK/mdb_handler/crosscheck.edf"));
  // The 18 and 14 characters are the lengths of the texts searched for. If one were not found,
  // replace would throw std::out_of_range, so the test cannot go on with an unchanged description.
  text.replace(text.find("Run_actions: CTAKE"), 18, "Run_actions: 00:00:10 CTAKE");
  text.replace(text.find("00:00:30 CTAKE"), 14, "00:00:10 CTAKE");
  write("relative.edf", text);
  ASSERT_LT(loadDescription(dir.path().string(), "relative.edf"), YRK_SEVERITY_WARNING) << loadMessages;
  EXPECT_EQ(check(), std::vector<std::string>{});
  // Both runs now begin with 00:00:10 CTAKE, so the parameter list is needed to pick one of them.
  // Only the 8 characters of the time are replaced.
  text.replace(text.find("00:00:10 CTAKE (EXPOSURE=2)"), 8, "00:00:20");
  write("relative.edf", text);
  ASSERT_LT(loadDescription(dir.path().string(), "relative.edf"), YRK_SEVERITY_WARNING) << loadMessages;
  // The database time is given as 10 s, the distance from the previous element, and not as the
  // absolute 20 s that the table may hold.
  EXPECT_EQ(check(), (std::vector<std::string>{"MDBHandler: Error: Incompatible exec times for run action CTAKE",
                                               "   Info: EDF exec time 00:00:20 MDB exec time 00:00:10",
                                               "   Info: In global action ASCIMG in experiment CAM"}));
}

TEST_F(CrossCheckTest, CommandUnitsAreCorrectedFromTheSequenceParametersThatFeedThem) {
  // V does not convert to sec, the unit of EXPOSURE in the description, so this mismatch is one
  // that the correction may repair.
  edit("cpc", "\tsec\t", "\tV\t");
  const std::vector<std::string> lines = check();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "MDBHandler: Error: Incompatible units for parameter EXPOSURE");
  // EXP_T (in seconds) feeds EXPOSURE in the sequence: its unit is taken.
  configure("Setting: CORRECT_CPC_UNITS ON\n");
  // configure writes the naming again along with the setting, so the comparison is otherwise the
  // same as before.
  EXPECT_EQ(check(), std::vector<std::string>{});
  // A unit that the command's converts to is no error to correct.
  edit("cpc", "\tV\t", "\tmin\t");
  // Minutes convert to seconds, so the correction leaves the unit alone. The units still have to
  // be equal, and the error stays although the setting is on.
  EXPECT_EQ(check()[0], "MDBHandler: Error: Incompatible units for parameter EXPOSURE");
}

TEST_F(CrossCheckTest, TheEntryPointLeavesAnEmptyBufferSoCallsReportIndependently) {
  edit("vdf", "MDB_V1", "MDB_V2");
  for (int call = 0; call < 2; ++call) {
    logger.clear();
    MDBHandlerDoCrossCheck(mdb.string().c_str(), 1, 1, "CAM");
    // Messages left in the buffer by the first call would be published again by the second and
    // raise its count above two.
    EXPECT_EQ(logger.lines().size(), 2u) << call;
    EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK);
  }
}

struct Conversion {
  const char* text;
  // valueType tells whether the text is a raw value, an engineering value or, with 2, a parameter
  // name; it decides which of rawType and engType the text is read by. radixLiterals lets an
  // unsigned engineering value follow radix.
  int valueType, rawType, engType, radix, radixLiterals;
  const char* unit;   // of the database value
  const char* shown;  // in seconds; null: refused
};

TEST_F(CrossCheckTest, DatabaseValuesReadAsTheirTypeAndShownForComparison) {
  // The radix is used for reading and for showing: 000A in hex is 10 and shows as 0xa, 17 in octal
  // shows as 017, and 1A in decimal is refused. 2.5 min becomes 2.5 * 60 = 150 in seconds. W has
  // no conversion to seconds, yet the value is read; only its text becomes INVALID. Octets lose
  // their blank, a time without a date is no DATE, and PAR_X is kept as a name without a suffix,
  // although its raw type is REAL.
  const Conversion cases[] = {
      {"000A", MH_CSP_VTYPE_RAW, DR_RAW_UINT, DR_ENG_NONE, MH_CSP_RADIX_HEX, 0, "", "0xa [RAW]"},
      {"17", MH_CSP_VTYPE_RAW, DR_RAW_ENUM, DR_ENG_TEXT, MH_CSP_RADIX_OCT, 0, "", "017 [RAW]"},
      {"12", MH_CSP_VTYPE_RAW, DR_RAW_UINT, DR_ENG_NONE, MH_CSP_RADIX_DEC, 0, "", "12 [RAW]"},
      {"1A", MH_CSP_VTYPE_RAW, DR_RAW_UINT, DR_ENG_NONE, MH_CSP_RADIX_DEC, 0, "", nullptr},
      // Engineering unsigned values keep decimal unless radix literals are allowed.
      {"1A", MH_CSP_VTYPE_ENG, DR_RAW_UINT, DR_ENG_UINT, MH_CSP_RADIX_HEX, 0, "", nullptr},
      {"1A", MH_CSP_VTYPE_ENG, DR_RAW_UINT, DR_ENG_UINT, MH_CSP_RADIX_HEX, 1, "", "0x1a [ENG]"},
      {"-4", MH_CSP_VTYPE_ENG, DR_RAW_UINT, DR_ENG_INT, MH_CSP_RADIX_DEC, 0, "", "-4 [ENG]"},
      {"2.5", MH_CSP_VTYPE_ENG, DR_RAW_UINT, DR_ENG_REAL, MH_CSP_RADIX_DEC, 0, "min", "150 [ENG]"},
      {"2.5", MH_CSP_VTYPE_ENG, DR_RAW_UINT, DR_ENG_REAL, MH_CSP_RADIX_DEC, 0, "W", "INVALID [ENG]"},
      {"ON", MH_CSP_VTYPE_ENG, DR_RAW_ENUM, DR_ENG_TEXT, MH_CSP_RADIX_DEC, 0, "", "ON [ENG]"},
      {"ON", MH_CSP_VTYPE_ENG, DR_RAW_ENUM, DR_ENG_NONE, MH_CSP_RADIX_DEC, 0, "", nullptr},
      {"AB CD", MH_CSP_VTYPE_RAW, DR_RAW_OCTET, DR_ENG_NONE, MH_CSP_RADIX_DEC, 0, "", "ABCD [RAW]"},
      {"text", MH_CSP_VTYPE_RAW, DR_RAW_STRING, DR_ENG_NONE, MH_CSP_RADIX_DEC, 0, "", "\"text\" [RAW]"},
      {"00:01:05", MH_CSP_VTYPE_RAW, DR_RAW_TIME, DR_ENG_NONE, MH_CSP_RADIX_DEC, 0, "", "00:01:05 [RAW]"},
      {"00:01:05", MH_CSP_VTYPE_RAW, DR_RAW_DATE, DR_ENG_NONE, MH_CSP_RADIX_DEC, 0, "", nullptr},
      {"PAR_X", 2, DR_RAW_REAL, DR_ENG_NONE, MH_CSP_RADIX_DEC, 0, "", "PAR_X"},
  };
  for (const Conversion& c : cases) {
    DRParamValue_t value{};
    const int read = MHConvertValue(c.text, c.valueType, c.rawType, c.engType, c.radix, c.radixLiterals, c.unit, &value);
    EXPECT_EQ(read, c.shown != nullptr ? 1 : 0) << c.text;
    // A refused value has no text to compare. The second condition covers a value read against
    // expectation, which the line above has already reported and for which there is no expected
    // text.
    if (read == 0 || c.shown == nullptr) continue;
    char text[512];
    // The target unit is sec for every case; it matters only where the database value has a unit
    // of its own.
    MHGetValueText(&value, "sec", text, 1);
    EXPECT_STREQ(text, c.shown) << c.text;
  }
}

}  // namespace
