// Checks of a constraint: exactly one of conditions, expression, resource
// limit or state parameter value, and everything it names. A resource limit
// is normalised to the unit of its resource type.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// The unit of each resource type (group "resource type"), by code.
const char DRResourceTypeUnit[8][DR_LABEL_SIZE] = {"", "Watts", "Mbytes", "Mbytes", "bits/sec", "bits/sec", "Mbytes",
                                                   "Mbytes"};

// Runs the checks of one constraint in a fixed sequence in which each step reports its own first
// problem, adds the constraint and experiment as context, and returns false to end the run. Names
// are resolved in the experiment held by lookup_, which a condition experiment can replace on the
// way. The constraint is not purely read: a resource limit that passes is rewritten in the unit of
// its type.
class ConstraintCheck {
 public:
  // Keeps pointers to the constraint and to the label inside the experiment, so both must outlive
  // the checker. Lookups start in the constraint's own experiment.
  ConstraintCheck(DRConstraint_t* constraint, const DRExperiment_t* experiment)
      : constraint_(constraint), expLabel_(experiment->label), lookup_(experiment->label) {}

  void run() {
    // The order matters. checkForm comes first so that a constraint mixing two forms gets one
    // message about that and none about its parts, and checkConditionExperiment must set lookup_
    // before the conditions, and later the parameter, are resolved through it.
    if (!checkForm() || !checkConditionExperiment() || !checkConditions() || !checkExpression() || !checkResource())
      return;
    checkParameter();
  }

 private:
  void context() const { DR_NOTE("In constraint %s in exp %s", constraint_->label, expLabel_); }
  // Returns false in every case, so that a check can report and fail in a single return statement.
  template <typename... Args>
  bool finding(const char* format, Args... args) const {
    DRReportPlain(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, args...);
    context();
    return false;
  }

  bool checkForm() const {
    const bool conditions = constraint_->nrOfConditions > 0;
    const bool expression = constraint_->hasExpression != 0;
    const bool resource = constraint_->resourceType != 0;
    const bool parameter = constraint_->hasParameterConstraint != 0;
    // The pairs are tried in order and the first match is the one reported: a constraint with
    // conditions, an expression and a resource type is reported for condition and expression, and
    // the resource is not mentioned.
    const char* error = nullptr;
    if (conditions && expression) {
      error = "Both condition and expression defined";
    } else if (conditions && resource) {
      error = "Both condition and resource defined";
    } else if (conditions && parameter) {
      error = "Both condition and parameter defined";
    } else if (!conditions && expression && resource) {
      error = "Both expression and resource defined";
    } else if (!conditions && expression && parameter) {
      error = "Both expression and parameter defined";
    } else if (!conditions && resource && parameter) {
      error = "Both resource and parameter defined";
    } else if (!conditions && !expression && !resource && !parameter) {
      error = "No condition or expression defined";
    }
    return error == nullptr || finding("%s", error);
  }

  // Leaves lookup_ alone when no condition experiment is given, and moves it only after that
  // experiment has been found, so later lookups never run against an unknown label.
  bool checkConditionExperiment() {
    if (constraint_->hasConditionExperiment == 0 || constraint_->conditionExperiment == nullptr) return true;
    // Operands of an expression are looked up in the constraint's own experiment, so another
    // experiment has no meaning there.
    if (constraint_->hasExpression != 0) return finding("Illegal condition experiment on expression");
    if (DRGetExperimentL(constraint_->conditionExperiment) == nullptr) {
      DR_CHECK_ERROR("Unknown experiment %s", constraint_->conditionExperiment);
      DR_NOTE("In condition of constraint %s in exp %s", constraint_->label, expLabel_);
      return false;
    }
    lookup_ = constraint_->conditionExperiment;
    return true;
  }

  // Messages with one placeholder leave b at its default. The specific experiment is noted only if
  // the constraint names one, since lookup_ otherwise equals the experiment in the last note.
  bool conditionFinding(const char* format, const char* a, const char* b = "") const {
    DR_CHECK_ERROR(format, a, b);
    if (constraint_->hasConditionExperiment != 0) DR_NOTE("In specific experiment %s", lookup_);
    DR_NOTE("In condition of constraint %s in exp %s", constraint_->label, expLabel_);
    return false;
  }

