// The experiment descriptions checked against the mission database: global
// actions against sequences, MTL commands against commands, and back.
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHCrossCheck.h"

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBRecords.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHParameterCheck.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

const char* const kWhen = "When checking EDF data with MDB tables";

void error(const char* format, const char* a = "", const char* b = "") {
  MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, a, b);
}
void info(const char* format, const char* a = "", const char* b = "") {
  MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, format, a, b);
}
void recordError(const char* format, int record) {
  MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, record + 1);
}

// The description's alias against the identifier form of the database's
// description (its first column, else the second); false after the report.
bool aliasAgrees(const DRAction_s* action, int table, int record, int setting, const std::string& context) {
  if (!mh::setting(setting) || action->alias[0] == '\0') return true;
  const char* description = mh::text(table, record, 1);
  if (description == nullptr) description = mh::text(table, record, 2);
  const std::string mdbAlias = description != nullptr ? YRKConvertToID(description) : "";
  if (mdbAlias.empty() || YRKCompareLabels(action->alias, mdbAlias.c_str())) return true;
  error("Incompatible action alias in MDB");
  info("EDF alias %s MDB alias %s", action->alias, mdbAlias.c_str());
  info("%s", context.c_str());
  return false;
}

bool isGlobalOrSequence(const DRAction_s* action) {
  return action->globalAction != 0 || action->actionType == DR_ACTION_SEQUENCE;
}
bool isCommandOrOBCP(const DRAction_s* action) {
  return action->actionType == DR_ACTION_COMMAND || action->actionType == DR_ACTION_OBCP;
}

std::string timeText(double seconds) {
  char text[64];
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 1, text, seconds);
  return text;
}

class CrossCheck {
 public:
  explicit CrossCheck(const char* experiment) : named_(experiment) {}

  // False when the naming of the named experiment is missing: the check ends.
  bool globalActions() {
    if (named_ != nullptr && !mh::sequenceNamingDefined(named_)) return namingMissing("No sequence naming defined for exp %s");
    forActions([this](const char* exp, DRAction_s* action) {
      if (isGlobalOrSequence(action)) globalAction(exp, action);
    });
    return true;
  }

  void mdbSequences() {
    for (int record = 0; record < MHGetNrOfRecords(MH_CSF); ++record) {
      const char* name = mh::text(MH_CSF, record, 0);
      if (name == nullptr) {
        recordError("CSF record %d sequence name not defined", record);
        continue;
      }
      if (!sequenceOwned(record, name) || MHIsDirectCmdSequence(name) != 0) continue;
      if (!described(name, isGlobalOrSequence, "Non-global action defined as MDB sequence"))
        error("MDB sequence %s not defined in EDF", name);
    }
  }

  bool mtlCommands() {
    if (named_ != nullptr && !mh::commandNamingDefined(named_)) return namingMissing("No command naming defined for exp %s");
    forActions([this](const char* exp, DRAction_s* action) {
      if (isCommandOrOBCP(action)) mtlCommand(exp, action);
    });
    return true;
  }

  void mdbCommands() {
    for (int record = 0; record < MHGetNrOfRecords(MH_CCF); ++record) {
      const char* name = mh::text(MH_CCF, record, 0);
      if (name == nullptr) {
        recordError("CCF record %d command name not defined", record);
        continue;
      }
      if (!commandOwned(record, name)) continue;
      if (!described(name, isCommandOrOBCP, "Non-MTL command defined as MDB command"))
        error("MDB command %s not defined in EDF", name);
    }
  }

