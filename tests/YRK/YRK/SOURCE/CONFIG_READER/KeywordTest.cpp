// Keyword grammar, item checks, settings, outputs and the simpler keyword areas.
#include <cstring>

#include "ConfigReaderFixture.h"
#include "tests/support/Environment.h"

namespace {

using KeywordTest = ConfigReaderFixture;

// The text is a complete configuration, with \n between lines when a refusal needs an earlier line
// to clash with. All the messages listed for it must be in the log; they may be fragments of what
// is written.
struct MessageCase {
  const char* text;
  std::vector<const char*> messages;
};

TEST_F(KeywordTest, RefusedLinesGiveTheirMessages) {
  // Cases with two lines test duplicates: the first line is good and the second one is refused,
  // also when it differs only in case or in the way the unit is written. The width 4294967303 is
  // 2^32 + 7, so a reader that wrapped it to 32 bits would get 7, the smallest width allowed, and
  // would let it pass. The alignment 20 20 30 shows that equal columns do not count as
  // consecutive.
  const MessageCase cases[] = {
      {"Output_files: NONE\nOutput_files: NONE", {"Error: Keyword Output_files not allowed multiple times"}},
      {"Unknown_kw: X", {"Error: Unknown keyword Unknown_kw found"}},
      {"Data_path: EDF_DATA",
       {"Error: Missing mandatory string item",
        "Info: Keyword Data_path expects the following data items:", "Info: enumeration | string"}},
      {"Setting: SOME_UNKNOWN_NAME TRUE",
       {"Error: Invalid enumeration SOME_UNKNOWN_NAME", "Info: Enumeration setting name should be of: ",
        "Info: CHECK_GLOBAL_ACTION|CHECK_GLOBAL_PARAM|CHECK_GLOBAL_UNIT|CHECK_GLOBAL_LIST|IGNORE_SAME_PARAM..."}},
      {"Telemetry_check: PREFIX 3 4",
       {"Error: Too many or invalid items found",
        "Info: Keyword Telemetry_check expects the following data items:", "Info: identifier | [integer]"}},
      {"Pointing_event: \"P\"",
       {"Error: Invalid (non-label) item P", "Info: Keyword Pointing_event expects a single identifier"}},
      {"Output_events: E1 -E2", {"Error: Invalid identifier -E2", "expects a list of identifiers (no maximum)"}},
      {"Planning_periods: 001.00:00:00 1.00:00:00 4", {"Error: Invalid absolute time 001.00:00:00"}},
      {"Planning_periods: 2031-001T00:00:00Z X 4", {"Error: Invalid time value X"}},
      {"Orbit_number_event: PERI 1 [s]", {"Error: No unit allowed for item 1"}},
      {"Setting: WRITE_FILE_DIRS 1", {"Error: Invalid boolean value 1"}},
      {"Setting: WRITE_FILE_DIRS ON [W]", {"Error: Value ON shall not have any unit"}},
      {"Setting: NUMBER_OF_DAY_DIGITS -1", {"Error: Invalid unsigned integer value -1"}},
      // beyond 32 bits: no integer, never held at the largest one
      {"Output_format: POWER ALL Watts 4294967303", {"Error: Invalid integer value 4294967303"}},
      {"Output_format: POWER ALL Watts 31", {"Error: Field width 31 greater than maximum 30"}},
      {"Setting: CMDS_MAY_OVERLAP OFF\nSetting: cmds_may_overlap ON",
       {"Error: Setting CMDS_MAY_OVERLAP defined multiple times"}},
      {"Output_files: ALL MODES", {"Error: ALL can only be used as single option"}},
      {"Output_files: MODES MODES", {"Error: Output file MODES defined multiple times"}},
      {"Output_format: POWER EXP1 Watts\nOutput_format: POWER exp1 W",
       {"Error: Output type POWER item exp1 already found"}},
      {"Output_format: POWER ALL Watts 6", {"Error: Field width 6 less than minimum 7"}},
      {"Output_format: POWER ALL Watts FP 10 10", {"Error: Accuracy 10 not less than field width 10"}},
      {"Output_format: POWER ALL sec",
       {"Error: Invalid format unit text sec", "Info: Unit incompatible with base unit Watts"}},
      {"Output_alignment: OUT 20 20 30", {"Error: Alignment values must be consecutive"}},
      {"Output_alignment: OUT 0 5 9", {"Error: Alignment values must be positive"}},
      {"Output_alignment: ITL 10 20 1280", {"Error: One or more alignment values too large"}},
      {"Data_path: ITL_DATA \"a\"\nData_path: ITL_DATA \"b\"", {"Error: Data path item ITL_DATA already found"}},
  };
  // All cases run in one fixture, so each load has to start from an empty configuration. Otherwise
  // a keyword that may be given once would clash with the line of an earlier case.
  for (const MessageCase& c : cases) {
    load(c.text);
    for (const char* message : c.messages) EXPECT_TRUE(logged(message)) << c.text << "\n" << allLines();
    // The message alone is not enough: the severity has to reach error as well, since callers
    // decide by it whether the configuration can be used. A higher severity would also pass.
    EXPECT_GE(CRGetErrorSeverity(), YRK_SEVERITY_ERROR) << c.text;
  }
}

TEST_F(KeywordTest, AcceptedLinesTakeEffect) {
  // One refused line would raise the severity, so OK proves that all seven lines were taken. The
  // check is an ASSERT because the lookups below read through the returned pointers.
  ASSERT_EQ(load("mission: X\n"
                 "Setting: CMDS_MAY_OVERLAP no\n"
                 "Output_format: POWER ALL Watts 10 3\n"
                 "Output_format: BUS_RATE BUS1 bits/second\n"
                 "Output_format: BUS_RATE BUS2 Kbits/sec EXP_CAP 12\n"
                 "Output_alignment: ITL 1 2 3\n"
                 "Command_line: \"one  two\"\n"),
            YRK_SEVERITY_OK)
      << allLines();
  EXPECT_STREQ(CRMissionID, "X");
  EXPECT_EQ(CRGetYRKBooleanSetting(CMDS_MAY_OVERLAP), 0);
  // The number 124 is asked for without any line that sets it: the boolean getter answers 0 and
  // the general getter writes nothing.
  EXPECT_EQ(CRGetYRKBooleanSetting(124), 0);
  // The nines are marks. If the type is still 9 after the call, the getter did not write, so a
  // caller has to initialise the value itself.
  CRValue_t untouched{9, 9, 9u, 9, 9.0};
  CRGetSetting(124, &untouched);
  EXPECT_EQ(untouched.type, 9);
  // The bus is looked up without regard to case, yet the record keeps the spelling of the
  // configuration, BUS2.
  const CROutputFormat_t* bus2 = CRGetOutputFormat(CR_OUTPUT_BUS_RATE, CR_LEVEL_BUS, nullptr, "bus2");
  EXPECT_STREQ(bus2->bus, "BUS2");
  EXPECT_EQ(bus2->formatType, CR_FORMAT_EXP_CAP);
  EXPECT_EQ(bus2->width, 12);
  // The line gives the width 12 but no accuracy, so the 6 is filled in by the reader.
  EXPECT_EQ(bus2->accuracy, 6);
  // The factor leads from the base unit bits/sec to the unit of the line: 2048 bits/sec times
  // 1/1024 is written as 2 Kbits/sec.
  EXPECT_DOUBLE_EQ(bus2->factor, 1.0 / 1024);
  // Two lines for the same output type live side by side when they name different buses.
  EXPECT_STREQ(CRGetOutputFormat(CR_OUTPUT_BUS_RATE, CR_LEVEL_BUS, nullptr, "BUS1")->bus, "BUS1");
  // No line configures MEMORY, so the answer is a built-in format. The pointer is read at once,
  // which relies on the lookup never giving null here.
  EXPECT_STREQ(CRGetOutputFormat(CR_OUTPUT_MEMORY, CR_LEVEL_TOTAL, nullptr, nullptr)->unit, "Mbytes");
  // TOTAL was not configured for POWER, so the line given for ALL answers in its place, and the
  // level in the record stays ALL.
  EXPECT_EQ(CRGetOutputFormat(CR_OUTPUT_POWER, CR_LEVEL_TOTAL, nullptr, nullptr)->level, CR_LEVEL_ALL);
  EXPECT_EQ(CROutputAlignment[0].defined, 1);
  // The two blanks inside the quotes separate two arguments; no empty argument arises between
  // them.
  EXPECT_EQ(CRCmdLineNrOfArgs, 2);
}

// Any unsigned day-digit count is taken; relative times show at most nine.
TEST_F(KeywordTest, LargeDayDigitCountsAreTakenAndWrittenAsNine) {
  // The setting is held as given. The limit of nine belongs to the formatting, so the getter
  // returns 12 while the text below shows nine digits.
  ASSERT_EQ(load("Setting: NUMBER_OF_DAY_DIGITS 12\n"), YRK_SEVERITY_OK) << allLines();
  CRValue_t value{};
  CRGetSetting(NUMBER_OF_DAY_DIGITS, &value);
  EXPECT_EQ(value.uintValue, 12u);
  char text[88];
  // The time is 5 days and 61 seconds, which gives day 5 and 00:01:01. With 12 digits set, the day
  // is padded to nine: 000000005.
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 0, text, 5 * 86400.0 + 61);
  EXPECT_STREQ(text, "000000005_00:01:01");
  // A second load replaces the first one. Within a single configuration the same setting given
  // twice would be refused. The formatter reads the setting at each call, so the same time now has
  // four day digits.
  load("Setting: NUMBER_OF_DAY_DIGITS 4\n");
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 0, text, 5 * 86400.0 + 61);
  EXPECT_STREQ(text, "0005_00:01:01");
}

