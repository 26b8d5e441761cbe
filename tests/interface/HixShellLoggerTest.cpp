#include "interface/AgeUtils.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "interface/ReportHandler.h"
#include "interface/ReportHelper.h"
#include "tests/interface/LogRecords.h"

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

}  // namespace
