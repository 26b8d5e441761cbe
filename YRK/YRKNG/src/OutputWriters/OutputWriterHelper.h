#pragma once

#include <memory>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "outputfile/OutputFile.h"

namespace yrkng {

// The toolbox of the next-generation report writers: opening report files in
// the output writer's directory, whether a report is selected, the time
// column in the conventions of the procedural report files, numbers, dates,
// version texts and the common header block. It keeps no state.
class OutputWriterHelper {
public:
  // The metadata of one output file, in this order.
  struct metadata_t {
    std::string outputFileName, fileContents, generationTime, generatorVersion, yrkVersion, templateConfigVersion,
        templateModelsVersion, templateTimelineVersion, templateEventsVersion, porDefinitionVersion, voxaFDEVersion,
        inputTimelineFileName, configFileName, modelsFileName, eventsFileName, mdbVersion;
  };

  // Whether the configuration selects the report file (value exactly 1).
  static bool shouldOpenOutFile(int outputFileId);
  // A report file in the output writer's directory, written under a
  // temporary name and put in place by its commit; one that cannot be
  // created or written is an Error with the system's reason, and the old
  // file stays. With the general header and preamble of the output writer:
  static std::unique_ptr<qent::OutputFile> openOutFile(const std::string& fileName, const std::string& contents);
  // Empty:
  static std::unique_ptr<qent::OutputFile> openOutFileNoHeader(const std::string& fileName);
  static int getOutputFileFormat();

  static std::string getDateTimeLabel();
  static std::string getDateTimePattern();
  static std::string getCurrentDateTime();
  static std::string getGenerationTime();
  static std::string absDateTimeToStr(double t);
  static std::string relDateTimeToStr(double t);
  // A date of the ITL form, unaligned, milliseconds kept.
  static std::string itlDate(double t);

  static std::string getGeneratorVersion() { return "1.0.0"; }
  static std::string getYRKVersion();
  static std::string getTemplateConfigVersion() { return "v3.20"; }
  static std::string getTemplateModelsVersion() { return "v3.13"; }
  static std::string getTemplateTimelineVersion() { return "v3.11"; }
  static std::string getTemplateEventsVersion() { return "v3.2"; }
  static std::string getPORDefinitionVersion() { return "PLID issue 5."; }
  static std::string getVoxaFDEVersion() { return "FDID app. C, v. 2.4."; }

  static std::string getInputTimelineFileName();
  static std::string getConfigFilename();
  static std::string getModelsFilename();
  static std::string getEventsFilename();
  static std::string getMDBVersion();

  static std::string centered(const std::string& text, int width);
  static std::string truncate(std::string text, unsigned long maxLength, bool ellipsis);
  static std::string formatValue(CRFormatType_t format, int width, int precision, double value);
  static std::string formatTotalPowerValue(double value);
  static std::string formatExpPowerValue(int experimentIndex, double value);
  static std::string expPowerUnit(int experimentIndex);
  static metadata_t createMetaData(const std::string& fileName, const std::string& contents);

  static double getTimelineStartTime();
  static double getTimelineEndTime();
  static std::string getTimelineStartTimeAsStr();
  static std::string getTimelineEndTimeAsStr();
  static double getTimelineReferenceDateTime();
  static std::string getTimelineReferenceDateTimeAsStr();
  static double getSimulationTimeStep();
  // The procedural writer's reporting interval, in steps.
  static int getReportingTimeStep();
  static double getDeltaTime(double t);

  // The header block of the next-generation report files, each line flushed.
  static void writeHeaderBlock(std::ostream& out, const std::string& fileName, const std::string& contents);
};

}  // namespace yrkng
