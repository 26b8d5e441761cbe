/*
 * Writes one text file per experiment with the observations that lie wholly inside a time window,
 * their times given relative to the timeline's reference date. The resources are generated first,
 * then each experiment's entries are collected in memory, and a file is written only if there is
 * at least one entry. Each written file is offered to the caller's list as an include record. The
 * first template or write failure ends the run with 0, while files written before it stay in
 * place.
 */
#include <cstring>
#include <locale>
#include <sstream>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/ResourceBaselineReader.h"
#include "outputfile/OutputFile.h"
#include "platform/PathTexts.h"

namespace yrkng {

namespace {
// File-name template of the per-experiment resource baseline file.
const unsigned RBF_TEMPLATE = 13;
// Template types of the configuration's file-name templates.
const int BASELINE_TEMPLATE_TYPE_GROUP = 11;
// Records are allocated at this fixed size instead of the size of the structure; the assertion
// below stops the build if the structure outgrows it.
const size_t RECORD_SIZE = 128;

// The record appended to the caller's file list for each file written: the
// input reader's include record (experiment flag, label, path, no time), so a
// caller includes the files as they stand.
static_assert(sizeof(IRInclude_t) <= RECORD_SIZE, "file record exceeds its block");

// Expects a difference from the reference date, not a date: with a reference of 1000 and a start
// of 1600, callers pass 600.
std::string relativeTime(double seconds) {
  char text[64] = "";
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 1, text, seconds);
  return text;
}

// Callers that want no list pass null, which counts as success. Otherwise the pointer array grows
// by one and receives a new record.
bool appendRecord(void* fileList, int* fileCount, const std::string& experiment, const std::string& path) {
  if (fileList == nullptr || fileCount == nullptr) return true;
  auto** list = static_cast<void**>(fileList);
  void* grown = MHReallocateMemory(*list, *fileCount, sizeof(void*), __FILE__, __LINE__);
  auto* record = static_cast<IRInclude_t*>(MHAllocateMemory(RECORD_SIZE, __FILE__, __LINE__));
  // The record holds only a pointer to the experiment label, so the label needs a block of its own
  // that lives as long as the record.
  auto* label = static_cast<char*>(MHAllocateMemory(IR_LABEL_SIZE, __FILE__, __LINE__));
  if (grown == nullptr || record == nullptr || label == nullptr) return false;
  // The block comes without a promise about its content, so clearing it gives the fields not set
  // below a defined value of zero.
  std::memset(static_cast<void*>(record), 0, RECORD_SIZE);
  YRKSafeStrCopy(label, IR_LABEL_SIZE, experiment.c_str());
  record->hasExperiment = 1;
  record->experiment = label;
  YRKSafeStrCopy(record->fileName, sizeof record->fileName, path.c_str());
  record->hasOffset = 0;
  *list = grown;
  // The record goes into the slot numbered by the old count, which is then raised: with two
  // records present it lands in slot 2 and the count becomes 3.
  static_cast<void**>(grown)[(*fileCount)++] = record;
  return true;
}
}  // namespace

// Writes only the envelopes returned by the getters for the observation's own resources; those
// tied to a data flow are left out. Volumes given as averages show up under the data rate, because
// they were converted when the observation was built.
void ResourceBaselineGenerator::writeResourceEntry(std::stringstream& stream, ObservationResources* consumer,
                                                   double referenceDate) {
  stream << "Observation_Name: " << consumer->getLabel() << '\n';
  stream << "Observation_Experiment: " << consumer->getExperimentLabel() << '\n';
  stream << "Observation_Start: " << relativeTime(consumer->getStartTime() - referenceDate) << '\n';
  const std::pair<const char*, const ResourceEnvelope*> envelopes[] = {
      {"Observation_DataRate: ", consumer->getDataRateEnvelope()},
      {"Observation_DataVolume: ", consumer->getDataVolumeEnvelope()},
      {"Observation_Power: ", consumer->getPowerEnvelope()}};
  for (const auto& envelope : envelopes) {
    // An observation without this kind of resource gets no line for it, rather than an empty one.
    if (envelope.second == nullptr) continue;
    stream << envelope.first;
    envelope.second->writeToFile(stream);
    stream << '\n';
  }
  stream << "Observation_End: " << relativeTime(consumer->getEndTime() - referenceDate) << '\n';
  stream << '\n';
}

