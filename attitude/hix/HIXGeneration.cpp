#include "attitude/hix/HIX.h"

#include "attitude/config/ConfigHandler.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/generation/AttitudeHandler.h"
#include "attitude/generation/SlewEstimator.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/timeline/TimelineHandler.h"

// The attitude of one block outside any timeline: placed after, before or
// between reference blocks, its times fitted to them, the slews to them timed
// and, on request, computed.
namespace sims {

using namespace AttitudeDefinitions;

namespace {

using Entry = AttitudeProfileList::AttitudeProfileData_s;

// The texts of the reference-side checks: one reference ("AFTER",
// "BEFORE") or one of two ("BETWEEN").
struct ReferenceTexts {
  const char* resolution;
  const char* slewsQuery;
  const char* bothSlews;
  const char* bothLikeSlews;
};

const ReferenceTexts kSingleBefore{"Getting block definition corresponding to reference block before",
                                   "Cannot retrieve if reference block has internal slews",
                                   "Reference block and current block cannot have both internal slews",
                                   "Reference block and current block cannot behave both like slews"};
const ReferenceTexts kSingleAfter{"Getting block definition corresponding to reference block after",
                                  "Cannot retrieve if reference block has internal slews",
                                  "Reference block and current block cannot have both internal slews",
                                  "Reference block and current block cannot behave both like slews"};
const ReferenceTexts kBetweenBefore{"Getting block definition corresponding to reference block before",
                                    "Cannot retrieve if reference block before has internal slews",
                                    "Reference block before and current block cannot have both internal slews",
                                    "Reference block before and current block cannot behave both like slews"};
const ReferenceTexts kBetweenAfter{"Getting block definition corresponding to reference block after",
                                   "Cannot retrieve if reference block after has internal slews",
                                   "Reference block after and current block cannot have both internal slews",
                                   "Reference block after and current block cannot behave both like slews"};

// The slew entry of a list of its own.
Entry slewEntry(double start, double end, const AttitudeProfile& profile) {
  Entry entry;
  entry.profileType = AttitudeProfileList::PT_SLEW;
  entry.profileSubType = AttitudeProfileList::PST_TIMELINE_SLEW;
  entry.startTime = start;
  entry.endTime = end;
  entry.profile = profile;
  return entry;
}

// The state of one generation: the block's times and flags and its references.
struct GenerationCase {
  MessageHandler& messages;
  BlockHandler& blocks;
  double start = 0.0;
  double end = 0.0;
  bool slews = false;        // internal slews, or behaves like a slew
  bool likeSlew = false;     // behaves like a slew
  bool beforeSlews = false;  // the reference before counts as having internal slews
  bool afterSlews = false;

