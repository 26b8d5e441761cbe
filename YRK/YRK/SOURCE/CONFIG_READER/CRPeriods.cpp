/*
 * Converts between dates, MTP and CP numbers and orbit numbers. Periods come either from a regular
 * grid, given by start date and length, or from a periods file that assigns orbit ranges to them
 * and is continued by the grid lengths after its last row. CRHandlePlanningPeriods stores the grid
 * and reads that file; CRBuildOrbitTable later derives the orbits from the input events and gives
 * the file's range its dates. It therefore has to run after the configuration and the events are
 * available, and date queries based on the file answer 0 until then. Zero means "undefined" for
 * numbers and dates alike.
 */
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"

#include <climits>
#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventLookups.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

int CRPeriodsDefined = 0;
double CRMTPStartDate = 0.0;
// Length of one MTP in seconds; a CP is this length divided by the number of CPs per MTP.
double CRMTPDeltaTime = 0.0;
int CRNrOfCPsPerMTP = 0;
char CRPeriodsFileName[YRK_DIRECTORY_LIST_SIZE] = "";
// Set only when the periods file has given at least one accepted row; otherwise the regular grid
// applies.
int CRUsePeriodsFile = 0;
CRPeriodDef_t** CRPeriodDefList = nullptr;
int CRNrOfPeriodDefs = 0;

int CRNumberingDefined = 0;
char CRPericentreEventLabel[YRK_LABEL_SIZE] = "";
char CROrbitStartEventLabel[YRK_LABEL_SIZE] = "";
// Seconds added to the time of the orbit start event; a negative value puts the start before the
// event.
double CROrbitStartDeltaTime = 0.0;
int CROrbitNumberEvent = CR_ORBIT_PERI;
int CRDescriptionOffsetDefined = 0;
int CRDescriptionOffset = 0;

CROrbit_t** CROrbitData = nullptr;
// Orbit numbers are consecutive, so orbit n is found at index n - CRFirstOrbit.
int CRFirstOrbit = 0;
int CRNrOfOrbits = 0;

