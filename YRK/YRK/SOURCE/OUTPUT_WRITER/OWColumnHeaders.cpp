// The column headers written under the preamble of the tabular reports, in
// text (aligned, with a rule of dashes) or CSV form.
#include <algorithm>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWLatencyReport.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

namespace {

// Each builder grows two or three parallel strings, one per header line, cell by cell in column
// order, and most hand them to emit to be written together. OWWriteColumnHeader picks the builder
// from the report number; widths and units come from OWRunFormats, names and counts from the
// executor's tables. The CSV branches join bare names with commas, while the text branches pad
// cells to set widths so that the lines stay aligned. OWPrepareColumns has to run first, because
// it sets the time column's width and texts and the flags that decide which optional columns
// appear.
bool csv() { return OWGetUseCSVFormat() != 0; }
int T() { return OWTimeColumnWidth(); }
std::string label() { return OWTimeColumnLabel(); }
std::string pattern() { return OWTimeColumnPattern(); }
const OWFormats& F() { return OWRunFormats(); }
std::string unitOf(const CROutputFormat_t* format) { return format->unit; }
std::string paren(const std::string& unit) { return ",(" + unit + ")"; }
// Zero or less gives an empty string; a negative count cast to size_t would otherwise ask for an
// enormous one.
std::string dots(int n) { return std::string(static_cast<size_t>(n > 0 ? n : 0), '.'); }

// Writes the lines and, in text form, a rule of `rule` dashes.
void emit(FILE* file, const std::vector<std::string>& lines, size_t rule) {
  for (const std::string& line : lines) OWPutLine(file, line);
  // CSV output gets no rule, so the CSV callers pass 0 for its length.
  if (!csv()) OWPutLine(file, std::string(rule, '-'));
}

void powerHeader(FILE* file) {
  // Ten characters are the least that hold "Available" and "Batt. DoD" (nine each) whole, since
  // OWLeft cuts whatever does not fit.
  const int W = std::max(10, F().powerTotal->width);
  const std::string unit = unitOf(F().powerTotal);
  std::string l1, l2;
  if (csv()) {
    l1 = label();
    l2 = pattern();
    // The comma operator puts both appends under the one if. Every optional column has to extend
    // l1 and l2 together, or the names and units after it no longer line up.
    if (OWOutputAvailableResources()) l1 += ",Available", l2 += paren(unit);
    if (OWBatteryShown()) l1 += ",Batt. DoD", l2 += paren("%");
    l1 += ",Total", l2 += paren(unit);
    // The label is made a std::string first because plain C strings cannot be joined with +.
    for (int e = 0; e < TENrOfExperiments; ++e) l1 += "," + std::string(TEExperiment[e]->label), l2 += "," + unitOf(F().power[e]);
    emit(file, {l1, l2}, 0);
    return;
  }
  l1 = OWLeft(label(), T());
  l2 = OWLeft(pattern(), T());
  if (OWOutputAvailableResources()) l1 += "   " + OWLeft("Available", W), l2 += "   " + OWUnitCell(unit, W);
  if (OWBatteryShown()) l1 += "   " + OWLeft("Batt. DoD", W), l2 += "   " + OWUnitCell("%", W);
  l1 += "   " + OWRight("Total", W), l2 += "   " + OWUnitCell(unit, W);
  for (int e = 0; e < TENrOfExperiments; ++e) {
    // An experiment column is at least 15 wide and grows with its number format; OWRight cuts a
    // label that is longer than that.
    const int V = std::max(15, F().power[e]->width);
    l1 += " " + OWRight(TEExperiment[e]->label, V);
    l2 += " " + OWUnitCell(unitOf(F().power[e]), V);
  }
  emit(file, {l1, l2}, l1.size());
}

// "Upload Download" in a pair of width 2r+1 ("Download" kept whole when r is 7).
std::string uploadDownload(int r) { return r == 7 ? OWPair("Upload", 6, "Download", 8) : OWPair("Upload", r, "Download", r); }

// With withMemory set, as for the average report, each rate pair is followed by memory and
// accumulated volume. Without it, mass memories get no columns and downlinks only their rate. The
// three lines hold group names, column names and units.
void dataRateHeader(FILE* file, bool withMemory) {
  const int R = F().dataRateTotal->width;
  const int M = F().memoryTotal->width;
  const std::string rateUnit = unitOf(F().dataRateTotal);
  const std::string memUnit = unitOf(F().memoryTotal);
  // Two rate cells of R and the blank between them take 2R+1 characters: R 7 gives 15, while R 4
  // gives 9 and is raised to 10.
  const int A = std::max(10, 2 * R + 1);
  std::string l1, l2, l3;
  size_t availableWidth = 0;
  if (csv()) {
    l2 = label();
    l3 = pattern();
  } else {
    l1 = OWLeft("", T());
    l2 = OWLeft(label(), T());
    l3 = OWLeft(pattern(), T());
  }
  if (withMemory && OWOutputAvailableResources()) {
    if (csv()) {
      l1 += ",Available", l2 += ",Uplink", l3 += paren(rateUnit);
    } else {
      l1 += "   " + OWRight("Available", A), l2 += "   " + OWRight("Uplink", A), l3 += "   " + OWUnitCell(rateUnit, A);
      // The width is kept, with its three separating blanks, so that it can be taken off the
      // rule's length at the end.
      availableWidth = static_cast<size_t>(A) + 3;
    }
  }
  // The total columns appear only when no experiment is a mass memory; the flag is worked out once
  // in OWPrepareColumns.
  if (!OWMassMemoryDefined()) {
    if (csv()) {
      l1 += withMemory ? ",Total,Total,Total,Total" : ",Total,Total";
      l2 += withMemory ? ",Upload,Download,Memory,Accum" : ",Upload,Download";
      l3 += paren(rateUnit) + paren(rateUnit);
      if (withMemory) l3 += paren(memUnit) + paren(memUnit);
    } else {
      // The group has to span the rate pair and both memory cells. With A 15 and M 7 it takes 15 +
      // 15 dots + 1 = 31 characters, the same as 15 + (1 + 7) + (1 + 7) on the lines below.
      l1 += withMemory ? "   " + OWGroupStart("Total", A) + dots(2 * M + 1) + ">" : "   " + OWRight("Total", A);
      l2 += "   " + OWRight(uploadDownload(R), A);
      l3 += "   " + OWUnitCell(rateUnit, A);
      if (withMemory) {
        l2 += " " + OWRight("Memory", M) + " " + OWRight("Accum", M);
        l3 += " " + OWUnitCell(memUnit, M) + " " + OWUnitCell(memUnit, M);
      }
    }
  }
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* exp = TEExperiment[e];
    const std::string name = exp->label;
    const int r = F().dataRate[e]->width;
    const int m = F().memory[e]->width;
    const std::string expRate = unitOf(F().dataRate[e]);
    const std::string expMem = unitOf(F().memory[e]);
    switch (OWKindOf(e)) {
      case OW_DOWNLINK:
        if (csv()) {
          l1 += withMemory ? "," + name + "," + name : "," + name;
          l2 += withMemory ? ",Downlink,Accum" : ",Downlink";
          l3 += paren(expRate) + (withMemory ? paren(expMem) : "");
        } else if (withMemory) {
          const int E = std::max(12, r + m + 1);
          // "Downlink" needs eight characters, so at widths 7 and 7 one is moved over from the
          // "Accum" cell, which still fits in six. The pair stays 8 + 1 + 6 = 15 wide, equal to E.
          const int rw = r == 7 && m == 7 ? 8 : r;
          const int mw = r == 7 && m == 7 ? 6 : m;
          l1 += "   " + OWGroupStart(name, E - 1) + ">";
          l2 += "   " + OWRight(OWPair("Downlink", rw, "Accum", mw), E);
          l3 += "   " + OWRight(OWUnitCell(expRate, rw) + " " + OWUnitCell(expMem, mw), E);
        } else {
          const int X = std::max(12, r);
          l1 += "   " + OWRight(name, X);
          l2 += "   " + OWRight("Downlink", X);
          // The unit is cut before the parentheses go on, so OWRight never cuts off the closing
          // one: r 10 keeps 8 characters in a cell of 12, and r 14 keeps 12, which fill the cell
          // of 14.
          l3 += "   " + OWRight("(" + expRate.substr(0, static_cast<size_t>(r < 13 ? 8 : r - 2)) + ")", X);
        }
        break;
      case OW_MASS_MEMORY: {
        // A mass memory has only memory columns, so it adds nothing to the rate-only reports.
        if (!withMemory) break;
        const int stores = exp->nrOfDataStores;
        if (csv()) {
          l1 += "," + name + "," + name;
          for (int s = 0; s < stores; ++s) {
            const std::string both = name + " " + exp->dataStores[s]->description->label;
            l1 += "," + both + "," + both;
          }
          // The loop runs stores + 1 times, since the experiment's own pair comes before those of
          // its stores: two stores give three pairs, or six columns, matching the names added to
          // l1.
          for (int c = 0; c <= stores; ++c) l2 += ",Memory,Accum", l3 += paren(expMem) + paren(expMem);
          break;
        }
        const int E = std::max(12, 2 * m + 1);
        // The experiment's bracket stays open with a dot when stores follow, and closes at once
        // when there are none. Either way the cell is E wide.
        l1 += "   " + OWGroupStart(name, E - 1) + (stores > 0 ? "." : ">");
        for (int s = 0; s < stores; ++s) {
          const std::string store = exp->dataStores[s]->description->label;
          // The three dots replace the blanks between columns, so the experiment's group runs on
          // over its stores. The last store ends with ">>", closing both itself and the
          // experiment, and gives up one more character to keep its cell E wide.
          l1 += "..." + (s + 1 < stores ? OWGroupStart(store, E - 1) + ">" : OWGroupStart(store, E - 2) + ">>");
        }
        for (int c = 0; c <= stores; ++c) {
          l2 += "   " + OWRight(OWPair("Memory", m, "Accum", m), E);
          l3 += "   " + OWRight(OWUnitCell(expMem, m) + " " + OWUnitCell(expMem, m), E);
        }
        break;
      }
      case OW_ORDINARY:
        if (csv()) {
          l1 += withMemory ? "," + name + "," + name + "," + name + "," + name : "," + name + "," + name;
          l2 += withMemory ? ",Upload,Download,Memory,Accum" : ",Upload,Download";
          l3 += paren(expRate) + paren(expRate) + (withMemory ? paren(expMem) + paren(expMem) : "");
        } else {
          // Fifteen holds "Upload Download" whole, the pair that uploadDownload builds for r 7;
          // from r 8 on the column grows as 2r+1.
          const int D = std::max(15, 2 * r + 1);
          // As in the total group, the dots and the closing bracket cover the two memory cells and
          // their leading blanks, 2m+2 characters in all.
          l1 += withMemory ? "   " + OWGroupStart(name, D) + dots(2 * m + 1) + ">" : "   " + OWRight(name, D);
          l2 += "   " + OWRight(uploadDownload(r), D);
          l3 += "   " + OWUnitCell(expRate, D);
          if (withMemory) {
            l2 += " " + OWRight("Memory", m) + " " + OWRight("Accum", m);
            l3 += " " + OWUnitCell(expMem, m) + " " + OWUnitCell(expMem, m);
          }
        }
        break;
    }
  }
  if (csv()) {
    emit(file, {l1, l2, l3}, 0);  // line 1 has an empty time cell
  } else {
    emit(file, {l1, l2, l3}, l1.size() - availableWidth);
  }
}

