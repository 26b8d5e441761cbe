#include "attitude/config/StringUtils.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/BlockReference.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

namespace {

// A name check that accepts every name.
struct AnyName {
  bool operator()(const NamedReference&, const std::string&) const { return true; }
};

}  // namespace

template <class T, class NameCheck>
bool BlockHandler::validateList(const DefinitionList<T>& list, const char* missing, NameCheck nameIsValid) {
  bool valid = true;
  for (int i = 0; i < list.getNrOfDefinitions(); ++i) {
    T* definition = list.getDefinition(i, true);
    if (definition == nullptr) {
      reportFatal(missing, 0.0);
      valid = false;
      continue;
    }
    if (!definition->resolveReference() || !definition->evaluateDefinition()) {
      valid = false;
    }
    std::string name;
    if (definition->getCurrentName(name) && !nameIsValid(*definition, name)) {
      valid = false;
    }
  }
  return valid;
}

template <class T>
bool BlockHandler::reportDuplicates(const DefinitionList<T>& list, const char* const* errors, int errorCount,
                                    const char* missingName) {
  const int duplicates = list.getNrOfDuplicatesNames();
  if (duplicates <= 0) {
    return true;
  }
  for (int i = 0; i < errorCount; ++i) {
    reportError(errors[i], 0.0);
  }
  for (int i = 0; i < duplicates; ++i) {
    std::string name;
    if (list.getDuplicateName(i, name)) {
      reportInfo("Duplicate name: " + name, 0.0);
    } else {
      reportFatal(missingName, 0.0);
    }
  }
  return false;
}

bool BlockHandler::isEnvironmentObjectName(const NamedReference& definition, const std::string& name) const {
  int id = -1;
  if (environmentHandler == nullptr || !environmentHandler->getEnvObjectId(name, id)) {
    return false;
  }
  reportError("Invalid position definition name " + name, &definition, 0.0);
  reportInfo("Environment object names cannot be redefined", nullptr, 0.0);
  return true;
}

bool BlockHandler::validateTimelineBlocks() {
  bool valid = true;
  for (int i = 0; i < timelineBlocks.getNrOfDefinitions(); ++i) {
    BlockDefinition* definition = timelineBlocks.getDefinition(i, false);
    if (definition == nullptr) {
      reportFatal("Cannot get timeline block", 0.0);
      valid = false;
    } else if (!definition->resolveReference() || !definition->evaluateDefinition()) {
      valid = false;
    }
  }
  return valid;
}

bool BlockHandler::validate() {
  positionDefinitions.sortList();
  directionDefinitions.sortList();
  surfaceDefinitions.sortList();
  predefinedBlocks.sortList();

  bool valid = true;
  valid &= validateList(positionDefinitions, "Cannot get position definition",
                        [this](const NamedReference& definition, const std::string& name) {
                          return !isEnvironmentObjectName(definition, name);
                        });
  valid &= validateList(directionDefinitions, "Cannot get direction definition",
                        [this](const NamedReference& definition, const std::string& name) {
                          if (!StringUtils::equals(name, "rotate", reservedNamesCaseSensitive)) {
                            return true;
                          }
                          reportError("Invalid direction definition name " + name, &definition, 0.0);
                          reportInfo("Reference name <rotate> is a predefined name", nullptr, 0.0);
                          return false;
                        });
  valid &= validateList(surfaceDefinitions, "Cannot get surface definition", AnyName());

  const char* positionErrors[] = {"Duplicate names found in position definitions"};
  const char* directionErrors[] = {"Duplicate names found in direction definitions"};
  const char* surfaceErrors[] = {"Duplicate names found in surface definitions"};
  valid &= reportDuplicates(positionDefinitions, positionErrors, 1, "Cannot get duplicate position definition name");
  valid &= reportDuplicates(directionDefinitions, directionErrors, 1, "Cannot get duplicate direction definition name");
  valid &= reportDuplicates(surfaceDefinitions, surfaceErrors, 1, "Cannot get duplicate surface definition name");

  valid &= validateList(predefinedBlocks, "Cannot get predefined block",
                        [this](const NamedReference& definition, const std::string& name) {
                          for (const char* reserved : {"OBS", "GSEP", "SLEW"}) {
                            if (StringUtils::equals(name, reserved, reservedNamesCaseSensitive)) {
                              reportError("Invalid predefined block name " + name, &definition, 0.0);
                              reportInfo("Reference names <OBS|GSEP|SLEW> are predefined", nullptr, 0.0);
                              return false;
                            }
                          }
                          return true;
                        });
  const char* blockErrors[] = {"Duplicate names found in predefined block definitions",
                               "Duplicate names found in predefined blocks"};
  valid &= reportDuplicates(predefinedBlocks, blockErrors, 2, "Cannot get duplicate predefined block name");

  valid &= validateTimelineBlocks();
  return valid;
}

bool BlockHandler::resolveBlockReference(const BlockReference& reference, BlockDefinition*& definition) {
  switch (reference.getBlockReference()) {
    case BlockReference::BY_NAME:
      definition = predefinedBlocks.findDefinition(reference.getReferenceBlockName());
      break;
    case BlockReference::BY_INDEX:
      definition = timelineBlocks.getDefinition(reference.getReferenceBlockIndex(), false);
      break;
    case BlockReference::BY_DEFINITION:
      definition = reference.getReferenceBlockDefinition();
      break;
    case BlockReference::SLEW:
      reportFatal("Reference type SLEW not allowed", 0.0);
      return false;
    default:
      reportFatal("Unsupported block reference type", 0.0);
      return false;
  }
  if (definition == nullptr) {
    reportError("Block definition not found", 0.0);
    return false;
  }
  if (!definition->resolveReference()) {
    reportInfo("Resolving block definition", 0.0);
    return false;
  }
  if (!definition->evaluateDefinition()) {
    reportInfo("Evaluating block definition", 0.0);
    return false;
  }
  return true;
}

bool BlockHandler::resolvePointingBlock(const PointingBlock& block, BlockDefinition*& definition) {
  if (!resolveBlockReference(block, definition)) {
    reportInfo("Getting block definition from pointing block", 0.0);
    return false;
  }
  BlockDefinition::PointingMode_e mode = BlockDefinition::PointingMode_e::UNDEFINED;
  if (!definition->getPointingMode(mode)) {
    reportInfo("Getting pointing mode from pointing block", 0.0);
    return false;
  }
  const PointingBlock* captured = block.getCaptureBlock();
  if (mode != BlockDefinition::PointingMode_e::CAPTURE || captured == nullptr) {
    return true;
  }
  BlockDefinition* capturedDefinition = nullptr;
  if (!resolveBlockReference(*captured, capturedDefinition)) {
    reportInfo("Getting block definition for capture pointing", 0.0);
    return false;
  }
  double start = 0.0;
  double end = 0.0;
  BlockDefinition::ReferenceTime_s refTimes;
  captured->getTimeRange(&start, &end, &refTimes);
  if (!definition->setCaptureBlockDef(capturedDefinition, &refTimes)) {
    reportInfo("Setting capture data in pointing block definition", 0.0);
    return false;
  }
  return true;
}

}  // namespace sims
