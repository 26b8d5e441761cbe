#pragma once

#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockReference.h"
#include "attitude/model/TimelineDefinitions.h"
#include "attitude/xml/FDXmlHandler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sims {

class BlockHandler;
class ExtEventTimeline;
class TimelineHandler;

// Abstract base of the pointing request readers: the generic grammar and its
// mission variants. On top of the XML handler it knows the block handler and
// the timeline handler that a grammar fills, the parent parser of an include
// file (whose collected metadata lands in the top-level parser), the base
// directory of include files, the file names per parse context, the accepted
// ICD versions and the planning-period and position-error metadata of the
// timeline being read. It also holds what the grammars share: the per-block
// parse state, document preparation, the definitions document, the request
// structure (header, segments, include files) with the procedure that appends
// one timeline block, time nodes and event-relative times, block attributes,
// the phase-angle element and offset angles.
class FDXmlParser : public FDXmlHandler {
public:
  // Mode of a pointing request read: timeline mode appends blocks to the
  // timeline; any other value is block mode.
  enum ParseOption_e : int { BLOCK_MODE = 0, TIMELINE_MODE = 1 };

  // A duration below this (seconds) counts as zero.
  static constexpr double ZERO_DURATION_MARGIN = 0.001;

  FDXmlParser(const ModuleRegistryIF* registry, FDXmlParser* parent);
  ~FDXmlParser() override;

  // Each reads a document handed over as text; true when nothing was reported.
  virtual bool parsePDXVData(const char* text, ParseType_e context) = 0;
  virtual bool parsePTRData(const char* text, ParseType_e context, ParseOption_e option) = 0;
  virtual bool parseSingleBlock(const char* text, BlockDefinition& definition) = 0;
  // The grammar's reader of one "block" element.
  virtual bool parseBlockDef(const XmlNode* node, BlockDefinition& definition) = 0;

  virtual void setValidFDPtrVersions(const std::vector<std::string>& versions);
  virtual std::vector<std::string> getValidFDPtrVersions() const;
  // Byte-wise equal to one of the accepted versions.
  virtual bool isValidFDPtrVersion(const std::string& version) const;
  // The accepted versions sorted, without repeats, joined with ", ".
  virtual std::string validFDPtrVersions() const;
  virtual void setCheckPtrIcdVersion(bool check);
  virtual bool shouldCheckPtrIcdVersion() const;

  // Empties the metadata lists; nothing else.
  void cleanup();
  void setFileTraceData(const std::string& fixedDefinitionsFile, const std::string& userDefinitionsFile,
                        const std::string& predefinedBlocksFile, const std::string& timelineFile);
  void resetFileTraceData();
  void setBaseDirectory(const std::string& directory);
  void resetBaseDirectory();
  // The lists of the parser at the top of the parent chain.
  std::vector<TimelineDefinitions::MTPMetadata_s>* getMTPMetadataPtr();
  std::vector<TimelineDefinitions::PositionError_s>* getPosErrMetadataPtr();

  // Time nodes: a relative time in block mode (option 0), an absolute or
  // event-relative time in timeline mode (option 1); any other option leaves
  // the time untouched and succeeds.
  bool parseTimeNode(const XmlNode* node, ParseOption_e option, ExtEventTimeline* store, double& time) const;
  bool parseRelativeTimeNode(const XmlNode* node, double& time) const;
  bool parseEventAbsTimeNode(const XmlNode* node, ExtEventTimeline* store, double& time) const;

