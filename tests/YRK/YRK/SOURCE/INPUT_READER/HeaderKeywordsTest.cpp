// Header keywords: the generic item check with its diagnostics, placement,
// and what each keyword does, includes among them.
#include <string>
#include <vector>

#include "InputReaderFixture.h"

namespace {

class HeaderKeywordsTest : public InputReaderFixture {};

// A header line and the lines expected in the log, starting at its error.
struct LineCase {
  std::string line;
  std::vector<std::string> messages;  // from the Error on, base-directory lines left out
};

// The counts of the kinds of initial state are added up. None can be negative, so a sum of 0 shows
// that a refused line left nothing behind in any of them.
int initialStates() {
  return IRGetNrOfInitModes() + IRGetNrOfInitSP() + IRGetNrOfInitMSs() + IRGetNrOfInitMemories() +
         IRGetNrOfInitPowerModelParams() + IRGetNrOfInitDataStores() + IRGetNrOfInitDSpriorities() +
         IRGetNrOfInitDSparamIds() + IRGetNrOfInitDsFiles() + IRGetNrOfInitFTSdatavolumes() + IRGetNrOfInitExpPID() +
         IRGetNrOfInitModulePID() + IRGetNrOfInitActionPID() + IRGetNrOfInitPIDrouting();
}

// Returns the message texts in the order in which they were attached to the entry.
std::vector<std::string> messagesOf(const IRTimelineEntry_s* entry) {
  std::vector<std::string> texts;
  for (int i = 0; i < entry->nrOfMessages; ++i) texts.push_back(entry->messages[i]->text);
  return texts;
}

TEST_F(HeaderKeywordsTest, GenericCheckNamesWhatTheKeywordExpects) {
  // Units, item kinds, optional items and the number of items are tried in turn. In the printed
  // format brackets mark what may be left out, so Init_memory takes one or two values and fails
  // with none or three.
  const std::vector<LineCase> cases = {
      {"Init_memory: MM",
       {kError + "Missing real value item in dataset", "   In file main.itl at line 5",
        kInfo + "Keyword Init_memory expects the following data items:",
        kInfo + "identifier | real value | [real value]"}},
      {"Init_memory: MM 1 2 3",
       {kError + "Too many datasets found", "   In file main.itl at line 5",
        kInfo + "Keyword Init_memory expects the following data items:"}},
      {"Init_memory: MM 1 [furlongs]",
       {kError + "Unknown or incompatible unit furlongs", "   In file main.itl at line 5",
        kInfo + "Keyword Init_memory expects the following data items:"}},
      {"Init_mode: EXP \"MODE\"",
       {kError + "Invalid (non-label) item MODE", "   In file main.itl at line 5",
        kInfo + "Keyword Init_mode expects the following data items:", kInfo + "identifier | identifier"}},
      {"Plugin_parameter: NAME",
       {kError + "No value specified for item NAME", "   In file main.itl at line 5",
        kInfo + "Keyword Plugin_parameter expects a single param value"}},
      {"Init_ds_priority: MM DS 3 4",
       {kError + "Too many datasets found", "   In file main.itl at line 5",
        kInfo + "Keyword Init_ds_priority expects the following data items:",
        kInfo + "identifier | identifier | [integer]"}},
      {"Init_SP: EXP PARAM", {kError + "No value specified for item PARAM"}},
      {"Init_exp_pid: EXP 1.5", {kError + "Invalid integer value 1.5"}},
      {"Init_ds_file: DS MM F 1 2 01-Jan-2030 - - - 01:00:00", {kError + "Invalid absolute time 01:00:00"}},
      {"Init_ds_file: DS MM F 1 2 - - - - -", {kError + "Invalid time value -"}},
      {"Init_ds_paramId: MM DS SP(X=1) RES", {kError + "No parameters allowed for item SP"}},
      {"Unknown_key: 1", {kError + "Unknown keyword Unknown_key found", "   In file main.itl at line 5"}},
  };
  crossCheckingOff();
  for (const LineCase& c : cases) {
    readText(header() + c.line + "\n00:00:00 EXP X\n");
    // As many log lines are compared as the case lists, so a case with one message checks the
    // error itself and leaves the trace open.
    EXPECT_EQ(linesFrom(c.messages[0].substr(kError.size()), c.messages.size()), c.messages) << c.line << allLines();
    EXPECT_EQ(initialStates(), 0) << c.line;
    EXPECT_EQ(entries(), std::vector<std::string>{"0 EXP X"}) << c.line;  // a bad line alone is dropped
  }
  // Lines that pass reach the initial-state keywords with their items.
  ASSERT_EQ(readText(header() + "Init_memory: MM 2 [Mbytes]\n"
                                "Init_ds_file: DS MM F 1 2 01-Jan-2030 - 02-Jan-2030_10:00:00 - -\n"),
            YRK_SEVERITY_OK)
      << allLines();
  ASSERT_EQ(IRGetNrOfInitMemories(), 1);
  EXPECT_STREQ(IRGetInitMemory(0)->experiment, "MM");
  // The value given in Mbytes is stored unchanged as 2.
  EXPECT_DOUBLE_EQ(IRGetInitMemory(0)->localMemory, 2);
  ASSERT_EQ(IRGetNrOfInitDsFiles(), 1);
  // The dash in second place keeps its position, so the date after it is still the third time and
  // does not move up.
  EXPECT_DOUBLE_EQ(IRGetInitDsFile(0)->time3, timeValue("02-Jan-2030_10:00:00"));
}

TEST_F(HeaderKeywordsTest, HeaderCriticalSyntaxErrorsStopTheFile) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Version: X", "Invalid integer value X"},
      {"Version: 100000", "Version number 100000 out of range"},
      {"Version: -1", "Version number -1 out of range"},
      {"Ref_date: 00:10:00", "Invalid absolute time 00:10:00"},
      {"Start_time: 00:00:00 01:00:00", "Too many items found"},
  };
  crossCheckingOff();
  for (const auto& c : cases) {
    // Unlike the keywords of the previous test, these leave no usable header when they fail, so
    // the valid statement at the end must not be stored.
    readText(c.first + "\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 01:00:00\n00:00:00 EXP X\n");
    EXPECT_TRUE(logged(kError + c.second)) << c.first << allLines();
    EXPECT_TRUE(entries().empty()) << c.first;
    // None of these texts supplies a valid Version, except the last where it is absent altogether,
    // so reading on to the statement would add a second complaint about the header. Stopping at
    // the first error avoids that.
    EXPECT_FALSE(logged("not found in timeline header")) << c.first;
  }
  // Both ends of the range belong to it: 0 and 99999 are accepted, -1 and 100000 are not.
  for (const char* version : {"0", "99999"}) {
    ASSERT_EQ(readText(std::string("Version: ") + version + "\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\n"
                                                            "End_time: 01:00:00\n"),
              YRK_SEVERITY_OK);
    EXPECT_EQ(IRGetTimelineVersion(), std::stoi(version));
  }
}

