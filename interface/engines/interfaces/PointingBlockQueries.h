#pragma once

#include "interface/engines/interfaces/SimulationEngines.h"

// The outputs' questions about a pointing block of the attitude record,
// answered by the block, its reference and its block definition.
class PointingBlockQueries : public IPointingBlockQueries {
public:
  std::string getReferenceBlockName(const sims::PointingBlock& block) const override;
  bool hasBlockDefinition(const sims::PointingBlock& block) const override;
  bool getCurrentName(const sims::PointingBlock& block, std::string& name) const override;
  bool getReferenceName(const sims::PointingBlock& block, std::string& name) const override;
  bool getPointingMode(const sims::PointingBlock& block, int& mode) const override;
  std::string getMissionPointingModeAsStr(const sims::PointingBlock& block) const override;
  double getStartTime(const sims::PointingBlock& block) const override;
  double getEndTime(const sims::PointingBlock& block) const override;
  bool hasBlockMetadataPlanning(const sims::PointingBlock& block) const override;
  BlockPlanningSource_s getPlanningSourceMetaData(const sims::PointingBlock& block) const override;
  NameValueList getMetadataPlanningSubNodes(const sims::PointingBlock& block) const override;
  std::vector<NameValueList> getPlanningObservations(const sims::PointingBlock& block, double blockStart,
                                                     double blockEnd) const override;
};
