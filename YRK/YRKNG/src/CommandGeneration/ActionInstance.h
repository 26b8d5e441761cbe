#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"

namespace yrkng {

class YRKValueImpl;

// An action call of the timeline. Experiment plugins read and change the
// call's parameters as plugin values; the instance keeps every value it handed
// out, and the entry it gives back when the timeline is rebuilt carries the
// changed ones. It makes (and owns) a definition of its own: labels only, no
// parameters, no entries.
class ActionInstance : public TimelineEntryInstance {
 public:
  // Takes a deep copy of the entry.
  explicit ActionInstance(IRTimelineEntry_s* entry);
  // The entry is made by init().
  ActionInstance(const std::string& experiment, const std::string& action);
  // A copy of the entry without the values handed out by the source.
  ActionInstance(const ActionInstance& other);
  ActionInstance& operator=(const ActionInstance&) = delete;
  ~ActionInstance() override;

  // The value of the timeline's call, else of the description (its value,
  // its default, or an empty value of its type). The instance owns it; null
  // when the action has no such parameter or the value names another one.
  YRKValue* getParameter(const char* name) const override;
  double getDuration() const override;
  std::string getExperimentLabel() const override;
  std::string getInstanceLabel() const override;
  ITimelineInstance* clone() const override;
  // A copy of the entry with every changed value written into its call
  // (adding the call's parameter when the timeline left it out), checked by
  // the input reader. The caller owns it; this instance is unchanged.
  IRTimelineEntry_s* getUpdatedInstance() override;
  void init() override;
  DRParameterCall_t*** getInstanceParameters() override;
  int* getNrOfInstanceParameters() override;
  // Takes the values of the enclosing observation's or activity's parameters
  // that the call's values name, and checks each value taken against the
  // action's description, so that its typed value follows its new text.
  void applyParameters(const int& count, DRParameterCall_t**& calls) override;
  // A new core entry for the labels; throws std::runtime_error when the
  // description has no such action.
  virtual void createTimelineInstance(const std::string& experiment, const std::string& action);

  void setTimelineDefinition();
  IRActionDef_t* getActionDefinition() const { return record != nullptr ? record->actionDef : nullptr; }
  bool isParamInITL(const IRTimelineEntry_s* entry, const std::string& name) const;
  DRParamValue_t* getParamInITL(const IRTimelineEntry_s* entry, const std::string& name) const;
  // New values in the input reader's memory, for a call's parameter.
  DRParamValue_t* createParamValueFromDefault(DRParamValue_t* value) const;
  DRParamValue_t* createParamValue(const DRParameter_s* parameter) const;

 private:
  DRActionCall_t* actionCall() const;
  // The description of the called action (looked up and kept in the call
  // when the call does not hold it yet); null when unknown.
  DRAction_s* describedAction(const IRTimelineEntry_s* entry) const;
  // The description's parameter of that name (first match), or null.
  DRParameterCall_t* describedParameter(const IRTimelineEntry_s* entry, const std::string& name) const;
  DRParameter_s* parameterOf(const IRTimelineEntry_s* entry, DRParameterCall_t* described) const;
  // The value a plugin sees before any change; null with `found` false when
  // the parameter is unknown.
  YRKValueImpl* makeValue(const char* name, bool& found) const;

  mutable std::vector<std::pair<std::unique_ptr<YRKValueImpl>, std::string>> parameterValues;
  std::string experimentLabel;
  std::string actionLabel;
  std::unique_ptr<TimelineEntryDefinition> ownDefinition;
};

}  // namespace yrkng
