#pragma once

#include <string>

#include "attitude/config/Logger.h"

class ReportHandler;
class ReportHelper;
namespace sims {
class HIX;
}

// The bridges that carry the attitude module's messages into the session log.
namespace AgeUtils {

// Relays the module's buffered messages to the handler under the module
// "HIX", each with its own time or else `time` (seconds past J2000; 0: none);
// returns the module's message status (the highest severity recorded since
// its buffer was last emptied, 4 or more for an error). The buffer is left as
// it is: relay once after each module call.
int logHixMessages(sims::HIX* module, ReportHandler* handler, double time);

// The attitude configuration reader's logger, forwarding to a report helper:
// fatal messages are reported as errors (nothing stops) and `log` is ignored.
class HixShellLogger : public logging::ILogger {
public:
  explicit HixShellLogger(ReportHelper* report) : reportHelper_(report) {}

  void debug(std::string message) const override;
  void info(std::string message) const override;
  void warn(std::string message) const override;
  void error(std::string message) const override;
  void error(std::string message, const std::exception& cause) const override;
  void fatal(std::string message) const override;
  void log(std::string level, std::string message) const override;

private:
  ReportHelper* reportHelper_;
};

}  // namespace AgeUtils
