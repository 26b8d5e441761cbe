#include "attitude/config/TimeUtils.h"
#include "attitude/generation/SlewEstimator.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

#include <algorithm>

// One slew between two blocks: the shortest valid one, with the choice of a
// block's automatic y-direction, its profile entry and check, and the search
// of where a broken slew would become valid.
namespace sims {

namespace {

using YDir = BlockDefinition::YDir_e;
using YDirType = BlockDefinition::YDirComputationType_e;
using Entry = AttitudeProfileList::AttitudeProfileData_s;

const char* yDirText(YDir direction) {
  switch (direction) {
    case YDir::PLUS_Y:
      return "true";
    case YDir::MINUS_Y:
      return "false";
    default:
      return "undefined";
  }
}

std::string referenceName(const BlockDefinition* definition) {
  std::string name;
  if (definition != nullptr) definition->getReferenceName(name);
  return name;
}

// A bisection goes on while its bounds are wider than the accuracy and the
// next trial lies strictly between them: with an accuracy of 0 it ends when
// the bounds are adjacent numbers.
bool keepSearching(double width, double accuracy, double low, double next, double high) {
  return width > accuracy && std::min(low, high) < next && next < std::max(low, high);
}

}  // namespace

std::string TimelineHandler::hixTime2Date(double time) { return TimeUtils::absoluteTimeToStr(time); }

void TimelineHandler::reportInfoWithBlockData(const std::string& text, const PointingBlock& block) const {
  BlockDefinition* definition = nullptr;
  if (!blockHandler->resolvePointingBlock(block, definition)) {
    messageHandler.reportInfo("When resolving pointing block", 0.0);
    return;
  }
  messageHandler.reportInfo(text, definition, block.getEndTime());
}

void TimelineHandler::reportErrorMessages(const std::string& error, const std::string& info) const {
  messageHandler.reportError(error, 0.0);
  messageHandler.reportInfo(info, 0.0);
}

bool TimelineHandler::getMinValidSlew(PointingBlock& before, PointingBlock& after, AttitudeHandler::SlewPolicy_e policy,
                                      bool sliding, double& slewStart, double& slewEnd) {
  BlockDefinition* first = nullptr;
  BlockDefinition* second = nullptr;
  YDirType firstType = YDirType::NONE;
  YDirType secondType = YDirType::NONE;
  const char* failure = nullptr;
  if (!blockHandler->resolvePointingBlock(before, first)) {
    failure = "When resolving start block while computing minimun valid slew.";
  } else if (!first->getYDirComputationType(firstType)) {
    failure = "When getting YDir computation type of start block while computing minimun valid slew.";
  } else if (!blockHandler->resolvePointingBlock(after, second)) {
    failure = "When resolving end block while computing minimun valid slew.";
  } else if (!second->getYDirComputationType(secondType)) {
    failure = "When getting YDir computation type of end block while computing minimum valid slew.";
  }
  if (failure != nullptr) {
    messageHandler.reportInfo(failure, 0.0);
    return false;
  }

  // The block whose y-direction this slew decides.
  BlockDefinition* target = nullptr;
  YDirType targetType = YDirType::NONE;
  const char* label = policy == AttitudeHandler::SLEW_POLICY_FIXED_START ? "Slew before" : "Slew after";
  if (policy == AttitudeHandler::SLEW_POLICY_FIXED_START &&
      (secondType == YDirType::MAX_PTR_DURATION || secondType == YDirType::MIN_SLEW_BEFORE)) {
    if (firstType != YDirType::NONE) {
      messageHandler.reportWarning("Previous block cannot have also YDir computation set to auto.", second, 0.0);
      messageHandler.reportInfo(std::string("Assuming YDir = ") + yDirText(second->getPhaseAngleYDir()), 0.0);
    } else {
      target = second;
      targetType = secondType;
    }
  } else if (policy == AttitudeHandler::SLEW_POLICY_FIXED_END &&
             (firstType == YDirType::MAX_PTR_DURATION || firstType == YDirType::MIN_SLEW_AFTER)) {
    if (secondType != YDirType::NONE) {
      messageHandler.reportWarning("Next block cannot have also YDir computation set to auto.", first, 0.0);
      messageHandler.reportInfo(std::string("Assuming YDir = ") + yDirText(first->getPhaseAngleYDir()), 0.0);
    } else {
      target = first;
      targetType = firstType;
    }
  }
  if (target == nullptr) return attitudeHandler->computeSlewDuration(before, after, policy, sliding, slewStart, slewEnd);

  const YDir onEntry = target->getPhaseAngleYDir();
  const bool maxPointing = targetType == YDirType::MAX_PTR_DURATION;
  auto select = [&](const char* text) {
    if (!maxPointing) target->addCommentText(text);
  };
  double resultStart = slewStart;
  double resultEnd = slewEnd;

  target->setPhaseAngleYDir(YDir::PLUS_Y);
  double s1 = 0.0;
  double e1 = 0.0;
  double d1 = 0.0;
  if (attitudeHandler->computeSlewDuration(before, after, policy, sliding, s1, e1)) {
    resultStart = s1;
    resultEnd = e1;
    d1 = e1 - s1;
    target->addCommentText(fmt::format("{}: Solution YDir=True, slew start: {}, end: {}, duration: {:.6g}s", label,
                                       hixTime2Date(s1), hixTime2Date(e1), d1));
  } else {
    target->addCommentText("Solution YDir=True, no valid slew");
  }

  target->setPhaseAngleYDir(YDir::MINUS_Y);
  double s2 = 0.0;
  double e2 = 0.0;
  double d2 = 0.0;
  double chosen = d1;
  if (attitudeHandler->computeSlewDuration(before, after, policy, sliding, s2, e2)) {
    d2 = e2 - s2;
    target->addCommentText(fmt::format("{}: Solution YDir=False, slew start: {}, end: {}, duration: {:.6g}s", label,
                                       hixTime2Date(s2), hixTime2Date(e2), d2));
    if (d1 < TIME_EPSILON || d1 > d2) {
      resultStart = s2;
      resultEnd = e2;
      chosen = d2;
      select("Solution YDir=False SELECTED");
    } else if (d2 > d1) {
      target->setPhaseAngleYDir(YDir::PLUS_Y);
      select("Solution YDir=True SELECTED");
    }
  } else {
    target->addCommentText("Solution YDir=False, no valid slew");
    if (!maxPointing) {
      target->setPhaseAngleYDir(YDir::PLUS_Y);
      select("Solution YDir=True SELECTED");
    }
  }

  if (maxPointing && policy == AttitudeHandler::SLEW_POLICY_FIXED_START) {
    // The slew into the block: both durations are kept for the slew after it.
    target->setPrevSlewDurationsYDirAuto(before.getEndTime(), d1, d2);
  } else if (maxPointing) {
    double previousEnd = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    target->getPrevSlewDurationsYDirAuto(previousEnd, p1, p2);
    const double sumTrue = d1 > 0.0 && p1 > 0.0 ? d1 + p1 : 0.0;
    const double sumFalse = d2 > 0.0 && p2 > 0.0 ? d2 + p2 : 0.0;
    if (sumTrue == 0.0 && sumFalse == 0.0) {
      messageHandler.reportWarning("Cannot compute the sum of slews for YDir = max_ptr_duration", target, 0.0);
      target->addCommentText("Solution (max_ptr_duration) ERROR");
      return false;
    }
    const bool minusY = sumTrue == 0.0 || (sumFalse > 0.0 && sumFalse < sumTrue);
    target->setPhaseAngleYDir(minusY ? YDir::MINUS_Y : YDir::PLUS_Y);
    target->addCommentText(minusY ? "Solution (max_ptr_duration) YDir=False SELECTED"
                                  : "Solution (max_ptr_duration) YDir=True SELECTED");
    resultStart = minusY ? s2 : s1;
    resultEnd = minusY ? e2 : e1;
    if (target->getPhaseAngleYDir() != onEntry) {
      // The slew into the block was timed for the other direction.
      const double oldStart = before.getStartTime();
      const double newStart = previousEnd + (minusY ? p2 : p1);
      before.setTimeRange(newStart, before.getEndTime(), nullptr);
      target->addCommentText(
          fmt::format("Start time moved from: {} to: {}", hixTime2Date(oldStart), hixTime2Date(newStart)));
    }
  }
  slewStart = resultStart;
  slewEnd = resultEnd;
  return chosen > TIME_EPSILON;
}

double TimelineHandler::getPointingsMinSlewDuration(BlockDefinition* before, BlockDefinition* after) const {
  return minSlewHandler.getMinimumSlewDuration(referenceName(before), referenceName(after));
}

bool TimelineHandler::getSlewProfileData(const PointingBlock& before, const PointingBlock& after,
                                         BlockReference::SlewType_e type, bool mustBehaveLikeSlew, bool maintenance,
                                         Entry& entry) {
  AttitudeProfile profile;
  if (!slewEstimator->estimateSlew(before, after, type, profile)) {
    reportInfoWithBlockData("During slew computation after pointing block", before);
    return false;
  }
  const double start = before.getEndTime();
  const double end = after.getStartTime();
  if (mustBehaveLikeSlew) {
    entry = AttitudeProfileList::createProfileData(start, end, maintenance, AttitudeProfileList::PST_INTERNAL_SLEW);
  } else {
    entry = AttitudeProfileList::createProfileData(start, end, false, AttitudeProfileList::PST_TIMELINE_SLEW);
    entry.profileType = AttitudeProfileList::PT_SLEW;
  }
  entry.profile = profile;
  return true;
}

bool TimelineHandler::checkSlewProfileData(const PointingBlock& before, const PointingBlock& after,
                                           BlockReference::SlewType_e type, bool mustBehaveLikeSlew, bool maintenance,
                                           Entry& entry) {
  if (!getSlewProfileData(before, after, type, mustBehaveLikeSlew, maintenance, entry)) return false;
  if (!skipSlewBlocks) {
    // The slew checker takes slews: a block that behaves like one is checked
    // as the slew it is, and keeps its own kind in the timeline.
    Entry checked = entry;
    checked.profileType = AttitudeProfileList::PT_SLEW;
    AttitudeProfileList list;
    list.append(checked);
    bool broken = false;
    if (!attitudeHandler->checkSlew(list, broken)) {
      reportInfoWithBlockData("During attitude checking for slew after pointing block", before);
      return false;
    }
    entry.checkingStatus = broken ? AttitudeProfileList::CS_BREAKS_FOUND : AttitudeProfileList::CS_NO_BREAK;
    return true;
  }
  BlockDefinition* first = nullptr;
  BlockDefinition* second = nullptr;
  blockHandler->resolvePointingBlock(before, first);
  blockHandler->resolvePointingBlock(after, second);
  const double gap = after.getStartTime() - before.getEndTime();
  const double minimum = getPointingsMinSlewDuration(first, second);
  if (minimum > gap) {
    messageHandler.reportInfo("Invalid slew duration before current pointing block", second, 0.0);
    messageHandler.reportInfo(fmt::format("Slew duration should be at least {:.6g} seconds", minimum), 0.0);
    entry.checkingStatus = AttitudeProfileList::CS_BREAKS_FOUND;
  }
  return true;
}

// Moves the end of a copy of the block before, keeping the slew end, until
// the slew passes: the latest start that would.
void TimelineHandler::reportSlewStartTimeSolution(const PointingBlock& before, const PointingBlock& after,
                                                  BlockReference::SlewType_e type, bool mustBehaveLikeSlew,
                                                  bool maintenance) {
  PointingBlock first(before);
  const PointingBlock second(after);
  const double givenEnd = before.getEndTime();
  const double slewEnd = after.getStartTime();
  double trial = std::max(slewEnd - slewDurationMax, before.getStartTime());
  double good = 0.0;
  double high = slewEnd;
  for (bool firstTrial = true;; firstTrial = false) {
    first.setTimeRange(before.getStartTime(), trial, nullptr);
    Entry entry;
    if (!checkSlewProfileData(first, second, type, mustBehaveLikeSlew, maintenance, entry)) {
      messageHandler.reportInfo("Problems occur computing slew", givenEnd);
      return;
    }
    double next = trial;
    double width = 0.0;
    if (entry.checkingStatus == AttitudeProfileList::CS_BREAKS_FOUND && firstTrial) {
      messageHandler.reportInfo(
          "Impossible to find a feasible slew solution before slew start time: " + hixTime2Date(givenEnd), givenEnd);
      return;
    }
    if (entry.checkingStatus == AttitudeProfileList::CS_NO_BREAK) {
      good = trial;
      next = (trial + high) / 2.0;
      width = high - good;
    } else if (entry.checkingStatus == AttitudeProfileList::CS_BREAKS_FOUND) {
      width = trial - good;
      high = trial;
      next = (good + trial) / 2.0;
    } else {
      // An unchecked slew (only its duration is compared) says nothing of breaks.
      messageHandler.reportInfo("No good estimate of the start time can be given for the slew", givenEnd);
      return;
    }
    if (!keepSearching(width, slewSolutionAccuracy, good, next, high)) break;
    trial = next;
  }
  messageHandler.reportInfo("Starting the slew at " + hixTime2Date(good) + " or earlier would solve breaks", givenEnd);
}

// Moves the start of a copy of the block after, keeping the slew start,
// until the slew passes: the earliest end that would. The first trial is the
// longest slew allowed from the slew start, as the start search's is to the
// slew end: a trial measured from the block after's own start would be a
// slew longer than allowed, which the estimator refuses.
void TimelineHandler::reportSlewEndTimeSolution(const PointingBlock& before, const PointingBlock& after,
                                                BlockReference::SlewType_e type, bool mustBehaveLikeSlew,
                                                bool maintenance) {
  const PointingBlock first(before);
  PointingBlock second(after);
  const double givenEnd = before.getEndTime();
  const double givenStart = after.getStartTime();
  double trial = std::min(givenEnd + slewDurationMax, after.getEndTime());
  double good = 0.0;
  double low = before.getEndTime();
  for (bool firstTrial = true;; firstTrial = false) {
    second.setTimeRange(trial, after.getEndTime(), nullptr);
    Entry entry;
    if (!checkSlewProfileData(first, second, type, mustBehaveLikeSlew, maintenance, entry)) {
      messageHandler.reportInfo("Problems occur computing slew", givenEnd);
      return;
    }
    if (entry.checkingStatus == AttitudeProfileList::CS_BREAKS_FOUND && firstTrial) {
      messageHandler.reportInfo(
          "Impossible to find a feasible slew solution after slew end time: " + hixTime2Date(givenStart), givenEnd);
      return;
    }
    double next = trial;
    if (entry.checkingStatus == AttitudeProfileList::CS_NO_BREAK) {
      good = trial;
      next = (low + trial) / 2.0;
    } else if (entry.checkingStatus == AttitudeProfileList::CS_BREAKS_FOUND) {
      low = trial;
      next = (good + trial) / 2.0;
    }
    if (givenStart > good) {
      messageHandler.reportInfo("No good estimate of the end time can be given for the slew", givenEnd);
      return;
    }
    if (!keepSearching(good - low, slewSolutionAccuracy, low, next, good)) break;
    trial = next;
  }
  messageHandler.reportInfo("Ending the slew at " + hixTime2Date(good) + " or later would solve breaks", givenEnd);
}

void TimelineHandler::checkIgnoredEvents(const std::vector<double>& available, const std::vector<double>& used,
                                         const std::string& eventName) const {
  if (available.size() == used.size()) return;
  std::size_t u = 0;
  for (double time : available) {
    while (u < used.size() && used[u] < time) ++u;
    if (u < used.size() && used[u] == time) {
      ++u;
      continue;
    }
    messageHandler.reportWarning(
        fmt::format("{} event at {} has been discarded, possibly because overlapping a pointing block or an "
                    "existing nadir slew.",
                    eventName, hixTime2Date(time)),
        0.0);
  }
}

}  // namespace sims
