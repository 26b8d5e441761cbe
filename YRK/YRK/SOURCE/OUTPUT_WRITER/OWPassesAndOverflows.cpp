// "passes.out" and "overflows.out": the ground-station passes of the run
// with their capacities, and every data-store overflow in time order.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPassesAndOverflows.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Filled, sorted and printed by OWWriteOverflows. It keeps its entries after that call returns,
// until OWFreeOverflows or the next OWWriteOverflows empties it.
std::vector<OWOverflow_t> OWOverflows;

bool csv() { return OWGetUseCSVFormat() != 0; }

// Declared apart from its definition because GCC does not accept a trailing attribute on a
// function definition. The attribute lets the compiler check literal format strings against their
// arguments.
std::string formatted(const char* form, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

std::string formatted(const char* form, ...) {
  // One call yields at most 1023 characters and vsnprintf cuts the rest. Rows that grow with the
  // number of experiments are therefore joined from several calls instead of being formatted in
  // one.
  char text[1024];
  va_list args;
  va_start(args, form);
  std::vsnprintf(text, sizeof text, form, args);
  va_end(args);
  return text;
}

std::string date(double value) {
  char text[88];
  YRKFormatDateValue(static_cast<YRKTimeFormat_t>(OWGetTimeFormat()), 0, 0, text, value);
  return text;
}

// Hours, minutes and seconds of a span, truncated towards zero.
void span(double seconds, int* hours, int* minutes, int* rest) {
  // Truncation makes 3725.9 seconds 1 hour, 2 minutes and 5 seconds. Hours are not folded into
  // days, so a span of 100 hours stays 100.
  const long whole = static_cast<long>(seconds);
  *hours = static_cast<int>(whole / 3600);
  *minutes = static_cast<int>(static_cast<long>(seconds / 60) % 60);
  *rest = static_cast<int>(whole % 60);
}

// A capacity or volume: scaled, 0 below 1e-20, with the format's decimals.
std::string amount(double value, const CROutputFormat_t* layout) {
  double scaled = value * layout->factor;
  // Also turns a tiny negative remainder into plain zero, which would otherwise print with a minus
  // sign.
  if (std::fabs(scaled) < 1e-20) scaled = 0;
  return formatted("%.*f", layout->accuracy, scaled);
}

// The experiment columns come from the first pass alone, while passLine walks each pass's own
// list. Headings and values line up only as long as all passes hold the same experiments in the
// same order. Without passes just the overall columns are written.
void passTitle(FILE* file) {
  const TEPass_t* first = TENrOfPasses > 0 ? &TEPasses[0] : nullptr;
  const int slots = first != nullptr ? first->nrOfExperiments : 0;
  const std::string pattern = OWTimeColumnPattern();
  const std::string totalUnit = OWRunFormats().memoryTotal->unit;
  // Both lambdas dereference first, which is null when there are no passes. They are called only
  // for s below slots, and slots is 0 in that case.
  auto slotLabel = [first](int s) { return std::string(TEExperiment[first->experiments[s].experimentIndex]->label); };
  auto slotUnit = [first](int s) {
    return std::string(OWRunFormats().memory[static_cast<size_t>(first->experiments[s].experimentIndex)]->unit);
  };
  std::string l1, l2, l3, l4;
  if (csv()) {
    l1 = "Pass,Start Time,End Time,Duration,Overall Pass Capacity,Overall Used Capacity,Overall Unused Capacity";
    l2 = " ," + pattern + "," + pattern + ",[hh:mm:ss]," + totalUnit + "," + totalUnit + "," + totalUnit;
    for (int s = 0; s < slots; ++s) {
      const std::string label = slotLabel(s);
      l1 += "," + label + " Pass Capacity," + label + " Used Capacity," + label + " Unused Capacity";
      l2 += "," + slotUnit(s) + "," + slotUnit(s) + "," + slotUnit(s) + " ";
    }
    OWPutLine(file, l1);
    OWPutLine(file, l2);
    return;
  }
  // The group heading starts one column after the 71 characters that passLine writes before its
  // capacities, and is 39 wide: three columns of 12, each with a blank.
  l1 = std::string(72, ' ') + "<Overall" + std::string(30, '.') + ">";
  l2 = formatted("%57s %12s ", " ", "Pass") + formatted("%12s %12s %12s ", "Pass", "Used", "Unused");
  l3 = formatted("%5s %25s %25s %12s ", "Pass", "Start Time", "End Time", "Duration") +
       formatted("%12s %12s %12s ", "Capacity", "Capacity", "Capacity");
  l4 = formatted("%5s %25s %25s %12s ", " ", pattern.c_str(), pattern.c_str(), "[hh:mm:ss]") +
       formatted("%12s %12s %12s ", totalUnit.c_str(), totalUnit.c_str(), totalUnit.c_str());
  for (int s = 0; s < slots; ++s) {
    const std::string label = slotLabel(s);
    // Brackets, label and dots together fill the 39 characters of a group, so a label of 7 gets 30
    // dots. Above 37 the count would turn negative and become a huge size in the cast, hence the
    // floor of 0; such a label is printed whole and widens the line.
    const int dots = 37 - static_cast<int>(label.size());
    l1 += "<" + label + std::string(static_cast<size_t>(dots > 0 ? dots : 0), '.') + ">";
    l2 += formatted("%12s %12s %12s ", "Pass", "Used", "Unused");
    l3 += formatted("%12s %12s %12s ", "Capacity", "Capacity", "Capacity");
    l4 += formatted("%12s %12s %12s ", slotUnit(s).c_str(), slotUnit(s).c_str(), slotUnit(s).c_str());
  }
  for (const std::string& line : {l1, l2, l3, l4}) OWPutLine(file, line);
  // The rule spans 71 characters of pass data plus 39 for the overall group, less the final blank.
  // Two experiments give 109 + 78 = 187 dashes.
  OWPutLine(file, std::string(static_cast<size_t>(109 + 39 * slots), '-'));
}

void passLine(FILE* file, int number, const TEPass_t& pass) {
  int hours = 0, minutes = 0, seconds = 0;
  span(pass.endTime - pass.startTime, &hours, &minutes, &seconds);
  const std::string start = date(pass.startTime);
  const std::string end = date(pass.endTime);
  std::string line =
      csv()
          ? formatted("%d,%s,%s,%02d:%02d:%02d", number, start.c_str(), end.c_str(), hours, minutes, seconds)
          : formatted("%5d %25s %25s     %02d:%02d:%02d ", number, start.c_str(), end.c_str(), hours, minutes, seconds);
  // In CSV the comma leads because the text before it ends without one; in the column layout each
  // field brings its own trailing blank.
  const char* triple = csv() ? ",%s,%s,%s" : "%12s %12s %12s ";
  // Sums are taken on the raw values and rounded only when printed. With factor 1 and one decimal,
  // two capacities of 0.04 print as 0.0 each but total 0.1.
  double total[3] = {0, 0, 0};
  for (int s = 0; s < pass.nrOfExperiments; ++s) {
    total[0] += pass.experiments[s].passCapacity;
    total[1] += pass.experiments[s].usedCapacity;
    total[2] += pass.experiments[s].unusedCapacity;
  }
  const CROutputFormat_t* layout = OWRunFormats().memoryTotal;
  line += formatted(triple, amount(total[0], layout).c_str(), amount(total[1], layout).c_str(),
                    amount(total[2], layout).c_str());
  for (int s = 0; s < pass.nrOfExperiments; ++s) {
    const TEPassExperiment_t& slot = pass.experiments[s];
    line += formatted(triple, amount(slot.passCapacity, layout).c_str(), amount(slot.usedCapacity, layout).c_str(),
                      amount(slot.unusedCapacity, layout).c_str());
  }
  OWPutLine(file, line);
}

void overflowTitle(FILE* file) {
  const std::string pattern = OWTimeColumnPattern();
  std::string l1, l2;
  if (csv()) {
    l1 = "Overflow,Start Time,End Time,Duration";
    l2 = " ," + pattern + "," + pattern + ",[hhhh:mm:ss]";
  } else {
    l1 = formatted("%10s %25s %25s %12s ", "Overflow", "Start Time", "End Time", "Duration");
    l2 = formatted("%10s %25s %25s %12s ", " ", pattern.c_str(), pattern.c_str(), "[hhhh:mm:ss]");
  }
  int stores = 0;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    if (OWKindOf(e) != OW_MASS_MEMORY) continue;
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s, ++stores) {
      const char* store = TEExperiment[e]->dataStores[s]->description->label;
      l1 += csv() ? "," + std::string(TEExperiment[e]->label) : formatted(" %15s", TEExperiment[e]->label);
      l2 += csv() ? "," + std::string(store) : formatted(" %15s", store);
    }
  }
  OWPutLine(file, l1);
  OWPutLine(file, l2);
  // The fixed fields take 76 characters and each store heading 16, so three stores give 124
  // dashes.
  if (!csv()) OWPutLine(file, std::string(static_cast<size_t>(76 + 16 * stores), '-'));
}

