// The simulation loop's repeated step messages: reported once per run of
// consecutive steps, summed up when the run ends.
#include "interface/reporting/RepeatedStepMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"

namespace {

// 2031-03-01T10:00:00 in seconds past J2000.
constexpr double kStart = 983397600.0;

// The log as "LEVEL|time|text" lines, taken.
std::vector<std::string> takeLines() {
  std::vector<std::string> lines;
  for (const auto& record : ReportHandler::getErrorJson()) {
    lines.push_back(record["severity"].get<std::string>() + "|" + record["time"].get<std::string>() + "|" +
                    record["text"].get<std::string>());
  }
  return lines;
}

struct Message {
  MessageInstance::severity_e severity;
  std::string text;
};
using Step = std::vector<Message>;

Message error(const std::string& text) { return {MessageInstance::ERROR, text}; }

struct RepeatedStepCase {
  const char* name;
  std::vector<Step> steps;  // one a second from kStart
  std::vector<std::string> log;
};

class RepeatedStepMessagesTest : public ::testing::TestWithParam<RepeatedStepCase> {
protected:
  void SetUp() override {
    ReportHandler::resetErrorJson();
    handler.setStdOutLogLevel("NONE");
  }
  void run(const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      handler.beginStep(AbsTime(kStart + static_cast<double>(i)));
      for (const Message& message : steps[i]) helper.logMsg(message.severity, message.text, AbsTime());
      handler.endStep();
    }
    handler.endSteps();
  }
  ReportHandler handler;
  ReportHelper helper{"QENT", &handler};
};

const std::string kFirst = "2031-03-01T10:00:00Z";

TEST_P(RepeatedStepMessagesTest, Log) {
  run(GetParam().steps);
  EXPECT_EQ(takeLines(), GetParam().log);
}

// The texts hold the step's time, as the plan manager's do; the summary's
// counts and times are the steps of the case, counted by hand.
INSTANTIATE_TEST_SUITE_P(
    Runs, RepeatedStepMessagesTest,
    ::testing::Values(
        RepeatedStepCase{"EveryStep",
             {{error("Sun lost at 2031-03-01T10:00:00 ")},
              {error("Sun lost at 2031-03-01T10:00:01 ")},
              {error("Sun lost at 2031-03-01T10:00:02 ")},
              {error("Sun lost at 2031-03-01T10:00:03 ")},
              {error("Sun lost at 2031-03-01T10:00:04 ")}},
             {"ERROR||Sun lost at 2031-03-01T10:00:00 ",
              "ERROR|2031-03-01T10:00:04Z|Repeated at 5 steps from 2031-03-01T10:00:00Z to 2031-03-01T10:00:04Z: "
              "Sun lost at 2031-03-01T10:00:00 "}},
        RepeatedStepCase{"AStepWithoutItEndsTheRun",
             {{error("E")}, {}, {error("E")}, {error("E")}, {}},
             {"ERROR||E", "ERROR||E",
              "ERROR|2031-03-01T10:00:03Z|Repeated at 2 steps from 2031-03-01T10:00:02Z to 2031-03-01T10:00:03Z: E"}},
        RepeatedStepCase{"ARunEndsAfterTheMessagesOfTheStepThatDidNotContinueIt",
             {{error("E at 10:00:00")}, {error("E at 10:00:01")}, {error("E at 10:00:02")}, {error("F")}, {}},
             {"ERROR||E at 10:00:00", "ERROR||F",
              "ERROR|2031-03-01T10:00:02Z|Repeated at 3 steps from 2031-03-01T10:00:00Z to 2031-03-01T10:00:02Z: "
              "E at 10:00:00"}},
        RepeatedStepCase{"TwiceAStepCountsOneStep",
             {{error("E at 10:00:00.1"), error("E at 10:00:00.2")}, {error("E at 10:00:01.1"), error("E at 10:00:01.2")}},
             {"ERROR||E at 10:00:00.1", "ERROR||E at 10:00:00.2",
              "ERROR|2031-03-01T10:00:01Z|Repeated at 2 steps from 2031-03-01T10:00:00Z to 2031-03-01T10:00:01Z: "
              "E at 10:00:00.1"}},
        // Numbers other than the step's time tell messages apart: each
        // store's overflow is reported, and so is its growth from step to
        // step; only what comes back unchanged is counted.
        RepeatedStepCase{"OtherNumbersAreDifferentMessages",
             {{error("Data store 1 overflow by 2 Mbit at 01-Mar-2031_10:00:00"),
               error("Data store 2 overflow by 900 Mbit at 01-Mar-2031_10:00:00")},
              {error("Data store 1 overflow by 2 Mbit at 01-Mar-2031_10:00:01"),
               error("Data store 2 overflow by 901 Mbit at 01-Mar-2031_10:00:01")},
              {error("Data store 1 overflow by 2 Mbit at 01-Mar-2031_10:00:02")}},
             {"ERROR||Data store 1 overflow by 2 Mbit at 01-Mar-2031_10:00:00",
              "ERROR||Data store 2 overflow by 900 Mbit at 01-Mar-2031_10:00:00",
              "ERROR||Data store 2 overflow by 901 Mbit at 01-Mar-2031_10:00:01",
              "ERROR|2031-03-01T10:00:02Z|Repeated at 3 steps from 2031-03-01T10:00:00Z to 2031-03-01T10:00:02Z: "
              "Data store 1 overflow by 2 Mbit at 01-Mar-2031_10:00:00"}},
        RepeatedStepCase{"NamesWithDigitsAreDifferentMessages",
             {{error("Wheel W1 saturated"), error("Wheel W2 saturated")},
              {error("Wheel W1 saturated"), error("Wheel W2 saturated")}},
             {"ERROR||Wheel W1 saturated", "ERROR||Wheel W2 saturated",
              "ERROR|2031-03-01T10:00:01Z|Repeated at 2 steps from 2031-03-01T10:00:00Z to 2031-03-01T10:00:01Z: "
              "Wheel W1 saturated",
              "ERROR|2031-03-01T10:00:01Z|Repeated at 2 steps from 2031-03-01T10:00:00Z to 2031-03-01T10:00:01Z: "
              "Wheel W2 saturated"}},
        RepeatedStepCase{"LevelsAreDifferentMessages",
             {{error("E")}, {{MessageInstance::WARNING, "E"}}},
             {"ERROR||E", "WARNING||E"}},
        RepeatedStepCase{"OneStepOnly", {{error("E")}}, {"ERROR||E"}}),
    [](const ::testing::TestParamInfo<RepeatedStepCase>& tested) { return std::string(tested.param.name); });