  // Block attributes shared by the grammar variants. A fault in the input is
  // reported, sets `error` and still returns true, so that the caller reads
  // the whole block; values are stored only while `error` is false. False
  // means the block refused a value: the caller stops reading the block.
  bool setMaintBlockNumber(const XmlNode* node, BlockDefinition& block, const std::string& contextText,
                           bool isMaintenanceBlock, bool& error) const;
  bool setBlockComments(const XmlNode* node, BlockDefinition& block, const std::string& contextText,
                        bool& error) const;
  bool isPlanningNodeAllowed(bool allowed, ParseType_e context, const XmlNode* planning) const;
  bool setIsMaintenanceBlock(const XmlNode* node, BlockDefinition& block, bool& error) const;
  bool setHasInternalSlews(const XmlNode* node, BlockDefinition& block, bool& error) const;
  bool reportErrorIfBehaveLikeSlew(const XmlNode* node, BlockDefinition& block, const std::string& attribute,
                                   bool& error) const;
  bool setAllowAttitude(const XmlNode* node, BlockDefinition& block, bool& error) const;
  bool setAllowHgaRequest(const XmlNode* node, BlockDefinition& block, bool& error) const;
  bool setAllowMgaRequest(const XmlNode* node, BlockDefinition& block, bool& error) const;

protected:
  // A phase-angle type of the "ref" attribute of a phase-angle element.
  enum PhaseAngleKind_e { POWER_OPTIMISED, ALIGN, FIXED_POWER_OPTIMISED, FLIP };
  struct PhaseAngleKeyword_s {
    const char* keyword;
    PhaseAngleKind_e kind;
  };

  // An epoch a reader found for the block instance; unknown until given.
  struct GivenTime_s {
    bool given = false;
    double time = 0.0;
  };

  // Where a grammar's request documents differ: the file names of a request
  // header, the ICD version check, the include files of a segment's
  // metadata, how the blocks close the planning periods, which reads hand
  // the timeline metadata over and whether an empty single block is read.
  // The defaults are those of the generic grammar.
  struct RequestRules_s {
    std::vector<const char*> headerFiles{"RORL", "PTSL", "FECS"};  // file-name elements, in argument order
    bool stopsOnIcdVersion = false;         // a header whose ICD version is not accepted ends the request
    int includesPerSegment = 2;             // the segment metadata names one up to this many files
    bool firstBlockClosesPrevious = false;  // a segment's first block ends the previous period there
    bool slewsEndSegments = true;           // a trailing slew (time 0) gives the segment's end
    bool defaultVstp = false;               // a segment without VSTP numbers gets one period, else an error
    bool blockModeHandsOverMetadata = true;  // a block-mode read also replaces the timeline's metadata
    bool acceptsEmptySingleBlock = true;     // an empty single-block text succeeds, reading nothing
    bool headerMandatory = true;             // a request without "header" is refused by the check
    bool headerMayHoldPlanning = false;      // a header's "planning" element, accepted and not read
    bool segmentNameMandatory = true;        // else an unnamed segment takes its rank as MTP number
    bool segmentMetadataMandatory = true;
    bool vstpOptional = false;               // a segment without VSTP numbers is not checked for periods
  };

  // How a read of an offset pattern's start time ended.
  enum StartTimeRead_e { START_TIME_READ, START_TIME_FAILED, START_TIME_STOPS };
  // How a grammar names and reads offset-angle parameters.
  struct OffsetGrammar_s {
    char firstAxis;   // prefix of the first offset angle's parameters, and its line-axis keyword
    char secondAxis;  // the same for the second angle
    // A scan's slew time between scans counts only with two scans or more per line.
    bool scanSlewNeedsScans;
    // The start time relative to the block start.
    std::function<StartTimeRead_e(const XmlNode*, double&)> readStartTime;
    bool hasZAxis = false;             // a fixed "zAngle", custom "zAngles" and "zRates"
    bool listsPerPoint = false;        // raster deltas, point slews and dwells given per point
    bool borderSlewMayBeZero = false;  // a scan's border slew time
  };

  // A parser of the same grammar for an include file, with this parser as parent.
  virtual std::unique_ptr<FDXmlParser> createIncludeParser() = 0;
  // A time of the request (block times, capture times, phase-angle epochs);
  // false after reporting. An absolute time by default.
  virtual bool readRequestTime(const XmlNode* node, double& time);
  // The "yDir" child of a power-optimised phase angle; false after reporting.
  virtual bool readYDirection(const XmlNode* node, bool& yDir, BlockDefinition::YDirComputationType_e& computation);
  // Whether an align phase angle records its angle as an azimuth.
  virtual bool alignGivesAzimuth() const;

