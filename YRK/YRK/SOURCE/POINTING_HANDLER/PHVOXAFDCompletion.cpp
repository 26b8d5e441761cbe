// The END of a flight-dynamics block: the checks of the whole block (mandatory
// items, time order, the parameters of its type, the mission form settings,
// thermal condition and derived pointing), then SLEW, RADIO_SCIENCE or the
// conversion. Every failure drops the whole block.
#include <initializer_list>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHVOXAFD.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Checked apart from the per-type parameters.
const PHFDParamSet_t kEveryType = PH_FD_BIT(PH_FD_TYPE) | PH_FD_BIT(PH_FD_SCICASE) | PH_FD_BIT(PH_FD_TBEG) |
                                  PH_FD_BIT(PH_FD_TEND) | PH_FD_BIT(PH_FD_USED_ESTIMATOR) |
                                  PH_FD_BIT(PH_FD_THERMAL_CONDITION);

// Takes one unbroken run of identifiers, so a derived item placed outside TREF_0 to ANG3D_END
// would be missed here and in the two other loops over that range.
PHFDParamSet_t derivedItems() {
  PHFDParamSet_t set = 0;
  for (int id = PH_FD_TREF_0; id <= PH_FD_ANG3D_END; ++id) set |= PH_FD_BIT(id);
  return set;
}

// Reports the first text as the error and the others as its notes. The result is false in every
// case, so a check can report and fail in one return statement.
bool refuse(std::initializer_list<const char*> lines) {
  bool first = true;
  for (const char* line : lines) {
    if (first) {
      IR_ERROR("%s", line);
    } else {
      IR_NOTE("%s", line);
    }
    first = false;
  }
  return false;
}

// Reads the block without changing it. The type is taken from the TYPE parameter at construction
// and means nothing until mandatory() has found that parameter given.
class Checks {
 public:
  Checks(const IRVOXAFDBlock_t* block, const IRFileLevelInfo_t* file)
      : b_(block), file_(file), type_(static_cast<PHFDType_t>(block->param[PH_FD_TYPE].code)) {}

  // The chain stops at the first failing check, so a block gets one error with its notes.
  // mandatory() has to stay first, because the later checks rely on the type and on both times.
  bool pass() {
    return mandatory() && timeOrder() && referenceDate() && mosaicPoints() && landerItems() && typeParameters() &&
           inertial() && slew() && thermalCondition() && derivedPointing();
  }

 private:
  bool has(int id) const { return b_->param[id].given != 0; }

  bool mandatory() const {
    if (!has(PH_FD_TYPE)) return refuse({"Pointing TYPE not defined in PTR block"});
    if (!has(PH_FD_TBEG)) return refuse({"Start date TBEG not defined in PTR block"});
    if (!has(PH_FD_TEND)) return refuse({"End date TEND not defined in PTR block"});
    return true;
  }

  // Compares only times that share a base: the same event with the same count, or two absolute
  // times. Deltas of 100 and 50 on one event are refused, 50 and 50 pass, and an event against an
  // absolute time is left unchecked.
  bool timeOrder() const {
    const PHFDTime_t& s = b_->start;
    const PHFDTime_t& e = b_->end;
    if (s.isEvent != 0 && e.isEvent != 0 && YRKCompareLabels(s.event, e.event) && s.count == e.count &&
        s.delta > e.delta)
      return refuse({"End delta time before start delta time in PTR"});
    if (s.isEvent == 0 && e.isEvent == 0 && s.time > e.time) return refuse({"End date TEND before start date TBEG in PTR"});
    return true;
  }

  // An absolute time is later stored relative to the file's reference date (setTime in the
  // conversion), so one absolute end is enough to require it. A block running from event to event
  // does without.
  bool referenceDate() const {
    if ((b_->start.isEvent != 0 && b_->end.isEvent != 0) || file_->refDateDefined != 0) return true;
    return refuse({"No reference date defined in current file", "VOXA FD PTR file also requires YRK PTR header"});
  }

