// Conflict list, conflict markers and MTL budget lines.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWConflicts.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWProcessEvents.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

int writtenActions = 0;
int writtenTimelineActions = 0;

const char* severityText(int severity) {
  static const char* const kTexts[] = {"NONE", "INFO", "WARNING", "ERROR", "FATAL"};
  return severity >= 0 && severity <= 4 ? kTexts[severity] : "UNKNOWN";
}

bool isMTLConflict(const TEConflict_t& conflict) {
  return YRKCompareLabels(conflict.conflict, "MAX_MTL_COMMANDS") != 0 ||
         YRKCompareLabels(conflict.conflict, "REDUNDANT_MTL_CMDS") != 0;
}

YRKTimeFormat_t conflictTimeFormat() { return static_cast<YRKTimeFormat_t>(OWGetTimeFormat()); }

// With relative times the date, with absolute dates the relative time.
std::string otherTimeText() {
  char text[88];
  const double shifted = TECurrentTime + OWGetReferenceTime();
  if (OWGetTimeType() == 1) {
    YRKFormatDateValue(conflictTimeFormat(), 1, 0, text, shifted + OWGetReferenceDate());
  } else {
    YRKFormatTimeValue(conflictTimeFormat(), 0, 1, text, shifted);
  }
  return text;
}

// " (label_count offset)" of the process event closest to the current time.
std::string closestProcessEvent() {
  const int count = OWGetNrOfProcessEvents();
  if (count < 1) return "";
  const double now = TECurrentTime + OWGetReferenceDate() + OWGetReferenceTime();
  int best = -1;
  double bestOffset = 0;
  for (int i = 0; i < count; ++i) {
    const EHEventItem_t* event = EHInputEventList[OWGetProcessEvent(i)];
    const double offset = now - (EHEventRefDate + event->time);
    if (best < 0 || std::fabs(offset) < std::fabs(bestOffset)) best = i, bestOffset = offset;
  }
  const EHEventItem_t* event = EHInputEventList[OWGetProcessEvent(best)];
  const EHEventDef_t* definition = event->stateItem->eventDef;
  char offset[88];
  YRKFormatTimeValue(conflictTimeFormat(), 0, 1, offset, bestOffset);
  return " (" + std::string(OWGetProcessEventState(best) == 1 ? definition->stateLabel1 : definition->stateLabel2) + "_" +
         std::to_string(event->count) + " " + offset + ")";
}

std::string countCell(const char* separator, bool known, unsigned value, int width) {
  const std::string text = known ? std::to_string(value) : "-";
  return OWGetUseCSVFormat() != 0 ? "," + text : separator + OWPadLeft(text, width);
}

}  // namespace

void OWSetWrittenActions(int actions, int timelineActions) {
  writtenActions = actions;
  writtenTimelineActions = timelineActions;
}

void OWReportConflicts(int start) {
  const std::string time = OWStepTimeText(TECurrentTime);
  const std::string other = otherTimeText();
  const int w = OWGetTimeType() == 1 ? 15 : 23;
  const std::string indent(static_cast<size_t>(w), ' ');
  if (FILE* file = OWGetOutputFile(OW_CONFLICTS)) {
    for (int i = start; i < TENrOfConflicts; ++i) {
      const TEConflict_t& c = TEConflict[i];
      const int gap = std::max(1, std::abs(w - static_cast<int>(time.size())));
      std::fprintf(file, "%s%s", time.c_str(), std::string(static_cast<size_t>(gap), ' ').c_str());
      std::fprintf(file, "Experiment %s conflict %s group %s severity %s type %s%s", c.object, c.conflict, c.group,
                   severityText(c.severity), c.recovered != 0 ? "RECOVERED" : "VIOLATED", OWNewLine());
      if (c.description[0] != '\0') std::fprintf(file, "%sDescription: %s%s", indent.c_str(), c.description, OWNewLine());
      std::fprintf(file, "%sTime: %s%s%s", indent.c_str(), other.c_str(), closestProcessEvent().c_str(), OWNewLine());
    }
  }
  if (start <= 0 || start >= TENrOfConflicts) return;
  if (FILE* file = OWGetOutputFile(OW_ACTIONS)) OWWriteConflicts(file, writtenActions <= 0, time, false, OW_MTL_ALL, start);
  if (FILE* file = OWGetOutputFile(OW_TIMELINE))
    OWWriteConflicts(file, writtenTimelineActions <= 0, time, false, OW_MTL_ALL, start);
}

void OWWriteConflicts(FILE* file, bool longForm, const std::string& time, bool mtlOnly, OWMTLOption_t option, int start) {
  int mtlSeen = 0;
  for (int i = start; i < TENrOfConflicts; ++i) {
    const TEConflict_t& c = TEConflict[i];
    if (c.recovered == 1) continue;
    if (isMTLConflict(c) != mtlOnly) continue;
    if (mtlOnly) {
      const bool first = mtlSeen++ == 0;
      if ((option == OW_MTL_FIRST && !first) || (option == OW_MTL_BUT_FIRST && first)) continue;
    }
    const char* text = c.description[0] != '\0' ? c.description : c.conflict;
    if (longForm) {
      std::fprintf(file, "# %s *** Conflict [%s]: %s ***%s", time.c_str(), severityText(c.severity), text, OWNewLine());
    } else {
      std::fprintf(file, "# ^-- *** Conflict [%s]: %s *** --^%s", severityText(c.severity), text, OWNewLine());
    }
  }
}

void OWReportMTLResources(FILE* file, bool hasTime, double time, bool limitDefined, unsigned limit, unsigned commands,
                          bool totalKnown, unsigned total, bool redundantKnown, unsigned redundant,
                          const unsigned* experimentTotals, const unsigned* experimentCommands) {
  const bool csv = OWGetUseCSVFormat() != 0;
  std::string line;
  if (hasTime) {
    line = OWStepTimeText(time);
  } else if (!csv) {
    line = OWPadLeft("-", OWTimeColumnWidth());
  }
  line += countCell("   ", limitDefined, limit, 10);
  line += countCell(" ", true, commands, 10);
  if (CRGetYRKBooleanSetting(MTL_USES_REDUNDANCY) != 0) {
    line += countCell("   ", totalKnown, total, 10);
    line += countCell(" ", redundantKnown, redundant, 10);
  }
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const unsigned expTotal = experimentTotals != nullptr ? experimentTotals[e] : 0;
    const unsigned expCommands = experimentCommands != nullptr ? experimentCommands[e] : 0;
    line += csv ? "," + std::to_string(expTotal) + "," + std::to_string(expCommands)
                : "      " + OWPadLeft(std::to_string(expTotal), 5) + "   " + OWPadLeft(std::to_string(expCommands), 5) +
                      " " + "     ";
  }
  OWPutLine(file, line);
}

void OWReportClosedMTLPeriod() {
  FILE* file = OWGetOutputFile(OW_MTL_RESOURCES);
  if (file == nullptr || TEReportMTLResources == 0) return;
  OWReportMTLResources(file, true, TEMTLResourcesTime, TEMTLResourcesDefined != 0, TEMTLResourcesValue,
                       TEMTLResourcesNrOfCmds, true, TEMTLResourcesTotal, true,
                       TEMTLResourcesTotal - TEMTLResourcesNrOfCmds, TEMTLExpResourcesTotal, TEMTLExpResourcesNrOfCmds);
}
