#include "YRK/YRKNG/src/OutputWriters/OutputWriterHelper.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/Core/YRKNGLogger.h"
#include "YRK/YRKNG/src/OutputWriters/ExtAppMetaData.h"
#include "YRK/YRKNG/src/OutputWriters/WriterTexts.h"
#include "platform/PathTexts.h"
#include "platform/Streams.h"

namespace yrkng {

namespace {

bool relativeTimes() { return OWGetTimeType() == 1; }

std::string outputPath(const std::string& fileName) {
  const char* directory = OutputWriterDirectoryName();
  return qent::platform::slashJoined(directory != nullptr ? directory : ".", fileName);
}

// "<directory>/<name>" with the setting WRITE_FILE_DIRS, else the name.
std::string withDirectory(const char* directory, const char* name) {
  CRValue_t setting{};
  CRGetSetting(WRITE_FILE_DIRS, &setting);
  const std::string bare = name != nullptr ? name : "";
  if (setting.boolValue == 0) return bare;
  return qent::platform::slashJoined(directory != nullptr ? directory : "", bare);
}

const char* experimentLabel(int experimentIndex) {
  return experimentIndex >= 0 && experimentIndex < TENrOfExperiments ? TEExperiment[experimentIndex]->label : "";
}

}  // namespace

bool OutputWriterHelper::shouldOpenOutFile(int outputFileId) { return CRGetOutputFileWritten(outputFileId) == 1; }

std::unique_ptr<qent::OutputFile> OutputWriterHelper::openOutFile(const std::string& fileName,
                                                                  const std::string& contents) {
  std::unique_ptr<qent::OutputFile> out = openOutFileNoHeader(fileName);
  // The output writer writes its header block into a stream of its own.
  qent::platform::CapturedStream header;
  std::string text;
  if (header.stream() != nullptr) {
    OWWriteOutputFileHeader(fileName.c_str(), contents.c_str(), 0, 0, header.stream());
    if (header.take(text)) out->stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return out;
}

std::unique_ptr<qent::OutputFile> OutputWriterHelper::openOutFileNoHeader(const std::string& fileName) {
  return std::make_unique<qent::OutputFile>(outputPath(fileName), [](const std::string& failure) {
    YRKNGLogger().reportMessage(YRKNGLogger::LOG_ERROR, failure);
  });
}

int OutputWriterHelper::getOutputFileFormat() { return OWGetUseCSVFormat() != 0 ? 1 : 0; }

std::string OutputWriterHelper::getDateTimeLabel() { return relativeTimes() ? "Elapsed time" : "Current time"; }

std::string OutputWriterHelper::getDateTimePattern() {
  const int format = OWGetTimeFormat();
  if (relativeTimes()) return format == 0 || format == 1 ? "sddd_hh:mm:ss" : "ddd_hh:mm:ss";
  if (format == 1) return "yyyy.doyThh:mm:ssZ";
  if (format == 0) return "yy.dddThh:mm:ssZ";
  return "dd-mmm-yyyy_hh:mm:ss";
}

std::string OutputWriterHelper::getCurrentDateTime() {
  char text[128] = "";
  const YRKTimeFormat_t format = static_cast<YRKTimeFormat_t>(OWGetTimeFormat());
  if (relativeTimes())
    YRKFormatTimeValue(format, 1, OWGetSkipExecZeros(), text, TECurrentDateTime - OWGetReferenceDate() - OWGetReferenceTime());
  else
    YRKFormatDateValue(format, 1, OWGetSkipExecZeros(), text, TECurrentDateTime);
  return text;
}

std::string OutputWriterHelper::absDateTimeToStr(double t) {
  return writer_texts::dateText(YRK_TIME_FORMAT_PTR, t);
}

std::string OutputWriterHelper::relDateTimeToStr(double t) {
  char text[128] = "";
  YRKFormatTimeValue(YRK_TIME_FORMAT_POR, 0, 0, text, t);
  return text;
}

std::string OutputWriterHelper::itlDate(double t) { return writer_texts::dateText(YRK_TIME_FORMAT_ITL, t); }

std::string OutputWriterHelper::getGenerationTime() { return absDateTimeToStr(OWGetCurrentTime()); }

std::string OutputWriterHelper::getYRKVersion() { return OW_ENGINE_VERSION; }

std::string OutputWriterHelper::getInputTimelineFileName() {
  return withDirectory(InputReaderGetBaseDir(), InputReaderGetTimelineName(0));
}

std::string OutputWriterHelper::getConfigFilename() {
  if (!CRConfigFileLoaded) return "";
  return withDirectory(ConfigReaderGetBaseDir(), ConfigReaderGetFileName(0));
}

std::string OutputWriterHelper::getModelsFilename() {
  if (DRGetNrOfExperiments() <= 0) return "";
  return withDirectory(DescriptionReaderGetBaseDir(), DescriptionReaderGetFileName(0));
}

std::string OutputWriterHelper::getEventsFilename() {
  if (EHExecutionState == 0) return "";
  return withDirectory(EventHandlerGetBaseDir(), EventHandlerGetInFileName(0));
}

std::string OutputWriterHelper::getMDBVersion() {
  if (DRGetNrOfExperiments() <= 0) return "";
  const DRMDBVersion_t* version = DRGetMDBVersion();
  if (version == nullptr || !version->defined) return "";
  std::string text = version->label;
  if (version->hasDescription) text += std::string(" ") + version->description;
  return text;
}

std::string OutputWriterHelper::centered(const std::string& text, int width) {
  if (static_cast<long>(text.size()) >= width) return text;
  const size_t shortfall = static_cast<size_t>(width) - text.size();
  return std::string(shortfall / 2, ' ') + text + std::string(shortfall - shortfall / 2, ' ');
}

std::string OutputWriterHelper::truncate(std::string text, unsigned long maxLength, bool ellipsis) {
  if (text.size() <= maxLength) return text;
  if (ellipsis) return text.substr(0, maxLength >= 3 ? maxLength - 3 : 0) + "...";
  return text.substr(0, maxLength);
}

std::string OutputWriterHelper::formatValue(CRFormatType_t format, int width, int precision, double value) {
  static const char* const kPatterns[] = {"%*.*f", "%*.*e", "%*.*E", "%*.*g", "%*.*G"};
  const char* pattern = format >= 0 && format <= 4 ? kPatterns[format] : kPatterns[0];
  char text[512];
  std::snprintf(text, sizeof text, pattern, width, precision, value);
  return TimelineUtils::trim(text, " \t\n\r");
}

std::string OutputWriterHelper::formatTotalPowerValue(double value) {
  const CROutputFormat_t* format = CRGetOutputFormat(CR_OUTPUT_POWER, CR_LEVEL_TOTAL, "", "");
  return formatValue(format->formatType, format->width, format->accuracy, value);
}

std::string OutputWriterHelper::formatExpPowerValue(int experimentIndex, double value) {
  const CROutputFormat_t* format = CRGetOutputFormat(CR_OUTPUT_POWER, CR_LEVEL_EXPERIMENT, experimentLabel(experimentIndex), "");
  return formatValue(format->formatType, format->width, format->accuracy, value);
}

std::string OutputWriterHelper::expPowerUnit(int experimentIndex) {
  return CRGetOutputFormat(CR_OUTPUT_POWER, CR_LEVEL_EXPERIMENT, experimentLabel(experimentIndex), "")->unit;
}

OutputWriterHelper::metadata_t OutputWriterHelper::createMetaData(const std::string& fileName,
                                                                  const std::string& contents) {
  return {fileName,
          contents,
          getGenerationTime(),
          getGeneratorVersion(),
          getYRKVersion(),
          getTemplateConfigVersion(),
          getTemplateModelsVersion(),
          getTemplateTimelineVersion(),
          getTemplateEventsVersion(),
          getPORDefinitionVersion(),
          getVoxaFDEVersion(),
          getInputTimelineFileName(),
          getConfigFilename(),
          getModelsFilename(),
          getEventsFilename(),
          getMDBVersion()};
}

double OutputWriterHelper::getTimelineStartTime() {
  return IRGetTimelineStartTime() + (relativeTimes() ? OWGetReferenceTime() : OWGetReferenceDate());
}

double OutputWriterHelper::getTimelineEndTime() {
  return IRGetTimelineEndTime() + (relativeTimes() ? OWGetReferenceTime() : OWGetReferenceDate());
}

std::string OutputWriterHelper::getTimelineStartTimeAsStr() {
  return relativeTimes() ? relDateTimeToStr(getTimelineStartTime()) : absDateTimeToStr(getTimelineStartTime());
}

std::string OutputWriterHelper::getTimelineEndTimeAsStr() {
  return relativeTimes() ? relDateTimeToStr(getTimelineEndTime()) : absDateTimeToStr(getTimelineEndTime());
}

double OutputWriterHelper::getTimelineReferenceDateTime() { return relativeTimes() ? OWGetReferenceDate() : 0.0; }

std::string OutputWriterHelper::getTimelineReferenceDateTimeAsStr() {
  return relativeTimes() ? absDateTimeToStr(OWGetReferenceDate()) : "";
}

double OutputWriterHelper::getSimulationTimeStep() { return TEDeltaTime; }

int OutputWriterHelper::getReportingTimeStep() { return OWGetReportingInterval(); }

double OutputWriterHelper::getDeltaTime(double t) {
  return relativeTimes() ? t - OWGetReferenceDate() : t - getTimelineStartTime();
}

void OutputWriterHelper::writeHeaderBlock(std::ostream& out, const std::string& fileName, const std::string& contents) {
  const ExtAppMetaData* metadata = ExtAppMetaData::Instance();
  char step[64];
  std::snprintf(step, sizeof step, "%g", metadata->getSimulationTimeStep());
  const std::string lines[] = {"#",
                               "# Output Filename: " + fileName,
                               "# Generation Time: " + itlDate(OWGetCurrentTime()) + " (UTC)",
                               "# File Contents:   " + contents,
                               "#",
                               "# YRK Version: " + getYRKVersion(),
                               "#",
                               "# Orbit Data File: " + metadata->getOrbitDataFile(),
                               "# Orbit Definition File: " + metadata->getOrbitDefinitionFile(),
                               "#",
                               "# Simulation Start Time: " + itlDate(metadata->getSimulationStartTime()),
                               "# Simulation End Time:   " + itlDate(metadata->getSimulationEndTime()),
                               std::string("# Simulation Timestep:   ") + step + " s",
                               "#",
                               ""};
  for (const std::string& line : lines) out << line << std::endl;
}

}  // namespace yrkng
