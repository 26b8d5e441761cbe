// "DS_latency.out": per latency period, how many days the data acquired in
// it waited in the mass memory, as the worst of the stores each downlink
// drains and per store.
#include <algorithm>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWLatencyReport.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// A column: the maximum over the stores a downlink drains, or one store.
struct Column {
  std::string downlink;
  std::string label;  // "Maximum" or the store label
  int width;
  bool maximum;
  const TEExperiment_t* memory;
  std::vector<int> stores;
};

// The latency of one store in one period. The executor's record says whether
// data of the period were acquired (left the store or are still held),
// whether all of them left (computed), and, through the period marker that
// travels through the store with the data, an estimate for periods without
// data.
struct Record {
  bool acquired = false, computed = false, estimate = false;
  double latency = 0, estimated = 0;
};

Record recordOf(const TEDataStore_t* store, int period) {
  Record r;
  if (period < 0 || period >= store->nrOfLatencyPeriods) return r;
  const TELatencyPeriod_t& p = store->latencyPeriods[period];
  r.acquired = p.started != 0;
  r.computed = p.complete != 0;
  r.latency = p.latency;
  r.estimate = p.markerReached != 0;
  r.estimated = p.markerLatency;
  return r;
}

// The executor's latency periods, read in place (the output writer links
// only the executor's records, not its operations).
int periods() { return TELatencyPeriodIndex + 1; }
double periodTime(int period) { return TELatencyPeriodTime != nullptr ? TELatencyPeriodTime[period] : 0.0; }

int days(double seconds) { return static_cast<int>(seconds / 86400.0); }

bool usable(const TEDataStore_t* store) {
  return store->description->selective == 0 && store->description->kind != DR_STORE_HK;
}

std::vector<Column> latencyColumns() {
  std::vector<Column> maxima, stores;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* downlink = TEExperiment[e];
    const DRExperiment_t* description = downlink->description;
    if (OWKindOf(e) != OW_DOWNLINK || description->dataflowTarget == nullptr) continue;
    const int m = TEGetExperimentID(description->dataflowTarget);
    if (m < 0 || TEExperiment[m]->nrOfDataStores < 1) continue;
    const TEExperiment_t* memory = TEExperiment[m];
    const std::string label = downlink->label;
    Column maximum{label, "Maximum", std::max(7, static_cast<int>(label.size())), true, memory, {}};
    for (int s = 0; s < memory->nrOfDataStores; ++s) {
      const TEDataStore_t* store = memory->dataStores[s];
      if (!usable(store)) continue;
      const bool hasFTS = store->ftsIndex >= 0 && store->ftsIndex < memory->description->nrOfFTSs;
      const bool enabled = hasFTS && memory->description->fts[store->ftsIndex]->enable == 1;
      bool covered = false, column = false;
      switch (description->dataflow) {
        case DR_DATAFLOW_FROM_DS:
          covered = column = description->dataflowStore != nullptr &&
                             YRKCompareLabels(store->description->label, description->dataflowStore) != 0;
          break;
        case DR_DATAFLOW_FROM:
          covered = !hasFTS || !enabled;
          column = !hasFTS;
          break;
        default:  // FROM_FTS
          covered = enabled;
          column = hasFTS;
          break;
      }
      if (covered) maximum.stores.push_back(s);
      if (column) {
        const std::string storeLabel = store->description->label;
        stores.push_back(Column{label, storeLabel,
                                std::max({7, static_cast<int>(label.size()), static_cast<int>(storeLabel.size())}), false,
                                memory, {s}});
      }
    }
    if (!maximum.stores.empty()) maxima.push_back(maximum);
  }
  maxima.insert(maxima.end(), stores.begin(), stores.end());
  return maxima;
}

// A cell's text and whether it stands for an estimate.
struct Cell {
  std::string text;
  bool estimate;
};

