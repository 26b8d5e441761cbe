// The lines of an operations-centre flight-dynamics block read into the block
// record: one parameter per line, the mosaic and lander items, their values and
// the checks of each line. END hands the block to the completion.
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHVOXAFD.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHVOXAFDTypes.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

namespace {

// Selects the branch of LineReader::read(keyword, param) that converts the value. kReal1, kReal2
// and kReal3 must stay adjacent and in this order, because the number of values to read is
// computed as 1 + kind - kReal1.
enum Kind {
  kFlag,
  kType,
  kSciCase,
  kTime,
  kHga,
  kMotion,
  kParameterSet,
  kReal1,
  kReal2,
  kReal3,
  kUnitVector,
  kText,
  kRefTime,
  kBody,
  kThermal,
  kYDir,
  kEastWest,
  kEstimator
};

// One accepted parameter of the block. The id is the index into block_->param, and the two message
// pointers are handed to the error macros, so a kFlag row needs an invalid text with one %s and a
// kUnitVector row needs one without.
struct Keyword {
  PHFDParamID_t id;
  const char* name;
  const char* longName;  // a second spelling, or null
  bool alone;            // the line holds this item only
  Kind kind;
  const char* alreadyDefined;
  const char* invalid;  // a flag's invalid value, a unit vector's null value
};

// Searched from the top, so the first row whose name or longName matches wins. The rows written as
// PH_FD_ANG1_START + 1 to + 10 rely on the enumeration keeping those ids consecutive in the order
// start, end, rate start, rate end for each angle; inserting an id there would shift values into
// the wrong slots.
const Keyword kKeywords[] = {
    {PH_FD_TYPE, "TYPE", nullptr, true, kType, "Pointing TYPE already defined", nullptr},
    {PH_FD_SCICASE, "SCICASE", nullptr, true, kSciCase, "SCICASE already defined", nullptr},
    {PH_FD_TBEG, "TBEG", "TBEGIN", false, kTime, "Start date TBEG already defined", nullptr},
    {PH_FD_TEND, "TEND", nullptr, false, kTime, "End date TEND already defined", nullptr},
    {PH_FD_NORTH, "NORTH", nullptr, true, kFlag, "NORTH flag already defined", "Invalid NORTH flag %s"},
    {PH_FD_FLAGCOMMS, "FLAGCOMMS", nullptr, true, kFlag, "FLAGCOMMS already defined", "Invalid FLAGCOMMS %s"},
    {PH_FD_HGA, "HGA", nullptr, true, kHga, "HGA already defined", nullptr},
    {PH_FD_ECLIPTIC, "ECLIPTIC", nullptr, true, kFlag, "ECLIPTIC flag already defined", "Invalid ECLIPTIC flag %s"},
    {PH_FD_PARAMETER_SET, "PARAMETER_SET", nullptr, true, kParameterSet, "PARAMETER_SET already defined", nullptr},
    {PH_FD_TARGETDIR, "TARGETDIR", nullptr, false, kReal2, "TARGETDIR RA and DEC already defined", nullptr},
    {PH_FD_BODYDIR, "BODYDIR", nullptr, false, kReal2, "BODYDIR RA and DEC already defined", nullptr},
    {PH_FD_XAXIS, "XAXIS", nullptr, false, kReal3, "XAXIS vector already defined", nullptr},
    {PH_FD_YAXIS, "YAXIS", nullptr, false, kReal3, "YAXIS vector already defined", nullptr},
    {PH_FD_ZAXIS, "ZAXIS", nullptr, false, kReal3, "ZAXIS vector already defined", nullptr},
    {PH_FD_ANGLE, "ANGLE", nullptr, false, kReal1, "Off-track ANGLE already defined", nullptr},
    {PH_FD_ANG_X_EAST, "ANG_X_EAST", nullptr, false, kReal1, "ANG_X_EAST already defined", nullptr},
    {PH_FD_RADIUS, "RADIUS", nullptr, false, kReal1, "RADIUS already defined", nullptr},
    {PH_FD_OBJECT, "OBJECT", nullptr, true, kText, "OBJECT already defined", nullptr},
    {PH_FD_SECOND_AXIS, "SECOND_AXIS", nullptr, false, kUnitVector, "SECOND_AXIS vector already defined",
     "SECOND_AXIS vector is a NULL vector"},
    {PH_FD_OFFSET_CA, "OFFSET_CA", nullptr, false, kReal1, "OFFSET_CA already defined", nullptr},
    {PH_FD_INIT_TIME_FIXED, "INIT_TIME_FIXED", nullptr, true, kFlag, "INIT_TIME_FIXED flag already defined",
     "Invalid INIT_TIME_FIXED flag %s"},
    {PH_FD_FINAL_TIME_FIXED, "FINAL_TIME_FIXED", nullptr, true, kFlag, "FINAL_TIME_FIXED flag already defined",
     "Invalid FINAL_TIME_FIXED flag %s"},
    {PH_FD_MOTION, "MOTION", nullptr, true, kMotion, "MOTION flag already defined", nullptr},
    {PH_FD_TREF_0, "TREF_0", nullptr, true, kRefTime, "Derived TREF_0 time already defined", nullptr},
    {PH_FD_TREF_1, "TREF_1", nullptr, true, kRefTime, "Derived TREF_1 time already defined", nullptr},
    {PH_FD_AXIS1, "AXIS1", nullptr, false, kUnitVector, "Derived AXIS1 vector already defined",
     "Derived AXIS1 vector is a NULL vector"},
    {PH_FD_AXIS2, "AXIS2", nullptr, false, kUnitVector, "Derived AXIS2 vector already defined",
     "Derived AXIS2 vector is a NULL vector"},
    {PH_FD_AXIS3, "AXIS3", nullptr, false, kUnitVector, "Derived AXIS3 vector already defined",
     "Derived AXIS3 vector is a NULL vector"},
    {PH_FD_ANG1_START, "ANG1_START", nullptr, false, kReal1, "Derived ANG1_START value already defined", nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 1), "ANG1_END", nullptr, false, kReal1, "Derived ANG1_END value already defined",
     nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 2), "ANG1D_START", nullptr, false, kReal1,
     "Derived ANG1D_START value already defined", nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 3), "ANG1D_END", nullptr, false, kReal1,
     "Derived ANG1D_END value already defined", nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 4), "ANG2_START", nullptr, false, kReal1,
     "Derived ANG2_START value already defined", nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 5), "ANG2_END", nullptr, false, kReal1, "Derived ANG2_END value already defined",
     nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 6), "ANG2D_START", nullptr, false, kReal1,
     "Derived ANG2D_START value already defined", nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 7), "ANG2D_END", nullptr, false, kReal1,
     "Derived ANG2D_END value already defined", nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 8), "ANG3_START", nullptr, false, kReal1,
     "Derived ANG3_START value already defined", nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 9), "ANG3_END", nullptr, false, kReal1, "Derived ANG3_END value already defined",
     nullptr},
    {PHFDParamID_t(PH_FD_ANG1_START + 10), "ANG3D_START", nullptr, false, kReal1,
     "Derived ANG3D_START value already defined", nullptr},
    {PH_FD_ANG3D_END, "ANG3D_END", nullptr, false, kReal1, "Derived ANG3D_END value already defined", nullptr},
    {PH_FD_LOS, "LOS", nullptr, false, kUnitVector, "LOS vector already defined", "LOS vector is a NULL vector"},
    {PH_FD_AXIS_ALONG_NORMAL, "AXIS_ALONG_NORMAL", nullptr, false, kUnitVector,
     "AXIS_ALONG_NORMAL vector already defined", "AXIS_ALONG_NORMAL vector is a NULL vector"},
    {PH_FD_SLIT_AXIS, "SLIT_AXIS", nullptr, false, kUnitVector, "SLIT_AXIS vector already defined",
     "SLIT_AXIS vector is a NULL vector"},
    {PH_FD_BODY, "BODY", nullptr, true, kBody, "Solar system BODY already defined", nullptr},
    {PH_FD_THERMAL_CONDITION, "THERMAL_CONDITION", nullptr, true, kThermal, "THERMAL_CONDITION already defined",
     nullptr},
    {PH_FD_AXIS, "AXIS", "POINTING_AXIS", false, kUnitVector, "(POINTING_)AXIS vector already defined",
     "(POINTING_)AXIS vector is a NULL vector"},
    {PH_FD_LAT, "LAT", "LATITUDE", false, kReal1, "Latitude LAT(ATITUDE) already defined", nullptr},
    {PH_FD_LON, "LON", "LONGITUDE", false, kReal1, "Longitude LON(ONGITUDE) already defined", nullptr},
    {PH_FD_HEI, "HEI", "HEIGHT", false, kReal1, "Height HEI(GHT) already defined", nullptr},
    {PH_FD_YDIR, "YDIR", nullptr, true, kYDir, "YDIR flag already defined", nullptr},
    {PH_FD_ID, "ID", nullptr, true, kText, "Station ID already defined", nullptr},
    {PH_FD_EAST_WEST, "EAST_WEST", nullptr, true, kEastWest, "EAST_WEST limb point already defined", nullptr},
    {PH_FD_ACROSS_OFFSET, "ACROSS_OFFSET", nullptr, false, kReal1, "Across-track angle ACROSS already defined",
     nullptr},
    {PH_FD_ALONG_OFFSET, "ALONG_OFFSET", nullptr, false, kReal1, "Along-track angle ACROSS already defined", nullptr},
    {PH_FD_RA, "RA", nullptr, false, kReal1, "Inertial RA value already defined", nullptr},
    {PH_FD_DEC, "DEC", nullptr, false, kReal1, "Inertial DEC value already defined", nullptr},
    {PH_FD_RW_ZERO_CROSSING_ALLOWED, "RW_ZERO_CROSSING_ALLOWED", nullptr, true, kFlag,
     "RW zero crossing allowed flag already defined", "Invalid RW zero crossing allowed flag %s"},
    // Further items of this line are ignored.
    {PH_FD_USED_ESTIMATOR, "USED_ESTIMATOR", nullptr, false, kEstimator, "USED_ESTIMATOR already defined", nullptr},
};