TEST(RepeatedStepMessages, MessagesOutsideTheStepsAreAllReported) {
  ReportHandler::resetErrorJson();
  ReportHandler handler;
  handler.setStdOutLogLevel("NONE");
  ReportHelper helper("QENT", &handler);
  helper.logError("E");
  handler.beginStep(AbsTime(kStart));
  helper.logError("E");
  handler.endStep();
  helper.logError("E");  // between the steps, like the loop's progress lines
  handler.beginStep(AbsTime(kStart + 1.0));
  helper.logError("E");
  handler.endStep();
  handler.endSteps();
  helper.logError("E");
  EXPECT_EQ(takeLines(),
            (std::vector<std::string>{"ERROR||E", "ERROR||E", "ERROR||E",
                                      "ERROR|2031-03-01T10:00:01Z|Repeated at 2 steps from " + kFirst +
                                          " to 2031-03-01T10:00:01Z: E",
                                      "ERROR||E"}));
}

std::vector<std::string> g_sent;
int keep(std::string text) {
  g_sent.push_back(std::move(text));
  return 0;
}

// What is only counted is neither printed nor sent to the host.
TEST(RepeatedStepMessages, CountedMessagesReachNoOutput) {
  ReportHandler::resetErrorJson();
  g_sent.clear();
  ReportHandler handler;
  handler.setOnMessageCallback(keep);
  ReportHelper helper("HIX", &handler);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 100; ++i) {
    handler.beginStep(AbsTime(kStart + i));
    char time[16];
    std::snprintf(time, sizeof time, "10:%02d:%02d", i / 60, i % 60);
    helper.logError(std::string("lost at ") + time);
    handler.endStep();
  }
  handler.endSteps();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "[ERROR]   <HIX > " + std::string(20, ' ') + " lost at 10:00:00\n" +
                         "[ERROR]   <HIX > 2031-03-01T10:01:39Z Repeated at 100 steps from " + kFirst +
                         " to 2031-03-01T10:01:39Z: lost at 10:00:00\n");
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(g_sent[1])["text"],
            "Repeated at 100 steps from " + kFirst + " to 2031-03-01T10:01:39Z: lost at 10:00:00");
  EXPECT_EQ(ReportHandler::getErrorJson().size(), 2u);
}

// The key of a message: the step's date and time in every form the engines
// write it masked, every other number and every name kept.
TEST(RepeatedStepMessages, StepTimesAreMaskedAndOtherNumbersKept) {
  struct Masked {
    const char* text;
    const char* key;
  };
  for (const Masked& m : {Masked{"", ""},
                          Masked{"Could not obtain Sun position in SC frame at 2031-03-01T12:00:01 ",
                                 "Could not obtain Sun position in SC frame at # "},
                          Masked{"At epoch 9.8340487018538E+08 TDB (2031 MAR 01 12:01:10.185 TDB), frame -951000",
                                 "At epoch # TDB (# TDB), frame -951000"},
                          Masked{"from 2031-060T12:00:01Z to 2031-03-01T12:00:01.250Z, day 2031-03-01",
                                 "from # to #, day #"},
                          Masked{"Time value 01-Mar-2031_06:00:00.700 after end time 1-March-2031_06:00:01",
                                 "Time value # after end time #"},
                          Masked{"At event time 01-Mar-2031 and 0_06:00:01, 001.06:00:01, 12:00:01",
                                 "At event time # and #, #, #"},
                          Masked{"Data store 1 overflow by 2 Mbit (1.5E+03 bits, 12:30, 1:2:3)",
                                 "Data store 1 overflow by 2 Mbit (1.5E+03 bits, 12:30, 1:2:3)"},
                          Masked{"J2000 to CAM1_DETECTOR, _7 x2 x2031-03-01 2031-13", "J2000 to CAM1_DETECTOR, _7 x2 x2031-03-01 2031-13"},
                          Masked{"2031 TT 7 TDBX 3 march-2031", "# TT 7 TDBX 3 march-2031"},
                          Masked{"caf\xc3\xa9 12\xc3\xa9", "caf\xc3\xa9 12\xc3\xa9"}}) {
    EXPECT_EQ(RepeatedStepMessages::withoutStepTimes(m.text), m.key) << m.text;
  }
}

}  // namespace
