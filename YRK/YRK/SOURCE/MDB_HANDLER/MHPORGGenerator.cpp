// PORG generation: one file per experiment and orbit of a range of CPs.
#include <algorithm>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEntryGroups.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHGeneratedFiles.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHInputSwap.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

int porgNewLineDOS = 0;

// In each pair the second value is one above the first. groupFiles relies on this when it adds one
// to reach the PORL template, so ORB_POR 22 becomes ORB_POR2 23.
enum { ORB_ITL = 20, ORB_ITL2 = 21, ORB_POR = 22, ORB_POR2 = 23, ORB_XML = 24, ORB_XML2 = 25 };
enum { OPTION_PORG = 1, OPTION_PORL = 2 };
const int kMaxFileNumber = 99999;

// An experiment's entries with the output events it lists.
struct Group {
  MHExpEntryList_t entries;
  // Borrowed pointers into the event handler's list. One occurrence can stand in several groups.
  std::vector<EHEventItem_t*> events;
};

bool listsOutputEvent(const DRExperiment_t* experiment, const EHEventItem_t* occurrence) {
  // An occurrence without a state item or event definition has no labels to compare, so no
  // experiment lists it.
  const EHEventDef_t* definition = occurrence->stateItem != nullptr ? occurrence->stateItem->eventDef : nullptr;
  if (definition == nullptr) return false;
  // State 1 selects the first state label and the active POR label, any other state the second
  // label and the inactive one. A match with either of the two is enough.
  const bool active = occurrence->state == 1;
  const char* first = active ? definition->stateLabel1 : definition->stateLabel2;
  const char* second = active ? definition->activePORLabel : definition->inactivePORLabel;
  for (int o = 0; o < experiment->nrOfOutputEvents; ++o) {
    const char* label = experiment->outputEvent[o];
    // Empty definition labels are left out before comparing, so an undefined label cannot match an
    // entry of the experiment.
    if ((first[0] != '\0' && YRKCompareLabels(label, first)) || (second[0] != '\0' && YRKCompareLabels(label, second)))
      return true;
  }
  return false;
}

// The start of a carried entry re-expressed relative to the event of the
// activity it follows.
void relink(IRTimelineEntry_s* entry, const IREventEntry_t* link) {
  IREventEntry_t* event = entry->eventEntry;
  // The offset in force before the change, needed below to shift the window by the difference. It
  // counts as 0 when no delta was set.
  const double before = event->hasDelta != 0 ? event->deltaTime : 0.0;
  YRKSafeStrCopy(event->eventLabel, sizeof event->eventLabel, link->eventLabel);
  event->timeRef = link->timeRef;
  event->countFrom = link->countFrom;
  event->countTo = link->countTo;
  // The start itself does not move, only its description. An entry at 1000 following a link at 900
  // with delta 30 gets 1000 - 900 + 30 = 130, counted from the link's event at 870.
  event->deltaTime = event->executionTime - link->executionTime + (link->hasDelta != 0 ? link->deltaTime : 0.0);
  event->hasDelta = event->deltaTime != 0 ? 1 : 0;
  // Both offsets move by the same amount as the delta: from 10 to 130 adds 120 to each. The window
  // keeps its width and its distance from the delta.
  if (event->hasWindow != 0) {
    event->earliestOffset += event->deltaTime - before;
    event->latestOffset += event->deltaTime - before;
  }
}

bool isPlainCountedEvent(const IRTimelineEntry_s* entry) {
  const IREventEntry_t* event = entry->timeKind == IR_EVENT_ENTRY ? entry->eventEntry : nullptr;
  // An execution time is required because relink subtracts the two times, and a counted event
  // because it copies the label and counts.
  return event != nullptr && event->hasExecutionTime != 0 && event->kind == IR_COUNTED_EVENT && event->hasExpItem == 0;
}