namespace {

// An end date is given one millisecond before the next period or orbit begins, so that looking it
// up does not lead to the successor.
const double kMilli = 0.001;

// What the periods file gave: first and last numbers, and the dates of its
// orbit range once the orbit table is built.
struct PeriodsRange {
  int firstMTP, lastMTP, firstCP, lastCP, firstOrbit, lastOrbit;
  double startDate, endDate;
} periodsRange{};

// The row read last, whether it was stored or not. It can differ from the last record of
// CRPeriodDefList.
struct PreviousLine {
  bool defined;
  CRPeriodDef_t line;
} previous{};

// The handler accepts only a positive number of CPs, so the divisor is not zero once
// CRPeriodsDefined is set.
double cpLength() { return CRMTPDeltaTime / CRNrOfCPsPerMTP; }

// `first` plus the number of whole periods of `length` in `elapsed` (not
// negative); 0 (undefined) when that number would not fit an int.
int countPeriods(int first, double elapsed, double length) {
  // Computed as a double, so that the size can be tested before the cast, which is undefined for a
  // value that does not fit. Example: first 1, elapsed 250 and length 100 give 1 + 2 = 3.
  const double count = first + std::floor(elapsed / length);
  return count <= INT_MAX ? static_cast<int>(count) : 0;
}

// The dates the engine reads run from 1901 to the end of 2098.
double engineDateSpan() {
  double first = 0.0;
  double last = 0.0;
  YRKDateToJulian(1901, 1, 1, &first);
  YRKDateToJulian(2098, 12, 31, &last);
  // One day is added so that the last day counts in full.
  return last + 86400.0 - first;
}

// MTP and CP numbers are ints. With `cps` CPs per MTP of `length` seconds, the
// largest number any query may give is the last CP of the MTP that holds the
// last date, counted on from a periods file's last CP (at most 9999).
bool numbersFitAnInt(double length, int cps) {
  // Example: MTPs of 30 days with 4 CPs each. The span of 72319 days gives 2410 + 1 = 2411 MTPs,
  // and 2411 * 4 + 9999 = 19643 fits easily.
  const double lastMTP = std::floor(engineDateSpan() / length) + 1.0;
  return lastMTP * cps + 9999.0 <= INT_MAX;
}

// With a periods file a date is first turned into an orbit and the orbit into a row, so a date
// outside the orbit table gives 0 even where the grid could be continued.
int numberOfDate(double date, bool cp) {
  if (CRPeriodsDefined == 0) return 0;
  const double length = cp ? cpLength() : CRMTPDeltaTime;
  if (CRUsePeriodsFile == 0) {
    if (date < CRMTPStartDate) return 0;
    return countPeriods(1, date - CRMTPStartDate, length);
  }
  if (CRNumberingDefined == 0 || CRNrOfOrbits == 0) return 0;
  const int orbit = CRGetOrbitNumber(date);
  if (orbit == 0 || orbit < periodsRange.firstOrbit) return 0;
  // After the file the grid lengths count on from its end date. With last MTP 12 and length 100, a
  // date 150 seconds after the end is in MTP 13 + 1 = 14. An end date of 0.0 means that the orbit
  // range has no dates.
  if (orbit > periodsRange.lastOrbit) {
    if (periodsRange.endDate == 0.0) return 0;
    return countPeriods((cp ? periodsRange.lastCP : periodsRange.lastMTP) + 1, date - periodsRange.endDate, length);
  }
  // The binary search depends on rows whose orbit ranges follow each other without gaps, which
  // `continues` enforces when the file is read.
  int low = 0;
  int high = CRNrOfPeriodDefs - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const CRPeriodDef_t* line = CRPeriodDefList[middle];
    if (orbit < line->startOrbit) {
      high = middle - 1;
    } else if (orbit > line->endOrbit) {
      low = middle + 1;
    } else {
      return cp ? line->cp : line->mtp;
    }
  }
  return 0;
}

// First and last definition lines of an MTP (or the line of a CP); false when none.
bool linesOf(int number, bool cp, const CRPeriodDef_t** first, const CRPeriodDef_t** last) {
  *first = *last = nullptr;
  // CP numbers increase by one from row to row, so the index follows directly: with first CP 5, CP
  // 7 is row 2.
  if (cp) {
    const int index = number - periodsRange.firstCP;
    if (index < 0 || index >= CRNrOfPeriodDefs) return false;
    *first = *last = CRPeriodDefList[index];
    return true;
  }
  // An MTP may cover several rows, one for each of its CPs, so the scan keeps the first and the
  // last of them.
  for (int i = 0; i < CRNrOfPeriodDefs; ++i) {
    if (CRPeriodDefList[i]->mtp != number) continue;
    if (*first == nullptr) *first = CRPeriodDefList[i];
    *last = CRPeriodDefList[i];
  }
  return *first != nullptr;
}

// Both limits belong to the range. Without a periods file the answer is false for every number.
bool inList(int number, bool cp) {
  return CRUsePeriodsFile != 0 && number >= (cp ? periodsRange.firstCP : periodsRange.firstMTP) &&
         number <= (cp ? periodsRange.lastCP : periodsRange.lastMTP);
}

