// The output event file in the engine's text form, or through the registered
// XML writer.
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileWriter.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

int OWEVFTimeType = YRK_RELATIVE_TIME;
int OWEVFTimeFormat = YRK_TIME_FORMAT_ITL;
int OWEVFAlignDate = 1;
int OWEVFNewLineDOS = 0;
int OWEVFUseXMLFormat = 0;
bool OWEVFHasFixedDate = false;
double OWEVFFixedDate = 0;
OWWriteXMLEVFFunction_t OWWriteXMLEVFFunction = nullptr;

YRKTimeFormat_t format() { return static_cast<YRKTimeFormat_t>(OWEVFTimeFormat); }

std::string dateText(double date, int aligned, int compact) {
  char text[88];
  YRKFormatDateValue(format(), aligned, compact, text, date);
  return text;
}

std::string timeText(double seconds, int aligned, int compact) {
  char text[88];
  YRKFormatTimeValue(format(), aligned, compact, text, seconds);
  return text;
}

// The reference date written and the time of day that relative times carry.
struct Reference {
  double date;
  double time;
};

Reference outputReference() {
  Reference reference{EHOutputRefDate, 0};
  if (OWEVFTimeType == YRK_RELATIVE_TIME && OWEVFAlignDate != 0)
    YRKSplitDateTime(&reference.date, &reference.time, EHOutputRefDate);
  return reference;
}

// A time relative to the output reference date, as written.
std::string eventTime(const Reference& reference, double time, int aligned, int compact) {
  if (OWEVFTimeType == YRK_RELATIVE_TIME) return timeText(time + reference.time, aligned, compact);
  return dateText(time + reference.date + reference.time, aligned, compact);
}

void writeHeader(FILE* file, const char* fileName, double generationTime, const char* nl) {
  std::fprintf(file, "#%s# EVF Filename:    %s%s", nl, fileName, nl);
  std::fprintf(file, "# Generation Time: %s (UTC)%s#%s", dateText(generationTime, 0, 0).c_str(), nl, nl);
  OWWriteVersionLines(file, nl);
  if (EHAnySourceFromFiles() != 0)
    OWWriteInputFileLine(file, nl, "# Input EVF:       ", OW_READER_EVENTS, EventHandlerGetBaseDir(),
                         EventHandlerGetInFileName(0));
  if (CRGetNrOfLoadedFiles() > 0)
    OWWriteInputFileLine(file, nl, "# Input CFG:       ", OW_READER_CONFIG, ConfigReaderGetBaseDir(),
                         ConfigReaderGetFileName(0));
  std::fprintf(file, "#%s%s", nl, nl);
}

void writeReferenceAndWindow(FILE* file, const Reference& reference, const char* nl) {
  if (OWEVFTimeType == YRK_RELATIVE_TIME) {
    std::fprintf(file, "# Reference Date%s# (mandatory when using relative times)%s", nl, nl);
    std::fprintf(file, "Ref_date: %s%s%s", dateText(reference.date, 0, 1).c_str(), nl, nl);
  }
  std::fprintf(file, "# Time Window%s# (mandatory at top level)%s", nl, nl);
  std::fprintf(file, "Start_time: %s%s", eventTime(reference, EHOutputStartTime, 0, 1).c_str(), nl);
  std::fprintf(file, "End_time: %s%s%s", eventTime(reference, EHOutputEndTime, 0, 1).c_str(), nl, nl);
  if (EHPropDelayDefined != 0) {
    std::fprintf(file, "# Propagation Delay%s# (mandatory when using UTC +/- PD)%s", nl, nl);
    std::fprintf(file, "Propagation_delay: %g [%s]%s%s", EHPropagationDelay, "seconds", nl, nl);
  }
}

