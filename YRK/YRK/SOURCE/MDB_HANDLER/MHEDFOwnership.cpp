// Which experiment the EDF generation writes a database sequence or command for.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFText.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace mh_edf {
namespace {

// A sequence that can not be planned itself is still needed when another one nests it; the nesting
// is looked up only when the plan flag says no.
bool plannableOrNested(const char* sequence, int record, const char* experiment) {
  return mh::plannableBySOC(MH_CSF, record, 7) || mh::generatorNestedSequence(sequence, experiment, 0) != 0;
}

Ownership refused(const char* reason) {
  Ownership result;
  result.reason = reason;
  return result;
}

Ownership ownedBy(const std::string& owner) {
  Ownership result;
  result.owned = true;
  result.owner = owner;
  return result;
}

// For sequences this leaves no trace in the discarded log: the sequence section logs a refusal
// only when it is not silent.
Ownership silentlyRefused() {
  Ownership result;
  result.silent = true;
  return result;
}

}  // namespace

// Tries three sources in turn: the naming of the sequence itself, the naming of its commands, and
// last, where no naming is defined, the database flags. The first that applies decides; later ones
// are not consulted.
Ownership sequenceOwnership(const char* sequence, int record, const char* experiment) {
  std::string owner;
  const bool csfPlan = mh::setting(ALWAYS_USE_CSF_PLAN);
  if (mh::sequenceNamed(sequence, experiment, owner)) {
    // The plan flag counts here only under ALWAYS_USE_CSF_PLAN. A sequence named for another
    // experiment than the one asked for is refused too.
    if (mh::excluded(owner.c_str(), sequence) || (csfPlan && !plannableOrNested(sequence, record, experiment)) ||
        (experiment != nullptr && !YRKCompareLabels(owner.c_str(), experiment)))
      return silentlyRefused();
    return ownedBy(owner);
  }
  if (MHCheckSeqCmdNaming(sequence, experiment, owner) != 0) {
    // The experiment asked for becomes the owner, whichever one the check has filled in.
    if (experiment != nullptr) owner = experiment;
    if (mh::excluded(owner.c_str(), sequence))
      return refused(
          "Sequence is discarded because is an exclude action in the configuration. At least one command is related to "
          "the experiment.");
    if (csfPlan && !plannableOrNested(sequence, record, experiment))
      return refused(
          "Sequence is not plannable and is not a nested sequence. While using CSF plan. At least one command is "
          "related to the experiment.");
    return ownedBy(owner);
  }
  // Where naming is defined, a sequence that matches neither by itself nor by its commands is not
  // the experiment's. The tests below serve a configuration without naming.
  if (mh::sequenceNamingDefined(experiment)) return refused("Not a payload experiment.");
  if (mh::excluded(experiment, sequence))
    return refused("Sequence is discarded because is an exclude action in the configuration. Sequence not recognised by YRK.");
  // Without naming the plan test applies whatever ALWAYS_USE_CSF_PLAN says, as nothing else is
  // left to select by.
  if (!plannableOrNested(sequence, record, experiment))
    return refused("Sequence is not plannable and is not a nested sequence. While using CSF plan. Sequence not recognised by YRK.");
  // The empty owner means that the sequence is written without a known experiment.
  return ownedBy("");
}

Ownership commandOwnership(const char* command, int record, const char* experiment, bool forParameters) {
  std::string owner;
  // The naming is asked without an experiment, so that the true owner is found first and compared
  // with the one asked for below.
  if (mh::commandNamed(command, nullptr, owner)) {
    if (mh::excluded(owner.c_str(), command))
      return refused("Command is discarded because is an exclude action in the configuration. Valid sequence.");
    if (experiment != nullptr && !YRKCompareLabels(owner.c_str(), experiment)) {
      std::string other;
      // A command named for one experiment may be used by another. Asked for EXP1, a command of
      // EXP2 is still written for EXP1 when the sequence naming ties it to EXP1; the owner found
      // in `other` is not needed.
      if (mh::generatorCmdSeqNaming(command, experiment, other) != 0) return ownedBy(experiment);
      return refused("No sequences match the given experiment.");
    }
    return ownedBy(owner);
  }
  if (mh::generatorCmdSeqNaming(command, experiment, owner) != 0) {
    if (experiment != nullptr) owner = experiment;
    if (mh::excluded(owner.c_str(), command))
      return refused(
          "Command is discarded because is an exclude action in the configuration. At least one command is related to "
          "the experiment.");
    return ownedBy(owner);
  }
  if (mh::commandNamingDefined(experiment)) return refused("No experiment configuration was defined. Probably not a payload command.");
  if (forParameters && mh::excluded(experiment, command)) return silentlyRefused();
  // Without any naming the flag of the CCF record decides: A and S are accepted, while a missing
  // flag counts as not plannable.
  const char flag = mh::letter(MH_CCF, record, 10);
  if (flag == '\0') return refused("Command is discarded because not plannable by default N.");
  if (flag != 'A' && flag != 'S') return refused("Command parameter is discarded because not plannable by the SOC.");
  return ownedBy("");
}

}  // namespace mh_edf
