#pragma once

#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"
#include "YRK/YRKNG/src/Core/IPowerModel.h"
#include "YRK/YRKNG/src/Core/Singleton.h"

namespace yrkng {

// Holds the configured power model (owned) and offers the six entry points
// that the core stores in the executor's power-model hooks. Every update goes
// to each registered model; questions are answered by the first one, and
// without a model by "not available, no battery, 0".
class PowerModelMgr : public Singleton<PowerModelMgr> {
public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::PowerModelMgr;

  PowerModelMgr() = default;
  ~PowerModelMgr() override;
  PowerModelMgr(const PowerModelMgr&) = delete;
  PowerModelMgr& operator=(const PowerModelMgr&) = delete;

  bool hasPowerModel() const { return !models_.empty(); }
  // Takes ownership; a null model is ignored.
  void registerPowerModel(IPowerModel* model);

  // Stores the six entry points below in the executor's power-model hooks
  // (the reset hook stays unset).
  static void installHooks();

  // The hook entry points, each on the instance. The init hook registers the
  // configured model first when the manager holds none (a run after the
  // teardown), so that the model it initialises is the one the run uses.
  static int YRKNG_PowerModel_init();
  static void YRKNG_PowerModel_addExperimentPowerLoad(TEValue3_t* total, TEValue3_t* load);
  static int YRKNG_PowerModel_update(double stepLength, TEValue3_t* total, double* power, YRKBool_t* overdraw,
                                     YRKBool_t* batteryOverdraw, YRKBool_t* dodSoftLimit, YRKBool_t* dodHardLimit);
  static int YRKNG_PowerModel_isAvailable();
  static int YRKNG_PowerModel_hasBattery();
  static double YRKNG_PowerModel_getBatteryDoD();

  void init();
  void addExperimentPowerLoad(TEValue3_t* total, TEValue3_t* load);
  void update(double stepLength, TEValue3_t* total, double* power, bool* overdraw, bool* batteryOverdraw,
              bool* dodSoftLimit, bool* dodHardLimit);
  bool isAvailable() const;
  bool hasBattery() const;
  double getBatteryDoD() const;

  // The solar-array state of the step, for the first model.
  void setSolarPanelSSA(bool enabled, double angle, double flux);
  double getSolarPanelsPower() const;
  double getSolarPanelsAvailablePower() const;
  double getSolarPanelsAngle() const;
  double getSolarPanelsFlux() const;
  double getSolarPanelsArea() const;

private:
  IPowerModel* first() const { return models_.empty() ? nullptr : models_.front(); }

  std::vector<IPowerModel*> models_;
};

// Creates the model the configuration's "Power algorithm" chooses ("VOXA_MODEL",
// "ZORIX_SIMPLIFIED_MODEL", else the default) and registers it.
class PowerModelFactory {
public:
  static void registerPowerModels();
  // Registers the configured model when the manager holds none: the manager
  // is torn down between runs while the hooks stay installed, so every run
  // start (the init hook, the core's simulation start) calls this to have a
  // model again.
  static void ensurePowerModel();
};

}  // namespace yrkng
