// Generation of a file set's output files for a period or a stretch of time.
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRKNG/src/PlanningPeriods/BasicTimelineWriter.h"
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/GenerationServices.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"
#include "platform/PathTexts.h"

namespace yrkng {

namespace {

// The writer that writes the own file of a segmented file set: it only
// includes the segment files.
const char* const kIncludingWriter = "ITL";

std::string format(const char* pattern, const std::string& first, const std::string& second = "") {
  char text[YRK_ERROR_TEXT_SIZE];
  std::snprintf(text, sizeof text, pattern, first.c_str(), second.c_str());
  return text;
}

// "/" (when asked), the definition's name and the period index, zero-padded
// when a width is given.
std::string segmentDirectory(const std::string& directory, bool leadingSlash, const std::string& definition, int index,
                             bool padded, int digits) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << directory << (leadingSlash ? "/" : "") << definition;
  if (padded) text << std::setw(std::max(digits, 0)) << std::setfill('0');
  text << index;
  return text.str();
}

// The window of a period cut to [start, end]; (0, 0) cut when not generated.
PlanningPeriodDef::Window cutWindow(const std::string& definitionName, int index, double start, double end) {
  PlanningPeriodDef::Window window(0.0, 0.0);
  const PlanningPeriodDef* definition = PlanningPeriods::Instance()->getPlanningPeriodDef(definitionName);
  if (definition != nullptr) definition->getPeriodWindow(index, window);
  return {std::max(start, window.first), std::min(end, window.second)};
}

// Clears `generating` however a generation ends.
class GenerationMark {
public:
  explicit GenerationMark(bool& flag) : flag_(flag) { flag_ = true; }
  ~GenerationMark() { flag_ = false; }
  GenerationMark(const GenerationMark&) = delete;
  GenerationMark& operator=(const GenerationMark&) = delete;

private:
  bool& flag_;
};

}  // namespace

bool FileSet::stop(const std::string& message) {
  MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, message.c_str());
  MHReportFeedback(MH_FEEDBACK_GENERATION_END, 0, nullptr, nullptr);
  return false;
}

bool FileSet::createFileSet(int index, const std::string& directory, FileSet* parent) {
  MHReportFeedback(MH_FEEDBACK_GENERATION_START, 0, nullptr, nullptr);
  generatedFiles.clear();
  const PlanningPeriodDef* definition = PlanningPeriods::Instance()->getPlanningPeriodDef(timeSpan);
  if (definition == nullptr) return false;
  PlanningPeriodDef::Window window;
  if (!definition->getPeriodWindow(index, window)) {
    char text[YRK_ERROR_TEXT_SIZE];
    std::snprintf(text, sizeof text, "Could not determine time range for period definition %s, period index %d",
                  timeSpan.c_str(), index);
    return stop(text);
  }
  const bool result = createFileSet(window.first, window.second, directory, parent);
  const std::string files = getGeneratedFiles();
  MHReportFeedback(MH_FEEDBACK_GENERATION_END, 0, files.c_str(), nullptr);
  MHReportFeedback(MH_FEEDBACK_GENERATION_END, 0, nullptr, nullptr);
  return result;
}

bool FileSet::createFileSet(double start, double end, const std::string& directory, FileSet* parent) {
  // Resolution refuses file sets segmented by each other; this keeps a
  // generation started without it from recursing for ever.
  if (generating) return stop(format("FileSet %s is already being generated", name));
  GenerationMark mark(generating);
  resetRuntimeData();
  setParentFileSet(parent);
  if (hasGenerateProfileType && MHGenerateProfiles(generateProfileType == "PORG" ? 1 : 0) == 0) return false;
  if (!segmentByFileSet(start, end, directory)) return false;
  if (!segmentByPeriod(start, end, directory)) return false;
  return writeOwnFiles(start, end, directory, parent);
}

