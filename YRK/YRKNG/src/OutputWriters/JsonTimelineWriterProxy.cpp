#include "YRK/YRKNG/src/OutputWriters/JsonTimelineWriterProxy.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "YRK/YRKNG/src/Core/FileUtils.h"
#include "YRK/YRKNG/src/OutputWriters/JsonTimelineWriter.h"

namespace yrkng {

namespace {

// Bytes in one Mbyte by the units table, 1048576 without those units.
double bytesPerMbyte() {
  double bytes = 0.0;
  return YRKConvertValue("Mbytes", "bytes", &bytes, 1.0) != 0 && bytes > 0.0 ? bytes : 1048576.0;
}

}  // namespace

bool JsonTimelineWriterProxy::writeJSONFile(const std::string& path) const {
  JSONWriteInputData_s input;
  input.xmlSchemaFileName = CRXMLSchemaFileName;
  input.author = "ZORIX DUZ";
  input.powerMnemonic = CRXMLPowerMnemonic;
  input.powerUnit = CRXMLPowerUnit;
  input.powerFactor = CRXMLPowerFactor;
  input.dataRateMnemonic = CRXMLDataRateMnemonic;
  input.dataRateUnit = CRXMLDataRateUnit;
  input.dataRateFactor = CRXMLDataRateFactor;
  input.dataVolumeMnemonic = CRXMLDataVolumeMnemonic;
  input.dataVolumeUnit = CRXMLDataVolumeUnit;
  // The configured factor converts one Mbyte; the timeline's data-volume
  // profiles hold bytes.
  input.dataVolumeFactor = CRXMLDataVolumeFactor / bytesPerMbyte();
  input.fileName = fileutils::getBasename(path);
  input.useEDFData = m_useEDFData;
  input.keepInput = m_keepInput;
  input.refDate = IRTimelineRefDate;
  input.startTime = IRTimelineStartTime;
  input.endTime = IRTimelineEndTime;
  input.relativeTimeRange = IRHasRelativeTimeRange == 1 && IRUseRelativeTimeRange == 1;
  input.nrOfEntries = IRNrOfTimelineEntries;
  input.entries = IRTimelineEntry;
  input.writeType = m_useEDFData ? JSON_WRITE_SEQUENCES_COMMANDS : JSON_WRITE_ALL;
  return JsonTimelineWriter::writeTimeline(input, path);
}

}  // namespace yrkng