TEST_F(HeaderKeywordsTest, KeywordsKeepToTheirFiles) {
  const std::vector<LineCase> itl = {
      {"Custom_file: \"c.dat\"", {kError + "Keyword Custom_file only allowed in PTR file"}},
      {"VOXA_FD_start_time: EV_1", {kError + "Keyword VOXA_FD_start_time only allowed in PTR file"}},
      {"Cooling_end_time: 01:00:00", {kError + "Keyword Cooling_end_time only allowed in PTR file"}},
  };
  for (const LineCase& c : itl) {
    // The lines are well formed for a pointing file, so what is refused is their place in a
    // timeline and not their content.
    readText(header() + c.line + "\n");
    EXPECT_EQ(linesFrom(c.messages[0].substr(kError.size()), 1), c.messages) << c.line << allLines();
  }
  // Start_time has an absolute value and would be accepted without a Ref_date, so the flag checked
  // below depends on whether the reader got past the first line.
  readPointing("Version: 1\nStart_time: 01-Jan-2030\nEnd_time: 02-Jan-2030\n");
  EXPECT_TRUE(logged(kError + "Keyword Version not allowed in PTR file"));
  EXPECT_EQ(IRPointingStartTimeFound, 0);  // the file stopped at Version
}

TEST_F(HeaderKeywordsTest, PointingHeaderKeywordsSetTheRunWideValues) {
  // Three of the keywords are given twice. The second value is refused and the first one stays,
  // which is why the read ends in an error although the values below are set.
  const std::string pointing =
      "Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
      "VOXA_FD_start_time: ORBIT_PERI_3\n"
      "VOXA_FD_start_time: OTHER_1\n"
      "VOXA_FD_end_time: 12:00:00 00:10:00\n"
      "Cooling_end_time: 01:00:00\n"
      "Cooling_end_time: 02:00:00\n"
      "PTR_MTL_commands: optional\n"
      "PTR_MTL_commands: NEVER\n";
  ASSERT_EQ(readPointing(pointing), YRK_SEVERITY_ERROR) << allLines();
  const double ref = timeValue("01-Jan-2030");
  EXPECT_EQ(IRVOXAFDStartHasEvent, 1);
  // The label itself contains an underscore, so the count is what follows the last one: ORBIT_PERI
  // and 3.
  EXPECT_STREQ(IRVOXAFDStartEvent, "ORBIT_PERI");
  EXPECT_EQ(IRVOXAFDStartCount, 3);
  EXPECT_EQ(IRVOXAFDEndHasEvent, 0);
  // The end time is kept even though its delta was refused. It stays relative to the reference
  // date, 43200, whereas the cooling end below is stored as an absolute date.
  EXPECT_DOUBLE_EQ(IRVOXAFDEndTime, 12 * 3600.0);
  EXPECT_DOUBLE_EQ(IRCoolingEndDate, ref + 3600);
  // The word was written in lower case, and the later NEVER does not replace it.
  EXPECT_EQ(IRGetPTRMTLCommands(), IR_MTL_OPTIONAL);
  for (const char* message : {"VOXA FD start time already found", "Delta time value not allowed on keyword "
                                                                   "VOXA_FD_end_time",
                              "Cooling period end time already found", "PTR MTL commands type already defined"})
    EXPECT_TRUE(logged(kError + message)) << message;

  // An event needs a label, an underscore and a count above zero: EV_0 has a zero count, NOCOUNT
  // has no count and _4 has no label.
  const std::vector<LineCase> refused = {
      {"VOXA_FD_end_time: EV_0",
       {kError + "Invalid event label and count number EV_0", "   In file main.ptr at line 4",
        kInfo + "Expected event format is <event>_<count>"}},
      {"VOXA_FD_end_time: NOCOUNT", {kError + "Invalid event label and count number NOCOUNT"}},
      {"VOXA_FD_end_time: _4", {kError + "Invalid event label and count number _4"}},
      {"PTR_MTL_commands: MAYBE",
       {kError + "Invalid PTR MTL commands type MAYBE", "   In file main.ptr at line 4",
        kInfo + "Expected MANDATORY, OPTIONAL, IGNORE or NEVER"}},
  };
  for (const LineCase& c : refused) {
    readPointing("Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n" + c.line + "\n");
    EXPECT_EQ(linesFrom(c.messages[0].substr(kError.size()), c.messages.size()), c.messages) << c.line;
    // A refused value must not leave the end time marked as defined, or the file would seem to
    // have one.
    EXPECT_EQ(IRVOXAFDEndDefined, 0) << c.line;
  }
  // A delta is allowed when the time is an event. A_B_2 splits at the last underscore, and
  // -00:05:00 becomes -300.
  readPointing("Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\nVOXA_FD_end_time: A_B_2 -00:05:00\n");
  EXPECT_STREQ(IRVOXAFDEndEvent, "A_B");
  EXPECT_EQ(IRVOXAFDEndCount, 2);
  EXPECT_DOUBLE_EQ(IRVOXAFDEndDeltaTime, -300);
}

