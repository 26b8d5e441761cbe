#include "YRK/YRKNG/src/Core/PowerModelMgr.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/Core/PowerModel_Default.h"
#include "YRK/YRKNG/src/Core/PowerModel_Simplified.h"
#include "YRK/YRKNG/src/Core/PowerModel_VOXA.h"

namespace yrkng {

PowerModelMgr::~PowerModelMgr() {
  for (IPowerModel* model : models_) delete model;
}

void PowerModelMgr::registerPowerModel(IPowerModel* model) {
  if (model) models_.push_back(model);
}

void PowerModelMgr::installHooks() {
  yrkng_PowerModel_init = YRKNG_PowerModel_init;
  yrkng_PowerModel_addExperimentPowerLoad = YRKNG_PowerModel_addExperimentPowerLoad;
  yrkng_PowerModel_update = YRKNG_PowerModel_update;
  yrkng_PowerModel_isAvailable = YRKNG_PowerModel_isAvailable;
  yrkng_PowerModel_hasBattery = YRKNG_PowerModel_hasBattery;
  yrkng_PowerModel_getBatteryDoD = YRKNG_PowerModel_getBatteryDoD;
}

int PowerModelMgr::YRKNG_PowerModel_init() {
  // The executor initialises the model at every run start. After the
  // teardown between two runs the manager is new and empty: the configured
  // model is registered here, before the initialisation, or the run would
  // go without a battery.
  PowerModelFactory::ensurePowerModel();
  Instance()->init();
  return 1;
}

void PowerModelMgr::YRKNG_PowerModel_addExperimentPowerLoad(TEValue3_t* total, TEValue3_t* load) {
  Instance()->addExperimentPowerLoad(total, load);
}

int PowerModelMgr::YRKNG_PowerModel_update(double stepLength, TEValue3_t* total, double* power, YRKBool_t* overdraw,
                                           YRKBool_t* batteryOverdraw, YRKBool_t* dodSoftLimit,
                                           YRKBool_t* dodHardLimit) {
  YRKBool_t* flags[] = {overdraw, batteryOverdraw, dodSoftLimit, dodHardLimit};
  bool raised[4];
  for (int i = 0; i < 4; ++i) raised[i] = *flags[i] == 1;
  Instance()->update(stepLength, total, power, &raised[0], &raised[1], &raised[2], &raised[3]);
  for (int i = 0; i < 4; ++i) *flags[i] = raised[i] ? 1 : 0;
  return 1;
}

int PowerModelMgr::YRKNG_PowerModel_isAvailable() { return Instance()->isAvailable() ? 1 : 0; }

int PowerModelMgr::YRKNG_PowerModel_hasBattery() { return Instance()->hasBattery() ? 1 : 0; }

double PowerModelMgr::YRKNG_PowerModel_getBatteryDoD() { return Instance()->getBatteryDoD(); }

void PowerModelMgr::init() {
  for (IPowerModel* model : models_) model->initPowerModel();
}

void PowerModelMgr::addExperimentPowerLoad(TEValue3_t* total, TEValue3_t* load) {
  for (IPowerModel* model : models_) model->addExperimentPowerLoad(total, load);
}

void PowerModelMgr::update(double stepLength, TEValue3_t* total, double* power, bool* overdraw,
                           bool* batteryOverdraw, bool* dodSoftLimit, bool* dodHardLimit) {
  for (IPowerModel* model : models_)
    model->updatePowerModel(stepLength, total, power, overdraw, batteryOverdraw, dodSoftLimit, dodHardLimit);
}

bool PowerModelMgr::isAvailable() const { return first() && first()->isPowerModelAvailable(); }

bool PowerModelMgr::hasBattery() const { return first() && first()->hasBattery(); }

double PowerModelMgr::getBatteryDoD() const { return first() ? first()->getBatteryDoD() : 0.0; }

void PowerModelMgr::setSolarPanelSSA(bool enabled, double angle, double flux) {
  if (first()) first()->setPowerModelSolarPanelSSA(enabled, angle, flux);
}

double PowerModelMgr::getSolarPanelsPower() const { return first() ? first()->getSolarPanelsPower() : 0.0; }

double PowerModelMgr::getSolarPanelsAvailablePower() const {
  return first() ? first()->getSolarPanelsAvailablePower() : 0.0;
}

double PowerModelMgr::getSolarPanelsAngle() const { return first() ? first()->getSolarPanelsAngle() : 0.0; }

double PowerModelMgr::getSolarPanelsFlux() const { return first() ? first()->getSolarPanelsFlux() : 0.0; }

double PowerModelMgr::getSolarPanelsArea() const { return first() ? first()->getSolarPanelsArea() : 0.0; }

void PowerModelFactory::registerPowerModels() {
  IPowerModel* model = nullptr;
  switch (CRPowerAlgorithm) {
    case CR_POWER_VOXA_MODEL:
      model = new PowerModel_VOXA();
      break;
    case CR_POWER_ZORIX_SIMPLIFIED_MODEL:
      model = new PowerModel_Simplified();
      break;
    default:
      model = new PowerModel_Default();
      break;
  }
  PowerModelMgr::Instance()->registerPowerModel(model);
}

void PowerModelFactory::ensurePowerModel() {
  if (!PowerModelMgr::Instance()->hasPowerModel()) registerPowerModels();
}

}  // namespace yrkng