// Returns null for an unlisted name, which is not yet an error: mosaic items, lander items and END
// have no row here and are sorted out by LineReader::read().
const Keyword* findKeyword(const char* name) {
  for (const Keyword& keyword : kKeywords)
    if (YRKCompareLabels(name, keyword.name) || (keyword.longName != nullptr && YRKCompareLabels(name, keyword.longName)))
      return &keyword;
  return nullptr;
}

// True for a bare word with no value, unit, raw/eng marking, fixed marking or parameters. It
// recognises the END line as well as the second and third values of a vector, which arrive as
// separate items.
bool isPlainLabel(const IRSyntaxItem_t* item) {
  return item->isLabel != 0 && item->hasValue == 0 && item->hasUnit == 0 && item->rawEng == IR_RAW_ENG_NONE &&
         item->isFixed == 0 && item->nrOfParameters == 0;
}

// The digits that begin a text as a number, -1 when there are none or more than fit.
long leadingNumber(const char* text, bool whole) {
  long number = 0;
  size_t i = 0;
  for (; text[i] >= '0' && text[i] <= '9'; ++i) {
    // At most nine digits are taken, so the result cannot exceed 999999999 and fits even a 32-bit
    // long. A tenth digit gives -1 instead of an overflow.
    if (i >= 9) return -1;
    number = number * 10 + (text[i] - '0');
  }
  // With whole set, the digits must run to the end of the text: "12" gives 12 but "12_START" gives
  // -1. Without it "12_START" gives 12. A text that starts with no digit gives -1 in both cases.
  if (i == 0 || (whole && text[i] != '\0')) return -1;
  return number;
}

