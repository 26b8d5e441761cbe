/*
 * Runs one generation in stages that share the block's start and end times. The position switch
 * first closes the gaps that no slew may fill, then the environment's coverage is checked and the
 * slews are timed; the block itself is generated last because the fitting may still move it. The
 * pieces are joined in time order and, if asked for, checked against the constraints. A second
 * entry point skips the fitting and hands its block and neighbours straight to the attitude
 * handler. Failures come back as false, with the reasons in the message handler.
 */
#include "attitude/hix/HIX.h"

#include "attitude/config/ConfigHandler.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/generation/AttitudeHandler.h"
#include "attitude/generation/SlewEstimator.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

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

// Before and After in these names tell where the reference lies, not the block: a block placed
// AFTER its reference uses kSingleBefore.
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
  // When no slew was computed the profile is a default-constructed one, and the entry then only
  // marks the time that the slew takes.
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
  // The two references must stay the first members: the case is built by brace initialisation from
  // just these handlers, and the rest take their defaults.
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
    // Writes slewLike at the very end, so after a failure the caller's flag is unchanged. The
    // block's own slews flag already includes blocks that behave like a slew, so such a block is
    // also refused beside a reference with internal slews.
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
  // The block after its reference (or before it): the fitting and the
  // reference's edge checked, a slew needed between them unless one has
  // internal slews, in which case the fitting closes the gap.
  bool placeBeside(bool referenceBefore, RelFitting_e fitting, const PointingBlock* reference, bool& slewNeeded,
                   double& referenceEdge, double& intervalStart, double& intervalEnd) {
    const char* position = referenceBefore ? "AFTER" : "BEFORE";
    // The block may only move or grow towards its reference. For AFTER that leaves RF_FIXED,
    // RF_SLIDE_EARLY and RF_STRETCH_EARLY; RF_STRETCH_BOTH is refused, although BETWEEN takes it.
    const RelFitting_e slide = referenceBefore ? RF_SLIDE_EARLY : RF_SLIDE_LATE;
    const RelFitting_e stretch = referenceBefore ? RF_STRETCH_EARLY : RF_STRETCH_LATE;
    if (fitting != RF_FIXED && fitting != slide && fitting != stretch) {
      // The formatted string is a temporary that lives until fail returns, so the pointer into it
      // stays valid for the report.
      return fail(fmt::format("Invalid fitting option for relative position case {}", position).c_str());
    }
    if (reference == nullptr) {
      return fail(referenceBefore ? "Missing reference block (BEFORE) for relative position case AFTER"
                                  : "Missing reference block (AFTER) for relative position case BEFORE");
    }
    referenceEdge = referenceBefore ? reference->getEndTime() : reference->getStartTime();
    // Touching blocks pass: with a reference ending at 100 the block may start at 100, but not at
    // 99.
    if (referenceBefore ? referenceEdge > start : end > referenceEdge) {
      return fail(
          fmt::format("Invalid reference pointing block time range for relative position case {}", position).c_str(),
          referenceBefore ? "End time of reference block cannot be later than current block start time"
                          : "Start time of reference block cannot be earlier than current block end time");
    }
    bool& referenceSlews = referenceBefore ? beforeSlews : afterSlews;
    if (!checkReference(*reference, referenceBefore ? kSingleBefore : kSingleAfter, referenceSlews)) return false;
    slewNeeded = !slews && !referenceSlews;
    const double gap = referenceBefore ? start - referenceEdge : referenceEdge - end;
    // Without a slew nothing may fill the gap, so the block has to close it. Take a reference
    // ending at 100 and a block from 130 to 190, a gap of 30: sliding gives 100 to 160, stretching
    // 100 to 190, and RF_FIXED fails. With a reference starting at 220 instead, sliding gives 160
    // to 220 and stretching 130 to 220.
    if (!slewNeeded && gap > 0.0) {
      if (fitting == RF_FIXED) {
        return fail(referenceBefore ? "Invalid time gap before current block due to block with internal slews"
                                    : "Invalid time gap after current block due to block with internal slews",
                    "Reference and current blocks shall be adjacent");
      }
      if (fitting == slide) {
        const double shift = referenceBefore ? -gap : gap;
        start += shift;
        end += shift;
      } else {
        (referenceBefore ? start : end) = referenceEdge;
      }
    }
    // Taken after the fitting, and includes the gap that a slew is to fill: reference end 100 and
    // block 130 to 190 need 100 to 190.
    intervalStart = referenceBefore ? referenceEdge : start;
    intervalEnd = referenceBefore ? end : referenceEdge;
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
  // Must come before the switch, since the reference checks and the decision on slews read the
  // widened flag. likeSlew keeps the narrower meaning for the check between two slew-like blocks.
  c.slews = c.slews || c.likeSlew;

  // Aliases, not copies: placeBeside moves the block through c and referenceSlew through these
  // names, and both must change the same two values.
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
      // A reference that the position does not use is dropped, since both pointers are passed on
      // to the attitude handler as neighbours later.
      before = nullptr;
      after = nullptr;
      break;
    case RP_AFTER:
      after = nullptr;
      if (!c.placeBeside(true, fitting, before, slewBefore, B, intervalStart, intervalEnd)) return false;
      break;
    case RP_BEFORE:
      before = nullptr;
      if (!c.placeBeside(false, fitting, after, slewAfter, A, intervalStart, intervalEnd)) return false;
      break;
    case RP_BETWEEN: {
      // A range test on the enum: whatever is ordered after RF_STRETCH_BOTH is refused, so a new
      // option's place in the enum decides whether BETWEEN takes it.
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
          // E has to move while S still holds the old start. With B at 100 and a block from 120 to
          // 180, E becomes 160 and then S 100.
          E -= S - B;
          S = B;
        } else if (fitting == RF_STRETCH_EARLY || fitting == RF_STRETCH_BOTH) {
          S = B;
        } else {
          return c.fail("Invalid time gap before current block due to block with internal slews",
                        "Reference block before and current block shall be adjacent");
        }
      }
      // Works on times that the first half may already have changed. With RF_STRETCH_BOTH, no
      // slews, B at 100 and A at 200, a block from 120 to 180 ends up as 100 to 200.
      if (!slewAfter && A > E) {
        if (fitting == RF_SLIDE_LATE) {
          if (!slewBefore) {
            return c.fail("Invalid time gap created before current block due to block with internal slews",
                          "Blocks shall be adjacent after sliding current block towards reference block after");
          }
          // S goes first because it needs the old duration: with A at 200, a block from 120 to 180
          // gets S 140, then E 200.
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
  // Checked against the span that includes the slews; bounds that coincide exactly are accepted.
  if (covered[0] > intervalStart || covered[1] < intervalEnd) {
    return c.fail("Time range required for attitude generation is not covered by the environment");
  }

  // Slews and block are all attempted; any failure fails the call at the end.
  bool failed = false;
  // For other options the slews are still timed and listed, just without a computed profile.
  const bool computeSlews = option == PO_SLEW || option == PO_ALL;
  // Separate lists because the order of work differs from the order in time: both slews are
  // settled first and the block after them.
  AttitudeProfileList slewBeforeList;
  AttitudeProfileList slewAfterList;
  // A slew flag is true only if its reference passed the null check above, so the pointer can be
  // dereferenced. The call may move S and E, and the second call and the placed block start from
  // the moved values.
  if (slewBefore && !referenceSlew(true, *before, block, fitting, computeSlews, S, E, slewBeforeList)) failed = true;
  if (slewAfter && !referenceSlew(false, *after, block, fitting, computeSlews, S, E, slewAfterList)) failed = true;
  // The fitted times go into a new block; nothing here writes them back to the caller's.
  const PointingBlock placed(definition, S, E, &refs);
  AttitudeProfileList blockList;
  if (!attitudeHandler->generateAttitude(placed, before, after, option, blockList)) {
    messageHandler->reportInfo("During attitude generation of current block", 0.0);
    failed = true;
  }
  list.append(slewBeforeList);
  list.append(blockList);
  list.append(slewAfterList);
  // Tested before failed, so a gap gets its own error even when a slew or the block has already
  // reported one. On either failure the list keeps the entries gathered so far.
  if (list.getListHasGaps()) {
    return c.fail("Incomplete profile list due to problems during attitude generation");
  }
  return !failed && (!check || passesChecks(list));
}

// The slew between the block, now from S to E, and its reference before (or
// after): unless the fitting is FIXED the slew's free edge is the earliest
// (latest) valid one and the block's times follow it as the fitting says; the
// slew is computed on request. Its entry is appended either way; false after
// a failure, reported.
bool HIX::referenceSlew(bool before, PointingBlock& reference, const PointingBlock& block,
                        RelFitting_e fitting, bool compute, double& S, double& E, AttitudeProfileList& list) {
  // A failure is remembered rather than returned, so that the remaining steps still run and
  // report.
  bool done = true;
  double slewStart = before ? reference.getEndTime() : E;
  double slewEnd = before ? S : reference.getStartTime();
  // Reads S and E at the moment of the call, so the copy made for the search has the old times and
  // the one made for the computation the fitted ones.
  const auto placed = [&]() {
    PointingBlock current(block);
    current.setTimeRange(S, E, nullptr);
    return current;
  };
  if (fitting != RF_FIXED) {
    PointingBlock current = placed();
    const bool sliding = fitting == (before ? RF_SLIDE_EARLY : RF_SLIDE_LATE);
    const bool found =
        before ? timelineHandler->getMinValidSlew(reference, current, AttitudeHandler::SLEW_POLICY_FIXED_START, sliding,
                                                  slewStart, slewEnd)
               : timelineHandler->getMinValidSlew(current, reference, AttitudeHandler::SLEW_POLICY_FIXED_END, sliding,
                                                  slewStart, slewEnd);
    if (!found) {
      messageHandler->reportInfo(before ? "During slew end time estimation before current block"
                                        : "During slew start time estimation after current block",
                                 0.0);
      done = false;
    }
    const double edge = before ? slewEnd : slewStart;
    const double duration = E - S;
    // Take a reference ending at 100, a block from 150 to 200 and an earliest slew end of 130:
    // sliding early gives 130 to 180, stretching early 130 to 200. For a reference starting at 300
    // and a latest slew start of 260, sliding late gives 210 to 260 and stretching late 150 to
    // 260.
    if (sliding) {
      S = before ? edge : edge - duration;
      E = before ? edge + duration : edge;
    } else if (fitting == (before ? RF_STRETCH_EARLY : RF_STRETCH_LATE) || fitting == RF_STRETCH_BOTH) {
      (before ? S : E) = edge;
    }
  }
  AttitudeProfile profile;
  if (compute) {
    const PointingBlock current = placed();
    const bool estimated =
        before ? slewEstimator->estimateSlew(reference, current, BlockReference::SlewType_e::NADIR_SLEW, profile)
               : slewEstimator->estimateSlew(current, reference, BlockReference::SlewType_e::NADIR_SLEW, profile);
    if (!estimated) {
      messageHandler->reportInfo(before ? "During slew computation before current block"
                                        : "During slew computation after current block",
                                 0.0);
      done = false;
    }
  }
  list.append(slewEntry(slewStart, slewEnd, profile));
  return done;
}

bool HIX::generateAttitude(PointingBlock& block, PointingBlock* previous, PointingBlock* next, bool check,
                           ProfileOption_e option, AttitudeProfileList& list) {
  // No fitting here: the block keeps its times and the neighbours are passed on as given.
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
  return !check || passesChecks(list);
}

bool HIX::checkAttitude(AttitudeProfileList& list) {
  // Clears the messages itself because passesChecks leaves them alone, so that those of a
  // preceding generation are kept.
  clearMessages();
  return passesChecks(list);
}

// The list checked against the constraints: true when nothing broke.
bool HIX::passesChecks(AttitudeProfileList& list) {
  bool inError = false;
  // Two outcomes lead to false: the check itself could not be done, which is reported here, or it
  // was done and set inError.
  if (!attitudeHandler->checkAttitude(list, inError)) {
    messageHandler->reportInfo("During attitude constraints checking", 0.0);
    return false;
  }
  return !inError;
}

}  // namespace sims