TEST_F(HeaderKeywordsTest, CommentsWaitForTheNextStatementWithTheirStepNumbers) {
  crossCheckingOff();
  ASSERT_EQ(readText(header() + "Comment: 3.1 \"first\"\nDescription: \"second\"\n00:00:00 EXP X\n"
                                "Operator_request: \".2\" \"third\"\n01:00:00 EXP Y\n"),
            YRK_SEVERITY_ERROR);
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 2);
  // Comment and Description feed the same waiting list, and the next statement takes all of it in
  // the order written.
  EXPECT_EQ(messagesOf(IRGetTimelineEntry(0)), (std::vector<std::string>{"first", "second"}));
  const IRStepNumber_t& step = IRGetTimelineEntry(0)->messages[0]->step;
  // The step 3.1 is kept as the separate numbers 3 and 1 and not as a decimal value, so that a
  // step such as 3.10 can differ from it.
  EXPECT_EQ(std::vector<int>(step.number, step.number + step.nrOfNumbers), (std::vector<int>{3, 1}));
  // A string first item is the text; the second string makes a second dataset.
  EXPECT_TRUE(logged(kError + "Too many datasets found")) << allLines();
  // The refused Operator_request leaves nothing behind, and the two earlier texts are not handed
  // out a second time.
  EXPECT_TRUE(messagesOf(IRGetTimelineEntry(1)).empty());
}

