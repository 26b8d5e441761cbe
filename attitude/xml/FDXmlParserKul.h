#pragma once

#include "attitude/xml/FDXmlParserGen.h"

#include <memory>
#include <string>
#include <vector>

namespace sims {

// The pointing request grammar of the Kul setup: the generic grammar with
// named timeline blocks, a nadir pointing mode whose "yDir" child chooses the
// side of the spacecraft that follows the ground track, the environment's
// target body as the target of a track without one, and align phase angles
// without azimuth.
class FDXmlParserKul : public FDXmlParserGen {
public:
  FDXmlParserKul(const ModuleRegistryIF* registry, FDXmlParser* parent);
  ~FDXmlParserKul() override;

  // The "yDir" child of a nadir attitude: mission pointing mode, boresight +X
  // of "SC" and a nominal phase angle aligning +Y or -Y of "SC" with the
  // spacecraft's velocity relative to the target body. False after reporting.
  bool parseNadirNode(const XmlNode* attitude, BlockDefinition& definition);

protected:
  std::unique_ptr<FDXmlParser> createIncludeParser() override;
  bool alignGivesAzimuth() const override;
  bool isBlockNameAllowed(ParseType_e context) const override;
  SubDefList attitudeChildren() const override;
  const std::vector<PointingMode_s>& pointingModes() const override;
  bool readModeParameters(const XmlNode* attitude, const PointingMode_s& mode, ModeParameters_s& parameters,
                          BlockDefinition& definition, bool& failed) override;
  bool completeModeParameters(const XmlNode* attitude, const PointingMode_s& mode,
                              ModeParameters_s& parameters) override;
  std::string formatPositionErrorOffset(OffsetAxis_e axis, double value) const override;
};

}  // namespace sims