void dataFlowsHeader(FILE* file) {
  std::string l1, l2, l3;
  int flows = 0;
  int experiments = 0;
  l1 = csv() ? label() : OWPadRight(" ", 25) + "   ";
  l2 = csv() ? pattern() : OWPadRight(label(), 25) + " ";
  l3 = OWPadRight(pattern(), 25) + " ";
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* exp = TEExperiment[e];
    // Experiments without data flow definitions get neither a group nor separating blanks, and are
    // left out of the counts for the rule.
    if (exp->nrOfDataFlowDefs < 1) continue;
    const std::string unit = unitOf(F().dataRate[e]);
    ++experiments;
    flows += exp->nrOfDataFlowDefs;
    if (!csv()) {
      // A flow cell is 25 characters and a blank, so two flows give a group of 52, with ">"
      // falling on the blank after the last flow name. The two blanks after it make up the gap
      // before the next experiment.
      l1 += OWGroupStart(exp->label, 26 * exp->nrOfDataFlowDefs) + ">  ";
      l2 += "   ";
      l3 += "   ";
    }
    for (int f = 0; f < exp->nrOfDataFlowDefs; ++f) {
      const std::string flow = exp->dataFlowDefs[f]->description->label;
      if (csv()) {
        // CSV has no group line, so the experiment's label is put in front of the flow name to
        // tell equal flow names apart.
        l1 += "," + std::string(exp->label) + "_" + flow;
        l2 += "," + unit;
      } else {
        l2 += OWRight(flow, 25) + " ";
        l3 += OWRight(unit, 25) + " ";
      }
    }
  }
  if (csv()) {
    emit(file, {l1, l2}, 0);
  } else {
    emit(file, {l1, l2, l3}, static_cast<size_t>(25 * flows + 26 + 3 * experiments));
  }
}