double periodDate(int number, bool cp, bool end) {
  const double length = cp ? cpLength() : CRMTPDeltaTime;
  if (CRPeriodsDefined == 0) return 0.0;
  if (CRUsePeriodsFile == 0) {
    if (number <= 0) return 0.0;
    // Periods count from 1: with length 100, number 3 starts 200 seconds after the start date and
    // ends at 299.999.
    const double start = CRMTPStartDate + (number - 1) * length;
    return end ? start + length - kMilli : start;
  }
  const int first = cp ? periodsRange.firstCP : periodsRange.firstMTP;
  const int last = cp ? periodsRange.lastCP : periodsRange.lastMTP;
  if (number < first) return 0.0;
  // The first period after the file starts at the end date itself, as `number - last - 1` is 0 for
  // it.
  if (number > last) {
    if (periodsRange.endDate == 0.0) return 0.0;
    return end ? periodsRange.endDate + (number - last) * length - kMilli
               : periodsRange.endDate + (number - last - 1) * length;
  }
  const CRPeriodDef_t* firstLine = nullptr;
  const CRPeriodDef_t* lastLine = nullptr;
  if (CRNumberingDefined == 0 || CRNrOfOrbits == 0 || !linesOf(number, cp, &firstLine, &lastLine)) return 0.0;
  // The dates come from the orbits: an MTP starts with the first orbit of its first row and ends
  // with the last orbit of its last row.
  return end ? CRGetOrbitEndDate(lastLine->endOrbit) : CRGetOrbitStartDate(firstLine->startOrbit);
}

// Null for an orbit outside the table, which the date functions turn into 0.0.
const CROrbit_t* orbitRecord(int orbit) {
  const int index = orbit - CRFirstOrbit;
  return CRNrOfOrbits > 0 && index >= 0 && index < CRNrOfOrbits ? CROrbitData[index] : nullptr;
}

// A period listed in the file has its orbits in the row, so no orbit table is needed. For other
// periods the orbits are found by date, and an orbit belongs to the period in which its pericentre
// lies.
int periodOrbit(int number, bool cp, bool end) {
  if (inList(number, cp)) {
    const CRPeriodDef_t* firstLine = nullptr;
    const CRPeriodDef_t* lastLine = nullptr;
    if (!linesOf(number, cp, &firstLine, &lastLine)) return 0;
    return end ? lastLine->endOrbit : firstLine->startOrbit;
  }
  if (CRNumberingDefined == 0 || CRNrOfOrbits == 0) return 0;
  const double start = periodDate(number, cp, false);
  const double finish = periodDate(number, cp, true);
  const int orbit = CRGetOrbitNumber(end ? finish : start);
  if (orbit == 0) return 0;
  const CROrbit_t* record = orbitRecord(orbit);
  // The period begins after the pericentre of this orbit, so the orbit belongs to the period
  // before. The next one is taken, provided its pericentre is not later than the end of the
  // period; otherwise the period has no orbit.
  if (!end && record->periDate < start) {
    const CROrbit_t* next = orbitRecord(orbit + 1);
    return next != nullptr && next->periDate <= finish ? orbit + 1 : 0;
  }
  // The mirror case at the end: the pericentre comes after the period, so the orbit before is
  // tried, and its pericentre must not precede the start.
  if (end && record->periDate > finish) {
    const CROrbit_t* before = orbitRecord(orbit - 1);
    return before != nullptr && before->periDate >= start ? orbit - 1 : 0;
  }
  return orbit;
}

// Gives the limits of the whole orbits assigned to the period, which may differ from the limits of
// the period itself.
double periodOrbitDate(int number, bool cp, bool end) {
  const int orbit = periodOrbit(number, cp, end);
  return end ? CRGetOrbitEndDate(orbit) : CRGetOrbitStartDate(orbit);
}

// The checks run from the kind of the item to its value, and only the first problem is reported,
// followed by the common note.
bool periodsItem(const CRSyntaxItem_t* item, int* value) {
  const char* problem = nullptr;
  if (item->kind != CR_ITEM_LABEL) {
    problem = "Invalid (non-label) item %s";
  } else if (item->hasUnit != 0) {
    problem = "No unit allowed for item %s";
  } else if (!YRKCheckIfInt(item->text, value)) {
    problem = "Invalid integer value %s";
  }
  if (problem == nullptr) return true;
  CRItemError(item, problem);
  CR_NOTE("Periods line expects 4 integer values");
  return false;
}

