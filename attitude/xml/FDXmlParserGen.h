#pragma once

#include "attitude/pointing/BlockDefinition.h"
#include "attitude/xml/FDXmlParser.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace sims {

// The generic grammar of pointing requests: pointing definitions documents
// (PDXV: named positions, directions and surfaces), pointing request documents
// (PTR: predefined blocks, block lists, full requests with header, segments
// and include files) and single blocks given as text.
//
// The grammar variants of other missions derive from it and change only what
// differs: rules (GrammarRules_s: the request rules of the base, what a slew
// may hold, how failed blocks are reported, the forms of offsets) and the
// hooks below (block names, times and permissions, attitude children,
// pointing modes with their parameters, setters and defaults, offset axes,
// phase-angle keywords and Y directions, offset start times, metadata
// children and requests, planning, message formats and the class of the
// parser that reads an include file). Everything else is shared.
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
  virtual bool parsePlanning(const XmlNode* node, BlockDefinition& definition);

protected:
  // The differences between the grammar variants that are a matter of rules
  // rather than of reading; the generic grammar's are the defaults.
  struct GrammarRules_s {
    RequestRules_s request;
    bool slewRefusesAnyChild = false;          // else only the eight children of the block table
    bool blockContextAtElement = false;        // the context of a failed block carries its file and line
    bool offsetsHaveZAxis = false;             // "zAngle", "zAngles" and "zRates"
    bool rasterListsPerPoint = false;          // deltas, point slews and dwells per raster point
    bool borderSlewMayBeZero = false;          // a scan's border slew time
  };

  // The kinds of block a "ref" attribute names.
  enum BlockKind_e { OBSERVATION, GSEP_BLOCK, SLEW_BLOCK, REFERENCE };

  // One pointing mode of the "ref" attribute of an attitude element.
  struct PointingMode_s {
    const char* keyword;  // the power-optimised form adds "_pwropt"
    BlockDefinition::PointingMode_e mode;
    bool derivedPhaseAngle;      // the nested-attitude form, no mode of its own
    bool hasPowerOptimisedForm;
    const char* parametersContext;  // after a failed element check
    const char* setterContext;      // after a refused setter
    SubDefList children;
    SubDefList attributes = {};  // besides the mandatory "ref"
  };

  // The parameters read for a pointing mode; absent ones stay undefined.
  struct ModeParameters_s {
    explicit ModeParameters_s(const ModuleRegistryIF* registry)
        : targetDirection(registry), targetPosition(registry), targetDir(registry), surface(registry),
          offsetDirection(registry) {}
    DirectionDefinition targetDirection;  // "target" of the inertial mode
    PositionDefinition targetPosition;    // "target" of the other modes
    DirectionDefinition targetDir;
    SurfaceDefinition surface;
    DirectionDefinition offsetDirection;  // of a target offset
    double height = 0.0;
    SurfaceDefinition::LimbHeightType_e heightType = SurfaceDefinition::LimbHeightType_e::LIMB_HEIGHT_DISTANCE;
    double offsetDistance = 0.0;
    double captureTime = 0.0;
    std::string captureBlockName;
    bool targetGiven = false;
    bool targetDirGiven = false;
    bool heightGiven = false;
    bool surfaceGiven = false;
    bool offsetGiven = false;
  };

  // The three offsets of a position error.
  enum OffsetAxis_e { ALONG_TRACK = 0, CROSS_TRACK = 1, RADIAL = 2 };

  // ---- Hooks of the grammar variants ----
  // A parser of this grammar for an include file, with this parser as parent.
  std::unique_ptr<FDXmlParser> createIncludeParser() override;
  virtual const GrammarRules_s& rules() const;
  // Whether a block read in the context may carry a "name".
  virtual bool isBlockNameAllowed(ParseType_e context) const;
  // Adds to the metadata a block of the kind may carry; false when a flag of
  // the referenced predefined block cannot be read.
  virtual bool setMetadataPermissions(BlockKind_e kind, BlockDefinition& definition);
  virtual SubDefList attitudeAttributes() const;
  virtual SubDefList attitudeChildren() const;
  virtual const std::vector<PointingMode_s>& pointingModes() const;
  // Reads the mode's own children into the parameters; a fault is reported
  // and sets `failed`; false ends the attitude at once.
  virtual bool readModeParameters(const XmlNode* attitude, const PointingMode_s& mode, ModeParameters_s& parameters,
                                  BlockDefinition& definition, bool& failed);
  // Fills the parameters the request left out, before the capture time is
  // read; the generic grammar leaves them undefined. False after reporting.
  virtual bool completeModeParameters(const XmlNode* attitude, const PointingMode_s& mode,
                                      ModeParameters_s& parameters);
  // Sets the mode on the block; false, after reporting why, when the block refuses it.
  virtual bool setPointingMode(const PointingMode_s& mode, const XmlNode* attitude, ModeParameters_s& parameters,
                               BlockDefinition& definition);
  // Defaults an attitude gets before its pointing mode is read and after its
  // phase angle; false marks the attitude as failed.
  virtual bool setAttitudeDefaults(BlockDefinition& definition);
  virtual bool setDefaultsAfterPhaseAngle(bool hasPhaseAngle, BlockDefinition& definition);
  // Further offset axes of an attitude, read after its offset reference axis;
  // a fault sets `failed`, false ends the attitude at once.
  virtual bool readOffsetAxes(const XmlNode* attitude, BlockDefinition& definition, bool& failed);
  // The last step of an attitude, after its offset angles; false, after
  // reporting, ends the attitude with its context.
  virtual bool completeAttitude(const XmlNode* attitude, bool hasOffsets, bool hasOffsetRefAxis,
                                BlockDefinition& definition);
  // Whether a derived phase angle replaces the nominal one when the block has no offsets.
  virtual bool mergesPhaseAngles() const;
  virtual const std::vector<PhaseAngleKeyword_s>& phaseAngleKeywords() const;
  // A keyword recognised and refused as not implemented; null: none.
  virtual const char* unsupportedPhaseAngle() const;
  // The start time of a raster, scan or custom pattern, relative to the block
  // start; false after reporting.
  virtual bool readOffsetStartTime(const XmlNode* node, double& relative);
  // A number quoted in the messages of position-error offsets.
  virtual std::string formatOffsetValue(double value) const;
  virtual std::string formatPositionErrorOffset(OffsetAxis_e axis, double value) const;
  virtual SubDefList metadataChildren() const;
  // The antenna requests of a block's metadata; a fault sets `failed`, false
  // (a refused request) ends the metadata at once.
  virtual bool readAntennaRequests(const XmlNode* metadata, BlockDefinition& definition,
                                   const std::string& contextText, bool& failed);
  // Requests to the spacecraft units, read last; a fault sets `failed`.
  virtual void readUnitRequests(const XmlNode* metadata, BlockDefinition& definition, bool& failed);

  // ---- The parse state of this grammar's element readers (beside the base's) ----
  double blockEndTime = 0.0;
  bool positionErrorAllowed = false;
  bool hgaRequestAllowed = false;
  bool isPowerOptimisedMode = false;
  bool isDerivedPhaseAngleMode = false;
  bool inBasicAttitude = false;

  // ---- Readers the variants share ----
  // The children of a mode that allows a boresight, a phase angle and offsets
  // besides its own parameters.
  static SubDefList modeChildren(std::initializer_list<const char*> parameters);
  // Notes a mode parameter: given when its element was read, a fault (the
  // failure context) when it was present and not read.
  void noteModeParameter(const XmlNode* element, bool read, const char* failure, bool& given, bool& failed) const;
  // The mode parameters "target", "targetDir" and "surface" when present; a
  // fault is reported with its context and sets `failed`.
  void readTargetParameter(const XmlNode* attitude, const PointingMode_s& mode, ModeParameters_s& parameters,
                           bool& failed);
  void readTargetDirParameter(const XmlNode* attitude, ModeParameters_s& parameters, bool& failed);
  void readSurfaceParameter(const XmlNode* attitude, ModeParameters_s& parameters, bool& failed);
  // A keyword request of a block's metadata (an antenna request) in the child
  // `element`: keyword i gives the request value i + 1, another text is
  // refused with `unknown`, a request the block may not carry with
  // `notAllowed`. `store` keeps the value while no fault has been seen; false
  // when it refuses (after the context).
  bool readKeywordRequest(const XmlNode* metadata, const char* element, const std::vector<const char*>& keywords,
                          const char* unknown, bool allowed, const char* notAllowed,
                          const std::function<bool(int)>& store, const std::string& contextText, bool& failed);
  // An absolute composite start time relative to the block start; in
  // timeline mode it is kept for the block instance. Without a block start
  // it is refused, or taken as 0 when `zeroWithoutBlockStart`.
  bool compositeStartFromBlockStart(const XmlNode* node, double time, bool zeroWithoutBlockStart, double& relative);

private:
  void readPositionError(const XmlNode* node, const std::string& contextText, bool& failed);
};

}  // namespace sims