// A label that begins with `prefix` and ends with `suffix` (case-insensitive),
// longer than both together.
bool framedBy(const char* name, const char* prefix, const char* suffix) {
  const size_t length = std::strlen(name);
  const size_t prefixLength = std::strlen(prefix);
  const size_t suffixLength = std::strlen(suffix);
  // At least one character must remain between prefix and suffix, which also keeps the two from
  // overlapping in the name. With "SLEW_" and "_START", "SLEW_3_START" has 12 characters against
  // 11 and passes, while "SLEW__START" has 11 and does not.
  if (length <= prefixLength + suffixLength) return false;
  char head[PH_FD_TEXT_SIZE];
  // The size passed counts the terminator, hence prefixLength + 1, and is capped at the buffer.
  // The copy is needed because the label comparison works on whole strings, whereas the suffix
  // already ends where the name ends.
  YRKSafeStrCopy(head, prefixLength + 1 < sizeof head ? prefixLength + 1 : sizeof head, name);
  return YRKCompareLabels(head, prefix) && YRKCompareLabels(name + length - suffixLength, suffix);
}

// Reads a single line into the block. Both pointers are borrowed and the reader has no state of
// its own, so whatever must survive to the next line, such as the mosaic point being filled, lives
// in the block. A bad line sets block_->failed, which is not cleared again until the next block
// begins, and reading goes on so that later lines are checked too.
class LineReader {
 public:
  LineReader(IRSyntaxData_t* line, IRVOXAFDBlock_t* block) : line_(line), block_(block) {}

