// ITL and PTR files of one medium-term planning period.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEntryGroups.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHGeneratedFiles.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHInputSwap.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

int itlPtrNewLineDOS = 0;

enum { MTP_EXP_ITL = 0, MTP_EXP_ITL2 = 1, MTP_PL_ITL = 2, MTP_PL_PTR = 3 };

// Moves a copied request by `shift` seconds; an event reference it keeps
// moves its delta with it.
void move(IRTimelineEntry_s* entry, double shift) {
  const auto shiftDelta = [shift](YRKBool_t* has, double* delta) {
    *delta = (*has != 0 ? *delta : 0.0) + shift;
    *has = *delta != 0 ? 1 : 0;
  };
  if (entry->timeKind == IR_EVENT_ENTRY) {
    shiftDelta(&entry->eventEntry->hasDelta, &entry->eventEntry->deltaTime);
    entry->eventEntry->executionTime += shift;
  } else {
    entry->timeEntry->time += shift;
    if (entry->timeEntry->fromEvent != 0) shiftDelta(&entry->timeEntry->hasDelta, &entry->timeEntry->deltaTime);
  }
}

// The requests of the period, with copies of the request in force at its
// start and of the last one carried to its end.
class PointingSelection {
 public:
  ~PointingSelection() {
    for (IRTimelineEntry_s* copy : copies_) IRCleanupEntry(copy);
  }
  std::vector<IRTimelineEntry_s*>& requests() { return requests_; }

  void select(double start, double end) {
    const double reference = IRGetPointingRefDate();
    double previous = 0;
    IRTimelineEntry_s* last = nullptr;
    bool before = false;
    bool after = false;
    for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) {
      IRTimelineEntry_s* request = IRGetPointingRequest(i);
      double t = 0;
      if (!MHEntryTime(request, reference, &t)) continue;
      if (t < start) {
        before = true;
        after = false;
        last = request;
        previous = t;
      } else if (t > end) {
        if (!before && !after && end > previous && last != nullptr) {
          IRTimelineEntry_s* copy = copyOf(last, end - previous);
          if (copy != nullptr && copy->pointingDef != nullptr) copy->pointingDef->requestKind = IR_POINTING_END;
        }
        before = false;
        after = true;
      } else {
        if (before && !after && t > start && last != nullptr) copyOf(last, start - previous);
        requests_.push_back(request);
        before = after = false;
        last = request;
        previous = t;
      }
    }
  }

 private:
  IRTimelineEntry_s* copyOf(IRTimelineEntry_s* request, double shift) {
    IRTimelineEntry_s* copy = nullptr;
    if (PointingHandlerCloneEntry(request, &copy, 0) == 0 || copy == nullptr) return nullptr;
    move(copy, shift);
    copies_.push_back(copy);
    requests_.push_back(copy);
    return copy;
  }

  std::vector<IRTimelineEntry_s*> requests_;
  std::vector<IRTimelineEntry_s*> copies_;
};

void reportPeriod(double start, double end) {
  MHReportErrorString2(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "For MTP with start date %s end date %s",
                       MHPeriodDateText(start).c_str(), MHPeriodDateText(end).c_str());
}

class Run {
 public:
  Run(const char* outputDir, int mtp, const char* experiment) : dir_(outputDir), mtp_(mtp), filter_(experiment) {
    fields_.y = mtp;
  }

