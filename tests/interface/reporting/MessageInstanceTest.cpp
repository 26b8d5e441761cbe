#include "interface/reporting/MessageInstance.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "attitude/config/MessageDefinitions.h"
#include "interface/reporting/ReportHandler.h"

namespace {

using sims::MessageDefinitions::Message_s;

Message_s attitudeMessage(int severity, const char* file, int line) {
  Message_s message;
  message.severity = static_cast<sims::MessageDefinitions::MessageSeverity_e>(severity);
  message.text = "bad";
  message.hasFileTrace = file != nullptr;
  message.fileTrace = file ? file : "";
  message.hasLineTrace = line > 0;
  message.lineTrace = line;
  return message;
}

TEST(MessageInstance, AttitudeMessagesCarryTheirSourcePosition) {
  struct Case {
    const char* file;
    int line;
    const char* text;
  };
  for (const Case& c : {Case{"a.xml", 12, "In line 12 of file a.xml bad"}, Case{nullptr, 12, "In line 12 bad"},
                        Case{"a.xml", 0, "In input file a.xml bad"}, Case{nullptr, 0, "bad"}}) {
    const Message_s message = attitudeMessage(3, c.file, c.line);
    const MessageInstance record(&message);
    EXPECT_EQ(record.getMessageText(), c.text);
    EXPECT_EQ(record.getSeverity(), MessageInstance::WARNING);
    EXPECT_FALSE(record.hasModule());
  }
}

TEST(MessageInstance, AttitudeSeveritiesAndTimes) {
  for (auto [severity, expected] : {std::pair{0, MessageInstance::NONE}, {-2, MessageInstance::NONE},
                                    {1, MessageInstance::DEBUG}, {5, MessageInstance::FATAL}}) {
    const Message_s message = attitudeMessage(severity, nullptr, 0);
    EXPECT_EQ(MessageInstance(&message).getSeverity(), expected) << severity;
  }
  Message_s timed = attitudeMessage(2, nullptr, 0);
  timed.hasTime = true;
  timed.time = 42.0;
  EXPECT_EQ(MessageInstance(&timed).getTime().getSeconds(), 42.0);

  // A NONE message passes the default stdout level.
  ReportHandler handler;
  const Message_s none = attitudeMessage(0, nullptr, 0);
  MessageInstance record(&none);
  testing::internal::CaptureStdout();
  handler.reportMessage(record);
  EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 6), "[NONE]");
  ReportHandler::resetErrorJson();
}

TEST(MessageInstance, InvalidUtf8NeverLosesTheLog) {
  ReportHandler::resetErrorJson();
  std::vector<std::string> received;
  static std::vector<std::string>* sink = nullptr;
  sink = &received;
  ReportHandler handler;
  handler.setStdOutLogLevel("NONE");
  handler.setOnMessageCallback([](std::string text) {
    sink->push_back(std::move(text));
    return 0;
  });
  MessageInstance record(AbsTime(0.0), MessageInstance::ERROR, "path \xE9t\xE9");
  handler.reportMessage(record);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(nlohmann::json::accept(received[0])) << received[0];
  EXPECT_EQ(ReportHandler::getErrorJson().size(), 1u);
}

}  // namespace