// Holds one generation run. generate() turns the CP range into orbits and dates, files() collects
// a group per experiment and decides the order of the files, and groupFiles() selects the entries
// of one window, hands them to the reader's global list and calls the writer of the experiment's
// format. The file number and the overflow flag build up across the files.
class PORGRun {
 public:
  // Keeps the directory and experiment pointers as they are, so both strings must outlive the run.
  // An mm of -1 makes it a PORL run even when porl is 0.
  PORGRun(const char* outputDir, int firstCP, int lastCP, int mm, int porl, int firstNumber, int tt, char u, char v,
          const char* experiment)
      : dir_(outputDir),
        firstCP_(firstCP),
        lastCP_(lastCP),
        porl_(porl != 0 || mm == -1),
        number_(firstNumber),
        filter_(experiment) {
    fields_.m = mm;
    fields_.t = tt;
    fields_.u = u;
    fields_.v = v;
  }

  // False when the run ended before any feedback.
  bool generate() {
    if (!MHPeriodsConfigured()) return false;
    firstOrbit_ = CRGetCPStartOrbit(firstCP_);
    lastOrbit_ = CRGetCPEndOrbit(lastCP_);
    // An orbit or date of 0 means the lookup failed. Both checks come before the start feedback,
    // so a bad range ends with error messages only.
    if (firstOrbit_ == 0 || lastOrbit_ == 0) return rangeError("Could not determine orbits for CP");
    start_ = CRGetCPOrbitStartDate(firstCP_);
    end_ = CRGetCPOrbitEndDate(lastCP_);
    if (start_ == 0 || end_ == 0) return rangeError("Could not get orbit time range for CP");
    const int option = porl_ ? OPTION_PORL : OPTION_PORG;
    // Profiles are generated first, and only when the configuration asks for it for this option. A
    // failure here ends the run before a file is written.
    if (CRFileGenNeedsExec(option, filter_) != 0 && MHGenerateProfiles(option) == 0) return false;
    MHReportFeedback(MH_FEEDBACK_GENERATION_START, 0, nullptr, nullptr);
    // Without any list the reader's lists were never swapped, so there is
    // nothing to refresh.
    if (files()) MHRefreshRelativeRange();
    // Sent also when files() found no list or stopped at a failed file, so a start feedback is
    // followed by its end.
    MHReportFeedback(MH_FEEDBACK_GENERATION_END, 0, nullptr, nullptr);
    return true;
  }

 private:
  // Returns false in each case so that generate() can return it directly. The range form adds an s
  // to the text: "Could not determine orbits for CPs 3-5".
  bool rangeError(const char* what) {
    if (firstCP_ == lastCP_)
      MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s %d", what, firstCP_);
    else
      MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%ss %d-%d", what, firstCP_, lastCP_);
    MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Orbits should be defined in the EVF file");
    reportWindow();
    return false;
  }

  void reportWindow() {
    const double start = CRGetCPStartDate(firstCP_);
    const double end = CRGetCPEndDate(lastCP_);
    if (start != 0 && end != 0)
      MHReportErrorString2(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "For CP with start date %s end date %s",
                           MHPeriodDateText(start).c_str(), MHPeriodDateText(end).c_str());
  }

  // Modelling actions are no timeline entries of these files: an experiment
  // whose entries in the range are all modelling ones has no list of its own.
  void group() {
    // Collects over the whole CP range. The cut to a single orbit follows later in selectEntries,
    // so a group may have nothing for some orbits.
    for (MHExpEntryList_t& list : MHGroupEntries(start_, end_, filter_, false)) {
      Group g;
      YRKSafeStrCopy(g.entries.label, sizeof g.entries.label, list.label);
      for (IRTimelineEntry_s* entry : list.entries)
        if (!MHIsModellingEntry(entry)) g.entries.entries.push_back(entry);
      if (!g.entries.entries.empty()) groups_.push_back(g);
    }
    // An occurrence goes to every experiment that lists it, not only to the
    // first: each of them writes it into its own XML files.
    for (int e = 0; e < EHNrOfInputEvents; ++e) {
      EHEventItem_t* occurrence = EHInputEventList[e];
      for (int x = 0; x < DRGetNrOfExperiments(); ++x) {
        const DRExperiment_t* experiment = DRGetExperiment(x);
        if (filter_ != nullptr && !YRKCompareLabels(experiment->label, filter_)) continue;
        if (CRCheckIfNotExpanded(experiment->label) != 0 || !listsOutputEvent(experiment, occurrence)) continue;
        // The returned pointer is used at once, because the next groupOf call may add a group and
        // move the others.
        groupOf(experiment->label)->events.push_back(occurrence);
      }
    }
  }

