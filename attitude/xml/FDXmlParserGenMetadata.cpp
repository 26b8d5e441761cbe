/*
 * Reads a block's metadata: planning data, antenna request, comments, and the sub-period and
 * position error records kept for the timeline. What is acceptable depends on permission members
 * that the block reader sets beforehand, so parseMetadata must run after them. The readers share
 * one convention: an error in the input raises the failed flag and reading goes on, while a false
 * return from a helper stops the metadata at once. Position errors are checked in full even where
 * they cannot be stored, and reach the timeline's list only when all their values are consistent.
 */
#include "attitude/xml/FDXmlParserGen.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <memory>

namespace sims {

using TimelineDefinitions::PositionError_s;

namespace {

using HGA = BlockDefinition::HGARequest_e;

}  // namespace

// Two kinds of failure are kept apart: the error flag collects problems so that the remaining
// attributes are still read, while a false return from one of the helpers leaves immediately.
bool FDXmlParserGen::parsePlanning(const XmlNode* node, BlockDefinition& definition) {
  bool error = !checkNode(node,
                          {{"isMaintenance", SUB_MANDATORY},
                           {"hasInternalSlews", SUB_MANDATORY},
                           {"allowAttitude", SUB_MANDATORY},
                           {"allowHgaRequest", SUB_MANDATORY}},
                          {{"borderSlewDurationBefore", SUB_OPTIONAL},
                           {"intSlewDurationBefore", SUB_OPTIONAL},
                           {"intSlewDurationAfter", SUB_OPTIONAL},
                           {"borderSlewDurationAfter", SUB_OPTIONAL}},
                          DATA_NONE);
  if (!isPlanningNodeAllowed(planningAllowed, parseType, node)) error = true;
  if (!setIsMaintenanceBlock(node, definition, error)) return false;
  // The attribute is tested first because checkNode has already dealt with its absence as a
  // mandatory item, and the element is still read after that error.
  if (getAttribute(node, "hasInternalSlews") != nullptr && !readInternalSlews(node, definition, error)) return false;
  if (!setPlanningFlag(node, "allowAttitude", definition, &BlockDefinition::setAllowAttitude, error)) return false;
  if (!setAllowHgaRequest(node, definition, error)) return false;
  return !error;
}

FDXmlHandler::SubDefList FDXmlParserGen::metadataChildren() const {
  return {{"vstpNumber", SUB_OPTIONAL},     {"planning", SUB_OPTIONAL},   {"mntBlockNumber", SUB_OPTIONAL},
          {"positionError", SUB_OPTIONAL}, {"hgaRequest", SUB_OPTIONAL}, {"comment", SUB_REPEATABLE}};
}

// Matches the element text against a keyword list and hands its 1-based position to store; 0 is
// reserved for no match. An absent element is a success. Returns false only when store refuses the
// value; an unreadable, unknown or forbidden request sets failed and returns true, so the caller
// carries on.
bool FDXmlParserGen::readKeywordRequest(const XmlNode* metadata, const char* element,
                                        const std::vector<const char*>& keywords, const char* unknown, bool allowed,
                                        const char* notAllowed, const std::function<bool(int)>& store,
                                        const std::string& contextText, bool& failed) {
  const XmlNode* node = getChild(metadata, element);
  if (node == nullptr) return true;
  std::string text;
  int request = 0;
  if (!parseString(node, text)) {
    failed = true;
  } else {
    for (std::size_t i = 0; i < keywords.size() && request == 0; ++i) {
      if (elementValueIs(text, keywords[i])) request = static_cast<int>(i) + 1;
    }
    if (request == 0) {
      errorAt(unknown + text, traceLine(node, true));
      failed = true;
    }
  }
  // Tested after the keyword, so an unknown request on a block that allows none gives both
  // messages.
  if (!allowed) {
    errorAt(notAllowed, traceLine(node, false));
    failed = true;
  } else if (!failed && !store(request)) {
    context(contextText);
    return false;
  }
  return true;
}

// The keyword order is tied to the numeric values of HGARequest_e, because the position is cast
// straight to that type: "track" gives 1 and "stow" gives 5. Inserting or reordering a keyword
// without the matching enum change would store a different request.
bool FDXmlParserGen::readAntennaRequests(const XmlNode* metadata, BlockDefinition& definition,
                                         const std::string& contextText, bool& failed) {
  return readKeywordRequest(
      metadata, "hgaRequest", {"track", "track_if_possible", "track_when_possible", "ele-090", "stow"},
      "Unknown HGA request ", hgaRequestAllowed, "HGA request not allowed on block",
      [&](int request) { return definition.setHGARequest(static_cast<HGA>(request), false); }, contextText, failed);
}

// Reads nothing and leaves failed as it is, so the call in parseMetadata has no effect in this
// grammar.
void FDXmlParserGen::readUnitRequests(const XmlNode*, BlockDefinition&, bool&) {}

// A block's metadata: items for the block definition and, in a request,
// sub-period and position-error records for the timeline.
bool FDXmlParserGen::parseMetadata(const XmlNode* node, BlockDefinition& definition) {
  const std::string contextText = blockContext(" metadata");
  // A block list read in timeline mode outside a request has no segment to
  // keep timeline metadata in; it is refused rather than dropped.
  const bool outsideSegments = parseOption == TIMELINE_MODE && !collectTimelineMetadata;
  bool failed = !checkNode(node, {}, metadataChildren(), DATA_NONE);

  if (const XmlNode* vstp = getChild(node, "vstpNumber")) {
    if (!readSubPeriodNumber(vstp, "VSTP", failed)) return false;
  }
  if (const XmlNode* planning = getChild(node, "planning")) {
    if (!parsePlanning(planning, definition)) failed = true;
  }
  if (!setMaintBlockNumber(node, definition, contextText, mntBlockNumberAllowed, failed)) return false;
  if (const XmlNode* positionError = getChild(node, "positionError")) {
    // The reason travels as text: an empty string means the position error may be kept, and any
    // other text is added as context to the refusal.
    readPositionError(positionError, outsideSegments ? OUTSIDE_SEGMENTS : "", failed);
  }
  if (!readAntennaRequests(node, definition, contextText, failed)) return false;
  if (!setBlockComments(node, definition, contextText, failed)) return false;
  readUnitRequests(node, definition, failed);
  // Added once for all collected errors. The readers that can stop early are given contextText, or
  // build their own messages, because this line is not reached after their false return.
  if (failed) context(contextText);
  return !failed;
}

// The epochs and the three offset lists of a position error, then its
// records for the timeline. `refusal` is the reason a timeline without
// segments cannot keep it (empty otherwise).
void FDXmlParserGen::readPositionError(const XmlNode* node, const std::string& refusal, bool& failed) {
  const int line = traceLine(node, false);
  std::vector<double> epochs;
  // Index 0 is along track, 1 cross track and 2 radial, in step with the lists table below and
  // with the cast to OffsetAxis_e.
  std::vector<double> offsets[3];
  bool epochGiven = false;
  // Values are read only from a structurally valid element. The three offset lists are mandatory,
  // and the loop below passes their nodes on without a null test.
  if (!checkNode(node, {},
                 {{"epoch", SUB_OPTIONAL},
                  {"alongtrack", SUB_MANDATORY},
                  {"crosstrack", SUB_MANDATORY},
                  {"radial", SUB_MANDATORY}},
                 DATA_NONE)) {
    failed = true;
  } else {
    std::vector<PositionError_s>* stored = getPosErrMetadataPtr();
    const XmlNode* epoch = getChild(node, "epoch");
    if (epoch != nullptr) {
      int count = 0;
      double* values = nullptr;
      if (!parseTimeList(epoch, count, values)) {
        failed = true;
      } else {
        // The parser hands over a heap array; the smart pointer releases it at the end of this
        // scope, after the values have been copied.
        const std::unique_ptr<double[]> list(values);
        epochs.assign(list.get(), list.get() + count);
        epochGiven = true;
        if (collectTimelineMetadata) {
          const int valueLine = traceLine(epoch, true);
          // A start time of 0.0 means unknown and skips the test. Comparing the first epoch is
          // enough, since the loop below requires the others to follow it.
          if (blockStartTime != 0.0 && blockStartTime > epochs.front()) {
            errorAt("Invalid epoch time(s) defined before block start time", valueLine);
            failed = true;
          }
          // An equal epoch passes: after a stored epoch of 500, a first epoch of 500 is accepted
          // here and compared again before storing, while 499 is an error.
          if (!stored->empty() && stored->back().epoch > epochs.front()) {
            errorAt("Conflicting epoch time(s) defined before previous position error", valueLine);
            failed = true;
          }
          for (std::size_t i = 1; i < epochs.size(); ++i) {
            // Equality is refused too. For 100, 200, 200 the error falls at i = 2 and names epoch
            // number 3 as not later than number 2.
            if (epochs[i] > epochs[i - 1]) continue;
            errorAt("Epoch times shall be in increasing order of time", valueLine);
            context("Epoch time number " + std::to_string(i + 1) + " must be later than number " + std::to_string(i));
            failed = true;
          }
        }
      }
    } else {
      // Without an epoch element the block start serves as the single epoch, which is why each
      // offset list must then hold exactly one value.
      epochs.push_back(blockStartTime);
      if (collectTimelineMetadata) {
        if (blockStartTime == 0.0) {
          errorAt("Missing position error epoch due to undefined block start time", line);
          failed = true;
        } else if (!stored->empty() && stored->back().epoch > blockStartTime) {
          errorAt("Conflicting position error epoch defined before previous one", line);
          context("Position error epoch assumed to be the same as block start time");
          failed = true;
        }
      }
    }
    const struct {
      const char* element;
      const char* name;
      const char* lower;
    } lists[] = {{"alongtrack", "Along track", "along track"},
                 {"crosstrack", "Cross track", "cross track"},
                 {"radial", "Radial", "radial"}};
    for (int k = 0; k < 3; ++k) {
      const XmlNode* element = getChild(node, lists[k].element);
      int count = 0;
      double* values = nullptr;
      if (!parseDistancesList(element, count, values)) {
        failed = true;
        // Goes on to the next axis, so a bad list does not hide errors in the others.
        continue;
      }
      const std::unique_ptr<double[]> list(values);
      offsets[k].assign(list.get(), list.get() + count);
      const int valueLine = traceLine(element, true);
      for (double value : offsets[k]) {
        if (value >= 0.0) continue;
        errorAt(std::string(lists[k].name) + " offset value " + formatPositionErrorOffset(static_cast<OffsetAxis_e>(k), value) +
                    " out of range",
                valueLine);
        context("Value shall not be negative");
        failed = true;
      }
      // With three epochs each list needs three values; epochGiven only selects the wording of the
      // message.
      if (offsets[k].size() != epochs.size()) {
        errorAt(epochGiven ? std::string("Number of ") + lists[k].lower + " and epoch values shall match"
                           : std::string("The number of ") + lists[k].lower + " values shall be one",
                valueLine);
        failed = true;
      }
    }
  }
  // Permission is judged after the contents, so a misplaced position error also has its values
  // checked.
  if (!positionErrorAllowed) {
    const bool predefinedBlock = parseType == PREDEFINED_BLOCKS;
    errorAt(predefinedBlock ? "Position error not allowed on predefined block" : "Position error not allowed on block",
            line);
    if (predefinedBlock) context("Only allowed on timeline blocks");
    failed = true;
  } else if (!refusal.empty()) {
    errorAt("Position error not allowed in a timeline without segments", line);
    context(refusal);
    failed = true;
  }
  // Outside timeline collection the work ends with validation: no warnings are given and no record
  // is stored.
  if (!collectTimelineMetadata) return;
  const char* saving = "This might be cause of conflicts when saving PTR files";
  // This and the next test only warn; failed is not touched, so the records can still be stored.
  if (!blockStartsVstp) {
    warningAt("Position error expected on the first block of the VSTP", line);
    context(saving);
  }
  if (!mntBlockNumberAllowed) {
    warningAt("Position error expected on maintenance block", line);
    context(saving);
  }
  std::vector<PositionError_s>* stored = getPosErrMetadataPtr();
  // Guards the indexing below: every epoch must have a value on all three axes before any record
  // is built.
  const bool complete = !epochs.empty() && offsets[0].size() == epochs.size() && offsets[1].size() == epochs.size() &&
                        offsets[2].size() == epochs.size();
  if (failed || !complete) return;
  const PositionError_s first{epochs[0], offsets[0][0], offsets[1][0], offsets[2][0]};
  // Only the last stored record is compared. With 1, 2, 3 stored at epoch 500, new offsets 1, 2, 4
  // at 500 give the warning, while repeating 1, 2, 3 does not.
  if (!stored->empty() && stored->back().epoch == first.epoch &&
      (stored->back().alongTrack != first.alongTrack || stored->back().crossTrack != first.crossTrack ||
       stored->back().radial != first.radial)) {
    warningAt("Inconsistent data for duplicated position error offset", line);
    context("New offset values will override the ones from previous offset");
  }
  for (std::size_t i = 0; i < epochs.size(); ++i) stored->push_back({epochs[i], offsets[0][i], offsets[1][i], offsets[2][i]});
}

}  // namespace sims
