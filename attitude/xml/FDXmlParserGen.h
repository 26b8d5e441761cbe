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
  bool parseBlockDef(const XmlNode* node, BlockDefinition& definition);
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

  // A phase-angle type of the "ref" attribute of a phaseAngle element.
  enum PhaseAngleKind_e { POWER_OPTIMISED, ALIGN, FIXED_POWER_OPTIMISED, FLIP };
  struct PhaseAngleKeyword_s {
    const char* keyword;
    PhaseAngleKind_e kind;
  };

  // ---- Hooks of the grammar variants ----
  // A parser of this grammar for an include file, with this parser as parent.
  virtual std::unique_ptr<FDXmlParser> createIncludeParser();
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

  // ---- The parse state that the element readers share ----
  struct GivenTime_s {
    bool given = false;
    double time = 0.0;
  };
  ParseOption_e parseOption = BLOCK_MODE;
  bool isSlewBlock = false;
  double blockStartTime = 0.0;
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
  // "When parsing timeline block", "When parsing predefined block" or
  // "When parsing block" by the parse context, followed by the suffix.
  std::string blockContext(const char* suffix) const;
  // The "ref" attribute that selects what an element is, as text; null after
  // reporting a missing or empty one ("Cannot parse {label} without a valid reference").
  const XmlAttribute* readReferenceAttribute(const XmlNode* node, const char* label, std::string& ref) const;
  bool readHeader(const XmlNode* header, bool& failed);
  bool readSegment(const XmlNode* segment, bool& failed);
  bool readSegmentTimeline(const XmlNode* timeline, const XmlNode* segment, std::size_t recordIndex,
                           bool& failed);
  void readIncludeFile(const XmlNode* include, double& start, double& end, bool& failed);
  bool readRelativeOrAbsoluteTime(const XmlNode* node, bool flip, double& relative, GivenTime_s& kept);
  bool readCompositeStartTime(const XmlNode* node, double& relative);
  void readPositionError(const XmlNode* node, const std::string& contextText, bool& failed);
  // Hands a definition to the block handler, which owns it from then on.
  template <class Definition>
  bool store(std::unique_ptr<Definition> definition);
};

}  // namespace sims