bool FileSet::segmentByFileSet(double start, double end, const std::string& directory) {
  if (!segmentationHasFileSet) return true;
  FileSet* segmentation = PlanningPeriods::Instance()->getFileSet(segmentationFileSet);
  if (segmentation == nullptr) return true;
  const std::string& definition = segmentation->timeSpan;
  int first = 0;
  int last = 0;
  if (!getSegmentPeriodsFromDefinition(definition, start, end, first, last)) return true;
  const int selected = getFilteredPeriod();
  for (int j = first; j <= last; ++j) {
    if (selected >= 0 && j != selected) continue;
    const PlanningPeriodDef::Window window = cutWindow(definition, j, start, end);
    std::string subDirectory = directory;
    if (segmentInSubDirectory) {
      subDirectory = segmentDirectory(directory, segmentation->hasLeadingSlash, definition, j,
                                      segmentation->hasFolderNrOfDigits, segmentation->folderNrOfDigits);
      const std::string path = qent::platform::slashJoined(baseDirectory, subDirectory);
      if (!YRKCreateDirectory(path.c_str())) return stop(format("Could not create sub-directory %s", path));
    }
    segmentation->baseDirectory = baseDirectory;
    segmentation->createFileSet(window.first, window.second, subDirectory, this);
  }
  return true;
}

bool FileSet::segmentByPeriod(double start, double end, const std::string& directory) {
  if (!segmentationHasPeriod) return true;
  const std::string& definition = segmentationPeriod;
  int first = 0;
  int last = 0;
  if (!getSegmentPeriodsFromDefinition(definition, start, end, first, last)) return true;
  for (int f = first; f <= last; ++f) {
    const PlanningPeriodDef::Window window = cutWindow(definition, f, start, end);
    const double reference = IRGetTimelineRefDate();
    FilteredTimeline timeline;
    if (timeline.addTimeFilter(window.first - reference, window.second - reference) == 0 ||
        applyFilters(timeline) == 0)
      continue;
    Segments segments;
    if (segmentTimelineByExperiment(timeline, segments) == 0) continue;
    std::string subDirectory = directory;
    std::string outputDirectory = qent::platform::slashJoined(baseDirectory, subDirectory);
    if (segmentInSubDirectory) {
      subDirectory = segmentDirectory(directory, hasLeadingSlash, definition, f, hasFolderNrOfDigits, folderNrOfDigits);
      outputDirectory = qent::platform::slashJoined(baseDirectory, subDirectory);
      if (!YRKCreateDirectory(outputDirectory.c_str()))
        return stop(format("Could not create sub-directory %s", outputDirectory));
    }
    const FileTemplate_s& segmentTemplate = hasSegmentationTemplate ? segmentationTemplate : fileTemplate;
    BasicTimelineWriter* writer = PlanningPeriods::Instance()->getWriter(segmentTemplate.writerType);
    if (writer == nullptr) return stop(format("Could not get writer %s for template %s ", segmentTemplate.writerType, name));
    for (auto& segment : segments) {
      std::string fileName;
      if (!getTemplateString(window.first, &segmentTemplate, fileName, segment.first))
        return stop(format("Could not get template attributes for fileSet %s ", name));
      TimelineWriterInput_s input;
      input.nrOfTimelineEntries = segment.second.getNrOfTimelineEntries();
      input.timelineEntries = segment.second.getTimelineEntryVector();
      input.startTime = window.first - reference;
      input.endTime = window.second - reference;
      if (!writeSegment(writer, input, outputDirectory, fileName)) return false;
      const std::string relative = qent::platform::joinedPath(subDirectory, fileName);
      if (hasSegmentationTemplate && hasFileTemplate && !addFileToInclude(relative, segment.first))
        return stop(format("Could not add include file %s to fileSet %s", relative, name));
      addFileToReport(relative);
    }
  }
  return true;
}