TEST_F(KeywordTest, KeywordsMatchWithoutCase) {
  load("mission: X\n");
  EXPECT_STREQ(CRMissionID, "X");
  // A Mission keyword without a value is no error. The ID then reads "Mission", and the X of the
  // previous load is gone.
  EXPECT_EQ(load("Mission:\n"), YRK_SEVERITY_OK);
  EXPECT_STREQ(CRMissionID, "Mission");
  // The two fallback labels differ: the enumeration number 27 gives UNDEFINED, while the index -1
  // within the setting names gives UNKNOWN. Neither call returns null, so the result can be
  // printed directly.
  EXPECT_STREQ(CRGetEnumerationLabel(27, 0), "UNDEFINED");
  EXPECT_STREQ(CRGetEnumerationLabel(CR_ENUM_SETTING_NAME, -1), "UNKNOWN");
  EXPECT_STREQ(CRGetEnumerationLabel(CR_ENUM_RESOURCE_ITEM_TYPE, 0), "NONE");
  EXPECT_STREQ(CRGetEnumerationLabel(CR_ENUM_SETTING_NAME, NUMBER_OF_DAY_DIGITS), "NUMBER_OF_DAY_DIGITS");
}

TEST_F(KeywordTest, OptionalDefinitionsAreSkipped) {
  load("Output_format: POWER ALL Watts 10 3\n");
  EXPECT_EQ(CRGetErrorSeverity(), YRK_SEVERITY_OK) << allLines();
  // The list counts configured lines alone, although CRGetOutputFormat can also answer for items
  // that no line names. The ASSERT protects the access to element 0.
  ASSERT_EQ(CRNrOfOutputFormats, 1);
  EXPECT_EQ(CROutputFormat[0]->width, 10);
  EXPECT_EQ(CROutputFormat[0]->accuracy, 3);
}

