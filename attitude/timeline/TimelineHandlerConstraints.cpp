#include "attitude/pointing/BlockHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

#include <cmath>

// Duration constraints of a timeline whose block times are all known: the
// slew before each block, the block itself, the slots around flips and the
// inner timing of composite blocks. Offending blocks get their profiles
// marked as broken once the profiles exist.
namespace sims {

namespace {

using Mode = BlockDefinition::PointingMode_e;
using Option = BlockDefinition::FlipOption_e;
using Offset = BlockDefinition::OffsetType_e;

bool anyProfile(int) { return true; }
bool pointingProfile(int subType) {
  return subType == AttitudeProfileList::PST_POINTING || subType == AttitudeProfileList::PST_POINTING_MANOEUVRE;
}

// The violations of one block: an error with the definition, then the limit.
struct LimitReport {
  const MessageHandlerIF& messages;
  const BlockDefinition* definition;
  double limit;
  bool found = false;

  void below(double value, const std::string& error, const char* info) {
    if (!(value < limit)) return;
    messages.reportError(error, definition, 0.0);
    messages.reportInfo(fmt::format(info, limit), 0.0);
    found = true;
  }
};

}  // namespace

// The profiles of a timeline block; false, reported, when its indices do not
// match the profile list.
bool TimelineHandler::blockProfileRange(int blockIndex, BlockDefinition* definition, int& first, int& count) const {
  const std::size_t b = static_cast<std::size_t>(blockIndex);
  first = b < blockFirstProfileIndex.size() ? blockFirstProfileIndex[b] : -1;
  count = b < blockProfileCount.size() ? blockProfileCount[b] : 0;
  if (first >= 0 && count > 0 && attitudeProfiles.getProfileData(first + count - 1) != nullptr) return true;
  messageHandler.reportFatal("Inconsistent attitude profile indices", definition, 0.0);
  messageHandler.reportInfo("When checking composite block constraints", 0.0);
  return false;
}

// Raises to "breaks found" the selected profiles of a timeline block.
bool TimelineHandler::markBlockProfiles(int blockIndex, BlockDefinition* definition, bool (*select)(int subType)) {
  if (!attitudeProfilesGenerated) return true;
  int first = 0;
  int count = 0;
  if (!blockProfileRange(blockIndex, definition, first, count)) return false;
  for (int i = first; i < first + count; ++i) {
    if (select(attitudeProfiles.getProfileSubType(i))) {
      attitudeProfiles.raiseCheckingStatus(i, AttitudeProfileList::CS_BREAKS_FOUND);
    }
  }
  return true;
}

// The profiles of a composite block before its first (or after its last)
// pointing profile.
bool TimelineHandler::markCompositeEdges(int blockIndex, BlockDefinition* definition, bool before) {
  if (!attitudeProfilesGenerated) return true;
  int first = 0;
  int count = 0;
  if (!blockProfileRange(blockIndex, definition, first, count)) return false;
  const int step = before ? 1 : -1;
  for (int i = before ? first : first + count - 1;
       i >= first && i < first + count && !pointingProfile(attitudeProfiles.getProfileSubType(i)); i += step) {
    attitudeProfiles.raiseCheckingStatus(i, AttitudeProfileList::CS_BREAKS_FOUND);
  }
  return true;
}

bool TimelineHandler::checkBlockConstraints(bool failOnError) {
  double previousEnd = timelineStartTime;
  bool previousWasSlew = false;
  bool previousGsep = false;
  bool violation = false;
  const auto abort = [this](const char* info) {
    messageHandler.reportInfo(info, 0.0);
    return false;
  };
  const auto timingUndefined = [this](const char* fatal, const BlockDefinition* definition) {
    messageHandler.reportFatal(fatal, definition, 0.0);
    messageHandler.reportInfo("Block timing must be defined to check block constraints", 0.0);
    return false;
  };
  for (int index = 0; index < getNrOfPointingBlocks(); ++index) {
    PointingBlock& block = pointingBlocks[static_cast<std::size_t>(index)];
    if (block.getBlockReference() == BlockReference::SLEW) {
      previousWasSlew = true;
      continue;
    }
    BlockDefinition* definition = nullptr;
    if (!blockHandler->resolvePointingBlock(block, definition)) return abort("When resolving current pointing block");
    double start = 0.0;
    double end = 0.0;
    PointingBlock::ReferenceTime_s refs;
    block.getTimeRange(&start, &end, &refs);
    Mode mode = Mode::UNDEFINED;
    if (!definition->getPointingMode(mode)) return abort("When getting current block pointing mode");

    if (previousWasSlew) {
      LimitReport slew{messageHandler, definition,
                       mode == Mode::GSEP || previousGsep ? gsepSlewDurationMin : slewBlockDurationMin};
      slew.below(start - previousEnd, "Invalid slew duration before current pointing block",
                 "Slew duration should be at least {:.6g} seconds");
      if (slew.found) {
        violation = true;
        if (index > 0 && !markBlockProfiles(index - 1, definition, anyProfile)) return false;
      }
    }
    if (start == 0.0) return timingUndefined("Invalid block due to undefined start time", definition);
    if (end == 0.0) return timingUndefined("Invalid block due to undefined end time", definition);

    LimitReport duration{messageHandler, definition, blockDurationMin};
    duration.below(end - start, "Invalid pointing block duration",
                   "Pointing block duration should be at least {:.6g} seconds");
    if (duration.found) {
      violation = true;
      if (!markBlockProfiles(index, definition, anyProfile)) return false;
    }

    bool composite = false;
    bool flip = false;
    if (!definition->getIsComposite(composite)) return abort("When getting block is composite flag");
    if (!definition->getHasFlipManoeuvre(flip)) return abort("When getting block has flip manoeuvres flag");

    if (!composite && flip) {
      Option option = Option::NONE;
      if (!definition->getFlipOption(option)) return abort("When checking constraints for block with flip manoeuvres");
      double reference = 0.0;
      if (option == Option::NOMINAL_FLIP_PO) {
        reference = start;
      } else if (option == Option::DERIVED_FLIP) {
        reference = refs.derPhaAngRefTime;
      } else if (option == Option::NOMINAL_FLIP) {
        reference = refs.phaseAngleRefTime;
      } else {
        messageHandler.reportFatal("Unsupported flip manoeuvre option", definition, 0.0);
      }
      if (reference == 0.0) {
        return timingUndefined("Invalid block with flip manoeuvre due to undefined reference time", definition);
      }
      int count = 0;
      const double* s = nullptr;
      const double* e = nullptr;
      if (!definition->getFlipTiming(count, s, e)) return abort("When getting parameters from block with flip manoeuvres");
      LimitReport slots{messageHandler, definition, blockDurationMin};
      if (count <= 0 || s == nullptr || e == nullptr) {
        // Slots around flips need a flip to be measured from.
        messageHandler.reportError("Invalid flip manoeuvre definition without any manoeuvre", definition, 0.0);
        slots.found = true;
      } else {
        slots.below(reference + s[0] - start, "Invalid duration for slot before first flip manoeuvre",
                    "Duration should be at least {:.6g} seconds");
        for (int k = 1; k <= count; ++k) {
          slots.below(e[k - 1] - s[k - 1], fmt::format("Invalid duration for flip manoeuvre {}", k),
                      "Flip duration should be at least {:.6g} seconds");
        }
        for (int k = 1; k < count; ++k) {
          slots.below(s[k] - e[k - 1], fmt::format("Invalid duration for slot after flip manoeuvre {}", k),
                      "Duration should be at least {:.6g} seconds");
        }
        slots.below(end - (reference + e[count - 1]), "Invalid duration for slot after last flip manoeuvre",
                    "Duration should be at least {:.6g} seconds");
      }
      if (slots.found) {
        violation = true;
        if (!markBlockProfiles(index, definition, pointingProfile)) return false;
      }
    }

    if (composite) {
      const double reference = refs.compositeRefTime;
      if (reference == 0.0) {
        return timingUndefined("Invalid composite block due to undefined reference time", definition);
      }
      Offset type = Offset::NONE;
      if (!definition->getOffsetType(type)) return abort("When getting composite block offset type");
      LimitReport inner{messageHandler, definition, compositeDurationMin};
      if (type == Offset::CUSTOM) {
        double refTime = 0.0;
        int points = 0;
        const double* deltaTimes = nullptr;
        const double* values[4] = {nullptr, nullptr, nullptr, nullptr};
        if (!definition->getCustomOffsetAngles(refTime, points, deltaTimes, values[0], values[1], values[2],
                                               values[3])) {
          return abort("When getting parameters from custom composite block");
        }
        for (int k = 1; k < points && deltaTimes != nullptr; ++k) {
          inner.below(deltaTimes[k], fmt::format("Invalid custom interval {} duration", k),
                      "Interval duration should be at least {:.6g} seconds");
        }
      } else if (type == Offset::RASTER) {
        BlockDefinition::RasterParams_s r;
        if (!definition->getRasterOffsetAngles(r.refTime, r.xPoints, r.yPoints, r.xStart, r.yStart, r.xDelta,
                                               r.yDelta, r.pointSlewTime, r.lineSlewTime, r.dwellTime, r.lineAxis,
                                               r.keepLineDir)) {
          return abort("When getting parameters from raster composite block");
        }
        for (double time : r.pointSlewTime) {
          if (time < compositeDurationMin) {
            inner.below(time, "Invalid raster parameter point slew time",
                        "Point slew time should be at least {:.6g} seconds");
            break;
          }
        }
        inner.below(r.lineSlewTime, "Invalid raster parameter line slew time",
                    "Line slew time should be at least {:.6g} seconds");
        for (double time : r.dwellTime) {
          if (time < compositeDurationMin) {
            inner.below(time, "Invalid raster parameter dwell time", "Dwell time should be at least {:.6g} seconds");
            break;
          }
        }
      } else if (type == Offset::SCAN) {
        BlockDefinition::ScanParams_s c;
        if (!definition->getScanOffsetAngles(c.refTime, c.nrOfLines, c.scansPerLine, c.xStart, c.yStart, c.delta,
                                             c.lineDelta, c.time, c.speed, c.slewTime, c.lineSlewTime,
                                             c.borderSlewTime, c.lineAxis, c.keepLineDir, c.keepScanDir)) {
          return abort("When getting parameters from scan composite block");
        }
        const double scanDuration = c.speed >= SPEED_ZERO_MARGIN ? std::fabs(c.delta) / c.speed : c.time;
        inner.below(scanDuration, "Invalid scan duration value", "Scan duration should be at least {:.6g} seconds");
        inner.below(c.slewTime, "Invalid scan parameter scan slew time",
                    "Scan slew time should be at least {:.6g} seconds");
        inner.below(c.lineSlewTime, "Invalid scan parameter line slew time",
                    "Line slew time should be at least {:.6g} seconds");
        if (c.borderSlewTime > 0.0) {
          inner.below(c.borderSlewTime, "Invalid scan parameter border slew time",
                      "Border slew time should be at least {:.6g} seconds");
        }
      } else {
        messageHandler.reportFatal("Invalid offset type for composite block", definition, 0.0);
        return false;
      }
      if (inner.found) {
        violation = true;
        if (!markBlockProfiles(index, definition, pointingProfile)) return false;
      }

      bool borderSlews = false;
      if (!definition->getCompositeHasBorderSlews(borderSlews)) {
        return abort("When getting composite block has border slews flag");
      }
      double first = 0.0;
      double last = 0.0;
      if (borderSlews && !definition->getCompositeSlewsTiming(first, last)) {
        return abort("When getting composite block border slews timing");
      }
      if (!borderSlews && !definition->getCompositeTiming(first, last)) return abort("When getting composite block timing");
      LimitReport edgeBefore{messageHandler, definition, compositeTimeBefore};
      edgeBefore.below(reference + first - start, "Invalid pointing duration before composite start",
                       "Pointing duration should be at least {:.6g} seconds");
      if (edgeBefore.found) {
        violation = true;
        if (!markCompositeEdges(index, definition, true)) return false;
      }
      LimitReport edgeAfter{messageHandler, definition, compositeTimeAfter};
      edgeAfter.below(end - (reference + last), "Invalid pointing duration after composite end",
                      "Pointing duration should be at least {:.6g} seconds");
      if (edgeAfter.found) {
        violation = true;
        if (!markCompositeEdges(index, definition, false)) return false;
      }
    }
    previousEnd = end;
    previousGsep = mode == Mode::GSEP;
    previousWasSlew = false;
  }
  return !(failOnError && violation);
}

}  // namespace sims
