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
// differs: rules (GrammarRules_s: which parts of a request are mandatory,
// what a slew may hold, how failed blocks are reported, align azimuths, the
// forms of offsets) and the hooks below (block names, times and permissions,
// attitude children, pointing modes with their parameters, setters and
// defaults, offset axes, phase-angle keywords and Y directions, offset start
// times, metadata children and requests, planning, message formats and the
// class of the parser that reads an include file). Everything else is shared.
class FDXmlParserGen : public FDXmlParser {
public:
  // Durations below these count as zero.
  static constexpr double SLEW_ZERO_MARGIN = 0.001;
  static constexpr double TIME_ZERO_MARGIN = 0.001;

  FDXmlParserGen(const ModuleRegistryIF* registry, FDXmlParser* parent);
  ~FDXmlParserGen() override;

  bool parsePDXVData(const char* text, ParseType_e context) override;
  bool parsePTRData(const char* text, ParseType_e context, ParseOption_e option) override;
  bool parseSingleBlock(const char* text, BlockDefinition& definition) override;

  // Element readers; each reports its faults and returns false after them.
  bool parsePRMNode(const XmlNode* node);
  bool parseBlockDef(const XmlNode* node, BlockDefinition& definition);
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
    // Request documents.
    bool headerMandatory = true;
    bool headerMayHoldPlanning = false;  // a "planning" element, accepted and not read
    bool checksIcdVersion = false;       // against the accepted versions, when the check is on
    bool segmentNameMandatory = true;    // else an unnamed segment takes its rank as number
    bool segmentMetadataMandatory = true;
    bool segmentNeedsVstp = true;        // else a segment without sub-period is not checked for them
    // Blocks.
    bool slewRefusesAnyChild = false;    // else only the eight children of the block table
    bool blockContextAtElement = false;  // the context of a failed block carries its file and line
    bool referenceKeepsOffsetRefAxis = false;  // a block's own attitude keeps the referenced offset axis
    // Attitudes.
    bool alignGivesAzimuth = true;       // an align phase angle records its angle as an azimuth
    // Offsets.
    bool offsetsHaveZAxis = false;       // "zAngle", "zAngles" and "zRates"
    bool rasterListsPerPoint = false;    // deltas, point slews and dwells per raster point
    bool borderSlewMayBeZero = false;    // a scan's border slew time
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

  // A phase-angle type of the "ref" attribute of a phaseAngle element;
  // an unsupported one is recognised and refused.
  enum PhaseAngleKind_e { POWER_OPTIMISED, ALIGN, FIXED_POWER_OPTIMISED, FLIP, UNSUPPORTED };
  struct PhaseAngleKeyword_s {
    const char* keyword;
    PhaseAngleKind_e kind;
  };

  // The three offsets of a position error.
  enum OffsetAxis_e { ALONG_TRACK = 0, CROSS_TRACK = 1, RADIAL = 2 };

  // ---- Hooks of the grammar variants ----
  // A parser of this grammar for an include file, with this parser as parent.
  virtual std::unique_ptr<FDXmlParser> createIncludeParser();
  virtual const GrammarRules_s& rules() const;
  // Whether a block read in the context may carry a "name".
  virtual bool isBlockNameAllowed(ParseType_e context) const;
  // A time of the request (block times, capture times, phase-angle epochs);
  // false after reporting.
  virtual bool readRequestTime(const XmlNode* node, double& time);
  // Sets which metadata a block of the kind may carry; false when a flag of
  // the referenced predefined block cannot be read.
  virtual bool setMetadataPermissions(BlockKind_e kind, bool maintenance, BlockDefinition& definition);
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
  // The "yDir" child of a power-optimised phase angle; false after reporting.
  virtual bool readYDirection(const XmlNode* node, bool& yDir, BlockDefinition::YDirComputationType_e& computation);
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

  // ---- The parse state that the element readers share ----
  struct GivenTime_s {
    bool given = false;
    double time = 0.0;
  };
  ParseOption_e parseOption = BLOCK_MODE;
  bool isSlewBlock = false;
  double blockStartTime = 0.0;
  double blockEndTime = 0.0;
  bool vstpNumberAllowed = false;
  bool planningAllowed = false;
  bool mntBlockNumberAllowed = false;
  bool positionErrorAllowed = false;
  bool hgaRequestAllowed = false;
  bool isPowerOptimisedMode = false;
  bool isDerivedPhaseAngleMode = false;
  bool inBasicAttitude = false;
  bool collectTimelineMetadata = false;
  bool blockStartsVstp = false;
  bool hasCompositeStartTime = false;
  double compositeStartTime = 0.0;
  GivenTime_s phaseAngleRefTime;
  GivenTime_s derPhaAngRefTime;

  // ---- Readers the variants share ----
  // An absolute composite start time relative to the block start; in
  // timeline mode it is kept for the block instance. Without a block start
  // it is refused, or taken as 0 when `zeroWithoutBlockStart`.
  bool compositeStartFromBlockStart(const XmlNode* node, double time, bool zeroWithoutBlockStart, double& relative);
  // A segment name of the form MTP_nnn.
  bool isValidMTPNumber(const std::string& name) const;
  // "When parsing timeline block", "When parsing predefined block" or
  // "When parsing block" by the parse context, followed by the suffix.
  std::string blockContext(const char* suffix) const;
  // The "ref" attribute that selects what an element is, as text; null after
  // reporting a missing or empty one ("Cannot parse {label} without a valid reference").
  const XmlAttribute* readReferenceAttribute(const XmlNode* node, const char* label, std::string& ref) const;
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

private:
  // The preparation every entry point runs; null when the text is empty
  // (`empty` set) or not well formed (reported).
  const XmlNode* prepareDocument(const char* text, ParseType_e context, ParseOption_e option,
                                 const std::string& errorHead, const std::string& contextText, bool& empty);
  // Hands the planning-period and position-error metadata to the timeline
  // (top-level parser only).
  void handOverMetadata();
  // One timeline block, appended to the timeline. False aborts the document;
  // `start` and `end` are the block's times (0 for a slew or a failed block).
  bool parseTimelineBlock(const XmlNode* node, const std::string& contextText, bool& failed,
                          TimelineDefinitions::MTPMetadata_s* record, double& start, double& end);
  bool readHeader(const XmlNode* header, bool& failed);
  bool readSegment(const XmlNode* segment, int rank, bool& failed);
  bool readSegmentTimeline(const XmlNode* timeline, const XmlNode* segment, std::size_t recordIndex,
                           bool& failed);
  void readIncludeFile(const XmlNode* include, double& start, double& end, bool& failed);
  bool readRelativeOrAbsoluteTime(const XmlNode* node, bool flip, double& relative, GivenTime_s& kept);
  void readPositionError(const XmlNode* node, const std::string& contextText, bool& failed);
  // Hands a definition to the block handler, which owns it from then on.
  template <class Definition>
  bool store(std::unique_ptr<Definition> definition);
};

}  // namespace sims
