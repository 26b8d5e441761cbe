#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

namespace yrkng {

class FilteredTimeline;

// One placeholder of a file-name template: "[" + position + "]" in the
// template string takes the value of a template attribute (type 0), the
// index of the period of a planning period definition (1), the experiment's
// mnemonic (2) or the experiment's name (3), cut or padded to nrOfDigits.
struct TemplateParameter {
  enum Type { ATTRIBUTE = 0, PLANNING_PERIOD = 1, EXPERIMENT_MNEMONIC = 2, EXPERIMENT_NAME = 3 };
  std::string position;
  std::string name;
  int nrOfDigits = 0;
  int type = ATTRIBUTE;

  // True when what the parameter names exists and its placeholder is in the
  // template string; Info messages say what is missing.
  bool checkParamter(const std::string& templateString) const;
};

struct FileTemplate_s {
  std::string templateString;
  std::vector<TemplateParameter> parameters;
  std::string writerType;  // name of the registered writer of these files

  bool hasExperimentParameter() const;
};

// A narrowing of the timeline that a file set applies: by experiment (0), by
// entry kind (1), removing modelling actions (2), or selecting one period of
// a segmentation (3, made by callers that fill the record themselves).
struct UserFilter {
  enum Type { EXPERIMENT = 0, REQUEST_TYPE = 1, MODELLING = 2, PERIOD = 3 };
  int filterType = EXPERIMENT;
  std::string identifier;
  int requestType = 0;
  int include = 1;

  // Maps EXPERIMENT, OBSERVATION, ACTIVITY, SEQUENCE, MODELLING (exactly);
  // false and nothing changed for any other text.
  bool setFilterType(const std::string& keyword);
  // Kept only by experiment filters.
  bool setIdentifier(const std::string& text);
  bool isSequenceFilter() const;
};

class BasicTimelineWriter;
struct TimelineWriterInput_s;

// A group of output timeline files generated for a stretch of time: how the
// files are named, which entries go in, how the stretch is cut into segments
// (by another file set or by a planning period definition, optionally into
// sub-directories) and which registered writer writes them.
class FileSet {
public:
  typedef std::vector<std::pair<std::string, FilteredTimeline>> Segments;

  explicit FileSet(const std::string& name);
  ~FileSet();
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  const std::string& getName() const { return name; }
  const std::string& getBaseDirectory() const { return baseDirectory; }
  void setBaseDirectory(const std::string& directory) { baseDirectory = directory; }
  bool getHasFileTemplate() const { return hasFileTemplate; }
  const FileTemplate_s& getFileTemplate() const { return fileTemplate; }
  void setFileTemplate(const FileTemplate_s& fileTemplate);
  const std::string& getTimeSpan() const { return timeSpan; }
  void setTimeSpan(const std::string& span) { timeSpan = span; }
  bool getSegmentationHasFileSet() const { return segmentationHasFileSet; }
  const std::string& getSegmentationFileSet() const { return segmentationFileSet; }
  void setSegmentationFileSet(const std::string& fileSetName);
  bool getSegmentationHasPeriod() const { return segmentationHasPeriod; }
  const std::string& getSegmentationPeriod() const { return segmentationPeriod; }
  void setSegmentationPeriod(const std::string& definitionName);
  bool getHasSegmentationTemplate() const { return hasSegmentationTemplate; }
  const FileTemplate_s& getSegmentationTemplate() const { return segmentationTemplate; }
  void setSegmentationTemplate(const FileTemplate_s& segmentTemplate);
  const std::string& getGenerateProfileType() const { return generateProfileType; }
  bool getHasGenerateProfileType() const { return hasGenerateProfileType; }
  // Accepts exactly "PIOR" or "PORG".
  bool setGenerateProfileType(const std::string& type);
  static std::string availableGenProfileTypes();
  const std::vector<UserFilter>& getPredefinedFilters() const { return predefinedFilters; }
  void addPredefinedFilter(const UserFilter& filter) { predefinedFilters.push_back(filter); }
  const std::vector<UserFilter>& getRuntimeFilters() const { return runtimeFilters; }
  void addRuntimeFilter(const UserFilter& filter) { runtimeFilters.push_back(filter); }
  void resetRuntimeFilters() { runtimeFilters.clear(); }
  bool getSegmentInSubDirectory() const { return segmentInSubDirectory; }
  void setSegmentInSubDirectory(bool inSubDirectory) { segmentInSubDirectory = inSubDirectory; }
  int getLineNumber() const { return lineNumber; }
  void setLineNumber(int line) { lineNumber = line; }
  bool getHasFolderNrOfDigits() const { return hasFolderNrOfDigits; }
  void setHasFolderNrOfDigits(bool has) { hasFolderNrOfDigits = has; }
  int getFolderNrOfDigits() const { return folderNrOfDigits; }
  void setFolderNrOfDigits(int digits) { folderNrOfDigits = digits; }
  bool getHasLeadingSlash() const { return hasLeadingSlash; }
  void setHasLeadingSlash(bool leadingSlash) { hasLeadingSlash = leadingSlash; }
  int getNrOfIncludeFiles() const { return nrOfIncludeFiles; }
  IRIncludeDef_t** getIncludeFiles() const { return includeFiles; }
  FileSet* getParentFileSet() const { return parentFileSet; }

