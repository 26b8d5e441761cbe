#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/DefinitionList.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/OutputDefinitions.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/model/PositionErrorDefinitions.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace sims {

class BlockReference;
class EnvironmentHandler;
class ExtEventTimeline;
class PointingBlock;

// The attitude module's store of pointing definitions. It owns every
// position, direction, surface and block definition the readers create, in
// five name lists that ignore the case of ASCII letters: named block
// definitions are the predefined blocks (found by name), unnamed ones the
// timeline's (found by index). Validation sorts and checks the whole store;
// block references and pointing blocks resolve to evaluated definitions.
class BlockHandler : private MessageHandlerIF, private ConfigHandlerIF {
public:
  explicit BlockHandler(const ModuleRegistryIF* registry);
  BlockHandler(const BlockHandler&) = delete;
  BlockHandler& operator=(const BlockHandler&) = delete;
  ~BlockHandler();

  // true: the timeline block definitions only; false: everything.
  void cleanup(bool timelineOnly);

  // Each takes ownership of a definition created with new.
  void addItem(PositionDefinition& definition);
  void addItem(DirectionDefinition& definition);
  void addItem(SurfaceDefinition& definition);
  void addItem(BlockDefinition& definition);

  PositionDefinition* getPositionDefinition(const std::string& name) const;
  DirectionDefinition* getDirectionDefinition(const std::string& name) const;
  SurfaceDefinition* getSurfaceDefinition(const std::string& name) const;
  BlockDefinition* getBlockDefinition(const std::string& name) const;
  BlockDefinition* getBlockDefByIndex(int index) const;
  int getNrOfBlockDefinitions() const;

  void setDefinitionsFileName(const std::string& name) { definitionsFileName = name; }
  void resetDefinitionsFileName() { definitionsFileName.clear(); }
  const std::string& getDefinitionsFileName() const { return definitionsFileName; }
  void setEOLType(OutputDefinitions::EOLType_e type) { eolType = type; }
  void resetEOLType() { eolType = OutputDefinitions::EOL_DEFAULT; }
  OutputDefinitions::EOLType_e getEOLType() const { return eolType; }
  const OutputDefinitions::OutputDefs_s& getOutputDefs() const { return outputDefs; }
  // For the writers, which express times relative to the closest external event.
  ExtEventTimeline* getExtEventTimeline() const { return extEventTimeline; }

  const DefinitionList<PositionDefinition>& getPositionDefList() const { return positionDefinitions; }
  const DefinitionList<DirectionDefinition>& getDirectionDefList() const { return directionDefinitions; }
  const DefinitionList<SurfaceDefinition>& getSurfaceDefList() const { return surfaceDefinitions; }
  const DefinitionList<BlockDefinition>& getPredefinedBlockList() const { return predefinedBlocks; }
  const DefinitionList<BlockDefinition>& getTimelineBlockList() const { return timelineBlocks; }

  // Sorts the lists and resolves and evaluates every definition, reporting
  // every problem in one pass; true when there was none.
  bool validate();
  bool resolveBlockReference(const BlockReference& reference, BlockDefinition*& definition);
  // As resolveBlockReference, and hands a capture pointing its captured block.
  bool resolvePointingBlock(const PointingBlock& block, BlockDefinition*& definition);

  // ---- Output ----
  // The pointing definitions document: declaration, header and statistics
  // comments and every user position, direction and surface definition. On
  // true `text` points to it; it stays valid until the next successful call.
  // On false nothing changes and the failure has been reported.
  bool writeDefinitions(const char*& text) const;
  // One pointing block as a block element (a slew as its fixed line), the
  // block resolved first; `text` as for writeDefinitions, with a text of its
  // own.
  bool writeSingleBlock(const PointingBlock& block, const char*& text, const std::string& indent, int vstpNumber,
                        bool relativeTimes, std::vector<TimelineDefinitions::PositionError_s> positionErrors);
  // A count line, then every definition of one list, numbered, as text.
  void dumpPositionDefList(std::ostream& os) const;
  void dumpDirectionDefList(std::ostream& os) const;
  void dumpSurfaceDefList(std::ostream& os) const;
  void dumpPredefinedBlockList(std::ostream& os) const;
  void dumpTimelineBlockList(std::ostream& os) const;

private:
  // Resolves and evaluates the sorted entries of one list and checks their
  // names; true when nothing was wrong.
  template <class T, class NameCheck>
  bool validateList(const DefinitionList<T>& list, const char* missing, NameCheck nameIsValid);
  template <class T>
  bool reportDuplicates(const DefinitionList<T>& list, const char* const* errors, int errorCount,
                        const char* missingName);
  bool validateTimelineBlocks();
  bool isEnvironmentObjectName(const NamedReference& definition, const std::string& name) const;

  EnvironmentHandler* environmentHandler;
  ExtEventTimeline* extEventTimeline;
  bool caseSensitive = false;
  bool reservedNamesCaseSensitive = false;
  DefinitionList<PositionDefinition> positionDefinitions;
  DefinitionList<DirectionDefinition> directionDefinitions;
  DefinitionList<SurfaceDefinition> surfaceDefinitions;
  DefinitionList<BlockDefinition> predefinedBlocks;
  DefinitionList<BlockDefinition> timelineBlocks;
  std::string definitionsFileName;
  OutputDefinitions::EOLType_e eolType = OutputDefinitions::EOL_DEFAULT;
  OutputDefinitions::OutputDefs_s outputDefs;
};

}  // namespace sims
