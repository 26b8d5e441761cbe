// Number formats, the time column and the cell helpers of the column reports.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"

#include <cmath>
#include <cstdio>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// OWPrepareColumns fills this file-level state: the number formats, the time column's texts and
// width, and the flags for optional columns. The getters then hand it to the report writers, so it
// has to run before they ask for the time column, whose width is 0 until then. OWRunFormats alone
// can rebuild its part on demand. The remaining functions are string helpers that pad or cut
// cells, and those that turn values and step times into text.
OWFormats formats;
int timeWidth = 0;
const char* timeLabel = "Elapsed time";
const char* timePattern = "ddd_hh:mm:ss";
bool massMemory = false;
bool availableResources = false;

YRKTimeFormat_t timeFormat() { return static_cast<YRKTimeFormat_t>(OWGetTimeFormat()); }

void chooseTimeColumn() {
  char text[88];
  const int format = OWGetTimeFormat();
  if (OWGetTimeType() == 1) {
    timeLabel = "Elapsed time";
    timePattern = format == 0 || format == 1 ? "sddd_hh:mm:ss" : "ddd_hh:mm:ss";
    YRKFormatTimeValue(timeFormat(), 1, 0, text, 0);
  } else {
    timeLabel = "Current time";
    timePattern = format == 0 ? "yy.dddThh:mm:ssZ" : format == 1 ? "yyyy.doyThh:mm:ssZ" : "dd-mmm-yyyy_hh:mm:ss";
    YRKFormatDateValue(timeFormat(), 1, 0, text, 0);
  }
  // The width is measured on a zero time written in the same format as OWStepTimeText uses, so the
  // header follows the chosen format without a table of widths.
  timeWidth = static_cast<int>(std::string(text).size());
}

void chooseFormats() {
  // The arrays are filled with push_back, so they have to be emptied first; otherwise a second
  // call would append behind the old entries and an index would still find the old formats.
  formats = OWFormats{};
  formats.powerTotal = CRGetOutputFormat(CR_OUTPUT_POWER, CR_LEVEL_TOTAL, nullptr, nullptr);
  formats.powerEnergy = formats.powerTotal;
  formats.dataRateTotal = CRGetOutputFormat(CR_OUTPUT_DATA_RATE, CR_LEVEL_TOTAL, nullptr, nullptr);
  formats.memoryTotal = CRGetOutputFormat(CR_OUTPUT_MEMORY, CR_LEVEL_TOTAL, nullptr, nullptr);
  formats.busRateTotal = CRGetOutputFormat(CR_OUTPUT_BUS_RATE, CR_LEVEL_TOTAL, nullptr, nullptr);
  // One entry is added to each array per experiment, in table order, so the experiment's index
  // also finds its format.
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const char* label = TEExperiment[e]->label;
    formats.power.push_back(CRGetOutputFormat(CR_OUTPUT_POWER, CR_LEVEL_EXPERIMENT, label, nullptr));
    formats.dataRate.push_back(CRGetOutputFormat(CR_OUTPUT_DATA_RATE, CR_LEVEL_EXPERIMENT, label, nullptr));
    formats.memory.push_back(CRGetOutputFormat(CR_OUTPUT_MEMORY, CR_LEVEL_EXPERIMENT, label, nullptr));
    formats.fillRate.push_back(CRGetOutputFormat(CR_OUTPUT_DS_FILLRATE, CR_LEVEL_EXPERIMENT, label, nullptr));
  }
  for (int b = 0; b < TENrOfDataBuses; ++b)
    formats.busRate.push_back(CRGetOutputFormat(CR_OUTPUT_BUS_RATE, CR_LEVEL_BUS, nullptr, TEDataBus[b]->label));
}

}  // namespace

void OWPrepareColumns() {
  availableResources = CRGetYRKBooleanSetting(OUTPUT_AVAIL_RESOURCES) != 0;
  chooseFormats();
  chooseTimeColumn();
  // Reset first, so that a mass memory from an earlier run does not linger. One such experiment is
  // enough to set the flag.
  massMemory = false;
  for (int e = 0; e < TENrOfExperiments; ++e)
    if (OWKindOf(e) == OW_MASS_MEMORY) massMemory = true;
}

// This leaves powerTotal null and the arrays empty, so the next OWRunFormats call looks everything
// up again.
void OWReleaseColumns() { formats = OWFormats{}; }

// The formats follow the executor's tables: an executor set up again after
// the output writer gets its formats looked up anew rather than read past
// the end of the arrays.
const OWFormats& OWRunFormats() {
  // The null test covers the time before the first lookup and after a release. The sizes show a
  // changed table: with three formats stored and four experiments, all of them are looked up
  // again.
  if (formats.powerTotal == nullptr || formats.power.size() != static_cast<size_t>(TENrOfExperiments) ||
      formats.busRate.size() != static_cast<size_t>(TENrOfDataBuses))
    chooseFormats();
  return formats;
}
int OWTimeColumnWidth() { return timeWidth; }
const char* OWTimeColumnLabel() { return timeLabel; }
const char* OWTimeColumnPattern() { return timePattern; }
bool OWMassMemoryDefined() { return massMemory; }
bool OWOutputAvailableResources() { return availableResources; }