  // ---- Documents ----
  // The preparation every entry point runs: metadata emptied, context and
  // option set; null when the text is empty (`empty` set) or not well formed
  // (reported, then the context line).
  const XmlNode* prepareDocument(const char* text, ParseType_e context, ParseOption_e option,
                                 const std::string& errorHead, const std::string& contextText, bool& empty);
  // A pointing definitions document into the block handler.
  bool readDefinitionsDocument(const char* text, ParseType_e context);
  // Hands a definition to the block handler, which owns it from then on.
  template <class Definition>
  bool store(std::unique_ptr<Definition> definition);
  // Hands the planning-period and position-error metadata to the timeline
  // (top-level parser only).
  void handOverMetadata();
  // "When parsing timeline block", "When parsing predefined block" or
  // "When parsing block" by the parse context, followed by the suffix.
  std::string blockContext(const char* suffix) const;
  // The "ref" attribute that selects what an element is, as text; null after
  // reporting a missing or empty one ("Cannot parse {label} without a valid reference").
  const XmlAttribute* readReferenceAttribute(const XmlNode* node, const char* label, std::string& ref) const;

  // ---- Requests and timeline blocks ----
  // A pointing request document: predefined blocks (block mode), a block
  // list or a full request (timeline mode).
  bool readRequestDocument(const char* text, ParseType_e context, ParseOption_e option, const RequestRules_s& rules);
  // The first block of the text into the definition, resolved and evaluated.
  bool readSingleBlock(const char* text, BlockDefinition& definition, const RequestRules_s& rules);
  // The "prm" element of a full request.
  bool readRequest(const XmlNode* prm, const RequestRules_s& rules);
  // One timeline block, appended to the timeline (a slew of `slewType` for a
  // slew block). False aborts the document; `start` and `end` are the block's
  // times (0 for a slew or a failed block). The first block of a segment may
  // close the previous planning period at its start.
  bool appendTimelineBlock(const XmlNode* node, const std::string& contextText, bool& failed,
                           TimelineDefinitions::MTPMetadata_s* record, bool closesPrevious, double& start,
                           double& end);

  // ---- Phase angles and offsets ----
  // A phase-angle element into the nominal (or derived) phase angle; a
  // keyword equal to `unsupported` names a type that cannot be read.
  bool readPhaseAngle(const XmlNode* node, const std::vector<PhaseAngleKeyword_s>& keywords, const char* unsupported,
                      bool derived, BlockDefinition& definition);
  // Fixed angles, or a raster, scan or custom pattern.
  bool readOffsetAngles(const XmlNode* node, const OffsetGrammar_s& grammar, BlockDefinition& definition);

  // ---- Block elements ----
  // What a block that refers to a predefined block may give itself.
  struct ReferencedBlock_s {
    bool attitudeAllowed = false;
    bool hgaAllowed = false;
  };
  // The "name" and "ref" of a block: the name stored when allowed and
  // required on a predefined block, the predefined mark set. False when the
  // block has no readable "ref"; faults of the name set `failed`.
  bool readBlockHead(const XmlNode* node, bool nameAllowed, BlockDefinition& definition,
                     const XmlAttribute*& refAttribute, std::string& ref, bool& failed);
  // A slew block, refused in block mode.
  void readSlewBlock(const XmlAttribute* refAttribute, bool& failed);
  // A block that refers to a predefined block: resolved and its permissions
  // read; an attitude it does not allow is refused and dropped (`attitude`
  // becomes null). False, after the context line, when the reference or its
  // permissions cannot be read.
  bool readBlockReference(const XmlAttribute* refAttribute, const std::string& ref, const std::string& contextText,
                          BlockDefinition& definition, const XmlNode*& attitude, ReferencedBlock_s& referenced,
                          bool& failed);
  // The start and end times of a block by the grammar's time reader; refused
  // on a predefined block. `start` and `end` are written only when accepted.
  void readBlockTimes(const XmlNode* startNode, const XmlNode* endNode,
                      const std::function<bool(const XmlNode*, double&)>& readTime, double& start, double& end,
                      bool& failed);
  // Nothing of a predefined block's pointing survives a referencing block's own attitude.
  static void clearInheritedAttitude(BlockDefinition& definition);
  // An "offsetRefAxis" element into the block; false after the context line.
  bool readOffsetRefAxis(const XmlNode* node, BlockDefinition& definition);

