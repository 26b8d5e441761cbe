// PIOR generation: the files of the short planning periods of one MTP.
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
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
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "platform/PathTexts.h"

namespace {

int piorNewLineDOS = 0;

// File-name template numbers passed to MHFileName. Each CP_EXP_ITL, CP_EXP_POR and CP_EXP_XML must
// be followed directly by its second variant, because experimentFiles reaches that one as `first +
// 1`: 7 gives 8, 9 gives 10, 11 gives 12.
enum {
  CP_SUB_DIR = 4,
  CP_EXP_MOD = 5,
  CP_EXP_MOD2 = 6,
  CP_EXP_ITL = 7,
  CP_EXP_ITL2 = 8,
  CP_EXP_POR = 9,
  CP_EXP_POR2 = 10,
  CP_EXP_XML = 11,
  CP_EXP_XML2 = 12,
  CP_PL_ITL = 17,
  TLIS_PL_ITL = 18
};
const int kPIOR = 0;
// The include record's file-name field holds 99 characters and its end.
const size_t kMaxIncludeName = 99;

void reportWindow(const char* kind, double start, double end) {
  // A zero date means the date is unknown, so no window line is printed.
  if (start == 0 || end == 0) return;
  MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "For %s with start date %s end date %s", kind,
                      MHPeriodDateText(start).c_str(), MHPeriodDateText(end).c_str());
}

// An MTP or CP whose orbits are missing: the message, where orbits come from,
// and the period's dates; false, so a caller returns it.
bool orbitError(const char* message, const char* kind, int number, double start, double end) {
  // The joined text is itself the format and keeps a %d for the number, for example "Could not
  // determine orbits for MTP %d". The temporary string lives until the call returns.
  MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, (std::string(message) + " for " + kind + " %d").c_str(), number);
  MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Orbits should be defined in the EVF file");
  reportWindow(kind, start, end);
  return false;
}

// The include records a next-generation hook appended, taken over into the
// list (the hook allocates them through the input reader's allocator).
void takeHookIncludes(IRInclude_t** records, int count, MHIncludeList& list) {
  for (int i = 0; i < count; ++i) {
    IRInclude_t* include = records[i];
    list.add(include->hasExperiment != 0, include->experiment, include->fileName, include->hasOffset != 0,
             include->offset);
    // The experiment text is an allocation of its own and its pointer sits in the record, so it is
    // released before the record.
    IRFreeMemory(include->experiment);
    IRFreeMemory(include);
  }
  IRFreeMemory(records);
}

// One generation run. It works through global state: the timeline window, entries and includes are
// set in the IR variables just before a writer is called, so the order of assignments and writes
// matters. Failures travel up as false and stop the remaining files.
class PIORRun {
 public:
  PIORRun(const char* outputDir, int mtp, int cp, int mm, char p, int q, int tt, char u, char v,
          const char* experiment)
      : dir_(outputDir), mtp_(mtp), cp_(cp), filter_(experiment) {
    // These values are the same for the whole run. The orbits and the CP number (a, b, z) are
    // filled in later, in copies made per CP and for the MTP payload.
    fields_.m = mm;
    fields_.p = p;
    fields_.q = static_cast<unsigned>(q);
    fields_.t = tt;
    fields_.u = u;
    fields_.v = v;
    fields_.y = mtp;
  }

  // false when the run ended before any feedback (configuration failures).
  bool generate() {
    if (!MHPeriodsConfigured()) return false;
    mtpFirstOrbit_ = CRGetMTPStartOrbit(mtp_);
    mtpLastOrbit_ = CRGetMTPEndOrbit(mtp_);
    // An orbit number of 0 means the lookup failed. The message falls back on the configured
    // period dates, since the orbit times are not known yet.
    if (mtpFirstOrbit_ == 0 || mtpLastOrbit_ == 0)
      return orbitError("Could not determine orbits", "MTP", mtp_, CRGetMTPStartDate(mtp_), CRGetMTPEndDate(mtp_));
    start_ = CRGetMTPOrbitStartDate(mtp_);
    end_ = CRGetMTPOrbitEndDate(mtp_);
    if (start_ == 0 || end_ == 0)
      return orbitError("Could not get orbit time range", "MTP", mtp_, CRGetMTPStartDate(mtp_), CRGetMTPEndDate(mtp_));
    // From here on the run ends with feedback kind 5, also after a failure.
    if (CRFileGenNeedsExec(kPIOR, filter_) != 0 && MHGenerateProfiles(kPIOR) == 0) return true;
    // Reached only when no profile run was needed or it succeeded. After a failed one the caller
    // still sends the end feedback, but this start feedback is never sent.
    MHReportFeedback(MH_FEEDBACK_GENERATION_START, 0, nullptr, nullptr);
    files();
    return true;
  }