TEST_F(HeaderKeywordsTest, PluginParametersAndSourceFilesAreKeptOnce) {
  // GAIN repeats Gain in other letters and counts as the same parameter. The source files are the
  // opposite case, where a.itl and A.itl are two names.
  ASSERT_EQ(readText(header() + "Plugin_parameter: Gain=\"1.5 dB\"\nPlugin_parameter: GAIN=2\n"
                                "Plugin_parameter: Mode=FAST\nSource_file: \"a.itl\"\nSource_file: \"a.itl\"\n"
                                "Source_file: \"A.itl\"\n"),
            YRK_SEVERITY_ERROR);
  EXPECT_EQ(linesFrom("Duplicated", 1), std::vector<std::string>{kError + "Duplicated plugin parameter GAIN"});
  ASSERT_EQ(IRGetNrOfPluginParameters(), 2);
  // The first definition stays with its own spelling and value; the refused one does not overwrite
  // it with 2.
  EXPECT_STREQ(IRGetPluginParameter(0)->name, "Gain");
  EXPECT_STREQ(IRGetPluginParameter(0)->value, "1.5 dB");
  EXPECT_STREQ(IRGetPluginParameter(1)->value, "FAST");
  // An index equal to the count gives a null pointer, so a caller may walk the list until it meets
  // one.
  EXPECT_EQ(IRGetPluginParameter(2), nullptr);
  ASSERT_EQ(IRGetNrOfSourceFiles(), 2);  // compared as written
  EXPECT_STREQ(IRGetSourceFile(1), "A.itl");
}

TEST_F(HeaderKeywordsTest, IncludesCarryTheirExperimentAndAreRecordedWhenAsked) {
  // The outer file is included for EXP_A. Naming another experiment inside it is refused, while
  // naming none takes over EXP_A.
  write("sub.itl", "Include_file: EXP_B \"inner.itl\"\nInclude_file: \"inner.itl\"\n");
  write("inner.itl", "00:00:00 EXP_A X\n");
  crossCheckingOff();
  readText(header() + "Include_file: EXP_A \"sub.itl\"\n");
  EXPECT_EQ(linesFrom("Invalid experiment", 3),
            (std::vector<std::string>{kError + "Invalid experiment EXP_B, expected EXP_A",
                                      "   In file sub.itl at line 1", "   Called from line 5 of file main.itl"}));
  // The inner file belongs to EXP_A too: its statement names it.
  EXPECT_EQ(entries(), std::vector<std::string>{"0 EXP_A X"});

  // Includes are now noted and not followed. The two files are still on disk from the first part,
  // so the empty entry list shows that they were not opened for their statements.
  CRSkipIncludeFileParser = 1;
  write("p.ptr", "");
  ASSERT_EQ(readText(header() + "Include_file: EXP \"sub.itl\" 01:00:00\nInclude_file: \"inner.itl\"\n"),
            YRK_SEVERITY_OK)
      << allLines();
  EXPECT_TRUE(entries().empty());
  ASSERT_EQ(IRGetNrOfTimelineIncludes(), 2);
  const IRInclude_t* first = IRGetTimelineInclude(0);
  EXPECT_EQ(first->hasExperiment, 1);
  EXPECT_STREQ(first->experiment, "EXP");
  EXPECT_STREQ(first->fileName, "sub.itl");
  EXPECT_EQ(first->hasOffset, 1);
  // The offset is stored in seconds, 01:00:00 giving 3600. The flags tell an offset or experiment
  // that was not written from one that happens to be 0 or empty.
  EXPECT_DOUBLE_EQ(first->offset, 3600);
  EXPECT_EQ(IRGetTimelineInclude(1)->hasOffset, 0);
  EXPECT_EQ(IRGetTimelineInclude(1)->hasExperiment, 0);
}

