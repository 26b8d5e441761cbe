#pragma once

#include "attitude/config/MessageHandlerIF.h"
#include "attitude/pointing/OutputDefinitions.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace sims {

// The lines of the text, split at each line feed: a final line feed starts no
// further line, an empty text has none, a carriage return stays in its line.
std::vector<std::string> split_string_by_newline(const std::string& text);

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

  // One planning sub-node: an element with the value escaped (empty: an empty
  // element), or, when raw, the stored element text line by line (nothing
  // when empty). `pad` stands between the tags and the value.
  void writeSubNode(std::ostream& os, const std::string& indent, const std::string& name, const std::string& value,
                    bool rawXml, std::string pad) const;
  // The planning element of a Zorix block: the allowed sub-nodes in stored
  // order, the source and the observations with their times in the block.
  // `allowsWheelReset` adds the block's permission to reset the wheel
  // momentum, which the reader wants before a momentum target.
  void writeZorixPlanningTag(std::ostream& os, const std::string& indent, double blockStart, double blockEnd,
                             const OutputDefinitions::OutputDefs_s& defs, bool allowsWheelReset = false) const;
  // The attribute that gives a planning element the reset permission.
  static const char* wheelResetAttribute();

private:
  NameValueList planningSubNodes;
  std::vector<NameValueList> observations;
  BlockDefPlanningSourceMetadata_s sourceMetadata;
};

}  // namespace sims
