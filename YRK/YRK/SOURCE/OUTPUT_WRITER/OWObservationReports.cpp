// "obs_summary.out", "obs_details.out", "PTR_summary.out" and
// "PTR_details.out": what the executed observations and pointing requests
// amounted to, per key and experiment, then one line per instance.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWObservationReports.h"

#include <algorithm>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

struct Group {
  std::string key;
  int count = 0;
  std::vector<int> slotCounts;
  double total = 0;
  std::vector<double> slotDurations;
};

// Groups kept in the engine's label order; keys equal under it are one group.
struct Summary {
  std::vector<std::string> slotLabels;
  std::vector<Group> groups;

  Group& group(const std::string& key) {
    auto at = std::lower_bound(groups.begin(), groups.end(), key,
                               [](const Group& g, const std::string& k) { return YRKStrCmpLabels(g.key.c_str(), k.c_str()) < 0; });
    if (at != groups.end() && YRKStrCmpLabels(at->key.c_str(), key.c_str()) == 0) return *at;
    Group added;
    added.key = key.substr(0, 39);
    added.slotCounts.assign(slotLabels.size(), 0);
    added.slotDurations.assign(slotLabels.size(), 0.0);
    return *groups.insert(at, added);
  }
  void count(Group& g, int slot, bool durationKnown, double duration) {
    ++g.count;
    ++g.slotCounts[static_cast<size_t>(slot)];
    if (!durationKnown) return;
    g.total += duration;
    g.slotDurations[static_cast<size_t>(slot)] += duration;
  }
};

YRKTimeFormat_t timeFormat() { return static_cast<YRKTimeFormat_t>(OWGetTimeFormat()); }

std::string alignedDate(double date) {
  char text[88];
  YRKFormatDateValue(timeFormat(), 1, 0, text, date);
  return text;
}

std::string alignedDuration(double seconds) {
  char text[88];
  YRKFormatTimeValue(timeFormat(), 1, 1, text, seconds);
  return text;
}

int length(const std::string& text) { return static_cast<int>(text.size()); }

void put(FILE* file, const std::string& line) { OWPutLine(file, line); }

// One table of a summary: the title line, its rule and a line per group,
// the total in `totalWidth` and each slot column in its width.
template <typename Total, typename Slot>
void writeTable(FILE* file, const Summary& summary, const char* keyTitle, int G, int totalWidth,
                const std::vector<size_t>& slots, const std::vector<int>& widths, Total total, Slot slot) {
  std::string title = OWLeft(keyTitle, G) + "   " + OWRight("Total", totalWidth);
  int rule = G + 3 + totalWidth;
  for (size_t i = 0; i < slots.size(); ++i) {
    title += "   " + OWRight(summary.slotLabels[slots[i]], widths[i]);
    rule += widths[i] + 3;
  }
  put(file, title);
  put(file, std::string(static_cast<size_t>(rule), '-'));
  for (const Group& g : summary.groups) {
    std::string line = OWLeft(g.key, G) + "   " + OWPadLeft(total(g), totalWidth);
    for (size_t i = 0; i < slots.size(); ++i) line += "   " + OWPadLeft(slot(g, slots[i]), widths[i]);
    put(file, line);
  }
}

void writeSummary(FILE* file, const Summary& summary, const char* keyTitle, bool countLine, bool durations) {
  int G = 15;
  for (const Group& g : summary.groups) G = std::max(G, length(g.key));
  std::vector<size_t> slots;
  std::vector<int> widths;
  for (size_t s = 0; s < summary.slotLabels.size(); ++s) {
    bool used = false;
    for (const Group& g : summary.groups) used = used || g.slotCounts[s] > 0;
    if (!used) continue;
    slots.push_back(s);
    widths.push_back(std::max(7, length(summary.slotLabels[s])));
  }
  const char* nl = OWNewLine();
  if (countLine) std::fprintf(file, "Instance count:%s%s", nl, nl);
  writeTable(file, summary, keyTitle, G, 7, slots, widths, [](const Group& g) { return std::to_string(g.count); },
             [](const Group& g, size_t s) { return std::to_string(g.slotCounts[s]); });
  if (!durations) return;
  const int n = length(alignedDuration(0));
  for (int& width : widths) width = std::max(width, n);
  std::fprintf(file, "%sTotal duration:%s%s", nl, nl, nl);
  writeTable(file, summary, keyTitle, G, std::max(7, n), slots, widths,
             [](const Group& g) { return alignedDuration(g.total); },
             [](const Group& g, size_t s) { return alignedDuration(g.slotDurations[s]); });
}