// `error` is a format with one %s, filled with the text as written in the file. The lower limit is
// 1 for all four columns.
bool inRange(int value, int maximum, const char* error, const char* countNote, const char* maximumNote,
             const char* text) {
  if (value >= 1 && value <= maximum) return true;
  CR_ERROR(error, text);
  CR_NOTE("%s", value < 1 ? countNote : maximumNote);
  return false;
}

// After CP 8, MTP 3, orbits 10-14, the next row must have CP 9, MTP 3 or 4, and start orbit 15.
// The index calculation in `linesOf` and the binary search in `numberOfDate` rest on these rules.
// `report` is false where a mismatch should only drop the row.
bool continues(const CRPeriodDef_t& line, const CRPeriodDef_t& before, bool report) {
  if (line.cp != before.cp + 1) {
    if (report)
      CR_ERROR("Invalid CP number %d", line.cp), CR_NOTE("Not consecutive to previous CP number %d", before.cp);
    return false;
  }
  if (line.mtp != before.mtp && line.mtp != before.mtp + 1) {
    if (report)
      CR_ERROR("Invalid MTP number %d", line.mtp), CR_NOTE("Not consecutive to previous MTP number %d", before.mtp);
    return false;
  }
  if (line.startOrbit != before.endOrbit + 1) {
    if (report)
      CR_ERROR("Invalid start orbit number %d", line.startOrbit),
          CR_NOTE("Not consecutive to previous end orbit %d", before.endOrbit);
    return false;
  }
  return true;
}

// The timed occurrence of a state item in a state nearest to `position` in the
// input list, searching in `step` direction; false when there is none.
bool nearestOccurrence(const struct EHStateItem_s* item, int state, int position, int step,
                       CREventOccurrence_t* found) {
  // Starts one step away, so the occurrence at `position` itself is not found. `found` is
  // overwritten during the search and has a meaning only when the result is true.
  for (int i = position + step; i >= 0 && i < CRNrOfInputEvents(); i += step) {
    *found = CRInputEvent(i);
    if (found->stateItem == item && found->isTimed != 0 && found->state == state) return true;
  }
  return false;
}

// Adds the orbit of one pericentre occurrence; false when the building must end.
bool addOrbit(const CREventOccurrence_t& peri, const CREventOccurrence_t& start, const CREventOccurrence_t& next) {
  const bool byPericentre = CROrbitNumberEvent == CR_ORBIT_PERI;
  // The orbit number is the count of one of the three events: the start event, the pericentre or
  // the next start event, depending on the configured choice.
  const CREventOccurrence_t& counted = CROrbitNumberEvent == CR_ORBIT_APO_BEFORE ? start : byPericentre ? peri : next;
  if (counted.hasCount == 0) {
    CR_ERROR_NO_TRACE(byPericentre ? "Found pericenter event(s) without count"
                                   : "Found apocenter event(s) without count");
    return false;
  }
  // The first orbit sets the numbering, and each later count must follow without a gap: with first
  // orbit 100 and three orbits stored, the next count has to be 103.
  if (CRNrOfOrbits == 0) CRFirstOrbit = counted.count;
  if (counted.count != CRFirstOrbit + CRNrOfOrbits) {
    CR_ERROR_NO_TRACE(byPericentre ? "Inconsistent pericenter event count" : "Inconsistent apocenter event count");
    CR_NOTE(byPericentre ? "For pericenter event in EVF with count %d" : "For apocenter event in EVF with count %d",
            counted.count);
    return false;
  }
  const double delta = CROrbitStartDeltaTime;
  // The pericentre must lie between the shifted start and the shifted end; being equal to one of
  // them is allowed.
  if (start.time + delta > peri.time) {
    CR_ERROR_NO_TRACE("Orbit start time must be before pericenter");
    return false;
  }
  if (peri.time > next.time + delta) {
    CR_ERROR_NO_TRACE("Orbit end time must be after pericenter");
    return false;
  }
  CROrbit_t* orbit = CRNewRecord(CROrbitData, CRNrOfOrbits);
  if (orbit == nullptr) return false;
  // Event times are relative to the reference date of the events, while the table holds absolute
  // dates.
  const double reference = CREventReferenceDate();
  orbit->startDate = reference + start.time + delta;
  orbit->periDate = reference + peri.time;
  orbit->endDate = reference + next.time + delta;
  return true;
}

