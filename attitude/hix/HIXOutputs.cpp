/*
 * Hands results out in two ways: as text from the timeline and block handlers, and as SPICE
 * kernels through spiceAttitudeData. The text calls set a pointer for the caller, while the split
 * output writes its files itself. Kernels of the timeline first require that it is initialised;
 * the profiles and comments are then set up and the write comes last. The two rotating-unit
 * kernels go through one function driven by a table of member pointers. Attitude handed in by the
 * caller can also be written, to a kernel given by its handle.
 */
#include "attitude/hix/HIX.h"

#include "attitude/config/FileUtils.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/generation/AttitudeHandler.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/SPICEAttitudeData.h"
#include "attitude/timeline/TimelineHandler.h"
#include "platform/PathTexts.h"

// The resolved timeline as PTR text (whole, split into slot files or one
// block), the definitions, and the spacecraft, antenna and solar-array kernels.
namespace sims {

using namespace TimelineDefinitions;

namespace {

// The text as the file's content, byte for byte, replacing an old file only
// once written whole; a failure is reported with the system's reason.
bool writeTextFile(const std::string& path, const char* text, MessageHandler& messages) {
  // Tested here so that a null text gives an error naming the path and never reaches the file
  // writer.
  if (text == nullptr) {
    messages.reportError("No text to write into " + path, 0.0);
    return false;
  }
  return FileUtils::writeFile(path, text, [&messages](const std::string& failure) {
    messages.reportError(failure, 0.0);
  });
}

}  // namespace

// What tells a kernel of two rotating units apart: its configuration flag,
// its rotation lists and its messages.
struct HIX::UnitKernel {
  // Pointers to members, so one function can read the flag and call the lists and the writer of
  // whichever unit it is given. The objects are supplied at the call.
  bool AttitudeDataConfig_s::*configured;
  const char* notConfigured;
  const char* context;
  // Both lists are asked for with the same range and records. First and second must match the
  // order of the frame ids that the writer gets.
  AttitudeProfileList (AttitudeHandler::*firstList)(double, double, const std::vector<AttitudeDataInstance_s>&);
  AttitudeProfileList (AttitudeHandler::*secondList)(double, double, const std::vector<AttitudeDataInstance_s>&);
  const char* noFirstSamples;
  const char* noSecondSamples;
  const char* mismatch;
  // One signature for both units' writers; changing one of them means changing the other and this
  // member.
  bool (SPICEAttitudeData::*write)(const std::string&, std::int64_t, std::int64_t, std::int64_t, const std::string&,
                                   std::int64_t, const std::string&, const AttitudeProfileList&,
                                   const AttitudeProfileList&, double, double, double);
};

bool HIX::writeDefinitions(const char*& text) {
  clearMessages();
  return blockHandler->writeDefinitions(text);
}

bool HIX::writeTimeline(bool inTimelineMode, const char*& text, bool writeRelativeTime) {
  clearMessages();
  return timelineHandler->writeTimeline(inTimelineMode, text, false, writeRelativeTime, false, {});
}

// The top-level file, then one file per slot of each segment. Every file
// written is checked: a failed write fails the call (the files written before
// it stay).
bool HIX::writeSplitTimeline(const std::string& path, bool isTopLevel, const std::vector<PtrSegment_s>& segments) {
  clearMessages();
  const char* text = nullptr;
  // The handler is given the name part of the path, and must have it before the text is made; it
  // is reset once the text exists.
  timelineHandler->setTimelineFileName(qent::platform::cutAtEitherSeparator(path).name);
  if (!timelineHandler->writeTimeline(true, text, false, true, isTopLevel, segments)) return false;
  timelineHandler->resetTimelineFileName();
  if (!writeTextFile(path, text, *messageHandler)) {
    messageHandler->reportInfo("When writing the top level timeline", 0.0);
    return false;
  }
  // Reset once before the loop and once after it, not per slot, so any count kept by the handler
  // runs on across slots and segments but not into the next output.
  timelineHandler->resetObsSliceNumber();
  for (const PtrSegment_s& segment : segments) {
    for (const PtrSlot_s& slot : segment.slots) {
      const std::string slotPath = qent::platform::slashJoined(slot.directory, slot.fileName);
      timelineHandler->setTimelineFileName(slot.fileName);
      // A slot that the timeline cannot be cut to would get the whole timeline.
      if (!timelineHandler->setPartialTimelineTimeRange(slot.startTime, slot.endTime)) {
        messageHandler->reportError("Cannot write timeline slot file " + slotPath, 0.0);
        messageHandler->reportInfo("The slot's time range does not select blocks of the timeline", 0.0);
        return false;
      }
      // Unlike the top-level text, a slot is written outside timeline mode, without relative times
      // and without segments; the range set just above selects what goes in.
      if (!timelineHandler->writeTimeline(false, text, false, false, false, {})) return false;
      timelineHandler->resetTimelineFileName();
      if (!writeTextFile(slotPath, text, *messageHandler)) {
        messageHandler->reportInfo("When writing the timeline slots", 0.0);
        return false;
      }
    }
  }
  timelineHandler->resetObsSliceNumber();
  return true;
}

bool HIX::writeSingleBlock(const PointingBlock& block, const char*& text) {
  clearMessages();
  return blockHandler->writeSingleBlock(block, text, "", 0, false, {});
}

OutputDefinitions::OutputDefs_s HIX::getTimelineOutputDefs() {
  clearMessages();
  return timelineHandler->getWriterOutputDefs();
}

void HIX::setTimelineOutputDefs(const OutputDefinitions::OutputDefs_s& defs) {
  clearMessages();
  timelineHandler->setWriterOutputDefs(defs);
}

// The timeline was initialised: its attitude profiles exist.
bool HIX::timelineReady() {
  bool profiles = false;
  if (timelineHandler->getTimelineIsInitialised(profiles)) return true;
  messageHandler->reportError("Can not write timeline to SPICE kernel", 0.0);
  messageHandler->reportInfo("Timeline attitude profiles have not been generated yet", 0.0);
  return false;
}

void HIX::handOverComments(const std::string& commentsFile) {
  // The writer takes these from its own state, not as arguments, so this has to run before the
  // kernel is generated. File name and text come from the members filled during loading.
  spiceAttitudeData->setCommentsFile(commentsFile);
  spiceAttitudeData->setPTRFilename(timelineBlocksFile);
  spiceAttitudeData->setPTRContent(hasTimelineText ? timelineText : std::string());
}

bool HIX::generateScCKFile(const std::string& file, const std::string& commentsFile, std::int64_t scId,
                           std::int64_t clockId, std::int64_t frameId, const std::string& frameName, double step,
                           bool withRates, double start, double end) {
  clearMessages();
  if (!timelineReady()) return false;
  if (!spiceAttitudeData->setProfileList(timelineHandler->getAttitudeProfiles())) {
    messageHandler->reportInfo("Setting attitude data to write to SPICE kernel", 0.0);
    return false;
  }
  handOverComments(commentsFile);
  if (!spiceAttitudeData->generateScCKFile(file, scId, clockId, frameId, frameName, step, withRates, start, end)) {
    messageHandler->reportInfo("Writing attitude data to SPICE kernel", 0.0);
    return false;
  }
  return true;
}

bool HIX::generateUnitCKFile(const UnitKernel& unit, const std::string& file, const std::string& commentsFile,
                             std::int64_t scId, std::int64_t clockId, std::int64_t firstFrameId,
                             const std::string& firstFrameName, std::int64_t secondFrameId,
                             const std::string& secondFrameName, double step, double start, double end) {
  clearMessages();
  if (!timelineReady()) return false;
  double timelineStart = 0.0;
  double timelineEnd = 0.0;
  // Asked early so that the range can stand in for times not given. The clear that follows removes
  // whatever this query reported.
  timelineHandler->getTimelineTimeRange(timelineStart, timelineEnd);
  clearMessages();
  const std::vector<AttitudeDataInstance_s> records = timelineHandler->getAttitudeDataInstances();
  const auto fail = [this, &unit](const char* error) {
    messageHandler->reportError(error, 0.0);
    messageHandler->reportInfo(unit.context, 0.0);
    return false;
  };
  // A second condition beyond timelineReady: the records come from a simulation run, and the
  // rotation lists below are drawn from them.
  if (records.empty()) {
    messageHandler->reportError("Can not write timeline to SPICE kernel", 0.0);
    messageHandler->reportInfo("Attitude data profiles have not been generated yet. Simulation has to be run first",
                               0.0);
    return false;
  }
  // The outer parentheses are needed: ! binds tighter than .* and would otherwise apply to the
  // configuration object.
  if (!(timelineHandler->getAttitudeDataConfig().*unit.configured)) return fail(unit.notConfigured);
  // Each 0.0 is replaced on its own: with a timeline from 100 to 1000, a start of 0.0 and an end
  // of 900 give 100 to 900.
  if (start == 0.0) start = timelineStart;
  if (end == 0.0) end = timelineEnd;
  // The ->* operator is applied to the raw pointer, hence get().
  const AttitudeProfileList first = (attitudeHandler.get()->*unit.firstList)(start, end, records);
  // Has to come before getProfile(0) below, which relies on a first profile being there.
  if (first.getNrOfProfiles() == 0) return fail(unit.noFirstSamples);
  const AttitudeProfileList second = (attitudeHandler.get()->*unit.secondList)(start, end, records);
  if (second.getNrOfProfiles() == 0) return fail(unit.noSecondSamples);
  // The first profile of each list must hold equally many samples: 500 against 499 is refused.
  if (first.getProfile(0)->getNrOfTableSamples() != second.getProfile(0)->getNrOfTableSamples()) {
    return fail(unit.mismatch);
  }
  handOverComments(commentsFile);
  if (!(spiceAttitudeData.get()->*unit.write)(file, scId, clockId, firstFrameId, firstFrameName, secondFrameId,
                                               secondFrameName, first, second, step, start, end)) {
    messageHandler->reportInfo(unit.context, 0.0);
    return false;
  }
  return true;
}

bool HIX::generateMgaCKFile(const std::string& file, const std::string& commentsFile, std::int64_t scId,
                            std::int64_t clockId, std::int64_t firstFrameId, const std::string& firstFrameName,
                            std::int64_t secondFrameId, const std::string& secondFrameName, double step, double start,
                            double end) {
  // Built on the first call and kept. Boom goes first and dish second, so the first frame is the
  // boom's and the second the dish's.
  static const UnitKernel kMga{&AttitudeDataConfig_s::mgaConstraintsDefined,
                               "MGA not properly configured. Check HIX constraints settings for MGA",
                               "Writing MGA antenna orientation to SPICE kernel",
                               &AttitudeHandler::getBoomRotationProfileList,
                               &AttitudeHandler::getDishOrientationProfileList,
                               "Could not find samples for boom rotation",
                               "Could not find samples for dish orientation",
                               "Mismatch between the number of samples found for boom rotation and dish orientation",
                               &SPICEAttitudeData::generateMgaCKFile};
  return generateUnitCKFile(kMga, file, commentsFile, scId, clockId, firstFrameId, firstFrameName, secondFrameId,
                            secondFrameName, step, start, end);
}

bool HIX::generateSaCKFile(const std::string& file, const std::string& commentsFile, std::int64_t scId,
                           std::int64_t clockId, std::int64_t plusFrameId, const std::string& plusFrameName,
                           std::int64_t minusFrameId, const std::string& minusFrameName, double step, double start,
                           double end) {
  // Plus fills the first slot and minus the second, matching the frame ids passed below; swapping
  // only one pair would write each array's rotation under the other's frame.
  static const UnitKernel kSolarArrays{
      &AttitudeDataConfig_s::saRotationDefined,
      "Solar Arrays not properly configured. Check HIX constraints settings for Solar Arrays",
      "Writing Solar Arrays orientation to SPICE kernel",
      &AttitudeHandler::getSaPlusRotationProfileList,
      &AttitudeHandler::getSaMinusRotationProfileList,
      "Could not find samples for SA plus rotation",
      "Could not find samples for SA minus rotation",
      "Mismatch between the number of samples found for SA plus rotation and SA minus orientation",
      &SPICEAttitudeData::generateSaCKFile};
  return generateUnitCKFile(kSolarArrays, file, commentsFile, scId, clockId, plusFrameId, plusFrameName,
                            minusFrameId, minusFrameName, step, start, end);
}

bool HIX::writeTimelineToSPICE(std::int64_t handle, std::int64_t scId, std::int64_t clockId, std::int64_t frameId,
                               double step, bool withRates) {
  clearMessages();
  // Must return at once on failure, because writeAttitudeToSPICE clears the messages and would
  // wipe the reason.
  if (!timelineReady()) return false;
  return writeAttitudeToSPICE(timelineHandler->getAttitudeProfiles(), handle, scId, clockId, frameId, step, withRates,
                              0.0, 0.0);
}

bool HIX::writeAttitudeToSPICE(const AttitudeProfileList& list, std::int64_t handle, std::int64_t scId,
                               std::int64_t clockId, std::int64_t frameId, double step, bool withRates, double start,
                               double end) {
  // Takes a list from the caller, so no timeline has to be initialised. The kernel behind handle
  // must already be open; it is neither opened nor closed here, and no comments are handed over.
  clearMessages();
  if (!spiceAttitudeData->setProfileList(list)) {
    messageHandler->reportInfo("Setting attitude data to write to SPICE kernel", 0.0);
    return false;
  }
  // The reference frame is fixed to J2000, the inertial frame built into SPICE; generateScCKFile
  // takes its frame name from the caller instead.
  if (!spiceAttitudeData->writeToKernel(handle, scId, clockId, frameId, "J2000", step, withRates, start, end)) {
    messageHandler->reportInfo("Writing attitude data to SPICE kernel", 0.0);
    return false;
  }
  return true;
}

}  // namespace sims