std::string experimentLabelOf(int index) {
  return index >= 0 && index < TENrOfExperiments ? TEExperiment[index]->label : "";
}

const PTRRequest_t* publishedRequest(int index) { return IRGetPTRRequest(index); }

std::string groupTag(const PTRRequest_t* request) {
  return request != nullptr && request->groupTagGiven != 0 ? request->groupTag : "";
}

// The pointing definition that carries a published request: the first
// pointing entry from the request's own position on that embeds it.
const IRPointingDef_t* definitionOf(int index) {
  const PTRRequest_t* request = publishedRequest(index);
  if (request == nullptr) return nullptr;
  for (int i = index < 0 ? 0 : index; i < IRNrOfPointingRequests; ++i) {
    const IRTimelineEntry_s* entry = IRPointingRequest[i];
    if (entry->entryKind == 1 && entry->pointingDef != nullptr && &entry->pointingDef->request == request)
      return entry->pointingDef;
  }
  return nullptr;
}

// The requester of an executed pointing request: the experiment named in its
// definition, else the operations centre; null text when none is found.
bool requesterOf(int index, std::string* requester) {
  const IRPointingDef_t* definition = definitionOf(index);
  if (definition == nullptr) return false;
  *requester = definition->experimentGiven != 0 && definition->experiment != nullptr ? definition->experiment : CRGetSOCLabel();
  return true;
}

std::string mtp(double date) {
  const int number = CRGetMTPNumber(date);
  char text[32];
  std::snprintf(text, sizeof text, number != 0 ? "%03d   " : "---   ", number);
  return text;
}

bool absoluteTimes() { return CRGetYRKBooleanSetting(OBS_ID_USE_ABS_TIME) != 0; }

void observationSummary(FILE* file) {
  Summary summary;
  for (int j = 0; j < DRGetNrOfExperiments(); ++j) summary.slotLabels.push_back(experimentLabelOf(j));
  for (int i = 0; i < TENrOfObservationIDs; ++i) {
    const TEObservationID_t* record = TEObservationID[i];
    Group& g = summary.group(record->label);
    const int slot = record->experimentIndex;
    if (slot < 0 || slot >= static_cast<int>(summary.slotLabels.size())) continue;
    summary.count(g, slot, record->ended != 0, record->duration);
  }
  writeSummary(file, summary, "Observation ID", absoluteTimes(), absoluteTimes());
}

void pointingSummary(FILE* file) {
  Summary summary;
  summary.slotLabels.push_back(CRGetSOCLabel());
  for (int j = 0; j < DRGetNrOfExperiments(); ++j) summary.slotLabels.push_back(experimentLabelOf(j));
  for (int i = 0; i < TENrOfPointingRequests; ++i) {
    const TEPointingRecord_t* record = TEPointingRequest[i];
    const std::string tag = groupTag(publishedRequest(record->index));
    Group& g = summary.group(tag.empty() ? "<none>" : tag);
    std::string requester;
    if (!requesterOf(record->index, &requester)) continue;
    const IRPointingDef_t* definition = definitionOf(record->index);
    int slot = 0;
    if (definition->experimentGiven != 0) {
      const int experiment = TEGetExperimentID(requester.c_str());
      if (experiment < 0) continue;
      slot = experiment + 1;
    }
    if (slot < static_cast<int>(summary.slotLabels.size())) summary.count(g, slot, record->ended != 0, record->duration);
  }
  writeSummary(file, summary, "Group tag", true, true);
}