  // The experiment's list, made at the end when it has none yet.
  Group* groupOf(const char* label) {
    for (Group& candidate : groups_)
      if (YRKCompareLabels(candidate.entries.label, label)) return &candidate;
    groups_.emplace_back();
    YRKSafeStrCopy(groups_.back().entries.label, sizeof groups_.back().entries.label, label);
    return &groups_.back();
  }

  // False when there was no list at all, after saying so.
  bool files() {
    group();
    if (groups_.empty()) {
      if (firstCP_ == lastCP_)
        MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No timeline entries were found for CP %d", firstCP_);
      else
        MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No timeline entries found for CPs %d-%d", firstCP_,
                            lastCP_);
      if (filter_ != nullptr)
        MHReportErrorString(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Filtering for specific experiment %s", filter_);
      reportWindow();
      return false;
    }
    // Sorting pointers leaves the groups in place. They are taken only now that group() has
    // finished, since a growing vector would invalidate them. The label order decides which
    // experiment gets the lower file numbers.
    std::vector<const Group*> order;
    for (const Group& g : groups_) order.push_back(&g);
    std::sort(order.begin(), order.end(),
              [](const Group* a, const Group* b) { return YRKStrCmpLabels(a->entries.label, b->entries.label) < 0; });
    // Created after the check for no lists and alive until this method ends, so it spans the
    // groupFiles calls that redirect the reader's entry list.
    MHInputSwap swap;
    swap.clearInitialStatesAndIncludes();
    const bool perPeriod = porl_ && CRGetYRKBooleanSetting(POR_LITE_PER_PERIOD) != 0;
    // A file per period takes precedence over the numbering setting. For experiments A and B and
    // orbits 10 and 11, orbit first gives A10, B10, A11, B11, otherwise A10, A11, B10, B11. The
    // running number follows that order, and the first failure stops both loops.
    const bool orbitMajor = !perPeriod && CRGetYRKBooleanSetting(SEQ_NR_INC_PER_EXP) != 0;
    bool going = true;
    if (perPeriod) {
      for (size_t g = 0; g < order.size() && going; ++g) going = groupFiles(*order[g], 0, true);
    } else if (orbitMajor) {
      for (int orbit = firstOrbit_; orbit <= lastOrbit_ && going; ++orbit)
        for (size_t g = 0; g < order.size() && going; ++g) going = groupFiles(*order[g], orbit, false);
    } else {
      for (size_t g = 0; g < order.size() && going; ++g)
        for (int orbit = firstOrbit_; orbit <= lastOrbit_ && going; ++orbit) going = groupFiles(*order[g], orbit, false);
    }
    // Reported once for the run, and only if it was not stopped by a failure.
    if (going && overflows_) MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Overflows found in POR resource profiles");
    // True also after a failed file: the lists were swapped by then, and generate() must refresh
    // the relative range.
    return true;
  }