void buildOrbits(const struct EHStateItem_s* p, int sp, const struct EHStateItem_s* s, int ss) {
  // When the pericentre itself starts the orbit, the start is the pericentre plus the offset, so
  // only a negative offset puts the start before it.
  const bool same = p == s && sp == ss;
  if (same && CROrbitStartDeltaTime >= 0) {
    CR_ERROR_NO_TRACE("Orbit start time must be before pericenter");
    return;
  }
  const int nrOfPericentres = CREventStateFactsOf(p).nrOfOccurrences;
  for (int i = 0; i < nrOfPericentres; ++i) {
    const int position = CREventOccurrencePosition(p, i);
    if (position < 0 || position >= CRNrOfInputEvents()) continue;
    const CREventOccurrence_t peri = CRInputEvent(position);
    if (peri.isTimed == 0 || peri.state != sp) continue;
    // This value remains when both events are the same; otherwise the search backwards replaces
    // it.
    CREventOccurrence_t start = peri;
    CREventOccurrence_t next{};
    // A pericentre without a start event on both sides belongs to an incomplete orbit, as at the
    // ends of the event list. It is skipped without a message.
    if (!same && !nearestOccurrence(s, ss, position, -1, &start)) continue;
    if (!nearestOccurrence(s, ss, position, 1, &next)) continue;
    // After an inconsistency the building stops, but the orbits added so far stay in the table.
    if (!addOrbit(peri, start, next)) return;
  }
}

void checkPeriodsOrbitRange() {
  if (CRUsePeriodsFile == 0) return;
  // An orbit outside the table gives the date 0.0, so one test on both dates shows whether the
  // file's whole range is covered.
  periodsRange.startDate = CRGetOrbitStartDate(periodsRange.firstOrbit);
  periodsRange.endDate = CRGetOrbitEndDate(periodsRange.lastOrbit);
  if (periodsRange.startDate != 0.0 && periodsRange.endDate != 0.0) return;
  CR_ERROR_NO_TRACE("Invalid orbit numbers in planning periods");
  CR_NOTE("Planning periods file orbit range %d-%d", periodsRange.firstOrbit, periodsRange.lastOrbit);
  if (CRNrOfOrbits > 0) {
    CR_NOTE("Event file orbit definition range %d-%d", CRFirstOrbit, CRFirstOrbit + CRNrOfOrbits - 1);
  } else {
    CR_NOTE("No event file orbit definitions available");
  }
}

}  // namespace

void CRPeriodsFree() {
  ConfigReaderResetOrbits();
  ConfigReaderResetPeriods();
}

void CRPeriodsDefaults() {
  CRPeriodsFree();
  CRPeriodsDefined = 0;
  CRMTPStartDate = CRMTPDeltaTime = 0.0;
  CRNrOfCPsPerMTP = 0;
  CRPeriodsFileName[0] = '\0';
  CRNumberingDefined = 0;
  CRPericentreEventLabel[0] = CROrbitStartEventLabel[0] = '\0';
  CROrbitStartDeltaTime = 0.0;
  CROrbitNumberEvent = CR_ORBIT_PERI;
  CRDescriptionOffsetDefined = 0;
  CRDescriptionOffset = 0;
}

