/*
 * Checks how feedback travels from the generators to a host program. MHReportFeedback passes its
 * arguments and the registered host pointer to one handler and returns the handler's result;
 * without a handler it answers by itself. The tests register a recording handler with a
 * HostDouble, report, and compare what was recorded and returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"

namespace {

// What a host's handler saw, and what it answers.
struct HostDouble {
  // Returned by the handler for every call until a test changes it.
  int result = 1;
  int answer = -1;  // written into the answer when not -1
  struct Call {
    int kind;
    int value;
    std::string text;
    bool hasAnswer;
  };
  std::vector<Call> calls;
};

int handler(void* host, int kind, int value, const char* text, int* answer) {
  HostDouble* double_ = static_cast<HostDouble*>(host);
  // A null text is recorded as "<null>", since a std::string must not be built from a null
  // pointer.
  double_->calls.push_back({kind, value, text != nullptr ? text : "<null>", answer != nullptr});
  if (answer != nullptr && double_->answer != -1) *answer = double_->answer;
  return double_->result;
}

class FeedbackTest : public ::testing::Test {
 protected:
  // The registration outlives a test while the HostDouble is a local of it, so it is removed to
  // leave no dangling pointer.
  void TearDown() override { MHRegisterFeedbackHandler(nullptr, nullptr); }
};

TEST_F(FeedbackTest, WithoutAHandlerEveryFileIsOverwrittenAndNothingStops) {
  int answer = 0;
  EXPECT_EQ(MHReportFeedback(MH_FEEDBACK_FILE_EXISTS, 0, "a.itl", &answer), 1);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(MHReportFeedback(MH_FEEDBACK_FILE_EXISTS, 0, "a.itl", nullptr), 1);
  answer = 0;
  EXPECT_EQ(MHReportFeedback(MH_FEEDBACK_PROGRESS, 50, nullptr, &answer), 1);
  EXPECT_EQ(answer, 0) << "only the overwrite question is answered";
}

TEST_F(FeedbackTest, TheHandlerGetsItsHostObjectAndItsResultReachesTheCaller) {
  HostDouble host;
  MHRegisterFeedbackHandler(handler, &host);
  // Zero, negative and positive results must all come back unchanged.
  for (int result : {0, -3, 7}) {
    host.result = result;
    EXPECT_EQ(MHReportFeedback(MH_FEEDBACK_PROGRESS, 42, nullptr, nullptr), result);
  }
  host.result = 1;
  host.answer = 0;
  int answer = 1;
  EXPECT_EQ(MHReportFeedback(MH_FEEDBACK_FILE_EXISTS, 0, "b.por", &answer), 1);
  EXPECT_EQ(answer, 0) << "the host keeps the existing file";
  // Three progress reports and one question make four, so the question is at index 3.
  ASSERT_EQ(host.calls.size(), 4u);
  EXPECT_EQ(host.calls[0].kind, MH_FEEDBACK_PROGRESS);
  EXPECT_EQ(host.calls[0].value, 42);
  EXPECT_EQ(host.calls[0].text, "<null>");
  EXPECT_EQ(host.calls[3].text, "b.por");
  EXPECT_TRUE(host.calls[3].hasAnswer);
}

TEST_F(FeedbackTest, ANewRegistrationReplacesTheOldAndNullUnregisters) {
  HostDouble first;
  HostDouble second;
  second.result = 9;
  MHRegisterFeedbackHandler(handler, &first);
  MHRegisterFeedbackHandler(handler, &second);
  EXPECT_EQ(MHReportFeedback(MH_FEEDBACK_GENERATION_START, 0, nullptr, nullptr), 9);
  EXPECT_TRUE(first.calls.empty());
  // A null handler unregisters even with a host pointer given: the default answer returns and
  // `second` stays at one call.
  MHRegisterFeedbackHandler(nullptr, &second);
  int answer = 0;
  EXPECT_EQ(MHReportFeedback(MH_FEEDBACK_FILE_EXISTS, 0, "c", &answer), 1);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(second.calls.size(), 1u);
}

}  // namespace
