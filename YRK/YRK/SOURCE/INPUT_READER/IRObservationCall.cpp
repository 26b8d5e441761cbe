// The parameter list of an observation start: its module, roles and pointing
// snippet, its ordinary parameters and its resource profiles, whose points may
// stand relative to the observation's end.
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRProfileItems.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// A point relative to the end is stored 1 s earlier, so that its stored time
// (below -0.999 s) tells it from a point relative to the start.
const double kEndShift = 1.0;

enum Reserved {
  kModule,
  kPrime,
  kRider,
  kSnippet,
  kPower,
  kDataRate,
  kDataVolume,
  kFlowDataRate,
  kFlowDataVolume,
  kReserved
};

struct ReservedName {
  const char* name;
  int reserved;
};
// The PROFILE and ENVELOPE spellings share one code, so both are read in exactly the same way.
const ReservedName kReservedNames[] = {
    {"OBS_MODULE", kModule},          {"PRIME", kPrime},
    {"RIDER", kRider},                {"PTR_SNIPPET_ID", kSnippet},
    {"POWER_PROFILE", kPower},        {"POWER_ENVELOPE", kPower},
    {"DATA_RATE_PROFILE", kDataRate}, {"DATA_RATE_ENVELOPE", kDataRate},
    {"DATA_VOLUME_PROFILE", kDataVolume}, {"DATA_VOLUME_ENVELOPE", kDataVolume},
    {"FLOW_DATA_RATE", kFlowDataRate}, {"FLOW_DATA_VOLUME", kFlowDataVolume}};

// One word of a profile: the parameter's value or a plain item after it.
struct Word {
  const char* text;
  const char* unit;  // null without unit
};

// The points of one profile and where its AVERAGE mark goes.
struct Profile {
  // The count and list point into the observation definition or into a flow's profile, so accepted
  // points are stored there at once and stay there when a later word is refused.
  const IRProfileKind* kind;
  int* count;
  DRProfileValue_t*** list;
  YRKBool_t* average;  // null when the profile takes no AVERAGE
  bool flow;           // a flow's own average, not the observation's
};

class ObservationReader : public IRCallItemReader {
 public:
  ObservationReader(IRSyntaxItem_t** items, int index, IRObservationDef_t* definition)
      : IRCallItemReader(items, index, IR_PARAM_OF_OBS, "observation"), definition_(definition) {
    YRKSafeStrCopy(definition->observation, sizeof definition->observation, label_);
  }

  // Ordinary parameters go straight to the definition's own list; reserved ones come back through
  // reservedOf and apply.
  int run() { return readItems(&definition_->nrOfParameters, &definition_->parameter) ? 1 : 0; }

 private:
  int reservedOf(const char* name) const override {
    for (const ReservedName& entry : kReservedNames)
      if (YRKCompareLabels(name, entry.name)) return entry.reserved;
    // Minus one marks an ordinary parameter, since the reserved codes start at 0.
    return -1;
  }
  // These two parameters name a flow in their value, so the limit on repeats depends on the flow;
  // flowRateAllowed and flowVolumeAllowed check it.
  bool perOwner(int reserved) const override { return reserved == kFlowDataRate || reserved == kFlowDataVolume; }