int ResourceBaselineGenerator::writeBaselineFile(const char* baseDirectory, char* subDirectory, int mtpNumber,
                                                 int cpNumber, int p5, int p6, double start, double end, int p9,
                                                 char p10, char p11, int p12, int p13, char p14,
                                                 const char* experimentFilter, void* fileList, int* fileCount) {
  // With modelling switched off there is nothing to write, and this counts as success.
  if (CRGenerateModelling == 0) return 1;
  // Has to come before the loop, which reads the experiment resources from the baseline reader.
  InputReaderExt::Instance()->generateResources();
  const double referenceDate = IRGetTimelineRefDate();
  char dateText[64] = "";
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 1, dateText, referenceDate);
  // Each directory given adds its own slash: "out" and "rbf" give "out/rbf/", and two nulls give
  // an empty prefix, leaving the bare file name.
  const std::string prefix = std::string(baseDirectory != nullptr ? std::string(baseDirectory) + "/" : "") +
                             (subDirectory != nullptr ? std::string(subDirectory) + "/" : "");
  for (ExperimentResources* experiment : ResourceBaselineReader::Instance()->getExperimentResources()) {
    const std::string label = experiment->getExperimentLabel();
    if (experimentFilter != nullptr && label != experimentFilter) continue;
    if (experiment->getResourcesList().empty()) continue;
    const char* templateLabel = CRGetEnumerationLabel(BASELINE_TEMPLATE_TYPE_GROUP, static_cast<int>(RBF_TEMPLATE));
    // Checked inside the loop, so an undefined template is an error only once an experiment passes
    // the filter and has observations.
    if (CRFileTemplateDefined(RBF_TEMPLATE) == 0) {
      MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "File template %s not defined in CFG file",
                          templateLabel);
      return 0;
    }
    char name[YRK_FILE_NAME_SIZE] = "";
    if (CRGetFileNameString(RBF_TEMPLATE, p5, p6, 0, p9, 0, p11, static_cast<unsigned>(p12), p13, p14, p10,
                            label.c_str(), mtpNumber, cpNumber, name) == 0) {
      MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not convert file template %s (%s)",
                           templateLabel, name);
      return 0;
    }
    std::stringstream content;
    // The classic locale keeps a decimal point and no digit grouping in the numbers, whatever the
    // program's global locale is.
    content.imbue(std::locale::classic());
    content << "Ref_date: " << dateText << '\n';
    bool written = false;
    for (ObservationResources* consumer : experiment->getResourcesList()) {
      // The whole observation must fit, limits included: for a window from 0 to 100, one from 0 to
      // 100 is kept and one from 90 to 110 is dropped, not cut.
      if (consumer->getExperimentLabel() != label || consumer->getStartTime() < start || consumer->getEndTime() > end)
        continue;
      writeResourceEntry(content, consumer, referenceDate);
      written = true;
    }
    // Without this an experiment with nothing in the window would leave a file holding just the
    // reference date.
    if (!written) continue;
    const std::string path = prefix + name;
    // The file replaces an old one only once written complete.
    if (!qent::writeWholeFile(path, content.str(), [](const std::string& failure) {
          MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, failure.c_str());
        })) {
      return 0;
    }
    // The recorded path starts at the subdirectory and leaves out baseDirectory, unlike the path
    // used for writing. For "out", "rbf" and a file a.txt, the file is out/rbf/a.txt and the
    // record names the part below out.
    appendRecord(fileList, fileCount, label,
                 subDirectory != nullptr ? qent::platform::slashJoined(subDirectory, name) : std::string(name));
  }
  return 1;
}

}  // namespace yrkng
