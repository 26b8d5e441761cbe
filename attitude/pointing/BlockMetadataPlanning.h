#pragma once

#include "attitude/config/MessageHandlerIF.h"

#include <string>
#include <utility>
#include <vector>

namespace sims {

// Free-form planning information of one pointing block, kept and handed on
// without interpretation: the planning node's sub-nodes as name/value pairs,
// the observations as lists of name/value pairs and the node's source record.
class BlockMetadataPlanning : private MessageHandlerIF {
public:
  using NameValue = std::pair<std::string, std::string>;
  using NameValueList = std::vector<NameValue>;

  struct BlockDefPlanningSourceMetadata_s {
    std::string instName;          // "inst_name"
    std::string obsName;           // "obs_name"
    std::string unusedText;        // left empty by the reader, not written
    std::string obsYrkEventState;  // "obsYrkEventState"
  };

  explicit BlockMetadataPlanning(const ModuleRegistryIF* registry);
  BlockMetadataPlanning(const BlockMetadataPlanning& other) = default;
  BlockMetadataPlanning& operator=(const BlockMetadataPlanning& other) = default;

  // Sub-nodes the mission reader collects elsewhere or not at all.
  static std::vector<std::string> getIgnoredPlanningSubNodes();
  // Sub-nodes the mission writer writes back.
  static std::vector<std::string> getAllowedPlanningSubNodes();
  // Names known inside an observation.
  static std::vector<std::string> getKnownObservationSubNodes();

  // Exact, case-sensitive name match.
  bool hasMetadataPlanningSubNodes(const std::string& name) const;
  NameValueList getMetadataPlanningSubNodes() const { return planningSubNodes; }
  // Appends after the stored pairs.
  void setMetadataPlanningSubNodes(const NameValueList& pairs);
  void addMetadataPlanningSubNodes(const std::string& name, const std::string& value);
  void setMetadataObservations(const std::vector<NameValueList>& list) { observations = list; }
  // The observations with "startTime" (block start + "startDelta") and
  // "endTime" (block end + "endDelta") appended; a time of 0 adds no pair.
  std::vector<NameValueList> getPlanningObservations(double blockStart, double blockEnd) const;
  void setPlanningSourceMetaData(const BlockDefPlanningSourceMetadata_s& record) { sourceMetadata = record; }
  BlockDefPlanningSourceMetadata_s getPlanningSourceMetaData() const { return sourceMetadata; }

private:
  NameValueList planningSubNodes;
  std::vector<NameValueList> observations;
  BlockDefPlanningSourceMetadata_s sourceMetadata;
};

}  // namespace sims