TEST_F(KeywordTest, NamingRules) {
  // Good and refused lines are mixed on purpose: a refused line raises the severity to error but
  // must not undo the lines before it or stop those after it.
  ASSERT_EQ(load("Command_name_def: EXP1 XA 1 SPECIAL\n"
                 "Command_name_def: EXP2 XA 0\n"
                 "Command_name_def: EXP3 xa 1\n"
                 "Sequence_name_def: EXP1 AMA 12\n"
                 "Sequence_name_def: EXP2 ma\n"
                 "OBCP_name_def: OB 2 MY_OBCP\n"
                 "Telemetry_check: TM 40\n"
                 "Command_default_duration: EXP1 2 [min]\n"
                 "Command_default_duration: EXP1 3\n"
                 "Expand_cmd_group_repeaters: EXP1 GRP\n"
                 "Expand_cmd_group_repeaters: EXP2 grp\n"),
            YRK_SEVERITY_ERROR);
  // A key clashes when both its text, without regard to case, and its offset are the same. XA at
  // offset 0 for EXP2 is therefore accepted, and xa at offset 1 for EXP3 is not.
  EXPECT_TRUE(logged("Error: Name key xa (offset 1) already defined"));
  EXPECT_TRUE(logged("Error: Offset value 40 out of range"));
  EXPECT_TRUE(logged("Error: Duplicated experiment EXP1 for Command_default_duration keyword"));
  EXPECT_TRUE(logged("Error: Command grp already defined for experiment EXP2"));
  int found = -1;
  char owner[40] = "";
  // The key is compared at its offset. In AXA_ON the characters from position 1 are XA, which is
  // the key of EXP1; from position 0 they are AX, so EXP2 does not match. A null experiment
  // searches all definitions and the owner is returned.
  EXPECT_EQ(CRCheckIfCommand("AXA_ON", nullptr, &found, owner), 1);
  EXPECT_STREQ(owner, "EXP1");
  // SPECIAL is an extra name on the line of EXP1. It is matched as a whole, not by key and offset.
  EXPECT_EQ(CRCheckIfCommand("special", "EXP1", &found, owner), 1);
  // The result and found answer different questions. QQ matches nothing, but there were
  // definitions to compare it with, so found is 1. The experiment NONE has no definition, so below
  // both are 0.
  EXPECT_EQ(CRCheckIfCommand("QQ", nullptr, &found, owner), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(CRCheckIfCommand("AXA_ON", "NONE", &found, owner), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(CRNrOfSequenceDefs, 2);
  EXPECT_EQ(CRSequenceDef[0]->offset, 12);
  // The 12 on the line was taken as the offset and not as an extra name.
  EXPECT_EQ(CRSequenceDef[0]->nrOfNames, 0);
  // The mnemonic is two capital letters whatever the key looks like: AMA and ma both give MA. An
  // experiment without a sequence definition gets XX, so the result can always go into a file
  // name.
  EXPECT_STREQ(CRGetExperimentMnemonic("EXP1"), "MA");
  EXPECT_STREQ(CRGetExperimentMnemonic("EXP2"), "MA");
  EXPECT_STREQ(CRGetExperimentMnemonic("EXP9"), "XX");
  // In xxOB1 the characters from position 2 are OB, the key of the definition. The next call
  // matches by the extra name instead.
  EXPECT_EQ(CRCheckIfOBCP("xxOB1"), 1);
  EXPECT_EQ(CRCheckIfOBCP("my_obcp"), 1);
  // The only telemetry check line was refused for its offset of 40, so no name counts as a check,
  // even one that begins with the key.
  EXPECT_EQ(CRCheckIfTMCheck("TM_1"), 0);
  // The first duration stands: 2 minutes are held as 120 seconds, and the later line with 3 is
  // dropped.
  EXPECT_DOUBLE_EQ(CRGetDefaultCommandsDuration("exp1"), 120.0);
  // GRP also covers grp_3, so the configured name is compared as the beginning of the command. A
  // command belongs to one experiment only; the line for EXP2 was refused and gives 0 below.
  EXPECT_EQ(CRCheckIfCmdShouldExpandGroupRepeaters("EXP1", "grp_3"), 1);
  EXPECT_EQ(CRCheckIfCmdShouldExpandGroupRepeaters("EXP2", "grp_3"), 0);
}

TEST_F(KeywordTest, EventConfiguration) {
  load(
      "Related_events: B C1 C2 C1\n"
      "Derived_event: D1 NOT E1 AND E2\n"
      "Derived_event: D2 E1 OR E2 1 3\n"
      "Derived_event: D2 E1 OR E2 4 6\n"
      "Derived_event: D2 E1 OR E2\n"
      "Derived_event: D3 E1 OR E2 5 2\n"
      "Exclude_actions: EXP1 A1 A2 A1\n"
      "Exclude_actions: exp1 A3\n"
      "PTR_inertialise_event: OBJ1 EV_ON 2 [min]\n"
      "PTR_inertialise_event: OBJ2 EV_ON 2 [W]\n"
      "Latency_method: FIRST_DATA\n"
      "Mission: Qyrante\n");
  ASSERT_EQ(CRGetNrOfRelatedEvents(), 1);
  // The repeated C1 is dropped and the rest of the line is kept, which leaves C1 and C2.
  EXPECT_EQ(CRGetRelatedEvent(0)->nrOfLabels, 2);
  EXPECT_TRUE(logged("Error: Contained event C1 same as event C1"));
  // The three are D1 and D2 with the ranges 1 to 3 and 4 to 6. A name may return with another ID
  // range, but D2 without a range clashes with both, and D3 is refused because its range runs from
  // 5 down to 2.
  ASSERT_EQ(CRGetNrOfDerivedEvents(), 3);
  const CRDerivedEvent_t* d1 = CRGetDerivedEvent(0);
  EXPECT_EQ(d1->relationGiven, 1);
  EXPECT_EQ(d1->relation, CR_RELATION_NOT);
  EXPECT_STREQ(d1->leftEvent, "E1");
  EXPECT_EQ(d1->expression, CR_EXPRESSION_AND);
  EXPECT_EQ(d1->idRangeGiven, 0);
  EXPECT_TRUE(logged("Error: Derived event D2 already defined"));
  EXPECT_TRUE(logged("Error: Invalid ID range for derived event D3"));
  EXPECT_TRUE(logged("Error: Exclude action A1 same as action A1"));
  EXPECT_TRUE(logged("Error: Exclude experiment exp1 already found"));
  // The repeated A1 did not cost the line its other actions: A2 is still in the list, and is found
  // without regard to case.
  EXPECT_EQ(CRCheckIfExcludeAction(CRGetExcludeAction("EXP1"), "a2"), 1);
  // A null experiment asks whether any experiment excludes the action.
  EXPECT_EQ(CRIsExcludeAction(nullptr, "A1"), 1);
  EXPECT_EQ(CRIsExcludeAction("EXP2", "A1"), 0);
  // The margin is held in seconds, so 2 [min] reads 120.
  EXPECT_DOUBLE_EQ(ConfigReaderGetObjectEventDef("obj1")->timeMargin, 120.0);
  EXPECT_TRUE(logged("Error: Invalid PTR time margin unit W"));
  // A wrong unit drops the whole definition. The lookup then gives null, so callers have to test
  // it before they read the margin.
  EXPECT_EQ(ConfigReaderGetObjectEventDef("OBJ2"), nullptr);
  EXPECT_EQ(CRLatencyMethod, CR_LATENCY_FIRST_DATA);
  // Both ends of the index range are tested: -1 and the count itself give null instead of reading
  // outside the list.
  EXPECT_EQ(CRGetOutputEvent(-1), nullptr);
  EXPECT_EQ(CRGetOutputEvent(CRGetNrOfOutputEvents()), nullptr);
  EXPECT_EQ(CRIsSOCLabel("soc"), 1);
  EXPECT_EQ(CRIsSOCLabel("QSOC"), 1);
  EXPECT_EQ(CRIsSOCLabel("KTOC"), 0);
}

TEST_F(KeywordTest, TemplatesProfilesAndSelection) {
  // The template of 120 characters is built at run time to pass the length limit. The lines around
  // it must still be taken.
  load(
      "Sequence_name_def: EXP1 AMA\n"
      "File_template: CP_EXP_EVF \"EVF_[XX]_[yyy]_[zzz].evf\"\n"
      "File_template: CP_EXP_EVF \"again\"\n"
      "File_template: ORB_ITL \"O_[AAA]_[abc]_[mm]_[P][U]\"\n"
      "File_template: ORB_POR \"" +
      std::string(120, 'x') +
      "\"\n"
      "File_template: ORB_XML \"ab[yy\"\n"
      "Reference_file: ORBIT \"orbit.txt\"\n"
      "Generate_profile: EXEC POWER EXP1 OFF\n"
      "Generate_profile: EXEC POWER ALL ON\n"
      "Generate_profile: PIOR MODES ALL PARTIAL\n"
      "Generate_format: PORG ALL XML\n"
      "Do_not_expand_exps: EXP1 EXP2 exp1\n");
  char name[100];
  EXPECT_EQ(CRGetFileNameString(14, 0, 0, 0, 0, 0, 'S', 0, 0, 'u', 'v', "EXP1", 12, 1000, name), 0);
  EXPECT_STREQ(name, "EVF_MA_012_???.evf");
  EXPECT_TRUE(logged("Error: Template string for type CP_EXP_EVF already found"));
  EXPECT_TRUE(logged("Error: Template string too long"));
  EXPECT_EQ(CRGetFileNameString(20, 7, 0, 0, -1, 0, 's', 0, 0, 'u', 'v', nullptr, 0, 0, name), 0);
  EXPECT_STREQ(name, "O_007_???_LT_SU");
  // A bracket that is never closed is the case that returns 1. The name holds what came before it.
  EXPECT_EQ(CRGetFileNameString(24, 0, 0, 0, 0, 0, 'S', 0, 0, 'u', 'v', nullptr, 0, 0, name), 1);
  EXPECT_STREQ(name, "ab");  // a field still open at the end writes nothing
  // For type 0 the call still succeeds and writes a name that can be shown.
  EXPECT_EQ(CRGetFileNameString(0, 0, 0, 0, 0, 0, 'S', 0, 0, 'u', 'v', nullptr, 0, 0, name), 0);
  EXPECT_STREQ(name, "UNDEFINED");
  // The line for EXP1 goes before the line for ALL, which answers for EXP2. Without a line for the
  // file type, the state is KEEP, so callers can tell "not configured" from OFF.
  EXPECT_EQ(CRGetFileGenState(CR_GEN_EXEC, CR_PROFILE_POWER, "EXP1"), CR_STATE_OFF);
  EXPECT_EQ(CRGetFileGenState(CR_GEN_EXEC, CR_PROFILE_POWER, "EXP2"), CR_STATE_ON);
  EXPECT_EQ(CRGetFileGenState(CR_GEN_PORG, CR_PROFILE_POWER, "EXP2"), CR_STATE_KEEP);
  EXPECT_TRUE(logged("Error: Generate MODES does not allow PARTIAL"));
  // The PIOR line with PARTIAL is reported but still counted, so the count is that of the lines
  // read and not of the lines without an error.
  EXPECT_EQ(CRNrOfGenerateProfiles, 3);
  EXPECT_EQ(CRGetGenFormatFileType(CR_GEN_PORG, "EXP1"), CR_FILE_TYPE_XML);
  // No Generate_format line names PIOR, so the ITL type is the default.
  EXPECT_EQ(CRGetGenFormatFileType(CR_GEN_PIOR, "EXP1"), CR_FILE_TYPE_ITL);
  EXPECT_TRUE(logged("Error: Do not expand experiment exp1 already found"));
  EXPECT_EQ(CRCheckIfNotExpanded("exp2"), 1);
  // With + only the named experiments are included, and with - all but the named ones. Names are
  // matched without regard to case.
  EXPECT_EQ(CRGetInclExclExps("+A+B"), 1);
  EXPECT_EQ(CRCheckIfIncluded("a"), 1);
  EXPECT_EQ(CRCheckIfIncluded("C"), 0);
  // Mixing the two forms fails and also drops the earlier selection: under +A+B the experiment C
  // was left out, and now it is included again.
  EXPECT_EQ(CRGetInclExclExps("A-B"), 0);
  EXPECT_EQ(CRCheckIfIncluded("C"), 1);
  EXPECT_EQ(CRGetInclExclExps("-A"), 1);
  EXPECT_EQ(CRCheckIfIncluded("A"), 0);
  EXPECT_EQ(CRCheckIfIncluded("B"), 1);
  EXPECT_EQ(CRGetInclExclExps("+B"), 0);
  // A sign without a name is refused. The selection after it is accepted, so a failed call does
  // not block the next one.
  EXPECT_EQ(CRGetInclExclExps("+"), 0);
  // The cleanup frees the selection with every other list.
  ASSERT_EQ(CRGetInclExclExps("+A+B"), 1);
  // C is outside the selection +A+B, so its inclusion below proves that the cleanup removed the
  // selection and did not just reset the count. No selection means that everything is included.
  ConfigReaderCleanup();
  EXPECT_EQ(CRInclExclList, nullptr);
  EXPECT_EQ(CRNrOfInclExclExps, 0);
  EXPECT_EQ(CRCheckIfIncluded("C"), 1);
}

TEST_F(KeywordTest, WriterConfiguration) {
  load(
      "XML_profile_config: PWR W RATE Kbits/sec VOL Mbytes\n"
      "POR_valid_profile: P1 POWER mW\n"
      "POR_valid_profile: p1 DATARATE bits/sec\n"
      "POR_valid_profile: P2 DATAVOLUME parsecs\n"
      "PORXML_config_param: \"NAME\" \"ABC\" 12\n"
      "PORXML_config_param: \"OTHER\"\n"
      "PORXML_config_param: \"name\"\n"
      "PTR_source_destination: ABCDE\n"
      "POR_write_action_default_params: NONE\n"
      "ITL_write_action_default_params: NONE\n"
      "PTR_resolve: NORTH E1 E2\n"
      "PTR_resolve: NORTH E3 E4\n"
      "POR_valid_author: \"Author A\"\n"
      "XML_writer_config: \"schema.xsd\" \"" +
      std::string(120, 'a') + "\" SRC DST\n");
  // The factor converts from bits/sec to the unit on the line, so Kbits/sec gives 1/1024.
  EXPECT_DOUBLE_EQ(CRXMLDataRateFactor, 1.0 / 1024);
  EXPECT_STREQ(CRXMLPowerMnemonic, "PWR");
  // P1 alone is left: p1 is the same name in another case, although its data type differs, and P2
  // has a unit that cannot be converted.
  ASSERT_EQ(CRNrOfPORValidProfiles, 1);
  // One watt is 1000 mW, so the internal value is multiplied by 1000.
  EXPECT_DOUBLE_EQ(CRPORValidProfilesList[0]->factor, 1000.0);
  EXPECT_TRUE(logged("Error: Duplicated profile type p1"));
  EXPECT_TRUE(logged("Error: Can not compute data volume profile factor"));
  EXPECT_TRUE(logged("Info: When converting unit parsecs to internal unit Mbytes"));
  char prefix[40];
  // The -1 cannot come from the configuration, so the width of 0 for OTHER below was really
  // written by the call.
  int width = -1;
  EXPECT_EQ(ConfigReaderGetPORXMLConfigParam("name", prefix, &width), 1);
  EXPECT_STREQ(prefix, "ABC");
  EXPECT_EQ(width, 12);
  EXPECT_EQ(ConfigReaderGetPORXMLConfigParam("OTHER", prefix, &width), 1);
  // A parameter without a prefix gets a single blank, not an empty text, and the width 0.
  EXPECT_STREQ(prefix, " ");
  EXPECT_EQ(width, 0);
  EXPECT_TRUE(logged("Error: XML config parameter name is duplicated within the configuration file"));
  EXPECT_TRUE(logged("Error: Invalid PTR source and destination length"));
  EXPECT_EQ(CRPTRSrcDstDefined, 0);
  EXPECT_TRUE(logged("Error: Invalid write default parameter type NONE for PORs"));
  // The same word NONE is refused for PORs and accepted for ITLs, so the two keywords must not
  // share one list of allowed values.
  EXPECT_EQ(CRITLWriteDefaultParams, CR_DEFAULT_PARAMS_NONE);
  EXPECT_TRUE(logged("Error: PTR resolve flag NORTH already found"));
  // The second NORTH line keeps its record but not its events. Code that walks this list has to
  // expect a record whose event names are empty.
  EXPECT_EQ(CRNrOfPTRResolves, 2);
  EXPECT_STREQ(CRPTRResolve[1]->firstEvent, "");
  EXPECT_EQ(CRPORValidAuthorsList.count, 1);
  // The author on the same line is too long, but the schema name before it is still taken. The
  // author keeps the text it had.
  EXPECT_STREQ(CRXMLSchemaFileName, "schema.xsd");
  EXPECT_TRUE(logged("Error: CRF author string too long"));
  EXPECT_STREQ(CRXMLCRFFileAuthor, "Mission DUZ");
  // No line sets this, so OPTIONAL is the default.
  EXPECT_EQ(CRGetPTRMTLCommands(), CR_MTL_OPTIONAL);
}

TEST_F(KeywordTest, PowerModelRanges) {
  load(
      "Power_model: BATTERY_DOD_SOFT_LIMIT 80\n"
      "Power_model: BATTERY_DOD_HARD_LIMIT 60\n"
      "Power_model: BATTERY_SOC_MAX 0.5\n"
      "Power_model: BATTERY_PW_OVERDRAW_CONFLICT_LEVEL 7\n"
      "Power_model: SA_EFFICIENCY 3\n"
      "Power_model: BATTERY_CAPACITY\n"
      "Power_algorithm: VOXA_MODEL\n");
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_BATTERY_DOD_SOFT_LIMIT], 80);
  // The hard limit 60 lies below the soft limit 80 that was read before it, so it is dropped and
  // -1 marks it as not set. The order of the lines matters for this check.
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_BATTERY_DOD_HARD_LIMIT], -1);
  // A value that is too low is not raised to the minimum of 1. Values that are too high are cut
  // down instead: 7 becomes 3 and the efficiency 3 becomes 1.
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_BATTERY_SOC_MAX], 0);
  EXPECT_TRUE(logged("Error: Invalid battery maximum state of charge 0.5, minimum value allowed is 1"));
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_BATTERY_PW_OVERDRAW_CONFLICT_LEVEL], 3);
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_SA_EFFICIENCY], 1);
  EXPECT_TRUE(logged("Error: Invalid solar array efficiency 3, maximum value allowed is 1"));
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_BATTERY_CAPACITY], -1);
  EXPECT_EQ(CRPowerAlgorithm, CR_POWER_VOXA_MODEL);
  // The soft limit 150 is cut to 100 first. The hard limit 100 is then refused because it has to
  // be above the soft limit, not equal to it.
  load("Power_model: BATTERY_DOD_SOFT_LIMIT 150\nPower_model: BATTERY_DOD_HARD_LIMIT 100\n");
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_BATTERY_DOD_SOFT_LIMIT], 100);
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_BATTERY_DOD_HARD_LIMIT], -1);
  EXPECT_TRUE(logged("maximum value allowed is 100"));
}

}  // namespace

