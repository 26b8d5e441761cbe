#include "attitude/generation/WmmCsvWriter.h"

#include "attitude/config/TimeUtils.h"
#include "attitude/config/csvfile.h"
#include "attitude/generation/MomMgtEngine.h"

namespace sims {

namespace {

void writeValues(csvfile& file, const double* values, int n) {
  for (int i = 0; i < n; ++i) {
    file << values[i];
  }
}

}  // namespace

WmmCsvWriter::WmmCsvWriter(const std::string& path, int precision, const std::string& separator,
                           qent::WriteReporter report)
    : file(std::make_unique<csvfile>(path, separator, precision, std::move(report))), lastTime(0.0) {
  initHeader();
}

WmmCsvWriter::~WmmCsvWriter() = default;

bool WmmCsvWriter::good() const { return file->good(); }

bool WmmCsvWriter::close() { return file->close(); }

const std::vector<std::string>& WmmCsvWriter::getColumnNames() {
  static const std::vector<std::string> names = {
      "string_time",   "time",          "scPos_I_x",      "scPos_I_y",      "scPos_I_z",      "posMoon_I_x",
      "posMoon_I_y",   "posMoon_I_z",   "qB_scalar",      "qB_vector_1",    "qB_vector_2",    "qB_vector_3",
      "GGTq_moon_x",   "GGTq_moon_y",   "GGTq_moon_z",    "SCangRate_B_x",  "SCangRate_B_y",  "SCangRate_B_z",
      "hRW_B_x",       "hRW_B_y",       "hRW_B_z",        "hRW_W1",         "hRW_W2",         "hRW_W3",
      "hRW_W4",        "TqRW_W1",       "TqRW_W2",        "TqRW_W3",        "TqRW_W4"};
  return names;
}

void WmmCsvWriter::initHeader() {
  for (const std::string& name : getColumnNames()) {
    *file << name;
  }
  file->endrow();
}

void WmmCsvWriter::writeCurrentState(double t, const double* scPosition, const double* bodyPosition,
                                     const double* quaternion, const MomMgtEngine* engine) {
  if (!(t > lastTime)) {
    return;
  }
  lastTime = t;
  std::string timeText;
  TimeUtils::formatAbsoluteTime(t, timeText, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU);
  *file << timeText << t;
  writeValues(*file, scPosition, 3);
  writeValues(*file, bodyPosition, 3);
  writeValues(*file, quaternion, 4);
  double vector[4];
  engine->getGravityGradientTorque(vector);
  writeValues(*file, vector, 3);
  engine->getBodyRatesValue(vector);
  writeValues(*file, vector, 3);
  engine->getAssemblyMomentum(vector);
  writeValues(*file, vector, 3);
  engine->getWheelAccMom(vector);
  writeValues(*file, vector, 4);
  engine->getWheelTorque(vector);
  writeValues(*file, vector, 4);
  file->endrow();
}

}  // namespace sims