// The global values are set only after all the checks, so a refused line leaves the earlier state
// as it was.
void CRHandlePlanningPeriods(int, int nrOfItems, CRSyntaxItem_t** items) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double start = 0;
  double length = 0;
  int cps = 0;
  YRKCheckIfDateTime(CRItemText(items, 0), &type, &format, &start);
  YRKCheckIfDateTime(CRItemText(items, 1), &type, &format, &length);
  YRKCheckIfInt(CRItemText(items, 2), &cps);
  if (length <= 0) {
    CR_ERROR("Invalid planning periods delta time %s", CRItemText(items, 1));
    CR_NOTE("Delta time value should be positive");
    return;
  }
  // A grid without CPs would divide by zero in every CP query: it has no effect either.
  if (cps <= 0) {
    CR_ERROR("Invalid number of CPs per MTP %s", CRItemText(items, 2));
    CR_NOTE("Number of CPs per MTP should be positive");
    return;
  }
  // Excluded here, so that the CP number calculations need no overflow test of their own.
  if (!numbersFitAnInt(length, cps)) {
    CR_ERROR("Too many planning periods with delta time %s and %s CPs per MTP", CRItemText(items, 1),
             CRItemText(items, 2));
    CR_NOTE("CP numbers up to the year 2098 shall not exceed %d", INT_MAX);
    return;
  }
  CRMTPStartDate = start;
  CRMTPDeltaTime = length;
  CRNrOfCPsPerMTP = cps;
  CRPeriodsDefined = 1;
  if (nrOfItems < 4) return;
  YRKSafeStrCopy(CRPeriodsFileName, sizeof CRPeriodsFileName, CRItemText(items, 3));
  // Otherwise the first row of this file would be compared with the last row of one read before.
  previous.defined = false;
  CRFileReaderProcessFile(CRPeriodsFileName, CR_MODE_PERIODS);
  // A file without an accepted row leaves the regular grid in force.
  if (CRNrOfPeriodDefs == 0) return;
  CRUsePeriodsFile = 1;
  const CRPeriodDef_t* first = CRPeriodDefList[0];
  const CRPeriodDef_t* last = CRPeriodDefList[CRNrOfPeriodDefs - 1];
  // The dates stay 0.0 until the orbit table is built, since the file contains only orbit numbers.
  periodsRange = PeriodsRange{first->mtp, last->mtp, first->cp, last->cp, first->startOrbit, last->endOrbit, 0.0, 0.0};
}

void CRProcessPeriodsRow(CRSyntaxData_t* syntaxData) {
  if (syntaxData->nrOfItems != 4) {
    CR_ERROR("Incorrect number of items on periods line");
    CR_NOTE("Expected 4 data items");
    return;
  }
  int value[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i)
    if (!periodsItem(syntaxData->item[i], &value[i])) return;
  // The columns are CP, MTP, start orbit and end orbit, in this order.
  const CRPeriodDef_t line{value[0], value[1], value[2], value[3]};
  const char* text[4];
  for (int i = 0; i < 4; ++i) text[i] = syntaxData->item[i]->text;
  if (!inRange(line.cp, 9999, "Invalid CP number %s", "CP numbers count from 1", "Exceeded maximum CP number 9999",
               text[0]) ||
      !inRange(line.mtp, 999, "Invalid MTP number %s", "MTP numbers count from 1", "Exceeded maximum MTP number 999",
               text[1]) ||
      !inRange(line.startOrbit, 99999, "Invalid orbit number %s", "Orbit numbers count from 1",
               "Exceeded maximum orbit number 99999", text[2]) ||
      !inRange(line.endOrbit, 99999, "Invalid orbit number %s", "Orbit numbers count from 1",
               "Exceeded maximum orbit number 99999", text[3]))
    return;
  if (line.endOrbit < line.startOrbit) {
    CR_ERROR("End orbit %d before start orbit %d", line.endOrbit, line.startOrbit);
    return;
  }
  const bool hadPrevious = previous.defined;
  const CRPeriodDef_t before = previous.line;
  // Remembered even if the row is refused below, so that one gap causes one message. For CPs 1, 2,
  // 5, 6 the row of CP 5 is reported; CP 6 follows 5 and passes this comparison.
  previous = PreviousLine{true, line};
  if (hadPrevious && !continues(line, before, true)) return;
  // The comparison with the last stored row is silent: in the same example CP 6 does not follow
  // the stored CP 2 and is dropped, which keeps the list free of gaps.
  if (CRNrOfPeriodDefs > 0 && !continues(line, *CRPeriodDefList[CRNrOfPeriodDefs - 1], false)) return;
  CRPeriodDef_t* stored = CRNewRecord(CRPeriodDefList, CRNrOfPeriodDefs);
  if (stored != nullptr) *stored = line;
}