// A table of one 16-character column per item: line 1 and line 2 texts.
void tableHeader(FILE* file, const std::vector<std::pair<std::string, std::string>>& columns, bool firstLineBlank) {
  std::string l1 = csv() ? label() : OWLeft(label(), T()) + "   ";
  std::string l2 = csv() ? pattern() : OWLeft(pattern(), T()) + "   ";
  for (const auto& column : columns) {
    if (csv()) {
      if (!firstLineBlank) l1 += "," + column.first;
      l2 += "," + column.second;
    } else {
      l1 += firstLineBlank ? std::string(16, ' ') : " " + OWRight(column.first, 15);
      l2 += " " + OWRight(column.second, 15);
    }
  }
  // This equals the length of the text lines: with a time column of 12 and four columns, 12 + 3 +
  // 64 = 79 dashes.
  emit(file, {l1, l2}, static_cast<size_t>(T() + 3 + 16 * static_cast<int>(columns.size())));
}

void modesHeader(FILE* file) {
  std::vector<std::pair<std::string, std::string>> columns;
  // The experiment names go on the second line, beside the time pattern; the first line stays
  // blank above them.
  for (int e = 0; e < TENrOfExperiments; ++e) columns.emplace_back("", TEExperiment[e]->label);
  tableHeader(file, columns, true);
}

