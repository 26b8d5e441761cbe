#include "interface/outputs/PtrPowerSubscriber.h"

#include <cmath>

#include <fmt/core.h>

#include "interface/session/AppConfiguration.h"

namespace sims {

namespace {

const char* blockTypeName(int type) {
  static const char* const kNames[] = {"UNDEFINED", "POINTING", "SLEW"};
  return type >= 0 && type <= 2 ? kNames[type] : "";
}

}  // namespace

PtrPowerSubscriber::PtrPowerSubscriber(AppConfiguration* configuration, const SolarArrayModelFactory& solarArrays,
                                       ReportHandler* handler)
    : ReportHelper("HIX", handler) {
  const sessionConfiguration_s session = configuration->getSessionConfig();
  timeStep_ = session.timeStep;
  solarArrays_ = requireSolarArrayModel(solarArrays, !session.outputFiles.powerOptimized);
}

void PtrPowerSubscriber::onSimulationStart(AbsTime startTime, AbsTime endTime) {
  blockStart_ = startTime;
  periodEnd_ = endTime.getSeconds();
}

void PtrPowerSubscriber::onSimulationTimestep(simulationTimestepData_s data) {
  if (!solarArrays_) return;
  const PointingBlock* block = data.attitudeData.block;
  if (!block_) {
    // Until a block is seen there is nothing to report.
    block_ = block;
    blockType_ = data.attitudeData.blockType;
  } else if (block != block_) {
    reportBlockPower(data.time);
    blockPtrEnergy_ = 0.0;
    blockCkEnergy_ = 0.0;
    block_ = block;
    blockType_ = data.attitudeData.blockType;
    blockStart_ = data.time;
  }

  double ptrPower = 0.0;
  if (data.powerValues) {
    ptrPower = data.powerValues->solarPanelsAvailablePower;
  } else {
    logError("Could not obtain Solar Array power at " + data.time.toString());
  }
  const double ckPower = solarArrays_->getGeneratedPower(data.time);
  // A step's power holds up to the next step, inside the period: the step at
  // the period's end adds nothing past it.
  const double interval = std::fmax(0.0, std::fmin(timeStep_, periodEnd_ - data.time.getSeconds()));
  blockPtrEnergy_ += ptrPower * interval;
  totalPtrEnergy_ += ptrPower * interval;
  blockCkEnergy_ += ckPower * interval;
  totalCkEnergy_ += ckPower * interval;
}

void PtrPowerSubscriber::onSimulationEnd(AbsTime endTime) {
  reportBlockPower(endTime);
  solarArrays_.reset();
}

void PtrPowerSubscriber::reportBlockPower(AbsTime endTime) {
  logInfo("TOTAL ENERGY for " + std::string(blockTypeName(blockType_)) + " block from " + blockStart_.toString() +
          " to " + endTime.toString());
  logInfo(fmt::format("Attitude from actual PTR: {:.3f} Wh ({:.3f} Wh)", blockPtrEnergy_ / 3600.0,
                      totalPtrEnergy_ / 3600.0));
  logInfo(
      fmt::format("Attitude from loaded CK: {:.3f} Wh ({:.3f} Wh)", blockCkEnergy_ / 3600.0, totalCkEnergy_ / 3600.0));
  if (blockCkEnergy_ - blockPtrEnergy_ > 1.0) {
    logWarn("The provided pointing is generating less power than the loaded attitude from the CK ");
  }
}

}  // namespace sims
