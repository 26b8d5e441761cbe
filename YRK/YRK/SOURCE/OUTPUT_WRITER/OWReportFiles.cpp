// The report files of a run: settings, directories and opening.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWLoadedFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWMessages.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPassesAndOverflows.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWProcessEvents.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "platform/PathTexts.h"

namespace {

constexpr size_t kMaxDirectory = YRK_DIRECTORY_LIST_SIZE - 1;

int OWTimeType = 1;
int OWTimeFormat = YRK_TIME_FORMAT_ITL;
int OWAlignDate = 1;
int OWKeepLabels = 1;
int OWForceAliases = 0;
int OWNewLineDOS = 0;
std::string OWOutputDirectory;
bool OWOutputDirectorySet = false;
bool OWOutputDirectoryRefused = false;

int OWUseCSVFormat = 0;
std::string OWCurrentTime;
const char* OWLineEnd = "\n";
double OWReferenceDate = 0;
double OWReferenceTime = 0;
std::string OWCreatedOutputDirectory;
FILE* OWOutputFile[CR_NR_OF_OUTPUT_FILES] = {};

enum Preamble { PLAIN, TIMELINE, NONE };

struct ReportFile {
  int id;
  const char* name;
  const char* title;
  Preamble preamble;
};

// In the order the files are opened.
const ReportFile kReportFiles[] = {
    {0, "mode_changes.out", "Mode Changes", PLAIN},
    {1, "MS_changes.out", "Module State Changes", PLAIN},
    {2, "action_changes.out", "Action Changes", PLAIN},
    {3, "SP_changes.out", "State Parameter Changes", PLAIN},
    {5, "power_avg.out", "Average Power Values", PLAIN},
    {6, "power_peak.out", "Peak Power Values", PLAIN},
    {7, "power_low.out", "Lowe Power Values", PLAIN},
    {9, "data_rate_avg.out", "Average Datarate Values", PLAIN},
    {10, "data_rate_peak.out", "Peak Datarate Values", PLAIN},
    {11, "data_rate_low.out", "Low Datarate Values", PLAIN},
    {12, "dataflows.out", "Dataflows Values", PLAIN},
    {13, "conflicts.out", "Conflicts List", PLAIN},
    {14, "modes.out", "Modes Table", PLAIN},
    {15, "module_states.out", "Module States Table", PLAIN},
    {16, "actions.out", "Actions Timeline", TIMELINE},
    {17, "state_params.out", "State Parameters Table", PLAIN},
    {18, "timeline.out", "Executed Timeline", TIMELINE},
    {19, "versions.out", "Input File Versions", NONE},
    {20, "MTL_resources.out", "MTL Resources Usage", PLAIN},
    {21, "final_states.out", "Final Experiment States", NONE},
    {22, "obs_summary.out", "Observation ID Summary", NONE},
    {23, "obs_details.out", "Observation ID Details", NONE},
    {24, "PTR_summary.out", "Pointing Request Summary", NONE},
    {25, "PTR_details.out", "Pointing Request Details", NONE},
    {26, "bus_traffic.out", "Bus Traffic", PLAIN},
    {27, "DS_transfers.out", "Data Store Transfers", PLAIN},
    {28, "DS_latency.out", "Data Store Latency", PLAIN},
    {32, "DS_fill_rate.out", "Data Store Fill Rate", TIMELINE},
    {29, "passes.out", "Passes", PLAIN},
    {30, "overflows.out", "Overflows", PLAIN},
    {31, "res_report.out", "Resources Report", PLAIN},
};
constexpr int kVersionsFile = 19;

// Makes `path` one level deep; an existing directory counts as made.
bool makeDirectory(const std::string& path) {
  if (YRKCreateDirectory(path.c_str()) != 0) return true;
  // A file under the name (EEXIST) is what stands where the folder would be.
  const int error = errno == EEXIST ? ENOTDIR : errno;
  const char* refusal = YRKLastDirectoryRefusal();
  OWReportMessage("Cannot create the report directory %s: %s", path.c_str(),
                  *refusal != '\0' ? refusal : std::strerror(error));
  return false;
}

// `parent`/`name` when it fits, else reported.
bool childPath(const std::string& parent, const std::string& name, std::string* path) {
  *path = qent::platform::slashJoined(parent, name);
  if (path->size() <= kMaxDirectory) return true;
  OWReportMessage("Report directory path longer than %zu characters: %s", kMaxDirectory, path->c_str());
  return false;
}

// The run sub-directory's name: the generation date without "-" and ":", "_" as "-".
std::string runDirectoryName(double date) {
  char text[88];
  YRKFormatDateValueWithNoMs(static_cast<YRKTimeFormat_t>(OWTimeFormat), 1, 0, text, date);
  std::string name;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '-' || *c == ':') continue;
    name += *c == '_' ? '-' : *c;
  }
  return name;
}