  bool apply(int reserved, const IRSyntaxItem_t* parameter) override {
    const char* value = IRGetItemValue(parameter);
    switch (reserved) {
      case kModule:
        if (!YRKCheckIfID(value)) {
          IR_ERROR("Invalid observation module identifier %s", value);
          return false;
        }
        YRKSafeStrCopy(definition_->module, sizeof definition_->module, value);
        // The flag is kept apart from the text because the test for concurrent observations
        // distinguishes having no module from having a different one.
        definition_->hasModule = 1;
        return true;
      case kPrime:
        return readRole(value, &definition_->prime);
      case kRider:
        return readRole(value, &definition_->rider);
      case kSnippet:
        YRKSafeStrCopy(definition_->snippetId, sizeof definition_->snippetId, value);
        return true;
      case kPower:
        // The null average pointer means that AVERAGE is no keyword in a power profile: as the
        // parameter's value it is an invalid time, as a later item it ends the profile.
        return readProfile(Profile{&IR_POWER_PROFILE, &definition_->nrOfPowerValues, &definition_->powerProfile,
                                   nullptr, false},
                           &value);
      case kDataRate:
        // An average data volume counts as a data rate, so the two exclude each other. This covers
        // the volume read first; markAverage covers the rate read first.
        if (definition_->nrOfDataVolumeValues > 0 && definition_->isAverageVolume != 0) {
          IR_ERROR("Data date profile not allowed");
          IR_NOTE("Average data volume profile already available");
          return false;
        }
        return readProfile(Profile{&IR_DATA_RATE_PROFILE, &definition_->nrOfDataRateValues,
                                   &definition_->dataRateProfile, nullptr, false},
                           &value);
      case kDataVolume:
        return readProfile(Profile{&IR_DATA_VOLUME_PROFILE, &definition_->nrOfDataVolumeValues,
                                   &definition_->dataVolumeProfile, &definition_->isAverageVolume, false},
                           &value);
      default:
        // Only the two flow codes get here; the value is the flow's name and the points follow as
        // plain items.
        return readFlowProfile(reserved == kFlowDataVolume, value);
    }
  }

  static bool readRole(const char* value, YRKBool_t* role) {
    if (YRKCompareLabels(value, "TRUE")) {
      *role = 1;
    } else if (YRKCompareLabels(value, "FALSE")) {
      *role = 0;
    } else {
      IR_ERROR("Invalid value %s (expected <TRUE|FALSE>)", value);
      return false;
    }
    return true;
  }

  // The next plain item of the list, as a word; false at the end of the profile.
  bool nextWord(Word* word) const {
    // The position is left alone here. readProfile advances it once a word has been used, so the
    // word that ends a profile stays for the next reader.
    if (position_ >= end_ || !IRIsPlainItem(items_[position_])) return false;
    const IRSyntaxItem_t* item = items_[position_];
    *word = Word{item->text, item->hasUnit != 0 ? item->unit : nullptr};
    return true;
  }

  bool markAverage(const Profile& profile) {
    if (*profile.average != 0) {
      IR_ERROR("Average data volume tag already found");
      return false;
    }
    // Only the observation's own average is compared with its data rate here. For a flow the same
    // clash is found by flowVolumeAllowed, after its points have been read.
    if (!profile.flow && definition_->nrOfDataRateValues > 0) {
      IR_ERROR("Average data volume profile not allowed");
      IR_NOTE("Data rate profile already available");
      return false;
    }
    *profile.average = 1;
    return true;
  }