// The labels are only stored here; whether they name event states is found out in
// CRBuildOrbitTable.
void CRHandleOrbitNumbering(int, int nrOfItems, CRSyntaxItem_t** items) {
  YRKSafeStrCopy(CRPericentreEventLabel, sizeof CRPericentreEventLabel, CRItemText(items, 0));
  YRKSafeStrCopy(CROrbitStartEventLabel, sizeof CROrbitStartEventLabel, CRItemText(items, 1));
  // Reset first, so that a line without the third item does not keep the offset of an earlier
  // line.
  CROrbitStartDeltaTime = 0.0;
  if (nrOfItems > 2) {
    YRKTimeType_t type;
    YRKTimeFormat_t format;
    YRKCheckIfDateTime(CRItemText(items, 2), &type, &format, &CROrbitStartDeltaTime);
  }
  CRNumberingDefined = 1;
}

void CRHandleOrbitNumberEvent(int, int nrOfItems, CRSyntaxItem_t** items) {
  const int code = CRGetEnumerationCode(CR_ENUM_ORBIT_EVENT, CRItemText(items, 0));
  if (code >= 0) CROrbitNumberEvent = code;
  if (nrOfItems < 2) return;
  int offset = 0;
  YRKCheckIfInt(CRItemText(items, 1), &offset);
  // A negative offset is refused, but the event choice made by the same line remains in force.
  if (offset < 0) {
    CR_ERROR("Invalid description offset value %s", CRItemText(items, 1));
    return;
  }
  CRDescriptionOffset = offset;
  CRDescriptionOffsetDefined = 1;
}

int CRPlanningPeriodsDefined() { return CRPeriodsDefined; }
int CROrbitNumberingDefined() { return CRNumberingDefined; }
int CRGetMTPNumber(double date) { return numberOfDate(date, false); }
int CRGetCPNumber(double date) { return numberOfDate(date, true); }

// The start of an orbit belongs to it and its stored end does not, so a date shared by two
// adjacent orbits goes to the later one. A date in a gap or outside the table gives 0.
int CRGetOrbitNumber(double date) {
  int low = 0;
  int high = CRNrOfOrbits - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const CROrbit_t* orbit = CROrbitData[middle];
    if (date < orbit->startDate) {
      high = middle - 1;
    } else if (date >= orbit->endDate) {
      low = middle + 1;
    } else {
      return CRFirstOrbit + middle;
    }
  }
  return 0;
}

double CRGetOrbitStartDate(int orbit) {
  const CROrbit_t* record = orbitRecord(orbit);
  return record != nullptr ? record->startDate : 0.0;
}

double CRGetOrbitPeriDate(int orbit) {
  const CROrbit_t* record = orbitRecord(orbit);
  return record != nullptr ? record->periDate : 0.0;
}

double CRGetOrbitEndDate(int orbit) {
  const CROrbit_t* record = orbitRecord(orbit);
  // The table holds the exact end, so the millisecond is taken off only here.
  return record != nullptr ? record->endDate - kMilli : 0.0;
}

