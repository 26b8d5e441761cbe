#include "interface/engines/interfaces/PointingBlockQueries.h"

#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockMetadataPlanning.h"
#include "attitude/pointing/PointingBlock.h"

namespace {

sims::BlockDefinition* definitionOf(const sims::PointingBlock& block) { return block.getReferenceBlockDefinition(); }

// The definition's planning metadata; null when it has none.
sims::BlockMetadataPlanning* planningOf(const sims::PointingBlock& block) {
  sims::BlockDefinition* definition = definitionOf(block);
  return definition && definition->hasBlockMetadataPlanning() ? definition->getBlockMetadataPlanning() : nullptr;
}

}  // namespace

std::string PointingBlockQueries::getReferenceBlockName(const sims::PointingBlock& block) const {
  return block.getReferenceBlockName();
}

bool PointingBlockQueries::hasBlockDefinition(const sims::PointingBlock& block) const {
  return definitionOf(block) != nullptr;
}

bool PointingBlockQueries::getCurrentName(const sims::PointingBlock& block, std::string& name) const {
  const sims::BlockDefinition* definition = definitionOf(block);
  name.clear();
  return definition && definition->getCurrentName(name);
}

bool PointingBlockQueries::getReferenceName(const sims::PointingBlock& block, std::string& name) const {
  const sims::BlockDefinition* definition = definitionOf(block);
  name.clear();
  return definition && definition->getReferenceName(name);
}

bool PointingBlockQueries::getPointingMode(const sims::PointingBlock& block, int& mode) const {
  sims::BlockDefinition* definition = definitionOf(block);
  sims::BlockDefinition::PointingMode_e value{};
  if (!definition || !definition->getPointingMode(value)) return false;
  mode = static_cast<int>(value);
  return true;
}

std::string PointingBlockQueries::getMissionPointingModeAsStr(const sims::PointingBlock& block) const {
  const sims::BlockDefinition* definition = definitionOf(block);
  return definition ? definition->getMissionPointingModeAsStr() : std::string();
}

double PointingBlockQueries::getStartTime(const sims::PointingBlock& block) const { return block.getStartTime(); }
double PointingBlockQueries::getEndTime(const sims::PointingBlock& block) const { return block.getEndTime(); }

bool PointingBlockQueries::hasBlockMetadataPlanning(const sims::PointingBlock& block) const {
  return planningOf(block) != nullptr;
}

BlockPlanningSource_s PointingBlockQueries::getPlanningSourceMetaData(const sims::PointingBlock& block) const {
  const sims::BlockMetadataPlanning* planning = planningOf(block);
  if (!planning) return {};
  const auto source = planning->getPlanningSourceMetaData();
  return {source.instName, source.obsName, source.unusedText, source.obsYrkEventState};
}

NameValueList PointingBlockQueries::getMetadataPlanningSubNodes(const sims::PointingBlock& block) const {
  const sims::BlockMetadataPlanning* planning = planningOf(block);
  return planning ? planning->getMetadataPlanningSubNodes() : NameValueList();
}

std::vector<NameValueList> PointingBlockQueries::getPlanningObservations(const sims::PointingBlock& block,
                                                                         double blockStart, double blockEnd) const {
  const sims::BlockMetadataPlanning* planning = planningOf(block);
  return planning ? planning->getPlanningObservations(blockStart, blockEnd) : std::vector<NameValueList>();
}
