#include "attitude/pointing/BlockHandler.h"

#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/config/StringUtils.h"
#include "attitude/pointing/BlockReference.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

BlockHandler::BlockHandler(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry),
      ConfigHandlerIF(registry),
      environmentHandler(registry != nullptr ? registry->getEnvironmentHandler() : nullptr),
      extEventTimeline(registry != nullptr ? registry->getExtEventTimeline() : nullptr),
      positionDefinitions(caseSensitive),
      directionDefinitions(caseSensitive),
      surfaceDefinitions(caseSensitive),
      predefinedBlocks(caseSensitive),
      timelineBlocks(caseSensitive) {
  setMessagePrefix("BlockHandler");
  if (environmentHandler != nullptr) {
    environmentHandler->setCaseSensitive(false);
  }
  outputDefs.writeBlockNumbers = true;
}

BlockHandler::~BlockHandler() = default;

void BlockHandler::cleanup(bool timelineOnly) {
  timelineBlocks.clearList();
  if (timelineOnly) {
    return;
  }
  positionDefinitions.clearList();
  directionDefinitions.clearList();
  surfaceDefinitions.clearList();
  predefinedBlocks.clearList();
  resetDefinitionsFileName();
  resetEOLType();
}

void BlockHandler::addItem(PositionDefinition& definition) { positionDefinitions.appendDefinition(&definition); }
void BlockHandler::addItem(DirectionDefinition& definition) { directionDefinitions.appendDefinition(&definition); }
void BlockHandler::addItem(SurfaceDefinition& definition) { surfaceDefinitions.appendDefinition(&definition); }

void BlockHandler::addItem(BlockDefinition& definition) {
  (definition.hasName() ? predefinedBlocks : timelineBlocks).appendDefinition(&definition);
}

PositionDefinition* BlockHandler::getPositionDefinition(const std::string& name) const {
  return positionDefinitions.findDefinition(name);
}

DirectionDefinition* BlockHandler::getDirectionDefinition(const std::string& name) const {
  return directionDefinitions.findDefinition(name);
}

SurfaceDefinition* BlockHandler::getSurfaceDefinition(const std::string& name) const {
  return surfaceDefinitions.findDefinition(name);
}

BlockDefinition* BlockHandler::getBlockDefinition(const std::string& name) const {
  return predefinedBlocks.findDefinition(name);
}

BlockDefinition* BlockHandler::getBlockDefByIndex(int index) const { return timelineBlocks.getDefinition(index, false); }

int BlockHandler::getNrOfBlockDefinitions() const { return timelineBlocks.getNrOfDefinitions(); }

}  // namespace sims