  // The entries of the window, with the activity running at its end kept
  // (ORBIT_KEEP_ACTIVITY) and the window start moved past the one carried in.
  std::vector<IRTimelineEntry_s*> selectEntries(const Group& g, double start, double end) {
    std::vector<IRTimelineEntry_s*> selected;
    const double reference = IRGetTimelineRefDate();
    const bool keep = CRGetYRKBooleanSetting(ORBIT_KEEP_ACTIVITY) != 0;
    bool started = false;
    bool carry = false;
    const IRTimelineEntry_s* link = nullptr;
    // The entries must be in time order, because the loop ends at the first one past the window
    // that does not follow a running activity.
    for (IRTimelineEntry_s* entry : g.entries.entries) {
      double t = 0;
      if (!MHEntryTime(entry, reference, &t)) continue;
      double tEnd = t;
      const IRActionDef_t* def = entry->entryKind == IR_ACTION_ENTRY ? entry->actionDef : nullptr;
      if (def != nullptr && def->hasActionCall != 0)
        tEnd += OWPORGetActionDuration(def->experiment, def->actionCall->label);
      // With window 0-100, an activity at 90 still running and its follower at 120, the follower
      // is kept although it lies past the end. If it ends the activity, the next entry at 130
      // stops the loop.
      if (!carry && t > end) break;
      if (!carry && t >= start) started = true;
      if (started) {
        selected.push_back(entry);
        if (!carry) {
          // A chain keeps the link of its first entry, so later members are expressed relative to
          // that one and not to their direct predecessor.
          link = keep && entry->timeKind == IR_EVENT_ENTRY ? entry : nullptr;
        } else if (link != nullptr && isPlainCountedEvent(entry) && isPlainCountedEvent(link)) {
          // Changes the reader's entry itself, since the lists hold pointers and no copies.
          relink(entry, link->eventEntry);
        }
        // The file's end covers every entry it holds: a later entry that ends
        // sooner never cuts it back.
        if (tEnd > end && tEnd - reference > IRTimelineEndTime) IRTimelineEndTime = tEnd - reference;
      } else if (t > start) {
        // The counterpart for window 100-200: the follower at 120 was written with the previous
        // window, so it is skipped here and the start moves from 100 to 120.
        IRTimelineStartTime = t - reference;
      }
      // An action whose last power value is above zero counts as still running. The count is
      // tested first to keep the index valid, and an entry without action or power values ends the
      // chain.
      carry = keep && def != nullptr && def->nrOfPowerValues > 0 &&
              def->powerProfile[def->nrOfPowerValues - 1]->value > 0;
    }
    return selected;
  }

