/*
 * Compares the XML text written for block times and planning metadata with the exact expected
 * characters, including indentation and escaping. The fixture's written() runs a writer on a
 * stream and returns the text, with the writer's result in ok, so a test can check that a failed
 * write leaves no partial element. A separate test covers the splitting of text into lines.
 */
#include "attitude/pointing/BlockMetadataPlanning.h"
#include "tests/attitude/pointing/WriterTesting.h"

namespace {

using Block = sims::BlockDefinition;

class BlockTimeWriterTest : public qent_test::WriterFixture {
protected:
  // Builds a new block for the call, so no state is carried between cases. The flag relative
  // chooses between a calendar date and an offset from the named event, which has no effect on
  // dates.
  std::string time(double t, const std::string& tag, bool relative, bool& ok, const std::string& event = "A84F") {
    const Block b(module.registry());
    return written([&](std::ostream& os) { return b.writeTime(os, defs, "   ", t, tag, relative, event); }, ok);
  }
};

TEST_F(BlockTimeWriterTest, AbsoluteTimesAreDatesInTheSupportedYears) {
  bool ok = false;
  // Time 0.0 is noon on 1 January 2000, counted in seconds. Half a second earlier is written as
  // the whole second before, 11:59:59.
  EXPECT_EQ(time(0.0, "startTime", false, ok), "   <startTime> 2000-01-01T12:00:00 </startTime>\n");
  EXPECT_TRUE(ok);
  EXPECT_EQ(time(-0.5, "epoch", false, ok), "   <epoch> 2000-01-01T11:59:59 </epoch>\n");
  EXPECT_EQ(module.texts(), "");
  // Fifty years of 365.25 days are 18262.5 days, which from noon on 1 January 2000 leads to
  // 2050-01-01T00:00:00. That instant is already refused.
  EXPECT_EQ(time(50.0 * 365.25 * 86400.0, "endTime", false, ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(module.texts(),
            "BlockDefinition: Cannot format block endTime\nBlockDefinition: When writing timeline block definition\n");
}

TEST_F(BlockTimeWriterTest, RelativeTimesCountFromTheClosestOccurrence) {
  // The writer must match the name before the distance: OTHER at 100.0 is nearer to time 0.0 than
  // the A84F events but has to be ignored. The count written is the one stored with the event, not
  // its place in the list.
  addEvents({{3600.0, "A84F", 1}, {90000.0, "A84F", 2}, {100.0, "OTHER", 5}, {200.0, "P&Q", 4}});
  bool ok = false;
  EXPECT_EQ(time(0.0, "startTime", true, ok),
            "   <startTime ref=\"fromEvent\">\n"
            "      <event> A84F </event>\n"
            "      <count> 1 </count>\n"
            "      <eventDelta units=\"dhms\"> -000T01:00:00 </eventDelta>\n"
            "   </startTime>\n");
  EXPECT_TRUE(ok);
  // 90061 seconds are one day, one hour, one minute and one second. An offset of -0.4 rounds to
  // zero and loses its minus sign, while -0.5 rounds away from zero to one second. Time 9000.0 is
  // 5400 seconds from the first event and 81000 from the second, so it counts from the first.
  const struct {
    double time;
    const char* event;
    const char* lines;
  } cases[] = {{90000.0 + 90061.0, "A84F", "<count> 2 </count>\n      <eventDelta units=\"dhms\"> 001T01:01:01 </"},
               {3600.0 - 0.4, "A84F", "<count> 1 </count>\n      <eventDelta units=\"dhms\"> 000T00:00:00 </"},
               {3600.0 - 0.5, "A84F", "<count> 1 </count>\n      <eventDelta units=\"dhms\"> -000T00:00:01 </"},
               {3600.0 + 5400.0, "A84F", "<count> 1 </count>\n      <eventDelta units=\"dhms\"> 000T01:30:00 </"},
               {0.0, "P&Q", "<event> P&amp;Q </event>\n      <count> 4 </count>\n"
                            "      <eventDelta units=\"dhms\"> -000T00:03:20 </"}};
  for (const auto& c : cases) {
    const std::string text = time(c.time, "epoch", true, ok, c.event);
    EXPECT_TRUE(ok) << c.time;
    EXPECT_NE(text.find(c.lines), std::string::npos) << text;
  }
  EXPECT_EQ(module.texts(), "");

  // 1000 days from the closest occurrence cannot be written.
  EXPECT_EQ(time(90000.0 + 1000.0 * 86400.0, "endTime", true, ok), "");
  // The day field has three digits, which makes 999 days the largest offset that fits.
  EXPECT_FALSE(ok);
  EXPECT_EQ(module.texts(),
            "BlockDefinition: Cannot format block endTime\nBlockDefinition: When writing timeline block definition\n");
  module.clearMessages();
  EXPECT_EQ(time(100.0, "startTime", true, ok, "MISSING"), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(module.texts(),
            "BlockDefinition: Cannot find event \"MISSING\" for startTime\n"
            "BlockDefinition: When writing timeline block definition\n");
}

TEST(SplitStringByNewlineTest, LinesEndAtLineFeedsOnly) {
  using Lines = std::vector<std::string>;
  // The last line feed closes the line with b and does not open another one.
  EXPECT_EQ(sims::split_string_by_newline("a\n\nb\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(sims::split_string_by_newline("\n"), (Lines{""}));
  EXPECT_EQ(sims::split_string_by_newline(""), Lines{});
  // A carriage return stays part of its line, so text with Windows line ends keeps it.
  EXPECT_EQ(sims::split_string_by_newline("x\r\ny"), (Lines{"x\r", "y"}));
}

TEST_F(BlockTimeWriterTest, PlanningSubNodesAreElementsOrTheirStoredText) {
  const sims::BlockMetadataPlanning planning(module.registry());
  // Raw values are whole elements and are copied with the indentation put before each of their
  // lines, so the inner line with one space ends up with three. Other values are escaped and
  // wrapped in the named tag.
  const struct {
    const char* name;
    const char* value;
    bool raw;
    const char* expected;
  } cases[] = {{"status", "", false, "  <status/>\n"},
               {"status", "done & dusted", false, "  <status> done &amp; dusted </status>\n"},
               {"segmentation", "", true, ""},
               {"segmentation", "<segmentation>\n <a>1</a>\n</segmentation>", true,
                "  <segmentation>\n   <a>1</a>\n  </segmentation>\n"}};
  for (const auto& c : cases) {
    bool ok = false;
    EXPECT_EQ(written(
                  [&](std::ostream& os) {
                    planning.writeSubNode(os, "  ", c.name, c.value, c.raw, " ");
                    // The text is what matters here, so the lambda itself reports success to
                    // written().
                    return true;
                  },
                  ok),
              c.expected);
  }
}

TEST_F(BlockTimeWriterTest, ThePlanningElementLeavesOutWhatItHasNot) {
  sims::BlockMetadataPlanning planning(module.registry());
  planning.setMetadataPlanningSubNodes({{"designer", "me"}});
  planning.setMetadataObservations({{{"obs_id", "1"}, {"endDelta", "-00:01:00"}}});
  bool ok = false;
  const auto element = [&](double start, double end) {
    return written(
        [&](std::ostream& os) {
          planning.writeZorixPlanningTag(os, "", start, end, defs);
          return true;
        },
        ok);
  };
  // With both times at 0.0 the stored endDelta is written but no endTime.
  EXPECT_EQ(element(0.0, 0.0),
            "<planning>\n   <designer>me</designer>\n   <observations>\n      <observation>\n"
            "         <obs_id>1</obs_id>\n         <endDelta>-00:01:00</endDelta>\n      </observation>\n"
            "   </observations>\n</planning>\n");
  // The end time is the block end plus the delta: 86400.0 is noon on 2 January, and one minute
  // less gives 11:59:00.
  EXPECT_NE(element(0.0, 86400.0).find("         <endTime>2000-01-02T11:59:00</endTime>\n      </observation>"),
            std::string::npos);
  // Without sub-nodes or observations the element is still written, and the block times alone add
  // nothing to it.
  sims::BlockMetadataPlanning bare(module.registry());
  EXPECT_EQ(written(
                [&](std::ostream& os) {
                  bare.writeZorixPlanningTag(os, " ", 86400.0, 90000.0, defs);
                  return true;
                },
                ok),
            " <planning>\n </planning>\n");
}

}  // namespace