void overflowLine(FILE* file, int number, const OWOverflow_t& overflow) {
  int hours = 0, minutes = 0, seconds = 0;
  span(overflow.end - overflow.start, &hours, &minutes, &seconds);
  const std::string start = date(overflow.start);
  const std::string end = date(overflow.end);
  std::string line =
      csv()
          ? formatted("%d,%s,%s,%04d:%02d:%02d", number, start.c_str(), end.c_str(), hours, minutes, seconds)
          : formatted("%10d %25s %25s   %04d:%02d:%02d ", number, start.c_str(), end.c_str(), hours, minutes, seconds);
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s) {
      // A non-zero result from YRKCompareLabels counts as a match here. Both labels must match,
      // since stores of different experiments may share a name.
      const bool lost = YRKCompareLabels(TEExperiment[e]->label, overflow.experiment) != 0 &&
                        YRKCompareLabels(TEExperiment[e]->dataStores[s]->description->label, overflow.store) != 0;
      // Only the store that overflowed shows a volume, in the format of its own experiment; the
      // others get a dash so the columns keep their places.
      const std::string cell =
          lost ? amount(overflow.lostVolume, OWRunFormats().memory[static_cast<size_t>(overflow.experimentIndex)]) : "-";
      line += csv() ? "," + cell : formatted(lost ? " %15s" : " %15.5s", cell.c_str());
    }
  OWPutLine(file, line);
}

}  // namespace

