#include "DescriptionReaderFixture.h"

namespace {

// The consistency check runs after the files are closed: its Errors name the
// record being checked and where it was read, at the end of their own text,
// for a planner whose screen shows the Error line alone.
class CheckPlacesTest : public DescriptionReaderFixture {
 protected:
  // The kept Error texts (the published lines lose these places, see
  // LoggerCapture).
  std::vector<std::string> errors() const {
    std::vector<std::string> texts;
    for (int i = 0; i < DRErrorBuffer.nrOfMessages; ++i)
      if (DRErrorBuffer.message[i].severity == YRK_SEVERITY_ERROR) texts.push_back(DRErrorBuffer.message[i].text);
    return texts;
  }
  // "(KIND LABEL in file <the description> at line N)".
  std::string at(const std::string& record, int line) const {
    return " (" + record + " in file " + edf() + " at line " + std::to_string(line) + ")";
  }
};

struct PlaceCase {
  const char* name;
  std::string text;
  std::string error;   // the finding as written
  std::string record;  // the record it names, empty when the text names its own place
  int line;            // counted by hand in `text`
};

TEST_F(CheckPlacesTest, EachFindingNamesTheRecordItChecksAndItsLine) {
  const std::string massMemory = "Experiment: MM\n  Data_store: E 1 [Mbytes] 0 [bytes]\n"
                                 "  Data_store: T [SHARED] 1 [Mbytes] 0 [bytes] -1\nExperiment: E\n  Dataflow: TO MM\n";
  const PlaceCase cases[] = {
      {"data bus", "Data_bus: A\nData_bus: B\n  Data_bus_rate_warning: -1.5\nExperiment: E\n",
       "Invalid data bus rate warning level -1.5", "data bus B", 2},
      {"experiment", "Experiment: E\n  Local_memory: 1 [Mbytes]\nExperiment: HK\n  Local_memory: 1 [Mbytes]\n",
       "Experiment HK matching a reserved name", "experiment HK", 3},
      // The innermost record counts: the state, not its module or experiment.
      {"module state",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  Module: M\n    Module_state: S0\n    Module_state: S1\n"
       "      MS_power_parameter: NONE\n",
       "Invalid power parameter NONE", "module state S1 of module M of experiment E", 5},
      {"module", "Experiment: E\n  Local_memory: 1 [Mbytes]\n\n  Module: M\n    Module_dataflow: TO E\n",
       "Recursive dataflow experiment E", "module M of experiment E", 4},
      {"mode",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  Module: M\n    Module_state: ON\n  Mode: A\n  Mode: B\n"
       "    Module_states: M Q\n",
       "Unknown MS Q in module M", "mode B of experiment E", 7},
      // A mode's pairs may run over several lines: the pair's own line counts.
      {"mode over two lines",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  Module: M\n    Module_state: ON\n  Module: N\n"
       "    Module_state: ON\n  Mode: B\n    Module_states: M ON \\\n      N Q\n",
       "Unknown MS Q in module N", "mode B of experiment E", 9},
      {"parameter", "Experiment: E\n  Local_memory: 1 [Mbytes]\nParameter: P\n", "No parameter type defined",
       "parameter P of experiment E", 3},
      {"action",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\nAction: A\n  Action_type: SEQUENCE\n"
       "Action: B\n  Action_type: SEQUENCE\n  Action_constraints: NOC\n",
       "Unknown constraint NOC", "action B of experiment E", 5},
      {"constraint", "Experiment: E\n  Local_memory: 1 [Mbytes]\n  Mode: MO\nConstraint: C\n  Severity: ERROR\n",
       "No condition or expression defined", "constraint C of experiment E", 4},
      {"FOV",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  FOV: F\n    FOV_type: DYNAMIC\n",
       "Algorithm mandatory for DYNAMIC type", "FOV F of experiment E", 3},
      // Reported with a file trace when no file is open any more: the record places it.
      {"traced finding of a module",
       "Experiment: E\n  Local_memory: 1 [Mbytes]\n  Module: M\n    Module_param_dataflow: NOPE\n",
       "Cannot find dataflow state parameter: NOPE for experiment: E", "module M of experiment E", 3},
      {"data store", massMemory, "Priority shall not be a negative value", "data store T of experiment MM", 3},
      // A finding of the experiment outside its records' loops.
      {"dataflow of the experiment", "Experiment: E\n  Dataflow: TO MM NOBUS\n" + massMemory,
       "Invalid dataflow data bus NOBUS", "experiment E", 1},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(load(c.text), YRK_SEVERITY_ERROR) << c.name;
    const std::vector<std::string> found = errors();
    ASSERT_FALSE(found.empty()) << c.name << "\n" << allLines();
    EXPECT_EQ(found[0], c.error + at(c.record, c.line)) << c.name;
    DescriptionReaderCleanup();
  }
}

// A finding that names its own places keeps them and gets no other.
TEST_F(CheckPlacesTest, AFindingNamingItsOwnPlacesGetsNoOther) {
  load("Experiment: MM\n  Data_store: A 1 [Mbytes] 0 [bytes] 5 2\n  Data_store: B [SHARED] 1 [Mbytes] 0 [bytes] 5 2\n"
       "Experiment: A\n  Dataflow: TO MM\n");
  const std::vector<std::string> found = errors();
  ASSERT_FALSE(found.empty()) << allLines();
  EXPECT_EQ(found[0], "Data store ID 2 multiple defined (data store B in file " + edf() +
                          " at line 3, data store A in file " + edf() + " at line 2)");
}

// Where a record was read in an included file, the finding names that file.
TEST_F(CheckPlacesTest, ARecordOfAnIncludedFileNamesThatFile) {
  write("modes.edf", "  Mode: A\n    Module_states: M Q\n");
  load("Experiment: E\n  Local_memory: 1 [Mbytes]\n  Module: M\n    Module_state: ON\nInclude_file: \"modes.edf\"\n");
  const std::vector<std::string> found = errors();
  ASSERT_FALSE(found.empty()) << allLines();
  const std::string included = edf("modes.edf");
  EXPECT_EQ(found[0], "Unknown MS Q in module M (mode A of experiment E in file " + included + " at line 2)");
}

// A finding made while a file is read names that file by its path too, as the
// records' places do, not by the name the trace line gives beside the base
// directory.
TEST_F(CheckPlacesTest, AReadingFindingNamesItsFileByItsPath) {
  load("Experiment: E\n  Nr_of_actions: 1\n  Action: A\n    Duration: -50\n");
  const std::vector<std::string> found = errors();
  ASSERT_FALSE(found.empty()) << allLines();
  EXPECT_EQ(found[0], "Duration -50 shall not be a negative value (in file " + edf() + " at line 4)");
}

// A count found short once its section closes (at the end of the files, or
// at a line of another section) names both counts and the line of its
// counter, with the experiment whose section it counts.
TEST_F(CheckPlacesTest, ACountFoundShortNamesBothCountsAndTheLineOfItsCounter) {
  load("# two announced\nNr_of_experiments: 2\nExperiment: E\n  Local_memory: 1 [Mbytes]\n");
  std::vector<std::string> found = errors();
  ASSERT_FALSE(found.empty()) << allLines();
  EXPECT_EQ(found[0], "Not enough instances in section Experiment: 2 counted, 1 found (in file " + edf() + " at line 2)");
  DescriptionReaderCleanup();
  load("Experiment: E\n  Local_memory: 1 [Mbytes]\n  Nr_of_modules: 3\n  Module: M\n    Module_state: ON\n"
       "  Module: N\n    Module_state: ON\n  Mode: A\n    Module_states: M ON\n");
  found = errors();
  ASSERT_FALSE(found.empty()) << allLines();
  EXPECT_EQ(found[0],
            "Not enough instances in section Module: 3 counted, 2 found (experiment E in file " + edf() + " at line 3)");
}

}  // namespace
