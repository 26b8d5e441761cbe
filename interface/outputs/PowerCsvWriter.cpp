#include "interface/outputs/PowerCsvWriter.h"

#include "attitude/config/TimeUtils.h"
#include "interface/outputs/OutputText.h"

namespace sims {

PowerCsvWriter::PowerCsvWriter(const std::string& filename, const std::string& generationDate,
                               const std::string& versionText, int resolution, int precision,
                               const std::string& separator, qent::WriteReporter report)
    : csvfile(filename, separator, precision, std::move(report)), resolution_(resolution) {
  writeLine("# Solar arrays generated power");
  writeLine("# Generation date: " + generationDate);
  writeLine("# HIX/QENT version: " + versionText);
  writeLine("# Resolution (sec): " + std::to_string(resolution));
  writeLine("# Date, Power from actual PTR (W), Power from loaded CK (W)");
}

void PowerCsvWriter::setStartTime(double time) {
  if (lastRowTime_ == 0.0) lastRowTime_ = time;
}

void PowerCsvWriter::writeCurrentState(double time, double ptrPower, double ckPower) {
  if (!good() || !(time > lastRowTime_) || time - lastRowTime_ < resolution_) return;
  lastRowTime_ = time;
  *this << TimeUtils::absoluteTimeToStr(time) << OutputText::roundUpToStep(ptrPower, 1000.0)
        << OutputText::roundUpToStep(ckPower, 1000.0);
  endrow();
}

}  // namespace sims