int compareOverflowsStartTimes(const void* a, const void* b) {
  // Dates are compared, not subtracted: a difference of 0.4 converted to int would become 0 and
  // make distinct starts look equal.
  const double first = static_cast<const OWOverflow_t*>(a)->start;
  const double second = static_cast<const OWOverflow_t*>(b)->start;
  if (first > second) return 1;
  if (first < second) return -1;
  return 0;
}

void OWWritePasses(FILE* file) {
  // The setting governs the title only; the lines follow TENrOfPasses.
  if (CRGetYRKBooleanSetting(COMPUTE_PASSES) != 0) passTitle(file);
  for (int p = 0; p < TENrOfPasses; ++p) passLine(file, p + 1, TEPasses[p]);
}

void OWWriteOverflows(FILE* file) {
  overflowTitle(file);
  // Starts from an empty list so that a repeated call does not print earlier entries again.
  OWOverflows.clear();
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s) {
      const TEDataStore_t* store = TEExperiment[e]->dataStores[s];
      for (int o = 0; o < store->nrOfOverflows; ++o) {
        OWOverflow_t entry{};
        entry.start = store->overflows[o].start;
        entry.end = store->overflows[o].end;
        // Sorting mixes the experiments, so each entry must carry its own index and labels for
        // overflowLine.
        entry.experimentIndex = e;
        // The labels are copied into fixed arrays, which keeps the entry plain data. qsort moves
        // raw bytes, so a member such as std::string would break it.
        std::snprintf(entry.experiment, sizeof entry.experiment, "%s", TEExperiment[e]->label);
        std::snprintf(entry.store, sizeof entry.store, "%s", store->description->label);
        entry.lostVolume = store->overflows[o].lostVolume;
        OWOverflows.push_back(entry);
      }
    }
  // The data pointer of an empty vector may be null, so qsort is skipped then. It promises no
  // order for entries with equal start dates.
  if (!OWOverflows.empty()) std::qsort(OWOverflows.data(), OWOverflows.size(), sizeof(OWOverflow_t), compareOverflowsStartTimes);
  // Numbers are given after sorting: starts of 30, 10 and 20 are listed as 10, 20 and 30 with
  // numbers 1 to 3.
  for (size_t i = 0; i < OWOverflows.size(); ++i) overflowLine(file, static_cast<int>(i) + 1, OWOverflows[i]);
}

void OWFreeOverflows() { OWOverflows.clear(); }