  // A segment name of the form MTP_nnn.
  bool isValidMTPNumber(const std::string& name) const;

  // Why timeline metadata outside a request segment is refused.
  static constexpr const char* OUTSIDE_SEGMENTS = "Timeline metadata is kept only for the blocks of a request segment";

  // A block's sub-period number element ("VSTP" or "STP" number, 1 to 999)
  // under the per-block permission; faults set `failed`. In a request
  // segment it opens a sub-period of the segment's period. False when there
  // is no period to open it in.
  bool readSubPeriodNumber(const XmlNode* node, const char* kind, bool& failed);

  // A boolean attribute of a planning element stored with the block's setter;
  // the convention of the block attribute readers above.
  bool setPlanningFlag(const XmlNode* node, const char* attributeName, BlockDefinition& block,
                       bool (BlockDefinition::*setter)(bool), bool& error) const;
  // An integer element within [low, high]: "{head} {value} out of range" otherwise.
  void readNumberInRange(const XmlNode* node, int low, int high, const char* head, int& value, bool& error) const;
  // The present "hasInternalSlews" attribute of a planning element and its durations.
  bool readInternalSlews(const XmlNode* node, BlockDefinition& block, bool& error) const;

  BlockHandler* blockHandler;
  TimelineHandler* timelineHandler;
  FDXmlParser* parentParser;
  bool hasParentParser;
  bool hasBaseDirectory = false;
  std::string baseDirectory;
  std::vector<TimelineDefinitions::MTPMetadata_s> mtpMetadataList;
  std::vector<TimelineDefinitions::PositionError_s> posErrMetadataList;
  bool checkIcdVersion = true;
  std::vector<std::string> validVersionList;

  // ---- The parse state that the element readers share ----
  ParseOption_e parseOption = BLOCK_MODE;
  bool isSlewBlock = false;
  BlockReference::SlewType_e slewType = BlockReference::SlewType_e::SLEW;
  double blockStartTime = 0.0;
  bool vstpNumberAllowed = false;
  bool planningAllowed = false;
  bool mntBlockNumberAllowed = false;
  // The blocks belong to a request segment (or to a file it includes), whose
  // period records their metadata fills.
  bool collectTimelineMetadata = false;
  // The block read last opens a sub-period (VSTP).
  bool blockStartsVstp = false;
  bool hasCompositeStartTime = false;
  double compositeStartTime = 0.0;
  GivenTime_s phaseAngleRefTime;
  GivenTime_s derPhaAngRefTime;

private:
  FDXmlParser* topParser();
  bool readRequestHeader(const XmlNode* header, const RequestRules_s& rules, bool& failed);
  bool readSegment(const XmlNode* segment, int rank, const RequestRules_s& rules, bool& failed);
  bool readSegmentTimeline(const XmlNode* timeline, const XmlNode* segment, std::size_t recordIndex,
                           const RequestRules_s& rules, bool& failed);
  void readIncludeFile(const XmlNode* include, double& start, double& end, bool& failed);
  // The absolute epochs of the block instance's references; false aborts.
  bool resolveReferenceTimes(BlockDefinition& definition, double start, const std::string& contextText,
                             BlockDefinition::ReferenceTime_s& references, bool& failed);
  bool readRelativeOrAbsoluteTime(const XmlNode* node, bool flip, double& relative, GivenTime_s& kept);
};

}  // namespace sims
