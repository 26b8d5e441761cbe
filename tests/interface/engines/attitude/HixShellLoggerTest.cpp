#include "interface/engines/attitude/AgeUtils.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "attitude/config/MessageHandlerIF.h"
#include "attitude/hix/HIX.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"
#include "tests/interface/support/LogRecords.h"

namespace {

TEST(HixShellLogger, ForwardsEachLevelToTheHelpersModule) {
  ReportHandler handler;
  handler.setStdOutLogLevel("NONE");
  ReportHandler::resetErrorJson();
  ReportHelper helper("HIX", &handler);
  const AgeUtils::HixShellLogger logger(&helper);
  const logging::ILogger& reader = logger;
  reader.debug("d");
  reader.info("i");
  reader.warn("w");
  reader.error("e");
  reader.error("abc", std::runtime_error("xyz"));
  reader.fatal("abc");  // an error: nothing stops
  reader.log("INFO", "ignored");
  EXPECT_EQ(qent_test::takeLog(), (std::vector<std::string>{"DEBUG d", "INFO i", "WARNING w", "ERROR e",
                                                            "ERROR abc, cause:xyz", "ERROR abc"}));
}

// A module call that recorded a warning without time and an error with its
// own time, relayed with a step time and without.
TEST(HixMessageRelay, MessagesWithoutTimeTakeTheCallsTime) {
  ReportHandler handler;
  handler.setStdOutLogLevel("NONE");
  const double own = 946728000.0;    // 2030-01-01T00:00:00
  const double step = 1009800010.0;  // 2032-01-01T00:00:10
  struct Case {
    double time;
    std::string warningTime;
  };
  for (const Case& c : {Case{step, "2032-01-01T00:00:10Z"}, Case{0.0, ""}}) {
    ReportHandler::resetErrorJson();
    sims::HIX module;
    module.getMessageHandlerIF()->reportWarning("w", 0.0);
    module.getMessageHandlerIF()->reportError("e", own);
    EXPECT_EQ(AgeUtils::logHixMessages(&module, &handler, c.time), 4);
    const auto records = ReportHandler::getErrorJson();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) EXPECT_EQ(record["module"], "HIX") << record;
    EXPECT_EQ(records[0]["severity"], "WARNING");
    EXPECT_EQ(records[0].value("time", std::string()), c.warningTime) << records[0];
    EXPECT_EQ(records[1]["severity"], "ERROR");
    EXPECT_EQ(records[1].value("time", std::string()), "2030-01-01T00:00:00Z") << records[1];
    // Relayed again without a module call in between: the same two again.
    ReportHandler::resetErrorJson();
    EXPECT_EQ(AgeUtils::logHixMessages(&module, &handler, c.time), 4);
    EXPECT_EQ(ReportHandler::getErrorJson().size(), 2u);
  }
  sims::HIX quiet;
  ReportHandler::resetErrorJson();
  EXPECT_EQ(AgeUtils::logHixMessages(&quiet, &handler, step), 0);
  EXPECT_TRUE(ReportHandler::getErrorJson().empty());
}

}  // namespace