  // The last point of a MOSAIC has its rotations and no slew; it must end
  // before the block does, or its duration would be negative.
  bool mosaicPoints() const {
    // The last point has no closing slew and therefore still sits in currentPoint.
    // PHCompleteVOXAFDBlock appends it after the checks, so nrOfMosaicPoints is one short of the
    // final number here.
    const PHMosaicItems_t& point = b_->currentPoint;
    if (type_ != PH_FD_MOSAIC) {
      // Looks at completed points and at single items of an unfinished one, so even one stray
      // mosaic item refuses a block of another type.
      bool any = b_->nrOfMosaicPoints > 0;
      for (YRKBool_t given : point.given) any = any || given != 0;
      if (any) return refuse({"Invalid use of MOSAIC parameters", "Only allowed on MOSAIC pointing type"});
      return true;
    }
    if (point.given[PH_MOSAIC_ROTY] == 0 || point.given[PH_MOSAIC_ROTX] == 0 ||
        point.given[PH_MOSAIC_SLEW_START] != 0 || point.given[PH_MOSAIC_SLEW_END] != 0)
      return refuse({"Inconsistent end of MOSAIC parameter list"});
    const int n = b_->nrOfMosaicPoints;
    // Slew times count from the block's start. With a last slew end of 650 and a block of 600 the
    // last point would last -50; equal values pass and give it zero. Without a common time base
    // there is no duration to compare with.
    if (n > 0 && PHFDSameTimeBase(b_) && PHFDDuration(b_) < b_->mosaicPoint[n - 1]->slewEnd) {
      IR_ERROR("MOSAIC slew end after end date TEND in PTR");
      IR_NOTE("Last slew ends at %g [seconds], the block lasts %g [seconds]", b_->mosaicPoint[n - 1]->slewEnd,
              PHFDDuration(b_));
      return false;
    }
    return true;
  }

  bool landerItems() const {
    if (b_->landerItemsGiven == 0 || type_ == PH_FD_D2PLND) return true;
    IR_ERROR("Invalid use of LANDER parameters");
    IR_NOTE("Only allowed on LANDER pointing type %s", "D2PLND");
    return false;
  }

  // The order matters: the sets are joined first and FLAGCOMMS is taken out for MOSAIC last, so no
  // table entry can bring it back. Derived items are let through for every type because
  // derivedPointing() judges them with messages of its own.
  PHFDParamSet_t allowed(const PHFDTypeDef_t& def) const {
    PHFDParamSet_t set = def.allowed | def.required | kEveryType | derivedItems();
    if (PHKIBRules()) set |= def.kibAllowed;
    const bool maintenance = type_ == PH_FD_MAINTENANCE || type_ == PH_FD_MAINT_WOL || type_ == PH_FD_MAINT_OCM ||
                             type_ == PH_FD_MAINT_SA;
    if (type_ != PH_FD_SLEW && !maintenance) set |= PH_FD_BIT(PH_FD_RW_ZERO_CROSSING_ALLOWED);
    if (type_ != PH_FD_MOSAIC && PHXRBRules() && CRGetYRKBooleanSetting(ALLOW_XRB_FLAGCOMMS) != 0)
      set |= PH_FD_BIT(PH_FD_FLAGCOMMS);
    if (type_ == PH_FD_MOSAIC) set &= ~PH_FD_BIT(PH_FD_FLAGCOMMS);
    return set;
  }

  // One pass finds both kinds of misfit, an item given but not accepted and an item required but
  // absent, and stops at the first. Both lead to the same message, which lists the expected
  // parameters.
  bool typeParameters() const {
    const PHFDTypeDef_t& def = PHFDTypeDef[type_];
    const PHFDParamSet_t accepted = allowed(def);
    bool valid = true;
    for (int id = 0; id < PH_FD_NR_OF_PARAMS && valid; ++id) {
      if (has(id) && (accepted & PH_FD_BIT(id)) == 0) valid = false;
      if (!has(id) && (def.required & PH_FD_BIT(id)) != 0) valid = false;
    }
    if (valid) return true;
    IR_ERROR("Invalid parameters for pointing type %s", def.messageName);
    // A type without a text of its own for the KIB form falls back to the general one.
    IR_NOTE("Expected parameters: %s", PHKIBRules() && def.kibExpected != nullptr ? def.kibExpected : def.expected);
    return false;
  }