void moduleStatesHeader(FILE* file) {
  std::vector<std::pair<std::string, std::string>> columns;
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int m = 0; m < TEExperiment[e]->nrOfModules; ++m)
      columns.emplace_back(TEExperiment[e]->label, TEExperiment[e]->modules[m]->label);
  tableHeader(file, columns, false);
}

void stateParamsHeader(FILE* file) {
  std::vector<std::pair<std::string, std::string>> columns;
  for (int p = 0; p < TENrOfStateParams; ++p)
    columns.emplace_back(TEStateParam[p]->experimentName, TEStateParam[p]->parameterName);
  tableHeader(file, columns, false);
}

void mtlHeader(FILE* file) {
  const bool redundancy = CRGetYRKBooleanSetting(MTL_USES_REDUNDANCY) != 0;
  std::string l1, l2;
  if (csv()) {
    l1 = label() + ",Allocated,Timeline" + (redundancy ? ",Total,Redundant" : "");
    l2 = pattern() + ",MTL cmds,MTL cmds" + (redundancy ? ",MTL cmds,MTL cmds" : "");
    for (int e = 0; e < TENrOfExperiments; ++e)
      l1 += "," + std::string(TEExperiment[e]->label) + "," + TEExperiment[e]->label, l2 += ",Total,Period";
    emit(file, {l1, l2}, 0);
    return;
  }
  // The fixed texts are 21 characters, and 24 more with redundancy, on both lines. The rule below
  // counts on these numbers, so a change to a text has to be made in all three places.
  l1 = OWLeft(label(), T()) + "   " + " Allocated   Timeline" + (redundancy ? "        Total  Redundant" : "");
  l2 = OWLeft(pattern(), T()) + "   " + "  MTL cmds   MTL cmds" + (redundancy ? "     MTL cmds   MTL cmds" : "");
  for (int e = 0; e < TENrOfExperiments; ++e) {
    l1 += "     |" + OWLeft(TEExperiment[e]->label, 18) + "|";
    l2 += "     |" + OWLeft("Total", 9) + OWLeft("Period", 9) + "|";
  }
  // Each experiment takes 25 characters: five blanks, two bars and 18 between them. With a time
  // column of 12, redundancy and two experiments, the rule is 12 + 3 + 21 + 24 + 50 = 110.
  emit(file, {l1, l2}, static_cast<size_t>(T() + 3 + 21 + (redundancy ? 24 : 0) + 25 * TENrOfExperiments));
}