  // Needs a line with at least one item; PHProcessVOXAFDRequest returns on empty lines before
  // getting here.
  void read() {
    const IRSyntaxItem_t* first = line_->items[0];
    // The lookup comes before the format check because the row decides what is well formed:
    // whether further items may follow and whether the value may be something other than a label.
    const Keyword* keyword = findKeyword(first->text);
    if ((keyword != nullptr && keyword->alone && line_->nrOfItems > 1) || !wellFormed(first, keyword)) {
      IR_ERROR("Invalid format for parameter %s in PTR block", first->text);
      IR_NOTE("Format should be <parameter> = <value>");
      block_->failed = 1;
      return;
    }
    // Numbered names are tried before the keyword table. Both calls return true once the name is
    // recognised, even if its value was bad, so that line is not reported a second time as an
    // unknown parameter.
    if (mosaicItem(first->text) || landerItem(first->text)) return;
    if (keyword != nullptr) return parameter(*keyword);
    // A bare END has already been taken by isEndLine(), so this is reached by a form such as "END
    // = 5", which passes the format check but does not close the block.
    if (YRKCompareLabels(first->text, "END")) {
      IR_ERROR("Invalid format for END keyword in PTR block");
    } else {
      IR_ERROR("Unknown VOXA FD PTR block parameter %s", first->text);
    }
    block_->failed = 1;
  }

 private:
  // Requires exactly the form name = value on the first item, without unit or other decoration.
  // Only EAST_WEST may have a value that is not a label.
  static bool wellFormed(const IRSyntaxItem_t* item, const Keyword* keyword) {
    const bool quotedAllowed = keyword != nullptr && keyword->id == PH_FD_EAST_WEST;
    return item->isLabel != 0 && item->hasValue != 0 && (item->valueIsLabel != 0 || quotedAllowed) &&
           item->hasUnit == 0 && item->rawEng == IR_RAW_ENG_NONE && item->isFixed == 0 && item->nrOfParameters == 0;
  }

  // Text after the equals sign of the first item. Used only after wellFormed() has confirmed that
  // the item has a value.
  const char* value() const { return IRGetItemValue(line_->items[0]); }

  // Reports the message and marks the block as failed. Code that calls IR_ERROR directly has to
  // set failed itself if the line is to count against the block.
  template <typename... Args>
  void fail(const char* format, Args... args) {
    IR_ERROR(format, args...);
    block_->failed = 1;
  }

  // PHGetVOXAFDValues has already reported the reason when it returns 0, so only the failed mark
  // is added here.
  bool oneValue(double* v) {
    if (PHGetVOXAFDValues(line_, 1, v) != 0) return true;
    block_->failed = 1;
    return false;
  }

  // ROTY_n, ROTX_n, SLEW_n_START and SLEW_n_END, in that order per point.
  bool mosaicItem(const char* name) {
    for (int pair = 0; pair < PH_NR_OF_MOSAIC_LABELS; ++pair) {
      const char* prefix = PHMosaicStartLabel[pair];
      const char* suffix = PHMosaicEndLabel[pair];
      if (!framedBy(name, prefix, suffix)) continue;
      // The digits are followed by the suffix, so trailing text is allowed. A number outside 1 to
      // 99999 means the name is not taken as a mosaic item and goes on to the other lookups.
      const long n = leadingNumber(name + std::strlen(prefix), false);
      if (n < 1 || n > 99999) continue;
      double v = 0;
      if (oneValue(&v)) acceptMosaicItem(pair, n, v, name);
      return true;
    }
    return false;
  }

  // Only the first ordering error of a block is printed. Once a point is broken the items after it
  // tend to mismatch as well, so later ones just set failed.
  void mosaicError(const char* format, const char* text) {
    if (block_->mosaicErrorReported == 0) fail(format, text);
    block_->failed = 1;
    block_->mosaicErrorReported = 1;
  }