 private:
  void files() {
    // Grouping must come before process(), which overwrites the global entry list. The groups keep
    // pointers to the entries, so they can be cut into CPs again and again.
    groups_ = MHGroupEntries(start_, end_, filter_, true);
    // Sized even when splitting is off, because processCP reads modelling_[g] for each group
    // index.
    modelling_.assign(groups_.size(), {});
    if (CRGetYRKBooleanSetting(GEN_SPLIT_MODELLING) != 0) {
      // Modelling actions go to modelling files of their own when the host
      // asks for them; without that switch they are in no PIOR file.
      for (size_t g = 0; g < groups_.size(); ++g) {
        std::vector<IRTimelineEntry_s*> kept;
        for (IRTimelineEntry_s* entry : groups_[g].entries) {
          if (!MHIsModellingEntry(entry))
            kept.push_back(entry);
          else if (CRGenerateModelling != 0)
            modelling_[g].push_back(entry);
        }
        // A group whose entries were all modelling actions stays in the list with no entries,
        // which keeps both vectors in step; experimentFiles then writes just its modelling files.
        groups_[g].entries = kept;
      }
    }
    if (groups_.empty()) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No timeline entries were found for MTP %d", mtp_);
      if (filter_ != nullptr)
        MHReportErrorString(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Filtering for specific experiment %s", filter_);
      reportWindow("MTP", start_, end_);
      return;
    }
    // Kept alive across the whole of process(), which takes the original timeline includes from it
    // and may restore the initial states for the MTP payload.
    MHInputSwap swap;
    swap.clearInitialStatesAndIncludes();
    // One overflow error covers all POR files of the run, and it is given only when the run got
    // through; a failed run has reported its own error.
    if (process(swap) && overflows_)
      MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Overflows found in POR resource profiles");
  }

