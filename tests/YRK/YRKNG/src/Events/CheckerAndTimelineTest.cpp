#include <fstream>
#include <string>
#include <vector>

#include "EventsFixture.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRKNG/src/Events/EventTimeline.h"
#include "YRK/YRKNG/src/Events/YRKNGEventsChecker.h"

namespace {

using yrkng::EventTimeline;
using yrkng::YRKNGEventsChecker;

class CheckerTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    YRKNGEventsChecker::installHook();
  }
  void TearDown() override {
    yrkngCheckEvents = nullptr;
    EventsFixture::TearDown();
  }
  // Reloads the events with these eclipse starts (time, count) through the hook.
  int loadStarts(const std::vector<std::pair<const char*, int>>& starts) {
    std::string events;
    for (const auto& s : starts)
      events += std::string("<eclipseStart time=\"2031-001T") + s.first + "Z\" count=\"" + std::to_string(s.second) +
                "\"/>\n";
    EventHandlerEventsCleanup();
    return loadEventText(
        "<eventfile><header gen_time=\"2030-365T00:00:00Z\" validity_start=\"2031-001T00:00:00Z\" "
        "validity_end=\"2031-002T00:00:00Z\" spacecraft=\"ZRX\" icd_version=\"1\" format_version=\"1\"/><events>\n" +
            events + "</events></eventfile>\n",
        "test.xml");
  }
};

TEST_F(CheckerTest, ARepeatedHighestCountIsReportedAndStopsTheHandler) {
  EXPECT_EQ(loadStarts({{"01:00:00", 2}, {"02:00:00", 3}, {"03:00:00", 2}}), EH_STATE_INITIALISED) << allLines();
  EXPECT_FALSE(logged("Duplicated counted event"));
  EXPECT_EQ(loadStarts({{"01:00:00", 3}, {"02:00:00", 2}, {"03:00:00", 3}, {"04:00:00", 1}, {"05:00:00", 1}}),
            EH_STATE_ERROR);
  EXPECT_TRUE(logged("Duplicated counted event: ECL_START (3) at 2031-001T03:00:00Z")) << allLines();
  EXPECT_FALSE(logged("(1)"));
  EXPECT_EQ(loadStarts({{"01:00:00", 2500000}, {"02:00:00", 2500000}}), EH_STATE_ERROR);
  EXPECT_TRUE(logged("Duplicated counted event: ECL_START (2.5e+06) at 2031-001T02:00:00Z")) << allLines();
}

TEST_F(CheckerTest, TheStartAndEndOfAnEventWithoutInactiveLabelAreNoDuplicates) {
  // The fixture's block (count 2) has no engine label for its end: both ends are
  // named BLK_ON.
  EventHandlerEventsCleanup();
  EXPECT_EQ(loadEvents(fixtures(), "events.xml"), EH_STATE_INITIALISED) << allLines();
  EXPECT_FALSE(logged("Duplicated counted event")) << allLines();
  EXPECT_EQ(YRKNGEventsChecker::getEventName(occurrenceOf("BLKE")), "BLK_ON");
}

class EventTimelineTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    ASSERT_EQ(timeline.initialise(), 9);
  }
  static std::vector<std::string> describe(const EventTimeline::InstanceList& list) {
    std::vector<std::string> texts;
    for (yrkng::IEventInstance* instance : list)
      texts.push_back(std::string(instance->getEventStateString()) + " " +
                      std::to_string(static_cast<long>(instance->getExecutionTime() - EHEventRefDate)));
    return texts;
  }
  std::vector<std::string> windows(const char* name) {
    EventTimeline::InstanceList list = timeline.getInstances(name);
    std::vector<std::string> texts;
    for (const EventTimeline::TimeWindow& window : timeline.getTimeWindowVector(list))
      texts.push_back(std::to_string(static_cast<long>(window.first.first - EHEventRefDate)) + "-" +
                      std::to_string(static_cast<long>(window.first.second - EHEventRefDate)));
    return texts;
  }
  EventTimeline timeline;
};

