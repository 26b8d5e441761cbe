/*
 * Checks the writers of pointing timelines: the whole PTR file, the commented summary of a time
 * span and the custom attitude file. Pointing requests are read into global records and written
 * out, then read back or compared as text. For the round trip each request is turned into one line
 * with its absolute start and its parameters, which does not depend on the reference date chosen
 * by the writer. The custom file is fed with records built by hand, swapped into the reader's
 * globals for the one call.
 */
#include "TimelineWriterFixture.h"

#include <memory>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "tests/support/TempDir.h"

namespace {

class PTRWriterTest : public TimelineWriterFixture {
 protected:
  void TearDown() override {
    OWResetPTRCreationDate();
    OWSetPTRNewLineDOS(0);
    OWSetPTRTimeType(1);
    TimelineWriterFixture::TearDown();
  }
  void writePTR(const std::string& name) {
    OWSetPTRCreationDate(generationDate());
    // OWWritePTRFile returns a result, and 0 is expected on each call, so the lambda checks it
    // before the file's contents are looked at.
    writeWith(name, [](FILE* file, const char* fileName) { EXPECT_EQ(OWWritePTRFile(file, fileName), 0); });
  }
  // Each request: absolute start, centre label, mode and parameters.
  static std::vector<std::string> requests() {
    std::vector<std::string> lines;
    for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) {
      const IRTimelineEntry_s* entry = IRGetPointingRequest(i);
      const IRPointingDef_t* def = entry->pointingDef;
      char text[128];
      // The start is made absolute because the writer moves the reference date from 06:00 to
      // midnight and shifts the times to match. A missing experiment shows as - and a missing
      // duration as -1, so that given and not given stay distinct.
      std::snprintf(text, sizeof text, "%.3f %s %d kind %d dur %.3f:", IRGetPointingRefDate() + entry->timeEntry->time,
                    def->experimentGiven != 0 ? def->experiment : "-", def->request.mode, def->requestKind,
                    def->durationGiven != 0 ? def->duration : -1.0);
      std::string line = text;
      // The handler fills plain arrays of labels whose number is known only at run time. Both
      // buffers have room for the maximum number of parameters, and count tells how many were
      // filled.
      std::unique_ptr<char[][PTR_LABEL_SIZE]> names(new char[PointingHandlerGetMaxNrOfPars()][PTR_LABEL_SIZE]);
      std::vector<DRParamValue_t> values(static_cast<size_t>(PointingHandlerGetMaxNrOfPars()));
      int count = 0;
      PointingHandlerGetParList(def, &count, names.get(), values.data());
      // The values are compared as text, so a digit lost in writing shows up even where the
      // numbers would be nearly equal.
      for (int p = 0; p < count; ++p) line += std::string(" ") + names[p] + "=" + values[p].text;
      lines.push_back(line);
    }
    return lines;
  }
};

const char* const kPointing =
    "Ref_date: 01-Jan-2030_06:00:00\n"
    "Start_time: 00:00:00\n"
    "End_time: 2_00:00:00\n"
    "Comment: \"look at Mars\"\n"
    "00:10:00 SOC INERT(OBJECT=MARS DURATION=3600)\n"
    "02:00:00 CAM INERT(RA=123.456789 DEC=-12.3456789 DURATION=1800)\n";

TEST_F(PTRWriterTest, RequestsReadBackWithAllTheirDigits) {
  write("in.ptr", kPointing);
  ASSERT_LE(readPointing("in.ptr"), YRK_SEVERITY_WARNING) << logger.text();
  // Taken before out.ptr is read, which replaces the pointing records.
  const std::vector<std::string> before = requests();
  ASSERT_EQ(before.size(), 2u);
  writePTR("out.ptr");
  ASSERT_LE(readPointing("out.ptr"), YRK_SEVERITY_WARNING) << logger.text() << read("out.ptr");
  EXPECT_EQ(requests(), before);
  // Shows that the first reading kept all digits. Otherwise both lists could agree with the same
  // digits missing.
  EXPECT_NE(before[1].find("RA=123.456789 DEC=-12.3456789"), std::string::npos) << before[1];
  ASSERT_EQ(IRGetPointingRequest(0)->nrOfMessages, 1);
  EXPECT_STREQ(IRGetPointingRequest(0)->messages[0]->text, "look at Mars");
}

