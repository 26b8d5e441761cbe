#pragma once

#include "attitude/xml/FDXmlParserGen.h"

#include <memory>
#include <string>
#include <vector>

namespace sims {

// The pointing request grammar of the Qyr setup: the generic grammar whose
// attitudes start from the setup's defaults instead of from nothing. A
// boresight, a nominal phase angle, a derived phase angle, an offset
// reference axis, targets and surfaces that a request leaves out take fixed
// values, marked on the block as defaults; the derived phase angle stays
// apart from the nominal one; "alignYCGSCSunNormal" is its fixed
// power-optimised phase angle and an align phase angle has no azimuth.
class FDXmlParserQyr : public FDXmlParserGen {
public:
  FDXmlParserQyr(const ModuleRegistryIF* registry, FDXmlParser* parent);
  ~FDXmlParserQyr() override;

  // The defaults of absent targets: (0, 0, 1) in "EME2000", the position
  // "CG", the direction "CG2Sun" and the surface "CG", the last three by
  // name, resolved when the block is.
  static bool getDefaultInertialTarget(DirectionDefinition& direction);
  static bool getDefaultTrackTarget(PositionDefinition& position);
  static bool getDefaultLimbTargetDir(DirectionDefinition& direction);
  static bool getDefaultSurface(SurfaceDefinition& surface);

  // The block defaults, each stored as a default: boresight +Z and offset
  // reference axis +X of "SC", power-optimised phase angles (+Y, 90 degrees).
  bool setDefaultBoresight(BlockDefinition& block) const;
  bool setDefaultOffsetRefAxis(BlockDefinition& block) const;
  static bool setDefaultPhaseAngle(BlockDefinition& block);
  static bool setDefaultDerivedPhaseAngle(BlockDefinition& block);

protected:
  std::unique_ptr<FDXmlParser> createIncludeParser() override;
  bool alignGivesAzimuth() const override;
  bool completeModeParameters(const XmlNode* attitude, const PointingMode_s& mode,
                              ModeParameters_s& parameters) override;
  bool setAttitudeDefaults(BlockDefinition& definition) override;
  bool setDefaultsAfterPhaseAngle(bool hasPhaseAngle, BlockDefinition& definition) override;
  bool completeAttitude(const XmlNode* attitude, bool hasOffsets, bool hasOffsetRefAxis,
                        BlockDefinition& definition) override;
  bool mergesPhaseAngles() const override;
  const std::vector<PhaseAngleKeyword_s>& phaseAngleKeywords() const override;
  const char* unsupportedPhaseAngle() const override;
  std::string formatOffsetValue(double value) const override;
};

}  // namespace sims
