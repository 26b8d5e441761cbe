#include "interface/AgeUtils.h"

#include "attitude/config/MessageDefinitions.h"
#include "attitude/hix/HIX.h"
#include "interface/MessageInstance.h"
#include "interface/ReportHandler.h"
#include "interface/ReportHelper.h"

namespace AgeUtils {

int logHixMessages(sims::HIX* module, ReportHandler* handler, double time) {
  const MessageInstance::ModuleRef hix = handler->registerModule("HIX");
  const int status = module->getMessageStatus();
  const int count = module->getNrOfMessages();
  for (int index = 0; index < count; ++index) {
    MessageInstance record(module->getMessage(index));
    record.setModule(hix);
    // A message without a time of its own takes the call's time.
    if (time != 0.0 && record.getTime().getSeconds() == 0.0) record.setTime(AbsTime(time));
    handler->reportMessage(record);
  }
  return status;
}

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
