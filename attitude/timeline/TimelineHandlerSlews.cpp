#include "attitude/config/TimeUtils.h"
#include "attitude/generation/SlewEstimator.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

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

void TimelineHandler::reportSlewStartTimeSolution(const PointingBlock& before, const PointingBlock& after,
                                                  BlockReference::SlewType_e type, bool mustBehaveLikeSlew,
                                                  bool maintenance) {
  searchSlewSolution(before, after, type, mustBehaveLikeSlew, maintenance, SlewEdge::START);
}

void TimelineHandler::reportSlewEndTimeSolution(const PointingBlock& before, const PointingBlock& after,
                                                BlockReference::SlewType_e type, bool mustBehaveLikeSlew,
                                                bool maintenance) {
  searchSlewSolution(before, after, type, mustBehaveLikeSlew, maintenance, SlewEdge::END);
}

// Moves one edge of the slew over a copy of the block on its side while the
// other edge stays: the start over the block before (the latest start that
// passes) or the end over the block after (the earliest end that passes).
// The first trial is the longest slew allowed from the fixed edge: the
// maximum slew duration (0: none) measured from the fixed edge, at most as
// far as the far edge of the moving side's block; a trial measured from the
// block's own edge would be a slew longer than allowed, which the estimator
// refuses. The bisection then narrows between the last passing edge and the
// last breaking one, the fixed edge (a slew of no length) at first.
void TimelineHandler::searchSlewSolution(const PointingBlock& before, const PointingBlock& after,
                                         BlockReference::SlewType_e type, bool mustBehaveLikeSlew, bool maintenance,
                                         SlewEdge moving) {
  const bool start = moving == SlewEdge::START;
  PointingBlock first(before);
  PointingBlock second(after);
  const double reportTime = before.getEndTime();
  const double fixedEdge = start ? after.getStartTime() : before.getEndTime();
  const double givenEdge = start ? before.getEndTime() : after.getStartTime();
  const double farEdge = start ? before.getStartTime() : after.getEndTime();
  const double away = start ? -1.0 : 1.0;  // from the fixed edge towards the far one
  const double longest =
      slewDurationMax > 0.0 ? std::min(slewDurationMax, away * (farEdge - fixedEdge)) : away * (farEdge - fixedEdge);
  const char* const which = start ? "start" : "end";
  double trial = fixedEdge + away * longest;
  double good = 0.0;
  double bad = fixedEdge;
  for (bool firstTrial = true;; firstTrial = false) {
    if (start) {
      first.setTimeRange(before.getStartTime(), trial, nullptr);
    } else {
      second.setTimeRange(trial, after.getEndTime(), nullptr);
    }
    Entry entry;
    if (!checkSlewProfileData(first, second, type, mustBehaveLikeSlew, maintenance, entry)) {
      messageHandler.reportInfo("Problems occur computing slew", reportTime);
      return;
    }
    if (entry.checkingStatus == AttitudeProfileList::CS_BREAKS_FOUND && firstTrial) {
      messageHandler.reportInfo(std::string("Impossible to find a feasible slew solution ") +
                                    (start ? "before slew start time: " : "after slew end time: ") +
                                    hixTime2Date(givenEdge),
                                reportTime);
      return;
    }
    if (entry.checkingStatus == AttitudeProfileList::CS_NO_BREAK) {
      good = trial;
    } else if (entry.checkingStatus == AttitudeProfileList::CS_BREAKS_FOUND) {
      bad = trial;
    }
    // An unchecked slew (only its duration is compared) says nothing of
    // breaks, and a passing slew shorter than the given one, which broke,
    // contradicts it: neither gives an estimate.
    if (entry.checkingStatus == AttitudeProfileList::CS_NOT_CHECKED || away * (good - givenEdge) < 0.0) {
      messageHandler.reportInfo(fmt::format("No good estimate of the {} time can be given for the slew", which),
                                reportTime);
      return;
    }
    const double next = (good + bad) / 2.0;
    if (!keepSearching(std::fabs(good - bad), slewSolutionAccuracy, good, next, bad)) break;
    trial = next;
  }
  messageHandler.reportInfo(start ? "Starting the slew at " + hixTime2Date(good) + " or earlier would solve breaks"
                                  : "Ending the slew at " + hixTime2Date(good) + " or later would solve breaks",
                            reportTime);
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
