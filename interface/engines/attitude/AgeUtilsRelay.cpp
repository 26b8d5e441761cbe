// The relay of the attitude module's buffered messages to the session log.
#include "attitude/config/MessageDefinitions.h"
#include "attitude/hix/HIX.h"
#include "interface/engines/attitude/AgeUtils.h"
#include "interface/reporting/MessageInstance.h"
#include "interface/reporting/ReportHandler.h"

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

}  // namespace AgeUtils