  bool groupFiles(const Group& g, int orbit, bool perPeriod) {
    const char* label = g.entries.label;
    // The mnemonic "XX" is treated as undefined. Returning false here stops the whole run, not
    // just this experiment.
    if (std::string(CRGetExperimentMnemonic(label)) == "XX") {
      MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No mnemonic defined for experiment %s", label);
      return false;
    }
    const double start = CRGetOrbitStartDate(perPeriod ? firstOrbit_ : orbit);
    const double end = CRGetOrbitEndDate(perPeriod ? lastOrbit_ : orbit);
    if (start == 0 || end == 0) {
      if (perPeriod)
        MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not get time range for orbits %d-%d",
                            firstOrbit_, lastOrbit_);
      else
        MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not get time range for orbit %d", orbit);
      MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Orbits should be defined in the EVF file");
      return false;
    }
    // Set before selectEntries, which may move the start later and the end further out.
    IRTimelineStartTime = start - IRGetTimelineRefDate();
    IRTimelineEndTime = end - IRGetTimelineRefDate();
    std::vector<IRTimelineEntry_s*> selected = selectEntries(g, start, end);
    std::vector<EHEventItem_t*> events;
    // Occurrence times are relative to the event file's reference date: the
    // window is brought to them, not each of them to the window.
    const double eventStart = start - EHEventRefDate;
    const double eventEnd = end - EHEventRefDate;
    for (EHEventItem_t* occurrence : g.events)
      if (occurrence->isTimed == 1 && occurrence->time >= eventStart && occurrence->time <= eventEnd)
        events.push_back(occurrence);
    // Leaving before the name is built means an empty orbit uses up no file number.
    if (selected.empty() && events.empty()) return true;
    IRNrOfTimelineEntries = static_cast<int>(selected.size());
    // The global list now points into the local vector, which must stay alive and unchanged until
    // the writer has returned.
    IRTimelineEntry = selected.data();
    const int format = CRGetGenFormatFileType(OPTION_PORG, label);
    unsigned templateType = format == MH_FORMAT_POR ? ORB_POR : format == MH_FORMAT_ITL ? ORB_ITL : ORB_XML;
    // A PORL run uses the second template when it is defined and otherwise falls back to the plain
    // one.
    if (porl_ && CRFileTemplateDefined(templateType + 1) != 0) ++templateType;
    MHNameFields fields = fields_;
    fields.a = firstOrbit_;
    fields.b = lastOrbit_;
    const int named = perPeriod ? firstOrbit_ : orbit;
    // A file for the whole period carries 0 as its orbit and takes its y and z fields from the
    // first orbit.
    fields.c = perPeriod ? 0 : orbit;
    fields.n = number_;
    fields.y = CRGetMTPNumber(CRGetOrbitPeriDate(named));
    fields.z = CRGetCPNumber(CRGetOrbitPeriDate(named));
    std::string name;
    if (!MHFileName(templateType, fields, label, &name)) return false;
    // Runs up to 99999 and then restarts at 1: 99998 gives 99999, 99999 gives 1. The number moves
    // on once a name exists, even if no entries are left to write below.
    number_ = number_ > kMaxFileNumber - 1 ? 1 : number_ + 1;
    if (format == MH_FORMAT_POR) {
      MHRefreshRelativeRange();
      // Output events are passed to the XML writer only, so a group with nothing but events gets
      // no POR or ITL file.
      if (selected.empty()) return true;
      if (MHWritePORFile(dir_, name, nullptr) == 0) return false;
      // Once set, the flag stays set, so files() can report an overflow of an earlier file at the
      // end.
      overflows_ = overflows_ || OWGetPOROverflow() != 0;
      return true;
    }
    if (format == MH_FORMAT_ITL) return selected.empty() || MHWriteITLFile(dir_, name, nullptr) != 0;
    MHRefreshRelativeRange();
    if (MHWriteXMLFile(dir_, name, nullptr, static_cast<int>(events.size()), events.data()) == 0) return false;
    overflows_ = overflows_ || OWGetXMLPOROverflow() != 0;
    return true;
  }

  const char* dir_;
  int firstCP_;
  int lastCP_;
  bool porl_;
  int number_;
  const char* filter_;
  MHNameFields fields_;
  int firstOrbit_ = 0;
  int lastOrbit_ = 0;
  double start_ = 0;
  double end_ = 0;
  std::vector<Group> groups_;
  bool overflows_ = false;
};

}  // namespace

void MHPORGGenSetNewLineDOS(int dos) { porgNewLineDOS = dos; }

void MHGeneratePORG(const char* outputDir, int firstCP, int lastCP, int mmValue, int porl, int firstNumber,
                    int ttValue, char uValue, char vValue, const char* experiment) {
  // One time is taken for the whole run, so the files of all formats share a creation date.
  const double now = OWGetCurrentTime();
  OWSetITLCreationDate(now);
  OWSetPORCreationDate(now);
  OWSetPTRCreationDate(now);
  OWSetEVFCreationDate(now);
  MHResetErrorBuffer();
  // The result is not needed here: failures have already put their messages into the error buffer,
  // which is published below.
  PORGRun(outputDir, firstCP, lastCP, mmValue, porl, firstNumber, ttValue, uValue, vValue, experiment).generate();
  if (MHGetErrorSeverity() >= YRK_SEVERITY_INFO) MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
  // The dates are released only after generate() has returned, since the writers run inside it.
  OWResetITLCreationDate();
  OWResetPORCreationDate();
  OWResetPTRCreationDate();
  OWResetEVFCreationDate();
}