  // The words of a profile, starting with the parameter's value when `first`
  // points to one: "delta value", "END delta value" or "END value" points.
  bool readProfile(const Profile& profile, const char* const* first) {
    const IRProfileKind& kind = *profile.kind;
    bool afterEnd = false;      // the previous word was END
    bool expectValue = false;   // a delta was read
    bool endRelative = false;   // the point being read is relative to the end
    bool anyEndPoint = false;
    double delta = 0;
    double lastStart = 0;
    double lastEnd = 0;
    bool anyStartPoint = false;
    Word word{nullptr, nullptr};
    // The first round may take its word from the parameter's value, which is not an item of the
    // list and so must not advance the position.
    bool fromValue = first != nullptr;
    while (true) {
      if (fromValue) {
        word = Word{*first, nullptr};
      } else if (!nextWord(&word)) {
        break;
      }
      const bool consumeItem = !fromValue;
      const bool parameterValue = fromValue;
      fromValue = false;
      // After a delta the next word can only be the value, so this test stands before the keywords
      // and the delta test; otherwise a numeric value would be taken for another delta.
      if (expectValue) {
        double value = 0;
        if (!IRProfileValue(kind, word.text, word.unit, false, &value)) return false;
        // Points are appended one by one as their value arrives, in the order of the words.
        if (!keepPoint(profile, endRelative, delta, value)) return false;
        expectValue = afterEnd = false;
        if (consumeItem) ++position_;
        continue;
      }
      double time = 0;
      const bool isDelta = IRProfileDelta(word.text, &time);
      if (isDelta && word.unit != nullptr) break;  // a parameter's value has no unit
      if (isDelta) {
        if (afterEnd) {
          // Deltas after END count back from the end, so they are zero or negative: END -10
          // followed by END -5 is accepted, END 5 is refused.
          if (time > IR_PROFILE_TOLERANCE) return IRRefuseProfileDelta(kind, word.text, "Delta time values should not be after end");
          if (anyEndPoint && time < lastEnd + IR_PROFILE_TOLERANCE)
            return IRRefuseProfileDelta(kind, word.text, "Delta time values should be increasing");
          lastEnd = time;
          anyEndPoint = true;
        } else {
          // Points relative to the start must all come before those relative to the end, since the
          // two scales cannot be compared while the duration is unknown.
          if (anyEndPoint) return IRRefuseProfileDelta(kind, word.text, "Expected another end time based delta time");
          // Only the first point needs the sign test; later ones must exceed their predecessor by
          // the tolerance.
          if (!anyStartPoint && time < -IR_PROFILE_TOLERANCE)
            return IRRefuseProfileDelta(kind, word.text, "First time value should be non-negative");
          if (anyStartPoint && time < lastStart + IR_PROFILE_TOLERANCE)
            return IRRefuseProfileDelta(kind, word.text, "Delta time values should be increasing");
          lastStart = time;
          anyStartPoint = true;
        }
        // Remembered for keepPoint, which stores the point only when its value is read in the next
        // round.
        endRelative = afterEnd;
        delta = time;
        expectValue = true;
      } else if (YRKCompareLabels(word.text, "END")) {
        if (afterEnd) return IRRefuseProfileDelta(kind, word.text, "End time reference tag already found");
        afterEnd = true;
      } else if (afterEnd) {
        // END value: a point at the end itself.
        if (anyEndPoint && lastEnd > -IR_PROFILE_TOLERANCE) {
          IR_ERROR("Invalid %s profile zero delta time", kind.name);
          IR_NOTE("Delta time values should be increasing");
          return false;
        }
        double value = 0;
        if (!IRProfileValue(kind, word.text, word.unit, false, &value) ||
            !keepPoint(profile, true, 0, value))
          return false;
        // Recorded as delta 0, so that a repeated END value is refused as not increasing.
        lastEnd = 0;
        anyEndPoint = true;
        // The mark belongs to no point, so it can stand before the first delta or between two
        // complete points.
        afterEnd = false;
      } else if (profile.average != nullptr && YRKCompareLabels(word.text, "AVERAGE")) {
        // The parameter's own value has to belong to the profile, so an unknown word is an error
        // here, while the same word as a later item just ends the profile.
        if (!markAverage(profile)) return false;
      } else if (parameterValue) {
        IR_ERROR("Invalid time value %s", word.text);
        return false;
      } else {
        // Not consumed: the item is left at the current position for whoever reads the list next.
        break;
      }
      if (consumeItem) ++position_;
    }
    if (afterEnd) return IRReportIncompleteProfile(kind, "No delta time found after the end time tag");
    // A delta without its value, for example a list that ends after "0 100 60".
    if (expectValue) return IRReportIncompleteProfile(kind);
    return true;
  }

  bool keepPoint(const Profile& profile, bool endRelative, double delta, double value) {
    const bool average = profile.average != nullptr && *profile.average != 0;
    // The comparison uses the unshifted delta, so it meets END 0 as well as the short form END
    // value, which arrives here with delta 0.
    if (average && endRelative && value > 0 && delta > -IR_PROFILE_TOLERANCE && delta < IR_PROFILE_TOLERANCE) {
      IR_ERROR("Non-zero data volume not allowed at end time");
      IR_NOTE("In average data volume converted to data rate");
      return false;
    }
    // With the shift of 1 s, END -10 is stored as -11 and the end itself as -1, while a
    // start-relative 30 stays 30. Code that reads the points has to add the second back for times
    // below the limit.
    return IRAppendProfilePoint(profile.count, profile.list, endRelative ? delta - kEndShift : delta, value);
  }