  // Resolves the names used by one condition in lookup_. Condition types with no rule here are
  // accepted.
  bool checkCondition(const DRCondition_t* condition) const {
    const int type = condition->conditionType;
    switch (type) {
      case DR_CONDITION_MODE:
        return DRGetModeL(lookup_, condition->mode) != nullptr || conditionFinding("Unknown mode %s", condition->mode);
      case DR_CONDITION_MS:
        // The module is tested before its state, so that an unknown module is reported as such and
        // not as a missing state.
        if (DRGetModuleL(lookup_, condition->module) == nullptr)
          return conditionFinding("Unknown module %s for MS %s", condition->module, condition->moduleState);
        return DRGetModuleStateL(lookup_, condition->module, condition->moduleState) != nullptr ||
               conditionFinding("Unknown MS %s in module %s", condition->moduleState, condition->module);
      case DR_CONDITION_ACTION:
        return DRGetActionL(lookup_, condition->action) != nullptr ||
               conditionFinding("Unknown action %s", condition->action);
      case DR_CONDITION_POINTING:
      case DR_CONDITION_SLEW:
        // These conditions have no name to resolve here; the one rule is that they may not carry a
        // condition experiment.
        if (constraint_->hasConditionExperiment == 0) return true;
        return finding(type == DR_CONDITION_POINTING ? "Illegal experiment on POINTING condition"
                                                     : "Illegal experiment on SLEW condition");
      case DR_CONDITION_SUN_AREA:
        return DRGetAreaL(lookup_, condition->area) != nullptr || conditionFinding("Unknown area %s", condition->area);
      default:
        break;
    }
    // Treats the codes from SUN_GEO_ALWAYS to SUN_STRAY_IMAGING as one block of conditions on a
    // FOV. A new condition type numbered inside this range would be required to name a valid FOV
    // as well.
    if (type < DR_CONDITION_SUN_GEO_ALWAYS || type > DR_CONDITION_SUN_STRAY_IMAGING) return true;
    const DRFOV_t* fov = DRGetFOVL(lookup_, condition->fov);
    if (fov == nullptr) return conditionFinding("Unknown FOV %s", condition->fov);
    if (fov->fovType == DR_FOV_DYNAMIC) return conditionFinding("Invalid Sun in FOV %s with type DYNAMIC", condition->fov);
    if (fov->fovType == DR_FOV_WIDTH_ONLY)
      return conditionFinding("Invalid Sun in FOV %s with type WIDTH_ONLY", condition->fov);
    return true;
  }

  bool checkConditions() const {
    for (int c = 0; c < constraint_->nrOfConditions; ++c)
      if (!checkCondition(constraint_->condition[c])) return false;
    return true;
  }

  bool expressionFinding(const char* format, const char* label) const {
    DR_CHECK_ERROR(format, label);
    DR_NOTE("In expression of constraint %s in exp %s", constraint_->label, expLabel_);
    return false;
  }

  // Looks in expLabel_ and not in lookup_. Existence is tested first, so the recursion test
  // receives a label that is known.
  bool checkOperand(const char* label) const {
    if (DRGetConstraintL(expLabel_, label) == nullptr) return expressionFinding("Unknown constraint %s", label);
    if (DRIsRecursiveConstraint(expLabel_, constraint_->label, label))
      return expressionFinding("Constraint %s referenced recursively", label);
    return true;
  }

  bool checkExpression() const {
    const DRExpression_t* expression = constraint_->expression;
    if (constraint_->hasExpression == 0 || expression == nullptr) return true;
    // A nonzero result means equal labels. An expression with A on both sides is reported here,
    // before A itself is looked up.
    if (YRKCompareLabels(expression->left, expression->right))
      return expressionFinding("Constraint %s referenced twice", expression->left);
    return checkOperand(expression->left) && checkOperand(expression->right);
  }