TEST_F(PTRWriterTest, HeaderAndRequestLines) {
  write("in.ptr", kPointing);
  ASSERT_LE(readPointing("in.ptr"), YRK_SEVERITY_WARNING) << logger.text();
  writePTR("out.ptr");
  const std::vector<std::string> all = lines("out.ptr");
  EXPECT_EQ(all[1], "# PTR Filename:    out.ptr");
  EXPECT_EQ(all[6], "# PTR Definition:  PTR SSD issue 2.14");
  EXPECT_EQ(all[13], "# Input PTR:       in.ptr");
  // The reference date of 06:00 is aligned to its day; times carry the 06:00.
  EXPECT_EQ(linesFrom(all, "Ref_date:").front(), "Ref_date: 1-January-2030");
  EXPECT_EQ(linesFrom(all, "Start_time:").front(), "Start_time: 06:00:00");
  // DURATION is written first although the input gives OBJECT before it, so the parameter order of
  // the input is not kept. Times are shifted by the 06:00: 00:10:00 becomes 06:10 and 02:00:00
  // becomes 08:00.
  EXPECT_EQ(linesFrom(all, "# PTR List Start"),
            (std::vector<std::string>{"# PTR List Start", "# (2 pointing requests)", "", "Comment: \"look at Mars\"",
                                      "", "000_06:10:00                  SOC      INERT ( \\",
                                      "                                          DURATION = 3600 [seconds] \\",
                                      "                                          OBJECT = MARS)",
                                      "000_08:00:00                  CAM      INERT ( \\",
                                      "                                          DURATION = 1800 [seconds] \\",
                                      "                                          RA = 123.456789 [degrees] \\",
                                      "                                          DEC = -12.3456789 [degrees])"}));
}

TEST_F(PTRWriterTest, SummaryLinesAreCommentsShiftedByTwo) {
  write("in.ptr", kPointing);
  ASSERT_LE(readPointing("in.ptr"), YRK_SEVERITY_WARNING) << logger.text();
  const double first = IRGetPointingRefDate() + IRGetPointingRequest(0)->timeEntry->time;
  // Returns the text and hands the writer's result back through the pointer, so one call can be
  // checked for both.
  const auto summary = [](double start, double end, int* result) {
    const qent_test::ScratchFile scratch;
    *result = OWWritePTRSummary(scratch.stream(), start, end);
    return scratch.text();
  };
  // A value that neither call is expected to return, so a result that was not set would be
  // noticed.
  int result = -1;
  // The span starts 0.5 ms after the request, which still counts as inside; the 2 ms below do not.
  // The end, 60 s later, leaves out the second request, which starts 6600 s after the first.
  EXPECT_EQ(summary(first + 0.0005, first + 60, &result),
            "# Comment: \"look at Mars\"\n"
            "#\n"
            "# 000_06:10:00                  SOC      INERT ( \\\n"
            "#                                           DURATION = 3600 [seconds] \\\n"
            "#                                           OBJECT = MARS)\n");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(summary(first + 0.002, first + 60, &result), "");
  EXPECT_EQ(result, 0);
}

TEST_F(PTRWriterTest, CustomRecordsThatDoNotFitTheirColumnsAreCounted) {
  write("in.ptr", kPointing);
  ASSERT_LE(readPointing("in.ptr"), YRK_SEVERITY_WARNING) << logger.text();
  // Three attitude records after counted events: one that fits, one a day
  // after its event and one whose event reference needs 17 characters.
  struct Record {
    IREventEntry_t event{};
    IRCustomRecord_t record{};
  };
  Record records[3];
  const char* labels[3] = {"AOS", "AOS", "VERY_LONG_EVENT"};
  // 60 s fits as 00:01:00. 86399.5 s rounds up to 86400 s, a whole day, which hh:mm:ss cannot
  // hold. The third record has no delay, so only its long event reference can make it fail.
  const double deltas[3] = {60, 86399.5, 0};
  const int counts[3] = {1, 1, 12};
  std::vector<IRCustomRecord_t*> pointers;
  for (int r = 0; r < 3; ++r) {
    std::snprintf(records[r].event.eventLabel, sizeof records[r].event.eventLabel, "%s", labels[r]);
    records[r].event.kind = IR_COUNTED_EVENT;
    records[r].event.countFrom = counts[r];
    records[r].event.hasDelta = 1;
    records[r].event.deltaTime = deltas[r];
    records[r].record.timeKind = IR_EVENT_ENTRY;
    records[r].record.eventEntry = &records[r].event;
    records[r].record.quaternion[0] = 1;
    pointers.push_back(&records[r].record);
  }
  IRCustomBlock_t block{};
  block.nrOfRecords = 3;
  block.record = pointers.data();
  IRCustomBlock_t* blocks[1] = {&block};
  // The reader's own blocks are set aside during the write and put back directly after it, before
  // anything is checked, so that the cleanup finds its own records and not these local ones.
  IRCustomBlock_t** saved = IRCustomBlock;
  const int savedCount = IRNrOfCustomBlocks;
  IRCustomBlock = blocks;
  IRNrOfCustomBlocks = 1;
  int unwritten = -1;
  writeWith("custom.ptr", [&](FILE* file, const char* name) { unwritten = OWWriteCustomFile(file, name); });
  IRCustomBlock = saved;
  IRNrOfCustomBlocks = savedCount;
  // The return value counts the records that were left out. They leave no line in the block, so
  // this number is what tells the caller about them.
  EXPECT_EQ(unwritten, 2);
  EXPECT_EQ(linesFrom(lines("custom.ptr"), "BLOCK_START"),
            (std::vector<std::string>{"BLOCK_START",
                                      "AOS_1             00:01:00  1.00000000  0.00000000  0.00000000  0.00000000",
                                      "BLOCK_END", ""}));
}

}  // namespace
