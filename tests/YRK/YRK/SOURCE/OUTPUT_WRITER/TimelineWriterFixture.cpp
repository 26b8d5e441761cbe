#include "TimelineWriterFixture.h"

#include <string>

namespace {

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string points(const char* name, int count, DRProfileValue_t** values) {
  if (count == 0) return "";
  std::string text = std::string(" ") + name + "=";
  for (int i = 0; i < count; ++i)
    text += (i > 0 ? "," : "") + number(values[i]->timeOffset) + ":" + number(values[i]->value);
  return text;
}

std::string parameterText(const DRParameterCall_t* call) {
  std::string text = call->label;
  if (call->hasValue == 0 || call->value == nullptr) return text;
  const DRParamValue_t* value = call->value;
  text += "=" + std::string(value->text);
  if (value->hasUnit != 0) text += "[" + std::string(value->unit) + "]";
  if (value->calibType == DR_CALIB_RAW) text += " RAW";
  if (value->calibType == DR_CALIB_ENG) text += " ENG";
  return text;
}

std::string payload(const IRTimelineEntry_s* entry) {
  if (entry->entryKind == IR_COMMENT_ENTRY) {
    std::string text = std::string(entry->commentDef->experiment) + " COMMENT";
    for (int c = 0; c < entry->commentDef->nrOfComments; ++c)
      text += std::string(" \"") + entry->commentDef->comment[c] + "\"";
    return text;
  }
  if (entry->entryKind == IR_OBSERVATION_ENTRY) {
    const IRObservationDef_t* obs = entry->observationDef;
    return std::string(obs->experiment) + (obs->isEnd != 0 ? " OBS_END " : " OBS_START ") + obs->observation;
  }
  if (entry->entryKind != IR_ACTION_ENTRY) return "kind " + std::to_string(entry->entryKind);
  const IRActionDef_t* def = entry->actionDef;
  std::string text = std::string(def->experiment) + " " + (def->hasMode != 0 ? def->mode : "*");
  if (def->hasActionCall != 0) {
    text += std::string(" ") + def->actionCall->label + "(";
    for (int p = 0; p < def->actionCall->nrOfParameters; ++p)
      text += (p > 0 ? " " : "") + parameterText(def->actionCall->parameter[p]);
    text += ")";
  }
  text += points("P", def->nrOfPowerValues, def->powerProfile);
  text += points("D", def->nrOfDataRateValues, def->dataRateProfile);
  for (int m = 0; m < def->nrOfModulePowerProfiles; ++m)
    text += points((std::string("MP(") + def->modulePowerProfile[m]->label + ")").c_str(),
                   def->modulePowerProfile[m]->nrOfValues, def->modulePowerProfile[m]->value);
  return text;
}

}  // namespace

double dateOf(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  EXPECT_EQ(YRKCheckIfDateTime(text, &type, &format, &value), 1) << text;
  return value;
}

std::vector<std::string> linesFrom(const std::vector<std::string>& all, const std::string& from) {
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].find(from) != std::string::npos) return std::vector<std::string>(all.begin() + i, all.end());
  return {};
}

std::string describeTimelineEntry(const IRTimelineEntry_s* entry, double referenceDate) {
  std::string time;
  if (entry->timeKind == IR_EVENT_ENTRY)
    time = std::string(entry->eventEntry->eventLabel) + "+" + number(entry->eventEntry->deltaTime);
  else
    time = number(referenceDate + entry->timeEntry->time);
  return time + " " + payload(entry);
}

std::vector<std::string> describeTimeline() {
  std::vector<std::string> lines;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i)
    lines.push_back(describeTimelineEntry(IRGetTimelineEntry(i), IRGetTimelineRefDate()));
  return lines;
}