  bool process(MHInputSwap& swap) {
    const int firstCP = CRGetCPStartNumber(mtp_);
    const int lastCP = CRGetCPEndNumber(mtp_);
    if (firstCP == 0 || lastCP == 0) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not get CP periods for MTP %d", mtp_);
      MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "CP periods should be defined in the CFG");
      reportWindow("MTP", start_, end_);
      return false;
    }
    // A CP number outside the MTP's range selects all its CPs. With CPs 12 to 15, cp 13 generates
    // just 13, while cp 0 generates 12, 13, 14 and 15.
    const bool single = cp_ >= firstCP && cp_ <= lastCP;
    MHIncludeList mtpIncludes;
    // The second argument tells the event hook that the MTP's last CP is being done. It compares
    // with lastCP, not with the last one generated: with CPs 12 to 15, a single run of 13 never
    // passes true.
    for (int cp = single ? cp_ : firstCP; cp <= (single ? cp_ : lastCP); ++cp)
      if (!processCP(cp, cp == lastCP, mtpIncludes)) return false;
    // The MTP payload's window is the MTP's, not that of the whole timeline
    // the CPs were cut from.
    IRTimelineStartTime = start_ - IRGetTimelineRefDate();
    IRTimelineEndTime = end_ - IRGetTimelineRefDate();
    mtpIncludes.addNotExpanded(swap.nrOfTimelineIncludes(), swap.timelineIncludes());
    // The MTP payload is written only by a run over all CPs that has something to include. With an
    // experiment filter no CP payload is added to this list, so only the timeline's own includes
    // can fill it.
    if (mtpIncludes.empty() || single) return true;
    MHNameFields fields = fields_;
    fields.a = mtpFirstOrbit_;
    fields.b = mtpLastOrbit_;
    // The MTP payload belongs to no single CP, so its CP number is 0 and its orbits are those of
    // the whole MTP.
    fields.z = 0;
    std::string name;
    if (!MHFileName(TLIS_PL_ITL, fields, nullptr, &name)) return false;
    if (CRGetYRKBooleanSetting(GEN_COPY_INIT_VALS) != 0) swap.restoreInitialStates();
    // The global borrows the list's pointers, so mtpIncludes must neither change nor go away
    // before the write below.
    IRNrOfTimelineIncludes = mtpIncludes.size();
    IRTimelineInclude = mtpIncludes.pointers();
    // The payload consists of includes only. Clearing the entries also drops a pointer that may
    // still refer to the local selection of the last experimentFiles call.
    IRNrOfTimelineEntries = 0;
    IRTimelineEntry = nullptr;
    return MHWriteITLFile(dir_, name, nullptr) != 0;
  }

  // Writes everything for one CP: the optional sub-directory, the hook files, the files of each
  // experiment and last the CP payload that includes them. The payload has to come last because
  // cpIncludes is filled along the way.
  bool processCP(int cp, bool lastCP, MHIncludeList& mtpIncludes) {
    const int firstOrbit = CRGetCPStartOrbit(cp);
    const int lastOrbit = CRGetCPEndOrbit(cp);
    if (firstOrbit == 0 || lastOrbit == 0)
      return orbitError("Could not determine orbits", "CP", cp, CRGetCPStartDate(cp), CRGetCPEndDate(cp));
    const double start = CRGetCPOrbitStartDate(cp);
    const double end = CRGetCPOrbitEndDate(cp);
    if (start == 0 || end == 0)
      return orbitError("Could not get orbit time range", "CP", cp, CRGetCPStartDate(cp), CRGetCPEndDate(cp));
    // A copy, so the orbits and number of this CP do not leak into the next one or into the MTP
    // payload.
    MHNameFields fields = fields_;
    fields.a = firstOrbit;
    fields.b = lastOrbit;
    fields.z = cp;
    std::string subDirName;
    const char* subDir = nullptr;
    if (CRGetYRKBooleanSetting(CP_FILES_IN_SUBDIR) != 0) {
      if (!MHFileName(CP_SUB_DIR, fields, nullptr, &subDirName)) return false;
      const std::string path = dir_ != nullptr ? qent::platform::slashJoined(dir_, subDirName) : subDirName;
      if (YRKCreateDirectory(path.c_str()) == 0) {
        MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not create CP sub-directory %s", path.c_str());
        return false;
      }
      // Points into subDirName, which must stay unchanged until the end of the method. A null
      // subDir means that files go directly into the output directory.
      subDir = subDirName.c_str();
    }
    MHIncludeList cpIncludes;
    // Runs before the experiment files, so includes added by the baseline hook stand first in the
    // CP payload.
    if (!hooks(cp, lastCP, firstOrbit, lastOrbit, start, end, subDir, cpIncludes)) return false;
    IRTimelineStartTime = start - IRGetTimelineRefDate();
    IRTimelineEndTime = end - IRGetTimelineRefDate();
    for (size_t g = 0; g < groups_.size(); ++g)
      if (!experimentFiles(groups_[g], modelling_[g], fields, start, end, subDir, cpIncludes)) return false;
    // No includes means no CP payload, and this is still a success. In a filtered run the
    // experiment files are not added, so only hook includes can lead to a payload.
    if (cpIncludes.empty()) return true;
    std::string name;
    if (!MHFileName(CP_PL_ITL, fields, nullptr, &name) || !lengthFits(subDir, name)) return false;
    IRNrOfTimelineIncludes = cpIncludes.size();
    IRTimelineInclude = cpIncludes.pointers();
    IRNrOfTimelineEntries = 0;
    IRTimelineEntry = nullptr;
    if (MHWriteITLFile(dir_, name, subDir) == 0) return false;
    // A CP payload is included without an experiment, unlike the experiment files, which carry
    // their label. The name is relative to the output directory, with the sub-directory in front
    // when there is one.
    if (filter_ == nullptr) mtpIncludes.add(false, nullptr, includeName(subDir, name).c_str(), false, 0.0);
    return true;
  }

  bool hooks(int cp, bool lastCP, int firstOrbit, int lastOrbit, double start, double end, const char* subDir,
             MHIncludeList& cpIncludes) {
    // The hooks take a non-const char pointer, so they get a writable copy and cannot alter the
    // name that the later files use.
    std::string sub = subDir != nullptr ? subDir : "";
    char* subText = subDir != nullptr ? &sub[0] : nullptr;
    if (yrkngWriteBaselineFile != nullptr) {
      IRInclude_t** records = nullptr;
      int count = 0;
      const int written = yrkngWriteBaselineFile(dir_, subText, mtp_, cp, firstOrbit, lastOrbit, start, end, fields_.m,
                                                 fields_.v, fields_.p, static_cast<int>(fields_.q), fields_.t,
                                                 fields_.u, filter_, &records, &count);
      // The records are taken over before the result is checked, so that they are released after a
      // failed hook too.
      takeHookIncludes(records, count, cpIncludes);
      if (written == 0) return false;
    }
    // This hook hands back no includes; a result of 0 ends the run.
    if (yrkngGenerateEventFile != nullptr &&
        yrkngGenerateEventFile(dir_, subText, mtp_, cp, firstOrbit, lastOrbit, start, end, fields_.m, fields_.v,
                               fields_.p, static_cast<int>(fields_.q), fields_.t, fields_.u, filter_,
                               lastCP ? 1 : 0) == 0)
      return false;
    return true;
  }

  static std::string includeName(const char* subDir, const std::string& name) {
    return subDir != nullptr ? qent::platform::slashJoined(subDir, name) : name;
  }

  static bool lengthFits(const char* subDir, const std::string& name) {
    // The limit applies to the joined name that goes into the include record: 99 characters pass,
    // 100 are refused before the file is written.
    if (subDir == nullptr || includeName(subDir, name).size() <= kMaxIncludeName) return true;
    MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Full file name too long for (%s) %s", subDir,
                         name.c_str());
    return false;
  }

  bool experimentFiles(const MHExpEntryList_t& group, const std::vector<IRTimelineEntry_s*>& modelling,
                       MHNameFields fields, double start, double end, const char* subDir, MHIncludeList& cpIncludes) {
    // "XX" is the mnemonic text treated as undefined here; it ends the run, not just this
    // experiment.
    if (std::string(CRGetExperimentMnemonic(group.label)) == "XX") {
      MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No mnemonic defined for experiment %s", group.label);
      return false;
    }
    if (!modelling.empty() && !modellingFiles(group.label, modelling, fields, start, end, subDir, cpIncludes))
      return false;
    // Empty for the whole MTP, as when all entries were modelling actions: no file at all. This
    // differs from an empty selection for one CP, for which ITL and POR files are still written.
    if (group.entries.empty()) return true;
    // The globals below borrow this vector's storage, so it has to outlive both writeInFormat
    // calls in this method.
    std::vector<IRTimelineEntry_s*> selected = MHEntriesIn(group, start, end);
    IRNrOfTimelineEntries = static_cast<int>(selected.size());
    IRTimelineEntry = selected.data();
    IRNrOfTimelineIncludes = 0;
    IRTimelineInclude = nullptr;
    const int format = CRGetGenFormatFileType(kPIOR, group.label);
    // An XML request file cannot hold an empty occurrence list: an experiment
    // without entries in the CP gets no file, and the CP payload includes none.
    if (format != MH_FORMAT_ITL && format != MH_FORMAT_POR && selected.empty()) return true;
    // Any format other than ITL and POR is handled as XML, here and in writeInFormat.
    const unsigned first = format == MH_FORMAT_ITL ? CP_EXP_ITL : format == MH_FORMAT_POR ? CP_EXP_POR : CP_EXP_XML;
    std::string name;
    if (!MHFileName(first, fields, group.label, &name) || !lengthFits(subDir, name) ||
        !writeInFormat(format, name, subDir))
      return false;
    // Only the first variant is included in the CP payload. The second, written below when its
    // template is defined, holds the same entries under another name, and including both would
    // bring them in twice.
    if (filter_ == nullptr) cpIncludes.add(true, group.label, includeName(subDir, name).c_str(), false, 0.0);
    if (CRFileTemplateDefined(first + 1) == 0) return true;
    return MHFileName(first + 1, fields, group.label, &name) && lengthFits(subDir, name) &&
           writeInFormat(format, name, subDir);
  }

  // The experiment's modelling actions of the CP as plain ITL files (the
  // selection may be empty: the file is written all the same).
  bool modellingFiles(const char* label, const std::vector<IRTimelineEntry_s*>& modelling, const MHNameFields& fields,
                      double start, double end, const char* subDir, MHIncludeList& cpIncludes) {
    // A temporary group, needed because MHEntriesIn selects from a group and not from a bare list
    // of entries.
    MHExpEntryList_t group{};
    YRKSafeStrCopy(group.label, sizeof group.label, label);
    group.entries = modelling;
    std::vector<IRTimelineEntry_s*> selected = MHEntriesIn(group, start, end);
    IRNrOfTimelineEntries = static_cast<int>(selected.size());
    IRTimelineEntry = selected.data();
    IRNrOfTimelineIncludes = 0;
    IRTimelineInclude = nullptr;
    // The writer switches are global, so they are set explicitly. Modelling files are always ITL
    // with these three off, whatever format is configured for the experiment.
    OWSetITLOrbitHeader(0);
    OWSetITLPTRSummary(0);
    OWSetITLExpandBlocks(0);
    std::string name;
    if (!MHFileName(CP_EXP_MOD, fields, label, &name) || !lengthFits(subDir, name) ||
        MHWriteITLFile(dir_, name, subDir) == 0)
      return false;
    if (filter_ == nullptr) cpIncludes.add(true, label, includeName(subDir, name).c_str(), false, 0.0);
    if (CRFileTemplateDefined(CP_EXP_MOD2) == 0) return true;
    return MHFileName(CP_EXP_MOD2, fields, label, &name) && lengthFits(subDir, name) &&
           MHWriteITLFile(dir_, name, subDir) != 0;
  }

  // Sets the writer's global switches for the format, writes one file and switches them back. The
  // result is looked at only at the end, so the switches are reset after a failed write as well;
  // otherwise the payload written next would inherit them.
  bool writeInFormat(int format, const std::string& name, const char* subDir) {
    int written = 0;
    if (format == MH_FORMAT_ITL) {
      OWSetITLOrbitHeader(0);
      OWSetITLPTRSummary(1);
      OWSetITLExpandBlocks(1);
      written = MHWriteITLFile(dir_, name, subDir);
      OWSetITLPTRSummary(0);
      OWSetITLExpandBlocks(0);
    } else if (format == MH_FORMAT_POR) {
      OWSetPOROrbitHeader(1);
      OWSetPORPTRSummary(1);
      MHRefreshRelativeRange();
      written = MHWritePORFile(dir_, name, subDir);
      // Collected after each POR file and never cleared, so one overflow anywhere in the run is
      // enough for the final error.
      overflows_ = overflows_ || OWGetPOROverflow() != 0;
      OWSetPOROrbitHeader(0);
      OWSetPORPTRSummary(0);
    } else {
      MHRefreshRelativeRange();
      written = MHWriteXMLFile(dir_, name, subDir, 0, nullptr);
    }
    return written != 0;
  }

  // Borrowed from the caller, like filter_, and must stay valid for the whole run. It may be null,
  // in which case paths are built without it.
  const char* dir_;
  int mtp_;
  int cp_;
  // Null means all experiments. When set, no generated experiment file or CP payload is added to
  // an include list.
  const char* filter_;
  MHNameFields fields_;
  int mtpFirstOrbit_ = 0;
  int mtpLastOrbit_ = 0;
  // The orbit-based window of the MTP, used to collect the entries and again for the MTP payload.
  // 0 means not determined.
  double start_ = 0;
  double end_ = 0;
  std::vector<MHExpEntryList_t> groups_;
  // Per group, its modelling actions when they go to modelling files.
  std::vector<std::vector<IRTimelineEntry_s*>> modelling_;
  bool overflows_ = false;
};

}  // namespace

void MHPIORGenSetNewLineDOS(int dos) { piorNewLineDOS = dos; }

void MHGeneratePIOR(const char* outputDir, int mtp, int cp, int mmValue, char pValue, int qValue, int ttValue,
                    char uValue, char vValue, const char* experiment) {
  // Paired with MHResetGenerationTime on the last line. No path returns in between, so the reset
  // also follows a failed run.
  MHFixGenerationTime();
  MHResetErrorBuffer();
  PIORRun run(outputDir, mtp, cp, mmValue, pValue, qValue, ttValue, uValue, vValue, experiment);
  // False means that the periods or orbits could not be determined; no feedback was sent then, so
  // no end feedback follows either.
  if (run.generate()) {
    MHRefreshRelativeRange();
    OWSetITLOrbitHeader(0);
    OWSetITLPTRSummary(0);
    OWSetITLExpandBlocks(0);
    OWSetPOROrbitHeader(0);
    OWSetPORPTRSummary(0);
    MHReportFeedback(MH_FEEDBACK_GENERATION_END, 0, nullptr, nullptr);
  }
  // Outside the block above, so that messages from a run that failed early are published too.
  if (MHGetErrorSeverity() >= YRK_SEVERITY_INFO) MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
  MHResetGenerationTime();
}