namespace {

using DataPathTest = ConfigReaderFixture;

TEST_F(DataPathTest, DataDirectoriesFollowTheOrderOfChoice) {
  // The mission is also the prefix of the environment variables, in capitals: zorix gives
  // ZORIX_EDF_DATA.
  load("Mission: zorix\nData_path: ITL_DATA \"itl_dir\"\n");
  char directory[YRK_DIRECTORY_LIST_SIZE];
  char variable[YRK_VARIABLE_NAME_SIZE];
  qent_test::setEnvironment("ZORIX_EDF_DATA", "edf_a;edf_b");
  qent_test::setEnvironment("ZORIX_ITL_DATA", "itl_env");
  // The caller's directory wins although the configuration and the environment both name one.
  // Without it the configured itl_dir goes before itl_env.
  EXPECT_EQ(CRGetDataPathDirectory(CR_PATH_ITL_DATA, "caller", directory, variable), 1);
  EXPECT_STREQ(directory, "caller");
  EXPECT_EQ(CRGetDataPathDirectory(CR_PATH_ITL_DATA, nullptr, directory, variable), 1);
  EXPECT_STREQ(directory, "itl_dir");
  // EDF_DATA is not configured, so the environment answers. A list with ; is returned whole, and
  // the variable it came from is named as well.
  EXPECT_EQ(CRGetDataPathDirectory(CR_PATH_EDF_DATA, nullptr, directory, variable), 1);
  EXPECT_STREQ(directory, "edf_a;edf_b");
  EXPECT_STREQ(variable, "ZORIX_EDF_DATA");
  // The variable is removed first because the machine that runs the tests could have it set. With
  // no source left, the current directory is used, which still counts as success.
  qent_test::unsetEnvironment("ZORIX_EVF_DATA");
  EXPECT_EQ(CRGetDataPathDirectory(CR_PATH_EVF_DATA, nullptr, directory, variable), 1);
  EXPECT_STREQ(directory, ".");
  // A list of 480 characters is refused with 0 rather than cut short. The name of the variable is
  // filled in all the same, so the caller can report which one is too long.
  qent_test::setEnvironment("ZORIX_EVF_DATA", std::string(480, 'e'));
  EXPECT_EQ(CRGetDataPathDirectory(CR_PATH_EVF_DATA, nullptr, directory, variable), 0);
  EXPECT_STREQ(variable, "ZORIX_EVF_DATA");
  // The environment belongs to the whole process, so the variables are removed for later tests.
  // The checks above are all EXPECTs, which do not leave the test early, so this is always
  // reached.
  qent_test::unsetEnvironment("ZORIX_EDF_DATA");
  qent_test::unsetEnvironment("ZORIX_ITL_DATA");
  qent_test::unsetEnvironment("ZORIX_EVF_DATA");
}

}  // namespace
