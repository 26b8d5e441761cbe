// Operations of the module interface that the simulation runs do not call:
// block comparison, the default block, a request loaded into a module already
// holding a timeline, and the input files of the outside attitude-control tool.
#include <algorithm>
#include <ostream>
#include <memory>

#include <fmt/core.h>

#include "attitude/config/TimeUtils.h"
#include "attitude/model/AttitudeProfileList.h"
#include "attitude/model/AttitudeValue.h"
#include "outputfile/OutputFile.h"
#include "attitude/pointing/BlockDefinition.h"
#include "interface/engines/attitude/HixInterface.h"
#include "interface/session/FileUtils.h"

namespace {

using sims::TimeUtils;

// The fixed scenario period of the attitude-control tool's inputs.
constexpr const char* kKeloStart = "2032-07-02T02:40:00";
constexpr const char* kKeloEnd = "2032-07-03T06:04:50";

double absoluteTime(const char* text) {
  double time = 0.0;
  TimeUtils::parseAbsoluteTime(text, time, TimeUtils::NO_PARSE_MSECS, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU);
  return time;
}

std::string timeWithMilliseconds(double time) {
  std::string text;
  TimeUtils::formatAbsoluteTime(time, text, TimeUtils::USE_MSECS, TimeUtils::NO_ZULU);
  return text;
}

}  // namespace

bool HixInterface::compareBlocks(const sims::BlockReference& first, const sims::BlockReference& second) const {
  bool equal = false;
  return attitudeModule_.checkIfBlocksAreEqual(first, second, equal) && equal;
}

int HixInterface::setDefaultBlock(const std::string& blockText) {
  defaultBlockDef_ = newDefinition(blockText);
  attitudeModule_.setDefaultBlockDef(*defaultBlockDef_);
  return 0;
}

int HixInterface::loadTimeline(std::string& file, std::string&, std::string&, sims::ProgressHandlerIF* progress) {
  attitudeModule_.setCheckPtrIcdVersion(false);
  logInfo("Loading Timeline " + file);
  const std::unique_ptr<char[]> text(FileUtils::loadTextFromFile(file, this));
  // Not read (the ERROR says why): no timeline, rather than an empty one.
  if (text == nullptr) return -1;
  attitudeModule_.loadTimeline(text.get(), false);
  int worst = relay();
  worst = std::max(worst, initEventStatesOverTheEnvironment());
  logInfo("Checking Timeline");
  attitudeModule_.checkTimeline(false);
  worst = std::max(worst, relay());
  logInfo("Initalizing Timeline");
  attitudeModule_.initTimeline(true, progress, false);
  worst = std::max(worst, relay());
  return worst < 4 ? 0 : -1;
}

int HixInterface::q2dcm(const double* q, double dcm[3][3]) {
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  const double rows[3][3] = {{x * x - y * y - z * z + w * w, 2 * (x * y + z * w), 2 * (x * z - y * w)},
                             {2 * (x * y - z * w), -x * x + y * y - z * z + w * w, 2 * (y * z + x * w)},
                             {2 * (x * z + y * w), 2 * (y * z - x * w), -x * x - y * y + z * z + w * w}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) dcm[i][j] = rows[i][j];
  }
  return 0;
}

int HixInterface::writeKeloInputs(std::string& paramsFile, std::string& attitudeFile) {
  const double start = absoluteTime(kKeloStart);
  const double end = absoluteTime(kKeloEnd);
  sims::AttitudeProfileList profiles = timelineProfiles();
  double listStart = 0.0;
  profiles.getStartTime(listStart);
  const sims::AttitudeValue initial =
      profiles.getAttitudeValue(listStart + 2.0, sims::AttitudeProfile::BODY_ACCELERATION);

  const qent::WriteReporter report = [this](const std::string& failure) { logError(failure); };
  qent::OutputFile paramsOutput(paramsFile, report);
  std::ostream& params = paramsOutput.stream();
  params << "% Simulation epoch\n"
         << fmt::format("% Scenario start date = {} end date = '{}'\n", timeWithMilliseconds(start),
                        timeWithMilliseconds(end))
         << fmt::format("refDate = '{}'; \n", TimeUtils::absoluteTimeToStr(start + (end - start) / 2.0))
         << fmt::format("tSimu = {};\n", end - start) << "\n"
         << "% Initial conditions\n";
  const double* rate = initial.getBodyRate();
  params << fmt::format("InitialRate     = [{:17.15F}, {:17.15F}, {:17.15F}];  % Initial Angular Rate\n", rate[0],
                        rate[1], rate[2]);
  double dcm[3][3];
  q2dcm(initial.getQuaternion(), dcm);
  const char* const lead[3] = {"InitialAttitude = [", "                   ", "                   "};
  const char* const tail[3] = {";...\n", ";...\n", "];\n"};
  for (int i = 0; i < 3; ++i) {
    params << lead[i] << fmt::format("{:.16E}    {:.16E}    {:.16E}", dcm[i][0], dcm[i][1], dcm[i][2]) << tail[i];
  }
  params << "InitialRW_Rates = [0 0 0 0];  % RW initial rates\n";
  if (!paramsOutput.commit()) return -1;

  qent::OutputFile attitudeOutput(attitudeFile, report);
  std::ostream& attitude = attitudeOutput.stream();
  attitude << "Time Absolute_Quaternion_Value Absolute_Quaternion_Axis_1 Absolute_Quaternion_Axis_2 "
              "Absolute_Quaternion_Axis_3\n";
  double previous[4] = {0.0, 0.0, 0.0, 0.0};
  for (double t = start; t <= end; t += 1.0) {
    double q[4];
    quaternionAt(profiles, t, t > start ? previous : nullptr, q);
    std::copy(q, q + 4, previous);
    attitude << fmt::format("{} {:17.15F} {:17.15F} {:17.15F} {:17.15F}\n", TimeUtils::absoluteTimeToStr(t), q[3],
                            q[0], q[1], q[2]);
  }
  return attitudeOutput.commit() ? 0 : -1;
}
