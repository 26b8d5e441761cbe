#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/MgaHandler.h"
#include "attitude/pointing/PointingBlock.h"

// What the antenna models read of the timeline's blocks: the high-gain
// antenna's repositioning in long or maintenance blocks, the medium-gain
// antenna's request.
namespace sims {

bool HgaHandler::startBlockRepositioning(const PointingBlock* block, BlockDefinition* definition) {
  if (!(repositioningBlockDurationMin > 0.0) || block == nullptr) {
    return true;
  }
  double start = 0.0;
  double end = 0.0;
  block->getTimeRange(&start, &end, nullptr);
  if (!(end - start > repositioningBlockDurationMin)) {
    return true;
  }
  bool startNow = !repositioning;
  if (definition != nullptr) {
    BlockDefinition::HGARequest_e request = BlockDefinition::HGARequest_e::UNDEFINED;
    if (!definition->getHGARequest(request)) {
      reportInfo("Getting HGA pointing request for HGA constraints check", 0.0);
      return false;
    }
    startNow = startNow && request == BlockDefinition::HGARequest_e::MAINT;
  }
  if (startNow) {
    repositioning = true;
    repositioningEndTime = end;
  }
  return true;
}

bool MgaHandler::getBlockDefMgaRequest(BlockDefinition* definition, int& request) {
  if (definition == nullptr) {
    return true;
  }
  BlockDefinition::MGARequest_e value = BlockDefinition::MGARequest_e::UNDEFINED;
  if (!definition->getMGARequest(value)) {
    return false;
  }
  request = static_cast<int>(value);
  return true;
}

bool MgaHandler::getBlockMgaRequest(const PointingBlock* block, int& request) {
  return block == nullptr || getBlockDefMgaRequest(block->getBlockDefinition(), request);
}

bool MgaHandler::resolveRequest(const PointingBlock* block, BlockDefinition* definition, int& request) {
  request = MGA_REQUEST_NONE;
  if (!getBlockDefMgaRequest(definition, request)) {
    reportInfo("Getting MGA pointing request for MGA constraints check", 0.0);
    return false;
  }
  // A slew between two blocks that ask the same other than the default keeps it.
  if (request == MGA_REQUEST_NONE && block != nullptr && block->getBlockReference() == BlockReference::SLEW) {
    int previous = MGA_REQUEST_NONE;
    int next = MGA_REQUEST_NONE;
    if (!getBlockMgaRequest(block->getPreviousPointingBlock(), previous)) {
      reportInfo("Getting previous block MGA pointing request for MGA constraints check", 0.0);
      return false;
    }
    if (!getBlockMgaRequest(block->getNextPointingBlock(), next)) {
      reportInfo("Getting next block MGA pointing request for MGA constraints check", 0.0);
      return false;
    }
    if (previous != MGA_REQUEST_NONE && previous == next && previous != defaultRequest) {
      request = previous;
    }
  }
  if (request == MGA_REQUEST_NONE) {
    request = defaultRequest;
  }
  return true;
}

}  // namespace sims
