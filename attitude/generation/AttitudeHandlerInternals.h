#pragma once

// What the generation of one block keeps between its steps; included only by
// the attitude handler's generation sources.

#include "attitude/generation/AttitudeHandler.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/PointingBlock.h"

#include <memory>
#include <string>

namespace sims {

struct AttitudeHandler::BlockSlots {
  BlockSlots(const ModuleRegistryIF* registry, const PointingBlock& current, const PointingBlock* before,
             const PointingBlock* after, AttitudeDefinitions::ProfileOption_e profileOption)
      : block(current),
        previous(before),
        next(after),
        option(profileOption),
        captureBeforeDefinition(registry),
        captureAfterDefinition(registry) {}

  // Freezes the neighbours' attitudes at the block's start and end; the
  // capture blocks are made once their definitions are capture pointings.
  void makeCaptureBlocks() {
    captureBeforeDefinition.setCapturePointing(start, &refTimes, true);
    captureAfterDefinition.setCapturePointing(end, &refTimes, true);
    captureBefore = std::make_unique<PointingBlock>(&captureBeforeDefinition, 0.0, 0.0, nullptr);
    captureAfter = std::make_unique<PointingBlock>(&captureAfterDefinition, 0.0, 0.0, nullptr);
  }

  const PointingBlock& block;
  const PointingBlock* previous;
  const PointingBlock* next;
  AttitudeDefinitions::ProfileOption_e option;
  double start = 0.0;
  double end = 0.0;
  BlockDefinition::ReferenceTime_s refTimes;
  BlockDefinition* definition = nullptr;
  bool isMaintenance = false;
  bool hasInternalSlews = false;
  bool isComposite = false;
  bool hasFlip = false;

  // Internal slots: durations (s), and whether each side has its slots.
  bool beforeActive = false;
  bool afterActive = false;
  double borderBefore = 0.0;
  double slewBefore = 0.0;
  double slewAfter = 0.0;
  double borderAfter = 0.0;
  // The pointing phase left between the internal slots.
  double pointingStart = 0.0;
  double pointingEnd = 0.0;

  // The neighbours' attitudes frozen at the block's start and end.
  BlockDefinition captureBeforeDefinition;
  BlockDefinition captureAfterDefinition;
  std::unique_ptr<PointingBlock> captureBefore;
  std::unique_ptr<PointingBlock> captureAfter;
};

namespace AttitudeHandlerText {

// A duration in messages: truncated towards zero to a 32-bit integer.
std::string wholeSeconds(double value);

}  // namespace AttitudeHandlerText

}  // namespace sims
