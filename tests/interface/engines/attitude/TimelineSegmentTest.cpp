#include "interface/engines/attitude/TimelineSegment.h"

#include <gtest/gtest.h>

#include "interface/reporting/ReportHandler.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::takeLog;

// One element of "segments"; an empty time is left out.
std::string segment(const std::string& start, const std::string& end, const std::string& name,
                    const std::string& policy = "KEEP_BLOCK") {
  std::string text = R"({"segment_definition": ")" + name + R"(", "timeline": "TL", "pointing_request_snippet": "<block ref=\")" +
                     name + R"(\"/>", "slew_policy": ")" + policy + "\"";
  if (!start.empty()) text += R"(, "start": ")" + start + "\"";
  if (!end.empty()) text += R"(, "end": ")" + end + "\"";
  return text + "}";
}

std::string document(const std::string& segments) {
  return R"({"trajectory": "TRAJ", "mnemonic": "MN", "name": "Scenario", "segments": [)" + segments +
         R"(], "default_block": "<block ref=\"DEFAULT\"/>"})";
}

class SegmentTimeline : public ::testing::Test {
protected:
  SegmentTimeline() {
    handler.setStdOutLogLevel("NONE");
    ReportHandler::resetErrorJson();
  }
  int load(const std::string& text) {
    qent_test::writeText(dir / "segments.json", text);
    const int result = timeline.loadFromJsonFile(dir / "segments.json");
    log = takeLog();
    return result;
  }
  void filter(const std::string& start, const std::string& end, bool resize) {
    AbsTime s;
    AbsTime e;
    s.fromString(start);
    e.fromString(end);
    timeline.setTimeFilter(s, e, resize);
  }
  // Definition names of the instances, with their times as texts.
  std::vector<std::string> instances() {
    std::vector<std::string> out;
    for (const auto& i : timeline.getInstances()) {
      AbsTime start = i->start;
      AbsTime end = i->end;
      out.push_back(i->segmentDefinition + " " + start.toString() + " " + end.toString() + (i->cut ? " cut" : ""));
    }
    return out;
  }
  qent_test::TempDir dir;
  ReportHandler handler;
  TimelineSegment timeline{&handler};
  std::vector<std::string> log;
};

TEST_F(SegmentTimeline, ReadsAndSortsTheInstances) {
  ASSERT_EQ(load(document(segment("2031-03-01T12:00:00", "2031-03-01T13:00:00", "B", "KEEP_START") + "," +
                          segment("2031-03-01T10:00:00Z", "2031-03-01T14:00:00.500Z", "A", "FLEXIBLE_BLOCK") + "," +
                          segment("2031-03-01T11:00:00", "2031-03-01T11:30:00", "C", "keep_end"))),
            0);
  EXPECT_EQ(instances(), (std::vector<std::string>{"A 2031-03-01T10:00:00Z 2031-03-01T14:00:00.500Z",
                                                   "C 2031-03-01T11:00:00 2031-03-01T11:30:00",
                                                   "B 2031-03-01T12:00:00 2031-03-01T13:00:00"}));
  const auto& list = timeline.getInstances();
  EXPECT_EQ(list[0]->slewPolicy, SegmentInstance::FLEXIBLE_BLOCK);
  EXPECT_EQ(list[1]->slewPolicy, SegmentInstance::NONE);  // keywords are case-sensitive
  EXPECT_EQ(list[2]->slewPolicy, SegmentInstance::KEEP_START);
  EXPECT_EQ(list[2]->pointingRequestSnippet, "<block ref=\"B\"/>");
  EXPECT_EQ(list[2]->timeline, "TL");
  // The end of the instance that starts last, not the latest end.
  AbsTime start = timeline.getTimelineStart();
  AbsTime end = timeline.getTimelineEnd();
  EXPECT_EQ(start.toString(), "2031-03-01T10:00:00Z");
  EXPECT_EQ(end.toString(), "2031-03-01T13:00:00");
  EXPECT_EQ(timeline.getTrajectory(), "TRAJ");
  EXPECT_EQ(timeline.getMnemonic(), "MN");
  EXPECT_EQ(timeline.getName(), "Scenario");
  EXPECT_EQ(timeline.getDefaultBlock(), "<block ref=\"DEFAULT\"/>");
  EXPECT_EQ(log, std::vector<std::string>{
                     "INFO Timeline Start/End time : (2031-03-01T10:00:00Z - 2031-03-01T13:00:00)"});
}

TEST_F(SegmentTimeline, EachLoadStartsAfresh) {
  const std::string one = document(segment("2031-03-01T10:00:00", "2031-03-01T11:00:00", "A"));
  ASSERT_EQ(load(one), 0);
  ASSERT_EQ(load(one), 0);
  EXPECT_EQ(timeline.getInstances().size(), 1u);
  ASSERT_EQ(load(document("")), 0);
  EXPECT_TRUE(timeline.getInstances().empty());
  EXPECT_FALSE(timeline.getTimelineStart().isValid());
}