void busTrafficHeader(FILE* file) {
  std::string l1, l2;
  if (csv()) {
    l1 = label() + ",Total";
    l2 = pattern() + "," + unitOf(F().busRateTotal);
    for (int b = 0; b < TENrOfDataBuses; ++b) l1 += "," + std::string(TEDataBus[b]->label), l2 += "," + unitOf(F().busRate[b]);
    emit(file, {l1, l2}, 0);
    return;
  }
  const int B = std::max(10, F().busRateTotal->width);
  l1 = OWLeft(label(), T()) + "   " + OWRight("Total", B);
  l2 = OWLeft(pattern(), T()) + "   " + OWUnitCell(unitOf(F().busRateTotal), B);
  for (int b = 0; b < TENrOfDataBuses; ++b) {
    const int width = std::max(12, F().busRate[b]->width);
    l1 += " " + OWRight(TEDataBus[b]->label, width);
    l2 += " " + OWUnitCell(unitOf(F().busRate[b]), width);
  }
  emit(file, {l1, l2}, l1.size());
}

void transfersHeader(FILE* file) {
  const bool acquisition = CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) != 0;
  const std::string unit = unitOf(F().memoryTotal);
  if (csv()) {
    emit(file,
         {label() + ",,,,Data Volume" + (acquisition ? ",Acquisition,Acquisition" : ""),
          pattern() + ",Mass Memory,Source Store,Target Store" + paren(unit) + (acquisition ? ",Start Time,End Time" : "")},
         0);
    return;
  }
  const int V = std::max(12, F().memoryTotal->width);
  std::string l1 = OWLeft(label(), T()) + "   " + OWRight("", 12) + " " + OWRight("", 15) + " " + OWRight("", 15) + "   " +
                   OWRight("Data Volume", V);
  std::string l2 = OWLeft(pattern(), T()) + "   " + OWRight("Mass Memory", 12) + " " + OWRight("Source Store", 15) + " " +
                   OWRight("Target Store", 15) + "   " + OWUnitCell(unit, V);
  if (acquisition) {
    // These two columns hold times, so they are as wide as the time column.
    l1 += "   " + OWRight("Acquisition", T()) + "   " + OWRight("Acquisition", T());
    l2 += "   " + OWRight("Start Time", T()) + "   " + OWRight("End Time", T());
  }
  emit(file, {l1, l2}, l1.size());
}