// The directory of the run's reports below `base`, for a run started at
// `now`: `base` itself, or a directory of the run's own (the execution
// directory, or one named after the date), said by `own`. False (reported)
// when its path is too long.
bool reportDirectory(const std::string& base, double now, std::string* path, bool* own) {
  *path = base;
  *own = true;
  if (CRExecDirectoryDefined != 0) {
    const std::string execution = CRExecutionDirectory;
    // No execution folder named: the reports go into `base` itself, judged
    // and named as that folder, not as an empty name below it ("yrk/").
    if (execution.empty()) return true;
    if (YRKCheckIfAbsPath(execution.c_str())) {
      *path = execution;
      return true;
    }
    return childPath(base, execution, path);
  }
  if (CRGetYRKBooleanSetting(OUTFILES_IN_SUBDIR) != 0) return childPath(base, runDirectoryName(now), path);
  *own = false;
  return true;
}

// The directory of the run's reports, made when it is its own; false
// (reported) when it cannot be made.
bool chooseDirectory(double now) {
  if (OWOutputDirectoryRefused) {
    OWReportMessage("No report files are written: the output directory was refused");
    return false;
  }
  std::string path;
  bool own = false;
  if (!reportDirectory(OWOutputDirectorySet ? OWOutputDirectory : ".", now, &path, &own)) return false;
  if (own && !makeDirectory(path)) return false;
  OWCreatedOutputDirectory = path;
  return true;
}

void chooseReference() {
  OWReferenceDate = IRTimelineRefDate;
  OWReferenceTime = 0;
  if (OWTimeType == 1 && OWAlignDate != 0 && CRITLHasNoHeader == 0)
    YRKSplitDateTime(&OWReferenceDate, &OWReferenceTime, IRTimelineRefDate);
}

// One line per loaded file of each reader, indented by include level.
void writeVersions(FILE* file) {
  for (int reader : {OW_READER_CONFIG, OW_READER_DESCRIPTION, OW_READER_TIMELINE, OW_READER_EVENTS}) {
    OWLoadedFile loaded{};
    for (int i = 0; OWGetLoadedFile(reader, i, &loaded); ++i) {
      for (int level = 1; level < loaded.level; ++level) std::fputs("   ", file);
      std::fputs(loaded.name, file);
      if (loaded.hasVersion) std::fprintf(file, " (%s)", loaded.version);
      std::fputs(OWLineEnd, file);
    }
  }
}

}  // namespace

void OWSetTimeType(int timeType) { OWTimeType = timeType; }
void OWSetTimeFormat(int timeFormat) { OWTimeFormat = timeFormat; }
void OWSetAlignDate(int align) { OWAlignDate = align; }
void OWSetLabelPolicy(int keepLabels, int forceAliases) {
  OWKeepLabels = keepLabels;
  OWForceAliases = forceAliases;
}
void OWSetNewLineDOS(int dos) { OWNewLineDOS = dos; }

void OutputWriterSetOutputDir(const char* directory) {
  if (std::strlen(directory) > kMaxDirectory) {
    OWReportMessage("Output directory longer than %zu characters refused: %s", kMaxDirectory, directory);
    OWOutputDirectoryRefused = true;
    return;
  }
  OWOutputDirectory = directory;
  OWOutputDirectorySet = true;
  OWOutputDirectoryRefused = false;
}