TEST_F(HeaderKeywordsTest, CutFileNamesAreRefusedInsteadOfRead) {
  crossCheckingOff();
  // The name has 114 characters, of which 99 fit.
  const std::string longName = std::string(110, 'f') + ".itl";
  write(std::string(99, 'f'), "00:00:00 EXP X\n");  // the file the cut name would open
  readText(header() + "Include_file: \"" + longName + "\"\n00:00:00 EXP Y\n");
  // The warning checked below comes from shortening the string, and by itself it would let the
  // include go on with the cut name. This error is what prevents that, and EXP X, which stands in
  // the file of that name, must not appear.
  EXPECT_EQ(linesFrom("File name", 3),
            (std::vector<std::string>{kError + "File name " + std::string(99, 'f') + "... too long",
                                      "   In file main.itl at line 5",
                                      kInfo + "A file name holds at most 99 characters"}));
  EXPECT_TRUE(logged("InputReader: Warning: String too long, characters ignored"));
  EXPECT_EQ(entries(), std::vector<std::string>{"0 EXP Y"});

  readPointing("Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 01:00:00\nCustom_file: \"" + longName + "\"\n");
  EXPECT_EQ(linesFrom("File name", 1),
            std::vector<std::string>{kError + "File name " + std::string(99, 'f') + "... too long"});
  EXPECT_EQ(IRHasCustomFile, 0);
  // The pointing file itself is the one file loaded, so no attempt on the cut name succeeded.
  EXPECT_EQ(IRGetNrOfLoadedFiles(), 1);
}

TEST_F(HeaderKeywordsTest, AttitudeFilesAreReadAtOnceWithThePendingComments) {
  CRPTRStricktVOXAInput = 1;
  // The first line opens a pointing block and the second holds a keyword that this kind of file
  // refuses, so one file yields both errors checked below.
  write("custom.dat", "BLOCK_START\nCE Version: 1\n");
  const std::string gsep = "GSEP_ABCDEF_DAP1N0H2_AAAAAA_00042.GSP";
  write(gsep, "");
  ASSERT_EQ(readPointing("CE Ref_date: 01-Jan-2030\nCE Comment: \"before\"\nCE Custom_file: \"custom.dat\"\n"
                         "CE Custom_file: \"other.dat\"\nCE GSEP_file: \"" + gsep + "\"\nCE GSEP_file: \"missing.dat\"\n"),
            YRK_SEVERITY_ERROR);
  // The comment went with the custom file, whose block refuses it.
  EXPECT_EQ(linesFrom("Messages not allowed", 3),
            (std::vector<std::string>{kError + "Messages not allowed on custom pointing block",
                                      "   In file custom.dat at line 1", "   Called from line 3 of file main.ptr"}))
      << allLines();
  // The block is counted although its message was refused.
  EXPECT_EQ(IRNrOfCustomBlocks, 1);
  EXPECT_EQ(IRGetCustomBlockFound(), 0);  // a block of the custom file itself
  EXPECT_EQ(IRGetCustomFileLoaded(), 1);
  // The second Custom_file was turned down, so other.dat has not replaced the first name.
  EXPECT_STREQ(IRCustomFile, "custom.dat");
  for (const char* message : {"Keyword Version not allowed in VOXA FD PTR file", "Custom attitude file already found",
                              "Invalid or no header in GSEP file", "Invalid length of GSEP filename missing.dat",
                              "Can not open GSEP file missing.dat"})
    EXPECT_TRUE(logged(kError + message)) << message << allLines();
  // The file is empty, so its trace has no line number of its own and goes straight to the
  // including line.
  EXPECT_EQ(linesFrom("Invalid or no header", 4),
            (std::vector<std::string>{kError + "Invalid or no header in GSEP file", "   In file " + gsep,
                                      "   Called from line 5 of file main.ptr",
                                      kInfo + "No VOXA_NUR_KAB_ATTITUDE_FILE_VERSION directive found"}));
  // A valid name is registered before the content is judged: the empty file counts, missing.dat
  // does not.
  ASSERT_EQ(IRNrOfGSEPFiles, 1);

  // The setting lowers the failure to open a GSEP file from an error to a warning.
  CRSetting[GSEP_FILE_WARNING].value.boolValue = 1;
  readPointing("CE GSEP_file: \"missing.dat\"\n");
  EXPECT_TRUE(logged("InputReader: Warning: Can not open GSEP file missing.dat"));

  // Outside the strict mode keywords are written without CE, and the same Version line is refused
  // with a message of its own.
  CRPTRStricktVOXAInput = 0;
  write("custom2.dat", "Version: 1\n");
  readPointing("Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 01:00:00\nCustom_file: \"custom2.dat\"\n");
  EXPECT_EQ(linesFrom("Keyword Version", 1), std::vector<std::string>{kError + "Keyword Version not allowed in custom file"})
      << allLines();
}

