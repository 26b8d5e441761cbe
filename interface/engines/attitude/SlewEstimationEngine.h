#pragma once

#include <memory>
#include <string>

#include "attitude/config/AttitudeDefinitions.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/time/AbsTime.h"

namespace sims {
class BlockDefinition;
class HIX;
class PointingBlock;
}  // namespace sims

// Places the slew between two neighbouring blocks of a segment timeline with
// the attitude module itself: the blocks are read from their pointing request
// snippets, the module generates the attitude of the current block relative
// to its reference block and the first slew of the result is the answer.
// Reports under the module "HIX".
class SlewEstimationEngine : public ReportHelper {
public:
  using RelPosition_e = sims::AttitudeDefinitions::RelPosition_e;
  using RelFitting_e = sims::AttitudeDefinitions::RelFitting_e;

  SlewEstimationEngine(sims::HIX* module, ReportHandler* handler);
  ~SlewEstimationEngine();

  // The block of the text from start to end (seconds past J2000) into its
  // slot: 0, or -1 (the slot keeping its block) when the module reports an
  // error reading the text.
  int setBlockBefore(const std::string& text, double start, double end);
  int setCurrentBlock(const std::string& text, double start, double end);
  int setBlockAfter(const std::string& text, double start, double end);
  int setBlockPos(RelPosition_e position);
  int setSlewType(RelFitting_e fitting);
  // 0 with the first slew's start, end and duration (s); -1, outputs
  // untouched, when the generation fails or places no slew.
  int calculateSlew(AbsTime& slewStart, AbsTime& slewEnd, double& duration);

private:
  // A block and the definition it refers to, owned together.
  struct Slot {
    std::unique_ptr<sims::BlockDefinition> definition;
    std::unique_ptr<sims::PointingBlock> block;
    Slot();
    ~Slot();
  };
  int pointingBlockFromString(const std::string& text, double start, double end, Slot& slot);

  Slot blockBefore_;
  Slot currentBlock_;
  Slot blockAfter_;
  RelPosition_e blockPos_ = sims::AttitudeDefinitions::RP_ALONE;
  RelFitting_e slewType_ = sims::AttitudeDefinitions::RF_FIXED;
  sims::HIX* attitudeModule_;
};