void observationDetails(FILE* file) {
  int E = 15, O = 15, P = 15;
  for (int i = 0; i < TENrOfObservationIDs; ++i) {
    const TEObservationID_t* record = TEObservationID[i];
    E = std::max(E, length(experimentLabelOf(record->experimentIndex)));
    O = std::max(O, length(record->label));
    if (record->hasPointing != 0) P = std::max(P, length(groupTag(publishedRequest(record->pointingIndex))));
  }
  const bool absolute = absoluteTimes();
  const int A = length(alignedDate(0));
  const int U = length(alignedDuration(0));
  if (absolute) {
    put(file, "MTP   " + OWLeft("Start time", A) + "   " + OWRight("Duration", U) + "   " + OWLeft("Experiment", E) + "   " +
                  OWLeft("Observation ID", O) + "   " + OWLeft("Group tag", P));
    put(file, std::string(static_cast<size_t>(A + U + E + O + P + 18), '-'));
  } else {
    put(file, "MTP   Orbit   DOY   " + OWLeft("Experiment", E) + "   " + OWLeft("Observation ID", O));
    put(file, std::string(static_cast<size_t>(E + O + 23), '-'));
  }
  for (int i = 0; i < TENrOfObservationIDs; ++i) {
    const TEObservationID_t* record = TEObservationID[i];
    const double date = IRTimelineRefDate + record->startTime;
    std::string line = mtp(date);
    if (absolute) {
      line += alignedDate(date) + "   " + alignedDuration(record->ended != 0 ? record->duration : 0) + "   ";
    } else {
      const int orbit = CRGetOrbitNumber(date);
      char text[32];
      std::snprintf(text, sizeof text, orbit != 0 ? "%05d   " : "-----   ", orbit);
      char day[88];
      YRKFormatDateValue(YRK_TIME_FORMAT_POR, 1, 0, day, date);
      line += text + OWLeft(std::string(day).substr(3, 3), 3) + "   ";
    }
    line += OWLeft(experimentLabelOf(record->experimentIndex), E) + "   " + OWLeft(record->label, O);
    if (absolute)
      line += "   " + OWLeft(record->hasPointing != 0 ? groupTag(publishedRequest(record->pointingIndex)) : "", P);
    put(file, line);
  }
}

void pointingDetails(FILE* file) {
  int E = 15, P = 15;
  for (int i = 0; i < TENrOfPointingRequests; ++i) {
    std::string requester;
    if (requesterOf(TEPointingRequest[i]->index, &requester)) E = std::max(E, length(requester));
    P = std::max(P, length(groupTag(publishedRequest(TEPointingRequest[i]->index))));
  }
  const int A = length(alignedDate(0));
  const int U = length(alignedDuration(0));
  put(file, "MTP   " + OWLeft("Start time", A) + "   " + OWRight("Duration", U) + "   " + OWLeft("Experiment", E) + "   " +
                OWLeft("Group tag", P));
  put(file, std::string(static_cast<size_t>(A + U + E + P + 15), '-'));
  for (int i = 0; i < TENrOfPointingRequests; ++i) {
    const TEPointingRecord_t* record = TEPointingRequest[i];
    const double date = IRTimelineRefDate + record->start;
    std::string requester;
    requesterOf(record->index, &requester);
    put(file, mtp(date) + alignedDate(date) + "   " + alignedDuration(record->ended != 0 ? record->duration : 0) + "   " +
                  OWLeft(requester, E) + "   " + OWLeft(groupTag(publishedRequest(record->index)), P));
  }
}

}  // namespace

void OWWriteObservationReports() {
  if (FILE* file = OWGetOutputFile(OW_OBS_SUMMARY)) observationSummary(file);
  if (FILE* file = OWGetOutputFile(OW_OBS_DETAILS)) observationDetails(file);
  if (FILE* file = OWGetOutputFile(OW_PTR_SUMMARY)) pointingSummary(file);
  if (FILE* file = OWGetOutputFile(OW_PTR_DETAILS)) pointingDetails(file);
}
