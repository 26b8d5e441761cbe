// The resource lines of a step: power, resources report, data rates, data
// flows, bus traffic, data-store transfers and fill rates.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWResourceLines.h"

#include <algorithm>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

bool useCsv() { return OWGetUseCSVFormat() != 0; }
const OWFormats& F() { return OWRunFormats(); }

// A cell: ",number" in CSV, else the separator and the number right-aligned
// in the width (never cut).
std::string cell(const char* separator, const std::string& number, int width) {
  return useCsv() ? "," + number : separator + OWPadLeft(number, width);
}

// Two numbers: ",a,b" in CSV, else joined by a blank in one cell.
std::string pairCell(const char* separator, const std::string& first, const std::string& second, int width) {
  return useCsv() ? "," + first + "," + second : separator + OWPadLeft(first + " " + second, width);
}

double value(const TEResources_t& resources, int member) { return resources.value[member]; }

// Depth of discharge is a percentage: it is shown with the power format's
// layout but never multiplied by its factor.
std::string depthOfDischarge() {
  CROutputFormat_t percent = *F().powerTotal;
  percent.factor = 1.0;
  return OWNumberText(yrkng_PowerModel_getBatteryDoD != nullptr ? yrkng_PowerModel_getBatteryDoD() : 0.0, &percent);
}

std::string timeText(double relativeTime) {
  char text[88];
  const auto format = static_cast<YRKTimeFormat_t>(OWGetTimeFormat());
  if (OWGetTimeType() == 1) {
    YRKFormatTimeValue(format, 1, 0, text, relativeTime);
  } else {
    YRKFormatDateValue(format, 1, 0, text, relativeTime);
  }
  return text;
}

// An acquisition time of a transfer; without times, time 0 unshifted.
std::string acquisitionTime(bool hasTimes, double time) {
  if (!hasTimes) return timeText(0);
  const double shifted = time + OWGetReferenceTime();
  return timeText(OWGetTimeType() == 1 ? shifted : shifted + OWGetReferenceDate());
}

}  // namespace

void OWPrintPowerData(FILE* file, const char* timeText, OWResFileType_t type) {
  const int W = std::max(10, F().powerTotal->width);
  std::string line = timeText;
  if (OWOutputAvailableResources()) line += cell("   ", OWNumberText(TEAvailablePower, F().powerTotal), W);
  if (OWBatteryShown()) line += cell("   ", depthOfDischarge(), W);
  line += cell("   ", OWNumberText(value(TETotalResources, TE_RES_AVG_POWER + type), F().powerTotal), W);
  for (int e = 0; e < TENrOfExperiments; ++e)
    line += cell(" ", OWNumberText(value(TEExperiment[e]->resources, TE_RES_AVG_POWER + type), F().power[e]),
                 std::max(15, F().power[e]->width));
  OWPutLine(file, line);
}

void OWPrintResourcesReport(FILE* file, const char* timeText) {
  if (TEReportResources.count < 1) return;
  std::string line = timeText;
  for (int i = 0; i < TEReportResources.count; ++i) {
    const TEReportRecord_t& item = TEReportResources.reports[i];
    int decimals = 2;
    if (item.definition != nullptr) {
      const int kind = item.definition->parameter;
      const bool power = kind == CR_REPORT_POWER_AVAILABLE || kind == CR_REPORT_POWER_TOTAL ||
                         kind == CR_REPORT_POWER_TOTAL_INT || kind == CR_REPORT_POWER_AVAILABLE_INT;
      decimals = (power ? F().powerTotal : F().dataRateTotal)->accuracy;
    }
    char text[400];
    std::snprintf(text, sizeof text, useCsv() ? ",%.*lf" : " %25.*lf", decimals, item.value);
    line += text;
  }
  OWPutLine(file, line);
}