  bool readFlowProfile(bool volume, const char* flow) {
    if (!YRKCheckIfID(flow)) {
      IR_ERROR(volume ? "Invalid flow name %s in data volume profile" : "Invalid flow name %s in data rate profile",
               flow);
      return false;
    }
    if (IRCrossCheckFlow(definition_->experiment, flow) == 0) return noContext();
    // The rate check can run before anything is created. The volume check has to wait, because
    // whether the profile is an average is known only after its words are read.
    if (!volume && !flowRateAllowed(flow)) return false;
    IRFlowProfile_t* profile = IRCreateDataFlowProfile(flow);
    if (profile == nullptr) return false;
    // References, so that the append below updates the count and the list in the definition
    // itself.
    int& count = volume ? definition_->nrOfFlowDataVolumeProfiles : definition_->nrOfFlowDataRateProfiles;
    IRFlowProfile_t**& list = volume ? definition_->flowDataVolumeProfile : definition_->flowDataRateProfile;
    // Once appended, the profile belongs to the definition, so the failures further down return
    // without freeing it; only a failed append frees it here.
    if (!IRAppend(list, count, profile)) {
      IRFreeMemory(profile);
      return false;
    }
    // The points and the average mark go to the flow's profile, and the last member keeps
    // markAverage from comparing them with the observation's data rate.
    const Profile points{volume ? &IR_DATA_VOLUME_PROFILE : &IR_DATA_RATE_PROFILE, &profile->nrOfValues,
                         &profile->value, volume ? &profile->isAverage : nullptr, true};
    // Null because the parameter's value was the flow name; the first point starts with the next
    // plain item.
    if (!readProfile(points, nullptr)) return false;
    if (profile->nrOfValues == 0) {
      IR_ERROR("No values defined for profile of flow %s", flow);
      return false;
    }
    return !volume || flowVolumeAllowed(profile);
  }

  // One data-rate profile per flow; an average data volume of the flow is one too.
  bool flowRateAllowed(const char* flow) const {
    for (int i = 0; i < definition_->nrOfFlowDataRateProfiles; ++i) {
      if (!YRKCompareLabels(definition_->flowDataRateProfile[i]->label, flow)) continue;
      IR_ERROR("DR profile for flow %s already defined", flow);
      return false;
    }
    for (int i = 0; i < definition_->nrOfFlowDataVolumeProfiles; ++i) {
      const IRFlowProfile_t* volume = definition_->flowDataVolumeProfile[i];
      // A volume profile that is not an average may stand beside a data rate of the same flow.
      if (volume->isAverage == 0 || !YRKCompareLabels(volume->label, flow)) continue;
      IR_ERROR("DR profile for flow %s already defined", flow);
      IR_NOTE("In average data volume converted to data rate");
      return false;
    }
    return true;
  }

  bool flowVolumeAllowed(const IRFlowProfile_t* added) const {
    // The added profile is already the last of the list, so the loop stops one short of it;
    // otherwise it would clash with itself. With three profiles, only indexes 0 and 1 are
    // compared.
    for (int i = 0; i + 1 < definition_->nrOfFlowDataVolumeProfiles; ++i) {
      const IRFlowProfile_t* earlier = definition_->flowDataVolumeProfile[i];
      // One flow may have both an average and a plain volume profile, but not two of the same
      // sort.
      if (!YRKCompareLabels(earlier->label, added->label) || earlier->isAverage != added->isAverage) continue;
      IR_ERROR("DV profile for flow %s already defined", added->label);
      return false;
    }
    if (added->isAverage == 0) return true;
    for (int i = 0; i < definition_->nrOfFlowDataRateProfiles; ++i) {
      if (!YRKCompareLabels(definition_->flowDataRateProfile[i]->label, added->label)) continue;
      IR_ERROR("DV profile for flow %s already defined", added->label);
      IR_NOTE("In average data volume converted to data rate");
      return false;
    }
    return true;
  }

  IRObservationDef_t* definition_;
};

}  // namespace

// Returns 1 when the whole list was read and 0 after a refusal; in that case the definition may
// already be partly filled.
int IRCheckObservation(IRSyntaxItem_t** items, int index, IRObservationDef_t* definition) {
  return ObservationReader(items, index, definition).run();
}