TEST_F(EventTimelineTest, InstancesByEventNameAndStateLabel) {
  EXPECT_EQ(timeline.getEventMap().size(), 9u);
  EXPECT_TRUE(timeline.getEventMap().at("DERIV_C").empty());
  EXPECT_EQ(describe(timeline.getInstances("ECLIPSE")),
            (std::vector<std::string>{"ECL_START 3600", "ECL_END 7200", "ECL_START 18000", "ECL_END 21600"}));
  EXPECT_EQ(describe(timeline.getInstances("ECL_END")), (std::vector<std::string>{"ECL_END 7200", "ECL_END 21600"}));
  EXPECT_EQ(describe(timeline.getInstances("ECL_END", true)),
            (std::vector<std::string>{"ECL_START 3600", "ECL_START 18000"}));
  EXPECT_TRUE(timeline.getInstances("NOPE").empty());
  // Two occurrences at one time keep the input list's order.
  EXPECT_EQ(describe(timeline.getInstances()).at(4), "PASS_OFF 14400");
  EXPECT_EQ(describe(timeline.getInstances()).at(5), "WOL_B 14400");
  // The properties of an instance are the occurrence's.
  yrkng::IEventInstance* pass = timeline.getInstances("PASS_ON").front();
  EXPECT_STREQ(pass->getProperty("station")->getString(), "MAD");
  EXPECT_DOUBLE_EQ(pass->getProperty("duration")->getDouble(0), 3600);
}

TEST_F(EventTimelineTest, NewInstancesAreInputOccurrences) {
  EXPECT_EQ(timeline.createInstance("ECL_END", true, at("10:00:00")), nullptr);
  EXPECT_EQ(EHNrOfInputEvents, 13);
  yrkng::IEventInstance* created = timeline.createInstance("DERIV_C", false, at("10:00:00"));
  ASSERT_NE(created, nullptr);
  EXPECT_STREQ(created->getEventStateString(), "DC_OFF");
  EXPECT_EQ(EHInputEventList[13]->time, 36000);
  EXPECT_EQ(describe(timeline.getInstances("DC_OFF")), (std::vector<std::string>{"DC_OFF 36000"}));
  ASSERT_NE(timeline.createInstance("SLN", true, at("11:00:00")), nullptr);
  EXPECT_EQ(describe(timeline.getInstances("SLOT", true)),
            (std::vector<std::string>{"SLOT_ON 25200", "SLOT_ON 39600"}));
}

TEST_F(EventTimelineTest, StartsAndEndsPairIntoWindows) {
  // Eclipses pair by the body both ends carry; the pass by its count.
  EXPECT_EQ(windows("ECLIPSE"), (std::vector<std::string>{"3600-7200", "18000-21600"}));
  EXPECT_EQ(windows("PASS"), (std::vector<std::string>{"10800-14400"}));
  EXPECT_EQ(windows("BURN"), (std::vector<std::string>{"5400-5400"}));
  // An end with nothing open starts at the event list start; a start with no
  // end runs to the event list end.
  EXPECT_EQ(windows("ECL_END"), (std::vector<std::string>{"0-7200", "0-21600"}));
  EXPECT_EQ(windows("ECL_START"), (std::vector<std::string>{"3600-86400", "18000-86400"}));
}

TEST_F(EventTimelineTest, ExportWritesTheInputEventsAndRestoresTheRunsOutputSettings) {
  EventHandlerSetOutFileName("run_events.evf");
  OWSetEVFFileFormat(0);
  EHGlobalEventTarget = 1;
  EHOutputRefDate = 1000;
  const int outputCount = EHNrOfOutputEvents;
  timeline.exportInputEventsToFile((dir / "plugin_events.xml").c_str());

  std::ifstream file(dir / "plugin_events.xml");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  EXPECT_EQ(yrk_test::evfFormatAtLastWrite(), 1);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[3], "7200 ECL_END COUNT=1");
  EXPECT_EQ(lines[13], "34200 BLKE COUNT=2");

  EXPECT_STREQ(EventHandlerGetOutFileName(0), "run_events.evf");
  EXPECT_EQ(OWGetEVFFileFormat(), 0);
  EXPECT_EQ(EHOutputRefDate, 1000);
  EXPECT_EQ(EHNrOfOutputEvents, outputCount);
  EXPECT_EQ(EHGlobalEventTarget, 1);
  EXPECT_EQ(EHFixedEventTarget, 0);
}

}  // namespace