double CRGetMTPStartDate(int mtp) { return periodDate(mtp, false, false); }
double CRGetMTPEndDate(int mtp) { return periodDate(mtp, false, true); }
double CRGetCPStartDate(int cp) { return periodDate(cp, true, false); }
double CRGetCPEndDate(int cp) { return periodDate(cp, true, true); }
double CRGetMTPOrbitStartDate(int mtp) { return periodOrbitDate(mtp, false, false); }
double CRGetMTPOrbitEndDate(int mtp) { return periodOrbitDate(mtp, false, true); }
double CRGetCPOrbitStartDate(int cp) { return periodOrbitDate(cp, true, false); }
double CRGetCPOrbitEndDate(int cp) { return periodOrbitDate(cp, true, true); }
int CRGetMTPStartOrbit(int mtp) { return periodOrbit(mtp, false, false); }
int CRGetMTPEndOrbit(int mtp) { return periodOrbit(mtp, false, true); }
int CRGetCPStartOrbit(int cp) { return periodOrbit(cp, true, false); }
int CRGetCPEndOrbit(int cp) { return periodOrbit(cp, true, true); }

// Listed MTPs take their CPs from the file, which may hold a different number for each; later ones
// count on from it. With last MTP 12, last CP 40 and 4 CPs per MTP, MTP 13 starts at 0 * 4 + 40 +
// 1 = 41. Without a file MTP 3 starts at 2 * 4 + 1 = 9.
int CRGetCPStartNumber(int mtp) {
  const int c = CRNrOfCPsPerMTP;
  if (inList(mtp, false)) {
    const CRPeriodDef_t* first = nullptr;
    const CRPeriodDef_t* last = nullptr;
    return linesOf(mtp, false, &first, &last) ? first->cp : 0;
  }
  if (CRUsePeriodsFile != 0 && mtp > periodsRange.lastMTP)
    return (mtp - periodsRange.lastMTP - 1) * c + periodsRange.lastCP + 1;
  if (CRUsePeriodsFile != 0 || mtp <= 0) return 0;
  return (mtp - 1) * c + 1;
}

// Follows the same cases as the start number: in those examples MTP 13 ends at 1 * 4 + 40 = 44 and
// MTP 3 at 3 * 4 = 12.
int CRGetCPEndNumber(int mtp) {
  const int c = CRNrOfCPsPerMTP;
  if (inList(mtp, false)) {
    const CRPeriodDef_t* first = nullptr;
    const CRPeriodDef_t* last = nullptr;
    return linesOf(mtp, false, &first, &last) ? last->cp : 0;
  }
  if (CRUsePeriodsFile != 0 && mtp > periodsRange.lastMTP)
    return (mtp - periodsRange.lastMTP) * c + periodsRange.lastCP;
  if (CRUsePeriodsFile != 0 || mtp <= 0) return 0;
  return mtp * c;
}

void ConfigReaderResetOrbits() {
  CRFreeList(CROrbitData, CRNrOfOrbits);
  CRFirstOrbit = 0;
}

// Drops the periods file but keeps the grid values, so later queries use the regular grid if one
// is defined.
void ConfigReaderResetPeriods() {
  CRFreeList(CRPeriodDefList, CRNrOfPeriodDefs);
  CRUsePeriodsFile = 0;
  previous = PreviousLine{};
  periodsRange = PeriodsRange{};
}

void CRBuildOrbitTable() {
  // Addition works by appending, so the old table has to go before it can be built again.
  ConfigReaderResetOrbits();
  int sp = 0;
  int ss = 0;
  const struct EHStateItem_s* p = CREventStateItem(CRPericentreEventLabel, &sp);
  const struct EHStateItem_s* s = CREventStateItem(CROrbitStartEventLabel, &ss);
  // Both labels are tested before giving up, so that one run reports both.
  if (p == nullptr) CR_ERROR_NO_TRACE("Invalid pericenter event state %s", CRPericentreEventLabel);
  if (s == nullptr) CR_ERROR_NO_TRACE("Invalid orbit start event state %s", CROrbitStartEventLabel);
  if (p != nullptr && s != nullptr) {
    buildOrbits(p, sp, s, ss);
    if (CRNrOfOrbits == 0) {
      CR_ERROR_NO_TRACE("No orbit definitions found");
      CR_NOTE("Missing orbit events in EVF input file");
    }
  }
  // Runs even if no orbit was found, because a periods file then refers to orbits without dates,
  // and that has to be reported.
  checkPeriodsOrbitRange();
}