  // nrOfMosaicPoints counts the completed points, and currentPoint collects point k + 1. Nothing
  // marks the end of a point; it is recognised by the ROTY of the next one. With k = 0, the four
  // items of point 1 fill currentPoint, then ROTY_2 has n = k + 2 and completes point 1 before its
  // own value is stored. The last point has no following ROTY, so it is still in currentPoint when
  // END arrives.
  void acceptMosaicItem(int item, long n, double v, const char* name) {
    PHMosaicItems_t& point = block_->currentPoint;
    const long k = block_->nrOfMosaicPoints;
    const bool roty = point.given[PH_MOSAIC_ROTY] != 0;
    const bool rotx = point.given[PH_MOSAIC_ROTX] != 0;
    const bool slewStart = point.given[PH_MOSAIC_SLEW_START] != 0;
    const bool slewEnd = point.given[PH_MOSAIC_SLEW_END] != 0;
    if (item == PH_MOSAIC_ROTY && n == k + 2 && roty && rotx && slewStart && slewEnd) {
      // If completion refuses the point, the new ROTY value is dropped and currentPoint is not
      // written here.
      if (!PHCompleteMosaicPoint(block_)) return;
    } else {
      // Each item needs the one before it in the same point and may be given once. The comparisons
      // depend on the constants being ordered ROTY, ROTX, SLEW_START, SLEW_END. For example,
      // SLEW_1_START straight after ROTY_1 is refused because ROTX_1 is absent.
      const bool inOrder = n == k + 1 && !point.given[item] && (item < PH_MOSAIC_ROTX || roty) &&
                           (item < PH_MOSAIC_SLEW_START || rotx) && (item < PH_MOSAIC_SLEW_END || slewStart);
      if (!inOrder) return mosaicError("Inconsistent MOSAIC parameter %s", name);
      if (item == PH_MOSAIC_SLEW_START) {
        // A slew may start exactly when the previous one ended, and the first may start at 0 but
        // not earlier. If point 1 ended at 120, SLEW_2_START = 120 is accepted and 119 is not.
        const double earliest = k == 0 ? 0.0 : block_->mosaicPoint[k - 1]->slewEnd;
        if (v < earliest) return mosaicError("Non-consecutive slew start time %s", value());
      }
      // The end must be strictly later than the start, so a slew of zero length is refused. The
      // start is known to be present because inOrder required it.
      if (item == PH_MOSAIC_SLEW_END && v <= point.value[PH_MOSAIC_SLEW_START])
        return mosaicError("Non-consecutive slew end time %s", value());
    }
    block_->currentPoint.given[item] = 1;
    block_->currentPoint.value[item] = v;
  }

  // DT_SEC_n and the other lander items: checked, not kept.
  bool landerItem(const char* name) {
    for (const char* prefix : PHLanderStartLabel) {
      if (!framedBy(name, prefix, "")) continue;
      // The number must reach the end of the name and lie in 0 to 999; otherwise the name is not
      // taken as a lander item with this prefix.
      const long n = leadingNumber(name + std::strlen(prefix), true);
      if (n < 0 || n > 999) continue;
      double v = 0;
      oneValue(&v);
      // Set even when the value was invalid: it records that the block contains such an item,
      // while the bad value is recorded in failed.
      block_->landerItemsGiven = 1;
      return true;
    }
    return false;
  }

  // A repeated parameter fails the block and leaves the first value in place. given is set only
  // after a successful read, so after a rejected line the same parameter can be given again
  // without the "already defined" message. A rejected line may have left a partial value behind,
  // so consult given before using value, code or text.
  void parameter(const Keyword& keyword) {
    PHFDParam_t& param = block_->param[keyword.id];
    if (param.given != 0) return fail("%s", keyword.alreadyDefined);
    if (read(keyword, param)) param.given = 1;
  }

  // The invalid argument is used as a format string and must contain one %s for the offending
  // value.
  bool flag(const char* invalid, int* target) {
    if (YRKCompareLabels(value(), "TRUE") || YRKCompareLabels(value(), "FALSE")) {
      *target = YRKCompareLabels(value(), "TRUE") ? 1 : 0;
      return true;
    }
    fail(invalid, value());
    return false;
  }

  // Stores the index of the matching label, so the order of a caller's list defines the stored
  // code. Without a match the target is left alone and nothing is reported; the caller does that.
  bool choice(const char* const* labels, int count, int* target) {
    for (int i = 0; i < count; ++i) {
      if (YRKCompareLabels(value(), labels[i])) {
        *target = i;
        return true;
      }
    }
    return false;
  }

