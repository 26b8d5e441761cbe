#include "interface/engines/attitude/SlewEstimationEngine.h"

#include "attitude/model/AttitudeProfileList.h"
#include "attitude/hix/HIX.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/PointingBlock.h"
#include "interface/engines/attitude/AgeUtils.h"

SlewEstimationEngine::Slot::Slot() = default;
SlewEstimationEngine::Slot::~Slot() = default;

SlewEstimationEngine::SlewEstimationEngine(sims::HIX* module, ReportHandler* handler)
    : ReportHelper("HIX", handler), attitudeModule_(module) {}

SlewEstimationEngine::~SlewEstimationEngine() = default;

int SlewEstimationEngine::setBlockBefore(const std::string& text, double start, double end) {
  return pointingBlockFromString(text, start, end, blockBefore_);
}
int SlewEstimationEngine::setCurrentBlock(const std::string& text, double start, double end) {
  return pointingBlockFromString(text, start, end, currentBlock_);
}
int SlewEstimationEngine::setBlockAfter(const std::string& text, double start, double end) {
  return pointingBlockFromString(text, start, end, blockAfter_);
}
int SlewEstimationEngine::setBlockPos(RelPosition_e position) {
  blockPos_ = position;
  return 0;
}
int SlewEstimationEngine::setSlewType(RelFitting_e fitting) {
  slewType_ = fitting;
  return 0;
}

int SlewEstimationEngine::pointingBlockFromString(const std::string& text, double start, double end, Slot& slot) {
  auto definition = std::make_unique<sims::BlockDefinition>(*attitudeModule_->getNewBlockDefinition());
  attitudeModule_->getBlockFromDefinition(text.c_str(), *definition, true);
  if (AgeUtils::logHixMessages(attitudeModule_, log(), 0.0) > 3) return -1;
  slot.block = std::make_unique<sims::PointingBlock>(definition.get(), start, end, nullptr);
  slot.definition = std::move(definition);
  return 0;
}

int SlewEstimationEngine::calculateSlew(AbsTime& slewStart, AbsTime& slewEnd, double& duration) {
  if (!currentBlock_.block) {
    logError("No current block to estimate a slew for");
    return -1;
  }
  sims::AttitudeProfileList profiles;
  if (!attitudeModule_->generateAttitude(*currentBlock_.block, blockPos_, slewType_, blockBefore_.block.get(),
                                         blockAfter_.block.get(), false, sims::AttitudeDefinitions::PO_NONE,
                                         profiles)) {
    AgeUtils::logHixMessages(attitudeModule_, log(), 0.0);
    return -1;
  }
  for (int index = 0; index < profiles.getNrOfProfiles(); ++index) {
    const auto* entry = profiles.getProfileData(index);
    if (entry->profileType != sims::AttitudeProfileList::PT_SLEW) continue;
    slewStart = AbsTime(entry->startTime);
    slewEnd = AbsTime(entry->endTime);
    duration = entry->endTime - entry->startTime;
    return 0;
  }
  return -1;
}
