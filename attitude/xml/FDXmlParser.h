#pragma once

#include "attitude/timeline/TimelineDefinitions.h"
#include "attitude/xml/FDXmlHandler.h"

#include <string>
#include <vector>

namespace sims {

class BlockDefinition;
class BlockHandler;
class ExtEventTimeline;
class TimelineHandler;

// Abstract base of the pointing request readers: the generic grammar and its
// mission variants. On top of the XML handler it knows the block handler and
// the timeline handler that a grammar fills, the parent parser of an include
// file (whose collected metadata lands in the top-level parser), the base
// directory of include files, the file names per parse context, the accepted
// ICD versions and the planning-period and position-error metadata of the
// timeline being read. It also holds the readers shared by the variants:
// time nodes and event-relative times, and block attributes.
class FDXmlParser : public FDXmlHandler {
public:
  // Mode of a pointing request read: timeline mode appends blocks to the
  // timeline; any other value is block mode.
  enum ParseOption_e : int { BLOCK_MODE = 0, TIMELINE_MODE = 1 };

  FDXmlParser(const ModuleRegistryIF* registry, FDXmlParser* parent);
  ~FDXmlParser() override;

  // Each reads a document handed over as text; true when nothing was reported.
  virtual bool parsePDXVData(const char* text, ParseType_e context) = 0;
  virtual bool parsePTRData(const char* text, ParseType_e context, ParseOption_e option) = 0;
  virtual bool parseSingleBlock(const char* text, BlockDefinition& definition) = 0;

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

private:
  FDXmlParser* topParser();
};

}  // namespace sims
