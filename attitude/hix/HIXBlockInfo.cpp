#include "attitude/hix/HIX.h"

#include "attitude/config/MessageHandler.h"
#include "attitude/pointing/BlockHandler.h"

// What a block reference resolves to: its timing-relevant properties, and
// whether two references name equal definitions.
namespace sims {

namespace {

// Reports the failed step, then the operation's context; false.
bool failStep(MessageHandler& messages, const char* step, const char* context) {
  messages.reportInfo(step, 0.0);
  messages.reportInfo(context, 0.0);
  return false;
}

}  // namespace

bool HIX::getBlockInfo(const BlockReference& reference, AttitudeDefinitions::BlockInfo_s& info) {
  clearMessages();
  info = AttitudeDefinitions::BlockInfo_s();
  const char* context = "When getting block information";
  BlockDefinition* definition = nullptr;
  if (!blockHandler->resolveBlockReference(reference, definition)) {
    return failStep(*messageHandler, "When resolving block reference", context);
  }
  if (!definition->getIsMaintenanceBlock(info.isMaintenance)) {
    return failStep(*messageHandler, "When getting maintenance flag", context);
  }
  if (!definition->getHasInternalSlews(info.hasInternalSlews)) {
    return failStep(*messageHandler, "When getting internal slews flag", context);
  }
  BlockDefinition::PointingMode_e mode = BlockDefinition::PointingMode_e::UNDEFINED;
  if (!definition->getPointingMode(mode)) return failStep(*messageHandler, "When getting pointing mode", context);
  if (mode == BlockDefinition::PointingMode_e::CAPTURE) {
    info.isCapture = true;
    bool absolute = false;
    if (!definition->getCapturePointing(info.captureTime, absolute)) {
      return failStep(*messageHandler, "When getting capture parameters", context);
    }
  }
  bool flag = false;
  if (!definition->getIsComposite(flag)) return failStep(*messageHandler, "When getting composite flag", context);
  if (flag) {
    info.isComposite = true;
    if (!definition->getCompositeRefTime(info.compositeRefTime)) {
      return failStep(*messageHandler, "When getting composite reference time", context);
    }
  }
  if (!definition->getHasPhaseAngleRef(flag)) {
    return failStep(*messageHandler, "When getting has phase angle with reference time flag", context);
  }
  if (flag) {
    info.hasPhaseAngleRefTime = true;
    if (!definition->getPhaseAngleRefTime(info.phaseAngleRefTime)) {
      return failStep(*messageHandler, "When getting phase angle reference time", context);
    }
  }
  if (!definition->getHasDerPhaAngRef(flag)) {
    return failStep(*messageHandler, "When getting has derived phase angle with reference time flag", context);
  }
  if (flag) {
    info.hasDerPhaseAngleRefTime = true;
    if (!definition->getDerPhaAngRefTime(info.derPhaseAngleRefTime)) {
      return failStep(*messageHandler, "When getting derived phase angle reference time", context);
    }
  }
  return true;
}

bool HIX::checkIfBlocksAreEqual(const BlockReference& first, const BlockReference& second, bool& equal) {
  clearMessages();
  const char* context = "When checking if blocks are equal";
  BlockDefinition* firstDefinition = nullptr;
  BlockDefinition* secondDefinition = nullptr;
  if (!blockHandler->resolveBlockReference(first, firstDefinition)) {
    return failStep(*messageHandler, "When resolving first block reference", context);
  }
  if (!blockHandler->resolveBlockReference(second, secondDefinition)) {
    return failStep(*messageHandler, "When resolving second block reference", context);
  }
  bool result = false;
  if (!firstDefinition->checkIfEqual(*secondDefinition, result)) {
    return failStep(*messageHandler, "When comparing block definitions", context);
  }
  equal = result;
  return true;
}

}  // namespace sims