  void generate() {
    if (!MHPeriodsConfigured()) return;
    const int firstOrbit = CRGetMTPStartOrbit(mtp_);
    const int lastOrbit = CRGetMTPEndOrbit(mtp_);
    if (firstOrbit == 0 || lastOrbit == 0) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not determine orbits for MTP %d", mtp_);
      MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Orbits should be defined in the EVF file");
      reportPeriod(CRGetMTPStartDate(mtp_), CRGetMTPEndDate(mtp_));
      return;
    }
    fields_.a = firstOrbit;
    fields_.b = lastOrbit;
    const double start = CRGetMTPOrbitStartDate(mtp_);
    const double end = CRGetMTPOrbitEndDate(mtp_);
    std::vector<MHExpEntryList_t> lists = MHGroupEntries(start, end, filter_, false);
    if (lists.empty()) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No timeline entries were found for MTP %d", mtp_);
      if (filter_ != nullptr)
        MHReportErrorString(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Filtering for specific experiment %s", filter_);
      reportPeriod(start, end);
      return;
    }
    PointingSelection selection;
    if (filter_ == nullptr) {
      selection.select(start, end);
      if (selection.requests().empty()) {
        MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No pointing requests were found for MTP %d", mtp_);
        reportPeriod(start, end);
        return;
      }
    }
    MHInputSwap swap;
    IRTimelineStartTime = start - IRGetTimelineRefDate();
    IRTimelineEndTime = end - IRGetTimelineRefDate();
    IRPointingStartTime = start - IRGetPointingRefDate();
    IRPointingEndTime = end - IRGetPointingRefDate();
    swap.clearInitialStatesAndIncludes();
    MHIncludeList includes;
    if (!experimentFiles(lists, includes)) return;
    includes.addNotExpanded(swap.nrOfTimelineIncludes(), swap.timelineIncludes());
    if (!includes.empty() && !payloadFile(includes, swap)) return;
    if (filter_ == nullptr) pointingFile(selection);
  }

 private:
  bool experimentFiles(std::vector<MHExpEntryList_t>& lists, MHIncludeList& includes) {
    OWSetITLOrbitHeader(1);
    OWSetITLPTRSummary(CRGetYRKBooleanSetting(MTP_ITL_PTR_SUMMARY));
    for (MHExpEntryList_t& list : lists) {
      if (std::string(CRGetExperimentMnemonic(list.label)) == "XX") {
        MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No mnemonic defined for experiment %s", list.label);
        return false;
      }
      IRNrOfTimelineEntries = static_cast<int>(list.entries.size());
      IRTimelineEntry = list.entries.data();
      std::string name;
      if (!write(MTP_EXP_ITL, list.label, "ITL", OWWriteITLFile, &name)) return false;
      if (filter_ == nullptr) includes.add(true, list.label, name.c_str(), false, 0.0);
      if (CRFileTemplateDefined(MTP_EXP_ITL2) != 0 && !write(MTP_EXP_ITL2, list.label, "ITL", OWWriteITLFile, &name))
        return false;
    }
    OWSetITLOrbitHeader(0);
    OWSetITLPTRSummary(0);
    return true;
  }

  bool payloadFile(MHIncludeList& includes, MHInputSwap& swap) {
    if (CRGetYRKBooleanSetting(GEN_COPY_INIT_VALS) != 0) swap.restoreInitialStates();
    IRNrOfTimelineIncludes = includes.size();
    IRTimelineInclude = includes.pointers();
    IRNrOfTimelineEntries = 0;
    IRTimelineEntry = nullptr;
    std::string name;
    return write(MTP_PL_ITL, nullptr, "ITL", OWWriteITLFile, &name);
  }

  void pointingFile(PointingSelection& selection) {
    OWSetPTROrbitHeader(1);
    IRNrOfPointingRequests = static_cast<int>(selection.requests().size());
    IRPointingRequest = selection.requests().data();
    std::string name;
    write(MTP_PL_PTR, nullptr, "PTR", [](FILE* file, const char* fileName) { OWWritePTRFile(file, fileName); }, &name);
    OWSetPTROrbitHeader(0);
  }

  bool write(unsigned templateType, const char* experiment, const char* kind, const MHFileWriter_t& writer,
             std::string* name) {
    return MHFileName(templateType, fields_, experiment, name) && MHWriteFile(dir_, nullptr, *name, kind, writer, false);
  }

  const char* dir_;
  MHNameFields fields_;
  int mtp_;
  const char* filter_;
};

}  // namespace

void MHITLPTRGenSetNewLineDOS(int dos) { itlPtrNewLineDOS = dos; }

void MHGenerateITLPTR(const char* outputDir, int mtp, const char* experiment) {
  MHFixGenerationTime();
  MHResetErrorBuffer();
  Run(outputDir, mtp, experiment).generate();
  OWSetITLOrbitHeader(0);
  OWSetITLPTRSummary(0);
  OWSetPTROrbitHeader(0);
  if (MHGetErrorSeverity() >= YRK_SEVERITY_INFO) MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
  MHResetGenerationTime();
}
