// The attitude outputs a finished run writes: the PTR, the three CK kernels
// over the simulated period and the attitude text; and the report of the
// power CSV file its subscriber wrote.
#include <algorithm>

#include <fmt/core.h>

#include "outputfile/OutputFile.h"
#include "interface/engines/interfaces/AttitudeEngine.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;
namespace platform = qent::platform;

template <typename Writer>
void PlanManagerEngine::writeCK(const fs::path& path, const char* unit, bool frameLine, Writer writer) {
  if (path.empty() || !FileUtils::outputPathChecks(path, "CK KERNEL", this)) return;
  const ckParameters_s ck = appConfig_->getSessionConfig().outputFiles.ckConfig;
  const std::string fileName = platform::standardFileName(platform::utf8FromPath(path));
  const auto line = [&](const std::string& text) { ck.ckDefaultParams ? logDebug(text) : logInfo(text); };
  line(fmt::format("Generating {} CK file with the following {} parameters:", unit,
                   ck.ckDefaultParams ? "DEFAULT" : "USER DEFINED"));
  line(fmt::format("{} CK SCLK Id: {}", unit, ck.ckSclkId));
  if (frameLine) line(fmt::format("{} CK frame ID:  {}", unit, ck.ckFrameId));
  line(fmt::format("{} CK time step: {} s", unit, ck.ckTimeStep));
  const std::size_t failedBefore = qent::WriteFailures::count();
  if (writer(ck, platform::standardParentPath(platform::utf8FromPath(path)), fileName) < 0) {
    logError(fmt::format("{} CK file: \"{}\" not generated.", unit, fileName));
    // A kernel asked for and not made (a sampling step that is no positive
    // number, samples the clock cannot convert) fails the run as a write
    // refused does: its old file stays, and no answer of success stands over
    // an earlier run's kernel under its name.
    if (qent::WriteFailures::count() == failedBefore) qent::WriteFailures::note();
  } else {
    logInfo(fmt::format("{} CK file: \"{}\" generated", unit, fileName));
  }
}

int PlanManagerEngine::writeOuputFiles() {
  if (!hasSession()) return -1;
  if (!age_) {
    logError("HIX was not initialised.");
    return -1;
  }
  const outputFiles_s outputs = appConfig_->getSessionConfig().outputFiles;

  const fs::path& ptr = outputs.attitudeXmlPtr;
  if (!ptr.empty() && FileUtils::outputPathChecks(ptr, "XML PTR", this)) {
    const std::string fileName = platform::standardFileName(platform::utf8FromPath(ptr));
    const char* text = nullptr;
    bool written = age_->writeTimeline(text, fileName) && text;
    if (written) {
      // A failed write is no generated file, and the old file stays.
      written = qent::writeWholeFile(ptr.string(), text, [this](const std::string& failure) { logError(failure); });
    }
    if (written) {
      logInfo(fmt::format("XML PTR file: \"{}\" generated", fileName));
    } else {
      logError(fmt::format("Error generating XML PTR file: \"{}\"", fileName));
    }
  }

  const double start = std::max(simStartTime_.getSeconds(), age_->getTimelineStartTime().getSeconds());
  const double end = std::min(simEndTime_.getSeconds(), age_->getTimelineEndTime().getSeconds());
  writeCK(outputs.ckAttitudeFilePath, "SC", true,
          [&](const ckParameters_s& ck, const std::string& directory, const std::string& fileName) {
            return age_->writeScCKFromTimeline(directory, fileName, ck.ckTimeStep, ck.ckSpacecraftId, ck.ckSclkId,
                                               ck.ckFrameId, start, end);
          });
  writeCK(outputs.ckSaFilePath, "SA", false,
          [&](const ckParameters_s& ck, const std::string& directory, const std::string& fileName) {
            return age_->writeSaCKFromTimeline(directory, fileName, ck.ckTimeStep, ck.ckSpacecraftId, ck.ckSclkId,
                                               ck.ckSaPYFrameId, ck.ckSaPYRefFrame, ck.ckSaMYFrameId,
                                               ck.ckSaMYRefFrame, start, end);
          });
  writeCK(outputs.ckMgaFilePath, "MGA", false,
          [&](const ckParameters_s& ck, const std::string& directory, const std::string& fileName) {
            return age_->writeMgaCKFromTimeline(directory, fileName, ck.ckTimeStep, ck.ckSpacecraftId, ck.ckSclkId,
                                                ck.ckMgaBoomFrameId, ck.ckMgaBoomRefFrame, ck.ckMgaDishFrameId,
                                                ck.ckMgaDishRefFrame, start, end);
          });

  if (!outputs.txtAttitudeFilePath.empty() &&
      age_->writeAttitudeTxtFromTimeline(outputs.txtAttitudeFilePath.string(), 10.0) < 0) {
    logError(fmt::format("Error generating Attitude text file, txtAttitudeFile:  \"{}\"",
                         outputs.txtAttitudeFilePath.string()));
  }
  // Written by the power subscriber, when one was attached and completed its file.
  const fs::path& power = outputs.powerFilePath;
  const bool powerWritten = !power.empty() && writtenOutputFiles_.count(power) != 0;
  if (powerWritten && FileUtils::absFilePathChecks(power, "POWER CSV", this)) {
    logInfo(fmt::format("POWER CSV file: \"{}\" generated", platform::standardFileName(platform::utf8FromPath(power))));
  }
  return 0;
}
