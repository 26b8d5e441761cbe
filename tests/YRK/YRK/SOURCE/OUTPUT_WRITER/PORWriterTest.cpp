/*
 * Checks the POR writer, which turns timeline entries into requests made of fixed-column records.
 * A timeline is read into the global records and written as a POR, and the result is read back or
 * compared record by record. Since columns have a fixed width, several tests push a value past its
 * field and expect the word OVERFLOW together with a flag that OWGetPOROverflow returns for the
 * last file written. Creation date, line ends and the input option are global and are reset after
 * each test.
 */
#include "TimelineWriterFixture.h"

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"

namespace {

class PORWriterTest : public TimelineWriterFixture {
 protected:
  void TearDown() override {
    OWResetPORCreationDate();
    OWSetPORNewLineDOS(0);
    OWSetPORKeepInput(0);
    TimelineWriterFixture::TearDown();
  }
  // The date set here shows up in the primary header and as the release time in the S2 record of
  // each request, so it must be constant for the literal comparisons.
  void writePOR(const std::string& name) {
    OWSetPORCreationDate(generationDate());
    writeWith(name, OWWritePORFile);
  }
};

// Version 3 matters beyond the header: it forms the first five digits of the request identifiers,
// as in P000030002.
const char* const kPorTimeline =
    "Version: 3\n"
    "Ref_date: 01-Jan-2030_12:30:00\n"
    "Start_time: 00:00:00\n"
    "End_time: 1_00:00:00\n"
    "\n"
    "Comment: 1.2 \"first comment\"\n"
    "00:10:00 CAM SCIENCE TAKE (EXPOSURE=2 [sec] GAIN=3 [RAW] \\\n"
    "   DATA_RATE_PROFILE = 00:00:00 8 [Kbits/sec] 00:01:00 0 [Kbits/sec])\n"
    "02:00:00 CAM * CALIB\n";

TEST_F(PORWriterTest, RequestsReadBackThroughThePORReader) {
  write("in.itl", kPorTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  writePOR("POR_out.por");
  EXPECT_EQ(OWGetPOROverflow(), 0);
  ASSERT_LE(readTimeline("POR_out.por"), YRK_SEVERITY_WARNING) << logger.text() << read("POR_out.por");
  // A POR request has no mode; the block CALIB becomes the request of its
  // member TAKE with the parameters' defaults.
  EXPECT_EQ(describeTimeline(),
            (std::vector<std::string>{
                "946773600.000 CAM * TAKE(EXPOSURE=2[sec] ENG FILTER GAIN=3 RAW) D=0.000:8192.000,60.000:0.000",
                "946780200.000 CAM * TAKE(EXPOSURE=1[sec] ENG FILTER=0 RAW GAIN=1 RAW)"}));
  ASSERT_EQ(IRGetTimelineEntry(0)->nrOfMessages, 1);
  EXPECT_STREQ(IRGetTimelineEntry(0)->messages[0]->text, "first comment");
  const IRActionDef_t* request = IRGetTimelineEntry(1)->actionDef;
  ASSERT_EQ(request->hasUniqueId, 1);
  // The letter P is followed by the version in five digits, 00003, and the number of the request
  // in four, 0002.
  EXPECT_STREQ(request->uniqueId, "P000030002");
  EXPECT_STREQ(request->text, "CAM") << "the source of the request";
  EXPECT_EQ(request->value, generationDate()) << "released at the generation time";
}

TEST_F(PORWriterTest, HeadersAndRecords) {
  write("in.itl", kPorTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  writePOR("POR_out.por");
  const std::vector<std::string> all = lines("POR_out.por");
  EXPECT_EQ(all[2], "C Generation Time: 30-001T00:00:00Z (UTC)");
  // Dates are a two-digit year and the day of the year, so 2 January is 30-002. The last number in
  // H2 counts the parameter and profile records together: three P and two ZD records give 005, and
  // the second request, without a profile, has 003. The annotation is a CE record, which the
  // reader takes back as a message, unlike the plain C lines.
  EXPECT_EQ(linesFrom(all, "POR Primary Header"),
            (std::vector<std::string>{
                "C POR Primary Header", "POR_ 00003 30-001T00:00:00Z", "", "C POR Secondary Header",
                "30-001T12:30:00Z     30-002T12:30:00Z     0002", "", "C Timeline Start", "C (2 requests)", "",
                "CE Comment: 1.2 \"first comment\"", "", "C Action: TAKE", "C Description: Take one image",
                "H1TAKE     S", "H2I UTC    T P 005", "H3", "H430-001T12:40:00Z", "H5", "S1P000030001",
                "S230-001T00:00:00Z     CAM", "PEXPOSURE E sec    2", "PFILTER", "PGAIN     R      D 3",
                "ZD 00:00:00          00008192", "ZD 00:01:00          00000000", "", "C Action: TAKE",
                "C Description: Take one image", "H1TAKE     S", "H2I UTC    T P 003", "H3", "H430-001T14:30:00Z",
                "H5", "S1P000030002", "S230-001T00:00:00Z     CAM", "PEXPOSURE E sec    1", "PFILTER   R      D 0",
                "PGAIN     R      D 1", ""}));
}

TEST_F(PORWriterTest, FieldsThatCannotHoldTheirValueSayOverflow) {
  write("in.itl",
        "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 3_00:00:00\n"
        "01:00:00 CAM * TAKE (POWER_PROFILE = 00:00:00 999.99 [Watts] 1_00:00:00 999.995 [Watts])\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  // Without days the time field holds only hh:mm:ss, so the point one day after the start cannot
  // be shown.
  CRSetting[ALLOW_Z_RECORD_DAYS].value.boolValue = 0;
  writePOR("POR_out.por");
  EXPECT_EQ(OWGetPOROverflow(), 1);
  // 999.99 just fills the six columns of the value. 999.995 would round to 1000.00, which needs
  // seven, so the field holds OVERFLOW cut to its width.
  EXPECT_EQ(linesFrom(lines("POR_out.por"), "ZP "),
            (std::vector<std::string>{"ZP 00:00:00            999.99", "ZP OVERFLOW            OVERFL", ""}));
  CRSetting[ALLOW_Z_RECORD_DAYS].value.boolValue = 1;
  writePOR("POR_days.por");
  // With days allowed the time fits as 001.00:00:00, but the value still overflows: the two fields
  // are judged separately.
  EXPECT_EQ(linesFrom(lines("POR_days.por"), "ZP ")[1], "ZP 001.00:00:00        OVERFL");
  write("in.itl", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 3_00:00:00\n"
                  "01:00:00 CAM * TAKE\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  writePOR("POR_out.por");
  EXPECT_EQ(OWGetPOROverflow(), 0) << "each file starts without overflow";
}

TEST_F(PORWriterTest, IdentifiersNeverRepeatInOneFile) {
  // Without a unique identifier a request is named by the file version (five
  // digits) and its number in the file (four digits); past those the field
  // says OVERFLOW rather than repeat an identifier.
  std::string timeline = "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 3_00:00:00\n";
  // One request per second, the last at 02:46:40. Four digits number 9999 requests, so 10001 gives
  // two beyond the limit, the first of which would be cut to 0000.
  for (int n = 0; n < 10001; ++n) {
    char line[64];
    std::snprintf(line, sizeof line, "%02d:%02d:%02d CAM * POINT (ANGLE=1)\n", n / 3600, n / 60 % 60, n % 60);
    timeline += line;
  }
  write("in.itl", timeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 10001);
  writePOR("POR_out.por");
  EXPECT_EQ(OWGetPOROverflow(), 1);
  const std::string text = read("POR_out.por");
  EXPECT_NE(text.find("\nS1P000019999\n"), std::string::npos);
  EXPECT_EQ(text.find("\nS1P000010000\n"), std::string::npos) << "no identifier with the digits 0000";
  EXPECT_NE(text.find("C Error: no request identifier left (file version above 99999 or more than 9999 requests)\n"
                      "C Action: POINT\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nS1OVERFLOW\n"), std::string::npos);

  // The same records are written again under a version of six digits. Cut to five it would become
  // 00000 and look like a valid identifier.
  IRTimelineVersion = 100000;
  writePOR("POR_version.por");
  const std::string versioned = read("POR_version.por");
  EXPECT_NE(versioned.find("\nS1OVERFLOW\n"), std::string::npos);
  EXPECT_EQ(versioned.find("\nS1P00000"), std::string::npos) << "the version is not cut to its last five digits";
}

TEST_F(PORWriterTest, AnnotationsThatCannotBeQuotedAreSaidToBeLeftOut) {
  write("in.itl", kPorTimeline);
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  // The line end would split the CE record in two, so the writer puts a plain C line in its place
  // and the reader finds no message.
  std::snprintf(IRGetTimelineEntry(0)->messages[0]->text, IR_TEXT_SIZE, "two\nlines");
  writePOR("POR_out.por");
  EXPECT_NE(read("POR_out.por").find("\nC Comment: 1.2 left out: its text holds a double quote or a line end\n"),
            std::string::npos)
      << read("POR_out.por");
  ASSERT_LE(readTimeline("POR_out.por"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 2);
  EXPECT_EQ(IRGetTimelineEntry(0)->nrOfMessages, 0);
}

TEST_F(PORWriterTest, EventRelativeRequestsAndBlocks) {
  write("in.itl", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
                  "01:00:00 CAM * CALIB\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  // The block CALIB runs TAKE: one request with TAKE's parameters at their
  // default values.
  writePOR("POR_out.por");
  const std::vector<std::string> all = lines("POR_out.por");
  EXPECT_EQ(linesFrom(all, "H1")[0], "H1TAKE     S");
  EXPECT_EQ(linesFrom(all, "PEXPOSURE")[0], "PEXPOSURE E sec    1");
  // The same request made relative to the third AOS, 10 s after it, then
  // repeated.
  IRTimelineEntry_s* entry = IRGetTimelineEntry(0);
  // Kept so that the entry can be given back its own time record after the event cases.
  IRTimeEntry_t* time = entry->timeEntry;
  IREventEntry_t event{};
  std::snprintf(event.eventLabel, sizeof event.eventLabel, "AOS");
  event.kind = IR_COUNTED_EVENT;
  event.countFrom = 3;
  event.hasDelta = 1;
  event.deltaTime = 10;
  // timeKind tells which of the two pointers is in use, so it changes together with them.
  entry->timeKind = IR_EVENT_ENTRY;
  entry->eventEntry = &event;
  entry->timeEntry = nullptr;
  writePOR("POR_event.por");
  IRActionDef_t* def = entry->actionDef;
  def->hasRepeat = 1;
  def->repeatCount = 4;
  def->separation = 60;
  writePOR("POR_repeat.por");
  def->hasRepeat = 0;
  // The event is a local variable, so the entry is put back before the test returns and the
  // reader's records are cleaned up.
  entry->timeKind = IR_TIME_ENTRY;
  entry->eventEntry = nullptr;
  entry->timeEntry = time;
  // An event-relative request has no absolute time, so H4 stays empty and the event, its count in
  // ten digits and the delta time follow the identifier in S1.
  EXPECT_EQ(linesFrom(lines("POR_event.por"), "H4")[0], "H4");
  EXPECT_EQ(linesFrom(lines("POR_event.por"), "S1")[0], "S1P000010001 AOS  0000000003 00:00:10");
  // The repeat count 4 and the separation of 60 s are added to the same S1 record as 00004 and
  // 00:01:00.
  EXPECT_EQ(linesFrom(lines("POR_repeat.por"), "S1")[0],
            "S1P000010001 AOS  0000000003 00:00:10          00004 00:01:00         ");
}

}  // namespace
