#pragma once

#include "attitude/config/AttitudeDefinitions.h"
#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/model/AttitudeProfileList.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/model/TimelineDefinitions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sims {

class BlockHandler;
class EnvironmentHandler;
class HgaHandler;
class IExternalConstraint;
class MgaHandler;
class ReactionWheelsHandler;
class SlewEstimator;
struct UnitSet;

// Turns one pointing block, with its neighbours, into a gap-free list of
// attitude profiles (plain pointing, internal slews and borders, composite
// sub-pointings, flip manoeuvres); checks profile lists and single slews
// against the spacecraft units (reaction wheels, high- and medium-gain
// antennas) and the host's external constraints; finds the shortest valid
// slew between two blocks; and builds the antenna and solar-array rotation
// lists of the kernels. Owns its three unit handlers; the external
// constraints belong to the host.
class AttitudeHandler : public MessageHandlerIF, public ConfigHandlerIF {
public:
  // Which end of a slew stays: its start (the block after moves) or its end
  // (the block before moves).
  enum SlewPolicy_e : int32_t { SLEW_POLICY_FIXED_START = 0, SLEW_POLICY_FIXED_END = 1 };

  explicit AttitudeHandler(const ModuleRegistryIF* registry);
  ~AttitudeHandler();
  AttitudeHandler(const AttitudeHandler&) = delete;
  AttitudeHandler& operator=(const AttitudeHandler&) = delete;

  // Settings, units and external constraints.
  bool loadSettings();
  bool configureConstraintChecks();
  bool notifyEnvironmentInitialised();
  void resetConstraintFlags();
  void cleanup();
  // The constraint is called until the handler is destroyed (its cleanup
  // included): it must outlive the handler.
  void registerExternalConstraint(IExternalConstraint* constraint);
  bool initWmmCsvWriter(const std::string& path, int precision, const std::string& separator);
  void closeWmmCsvWriter();

  // Block attitude generation: `list` is cleared and receives the block's
  // entries from its start to its end.
  bool generateAttitude(const PointingBlock& block, const PointingBlock* previous, const PointingBlock* next,
                        AttitudeDefinitions::ProfileOption_e option, AttitudeProfileList& list);
  bool insertProfileData(AttitudeProfileList* list, double start, double end, bool isMaintenance,
                         AttitudeProfileList::ProfileSubType_e subType, BlockDefinition* definition,
                         AttitudeDefinitions::ProfileOption_e option, BlockDefinition::ReferenceTime_s* refTimes,
                         int compositeIndex);
  bool generateAttitudeProfile(const PointingBlock& block, AttitudeProfile& profile);
  AttitudeProfileList::AttitudeProfileData_s getSlewProfileData(double start, double end);

  // Checks; breakFlag tells whether a constraint was broken.
  bool checkAttitude(AttitudeProfileList& list, bool& breakFlag);
  bool checkSlew(AttitudeProfileList& list, bool& breakFlag);
  bool checkAttitudeProfiles(AttitudeProfileList& list, bool& breakFlag, bool resetMomentum, bool propagateMomentum);
  bool checkAttitudeBreaks(double t, AttitudeValue& value, AttitudeProfileList::ProfileType_e type, bool& breakFlag,
                           bool propagateMomentum, bool skipChecks);

  // The shortest slew that passes the checks for every position-error case,
  // with margins; slewStart and slewEnd are written only on success.
  bool computeSlewDuration(const PointingBlock& before, const PointingBlock& after, SlewPolicy_e policy, bool sliding,
                           double& slewStart, double& slewEnd);
  double getSlewDurationWithMargins(double duration) const;

  // Rotation lists of the kernels, one entry over [start, end] sampled at the
  // records, cut into entries where either rotation of the kernel (boom and
  // dish, or the two wings) jumps between two records (RotationJumps.h).
  AttitudeProfileList getBoomRotationProfileList(double start, double end,
                                                 const std::vector<TimelineDefinitions::AttitudeDataInstance_s>& records);
  AttitudeProfileList getDishOrientationProfileList(
      double start, double end, const std::vector<TimelineDefinitions::AttitudeDataInstance_s>& records);
  AttitudeProfileList getSaPlusRotationProfileList(double start, double end,
                                                   const std::vector<TimelineDefinitions::AttitudeDataInstance_s>& records);
  AttitudeProfileList getSaMinusRotationProfileList(
      double start, double end, const std::vector<TimelineDefinitions::AttitudeDataInstance_s>& records);

private:
  // The slots of a block's pointing phase and of its internal slews.
  struct BlockSlots;

  // Internal slews and borders.
  bool determineInternalSlots(BlockSlots& slots);
  bool attachNeighbour(BlockSlots& slots, bool before);
  void shortenInternalSlots(BlockSlots& slots);
  bool buildSlotsBefore(BlockSlots& slots, AttitudeProfileList& list);
  bool buildSlotsAfter(BlockSlots& slots, AttitudeProfileList& list);
  // Composite and flip pointing phases.
  bool buildCompositePhase(BlockSlots& slots, AttitudeProfileList& list);
  bool buildFlipPhase(BlockSlots& slots, AttitudeProfileList& list);
  bool insertPhaseSlot(BlockSlots& slots, AttitudeProfileList& list, double start, double end,
                       AttitudeProfileList::ProfileSubType_e subType, int compositeIndex, const char* tooShort,
                       bool checkMinimum, const char* context);
  bool buildPlainPhase(BlockSlots& slots, AttitudeProfileList& list);
  UnitSet units() const;
  // Each rotation list: one sample per record, and the last record's rotation
  // again at an end that falls before the step after it. Where `cuts` marks
  // a record, the list is cut into a new profile at the next record's time,
  // up to which the marked record's rotation holds where `holds` marks it too;
  // otherwise the profile ends with the next record's rotation.
  AttitudeProfileList rotationProfileList(
      double start, double end, const std::vector<TimelineDefinitions::AttitudeDataInstance_s>& records,
      void (*rotation)(const TimelineDefinitions::AttitudeDataInstance_s&, double*), const std::vector<bool>& cuts,
      const std::vector<bool>& holds);
  // False, with an error naming the parameter, for a step that is not positive.
  bool isPositiveStep(double step, const char* what, const char* name) const;
  // The steps of the step parameter `id` over `range` seconds, at most
  // `maxSteps`; a smaller step is reported as a parameter below its limit.
  bool stepCount(ConfigDefinitions::ParameterID_e id, double range, double step, double maxSteps,
                 std::int64_t& steps) const;
  // One position-error case of the slew search; best is the found slew edge.
  bool searchSlewCase(const PointingBlock& before, const PointingBlock& after, BlockDefinition* moved,
                      SlewPolicy_e policy, bool sliding, double fixedEdge, double farEdge, double movedDuration,
                      double& best, bool& unbreakable);

  EnvironmentHandler* environmentHandler;
  bool environmentInitialised;
  BlockHandler* blockHandler;
  SlewEstimator* slewEstimator;
  std::unique_ptr<ReactionWheelsHandler> reactionWheelsHandler;
  std::unique_ptr<HgaHandler> hgaHandler;
  std::unique_ptr<MgaHandler> mgaHandler;
  std::vector<IExternalConstraint*> externalConstraints;

  double blockDurationMin;
  double flipMargin;
  double profileTimeStep;
  double slewDurationMin;
  double slewDurationMax;
  double slewAccuracy;
  double slewMarginPercent;
  double slewMarginDelta;
  double checkTimeStep;
  bool skipSlewProfiles;
  bool skipMaintenanceProfiles;
  bool messagesSuppressed;
  bool stopAtFirstError;
};

}  // namespace sims