  // Converts the value according to the keyword's kind. A false result means that the error has
  // been reported and the block marked as failed, so parameter() only has to leave given unset.
  bool read(const Keyword& keyword, PHFDParam_t& param) {
    const char* text = value();
    switch (keyword.kind) {
      case kFlag:
        return flag(keyword.invalid, &param.code);
      case kType: {
        PHFDType_t type = PH_FD_NADIR;
        if (!PHFindFDType(text, &type, param.text, sizeof param.text)) {
          fail("Invalid pointing TYPE %s", text);
          return false;
        }
        param.code = type;
        return true;
      }
      case kSciCase:
        if (!YRKCheckIfInt(text, &param.code)) {
          fail("Invalid SCICASE number %s", text);
          return false;
        }
        // The number is already in param.code when the range 0 to 99 is tested; a rejected one
        // stays there with given unset.
        if (param.code < 0 || param.code > 99) {
          fail("SCICASE number %s out of range", text);
          return false;
        }
        return true;
      case kTime:
        // The time goes into block_->start or block_->end, not into param, whose given mark just
        // tells that it was read. referenceTime() relies on that mark for TBEG.
        return readTime(keyword.id == PH_FD_TBEG);
      case kHga:
      case kMotion: {
        const char* const labels[] = {"1", "2"};
        if (choice(labels, 2, &param.code)) {
          // Turns the list index into the number written on the line: "1" is index 0 and is stored
          // as 1, "2" is stored as 2.
          param.code += 1;
          return true;
        }
        fail(keyword.kind == kHga ? "Invalid HGA selection %s" : "Invalid MOTION flag %s", text);
        return false;
      }
      case kParameterSet:
        return parameterSet(param);
      case kReal1:
      case kReal2:
      case kReal3:
        // kReal2 gives 1 + 1 = 2 and kReal3 gives 1 + 2 = 3; the line must hold exactly that many
        // values.
        if (PHGetVOXAFDValues(line_, 1 + keyword.kind - kReal1, param.value) != 0) return true;
        block_->failed = 1;
        return false;
      case kUnitVector:
        if (PHGetVOXAFDValues(line_, 3, param.value) == 0) {
          block_->failed = 1;
          return false;
        }
        // Tested before normalising, since a vector of length zero has no direction to scale. Any
        // other length is accepted: 0 0 2 is stored as 0 0 1.
        if (param.value[0] == 0.0 && param.value[1] == 0.0 && param.value[2] == 0.0) {
          fail("%s", keyword.invalid);
          return false;
        }
        YRKNormaliseVector(param.value);
        return true;
      case kText:
        YRKSafeStrCopy(param.text, sizeof param.text, text);
        return true;
      case kRefTime:
        return referenceTime(keyword.id == PH_FD_TREF_0, param);
      case kBody:
        return body(param);
      case kThermal: {
        const char* const labels[] = {"HOT", "COOL", "PIL"};
        if (choice(labels, 3, &param.code)) {
          // Stored from 1: HOT is 1, COOL is 2 and PIL is 3, so 0 does not stand for any
          // condition.
          param.code += 1;
          return true;
        }
        fail("Invalid THERMAL_CONDITION %s", text);
        IR_NOTE("Expected condition HOT|COOL|PIL");
        return false;
      }
      case kYDir: {
        const char* const labels[] = {"+1", "1", "TRUE", "-1", "FALSE"};
        int found = 0;
        if (choice(labels, 5, &found)) {
          // The first three labels mean positive and the last two negative, so "TRUE" at index 2
          // gives 1 and "-1" at index 3 gives 0. A new label must go on the right side of this
          // boundary.
          param.code = found < 3 ? 1 : 0;
          return true;
        }
        fail("Invalid YDIR flag %s", text);
        return false;
      }
      case kEastWest: {
        // The index is kept as it is: W is 0 and E is 1.
        const char* const labels[] = {"W", "E"};
        if (choice(labels, 2, &param.code)) return true;
        fail("Invalid EAST_WEST limb point %s", text);
        return false;
      }
      case kEstimator: {
        // GYROSTELLAR is 0 and GYROLESS is 1. The order has to agree with the default code set in
        // PHBeginVOXAFDBlock.
        const char* const labels[] = {"GYROSTELLAR", "GYROLESS"};
        if (choice(labels, 2, &param.code)) return true;
        fail("Invalid USED ESTIMATOR value %s. ALlowed values are GYROLESS or GYROSTELLAR", text);
        return false;
      }
    }
    return false;
  }

  // "DEFAULT" is -1; an integer out of range is reported and kept.
  bool parameterSet(PHFDParam_t& param) {
    if (YRKCompareLabels(value(), "DEFAULT")) {
      param.code = -1;
      return true;
    }
    if (!YRKCheckIfInt(value(), &param.code)) {
      fail("Invalid PARAMETER_SET %s", value());
      return false;
    }
    // Uses IR_ERROR without fail(), so an integer out of range leaves block_->failed as it was and
    // still counts as given. A literal -1 passes without a message and equals DEFAULT.
    if (param.code != -1 && (param.code < 0 || param.code > 99999))
      IR_ERROR("Value %s of parameter %s out of range", value(), line_->items[0]->text);
    return true;
  }

