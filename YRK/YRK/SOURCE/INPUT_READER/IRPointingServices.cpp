// The pointing handler's services the reader calls, as the handler registered them.
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingServices.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"

namespace {

// Zero until the pointing handler registers, before any run.
IRPointingServices_t IRRegisteredPointingServices{};

// A program linked without the pointing handler's services.
void reportMissing(const char* service) {
  IR_ERROR_NO_TRACE("The pointing handler's %s is not linked into this program", service);
}

}  // namespace

// The table is copied by value, so the caller's struct need not outlive the call. A later
// registration replaces all members at once, and a member left null makes just its own service be
// reported as missing.
void IRRegisterPointingServices(const IRPointingServices_t& services) { IRRegisteredPointingServices = services; }

int IRReadPointingRequest(int index, IRSyntaxItem_t** items, IRTimelineEntry_s* entry, int* expanded) {
  if (IRRegisteredPointingServices.getRequest == nullptr) {
    *expanded = 0;
    // The out parameter is cleared before the return, so a caller that looks at it after a 0 finds
    // no expansion instead of an unset value.
    reportMissing("reading of pointing requests");
    return 0;
  }
  return IRRegisteredPointingServices.getRequest(index, items, entry, expanded);
}

int IRCheckPointingRequest(IRTimelineEntry_s* entry, IRTimelineEntry_s* previous) {
  if (IRRegisteredPointingServices.checkRequest == nullptr) {
    reportMissing("check of pointing requests");
    // Zero is the answer that drops the entry, so a request that could not be checked is not
    // accepted.
    return 0;
  }
  return IRRegisteredPointingServices.checkRequest(entry, previous);
}

void IRMergePointingRequests(int report) {
  // Returning the void call ends the function here, so the null pointer below is not called.
  if (IRRegisteredPointingServices.mergeRequests == nullptr) return reportMissing("merge of pointing requests");
  IRRegisteredPointingServices.mergeRequests(report);
}

int IRCloneEntry(IRTimelineEntry_s* entry, IRTimelineEntry_s** clone, int add) {
  if (IRRegisteredPointingServices.cloneEntry == nullptr) {
    *clone = nullptr;
    reportMissing("copy of timeline entries");
    return 0;
  }
  return IRRegisteredPointingServices.cloneEntry(entry, clone, add);
}

void IRShiftEntryTime(IRTimelineEntry_s* entry, double offset) {
  if (IRRegisteredPointingServices.shiftEntryTime == nullptr) return reportMissing("shift of timeline entries");
  IRRegisteredPointingServices.shiftEntryTime(entry, offset);
}

void IRBeginVOXAFDBlock(IRVOXAFDBlock_t* block, IRTimelineEntry_s* entry, YRKBool_t refused) {
  // The block must stay untouched on this path: openFDBlock tests blockOpen after the call and
  // frees the entry itself when it is still 0.
  if (IRRegisteredPointingServices.beginVOXAFDBlock == nullptr) return reportMissing("reading of flight-dynamics blocks");
  IRRegisteredPointingServices.beginVOXAFDBlock(block, entry, refused);
}

YRKBool_t IRProcessVOXAFDRequest(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  if (IRRegisteredPointingServices.processVOXAFDRequest == nullptr) {
    reportMissing("reading of flight-dynamics blocks");
    // Zero keeps continueBlock from calling takeFDBlock, which would take over entries that nobody
    // filled; the line still counts as consumed.
    return 0;
  }
  return IRRegisteredPointingServices.processVOXAFDRequest(line, file);
}

int IRProcessCustomPointing(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  if (IRRegisteredPointingServices.processCustomPointing == nullptr) {
    // Lines of an open custom block come here one by one, so a missing service is reported again
    // for each of them.
    reportMissing("reading of custom pointing blocks");
    return 0;
  }
  return IRRegisteredPointingServices.processCustomPointing(line, file);
}

int IRProcessGSEPFileRecord(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  if (IRRegisteredPointingServices.processGSEPFileRecord == nullptr) {
    reportMissing("reading of GSEP attitude files");
    return 0;
  }
  return IRRegisteredPointingServices.processGSEPFileRecord(line, file);
}