void OWPrintDataRateData(FILE* file, const char* timeText, OWResFileType_t type) {
  const bool average = type == OW_RES_AVERAGE;
  const int R = F().dataRateTotal->width;
  const int M = F().memoryTotal->width;
  const int A = std::max(10, 2 * R + 1);
  std::string line = timeText;
  if (average && OWOutputAvailableResources()) line += cell("   ", OWNumberText(TEAvailableDownlink, F().dataRateTotal), A);
  if (!OWMassMemoryDefined()) {
    const TEResources_t& total = TETotalResources;
    line += pairCell("   ", OWNumberText(value(total, TE_RES_AVG_UPLOAD + type), F().dataRateTotal),
                     OWNumberText(value(total, TE_RES_AVG_DOWNLOAD + type), F().dataRateTotal), A);
    if (average) {
      line += cell(" ", OWNumberText(value(total, TE_RES_MEMORY), F().memoryTotal), M);
      line += cell(" ", OWNumberText(value(total, TE_RES_ACCUMULATED), F().memoryTotal), M);
    }
  }
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* exp = TEExperiment[e];
    const CROutputFormat_t* rate = F().dataRate[e];
    const CROutputFormat_t* memory = F().memory[e];
    const int r = rate->width;
    const int m = memory->width;
    switch (OWKindOf(e)) {
      case OW_DOWNLINK:
        if (average) {
          line += pairCell("   ", OWNumberText(value(exp->resources, TE_RES_AVG_UPLOAD), rate),
                           OWNumberText(value(exp->resources, TE_RES_ACCUMULATED), memory), std::max(12, r + m + 1));
        } else {
          line += cell("   ", OWNumberText(value(exp->resources, TE_RES_AVG_UPLOAD + type), rate), std::max(12, r));
        }
        break;
      case OW_ORDINARY:
        line += pairCell("   ", OWNumberText(value(exp->resources, TE_RES_AVG_UPLOAD + type), rate),
                         OWNumberText(value(exp->resources, TE_RES_AVG_DOWNLOAD + type), rate), std::max(15, 2 * r + 1));
        if (average) {
          line += cell(" ", OWNumberText(value(exp->resources, TE_RES_MEMORY), memory), m);
          line += cell(" ", OWNumberText(value(exp->resources, TE_RES_ACCUMULATED), memory), m);
        }
        break;
      case OW_MASS_MEMORY:
        if (!average) break;
        line += pairCell("   ", OWNumberText(value(exp->resources, TE_RES_MEMORY), memory),
                         OWNumberText(value(exp->resources, TE_RES_ACCUMULATED), memory), std::max(12, 2 * m + 1));
        for (int s = 0; s < exp->nrOfDataStores; ++s) {
          const TEResources_t& store = exp->dataStores[s]->resources;
          line += pairCell("   ", OWNumberText(value(store, TE_RES_MEMORY), memory),
                           OWNumberText(value(store, TE_RES_ACCUMULATED), memory), std::max(12, 2 * m + 1));
        }
        break;
    }
  }
  OWPutLine(file, line);
}

void OWPrintDataFlows(FILE* file, const char* timeText) {
  std::string line = useCsv() ? std::string(timeText) : OWPadRight(timeText, 25) + " ";
  for (int e = 0; e < TENrOfExperiments; ++e) {
    const TEExperiment_t* exp = TEExperiment[e];
    if (exp->nrOfDataFlowDefs < 1) continue;
    if (!useCsv()) line += "   ";
    for (int f = 0; f < exp->nrOfDataFlowDefs; ++f) {
      const TEDataFlowDef_t* flow = exp->dataFlowDefs[f];
      char text[400];
      if (flow->rate != 0) {
        std::snprintf(text, sizeof text, useCsv() ? ",%.2lf" : "%25.2lf ", flow->rate * F().dataRate[e]->factor);
      } else {
        std::snprintf(text, sizeof text, useCsv() ? ",%.2s" : "%25.25s ", "-");
      }
      line += text;
    }
  }
  OWPutLine(file, line);
}

void OWPrintBusTraffic(FILE* file, const char* timeText) {
  std::string line = timeText;
  line += cell("   ", OWNumberText(TETotalDataBusRate, F().busRateTotal), std::max(10, F().busRateTotal->width));
  for (int b = 0; b < TENrOfDataBuses; ++b)
    line += cell(" ", OWNumberText(TEDataBus[b]->rate, F().busRate[b]), std::max(12, F().busRate[b]->width));
  OWPutLine(file, line);
}

void OWPrintTransfers(FILE* file, const char* timeText) {
  const bool acquisition = CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) != 0;
  for (int i = 0; i < TENrOfDataTransfers; ++i) {
    const TEDataTransfer_t* transfer = TEDataTransfer[i];
    const std::string volume = OWNumberText(transfer->volume, F().memoryTotal);
    std::string line = timeText;
    if (useCsv()) {
      line += "," + std::string(transfer->experiment) + "," + transfer->sourceStore + "," + transfer->targetStore + "," + volume;
    } else {
      line += "   " + OWRight(transfer->experiment, 12) + " " + OWRight(transfer->sourceStore, 15) + " " +
              OWRight(transfer->targetStore, 15) + "   " + OWPadLeft(volume, std::max(12, F().memoryTotal->width));
    }
    if (acquisition) {
      const std::string start = acquisitionTime(transfer->hasTimes != 0, transfer->startTime);
      const std::string end = acquisitionTime(transfer->hasTimes != 0, transfer->endTime);
      line += useCsv() ? "," + start + "," + end : "   " + start + "   " + end;
    }
    OWPutLine(file, line);
  }
}

void OWPrintFillRates(FILE* file) {
  for (int c = 0; c < TENrOfDataStoreChanges; ++c) {
    const TEDataStoreChange_t* change = TEDataStoreChange[c];
    std::string line = OWStepTimeText(change->time);
    int index = 0;
    for (int e = 0; e < TENrOfExperiments; ++e) {
      if (OWKindOf(e) != OW_MASS_MEMORY) continue;
      for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s, ++index) {
        const double fill = index < change->nrOfValues ? change->values[index] : 0.0;
        line += cell("", OWNumberText(fill, F().fillRate[e]), OWFillRateColumnWidth(e, s));
      }
    }
    OWPutLine(file, line);
  }
}