  bool inertial() const {
    if (type_ != PH_FD_INERTIAL) return true;
    const char* error = "Inconsistent INERTIAL pointing parameters";
    // The target comes either from TARGETDIR or from RA and DEC together. The conversion reads
    // whichever is there without testing again, so a mixture or a lone RA must not get past this
    // point.
    if (!has(PH_FD_TARGETDIR)) {
      if (!has(PH_FD_RA) && !has(PH_FD_DEC)) return refuse({error, "Either RA and DEC or TARGETDIR shall be given"});
      if (!has(PH_FD_RA) || !has(PH_FD_DEC)) return refuse({error, "RA and DEC shall both be defined"});
    } else if (has(PH_FD_RA) || has(PH_FD_DEC)) {
      return refuse({error, "RA and DEC not allowed with TARGETDIR"});
    }
    if (has(PH_FD_BODYDIR) && has(PH_FD_AXIS)) return refuse({error, "AXIS not allowed with BODYDIR"});
    // The three axes count as one item: none or all. PHFDRollAlignment reads all three without
    // looking at their given flags.
    const int axes = (has(PH_FD_XAXIS) ? 1 : 0) + (has(PH_FD_YAXIS) ? 1 : 0) + (has(PH_FD_ZAXIS) ? 1 : 0);
    if (axes == 0) return true;
    if (axes != 3) return refuse({"Inconsistent INERTIAL pointing XYZ-axes", "XAXIS YAXIS ZAXIS must all be given"});
    // A roll alignment with a null axis would be delivered as USER_ROLL.
    double reference[3];
    double roll[3];
    // A trial run of the calculation that the conversion repeats; the two vectors are discarded.
    // An AXIS of (0, 1, 0), for example, is parallel to Y and leaves no reference axis.
    if (!PHFDRollAlignment(b_, reference, roll))
      return refuse({error, "XAXIS YAXIS ZAXIS give no roll axis across the boresight"});
    return true;
  }

  // Both flags or neither may be given. Their values are weighed against each other later, in
  // PHApplyVOXAFDSlew.
  bool slew() const {
    if (type_ == PH_FD_SLEW && has(PH_FD_INIT_TIME_FIXED) != has(PH_FD_FINAL_TIME_FIXED))
      return refuse({"Inconsistent SLEW pointing time fixed flags", "INIT/FINAL_TIME_FIXED must both be given"});
    return true;
  }

  bool thermalCondition() const {
    if (!has(PH_FD_THERMAL_CONDITION)) return true;
    if (!PHKIBRules()) return refuse({"THERMAL_CONDITION only allowed for mission KIB"});
    if (type_ == PH_FD_SLEW) return refuse({"THERMAL_CONDITION not allowed on SLEW pointing"});
    return true;
  }

  bool anyGiven(int first, int last) const {
    for (int id = first; id <= last; ++id)
      if (has(id)) return true;
    return false;
  }

  // The two forms refuse different types: MAINTENANCE is only on the second list, NADIR only on
  // the first. The notes in derivedPointing() spell out the same types and have to follow a change
  // here.
  bool derivedRefused() const {
    const bool kib = PHKIBRules();
    const PHFDType_t kibRefused[] = {PH_FD_SLEW,  PH_FD_EARTH,        PH_FD_MAINT_WOL,    PH_FD_MAINT_OCM,
                                     PH_FD_MAINT_SA, PH_FD_NADIR,     PH_FD_ACROSS_TRACK, PH_FD_ALONG_TRACK,
                                     PH_FD_NADIR_POW, PH_FD_MOSAIC,   PH_FD_CUSTOM};
    const PHFDType_t refused[] = {PH_FD_SLEW, PH_FD_EARTH, PH_FD_MAINTENANCE};
    if (kib) {
      for (PHFDType_t type : kibRefused)
        if (type == type_) return true;
      return false;
    }
    for (PHFDType_t type : refused)
      if (type == type_) return true;
    return false;
  }

