#include "interface/engines/attitude/AgeUtils.h"

#include "interface/reporting/ReportHelper.h"

namespace AgeUtils {

void HixShellLogger::debug(std::string message) const { reportHelper_->logDebug(message); }
void HixShellLogger::info(std::string message) const { reportHelper_->logInfo(message); }
void HixShellLogger::warn(std::string message) const { reportHelper_->logWarn(message); }
void HixShellLogger::error(std::string message) const { reportHelper_->logError(message); }
void HixShellLogger::error(std::string message, const std::exception& cause) const {
  reportHelper_->logError(message, cause);
}
void HixShellLogger::fatal(std::string message) const { reportHelper_->logError(message); }
void HixShellLogger::log(std::string, std::string) const {}

}  // namespace AgeUtils
