/*
 * Brings the handlers from a checked configuration to a loaded timeline in a fixed order:
 * settings, cleanup, parsing, validation, timeline check, environment. The entry points differ in
 * where they join that order and where they stop; full loads start with initCleanupAndChecks,
 * while loadTimeline reads only a new timeline. The stages build on one another, so the first
 * failure ends the call. The timeline's text and file name are kept in members for the comments of
 * kernels written later. Lookups at the end fetch single block definitions.
 */
#include "attitude/hix/HIX.h"

#include "attitude/config/ConfigHandler.h"
#include "attitude/events/EventHandler.h"
#include "attitude/config/FileData.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/generation/AttitudeHandler.h"
#include "attitude/generation/SlewEstimator.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/timeline/TimelineHandler.h"
#include "attitude/xml/FDXmlParser.h"
#include "inputfile/InputFile.h"

// Loading of pointing definitions, predefined blocks and timelines, each
// given as the whole text of a file, up to a checked timeline whose time
// range the environment covers. A failing unit reports its reason; the
// facade adds the step it was in.
namespace sims {

using H = FDXmlHandler;
using P = FDXmlParser;

namespace {

// Null means not given. A text without characters still counts as given and goes to the parser.
bool given(const char* text) { return text != nullptr; }

}  // namespace

bool HIX::initCleanupAndChecks() {
  clearMessages();
  if (!configHandler->checkAllValuesDefined()) {
    messageHandler->reportInfo("Impossible to initialise the module with invalid configuration", 0.0);
    return false;
  }
  if (!slewEstimator->loadSettings()) return false;
  if (!timelineHandler->loadSettings()) {
    messageHandler->reportInfo("Impossible to initialise the timeline handler", 0.0);
    return false;
  }
  if (!attitudeHandler->loadSettings()) {
    messageHandler->reportInfo("Impossible to initialise the attitude handler", 0.0);
    return false;
  }
  // Old contents are cleaned up only after all settings have loaded, so a settings failure returns
  // before either cleanup.
  timelineHandler->cleanup(false, false);
  blockHandler->cleanup(false);
  return true;
}

bool HIX::initialiseBlockHandler(const char* fixedDefinitions, const char* userDefinitions,
                                 const char* predefinedBlocks, const char* timeline, int option) {
  const auto fail = [this](const char* step) {
    messageHandler->reportInfo(step, 0.0);
    return false;
  };
  // The events refer to definitions about to be replaced: they go first.
  if (!eventHandler->initialiseEvents("")) return fail("Cleaning up old events and event references");
  if (given(fixedDefinitions) && !parser->parsePDXVData(fixedDefinitions, H::FIXED_DEFINITIONS)) {
    return fail("During fixed definitions parsing");
  }
  if (given(userDefinitions) && !parser->parsePDXVData(userDefinitions, H::USER_DEFINITIONS)) {
    return fail("During user definitions parsing");
  }
  if (given(predefinedBlocks) && !parser->parsePTRData(predefinedBlocks, H::PREDEFINED_BLOCKS, P::BLOCK_MODE)) {
    return fail("During predefined blocks parsing");
  }
  if (given(timeline)) {
    // Copied before parsing, so the text is kept even if the parser refuses it.
    copyTimelineBlocks(timeline);
    if (!parser->parsePTRData(timeline, H::TIMELINE_BLOCKS, static_cast<P::ParseOption_e>(option))) {
      return fail("During timeline blocks parsing");
    }
  }
  if (!blockHandler->validate()) return fail("During timeline blocks validation");
  return true;
}

bool HIX::initialiseEnvironment(double start, double end) {
  // The environment goes first; the two handlers are notified only once it is initialised, and the
  // first failure skips the rest.
  if (!environmentHandler->initialise(start, end) || !timelineHandler->notifyEnvironmentInitialised() ||
      !attitudeHandler->notifyEnvironmentInitialised()) {
    messageHandler->reportInfo("During environment initialisation", 0.0);
    return false;
  }
  return true;
}

bool HIX::setTimelineTimeRangeAndInitEnvironment(double start, double end, bool strict) {
  // 0.0 stands for not given, and both times are needed: a call with 0.0 and 500.0 drops the 500.0
  // and takes the timeline's own range.
  const bool rangeGiven = start != 0.0 && end != 0.0;
  if (rangeGiven) timelineHandler->setTimelineTimeRange(start, end);
  // Runs after a given range is set and before the timeline's own range is read, so the
  // environment is never initialised for a timeline that failed its check.
  if (!timelineHandler->checkTimeline(strict)) {
    messageHandler->reportInfo("During timeline checking", 0.0);
    return false;
  }
  if (!rangeGiven && !timelineHandler->getTimelineTimeRange(start, end)) {
    messageHandler->reportInfo("Getting timeline time range", 0.0);
    return false;
  }
  return initialiseEnvironment(start, end);
}

bool HIX::initialise(const char* fixedDefinitions, const char* userDefinitions, const char* predefinedBlocks,
                     const char* timeline, bool strict) {
  if (!initCleanupAndChecks()) return false;
  if (!initialiseBlockHandler(fixedDefinitions, userDefinitions, predefinedBlocks, timeline,
                              given(timeline) ? P::TIMELINE_MODE : P::BLOCK_MODE)) {
    messageHandler->reportInfo("During block handler initialisation", 0.0);
    return false;
  }
  // Without a timeline there is no range to cover, so the call succeeds and leaves the environment
  // uninitialised by this path.
  return !given(timeline) || setTimelineTimeRangeAndInitEnvironment(0.0, 0.0, strict);
}

bool HIX::initialise(const char* fixedDefinitions, const char* userDefinitions, const char* predefinedBlocks) {
  return initialise(fixedDefinitions, userDefinitions, predefinedBlocks, nullptr, false);
}

bool HIX::initialise(double start, double end, const char* fixedDefinitions, const char* userDefinitions,
                     const char* predefinedBlocks, const char* timeline) {
  if (!initCleanupAndChecks()) return false;
  // The timeline is read in block mode here and is not checked as a timeline. The environment is
  // given the caller's times unchanged, so the 0.0 rule of the other paths is not applied.
  if (!initialiseBlockHandler(fixedDefinitions, userDefinitions, predefinedBlocks, timeline, P::BLOCK_MODE)) {
    messageHandler->reportInfo("During block handler initialisation", 0.0);
    return false;
  }
  return initialiseEnvironment(start, end);
}

bool HIX::loadTimeline(double start, double end, const char* timeline, bool strict, bool keepDefaultBlock) {
  clearMessages();
  if (!configHandler->checkAllValuesDefined()) {
    messageHandler->reportInfo("Impossible to initialise the module with invalid configuration", 0.0);
    return false;
  }
  // Definitions and predefined blocks are not parsed on this path; the timeline is the one text
  // read. Its range follows the 0.0 rule of setTimelineTimeRangeAndInitEnvironment.
  blockHandler->cleanup(true);
  timelineHandler->cleanup(false, keepDefaultBlock);
  if (given(timeline)) {
    copyTimelineBlocks(timeline);
    if (!parser->parsePTRData(timeline, H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) {
      messageHandler->reportInfo("During timeline blocks parsing", 0.0);
      return false;
    }
  }
  if (!blockHandler->validate()) {
    messageHandler->reportInfo("During timeline blocks validation", 0.0);
    return false;
  }
  return setTimelineTimeRangeAndInitEnvironment(start, end, strict);
}

bool HIX::loadTimeline(const char* timeline, bool strict) { return loadTimeline(0.0, 0.0, timeline, strict, false); }

bool HIX::loadTimelineBlocksFile(const std::string& fileName, bool strict) {
  // Clears the messages itself because a refusal comes before loadTimeline, which would otherwise
  // do it. The reason starts with a space, as it follows the file name directly.
  const auto refuse = [&](const std::string& reason) {
    clearMessages();
    messageHandler->reportError("Invalid timeline blocks file, " + fileName + reason, 0.0);
    messageHandler->reportInfo("During timeline blocks file loading", 0.0);
    return false;
  };
  FileData file(fileName);
  if (!file.load()) {
    // Why the file does not open, when it does not (a file that opens but
    // holds a NUL byte or 2 GiB is refused by the loader).
    const std::string unopened = qent::readRefusal(fileName).reason;
    return refuse(" file data can not be loaded" + (unopened.empty() ? std::string() : ": " + unopened));
  }
  // An empty text reads as a timeline without blocks, whose undefined time
  // range would be all the check could say, without naming the file.
  if (file.getData()[0] == '\0') return refuse(" is empty");
  // Recorded for handOverComments, which passes it to the kernel writer along with the text.
  timelineBlocksFile = fileName;
  return loadTimeline(0.0, 0.0, file.getData(), strict, false);
}

void HIX::copyTimelineBlocks(const char* timeline) {
  // Null and a text without characters both count as no timeline text.
  hasTimelineText = timeline != nullptr && timeline[0] != '\0';
  timelineText = hasTimelineText ? timeline : "";
}

void HIX::setTimelineBlocksFileLoaded(const std::string& fileName) { timelineBlocksFile = fileName; }

void HIX::resetTimelineBlocksFileLoaded() { timelineBlocksFile.clear(); }

const std::vector<TimelineDefinitions::PositionError_s>* HIX::getTimelinePositionMetadata(
    const char* fixedDefinitions, const char* userDefinitions, const char* predefinedBlocks, const char* timeline) {
  // Goes through the full initialisation and a strict check but does not initialise the
  // environment. The result points to data that the environment handler keeps; null means a step
  // failed.
  if (!initCleanupAndChecks()) return nullptr;
  if (!initialiseBlockHandler(fixedDefinitions, userDefinitions, predefinedBlocks, timeline, P::TIMELINE_MODE)) {
    messageHandler->reportInfo("During block handler initialisation", 0.0);
    return nullptr;
  }
  if (!timelineHandler->checkTimeline(true)) {
    messageHandler->reportInfo("During timeline checking", 0.0);
    return nullptr;
  }
  return &environmentHandler->getPositionMetadata();
}

bool HIX::getBlockByName(const std::string& name, BlockDefinition& definition) {
  clearMessages();
  // The found definition is assigned to the caller's object, which stays untouched when there is
  // none.
  const BlockDefinition* found = blockHandler->getBlockDefinition(name);
  if (found == nullptr) {
    messageHandler->reportInfo("Imposible to return a valid block definition", 0.0);
    return false;
  }
  definition = *found;
  return true;
}

bool HIX::getBlockByIndex(int index, BlockDefinition& definition) {
  clearMessages();
  // An index without a definition shows up as null from the lookup, so no range test is made here.
  const BlockDefinition* found = blockHandler->getBlockDefByIndex(index);
  if (found == nullptr) {
    messageHandler->reportInfo("Imposible to return a valid block definition", 0.0);
    return false;
  }
  definition = *found;
  return true;
}

bool HIX::getBlockFromDefinition(const char* text, BlockDefinition& definition, bool clearBuffer) {
  // With clearBuffer false the messages of earlier calls stay, so several blocks can be parsed in
  // a row and their messages read together.
  if (clearBuffer) clearMessages();
  if (parser->parseSingleBlock(text, definition)) return true;
  messageHandler->reportInfo("Impossible to return a valid block definition", 0.0);
  return false;
}

}  // namespace sims