void writeOccurrences(FILE* file, const Reference& reference, const char* nl) {
  int initial = 0;
  for (int i = 0; i < EHNrOfOutputEvents; ++i)
    if (EHOutputEventList[i]->isTimed == 0) ++initial;
  // The initial values stand at the head of the list.
  if (initial > 0) {
    std::fprintf(file, "# Initial Event Values%s# (%d initial event values)%s", nl, initial, nl);
    for (int i = 0; i < initial; ++i) {
      std::fputs("Init_value: ", file);
      OWWriteEVFState(file, EHOutputEventList[i]);
      std::fputs(nl, file);
    }
    std::fputs(nl, file);
  }
  std::fprintf(file, "# Event List Start%s# (%d event list items)%s%s", nl, EHNrOfOutputEvents - initial, nl, nl);
  for (int i = 0; i < EHNrOfOutputEvents; ++i) {
    const EHEventItem_t* occurrence = EHOutputEventList[i];
    if (occurrence->isTimed == 0) continue;
    std::fprintf(file, "%s   ", eventTime(reference, occurrence->time, 1, 0).c_str());
    OWWriteEVFState(file, occurrence);
    std::fputs(nl, file);
  }
}

double generationTime() { return OWEVFHasFixedDate ? OWEVFFixedDate : OWGetCurrentTime(); }

}  // namespace

void OWSetEVFTimeType(int timeType) { OWEVFTimeType = timeType; }
void OWSetEVFTimeFormat(int timeFormat) { OWEVFTimeFormat = timeFormat; }
void OWSetEVFAlignDate(int align) { OWEVFAlignDate = align; }
void OWSetEVFNewLineDOS(int dos) { OWEVFNewLineDOS = dos; }
void OWSetEVFFileFormat(int xml) { OWEVFUseXMLFormat = xml != 0 ? 1 : 0; }
int OWGetEVFFileFormat() { return OWEVFUseXMLFormat; }

double OWSetEVFCreationDate(double date) {
  OWEVFHasFixedDate = true;
  OWEVFFixedDate = date;
  return date;
}

void OWResetEVFCreationDate() {
  OWEVFHasFixedDate = false;
  OWEVFFixedDate = 0;
}

void OWRegisterEVFXMLWriter(OWWriteXMLEVFFunction_t function) { OWWriteXMLEVFFunction = function; }
void OWDeregisterEVFXMLWriter() { OWWriteXMLEVFFunction = nullptr; }
int OWEVFXMLWriterRegistered() { return OWWriteXMLEVFFunction != nullptr ? 1 : 0; }

void OWWriteEVFFile(FILE* file, const char* fileName) {
  const double generated = generationTime();
  if (OWEVFUseXMLFormat != 0) {
    // Without a registered writer the file stays empty.
    if (OWWriteXMLEVFFunction == nullptr) return;
    const OWWriteXMLEVFOptions_t options{OWEVFTimeFormat, OWEVFAlignDate, OWEVFNewLineDOS, generated};
    OWWriteXMLEVFFunction(&options, file, fileName);
    return;
  }
  const char* nl = OWEVFNewLineDOS != 0 ? "\r\n" : "\n";
  writeHeader(file, fileName, generated, nl);
  const Reference reference = outputReference();
  writeReferenceAndWindow(file, reference, nl);
  writeOccurrences(file, reference, nl);
}

namespace {

// The event handler opens the output event file and has this writer fill it:
// every program that links this part writes the file in its forms.
[[maybe_unused]] const bool OWEVFWriterRegistered = (EHRegisterEventFileFiller(OWWriteEVFFile), true);

}  // namespace

void OWWriteEVFState(FILE* file, const struct EHEventItem_s* occurrence) {
  if (occurrence->stateItem == nullptr) return;
  const EHStateItem_t* item = occurrence->stateItem;
  std::fputs(EHGetStateLabelText(item->eventDef, occurrence->state), file);
  const bool experimentItem = item->eventDef->eventType == EH_EVENT_TYPE_YRK;
  if (occurrence->hasCount == 0 && !experimentItem) return;
  std::fputs(" (", file);
  if (occurrence->hasCount != 0) std::fprintf(file, "%s = %d", "COUNT", occurrence->count);
  if (experimentItem) {
    if (occurrence->hasCount != 0) std::fputc(' ', file);
    std::fprintf(file, "%s = %s %s = %s", "EXP", item->experiment, "ITEM", item->item);
  }
  std::fputc(')', file);
}