TEST_F(SegmentTimeline, RefusesWhatIsNotAValidTimeline) {
  const std::string a = segment("2031-03-01T10:00:00", "2031-03-01T11:00:00", "A");
  struct Case {
    std::string text;
    std::vector<std::string> log;  // the first lines
  };
  for (const Case& c : {
           Case{R"({"mnemonic": "M"})", {"ERROR Trajectory field not found"}},
           Case{R"({"trajectory": "T", "mnemonic": "M"})", {"ERROR Scenario field not found"}},
           Case{R"({"trajectory": "T", "mnemonic": "M", "name": "N"})", {"ERROR Segments field not found"}},
           Case{R"({"trajectory": 3})", {"ERROR \"trajectory\" field of the JSON timeline must be a string"}},
           Case{R"({"trajectory": "T", "mnemonic": "M", "name": "N", "segments": {}})",
                {"ERROR Segments field is not a list", "ERROR Wrong segments"}},
           Case{R"({"trajectory": "T", "mnemonic": "M", "name": "N", "segments": [)" + a + R"(, 4]})",
                {"ERROR Segment element is not a object", "ERROR Wrong segments"}},
           // Instances without valid times would start the timeline in 2000.
           Case{document(a + "," + segment("", "2031-03-01T11:00:00", "B")),
                {"ERROR Segment element with index 1: \"start\" is missing", "ERROR Wrong segments"}},
           Case{document(segment("2031-03-01T10:00:00", "2031-02-30T11:00:00", "B")),
                {"ERROR Segment element with index 0: \"end\" is not a valid absolute time: \"2031-02-30T11:00:00\"",
                 "ERROR Wrong segments"}},
           Case{document(R"({"start": 5})"), {"ERROR Segment element with index 0: \"start\" must be a string"}},
           Case{"[1, 2]", {"ERROR The JSON timeline must be an object"}},
           Case{"{\n  \"trajectory\": \"T\",\n}", {"ERROR Error while parsing JSON timeline file"}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(load(c.text), -1);
    ASSERT_GE(log.size(), c.log.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.log.size()), c.log);
  }
  // A syntax error names the file and its place.
  load("{\n  \"trajectory\": \"T\",\n}");
  EXPECT_EQ(log[1], "INFO File path: \"" + dir / "segments.json" + "\"");
  EXPECT_EQ(log[2].rfind("INFO Line: ", 0), 0u) << log[2];
  // The default block is asked last: the instances were read and reported.
  load(R"({"trajectory": "T", "mnemonic": "M", "name": "N", "segments": [)" + a + "]}");
  EXPECT_EQ(log.back(), "ERROR Default_block field not found");
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(SegmentTimeline, AFilterKeepsCutsOrDropsTheInstances) {
  const std::string segments =
      segment("2031-03-01T09:00:00", "2031-03-01T13:00:00", "COVERS") + "," +
      segment("2031-03-01T10:00:00", "2031-03-01T10:30:00", "INSIDE") + "," +
      segment("2031-03-01T09:00:00", "2031-03-01T10:04:59", "SHORT") + "," +
      segment("2031-03-01T09:30:00", "2031-03-01T10:05:00", "LONG_ENOUGH") + "," +
      segment("2031-03-01T09:00:00", "2031-03-01T10:00:00", "ENDS_AT_START") + "," +
      segment("2031-03-01T13:00:00", "2031-03-01T14:00:00", "OUTSIDE");
  filter("2031-03-01T10:00:00", "2031-03-01T12:00:00", false);
  ASSERT_EQ(load(document(segments)), 0);
  // Without resizing only the instances inside the period stay, borders included.
  EXPECT_EQ(instances(), std::vector<std::string>{"INSIDE 2031-03-01T10:00:00 2031-03-01T10:30:00"});

  filter("2031-03-01T10:00:00", "2031-03-01T12:00:00", true);
  ASSERT_EQ(load(document(segments)), 0);
  // Equal starts keep the order of the file.
  EXPECT_EQ(instances(), (std::vector<std::string>{"COVERS 2031-03-01T10:00:00 2031-03-01T12:00:00 cut",
                                                   "INSIDE 2031-03-01T10:00:00 2031-03-01T10:30:00",
                                                   "LONG_ENOUGH 2031-03-01T10:00:00 2031-03-01T10:05:00 cut"}));
  EXPECT_EQ(timeline.getInstances()[0]->startAsRead.getSeconds() + 3600.0,
            timeline.getInstances()[0]->start.getSeconds());
  EXPECT_EQ(std::count(log.begin(), log.end(), "WARNING Segment SHORT excluded from the timeline"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "WARNING Segment ENDS_AT_START excluded from the timeline"), 1);
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "INFO orignally scheduled from 2031-03-01T09:00:00 to 2031-03-01T10:04:59"),
            log.end());
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "INFO but duration is below 5 min after cut (2031-03-01T10:00:00 to 2031-03-01T10:04:59)"),
            log.end());
  EXPECT_EQ(log.front(), "INFO User defined Start/End time provided, Cutting Attitude Timeline");
  EXPECT_EQ(log.back(), "INFO Timeline Start/End time after cut: (2031-03-01T10:00:00 - 2031-03-01T10:05:00)");
}

TEST_F(SegmentTimeline, AnEmptyListIsNoFailureOfTheReader) {
  filter("2031-03-01T10:00:00", "2031-03-01T12:00:00", false);
  EXPECT_EQ(load(document(segment("2031-03-01T13:00:00", "2031-03-01T14:00:00", "OUT"))), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"INFO User defined Start/End time provided, Cutting Attitude Timeline",
                                           "INFO No blocks found intersecting time range 2031-03-01T10:00:00 - "
                                           "2031-03-01T12:00:00)",
                                           "INFO Try to change resizePtrBlocks flag to TRUE"}));
  EXPECT_EQ(load(document("")), 0);
  EXPECT_EQ(log.front(), "WARNING Segments field is empty");
}

}  // namespace