  bool body(PHFDParam_t& param) {
    int number = 0;
    if (!YRKCheckIfInt(value(), &number)) {
      fail("Invalid integer value %s for parameter %s", value(), line_->items[0]->text);
    } else if (number < 1 || number > PH_NR_OF_SS_BODIES) {
      // Body numbers start at 1 but the label table at 0, so the range test also protects the
      // lookup below: body 1 takes PHSSBodyLabel[0].
      fail("Invalid solar system BODY ID %d", number);
    } else {
      param.code = number;
      YRKSafeStrCopy(param.text, sizeof param.text, PHSSBodyLabel[number - 1]);
      return true;
    }
    // Reached by both failures above, for a text that is no integer and for a number out of range.
    IR_NOTE("BODY should be an integer from 1 to %d", PH_NR_OF_SS_BODIES);
    return false;
  }

  // The number of items selects the form: one is an absolute date, two are an event with a time
  // offset, and more are refused. isEvent tells later readers whether time or event, count and
  // delta hold the value.
  bool readTime(bool start) {
    PHFDTime_t& time = start ? block_->start : block_->end;
    if (line_->nrOfItems == 1) {
      YRKTimeType_t type;
      YRKTimeFormat_t format;
      // A relative time parses as well but is refused here, because a single value has to be an
      // absolute date. time.time may then have been written, with given left unset.
      if (YRKCheckIfDateTime(value(), &type, &format, &time.time) && type == YRK_ABSOLUTE_TIME) {
        time.isEvent = 0;
        return true;
      }
      fail(start ? "Invalid start date TBEG %s" : "Invalid end date TEND %s", value());
      return false;
    }
    if (line_->nrOfItems == 2) {
      if (PHCheckIfEvent(line_, time.event, &time.count, &time.delta) != 0) {
        time.isEvent = 1;
        return true;
      }
      fail(start ? "Invalid start event TBEG %s %s" : "Invalid end event TEND %s %s", value(), line_->items[1]->text);
      return false;
    }
    fail(start ? "Start date TBEG %s has too many values" : "End date TEND %s has too many values", value());
    return false;
  }

  // A relative time, or a date turned into seconds after an absolute start.
  bool referenceTime(bool first, PHFDParam_t& param) {
    const char* name = first ? "TREF_0" : "TREF_1";
    YRKTimeType_t type;
    YRKTimeFormat_t format;
    double t = 0;
    if (!YRKCheckIfDateTime(value(), &type, &format, &t)) {
      fail(first ? "Invalid TREF_0 date or time value %s" : "Invalid TREF_1 date or time value %s", value());
      return false;
    }
    if (type == YRK_ABSOLUTE_TIME) {
      // An absolute reference date can be converted only if TBEG was read on an earlier line and
      // is a date, so the order of lines matters here. A relative value needs neither.
      const bool startKnown = block_->param[PH_FD_TBEG].given != 0;
      if (!startKnown || block_->start.isEvent != 0) {
        fail("No absolute time value allowed for %s", name);
        IR_NOTE("%s", startKnown ? "Request start time is based on an event" : "Request start time has not been defined yet");
        return false;
      }
      // From here on t is relative to the start in both forms. A date 60 seconds after TBEG
      // becomes 60, the same as a relative time of 60 seconds.
      t -= block_->start.time;
    }
    // TREF_0 may coincide with the start, so 0 is accepted; TREF_1 must lie after it, so 0 is
    // refused.
    if (first ? t < 0.0 : t <= 0.0) {
      fail("%s", first ? "TREF_0 before the request start time" : "TREF_1 before or at the request start time");
      return false;
    }
    param.value[0] = t;
    return true;
  }

  IRSyntaxData_t* line_;
  IRVOXAFDBlock_t* block_;
};

// Matches END only when it stands alone. With a value or further items the line goes to
// LineReader, which reports it.
bool isEndLine(const IRSyntaxData_t* line) {
  return line->nrOfItems == 1 && isPlainLabel(line->items[0]) && YRKCompareLabels(line->items[0]->text, "END");
}

}  // namespace