 private:
  template <typename Visit>
  void forActions(Visit visit) {
    for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
      DRExperiment_t* experiment = DRGetExperiment(e);
      if (named_ != nullptr && !YRKCompareLabels(experiment->label, named_)) continue;
      for (int a = 0; a < DRGetNrOfActions(experiment); ++a) visit(experiment->label, DRGetAction(experiment, a));
    }
  }

  bool namingMissing(const char* message) {
    error(message, named_);
    info("A definition is expected in the CFG file");
    info(kWhen);
    return false;
  }

  bool planned(const char* sequence, int record) const {
    return mh::plannableBySOC(MH_CSF, record, 7) || MHCheckIfNestedSequence(sequence, named_, 0) != 0;
  }

  void globalAction(const char* exp, DRAction_s* action) {
    const std::string context = std::string("In global action ") + action->label + " in experiment " + exp;
    const auto fail = [&](const char* message, const char* a = "") {
      error(message, a);
      info("%s", context.c_str());
    };
    const int record = mh::keyRecord(MH_CSF, action->label);
    if (record < 0) return fail("Global action not defined as MDB sequence");
    std::string owner;
    bool owned = mh::sequenceNamed(action->label, named_, owner) ||
                 MHCheckSeqCmdNaming(action->label, named_, owner) != 0;
    owned = owned && !mh::excluded(named_ != nullptr ? named_ : owner.c_str(), action->label);
    if (owned && mh::setting(ALWAYS_USE_CSF_PLAN) && !mh::plannableBySOC(MH_CSF, record, 7) &&
        MHCheckIfNestedSequence(action->label, named_, 0) == 0)
      owned = false;
    if (!owned) {
      if (mh::excluded(named_, action->label)) return fail("Action excluded from MDB sequence import");
      if (mh::sequenceNamingDefined(named_)) return fail("Action not configured as MDB sequence");
      if (!planned(action->label, record)) return fail("MDB defines sequence not plannable by SOC");
    }
    if (MHIsDirectCmdSequence(action->label) != 0) return fail("MDB sequence contains direct commands");
    if (!aliasAgrees(action, MH_CSF, record, GEN_SEQUENCE_ALIAS, context)) return;
    for (int p = 0; p < action->nrOfParameters; ++p)
      MHCheckParameter(action->parameter[p], MH_CHECK_SEQ_PARAM, p, exp, action->label, nullptr, 0, 0, action);
    for (int csp : mh::recordsOf(MH_CSP, 0, action->label, -1)) {
      const char* parameter = mh::text(MH_CSP, csp, 1);
      if (parameter == nullptr) {
        recordError("CSP record %d parameter name not defined", csp);
      } else if (!hasParameterCall(exp, action, parameter)) {
        fail("Sequence parameter %s not defined in EDF", parameter);
      }
    }
    if (action->nrOfRunActions > 0 && action->runType == DR_RUN_SEQUENTIAL) {
      error("Invalid action run type SEQUENTIAL");
      info("Run type SEQUENTIAL not supported in MDB");
      return info("%s", context.c_str());
    }
    const std::vector<int> elements = mh::recordsOf(MH_CSS, 0, action->label, 2);
    if (static_cast<int>(elements.size()) != action->nrOfRunActions) {
      error("Incompatible number of run actions in MDB");
      MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "EDF has %d run actions MDB has %d",
                          action->nrOfRunActions, static_cast<int>(elements.size()));
      return info("%s", context.c_str());
    }
    double start = 0;
    for (int i = 0; i < action->nrOfRunActions; ++i) runAction(exp, action, i, elements[static_cast<size_t>(i)], start, context);
  }

  static bool hasParameterCall(const char* exp, DRAction_s* action, const char* label) {
    for (int p = 0; p < action->nrOfParameters; ++p) {
      DRParameterCall_t* call = action->parameter[p];
      const DRParameter_s* resolved = DRGetParameterAC(exp, call, action);
      if (YRKCompareLabels(resolved != nullptr ? resolved->label : call->label, label)) return true;
    }
    return false;
  }

  // Run action i against the sequence element `record`; `start` is the
  // running time of the elements (seconds from the sequence start).
  void runAction(const char* exp, DRAction_s* action, int i, int record, double& start, const std::string& context) {
    DRActionCall_t* call = action->runAction[i];
    const char* element = mh::text(MH_CSS, record, 4);
    if (element == nullptr) return recordError("CSS record %d element name not defined", record);
    if (!YRKCompareLabels(element, call->label)) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Run action %d incompatible with MDB", i + 1);
      info("EDF run action %s MDB sequence element %s", call->label, element);
      return info("%s", context.c_str());
    }
    DRAction_s* called = DRGetActionAC(exp, call);
    if (called == nullptr) {
      MHReportErrorFormat(YRK_SEVERITY_FATAL, YRK_TRACE_NONE, "Can not find action %s for exp %s", call->label, exp);
      return;
    }
    const char type = mh::letter(MH_CSS, record, 3);
    if (type == '\0') return recordError("CSS record %d element type not defined", record);
    if (type == 'T' || type == 'F' || type == 'P') {
      MHReportErrorInt(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "CSS record %d element type not supported", record + 1);
      return;
    }
    if (type == 'C' && !isCommandOrOBCP(called)) {
      error("Run action %s is not an MTL command", call->label);
      info("Run action defined in MDB as command");
      return info("%s", context.c_str());
    }
    if (type == 'S' && !isGlobalOrSequence(called)) {
      error("Run action %s is not a global action", call->label);
      info("Run action defined in MDB as sequence");
      return info("%s", context.c_str());
    }
    double time = 0;
    if (!mh::timeValue(MH_CSS, record, 9, time) && type == 'C') {
      recordError("CSS record %d execution time not defined", record);
      return info("YRK does not support direct commands");
    }
    if (mh::letter(MH_CSS, record, 10) != 'A') time += start;
    const double mdbTime = action->runType == DR_RUN_RELATIVE ? time - start : time;
    const double edfTime = call->hasTime != 0 ? call->time : 0.0;
    if (mdbTime != edfTime) {
      error("Incompatible exec times for run action %s", call->label);
      info("EDF exec time %s MDB exec time %s", timeText(edfTime).c_str(), timeText(mdbTime).c_str());
      info("%s", context.c_str());
      start = time;
      return;
    }
    unsigned entry = 0;
    if (!mh::unsignedValue(MH_CSS, record, 2, entry)) {
      recordError("CSS record %d entry number not defined", record);
      start = time;
      return;
    }
    const MHCheckParam_t kind = type == 'S' ? MH_CHECK_NESTED_PARAM : MH_CHECK_RUN_CMD_PARAM;
    for (int p = 0; p < call->nrOfParameters; ++p)
      MHCheckParameter(call->parameter[p], kind, p, exp, action->label, call->label, entry, 0, called);
    for (int sdf : mh::recordsOf(MH_SDF, 0, action->label, -1)) elementParameter(exp, call, called, sdf, entry, context);
    start = time;
  }

  // A value that the database gives an element parameter must be given in the
  // description's call too.
  void elementParameter(const char* exp, DRActionCall_t* call, DRAction_s* called, int sdf, unsigned entry,
                        const std::string& context) {
    const char* element = mh::text(MH_SDF, sdf, 2);
    unsigned number = 0;
    const char* parameter = mh::text(MH_SDF, sdf, 4);
    if (element == nullptr) return recordError("SDF record %d element name not defined", sdf);
    if (!mh::unsignedValue(MH_SDF, sdf, 1, number)) return recordError("SDF record %d entry number not defined", sdf);
    if (!YRKCompareLabels(element, call->label) || number != entry) return;
    if (parameter == nullptr) return recordError("SDF record %d parameter name not defined", sdf);
    for (int p = 0; p < call->nrOfParameters; ++p) {
      const DRParameter_s* resolved = DRGetParameterAC(exp, call->parameter[p], called);
      if (YRKCompareLabels(resolved != nullptr ? resolved->label : call->parameter[p]->label, parameter)) return;
    }
    if (mh::text(MH_SDF, sdf, 7) == nullptr) return;
    error("Element parameter %s not defined in EDF", parameter);
    info("In parameter list of run action %s", element);
    info("%s", context.c_str());
  }

  bool sequenceOwned(int record, const char* name) {
    std::string owner;
    if (mh::sequenceNamed(name, nullptr, owner)) {
      if (mh::excluded(owner.c_str(), name)) return false;
      if (mh::setting(ALWAYS_USE_CSF_PLAN) && !planned(name, record)) return false;
      return named_ == nullptr || YRKCompareLabels(owner.c_str(), named_);
    }
    if (MHCheckSeqCmdNaming(name, named_, owner) != 0) {
      if (named_ != nullptr) owner = named_;
      if (mh::excluded(owner.c_str(), name)) return false;
      return !mh::setting(ALWAYS_USE_CSF_PLAN) || planned(name, record);
    }
    return !mh::sequenceNamingDefined(named_) && !mh::excluded(named_, name) && planned(name, record);
  }

  bool commandOwned(int record, const char* name) {
    std::string owner;
    std::string other;
    if (mh::commandNamed(name, nullptr, owner)) {
      if (mh::excluded(owner.c_str(), name)) return false;
      return named_ == nullptr || YRKCompareLabels(owner.c_str(), named_) ||
             MHCheckCmdSeqNaming(name, named_, other) != 0;
    }
    if (MHCheckCmdSeqNaming(name, named_, owner) != 0) {
      if (named_ != nullptr) owner = named_;
      return !mh::excluded(owner.c_str(), name);
    }
    return !mh::commandNamingDefined(named_) && !mh::excluded(named_, name) && mh::plannableBySOC(MH_CCF, record, 10);
  }

  // True when an action of `label` of the wanted kind is described; actions
  // of another kind with that label are warned about on the way.
  bool described(const char* label, bool (*wanted)(const DRAction_s*), const char* otherKind) {
    for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
      DRExperiment_t* experiment = DRGetExperiment(e);
      for (int a = 0; a < DRGetNrOfActions(experiment); ++a) {
        const DRAction_s* action = DRGetAction(experiment, a);
        if (!YRKCompareLabels(action->label, label)) continue;
        if (wanted(action)) return true;
        MHReportError(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, otherKind);
        info("In action %s in experiment %s", action->label, experiment->label);
      }
    }
    return false;
  }

  void mtlCommand(const char* exp, DRAction_s* action) {
    const std::string context = std::string("In MTL command ") + action->label + " in experiment " + exp;
    const std::string global = std::string("In global action ") + action->label + " in experiment " + exp;
    const auto fail = [&](const char* message, const std::string& where) {
      error(message);
      info("%s", where.c_str());
    };
    const int record = mh::keyRecord(MH_CCF, action->label);
    if (record < 0) return fail("MTL command not defined as MDB command", context);
    std::string owner;
    bool owned = mh::commandNamed(action->label, named_, owner) ||
                 MHCheckCmdSeqNaming(action->label, named_, owner) != 0;
    owned = owned && !mh::excluded(named_ != nullptr ? named_ : owner.c_str(), action->label);
    if (!owned) {
      if (mh::excluded(named_, action->label)) return fail("Action excluded from MDB sequence import", global);
      if (mh::commandNamingDefined(named_)) return fail("Action not configured as MDB command", global);
      if (!mh::plannableBySOC(MH_CCF, record, 10)) return fail("MDB defines command not plannable by SOC", context);
    }
    if (!aliasAgrees(action, MH_CCF, record, GEN_COMMAND_ALIAS, context)) return;
    const bool obcpNamed = CRCheckIfOBCP(action->label) != 0;
    if (obcpNamed != (action->actionType == DR_ACTION_OBCP)) {
      error("Incompatible action type for MDB command");
      info(obcpNamed ? "EDF action type COMMAND MDB type OBCP" : "EDF action type OBCP MDB type COMMAND");
      return info("%s", context.c_str());
    }
    for (int p = 0; p < action->nrOfParameters; ++p)
      MHCheckParameter(action->parameter[p], MH_CHECK_CMD_PARAM, p, exp, action->label, nullptr, 0,
                       occurrence(action, p), action);
    for (int cdf : mh::recordsOf(MH_CDF, 0, action->label, 4)) {
      const char type = mh::letter(MH_CDF, cdf, 1);
      const char* parameter = mh::text(MH_CDF, cdf, 6);
      if (type == '\0') {
        recordError("CDF record %d element type not defined", cdf);
      } else if (type == 'F' || type == 'E') {
        if (parameter == nullptr)
          recordError("CDF record %d parameter name not defined", cdf);
        else if (!hasParameterCall(exp, action, parameter))
          error("Command parameter %s not defined in EDF", parameter), info("%s", context.c_str());
      }
    }
  }

  // 0 for a parameter given once; else 1 plus the calls of the same label before it.
  static int occurrence(const DRAction_s* action, int position) {
    int before = 0;
    int total = 0;
    for (int p = 0; p < action->nrOfParameters; ++p) {
      if (!YRKCompareLabels(action->parameter[p]->label, action->parameter[position]->label)) continue;
      ++total;
      if (p < position) ++before;
    }
    return total > 1 ? before + 1 : 0;
  }

  const char* named_;
};

