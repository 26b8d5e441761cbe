#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/timeline/TimelineHandler.h"

#include <algorithm>

// Flip and wheel off-loading slots placed into the blocks from outside event
// times: each accepted slot becomes an offset from its block's start.
namespace sims {

// Walks the blocks with the ascending times: every time before a block's end
// is tried as a slot of that block; the offsets accepted are handed to
// `store` for every visited block with a definition (blocks without any only
// when `storeEmpty`). Stops after the block of the last time.
template <class Store>
bool TimelineHandler::insertTimeSlots(std::vector<double>& times, const char* kind, double duration, bool storeEmpty,
                                      Store store) {
  bool accepted = true;
  std::size_t j = 0;
  std::vector<double> offsets;
  for (PointingBlock& block : pointingBlocks) {
    if (j >= times.size()) break;
    const double start = block.getStartTime();
    while (j < times.size() && block.getEndTime() > times[j]) {
      if (block.isValidSlot(kind, times[j], duration, &messageHandler)) {
        offsets.push_back(times[j] - start);
      } else {
        accepted = false;
      }
      ++j;
    }
    BlockDefinition* definition = block.getBlockDefinition();
    if (definition != nullptr && (storeEmpty || !offsets.empty()) && !store(block, *definition, offsets)) {
      accepted = false;
    }
    offsets.clear();
  }
  return accepted;
}

bool TimelineHandler::insertFlipTimeSlots(std::vector<double> times) {
  if (pointingBlocks.empty() || times.empty()) return true;
  std::sort(times.begin(), times.end());
  for (double& time : times) time -= flipDuration / 2.0;
  return insertTimeSlots(times, "FLIP", flipDuration, false,
                         [this](PointingBlock& block, BlockDefinition& definition, const std::vector<double>& offsets) {
                           DirectionDefinition axis(registry);
                           axis.setCoordinates(0.0, 0.0, -1.0, std::string("SC"));
                           const std::vector<double> durations(offsets.size(), flipDuration);
                           if (!definition.setPhaseAngleFlipPowOpt(axis, static_cast<int>(offsets.size()),
                                                                   offsets.data(), durations.data(), false)) {
                             return false;
                           }
                           definition.setPhaseAngleRefTime(block.getStartTime());
                           return true;
                         });
}

bool TimelineHandler::insertWolTimeSlots(std::vector<double> times) {
  if (pointingBlocks.empty() || times.empty()) return true;
  std::sort(times.begin(), times.end());
  return insertTimeSlots(times, "WOL", wolDuration, true,
                         [this](PointingBlock&, BlockDefinition& definition, const std::vector<double>& offsets) {
                           return definition.setWolTime(offsets, std::vector<double>(offsets.size(), wolDuration));
                         });
}

}  // namespace sims
