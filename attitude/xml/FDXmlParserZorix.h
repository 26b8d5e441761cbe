#pragma once

#include "attitude/pointing/BlockMetadataPlanning.h"
#include "attitude/xml/FDXmlParserGen.h"

#include <memory>
#include <string>
#include <vector>

namespace sims {

class ExtEventTimeline;

// The pointing request grammar of the mission the system serves. It shares
// the document, block, attitude and phase-angle readers of the generic
// grammar and differs from it in:
// - requests: an optional header checked for its ICD version, unnamed
//   segments numbered by their rank, segments without sub-periods;
// - blocks: times relative in block mode and absolute or event-based in
//   timeline mode, medium-gain-antenna requests, planning on timeline
//   observations, failed blocks reported at their element;
// - attitudes: offset X, Y and Z axes (unit axes of "SC" by default), a
//   "derPhaseAngle", SPICE pointing, track pointing with a target offset whose
//   reference may be the ring reference "SC2Rings", capture of a named block,
//   limb heights given as angles, automatic Y directions, no merging of the
//   derived phase angle;
// - offsets: Z angles and per-point raster lists;
// - metadata: wheel-momentum targets, fixed solar-array angles, and planning
//   elements with their source, observations and further sub-nodes.
class FDXmlParserZorix : public FDXmlParserGen {
public:
  FDXmlParserZorix(const ModuleRegistryIF* registry, FDXmlParser* parent);
  ~FDXmlParserZorix() override;

  bool parsePTRData(const char* text, ParseType_e context, ParseOption_e option) override;
  bool parseSingleBlock(const char* text, BlockDefinition& definition) override;

  bool parsePlanning(const XmlNode* node, BlockDefinition& definition) override;

  // Element readers of the mission's own elements; each reports its faults.
  bool parseDerPhaseAngle(const XmlNode* node, BlockDefinition& definition);
  bool parseYDirNode(const XmlNode* node, bool& yDir, BlockDefinition::YDirComputationType_e& computation);
  bool parseTargetOffsetNode(const XmlNode* node, DirectionDefinition& direction, double& distance);
  bool parseReferenceDirNode(const XmlNode* node, DirectionDefinition& direction);
  bool parseWheelMomentumTarget(const XmlNode* node, BlockDefinition& definition);
  bool validWheelMomentumUnit(const XmlNode* node) const;
  // The "resetWheelMomentum" attribute of a planning element; a fault sets `error`.
  bool setResetWheelMomentum(const XmlNode* planning, BlockDefinition& definition, bool& error) const;
  bool parseSolarArraysNode(const XmlNode* node, BlockDefinition& definition);
  bool parseMetadataPlanningSourceNode(const XmlNode* node, BlockDefinition& definition, bool& error);
  bool parsePlanningObservationsNode(const XmlNode* node, BlockDefinition& definition);
  // The name/value pairs of the planning element's children not in `ignored`.
  BlockMetadataPlanning::NameValueList buildPlanningSubNodes(const XmlNode* planning,
                                                            const std::vector<std::string>& ignored) const;
  // (name, text) of a leaf when `leaf` is asked; otherwise ("@" + name, the node printed as XML).
  BlockMetadataPlanning::NameValue getNodeNameAndValue(const XmlNode* node, bool leaf) const;

  // The direction from Jupiter to the spacecraft, and Jupiter's north pole
  // (the +Z axis of the environment frame "JUPITER").
  DirectionDefinition getJupiterToSCDir() const;
  DirectionDefinition getJupiterNorthPole() const;

protected:
  std::unique_ptr<FDXmlParser> createIncludeParser() override;
  const GrammarRules_s& rules() const override;
  bool readRequestTime(const XmlNode* node, double& time) override;
  bool setMetadataPermissions(BlockKind_e kind, BlockDefinition& definition) override;
  SubDefList attitudeAttributes() const override;
  SubDefList attitudeChildren() const override;
  const std::vector<PointingMode_s>& pointingModes() const override;
  bool readModeParameters(const XmlNode* attitude, const PointingMode_s& mode, ModeParameters_s& parameters,
                          BlockDefinition& definition, bool& failed) override;
  bool setPointingMode(const PointingMode_s& mode, const XmlNode* attitude, ModeParameters_s& parameters,
                       BlockDefinition& definition) override;
  bool readOffsetAxes(const XmlNode* attitude, BlockDefinition& definition, bool& failed) override;
  bool completeAttitude(const XmlNode* attitude, bool hasOffsets, bool hasOffsetRefAxis,
                        BlockDefinition& definition) override;
  bool mergesPhaseAngles() const override;
  bool readYDirection(const XmlNode* node, bool& yDir, BlockDefinition::YDirComputationType_e& computation) override;
  bool readOffsetStartTime(const XmlNode* node, double& relative) override;
  std::string formatOffsetValue(double value) const override;
  SubDefList metadataChildren() const override;
  bool readAntennaRequests(const XmlNode* metadata, BlockDefinition& definition, const std::string& contextText,
                           bool& failed) override;
  void readUnitRequests(const XmlNode* metadata, BlockDefinition& definition, bool& failed) override;

private:
  // The index of "JUPITER" in the environment, -1 when it has no such
  // object; looked up at the start of every request and single block.
  void lookUpJupiter();
  // A limb height: a distance, or an angle by its units.
  void readLimbHeight(const XmlNode* height, ModeParameters_s& parameters, bool& failed);

  ExtEventTimeline* extEventTimeline;
  bool mgaRequestAllowed = false;
  int jupiterId = -1;
};

}  // namespace sims
