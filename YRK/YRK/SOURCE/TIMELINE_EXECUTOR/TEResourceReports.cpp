#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// The resource reports of the configuration, updated once per step at the end
// of the total-resource check.

namespace {

const double kSecondsPerHour = 3600.0;

// The average power of the report's experiments; unknown experiments give nothing.
double reportPower(const TEReportRecord_t* report) {
  double power = 0.0;
  for (int i = 0; i < report->nrOfExperiments; ++i)
    if (report->experiments[i] != nullptr) power += report->experiments[i]->resources.value[TE_RES_AVG_POWER];
  return power;
}

void availablePower(TEReportRecord_t* report) { report->value = TEAvailablePower - reportPower(report); }

void totalPower(TEReportRecord_t* report) { report->value = reportPower(report); }

void totalEnergy(TEReportRecord_t* report) { report->value += reportPower(report) * TEBookingTime / kSecondsPerHour; }

void availableEnergy(TEReportRecord_t* report) {
  report->value += (TEAvailablePower - reportPower(report)) * TEBookingTime / kSecondsPerHour;
}

void (*const kRoutines[4])(TEReportRecord_t*) = {availablePower, totalPower, totalEnergy, availableEnergy};

}  // namespace

void TEinitReportResources(TEReportResources_t* reports) {
  reports->count = 0;
  reports->reports = nullptr;
  if (CRNrOfResourcesReportDef <= 0) return;
  reports->reports = static_cast<TEReportRecord_t*>(
      TE_ALLOCATE(sizeof(TEReportRecord_t) * static_cast<size_t>(CRNrOfResourcesReportDef)));
  if (reports->reports == nullptr) return;
  for (int i = 0; i < CRNrOfResourcesReportDef; ++i) {
    CRResourceReportDef_t* definition = CRResourceReportList[i];
    TEReportRecord_t& report = reports->reports[reports->count++];
    report = TEReportRecord_t{};
    report.definition = definition;
    if (definition->parameter >= 0 && definition->parameter < 4) report.update = kRoutines[definition->parameter];
    if (definition->nrOfExperiments <= 0) continue;
    report.experiments = static_cast<TEExperiment_t**>(
        TE_ALLOCATE(sizeof(TEExperiment_t*) * static_cast<size_t>(definition->nrOfExperiments)));
    if (report.experiments == nullptr) return;
    report.nrOfExperiments = definition->nrOfExperiments;
    for (int e = 0; e < definition->nrOfExperiments; ++e)
      report.experiments[e] = definition->experiment != nullptr && definition->experiment[e] != nullptr
                                  ? TEGetExpTEfromExpDR(definition->experiment[e])
                                  : nullptr;
  }
}

void TEUpdateResourcesReport() {
  for (int i = 0; i < TEReportResources.count; ++i) {
    TEReportRecord_t& report = TEReportResources.reports[i];
    if (report.update != nullptr) report.update(&report);
  }
}

void TEReportResourcesCleanUp(TEReportResources_t* reports) {
  for (int i = 0; i < reports->count; ++i) TEFreeMemory(reports->reports[i].experiments);
  TEFreeMemory(reports->reports);
  reports->reports = nullptr;
  reports->count = 0;
}
