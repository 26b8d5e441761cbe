// Texts of the times of the operations-centre request blocks.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDTimes.h"

#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

YRKTimeFormat_t blockFormat() { return OWPTRVOXAFormat ? YRK_TIME_FORMAT_PTR : YRK_TIME_FORMAT_POR; }

// `time` is written on a true result and keeps its old value otherwise, so a caller must test the
// result first. A limit given as a plain time needs just to be defined; one tied to an event must
// be resolved as well.
bool limit(YRKBool_t defined, YRKBool_t hasEvent, YRKBool_t resolved, double value, double& time) {
  if (defined == 0 || (hasEvent != 0 && resolved == 0)) return false;
  time = value;
  return true;
}

// An event limit is written through the state label of its event definition.
std::string windowText(YRKBool_t hasEvent, const char* event, int count, double delta, double time) {
  // Without an event the limit is an offset from the pointing reference date, so the date is added
  // before formatting.
  if (hasEvent == 0) return OWFDDateText(IRGetPointingRefDate() + time);
  char label[EH_LABEL_SIZE];
  YRKSafeStrCopy(label, sizeof label, event);
  int state = 0;
  // The lookup also sets `state`: 1 selects the first state label, any other value the second. An
  // event without a definition, or with an empty state label, keeps its own name.
  if (const EHEventDef_t* def = EventHandlerGetEventDef(event, &state)) {
    const char* stateLabel = state == 1 ? def->stateLabel1 : def->stateLabel2;
    if (stateLabel[0] != '\0') YRKSafeStrCopy(label, sizeof label, stateLabel);
  }
  YRKChangeCharacterCase(label, 1);
  // `count` and `delta` are this function's own copies, so normalising them leaves the input
  // reader's window settings as they were.
  EHNormaliseEvent(label, &count, &delta);
  return OWFDEventText(label, count, delta);
}

void copyOut(char* text, const std::string& value) { std::strcpy(text, value.c_str()); }

}  // namespace

std::string OWFDDateText(double date) {
  char text[88];
  YRKFormatDateValue(blockFormat(), 0, 0, text, date);
  return text;
}

std::string OWFDRelativeText(double seconds) {
  char text[88];
  YRKFormatTimeValue(blockFormat(), 0, OWPTRVOXAFormat ? 1 : 0, text, seconds);
  return text;
}

std::string OWFDEventText(const char* label, int count, double delta) {
  char upper[EH_LABEL_SIZE];
  YRKSafeStrCopy(upper, sizeof upper, label);
  YRKChangeCharacterCase(upper, 1);
  char text[160];
  // Label "peri" with count 3 starts the text with "PERI_0003 ". A count above 9999 widens the
  // field and keeps its digits.
  std::snprintf(text, sizeof text, "%s_%04d %s", upper, count, OWFDRelativeText(delta).c_str());
  return text;
}

std::string OWFDShiftedEventText(const IREventEntry_s* event, double shift) {
  int count = event->countFrom;
  // A reference without a delta counts as 0: a shift of -30 then gives -30, while a delta of 120
  // gives 90.
  double delta = (event->hasDelta != 0 ? event->deltaTime : 0.0) + shift;
  // The test on the shift keeps an unmoved reference exactly as it was read. The entry itself is
  // never changed, since `count` and `delta` are copies.
  if (shift != 0.0 && IRGetListsResolvedToEvent() != 0) EHNormaliseEvent(event->eventLabel, &count, &delta);
  return OWFDEventText(event->eventLabel, count, delta);
}

void OWFormatFDStartTime(char* text) {
  copyOut(text, windowText(IRVOXAFDStartHasEvent, IRVOXAFDStartEvent, IRVOXAFDStartCount, IRVOXAFDStartDeltaTime,
                           IRVOXAFDStartTime));
}

void OWFormatFDEndTime(char* text) {
  copyOut(text,
          windowText(IRVOXAFDEndHasEvent, IRVOXAFDEndEvent, IRVOXAFDEndCount, IRVOXAFDEndDeltaTime, IRVOXAFDEndTime));
}

bool OWFDWindowStart(double& time) {
  return limit(IRVOXAFDStartDefined, IRVOXAFDStartHasEvent, IRVOXAFDStartIsResolved, IRVOXAFDStartTime, time);
}

bool OWFDWindowEnd(double& time) {
  return limit(IRVOXAFDEndDefined, IRVOXAFDEndHasEvent, IRVOXAFDEndIsResolved, IRVOXAFDEndTime, time);
}