void compareVersions() {
  const DRMDBVersion_t* version = DRGetMDBVersion();
  const int records = MHGetNrOfRecords(MH_VDF);
  if (records == 0 || version == nullptr || version->defined == 0) return;
  const char* mdbName = mh::text(MH_VDF, records - 1, 0);
  if (mdbName != nullptr && YRKCompareLabels(version->label, mdbName)) return;
  MHReportError(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "Incompatible MDB version names");
  info("EDF has version name %s MDB has %s", version->label, mdbName != nullptr ? mdbName : "");
}

}  // namespace

void MHDoCrossCheck(const char* mdbDirectory, int checkSequences, int checkCommands, const char* experiment) {
  MHResetErrorBuffer();
  if (experiment != nullptr && DRGetExperimentL(experiment) == nullptr) {
    error("Experiment %s not defined in EDF", experiment);
    info(kWhen);
    return MHPublishFindings();
  }
  if (MHMDBInitialise(mdbDirectory) == 0) return MHPublishFindings();
  compareVersions();
  CrossCheck check(experiment);
  bool go = true;
  if (checkSequences != 0) {
    go = check.globalActions();
    if (go) check.mdbSequences();
  }
  if (go && checkCommands != 0 && check.mtlCommands()) check.mdbCommands();
  MHPublishFindings();
  MHMDBCleanup();
}
