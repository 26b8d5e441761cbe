#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"

// What the set-up fixes for the column reports of a run: the number formats,
// the time column, the kind of each experiment, and the text helpers the
// headers and the lines share so that their cells line up.

// The number formats of the run (records of the configuration reader).
struct OWFormats {
  const CROutputFormat_t* powerTotal = nullptr;
  const CROutputFormat_t* powerEnergy = nullptr;
  const CROutputFormat_t* dataRateTotal = nullptr;
  const CROutputFormat_t* memoryTotal = nullptr;
  const CROutputFormat_t* busRateTotal = nullptr;
  // One per executor experiment, in executor order.
  std::vector<const CROutputFormat_t*> power, dataRate, memory, fillRate;
  // One per data bus, in executor order.
  std::vector<const CROutputFormat_t*> busRate;
};

// Report indices (the configuration's output-file enumeration).
enum {
  OW_MODE_CHANGES = 0, OW_MS_CHANGES = 1, OW_ACTION_CHANGES = 2, OW_SP_CHANGES = 3,
  OW_POWER_AVG = 5, OW_POWER_PEAK = 6, OW_POWER_LOW = 7,
  OW_DATA_RATE_AVG = 9, OW_DATA_RATE_PEAK = 10, OW_DATA_RATE_LOW = 11, OW_DATA_FLOWS = 12,
  OW_CONFLICTS = 13, OW_MODES = 14, OW_MODULE_STATES = 15, OW_ACTIONS = 16, OW_STATE_PARAMS = 17,
  OW_TIMELINE = 18, OW_VERSIONS = 19, OW_MTL_RESOURCES = 20, OW_FINAL_STATES = 21,
  OW_OBS_SUMMARY = 22, OW_OBS_DETAILS = 23, OW_PTR_SUMMARY = 24, OW_PTR_DETAILS = 25,
  OW_BUS_TRAFFIC = 26, OW_DS_TRANSFERS = 27, OW_DS_LATENCY = 28, OW_PASSES = 29, OW_OVERFLOWS = 30,
  OW_RESOURCES_REPORT = 31, OW_DS_FILLRATE = 32
};

// Which value a power or data-rate line shows.
enum OWResFileType_t { OW_RES_AVERAGE = 0, OW_RES_PEAK = 1, OW_RES_LOW = 2 };

// Kinds of an experiment for the column reports.
enum OWExperimentKind { OW_ORDINARY, OW_DOWNLINK, OW_MASS_MEMORY };

// Set-up steps that fix the formats, the time column and the mass-memory
// flag; OWReleaseColumns frees them at cleanup.
void OWPrepareColumns();
void OWReleaseColumns();

const OWFormats& OWRunFormats();
int OWTimeColumnWidth();
const char* OWTimeColumnLabel();    // "Elapsed time" or "Current time"
const char* OWTimeColumnPattern();  // e.g. "ddd_hh:mm:ss"
bool OWMassMemoryDefined();
bool OWOutputAvailableResources();
bool OWBatteryShown();  // the power model is available and has a battery
OWExperimentKind OWKindOf(int experiment);

// Writes the column header of a report just opened (nothing for reports
// without one).
void OWWriteColumnHeader(int report, FILE* file);

// Width of a data-store column of the fill-rate report: the experiment's
// fill-rate width, at least the store label's length plus 2.
int OWFillRateColumnWidth(int experiment, int store);
// Unit of a resources-report item: the power unit, "Wh" for the integrated
// power items, else the data-rate unit.
std::string OWResourceReportUnit(int parameter);

// Text cells. `left`/`right` write a text aligned and cut to the width
// ("%-*.*s" / "%*.*s"); `padLeft` aligns without cutting, for numbers, which
// are always written whole.
std::string OWLeft(const std::string& text, int width);
std::string OWRight(const std::string& text, int width);
std::string OWPadLeft(const std::string& text, int width);
std::string OWPadRight(const std::string& text, int width);
// The text centred in `width` characters (cut to it): width/2 - length/2 blanks before.
std::string OWCentre(const std::string& text, int width);
// A pair of right-aligned texts joined by one blank.
std::string OWPair(const std::string& first, int firstWidth, const std::string& second, int secondWidth);
// "(unit)" with the unit cut to the width minus 2, right-aligned in the width.
std::string OWUnitCell(const std::string& unit, int width);
// "<label" filled with dots to `width` characters.
std::string OWGroupStart(const std::string& label, int width);

// The text of a number in a number format type (FP "%f", EXP "%e", EXP_CAP
// "%E", AUTO "%g", AUTO_CAP "%G"; another type gives an empty text), never cut.
std::string OWFormatValue(double value, int formatType, int width, int decimals);
// The number text of a value with its format: multiplied by the factor, 0
// below 1e-20 in magnitude, the format's width in text form and none in CSV.
std::string OWNumberText(double value, const CROutputFormat_t* format);

// The time text of a step: relative (plus the reference time) or a date,
// aligned, in the run's time format.
std::string OWStepTimeText(double relativeTime);

// Writes a line and the run's line end.
void OWPutLine(FILE* file, const std::string& line);