  bool fail(const char* error, const char* info = nullptr) {
    messages.reportError(error, 0.0);
    if (info != nullptr) messages.reportInfo(info, 0.0);
    return false;
  }
  bool info(const char* text) {
    messages.reportInfo(text, 0.0);
    return false;
  }
  // The checks of a reference against the block; `slewLike` tells whether
  // the reference counts as having internal slews.
  bool checkReference(const PointingBlock& reference, const ReferenceTexts& texts, bool& slewLike) {
    BlockDefinition* definition = nullptr;
    bool referenceSlews = false;
    bool referenceLikeSlew = false;
    if (!blocks.resolvePointingBlock(reference, definition)) return info(texts.resolution);
    if (!definition->getHasInternalSlews(referenceSlews)) return info(texts.slewsQuery);
    if (referenceSlews && slews) return fail("Invalid block with internal slews", texts.bothSlews);
    if (!definition->getMustBehaveLikeSlew(referenceLikeSlew)) {
      return info("Cannot retrieve if reference block shall behave like slew");
    }
    if (referenceLikeSlew && likeSlew) return fail("Invalid block that behaves like slew", texts.bothLikeSlews);
    slewLike = referenceSlews || referenceLikeSlew;
    return true;
  }
};

}  // namespace

bool HIX::generateAttitude(PointingBlock& block, RelPosition_e position, RelFitting_e fitting, PointingBlock* before,
                           PointingBlock* after, bool check, ProfileOption_e option, AttitudeProfileList& list) {
  clearMessages();
  list.clear();
  if (!configHandler->checkAllValuesDefined()) {
    messageHandler->reportInfo("Impossible to generate attitude with invalid configuration", 0.0);
    return false;
  }
  GenerationCase c{*messageHandler, *blockHandler};
  PointingBlock::ReferenceTime_s refs;
  block.getTimeRange(&c.start, &c.end, &refs);
  if (c.start >= c.end) {
    return c.fail("Invalid current pointing block time range", "Current block end time must be after the start time");
  }
  BlockDefinition* definition = nullptr;
  if (!blockHandler->resolvePointingBlock(block, definition)) {
    return c.info("Getting block definition corresponding to current block");
  }
  if (!definition->getHasInternalSlews(c.slews)) return c.info("Cannot retrieve if current block has internal slews");
  if (!definition->getMustBehaveLikeSlew(c.likeSlew)) {
    return c.info("Cannot retrieve if current block shall behave like slew");
  }
  c.slews = c.slews || c.likeSlew;

  double& S = c.start;
  double& E = c.end;
  double B = 0.0;
  double A = 0.0;
  bool slewBefore = false;
  bool slewAfter = false;
  double intervalStart = S;
  double intervalEnd = E;
  switch (position) {
    case RP_ALONE:
      if (fitting != RF_FIXED) return c.fail("Invalid fitting option for relative position case ALONE");
      before = nullptr;
      after = nullptr;
      break;
    case RP_AFTER: {
      if (fitting != RF_FIXED && fitting != RF_SLIDE_EARLY && fitting != RF_STRETCH_EARLY) {
        return c.fail("Invalid fitting option for relative position case AFTER");
      }
      if (before == nullptr) return c.fail("Missing reference block (BEFORE) for relative position case AFTER");
      after = nullptr;
      B = before->getEndTime();
      if (B > S) {
        return c.fail("Invalid reference pointing block time range for relative position case AFTER",
                      "End time of reference block cannot be later than current block start time");
      }
      if (!c.checkReference(*before, kSingleBefore, c.beforeSlews)) return false;
      slewBefore = !c.slews && !c.beforeSlews;
      if (!slewBefore && B < S) {
        if (fitting == RF_FIXED) {
          return c.fail("Invalid time gap before current block due to block with internal slews",
                        "Reference and current blocks shall be adjacent");
        }
        if (fitting == RF_SLIDE_EARLY) E -= S - B;
        S = B;
      }
      intervalStart = B;
      intervalEnd = E;
      break;
    }
    case RP_BEFORE: {
      if (fitting != RF_FIXED && fitting != RF_SLIDE_LATE && fitting != RF_STRETCH_LATE) {
        return c.fail("Invalid fitting option for relative position case BEFORE");
      }
      if (after == nullptr) return c.fail("Missing reference block (AFTER) for relative position case BEFORE");
      before = nullptr;
      A = after->getStartTime();
      if (E > A) {
        return c.fail("Invalid reference pointing block time range for relative position case BEFORE",
                      "Start time of reference block cannot be earlier than current block end time");
      }
      if (!c.checkReference(*after, kSingleAfter, c.afterSlews)) return false;
      slewAfter = !c.slews && !c.afterSlews;
      if (!slewAfter && A > E) {
        if (fitting == RF_FIXED) {
          return c.fail("Invalid time gap after current block due to block with internal slews",
                        "Reference and current blocks shall be adjacent");
        }
        if (fitting == RF_SLIDE_LATE) S = A - (E - S);
        E = A;
      }
      intervalStart = S;
      intervalEnd = A;
      break;
    }
    case RP_BETWEEN: {
      if (fitting > RF_STRETCH_BOTH) return c.fail("Invalid fitting option for relative position case BETWEEN");
      if (before == nullptr) return c.fail("Missing reference block (BEFORE) for relative position case BETWEEN");
      if (after == nullptr) return c.fail("Missing reference block (AFTER) for relative position case BETWEEN");
      B = before->getEndTime();
      A = after->getStartTime();
      if (B > S) {
        return c.fail("Invalid reference pointing block time range for relative position case BETWEEN",
                      "End time of reference block (BEFORE) cannot be later than current block start time");
      }
      if (E > A) {
        return c.fail("Invalid reference pointing block time range for relative position case BETWEEN",
                      "Start time of reference block (AFTER) cannot be earlier than current block end time");
      }
      if (!c.checkReference(*before, kBetweenBefore, c.beforeSlews) ||
          !c.checkReference(*after, kBetweenAfter, c.afterSlews)) {
        return false;
      }
      slewBefore = !c.slews && !c.beforeSlews;
      slewAfter = !c.slews && !c.afterSlews;
      if (!slewBefore && B < S) {
        if (fitting == RF_SLIDE_EARLY) {
          if (!slewAfter) {
            return c.fail("Invalid time gap created after current block due to block with internal slews",
                          "Blocks shall be adjacent after sliding current block towards reference block before");
          }
          E -= S - B;
          S = B;
        } else if (fitting == RF_STRETCH_EARLY || fitting == RF_STRETCH_BOTH) {
          S = B;
        } else {
          return c.fail("Invalid time gap before current block due to block with internal slews",
                        "Reference block before and current block shall be adjacent");
        }
      }
      if (!slewAfter && A > E) {
        if (fitting == RF_SLIDE_LATE) {
          if (!slewBefore) {
            return c.fail("Invalid time gap created before current block due to block with internal slews",
                          "Blocks shall be adjacent after sliding current block towards reference block after");
          }
          S = A - (E - S);
          E = A;
        } else if (fitting == RF_STRETCH_LATE || fitting == RF_STRETCH_BOTH) {
          E = A;
        } else {
          return c.fail("Invalid time gap after current block due to block with internal slews",
                        "Reference block after and current block shall be adjacent");
        }
      }
      intervalStart = B;
      intervalEnd = A;
      break;
    }
    default:
      messageHandler->reportFatal("Unsupported relative position case for attitude generation", 0.0);
      return false;
  }

  double covered[2] = {0.0, 0.0};
  environmentHandler->getTimeRange(covered[0], covered[1]);
  if (covered[0] > intervalStart || covered[1] < intervalEnd) {
    return c.fail("Time range required for attitude generation is not covered by the environment");
  }

  // Slews and block are all attempted; any failure fails the call at the end.
  bool failed = false;
  const bool computeSlews = option == PO_SLEW || option == PO_ALL;
  AttitudeProfileList slewBeforeList;
  AttitudeProfileList slewAfterList;
  if (slewBefore) {
    double slewStart = B;
    double slewEnd = S;
    if (fitting != RF_FIXED) {
      PointingBlock current(block);
      current.setTimeRange(S, E, nullptr);
      if (!timelineHandler->getMinValidSlew(*before, current, AttitudeHandler::SLEW_POLICY_FIXED_START,
                                            fitting == RF_SLIDE_EARLY, slewStart, slewEnd)) {
        messageHandler->reportInfo("During slew end time estimation before current block", 0.0);
        failed = true;
      }
      if (fitting == RF_SLIDE_EARLY) E -= S - slewEnd;
      if (fitting == RF_SLIDE_EARLY || fitting == RF_STRETCH_EARLY || fitting == RF_STRETCH_BOTH) S = slewEnd;
    }
    AttitudeProfile profile;
    if (computeSlews) {
      PointingBlock current(block);
      current.setTimeRange(S, E, nullptr);
      if (!slewEstimator->estimateSlew(*before, current, BlockReference::SlewType_e::NADIR_SLEW, profile)) {
        messageHandler->reportInfo("During slew computation before current block", 0.0);
        failed = true;
      }
    }
    slewBeforeList.append(slewEntry(slewStart, slewEnd, profile));
  }
  if (slewAfter) {
    double slewStart = E;
    double slewEnd = A;
    if (fitting != RF_FIXED) {
      PointingBlock current(block);
      current.setTimeRange(S, E, nullptr);
      if (!timelineHandler->getMinValidSlew(current, *after, AttitudeHandler::SLEW_POLICY_FIXED_END,
                                            fitting == RF_SLIDE_LATE, slewStart, slewEnd)) {
        messageHandler->reportInfo("During slew start time estimation after current block", 0.0);
        failed = true;
      }
      if (fitting == RF_SLIDE_LATE) S = slewStart - (E - S);
      if (fitting == RF_SLIDE_LATE || fitting == RF_STRETCH_LATE || fitting == RF_STRETCH_BOTH) E = slewStart;
    }
    AttitudeProfile profile;
    if (computeSlews) {
      PointingBlock current(block);
      current.setTimeRange(S, E, nullptr);
      if (!slewEstimator->estimateSlew(current, *after, BlockReference::SlewType_e::NADIR_SLEW, profile)) {
        messageHandler->reportInfo("During slew computation after current block", 0.0);
        failed = true;
      }
    }
    slewAfterList.append(slewEntry(slewStart, slewEnd, profile));
  }
  const PointingBlock placed(definition, S, E, &refs);
  AttitudeProfileList blockList;
  if (!attitudeHandler->generateAttitude(placed, before, after, option, blockList)) {
    messageHandler->reportInfo("During attitude generation of current block", 0.0);
    failed = true;
  }
  list.append(slewBeforeList);
  list.append(blockList);
  list.append(slewAfterList);
  if (list.getListHasGaps()) {
    return c.fail("Incomplete profile list due to problems during attitude generation");
  }
  if (failed) return false;
  if (!check) return true;
  bool inError = false;
  if (!attitudeHandler->checkAttitude(list, inError)) {
    messageHandler->reportInfo("During attitude constraints checking", 0.0);
    return false;
  }
  return !inError;
}

bool HIX::generateAttitude(PointingBlock& block, PointingBlock* previous, PointingBlock* next, bool check,
                           ProfileOption_e option, AttitudeProfileList& list) {
  clearMessages();
  list.clear();
  if (!configHandler->checkAllValuesDefined()) {
    messageHandler->reportInfo("Impossible to generate attitude with invalid configuration", 0.0);
    return false;
  }
  if (!attitudeHandler->generateAttitude(block, previous, next, option, list)) {
    messageHandler->reportInfo("During attitude generation", 0.0);
    return false;
  }
  if (!check) return true;
  bool inError = false;
  if (!attitudeHandler->checkAttitude(list, inError)) {
    messageHandler->reportInfo("During attitude constraints checking", 0.0);
    return false;
  }
  return !inError;
}

bool HIX::checkAttitude(AttitudeProfileList& list) {
  clearMessages();
  bool inError = false;
  if (!attitudeHandler->checkAttitude(list, inError)) {
    messageHandler->reportInfo("During attitude constraints checking", 0.0);
    return false;
  }
  return !inError;
}

}  // namespace sims
