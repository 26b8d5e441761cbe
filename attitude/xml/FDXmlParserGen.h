#pragma once

#include "attitude/pointing/BlockDefinition.h"
#include "attitude/xml/FDXmlParser.h"

#include <memory>
#include <string>
#include <vector>

namespace sims {

// The generic grammar of pointing requests: pointing definitions documents
// (PDXV: named positions, directions and surfaces), pointing request documents
// (PTR: predefined blocks, block lists, full requests with header, segments
// and include files) and single blocks given as text.
//
// The grammar variants of other missions differ from it at a few points and
// derive from it, overriding only the hooks below: which block names are
// allowed, the children of an attitude element, the pointing-mode table with
// the setting of each mode and the defaults of absent mode parameters, the
// defaults an attitude receives, whether phase angles are merged, the
// phase-angle keywords, the number format of offset messages and the class of
// the parser that reads an include file. Everything else is shared.
class FDXmlParserGen : public FDXmlParser {
public:
  FDXmlParserGen(const ModuleRegistryIF* registry, FDXmlParser* parent);
  ~FDXmlParserGen() override;

  bool parsePDXVData(const char* text, ParseType_e context) override;
  bool parsePTRData(const char* text, ParseType_e context, ParseOption_e option) override;
  bool parseSingleBlock(const char* text, BlockDefinition& definition) override;

  // Element readers; each reports its faults and returns false after them.
  bool parsePRMNode(const XmlNode* node);
  bool parseBlockDef(const XmlNode* node, BlockDefinition& definition) override;
  bool parseAttitude(const XmlNode* node, BlockDefinition& definition);
  bool parsePointingMode(const XmlNode* node, BlockDefinition& definition);
  bool parsePhaseAngle(const XmlNode* node, BlockDefinition& definition);
  bool parseOffsetAngles(const XmlNode* node, BlockDefinition& definition);
  bool parseMetadata(const XmlNode* node, BlockDefinition& definition);
  bool parsePlanning(const XmlNode* node, BlockDefinition& definition);

protected:
  // One pointing mode of the "ref" attribute of an attitude element.
  struct PointingMode_s {
    const char* keyword;  // the power-optimised form adds "_pwropt"
    BlockDefinition::PointingMode_e mode;
    bool derivedPhaseAngle;      // the nested-attitude form, no mode of its own
    bool hasPowerOptimisedForm;
    const char* parametersContext;  // after a failed element check
    const char* setterContext;      // after a refused setter
    SubDefList children;
  };

  // The parameters read for a pointing mode; absent ones stay undefined.
  struct ModeParameters_s {
    explicit ModeParameters_s(const ModuleRegistryIF* registry)
        : targetDirection(registry), targetPosition(registry), targetDir(registry), surface(registry) {}
    DirectionDefinition targetDirection;  // "target" of the inertial mode
    PositionDefinition targetPosition;    // "target" of the other modes
    DirectionDefinition targetDir;
    SurfaceDefinition surface;
    double height = 0.0;
    double captureTime = 0.0;
    bool targetGiven = false;
    bool targetDirGiven = false;
    bool heightGiven = false;
    bool surfaceGiven = false;
  };

  // ---- Hooks of the grammar variants ----
  // A parser of this grammar for an include file, with this parser as parent.
  std::unique_ptr<FDXmlParser> createIncludeParser() override;
  // Whether a block read in the context may carry a "name".
  virtual bool isBlockNameAllowed(ParseType_e context) const;
  virtual SubDefList attitudeChildren() const;
  virtual const std::vector<PointingMode_s>& pointingModes() const;
  // Fills the parameters the request left out; the generic grammar leaves them undefined.
  virtual void completeModeParameters(const PointingMode_s& mode, ModeParameters_s& parameters);
  // Sets the mode on the block; false when the block refuses it.
  virtual bool setPointingMode(const PointingMode_s& mode, const XmlNode* attitude, ModeParameters_s& parameters,
                               BlockDefinition& definition);
  // Defaults an attitude gets before its pointing mode is read, and after its
  // phase angle and its offsets; false marks the attitude as failed.
  virtual bool setAttitudeDefaults(BlockDefinition& definition);
  virtual bool setDefaultsAfterPhaseAngle(bool hasPhaseAngle, BlockDefinition& definition);
  virtual bool setDefaultsAfterOffsets(bool hasOffsets, bool hasOffsetRefAxis, BlockDefinition& definition);
  // Whether a derived phase angle replaces the nominal one when the block has no offsets.
  virtual bool mergesPhaseAngles() const;
  virtual const std::vector<PhaseAngleKeyword_s>& phaseAngleKeywords() const;
  // A number quoted in the messages of position-error offsets.
  virtual std::string formatOffsetValue(double value) const;

  // ---- The parse state of this grammar's element readers (beside the base's) ----
  bool positionErrorAllowed = false;
  bool hgaRequestAllowed = false;
  bool isPowerOptimisedMode = false;
  bool isDerivedPhaseAngleMode = false;
  bool inBasicAttitude = false;

private:
  bool readCompositeStartTime(const XmlNode* node, double& relative);
  void readPositionError(const XmlNode* node, const std::string& contextText, bool& failed);
};

}  // namespace sims