// Must run before the first line of a block, as it resets the given marks, the mosaic state and
// the failed mark that the line reader builds on. ignoreParameters is a setting that outlives the
// block, so it is saved around the memset. Pointers held in the record are cleared here, not
// released.
void PHBeginVOXAFDBlock(IRVOXAFDBlock_t* block, IRTimelineEntry_s* entry, YRKBool_t refused) {
  const YRKBool_t ignore = block->ignoreParameters;
  std::memset(static_cast<void*>(block), 0, sizeof *block);
  block->ignoreParameters = ignore;
  block->blockOpen = 1;
  block->entry = entry;
  // A refused block starts out failed but is still open, so its lines are read and checked as
  // usual.
  block->failed = refused != 0 ? 1 : 0;
  // Default used while no USED_ESTIMATOR line is given: 1 is the code of GYROLESS. given stays 0,
  // so the block may still set it once.
  block->param[PH_FD_USED_ESTIMATOR].code = 1;
}

// Returns the completion's result for END and 0 for all other lines, including those with errors;
// these show up in block->failed.
YRKBool_t PHProcessVOXAFDRequest(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  IRVOXAFDBlock_t* block = &file->fdBlock;
  if (line->nrOfItems == 0) return 0;
  // Tested before ignoreParameters, so that a block whose parameters are ignored is still
  // completed by its END.
  if (isEndLine(line)) return PHCompleteVOXAFDBlock(block, file);
  if (block->ignoreParameters != 0) return 0;
  LineReader(line, block).read();
  return 0;
}

// Reads exactly n real values, the first from behind the equals sign and the others from the
// following items: "TARGETDIR = 10 20" has two items, with 10 as the value of the first. Returns 0
// after reporting the error, in which case the earlier entries of values may already be
// overwritten. It does not touch the block, so callers set failed.
int PHGetVOXAFDValues(IRSyntaxData_t* line, int n, double* values) {
  // The formats table has entries for up to three values, and param.value is read as a vector of
  // at most three.
  if (n > 3) n = 3;
  const char* name = line->items[0]->text;
  if (line->nrOfItems != n) {
    IR_ERROR("Invalid number of values for parameter %s", name);
    if (n == 1) {
      IR_NOTE("Expected a single parameter value");
    } else {
      IR_NOTE("Expected %d parameter values", n);
    }
    return 0;
  }
  const char* const formats[] = {"", "Format should be <par> = <val1> <val2>",
                                 "Format should be <par> = <val1> <val2> <val3>"};
  for (int i = 0; i < n; ++i) {
    const IRSyntaxItem_t* item = line->items[i];
    const char* text = i == 0 ? IRGetItemValue(item) : item->text;
    if (i > 0 && !isPlainLabel(item)) {
      IR_ERROR("Invalid value %s for parameter %s", text, name);
      // Indexed by the position of the bad item: a bad second value shows the two-value form, a
      // bad third one the three-value form. Entry 0 is not used, because the plain label test is
      // skipped for the first value.
      IR_NOTE("%s", formats[i]);
      return 0;
    }
    if (!YRKCheckIfReal(text, &values[i])) {
      IR_ERROR("Invalid real value %s for parameter %s", text, name);
      return 0;
    }
  }
  return 1;
}

// Recognises an event time such as "PERI_3" followed by a relative time, giving label "PERI",
// count 3 and the offset in delta. Returns 0 without a message otherwise, and the outputs are
// written only when all checks have passed. The label buffer must hold PH_FD_TEXT_SIZE characters.
int PHCheckIfEvent(IRSyntaxData_t* line, char* label, int* count, double* delta) {
  if (line->nrOfItems != 2) return 0;
  const char* value = IRGetItemValue(line->items[0]);
  const char* separator = std::strchr(value, '_');
  // Exactly one underscore is allowed, so a name that contains one itself, as in "A_B_3", is not
  // an event.
  if (separator == nullptr || std::strchr(separator + 1, '_') != nullptr) return 0;
  int number = 0;
  // The count after the underscore starts at 1; zero and negative numbers are refused.
  if (!YRKCheckIfInt(separator + 1, &number) || number <= 0) return 0;
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double time = 0;
  if (!YRKCheckIfDateTime(line->items[1]->text, &type, &format, &time) || type != YRK_RELATIVE_TIME) return 0;
  const size_t length = static_cast<size_t>(separator - value);
  // The size includes the terminator: for "PERI_3" length is 4 and 5 is passed, which stops the
  // copy before the underscore. A longer label is limited to the buffer size.
  YRKSafeStrCopy(label, length + 1 < PH_FD_TEXT_SIZE ? length + 1 : PH_FD_TEXT_SIZE, value);
  *count = number;
  *delta = time;
  return 1;
}