void fillRateHeader(FILE* file) {
  std::string l1 = csv() ? label() : OWLeft(label(), T()) + "  ";
  std::string l2 = csv() ? "" : OWLeft("", T()) + "  ";
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* exp = TEExperiment[e];
    // Only mass memories with at least one data store get columns, so a group is never opened over
    // nothing.
    if (OWKindOf(e) != OW_MASS_MEMORY || exp->nrOfDataStores < 1) continue;
    int span = 0;
    for (int s = 0; s < exp->nrOfDataStores; ++s) {
      const std::string store = exp->dataStores[s]->description->label;
      if (csv()) {
        l1 += "," + std::string(exp->label);
        l2 += "," + store;
        continue;
      }
      // The width includes the brackets, hence the K - 2 for the label. Stores of 12 and 14 give a
      // span of 26, and the experiment's label is centred in 24 between its own brackets.
      const int K = OWFillRateColumnWidth(e, s);
      span += K;
      l2 += "<" + OWCentre(store, K - 2) + ">";
    }
    if (!csv()) l1 += "<" + OWCentre(exp->label, span - 2) + ">";
  }
  // The lines go out directly and not through emit, so this header has no rule of dashes in either
  // form.
  OWPutLine(file, l1);
  OWPutLine(file, l2);
}

void resourcesReportHeader(FILE* file) {
  // With no report columns defined nothing is written, not even the time column.
  if (CRNrOfResourcesReportDef < 1) return;
  std::string l1 = csv() ? label() : OWLeft(label(), T());
  std::string l2 = csv() ? pattern() : OWLeft(pattern(), T());
  for (int i = 0; i < CRNrOfResourcesReportDef; ++i) {
    const CRResourceReportDef_t* item = CRResourceReportList[i];
    const std::string unit = OWResourceReportUnit(item->parameter);
    if (csv()) {
      l1 += "," + std::string(item->columnName);
      l2 += "," + unit;
    } else {
      // OWPadLeft does not cut, so a column name over 25 characters stays whole and pushes the
      // cells after it to the right.
      l1 += " " + OWPadLeft(item->columnName, 25);
      l2 += " " + OWPadLeft(unit, 25);
    }
  }
  emit(file, {l1, l2}, static_cast<size_t>(T() + 26 * CRNrOfResourcesReportDef));
}

}  // namespace

// The experiment's number format is shared by its stores, but each store may be widened by its own
// label and two brackets: with a format of 10, a 12-letter label gives 14 and a 5-letter one 10.
int OWFillRateColumnWidth(int experiment, int store) {
  const int labelWidth = static_cast<int>(std::string(TEExperiment[experiment]->dataStores[store]->description->label).size()) + 2;
  const int width = OWRunFormats().fillRate[experiment]->width;
  return width >= labelWidth ? width : labelWidth;
}

// Integrated power is in Wh whatever the power format says. A parameter that is not one of the
// four power ones gets the data rate unit.
std::string OWResourceReportUnit(int parameter) {
  switch (parameter) {
    case CR_REPORT_POWER_AVAILABLE:
    case CR_REPORT_POWER_TOTAL: return OWRunFormats().powerTotal->unit;
    case CR_REPORT_POWER_TOTAL_INT:
    case CR_REPORT_POWER_AVAILABLE_INT: return "Wh";
    default: return OWRunFormats().dataRateTotal->unit;
  }
}

// A report number with no case here gets no header and leaves the file untouched.
void OWWriteColumnHeader(int report, FILE* file) {
  switch (report) {
    case OW_POWER_AVG:
    case OW_POWER_PEAK:
    case OW_POWER_LOW: powerHeader(file); break;
    case OW_DATA_RATE_AVG: dataRateHeader(file, true); break;
    case OW_DATA_RATE_PEAK:
    case OW_DATA_RATE_LOW: dataRateHeader(file, false); break;
    case OW_DATA_FLOWS: dataFlowsHeader(file); break;
    case OW_MODES: modesHeader(file); break;
    case OW_MODULE_STATES: moduleStatesHeader(file); break;
    case OW_STATE_PARAMS: stateParamsHeader(file); break;
    case OW_MTL_RESOURCES: mtlHeader(file); break;
    case OW_BUS_TRAFFIC: busTrafficHeader(file); break;
    case OW_DS_TRANSFERS: transfersHeader(file); break;
    case OW_DS_LATENCY: OWWriteLatencyHeader(file); break;
    case OW_DS_FILLRATE: fillRateHeader(file); break;
    case OW_RESOURCES_REPORT: resourcesReportHeader(file); break;
    default: break;
  }
}