  bool derivedPointing() const {
    const bool tref0 = has(PH_FD_TREF_0);
    const bool tref1 = has(PH_FD_TREF_1);
    // Equal reference times are refused too, so with both given TREF_1 is strictly later.
    if (tref0 && tref1 && b_->param[PH_FD_TREF_0].value[0] >= b_->param[PH_FD_TREF_1].value[0])
      return refuse({"TREF_1 less than or equal to TREF_0"});
    if ((tref0 || tref1) && !anyGiven(PH_FD_ANG1_START, PH_FD_ANG3D_END))
      return refuse({"TREF_0 and TREF_1 not allowed on request", "No derived pointing rotation parameters found"});
    if (!anyGiven(PH_FD_TREF_0, PH_FD_ANG3D_END)) return true;
    for (int n = 0; n < 3; ++n) {
      // Each rotation owns four consecutive identifiers from ANG1_START: rotation 2 (n = 1) uses
      // offsets 4 to 7. An axis with none of its four is refused.
      const int angles = PH_FD_ANG1_START + 4 * n;
      if (!has(PH_FD_AXIS1 + n) || anyGiven(angles, angles + 3)) continue;
      IR_ERROR("Derived AXIS%d not allowed on request", n + 1);
      IR_NOTE("No derived ANG%d rotation parameters found", n + 1);
      return false;
    }
    if (!PHXRBRules()) return refuse({"Invalid use of derived pointing parameters", "Only allowed on missions XRB and KIB"});
    if (!derivedRefused()) return true;
    if (PHKIBRules())
      return refuse({"Derived pointing parameters not allowed here", "Derived pointing not allowed on:",
                     "SLEW EARTH MAINT_WOL MAINT_OCM MAINT_SA", "NADIR ACROSS ALONG NADIR_POW MOSAIC CUSTOM"});
    return refuse({"Derived pointing parameters not allowed here", "Derived pointing not allowed on:",
                   "SLEW EARTH MAINTENANCE"});
  }

  const IRVOXAFDBlock_t* b_;
  const IRFileLevelInfo_t* file_;
  PHFDType_t type_;
};

// Frees what the block made and owns; nothing of it reaches the timeline.
YRKBool_t drop(IRVOXAFDBlock_t* block) {
  IRFreeVOXAFDMosaicPoints(block);
  IRFreeTimelineEntry(block->entry);
  // The block outlives this call, so it must not keep a pointer to the freed entry.
  block->entry = nullptr;
  return 0;
}

}  // namespace

// The KIB form counts as an XRB form as well. Code meant for XRB alone has to exclude PHKIBRules()
// itself.
bool PHXRBRules() {
  return CRGetYRKBooleanSetting(USE_XRB_PTR_FORMAT) != 0 || CRGetYRKBooleanSetting(USE_KIB_PTR_FORMAT) != 0;
}

bool PHKIBRules() { return CRGetYRKBooleanSetting(USE_KIB_PTR_FORMAT) != 0; }

bool PHCompleteMosaicPoint(IRVOXAFDBlock_t* block) {
  PHMosaicPoint_t* point = static_cast<PHMosaicPoint_t*>(IR_ALLOCATE(sizeof(PHMosaicPoint_t)));
  if (point == nullptr) return false;
  const PHMosaicItems_t& items = block->currentPoint;
  *point = PHMosaicPoint_t{items.value[PH_MOSAIC_ROTY], items.value[PH_MOSAIC_ROTX],
                           items.value[PH_MOSAIC_SLEW_START], items.value[PH_MOSAIC_SLEW_END], nullptr};
  // A successful append hands the point to the block's array, from where IRFreeVOXAFDMosaicPoints
  // releases it. After a failed one it still belongs to this function.
  if (!IRAppend(block->mosaicPoint, block->nrOfMosaicPoints, point)) {
    IRFreeMemory(point);
    return false;
  }
  // Clears the given flags too; otherwise the next point would seem to have the items of this one.
  block->currentPoint = PHMosaicItems_t{};
  return true;
}

YRKBool_t PHCompleteVOXAFDBlock(IRVOXAFDBlock_t* block, IRFileLevelInfo_t* file) {
  block->blockOpen = 0;
  // A block that failed while being read is dropped without running the checks, so no further
  // errors follow from its incomplete contents.
  if (block->failed != 0) return drop(block);
  Checks checks(block, file);
  if (!checks.pass()) return drop(block);
  const int type = block->param[PH_FD_TYPE].code;
  // Only now does the last point join the others, after mosaicPoints() has examined it as the
  // current one and before the conversion counts the points.
  if (type == PH_FD_MOSAIC && !PHCompleteMosaicPoint(block)) return drop(block);
  if (type == PH_FD_SLEW) PHApplyVOXAFDSlew(block);
  // These two end here even when correct: SLEW has changed an earlier request and RADIO_SCIENCE
  // yields no entry, so the block's own entry is released.
  if (type == PH_FD_SLEW || type == PH_FD_RADIO_SCIENCE) return drop(block);
  if (!PHConvertVOXAFDBlock(block, file)) {
    // The conversion can fail after the END entry was cloned. drop() does not release that one, so
    // it goes first and its wanted flag is withdrawn.
    IRFreeTimelineEntry(block->endEntry);
    block->endEntry = nullptr;
    block->endEntryWanted = 0;
    return drop(block);
  }
  return 1;
}