TEST_F(HeaderKeywordsTest, FlightDynamicsPointingFileRefusesStatementsAndOtherKeywords) {
  CRPTRStricktVOXAInput = 1;
  // One keyword and one statement are tried because they are refused in different places with
  // different messages; neither may leave an entry in the timeline or the pointing list.
  readPointing("CE Init_mode: EXP MODE\nCE 00:00:00 EXP X\n");
  EXPECT_TRUE(logged(kError + "Keyword Init_mode not allowed in VOXA FD PTR file")) << allLines();
  EXPECT_TRUE(logged(kError + "Pointing request not allowed in VOXA FD PTR"));
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(pointing().empty());
}

TEST_F(HeaderKeywordsTest, EventRelativeIncludePassesItsEventOnWithTheOffsetInTheDelta) {
  write("ev.itl", "Include_file: \"inner.itl\" 00:10:00\nInclude_file: \"inner.itl\" -00:10:00\n");
  write("inner.itl", "00:00:00 EXP X\n");
  crossCheckingOff();
  IRSetBaseDirectory(dir.path().string().c_str());
  // The include is started by hand, so the including level and its trace entry have to be set up
  // first. ev.itl takes its surroundings from them.
  ASSERT_EQ(IRSetNewFileLevel(IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, IR_FILE_ITL, 0, 0, 0, nullptr, 0, 0, "top"), 1);
  IRPushTraceEntry("top");
  IREventEntry_t origin{};
  // The defaults go in before the label and delta, which would otherwise be overwritten.
  IRinitEventEntry(&origin);
  std::snprintf(origin.eventLabel, sizeof origin.eventLabel, "AOS");
  origin.hasDelta = 1;
  origin.deltaTime = 600;
  // The event starts with a delta of 600. The first include in ev.itl adds 600 to it and gives
  // AOS+1200, the second takes 600 away and gives AOS+0.
  IRFileReaderProcessFile("ev.itl", IR_INCLUDE_EVENT_RELATIVE, &origin, 0, nullptr, 0, 0, 0, 0, nullptr, 0, 0);
  // The level and the trace entry made above are taken back here, as no reading function does it
  // for this direct call.
  IRResetFileLevel(1);
  IRPopTraceEntry();
  // The entries are relative to the event: the include's offset is in the
  // delta; the second offset cancelled it, and the statement's time 0 gives it again.
  EXPECT_EQ(entries(), (std::vector<std::string>{"AOS+1200 EXP X", "AOS+0 EXP X"})) << allLines();
}

}  // namespace