  // Checks templates, writers, segmentation and time span against the
  // registry; one message (the first problem, or "Multiple errors") when
  // anything is wrong.
  bool resolveFileSet();
  // The file name of a template at a time for an experiment; false when an
  // attribute or definition is missing or no period holds the time.
  bool getTemplateString(const double& time, const FileTemplate_s* fileTemplate, std::string& output,
                         const std::string& experiment);
  std::vector<std::string> getTemplateAttributes() const;
  // Predefined, then runtime filters; the number of entries left.
  int applyFilters(FilteredTimeline& timeline) const;
  // One (experiment, timeline) per described experiment with entries.
  int segmentTimelineByExperiment(const FilteredTimeline& timeline, Segments& segments) const;
  bool getSegmentPeriodsFromDefinition(const std::string& definitionName, double start, const double& end, int& first,
                                       int& last) const;
  // The period a runtime period filter selects, or -1.
  int getFilteredPeriod() const;
  // Stores the parent and inherits its runtime filters, period filters excepted.
  void setParentFileSet(FileSet* parent);
  void resetRuntimeData();
  std::string getGeneratedFiles() const;
  void addFileToReport(const std::string& fileName);

  // Writes the files of period `index` of the time span definition.
  bool createFileSet(int index, const std::string& directory, FileSet* parent);
  // Writes the files of [start, end] (absolute seconds) into baseDirectory +
  // "/" + directory, with the parent's include list collecting the own file.
  bool createFileSet(double start, double end, const std::string& directory, FileSet* parent);
  // The file opened for writing; null when an existing file may not be
  // overwritten or the file cannot be created.
  FILE* checkAndOpenFile(const std::string& directory, const std::string& fileName) const;
  // Appends an include-file record; false (reported) when the name or the
  // experiment does not fit the record.
  bool addFileToInclude(const std::string& fileName, const std::string& experiment);

private:
  FileSet* topFileSet();
  bool stop(const std::string& message);
  std::vector<std::string> collectAttributes(std::vector<const FileSet*>& visited) const;
  bool segmentByFileSet(double start, double end, const std::string& directory);
  bool segmentByPeriod(double start, double end, const std::string& directory);
  bool writeOwnFiles(double start, double end, const std::string& directory, FileSet* parent);
  bool writeSegment(BasicTimelineWriter* writer, TimelineWriterInput_s& input, const std::string& outputDirectory,
                    const std::string& fileName);

  std::string name;
  std::string baseDirectory;
  bool hasFileTemplate = false;
  FileTemplate_s fileTemplate;
  std::string timeSpan;
  bool segmentationHasFileSet = false;
  std::string segmentationFileSet;
  bool segmentationHasPeriod = false;
  std::string segmentationPeriod;
  bool hasSegmentationTemplate = false;
  FileTemplate_s segmentationTemplate;
  std::string generateProfileType;
  bool hasGenerateProfileType = false;
  std::vector<UserFilter> predefinedFilters;
  std::vector<UserFilter> runtimeFilters;
  bool segmentInSubDirectory = false;
  int lineNumber = 0;
  bool hasFolderNrOfDigits = false;
  int folderNrOfDigits = -1;
  bool hasLeadingSlash = true;
  IRIncludeDef_t** includeFiles = nullptr;
  int nrOfIncludeFiles = 0;
  std::vector<std::string> generatedFiles;
  FileSet* parentFileSet = nullptr;
  // Set while the file set generates, so that file sets segmented by each
  // other cannot recurse without end.
  bool generating = false;
};

}  // namespace yrkng
