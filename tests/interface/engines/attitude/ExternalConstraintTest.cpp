#include "interface/engines/attitude/ExternalConstraint.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"

namespace {

std::vector<std::string> sent;
int answer = 0;
int relay(std::string text) {
  sent.push_back(std::move(text));
  return answer;
}

class ExternalConstraintTest : public ::testing::Test {
protected:
  void SetUp() override {
    sent.clear();
    answer = 0;
  }
  sims::ExternalConstraint::Callback callback = relay;
  sims::ExternalConstraint constraint{"EC_1", callback};
};

TEST_F(ExternalConstraintTest, SendsEachCallAsACompactMessageWithItsPhase) {
  const double q[4] = {0.1, -0.2, 0.3, 0.9};
  constraint.configureConstraintChecks();
  constraint.setSimulationStep("SIM");
  constraint.update(983397600.0, q);
  bool breakFound = false;
  constraint.getInError(false, true, sims::TimelineDefinitions::CHECK_TRANSITIONS, breakFound);
  constraint.notifyEnvironmentInitialised();
  constraint.cleanup();
  constraint.resetConstraintFlags();
  EXPECT_EQ(sent, (std::vector<std::string>{
                      R"({"id":"EC_1","step":"UNKNOWN","type":"EC_configureConstraintChecks"})",
                      R"({"id":"EC_1","q0":0.1,"q1":-0.2,"q2":0.3,"q3":0.9,"step":"SIM","time":"2031-03-01T10:00:00Z","type":"EC_update"})",
                      R"({"breakFound":false,"checkConstraints":2,"id":"EC_1","showMessages":true,"skipChecks":false,"step":"SIM","type":"EC_getInError"})",
                      R"({"id":"EC_1","step":"SIM","type":"EC_notifyEnvironmentInitialised"})",
                      R"({"id":"EC_1","step":"SIM","type":"EC_cleanup"})",
                      R"({"id":"EC_1","step":"SIM","type":"EC_resetConstraintFlags"})"}));
}

TEST_F(ExternalConstraintTest, MapsTheHostsAnswers) {
  const double q[4] = {0.0, 0.0, 0.0, 1.0};
  struct Case {
    int answer;
    bool checks;   // configure, notify and update
    bool inError;  // error query
  };
  for (const Case& c : {Case{-1, false, false}, Case{0, true, false}, Case{1, true, true}, Case{7, true, true}}) {
    answer = c.answer;
    EXPECT_EQ(constraint.configureConstraintChecks(), c.checks) << c.answer;
    EXPECT_EQ(constraint.notifyEnvironmentInitialised(), c.checks) << c.answer;
    EXPECT_EQ(constraint.update(0.0, q), c.checks) << c.answer;
    for (const bool before : {false, true}) {
      bool breakFound = before;
      EXPECT_EQ(constraint.getInError(true, false, sims::TimelineDefinitions::CHECK_NONE, breakFound), c.inError);
      // A flag already set stays set; a new break sets it.
      EXPECT_EQ(breakFound, before || c.inError) << c.answer;
    }
  }
}

TEST_F(ExternalConstraintTest, TimesOutsideTheFormatterAndEscapedIds) {
  const double q[4] = {0.0, 0.0, 0.0, 1.0};
  sims::ExternalConstraint odd("a\"b\\c\n", callback);
  odd.update(1609459200.0, q);  // 2050-12-31: no text for that year
  EXPECT_EQ(sent.back(),
            R"({"id":"a\"b\\c\n","q0":0.0,"q1":0.0,"q2":0.0,"q3":1.0,"step":"UNKNOWN","time":"","type":"EC_update"})");
}

// The answers that fail the module's checks are named, with the phase and,
// for an update, the time; the others (ignored answers, an error query's
// "no") report nothing.
TEST_F(ExternalConstraintTest, ANegativeAnswerThatFailsTheChecksIsAnError) {
  ReportHandler handler;
  handler.setStdOutLogLevel("NONE");
  ReportHelper reporter("HIX", &handler);
  sims::ExternalConstraint reported("EC_1", callback, &reporter);
  ReportHandler::resetErrorJson();
  answer = -3;
  const double q[4] = {0.0, 0.0, 0.0, 1.0};
  reported.configureConstraintChecks();
  reported.setSimulationStep("CHK");
  reported.notifyEnvironmentInitialised();
  reported.update(983397600.0, q);
  reported.cleanup();
  reported.resetConstraintFlags();
  bool breakFound = false;
  reported.getInError(false, false, sims::TimelineDefinitions::CHECK_NONE, breakFound);
  std::vector<std::string> errors;
  for (const auto& record : ReportHandler::getErrorJson()) {
    errors.push_back(record["severity"].get<std::string>() + " " + record["module"].get<std::string>() + " " +
                     record["text"].get<std::string>());
  }
  const std::string answered = R"(ERROR HIX External constraint "EC_1": the host callback answered -3 to )";
  const std::string fails = ", which fails the attitude checks";
  EXPECT_EQ(errors, (std::vector<std::string>{
                        answered + R"("EC_configureConstraintChecks" (step UNKNOWN))" + fails,
                        answered + R"("EC_notifyEnvironmentInitialised" (step CHK))" + fails,
                        answered + R"("EC_update" at 2031-03-01T10:00:00Z (step CHK))" + fails}));
}

}  // namespace