  // Parses the text, converts the number to the unit of the resource type and stores the result in
  // the constraint. A missing value is accepted.
  bool checkResourceValue() const {
    DRParamValue_t* value = constraint_->resourceValue;
    if (value == nullptr) return true;
    double number = 0.0;
    if (!YRKCheckIfReal(value->text, &number)) return finding("Invalid constraint resource value %s", value->text);
    const int type = constraint_->resourceType;
    // The range test keeps an unexpected type from reading past the table: type 1 gives Watts,
    // type 4 bits/sec, and type 8 an empty unit.
    const char* unit = type >= 0 && type < 8 ? DRResourceTypeUnit[type] : "";
    const char* given = value->hasUnit != 0 ? value->unit : "";
    double converted = 0.0;
    if (!YRKConvertValue(given, unit, &converted, number)) {
      DR_CHECK_ERROR("Invalid constraint resource value unit %s", given);
      DR_NOTE("Resource %s expected unit %s", DRGetEnumerationLabel(DR_ENUM_RESOURCE_TYPE, type), unit);
      context();
      return false;
    }
    // Written only after the conversion has succeeded, so a rejected value stays as it was read.
    // The text keeps the original digits; from here on it is realValue that belongs with the unit.
    value->valueType = DR_VALUE_REAL;
    value->radix = DR_RADIX_NONE;
    value->realValue = converted;
    value->hasUnit = 1;
    YRKSafeStrCopy(value->unit, sizeof value->unit, unit);
    return true;
  }

  // Also runs for constraints without a resource: type 0 skips the value, but the rules on mass
  // memory below still apply.
  bool checkResource() const {
    const int type = constraint_->resourceType;
    if (type != 0 && !checkResourceValue()) return false;
    const char* typeLabel = DRGetEnumerationLabel(DR_ENUM_RESOURCE_TYPE, type);
    const bool storeResource = type == DR_RESOURCE_TYPE_DS_MEMORY || type == DR_RESOURCE_TYPE_DS_ACCUMULATED;
    const bool hasMassMemory = constraint_->hasMassMemory != 0 && constraint_->massMemory != nullptr;
    if (!storeResource) return !hasMassMemory || finding("Mass memory not allowed for resource %s", typeLabel);
    if (!hasMassMemory) return finding("No mass memory defined for resource %s", typeLabel);
    const DRExperiment_t* massMemory = DRGetExperimentL(constraint_->massMemory);
    if (massMemory == nullptr) return finding("Invalid mass memory experiment %s", constraint_->massMemory);
    // Without a data store of its own the constraint refers to the store labelled like its
    // experiment.
    const char* store = constraint_->hasDataStore != 0 && constraint_->dataStore != nullptr ? constraint_->dataStore
                                                                                             : expLabel_;
    for (int s = 0; s < massMemory->nrOfDataStores; ++s)
      if (YRKCompareLabels(massMemory->dataStore[s]->label, store)) return true;
    return finding("No data store %s found in mass memory %s", store, massMemory->label);
  }

  // Last step of the run, so it returns nothing. The parameter is searched in lookup_, which may
  // be the condition experiment.
  void checkParameter() const {
    if (constraint_->hasParameterConstraint == 0 || constraint_->constraintParameter == nullptr) return;
    const char* label = constraint_->constraintParameter;
    DRParameter_s* parameter = DRGetParameterL(lookup_, label, nullptr);
    if (parameter == nullptr) {
      finding("Invalid constraint parameter %s", label);
      return;
    }
    if (parameter->stateParameter == 0) {
      DR_CHECK_ERROR("Invalid constraint parameter %s", label);
      DR_NOTE("Parameter shall be a state parameter");
      context();
      return;
    }
    // The value is optional. When it is refused, this method adds just the context notes.
    if (constraint_->constraintValue != nullptr &&
        !DRCheckParamValue(constraint_->constraintValue, parameter, DR_CHECK_CONSTRAINT_VALUE, 0, label, nullptr,
                           nullptr, nullptr, nullptr))
      context();
  }

  DRConstraint_t* constraint_;
  const char* expLabel_;
  // Experiment in which condition and parameter names are resolved. expLabel_ stays the
  // constraint's own experiment and serves messages, expression operands and the default data
  // store.
  const char* lookup_;
};

}  // namespace

void DRCheckConstraint(DRConstraint_t* constraint, DRExperiment_t* experiment, DRLabelList_t& constraints) {
  // Added before the checks, so the label is in the list even if the constraint turns out to be
  // invalid.
  DRAddToLabelList(constraints, constraint->label);
  ConstraintCheck(constraint, experiment).run();
}