bool OWBatteryShown() {
  // The hooks are tested for null before they are called, and && stops at the first test that
  // fails, so the battery is asked about only when a power model is available.
  return yrkng_PowerModel_isAvailable != nullptr && yrkng_PowerModel_hasBattery != nullptr &&
         yrkng_PowerModel_isAvailable() == 1 && yrkng_PowerModel_hasBattery() == 1;
}

OWExperimentKind OWKindOf(int experiment) {
  const DRExperiment_t* description = TEExperiment[experiment]->description;
  // An experiment without a description counts as having no data flow and so as ordinary.
  const int flow = description != nullptr ? description->dataflow : DR_DATAFLOW_NONE;
  if (flow == DR_DATAFLOW_FROM || flow == DR_DATAFLOW_FROM_DS || flow == DR_DATAFLOW_FROM_FTS) return OW_DOWNLINK;
  if (flow == DR_DATAFLOW_MASS_MEMORY) return OW_MASS_MEMORY;
  return OW_ORDINARY;
}

// The result is exactly `width` characters, cut or filled with blanks on the right; a negative
// width counts as zero.
std::string OWLeft(const std::string& text, int width) {
  std::string cell = text.substr(0, static_cast<size_t>(width < 0 ? 0 : width));
  cell.resize(static_cast<size_t>(width < 0 ? 0 : width), ' ');
  return cell;
}

std::string OWRight(const std::string& text, int width) {
  // Cutting keeps the start of the text: "Download" at width 7 becomes "Downloa".
  return OWPadLeft(text.substr(0, static_cast<size_t>(width < 0 ? 0 : width)), width);
}

std::string OWPadLeft(const std::string& text, int width) {
  const size_t w = static_cast<size_t>(width < 0 ? 0 : width);
  // Text that is already wide enough is returned whole, so the result can be longer than `width`.
  return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

std::string OWPadRight(const std::string& text, int width) {
  std::string cell = text;
  if (static_cast<int>(cell.size()) < width) cell.resize(static_cast<size_t>(width), ' ');
  return cell;
}

std::string OWCentre(const std::string& text, int width) {
  const std::string cut = text.substr(0, static_cast<size_t>(width < 0 ? 0 : width));
  // Both halves are rounded down separately: five characters in a width of 10 get 5 - 2 = 3 blanks
  // before and 2 after.
  const int before = width / 2 - static_cast<int>(cut.size()) / 2;
  return OWPadRight(std::string(static_cast<size_t>(before > 0 ? before : 0), ' ') + cut, width);
}

std::string OWPair(const std::string& first, int firstWidth, const std::string& second, int secondWidth) {
  return OWRight(first, firstWidth) + " " + OWRight(second, secondWidth);
}

std::string OWUnitCell(const std::string& unit, int width) {
  // Room for both parentheses is kept before the unit is cut: "Mbits/s" at width 6 becomes
  // "(Mbit)".
  return OWRight("(" + unit.substr(0, static_cast<size_t>(width > 2 ? width - 2 : 0)) + ")", width);
}

std::string OWGroupStart(const std::string& label, int width) {
  // The text is filled with dots up to `width`, so "Total" at 10 becomes "<Total....". The caller
  // adds the closing bracket, which is not part of the width.
  std::string group = "<" + label.substr(0, static_cast<size_t>(width > 1 ? width - 1 : 0));
  if (static_cast<int>(group.size()) < width) group.resize(static_cast<size_t>(width), '.');
  return group;
}

std::string OWNumberText(double value, const CROutputFormat_t* format) {
  double scaled = value * format->factor;
  // Tiny remainders of a calculation are written as plain zero, which also drops the sign of a
  // negative zero.
  if (std::fabs(scaled) < 1e-20) scaled = 0;
  // CSV cells ask for width 0, as they need no alignment.
  return OWFormatValue(scaled, format->formatType, OWGetUseCSVFormat() != 0 ? 0 : format->width, format->accuracy);
}

std::string OWStepTimeText(double relativeTime) {
  char text[88];
  const double shifted = relativeTime + OWGetReferenceTime();
  if (OWGetTimeType() == 1) {
    YRKFormatTimeValue(timeFormat(), 1, 0, text, shifted);
  } else {
    // Only the current-time form adds the reference date; the elapsed form shows the step time
    // plus the reference time, so 30 with a reference of 100 is formatted as 130.
    YRKFormatDateValue(timeFormat(), 1, 0, text, shifted + OWGetReferenceDate());
  }
  return text;
}

void OWPutLine(FILE* file, const std::string& line) {
  std::fputs(line.c_str(), file);
  std::fputs(OWNewLine(), file);
}
