#pragma once

#include "YRK/YRKNG/src/PluginApi/IEnv.h"
#include "YRK/YRKNG/src/PluginApi/PluginTypes.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

// The values a simulation plugin registers on its triggers: inputs refreshed
// from the timeline executor before the plugin's function runs, outputs that
// impose a resource on the running action, the current mode or a module's
// current state, and output items that change an engine state. The executor's
// records are reached by label at each use or looked up once and kept.

struct EHStateItem_s;
struct DRModuleState_s;
struct DRParamValue_s;
struct DRMode_s;

namespace yrkng {

// Labels of the executor's records fit 39 characters.
constexpr unsigned kPluginLabelSize = 40;

class YRKInput : public YRKValueImpl {
 public:
  // Throws for the constraint, event and environment kinds when the data type
  // cannot hold them.
  YRKInput(DataType_t type, unsigned size, InputParmType_t kind, const char* firstName, const char* secondName);

  // Reading an input the engine has not refreshed yet is an error.
  unsigned int getUInt(unsigned int index) const override;
  int getInt(unsigned int index) const override;
  double getDouble(unsigned int index) const override;
  bool getBool(unsigned int index) const override;
  const char* getString() const override;

  void setEventPtr(EHStateItem_s* item) { eventState = item; }
  void setElementID(int identifier) { elementId = identifier; }
  void setEnvPtr(IEnv* environment) { env = environment; }
  // Refreshes the value from the executor; `object` is the record the trigger
  // fired for (the running action for action triggers). A failure is thrown
  // again as std::runtime_error("Object <second name> : <reason>").
  void update(void* object);

  InputParmType_t getInputType() const { return inputType; }
  const char* getFirstName() const { return firstName; }
  const char* getSecondName() const { return secondName; }

 private:
  void refresh(void* object);
  void readActionParameter(void* object);
  void readStateParameter();
  void storeParameterValue(const DRParamValue_s& value);
  void readEvent();
  void readEnvironment();
  // Stores a count or flag of the engine into element 0 of a bool or uint value.
  void storeUnsigned(unsigned value);
  void checkUpdated(const char* word) const;

  char firstName[kPluginLabelSize];
  char secondName[kPluginLabelSize];
  InputParmType_t inputType;
  int elementId = -1;
  EHStateItem_s* eventState = nullptr;
  int actionId = -1;
  IEnv* env = nullptr;
};

class YRKOutput : public YRKValueImpl {
 public:
  // Throws for a module-level output of an unknown module and for a data flow
  // the experiment does not define.
  YRKOutput(DataType_t type, unsigned size, ResourceType_t resource, ResourceLevel_t level, const char* experiment,
            const char* module, const char* dataFlow);

  void setProfile(double* first, double* second, unsigned int count) override;

  // Binds the record the resource applies to: the running action (`object`),
  // the module's current state or the experiment's current mode.
  void updatePointers(void* object);
  // Writes getDouble(0) into the bound record while it is still current; a
  // record no longer current stops the profile instead.
  void update();
  // Applies the next profile pair when its time has come; true (the resource
  // may have changed).
  bool processProfile(double now);

  ResourceType_t getResourceType() const { return resourceType; }
  ResourceLevel_t getResourceLevel() const { return resourceLevel; }
  const char* getExperiment() const { return experiment; }
  double getProfileStart() const { return profileStart; }

 private:
  void applyToAction();
  void applyToModuleState();
  void applyToMode();

  ResourceType_t resourceType;
  ResourceLevel_t resourceLevel;
  char experiment[kPluginLabelSize];
  char module[kPluginLabelSize];
  char dataFlow[kPluginLabelSize];
  bool hasDataFlow;
  void* action = nullptr;  // TEAction_t
  DRMode_s* mode = nullptr;
  int moduleIndex = -1;
  DRModuleState_s* moduleState = nullptr;
  double profileStart = 0.0;
};

class YRKOutputItem : public YRKValueImpl {
 public:
  // The storage follows the kind (a state parameter's by its type); throws
  // when a state parameter's type cannot be determined.
  YRKOutputItem(OutputUpdate_t kind, const char* experiment, const char* name);

  // Applies the value to the engine; `object` is the running action of an
  // action trigger.
  void update(void* object);
  // Ends the forcing of a constraint item.
  void deactivateConstraint();

  OutputUpdate_t getUpdateKind() const { return updateKind; }

 private:
  void resizeAs(DataType_t valueType, unsigned valueSize);
  void applyStateParameter();
  bool lookUpConstraint();
  unsigned unsignedValue() const;

  OutputUpdate_t updateKind;
  char experiment[kPluginLabelSize];
  char name[kPluginLabelSize];
  int constraintId = -1;
};

}  // namespace yrkng