Cell maximumCell(const Column& column, int period) {
  bool found = false, estimate = false, pending = false;
  double maximum = 0;
  for (int s : column.stores) {
    const Record r = recordOf(column.memory->dataStores[s], period);
    if (r.acquired && r.computed) {
      if (!found) {
        maximum = r.latency, estimate = false, found = true;
      } else if (r.latency > maximum) {
        maximum = r.latency, estimate = false;
      } else if (days(r.latency) == days(maximum)) {
        estimate = false;
      }
    } else if (r.acquired) {
      pending = true;
      if (!found) estimate = false;
    } else if (r.estimate) {
      if (!found) {
        maximum = r.estimated, estimate = true, found = true;
      } else {
        if (r.estimated > maximum && days(r.estimated) != days(maximum)) estimate = true;
        if (r.estimated > maximum) maximum = r.estimated;
      }
    } else if (!found && !pending) {
      estimate = true;
    }
  }
  if (found) return {std::to_string(days(maximum)), estimate};
  return {pending ? "+" : "-", estimate};
}

Cell storeCell(const Column& column, int period) {
  const Record r = recordOf(column.memory->dataStores[column.stores[0]], period);
  if (r.acquired && r.computed) return {std::to_string(days(r.latency)), false};
  if (r.acquired) return {"+", false};
  if (r.estimate) return {std::to_string(days(r.estimated)), true};
  return {"-", true};
}

enum Legend { DAYS, ESTIMATED_DAYS, PENDING, NONE, NONE_MARKED, LEGENDS };

void latencyHeader(FILE* file, const std::vector<Column>& cols) {
  const bool csv = OWGetUseCSVFormat() != 0;
  const int T = OWTimeColumnWidth();
  std::string l1 = csv ? OWTimeColumnLabel() : OWLeft(OWTimeColumnLabel(), T);
  std::string l2 = OWLeft(OWTimeColumnPattern(), T);
  int rule = T;
  for (const Column& c : cols) {
    l1 += csv ? "," + c.downlink : "   " + OWRight(c.downlink, c.width);
    l2 += csv ? "," + c.label : "   " + OWRight(c.label, c.width);
    rule += c.width + 3;
  }
  OWPutLine(file, l1);
  OWPutLine(file, l2);
  if (!csv) OWPutLine(file, std::string(static_cast<size_t>(rule), '-'));
}

}  // namespace

void OWWriteLatencyHeader(FILE* file) { latencyHeader(file, latencyColumns()); }

void OWWriteLatencies(FILE* file) {
  const std::vector<Column> cols = latencyColumns();
  const bool csv = OWGetUseCSVFormat() != 0;
  const bool minus = CRGetYRKBooleanSetting(LATENCY_WRITE_MINUS) != 0;
  bool shown[LEGENDS] = {};
  for (int p = 0; p < periods(); ++p) {
    std::string line = OWStepTimeText(periodTime(p));
    for (const Column& c : cols) {
      const Cell cell = c.maximum ? maximumCell(c, p) : storeCell(c, p);
      const bool number = cell.text != "+" && cell.text != "-";
      if (number) shown[cell.estimate && minus ? ESTIMATED_DAYS : DAYS] = true;
      if (cell.text == "+") shown[PENDING] = true;
      if (cell.text == "-") shown[minus ? NONE_MARKED : NONE] = true;
      if (minus) {
        line += csv ? "," + cell.text + (cell.estimate ? "-" : "") : "   " + OWRight(cell.text, c.width - 1) + (cell.estimate ? "-" : " ");
      } else {
        line += csv ? "," + cell.text : "   " + OWRight(cell.text, c.width);
      }
    }
    OWPutLine(file, line);
  }
  const char* texts[LEGENDS] = {
      minus ? "# [n]    Latency value (in days) based on acquired data in period"
            : "# [n]    Latency value (in days) based on acquired data or estimated",
      "# [n-]   No acquired data in period, estimated latency value (in days)",
      "# [+]    No latency computed because not all acquired data downloaded",
      "# [-]    No acquired data in period, no estimated latency available",
      "# [--]   No acquired data in period, no estimated latency available",
  };
  if (std::none_of(shown, shown + LEGENDS, [](bool b) { return b; })) return;
  OWPutLine(file, "");
  OWPutLine(file, "#");
  for (int l = 0; l < LEGENDS; ++l)
    if (shown[l]) OWPutLine(file, texts[l]);
  OWPutLine(file, "#");
}