int OWGetTimeType() { return OWTimeType; }
int OWGetTimeFormat() { return OWTimeFormat; }
double OWGetReferenceDate() { return OWReferenceDate; }
double OWGetReferenceTime() { return OWReferenceTime; }
int OWGetUseCSVFormat() { return OWUseCSVFormat; }
int OWGetSkipExecZeros() { return 0; }
const char* OWNewLine() { return OWLineEnd; }
const char* OWCurrentTimeText() { return OWCurrentTime.c_str(); }
bool OWKeepsLabels() { return OWKeepLabels != 0; }
bool OWForcesAliases() { return OWForceAliases != 0; }

const char* OutputWriterDirectoryName() {
  return OWCreatedOutputDirectory.empty() ? nullptr : OWCreatedOutputDirectory.c_str();
}

FILE* OWGetOutputFile(int id) { return id >= 0 && id < CR_NR_OF_OUTPUT_FILES ? OWOutputFile[id] : nullptr; }

void OutputWriterInitialise() {
  OWUseCSVFormat = CRGetYRKBooleanSetting(OUTPUT_CSV_FORMAT);
  const double now = OWGetCurrentTime();
  char text[88];
  YRKFormatDateValue(static_cast<YRKTimeFormat_t>(OWTimeFormat), 0, 0, text, now);
  OWCurrentTime = text;
  OWLineEnd = OWNewLineDOS != 0 ? "\r\n" : "\n";
  chooseReference();
  OWPrepareColumns();
  if (!chooseDirectory(now)) {
    OWCreatedOutputDirectory.clear();
    // Each report asked for is an output the run could not write.
    for (const ReportFile& report : kReportFiles) {
      if (CRGetOutputFileWritten(report.id) != 0) YRKOutputFileCountNotOpened();
    }
  } else {
    for (const ReportFile& report : kReportFiles) {
      if (CRGetOutputFileWritten(report.id) == 0) continue;
      OWOutputFile[report.id] = OWOpenOutputFile(report.name, OWCreatedOutputDirectory.c_str(), report.title,
                                                 report.preamble == TIMELINE, report.preamble == NONE);
      if (OWOutputFile[report.id] != nullptr) OWWriteColumnHeader(report.id, OWOutputFile[report.id]);
    }
    if (OWOutputFile[kVersionsFile] != nullptr) writeVersions(OWOutputFile[kVersionsFile]);
  }
  OWBuildProcessEvents();
  OWStartSteps();
  if (yrkngOutputWritersInit != nullptr) yrkngOutputWritersInit();
}

std::string OutputWriterReportDirectory(const char* directory) {
  std::string folder;
  bool own = false;
  if (std::strlen(directory) > kMaxDirectory || !reportDirectory(directory, OWGetCurrentTime(), &folder, &own)) {
    return {};
  }
  return folder;
}

std::vector<std::string> OutputWriterReportPaths(const char* directory) {
  std::vector<std::string> paths;
  const std::string folder = OutputWriterReportDirectory(directory);
  if (folder.empty()) return paths;
  for (const ReportFile& report : kReportFiles) {
    if (CRGetOutputFileWritten(report.id) != 0) paths.push_back(qent::platform::slashJoined(folder, report.name));
  }
  return paths;
}

void OutputWriterCleanup() {
  for (const ReportFile& report : kReportFiles) {
    FILE*& file = OWOutputFile[report.id];
    if (file == nullptr) continue;
    if (YRKFileClose(file) != 0)
      OWReportMessage("Write error in the report file %s/%s: %s", OWCreatedOutputDirectory.c_str(), report.name,
                      YRKOutputFileFailure());
    file = nullptr;
  }
  if (yrkngOutputWritersCleanup != nullptr) yrkngOutputWritersCleanup();
  OWReleaseColumns();
  OWClearProcessEvents();
  OWFreeOverflows();
}

void OutputWriterDiscard() {
  for (FILE*& file : OWOutputFile) {
    YRKOutputFileDiscard(file);
    file = nullptr;
  }
}