// Opens the file and hands the record to the writer; false after a refused
// name (reported, with the end feedback), a file that was not opened or one
// that could not be written whole (reported; the old file stays).
bool FileSet::writeSegment(BasicTimelineWriter* writer, TimelineWriterInput_s& input, const std::string& outputDirectory,
                           const std::string& fileName) {
  // The record's name buffer and the include records hold at most 99 characters.
  if (fileName.size() >= sizeof(input.fileName))
    return stop(format("File name too long for fileSet %s: %s", name, fileName));
  FILE* file = checkAndOpenFile(outputDirectory, fileName);
  if (file == nullptr) return false;
  std::snprintf(input.fileName, sizeof input.fileName, "%s", fileName.c_str());
  writer->writeFile(&input, file);
  return MHCloseOutputFile(file, qent::platform::joinedPath(outputDirectory, fileName).c_str(), nullptr) != 0;
}

bool FileSet::writeOwnFiles(double start, double end, const std::string& directory, FileSet* parent) {
  if (!hasFileTemplate) return true;
  PlanningPeriods* registry = PlanningPeriods::Instance();
  TimelineWriterInput_s input;
  const double reference = IRGetTimelineRefDate();
  input.startTime = start - reference;
  input.endTime = end - reference;
  BasicTimelineWriter* writer = registry->getWriter(fileTemplate.writerType);
  FilteredTimeline timeline;
  timeline.addTimeFilter(start - reference, end - reference);
  applyFilters(timeline);
  if (segmentationHasPeriod || segmentationHasFileSet) {
    timeline.addTimeFilter(-1.0, -1.0);
    writer = registry->getWriter(kIncludingWriter);
  }
  if (nrOfIncludeFiles > 0) {
    input.nrOfIncludeFiles = nrOfIncludeFiles;
    input.includeFiles = includeFiles;
  }
  CRValue_t copyInitialValues{};
  CRGetSetting(GEN_COPY_INIT_VALS, &copyInitialValues);
  if (parent == nullptr && copyInitialValues.boolValue == 1) {
    input.nrOfInitModes = IRNrOfInitModes;
    input.initModes = IRInitMode;
    input.nrOfInitModuleStates = IRNrOfInitMSs;
    input.initModuleStates = IRInitMS;
    input.nrOfInitMemories = IRNrOfInitMemories;
    input.initMemories = IRInitMemory;
    input.nrOfInitDataStores = IRNrOfInitDataStores;
    input.initDataStores = IRInitDataStore;
  }
  if (timeline.getNrOfTimelineEntries() == 0 && nrOfIncludeFiles == 0) return true;
  const double middle = start + (end - start) * 0.5;
  Segments segments;
  if (fileTemplate.hasExperimentParameter()) {
    segmentTimelineByExperiment(timeline, segments);
  } else {
    segments.emplace_back("DEFAULT", timeline);
  }
  if (writer == nullptr) return true;
  for (auto& segment : segments) {
    input.nrOfTimelineEntries = segment.second.getNrOfTimelineEntries();
    input.timelineEntries = segment.second.getTimelineEntryVector();
    std::string fileName;
    if (!getTemplateString(middle, &fileTemplate, fileName, segment.first))
      return stop(format("Could not get template attributes for fileSet %s ", name));
    if (!writeSegment(writer, input, qent::platform::slashJoined(baseDirectory, directory), fileName)) return false;
    const std::string relative = qent::platform::joinedPath(directory, fileName);
    if (parent != nullptr && !parent->addFileToInclude(relative, ""))
      return stop(format("Could not add include file %s to fileSet %s", relative, parent->name));
    addFileToReport(relative);
  }
  return true;
}

FILE* FileSet::checkAndOpenFile(const std::string& directory, const std::string& fileName) const {
  FILE* existing = YRKFileOpen(directory.c_str(), fileName.c_str(), 0);
  if (existing != nullptr) {
    YRKFileClose(existing);
    int answer = 1;
    if (MHReportFeedback(MH_FEEDBACK_FILE_EXISTS, 0, fileName.c_str(), &answer) == 0 || answer == 0) return nullptr;
  }
  FILE* file = YRKFileOpen(directory.c_str(), fileName.c_str(), 1);
  if (file == nullptr)
    MHReportOpenFailure("Could not open output file %s: %s", qent::platform::joinedPath(directory, fileName).c_str(), nullptr);
  return file;
}

}  // namespace yrkng
