/*
 * Builds the attitude profile list in one forward walk over the timeline blocks. A slew, or a
 * block that behaves like one, is remembered until the next pointing block is resolved, because a
 * slew profile needs both neighbours; generateSlewProfile then appends it ahead of that block's
 * own profiles. attitudeProfiles, profileBlocks and profileBlockDefinitions grow together, one
 * entry per profile in the same order. Each block gets a first index and a count into them. The
 * flags that mark the list as generated are set at the very end, so a failure or a stop request
 * returns before them.
 */
#include "attitude/config/ProgressHandlerIF.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <cmath>

// The attitude profile list of a resolved timeline: a checked slew profile
// for every slew, the attitude handler's profiles for every block, and the
// lookups from profiles back to the timeline's blocks.
namespace sims {

namespace {

using YDir = BlockDefinition::YDir_e;
using YDirType = BlockDefinition::YDirComputationType_e;
using Entry = AttitudeProfileList::AttitudeProfileData_s;

YDir opposite(YDir direction) { return direction == YDir::PLUS_Y ? YDir::MINUS_Y : YDir::PLUS_Y; }

}  // namespace

// With generateProfiles false the attitude handler is asked for PO_SLEW instead of PO_ALL; the
// list then counts as generated but not as initialised.
bool TimelineHandler::genAttitudeProfileList(bool generateProfiles, ProgressHandlerIF* progress) {
  resetAttitudeProfiles();
  if (!strictMode && timelineNeedsResolving) {
    reportErrorMessages("Cannot generate timeline attitude profiles", "Timeline has not been resolved yet");
    return false;
  }
  const int n = getNrOfPointingBlocks();
  // One entry per timeline block; blocks without a profile of their own (a
  // slew at the start, blocks behaving like slews) keep -1 and 0.
  blockFirstProfileIndex.assign(static_cast<std::size_t>(n), -1);
  blockProfileCount.assign(static_cast<std::size_t>(n), 0);
  PointingBlock* previousBlock = nullptr;
  BlockDefinition* previousDefinition = nullptr;
  // Position of the last block that received its own profiles; the positions between it and h are
  // the ones the next slew profile covers.
  int lastPointingIndex = -1;
  bool pendingSlew = false;
  BlockReference::SlewType_e slewType = BlockReference::SlewType_e::NADIR_SLEW;
  // Stays true past the block that set it until the next pointing block is done, so that next
  // block is not asked whether it behaves like a slew itself.
  bool mustBehaveLikeSlew = false;
  bool maintenance = false;
  int lastPercent = 0;
  for (int h = 0; h < n; ++h) {
    PointingBlock& block = pointingBlocks[static_cast<std::size_t>(h)];
    if (block.getBlockReference() == BlockReference::SLEW) {
      slewType = block.getSlewType();
      pendingSlew = true;
      continue;
    }
    BlockDefinition* definition = nullptr;
    if (!blockHandler->resolvePointingBlock(block, definition)) {
      messageHandler.reportInfo("When resolving current pointing block", 0.0);
      return false;
    }
    if (!mustBehaveLikeSlew) {
      if (!definition->getMustBehaveLikeSlew(mustBehaveLikeSlew)) {
        messageHandler.reportInfo("When retrieving if block must behave like slew.", 0.0);
        return false;
      }
      // Without a block behind it a slew-like block has no slew to be part of, so it falls through
      // and gets profiles of its own.
      if (mustBehaveLikeSlew && previousDefinition != nullptr) {
        if (!definition->getIsMaintenanceBlock(maintenance)) {
          messageHandler.reportInfo("When retrieving if block is a maintenance block.", 0.0);
          return false;
        }
        // Covered by the slew from the block before to the block after.
        pendingSlew = true;
        continue;
      }
    }
    // A slew before the first pointing block has no block to start from: it
    // is left out, as the timeline check leaves it.
    if (pendingSlew && previousBlock != nullptr) {
      const int firstIndex = attitudeProfiles.getNrOfProfiles();
      if (!generateSlewProfile(h, previousBlock, previousDefinition, block, definition, slewType, mustBehaveLikeSlew,
                               maintenance)) {
        return false;
      }
      // For pointing, slew, pointing with one profile each, the slew at position 1 gets first
      // index 1 and count 1, and the block at position 2 then starts at index 2. A slew after the
      // last pointing block is not reached here and keeps -1 and 0.
      for (int k = lastPointingIndex + 1; k < h; ++k) {
        blockFirstProfileIndex[static_cast<std::size_t>(k)] = firstIndex;
        blockProfileCount[static_cast<std::size_t>(k)] = 1;
      }
      // Past a slew, generateAttitude is called with a null previous block; a block that follows
      // its predecessor without a slew gets that predecessor.
      previousBlock = nullptr;
      previousDefinition = nullptr;
    }

    AttitudeProfileList list;
    PointingBlock* next = h + 1 < n ? &pointingBlocks[static_cast<std::size_t>(h + 1)] : nullptr;
    if (!attitudeHandler->generateAttitude(block, previousBlock, next,
                                           generateProfiles ? AttitudeDefinitions::PO_ALL : AttitudeDefinitions::PO_SLEW,
                                           list)) {
      messageHandler.reportInfo("During attitude generation of current block", definition, block.getStartTime());
      return false;
    }
    const int firstIndex = attitudeProfiles.getNrOfProfiles();
    if (!attitudeProfiles.append(list)) {
      messageHandler.reportFatal("Cannot add attitude profile(s) to list for current block", definition,
                                 block.getStartTime());
      return false;
    }
    // One push per profile keeps both vectors parallel to attitudeProfiles. The pointers lead into
    // pointingBlocks, so inserting blocks there afterwards makes them stale.
    for (int k = 0; k < list.getNrOfProfiles(); ++k) {
      profileBlocks.push_back(&block);
      profileBlockDefinitions.push_back(definition);
    }
    blockFirstProfileIndex[static_cast<std::size_t>(h)] = firstIndex;
    blockProfileCount[static_cast<std::size_t>(h)] = list.getNrOfProfiles();

    previousBlock = &block;
    previousDefinition = definition;
    lastPointingIndex = h;
    mustBehaveLikeSlew = false;
    maintenance = false;
    pendingSlew = false;
    // A true result is the request to stop; the method then returns false without a message of its
    // own.
    if (reportProgress(progress, static_cast<int>(std::lround((h + 1) * 100.0 / n)), lastPercent)) return false;
  }
  if (attitudeProfiles.getListHasGaps()) {
    messageHandler.reportFatal("Generated attitude profile list has time gaps", 0.0);
    return false;
  }
  attitudeProfilesGenerated = true;
  attitudeProfilesInitialised = generateProfiles;
  return true;
}

// The slew from the block before to the block at position h. When one of the
// two blocks chooses its y-direction automatically, a slew with constraint
// breaks (or, for "max_ptr_duration", any slew) is tried again with the
// direction not tried first.
bool TimelineHandler::generateSlewProfile(int h, PointingBlock* previousBlock, BlockDefinition* previousDefinition,
                                          PointingBlock& currentBlock, BlockDefinition* currentDefinition,
                                          BlockReference::SlewType_e slewType, bool mustBehaveLikeSlew,
                                          bool maintenance) {
  YDirType previousType = YDirType::NONE;
  YDirType currentType = YDirType::NONE;
  if (!previousDefinition->getYDirComputationType(previousType)) {
    messageHandler.reportInfo(
        "When getting YDir computation type of previous block while generating attitude profile list.", 0.0);
    return false;
  }
  if (!currentDefinition->getYDirComputationType(currentType)) {
    messageHandler.reportInfo(
        "When getting YDir computation type of current block while generating attitude profile list.", 0.0);
    return false;
  }
  // The current block is asked first: if it is of type MAX_PTR_DURATION or MIN_SLEW_BEFORE, its
  // direction is the one varied, whatever the previous block's type is.
  BlockDefinition* deciding = nullptr;
  if (currentType == YDirType::MAX_PTR_DURATION || currentType == YDirType::MIN_SLEW_BEFORE) {
    deciding = currentDefinition;
  } else if (previousType == YDirType::MAX_PTR_DURATION || previousType == YDirType::MIN_SLEW_AFTER) {
    deciding = previousDefinition;
  }
  const bool maxPointing = previousType == YDirType::MAX_PTR_DURATION || currentType == YDirType::MAX_PTR_DURATION;
  // A fixed start makes attempt 1 PLUS_Y and attempt 2 MINUS_Y, the order in which the two results
  // are stored and read back below. The other automatic types start from the direction the
  // definition already has.
  if (maxPointing && deciding != nullptr) deciding->setPhaseAngleYDir(YDir::PLUS_Y);

  Entry slew;
  int firstStatus = AttitudeProfileList::CS_NOT_CHECKED;
  YDir firstDirection = deciding != nullptr ? deciding->getPhaseAngleYDir() : YDir::UNDEFINED;
  // Each attempt writes its result into the same entry, so the slew appended below is that of the
  // last attempt made.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (!checkSlewProfileData(*previousBlock, currentBlock, slewType, mustBehaveLikeSlew, maintenance, slew)) {
      return false;
    }
    const int status = slew.checkingStatus;
    bool retry = false;
    if (status == AttitudeProfileList::CS_BREAKS_FOUND && attempt == 1 && deciding != nullptr) {
      messageHandler.reportInfo(
          std::string("Invalid slew due to attitude constraint breaks found while finding YDir=Auto solution with "
                      "YDir=") +
              (firstDirection == YDir::PLUS_Y ? "True" : "False"),
          0.0);
      reportInfoWithBlockData("During slew checking after pointing block", *previousBlock);
      retry = true;
    } else if (status == AttitudeProfileList::CS_BREAKS_FOUND) {
      // Breaks without a further attempt are reported as an error, but the slew is still appended
      // and the method does not fail for them.
      messageHandler.reportError("Invalid slew due to attitude constraint breaks found", 0.0);
      if (reportSlewSolution) {
        reportSlewStartTimeSolution(*previousBlock, currentBlock, slewType, mustBehaveLikeSlew, maintenance);
        reportSlewEndTimeSolution(*previousBlock, currentBlock, slewType, mustBehaveLikeSlew, maintenance);
      }
      reportInfoWithBlockData("During slew checking after pointing block", *previousBlock);
    } else if (status == AttitudeProfileList::CS_NO_BREAK) {
      // For "max_ptr_duration" a slew without breaks is also followed by a second attempt, since
      // the results of both directions are wanted.
      retry = maxPointing && attempt == 1;
    }
    if (maxPointing && deciding == currentDefinition) {
      // The slew into a "max_ptr_duration" block: which directions it allows
      // is kept for the slew after the block.
      if (attempt == 1) {
        firstStatus = status;
      } else {
        currentDefinition->setPrevSlewDurationsYDirAuto(
            0.0, firstStatus == AttitudeProfileList::CS_BREAKS_FOUND ? 0.0 : 1.0,
            status == AttitudeProfileList::CS_BREAKS_FOUND ? 0.0 : 1.0);
      }
    } else if (maxPointing) {
      // The slew out of a "max_ptr_duration" block: its direction must also have been allowed by
      // the slew into it. If PLUS_Y had breaks on the way in and MINUS_Y had none, allowsTrue is
      // 0.0 and allowsFalse 1.0; PLUS_Y is then given up even when it has no break on the way out,
      // and attempt 2 tests MINUS_Y.
      double previousEnd = 0.0;
      double allowsTrue = 0.0;
      double allowsFalse = 0.0;
      previousDefinition->getPrevSlewDurationsYDirAuto(previousEnd, allowsTrue, allowsFalse);
      if (attempt == 1 && allowsTrue > 0.0 && status == AttitudeProfileList::CS_NO_BREAK) retry = false;
      if (attempt == 2 && (status == AttitudeProfileList::CS_BREAKS_FOUND || allowsFalse == 0.0)) {
        messageHandler.reportError(
            "Invalid slew due to attitude constraint breaks found while computing YDir=Auto(max_ptr_duration)", 0.0);
        reportInfoWithBlockData("During slew checking after pointing block", *previousBlock);
      }
    }
    if (!retry) break;
    // A retry implies a deciding block: either it was tested above, or maxPointing holds, which
    // makes one of the two definitions the deciding one.
    deciding->setPhaseAngleYDir(opposite(firstDirection));
  }

  if (!attitudeProfiles.append(slew)) {
    messageHandler.reportFatal("Cannot add slew profile to list", 0.0);
    return false;
  }
  // The profile is tied to the block just before h, with a null definition because no pointing
  // definition produced it. h is at least 1 here, as a previous block exists.
  profileBlocks.push_back(&pointingBlocks[static_cast<std::size_t>(h - 1)]);
  profileBlockDefinitions.push_back(nullptr);
  return true;
}

}  // namespace sims
