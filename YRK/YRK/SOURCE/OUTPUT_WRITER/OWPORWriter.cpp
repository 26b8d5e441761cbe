// The fixed-column POR file writer.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWBlockExpansion.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTextFileHeader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

int OWPORUseEDFData = 1;
int OWPORKeepInput = 0;
int OWPORNewLineDOS = 0;
int OWPOROrbitHeader = 0;
int OWPORPTRSummary = 0;
double OWPORFixedDate = 0;
bool OWPORHasFixedDate = false;
bool OWPOROverflow = false;

// Identifiers "P" + five version digits + four sequence digits.
const unsigned kMaxVersion = 99999;
const int kMaxSequence = 9999;
const double kMaxPower = 2.14747e7;
const double kMaxDataRate = 2.14747e9;

enum { POR_SOURCE_ZL_REC = 0, POR_SOURCE_YRK_SF = 1, POR_SOURCE_COMMENT = 2 };

std::string dateText(double date) {
  char text[88];
  YRKFormatDateValue(YRK_TIME_FORMAT_POR, 0, 0, text, date);
  return text;
}

std::string timeText(double seconds) {
  char text[88];
  YRKFormatTimeValue(YRK_TIME_FORMAT_POR, 0, 1, text, seconds);
  return text;
}

std::string printed(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

const char* timeRefText(int timeRef) {
  switch (timeRef) {
    case IR_UTC_PLUS_PD:
      return "+PD";
    case IR_UTC_MINUS_PD:
      return "-PD";
    case IR_UTC_PLUS_2PD:
      return "+2P";
    case IR_UTC_MINUS_2PD:
      return "-2P";
    default:
      return "";
  }
}

bool isModelling(const DRAction_s* action) {
  return action != nullptr &&
         (action->actionType == DR_ACTION_MODELLING || action->actionType == DR_ACTION_MODELLING_BLOCKING);
}

DRAction_s* describedAction(const IRActionDef_t* def) {
  if (def->experiment[0] == '\0' || def->actionCall == nullptr) return nullptr;
  return DRGetActionAC(def->experiment, def->actionCall);
}

class PORFile {
 public:
  PORFile(FILE* file, const char* fileName) : file_(file), name_(fileName) {
    nl_ = OWPORNewLineDOS != 0 ? "\r\n" : "\n";
    generated_ = dateText(OWGenerationTime(OWPORHasFixedDate, OWPORFixedDate));
    int version = 0;
    version_ = YRKGetFileVersion(fileName, &version) != 0 ? static_cast<unsigned>(version)
                                                         : static_cast<unsigned>(IRGetTimelineVersion());
  }

  void write() {
    header();
    const int requests = requestCount();
    secondaryHeader(requests);
    sources();
    line(printed("C Timeline Start%sC (%d requests)%s", nl_, requests, nl_));
    if (includeRequests_ > 0)
      line(printed("C Error: Timeline include files ignored%sC (%d include requests)%s", nl_, includeRequests_, nl_));
    sequence_ = 1;
    orbit_ = 0;
    for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
      IRTimelineEntry_s* entry = IRGetTimelineEntry(i);
      DRAction_s* block = OWPORUseEDFData != 0 ? OWExpandableBlock(entry) : nullptr;
      if (block == nullptr) {
        writeEntry(entry);
        continue;
      }
      std::vector<OWBlockMember> members = OWExpandBlock(i, block, OW_DEFAULT_VALUES);
      OWExpandedEntry expanded(entry);
      for (OWBlockMember& member : members) {
        expanded.place(member);
        writeEntry(entry);
      }
    }
  }

 private:
  void line(const std::string& text) { std::fprintf(file_, "%s%s", text.c_str(), nl_); }
  void blank() { std::fputs(nl_, file_); }

  void header() {
    line("C");
    line("C POR Filename:    " + std::string(name_));
    line("C Generation Time: " + generated_ + " (UTC)");
    line("C");
    OWWriteTemplateLines(file_, "C", nl_, false);
    OWWriteInputFileLines(file_, "C", nl_);
    line("C");
    blank();
    line("C POR Primary Header");
    line(printed("%-4.4s %05u %.20s", "POR_", version_, generated_.c_str()));
    blank();
  }

  int requestCount() {
    int count = 0;
    includeRequests_ = 0;
    for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
      const IRTimelineEntry_s* entry = IRGetTimelineEntry(i);
      if (entry->entryKind == IR_INCLUDE_ENTRY) {
        ++includeRequests_;
        continue;
      }
      if (entry->entryKind != IR_ACTION_ENTRY || entry->actionDef == nullptr ||
          entry->actionDef->hasActionCall == 0)
        continue;
      const DRAction_s* action = describedAction(entry->actionDef);
      if (isModelling(action)) continue;
      const DRAction_s* block = OWPORUseEDFData != 0 ? OWExpandableBlock(entry) : nullptr;
      count += block != nullptr ? OWBlockLeafCount(block, entry->actionDef->experiment) : 1;
    }
    return count;
  }

  void secondaryHeader(int requests) {
    line("C POR Secondary Header");
    if (IRHasRelativeTimeRange != 0 && IRUseRelativeTimeRange != 0) {
      line(printed("HTR %-4.4s %010u %-17.17s %-3.3s %-4.4s %010u %-17.17s %-3.3s %04u", IRStartEventLabel,
                   static_cast<unsigned>(IRStartEventCount), timeText(IRStartEventDeltaTime).c_str(),
                   timeRefText(IRStartEventTimeRef), IREndEventLabel, static_cast<unsigned>(IREndEventCount),
                   timeText(IREndEventDeltaTime).c_str(), timeRefText(IREndEventTimeRef),
                   static_cast<unsigned>(requests)));
    } else {
      const double reference = IRGetTimelineRefDate();
      const std::string start = dateText(reference + IRGetTimelineStartTime());
      const std::string end = dateText(reference + IRGetTimelineEndTime());
      const bool hta = CRGetYRKBooleanSetting(POR_HEADER_USE_HTA) != 0;
      line(printed(hta ? "HTA %-20.20s %-20.20s %04u" : "%-20.20s %-20.20s %04u", start.c_str(), end.c_str(),
                   static_cast<unsigned>(requests)));
    }
    blank();
    if (IRGetNrOfTimelineIncludes() > 0) {
      line("C Error: Global include files ignored");
      line(printed("C (%d include files)", IRGetNrOfTimelineIncludes()));
      blank();
    }
  }

  void sources() {
    const int count = IRGetNrOfSourceFiles();
    if (count == 0 || CRPORWriteSourceFiles > POR_SOURCE_COMMENT) return;
    line("C Timeline Source Files");
    line(printed("C (%d source files)", count));
    for (int i = 0; i < count; ++i) {
      const char* name = IRGetSourceFile(i);
      if (CRPORWriteSourceFiles == POR_SOURCE_ZL_REC)
        line(printed("ZL %.37s", name));
      else if (!YRKCanBeQuoted(name))
        line("C Source file left out: its name holds a double quote or a line end");
      else if (CRPORWriteSourceFiles == POR_SOURCE_YRK_SF)
        line(printed("CE Source_file: \"%s\"", name));
      else
        line(printed("C Source file: \"%s\"", name));
    }
    blank();
  }

  void orbitHeader(const IRTimelineEntry_s* entry) {
    if (OWPOROrbitHeader == 0) return;
    double time = 0;
    if (entry->timeKind == IR_EVENT_ENTRY) {
      if (entry->eventEntry->hasExecutionTime == 0) return;
      time = entry->eventEntry->executionTime;
    } else {
      time = entry->timeEntry->time;
    }
    const int orbit = CRGetOrbitNumber(IRGetTimelineRefDate() + time);
    if (orbit <= 0 || orbit == orbit_) return;
    const double start = CRGetOrbitStartDate(orbit);
    const double end = CRGetOrbitEndDate(orbit);
    line(printed("C Orbit number:     %04d", orbit));
    line("C Orbit start time: " + dateText(start));
    line("C Pericenter time:  " + dateText(CRGetOrbitPeriDate(orbit)));
    line("C Orbit end time:   " + dateText(end));
    blank();
    orbit_ = orbit;
    OWSetITLNewLineDOS(OWPORNewLineDOS);
    if (OWWriteTimelineEvents(file_, 'C', 1, OWPORPTRSummary, start, end) != 0) blank();
    if (OWPORPTRSummary == 0) return;
    // The summary is in the operations-centre form; the PTR writer's own file
    // type is given back, so that a later PTR file keeps the caller's choice.
    const int fileType = OWPTRFileType;
    OWSetPTRFileType(1);
    OWSetPTRNewLineDOS(OWPORNewLineDOS);
    if (OWWritePTRSummary(file_, start, end) != 0) blank();
    OWSetPTRFileType(fileType);
  }

  void annotations(const IRTimelineEntry_s* entry) {
    static const char* const kKeyword[3] = {"CE Comment: ", "CE Operator_request: ", "CE Description: "};
    for (int m = 0; m < entry->nrOfMessages; ++m) {
      const IRInfoMessage_t* message = entry->messages[m];
      if (message->kind < 0 || message->kind > 2) continue;
      std::string numbering;
      for (int n = 0; n < message->step.nrOfNumbers; ++n)
        numbering += (n > 0 ? "." : "") + std::to_string(message->step.number[n]);
      if (!numbering.empty()) numbering += " ";
      if (YRKCanBeQuoted(message->text))
        line(kKeyword[message->kind] + numbering + "\"" + message->text + "\"");
      else
        line(std::string("C ") + (kKeyword[message->kind] + 3) + numbering +
             "left out: its text holds a double quote or a line end");
    }
    if (entry->nrOfMessages > 0) blank();
  }

  static bool forceDelta() { return CRGetYRKBooleanSetting(FORCE_POR_EVENT_DT) != 0; }

  // " label[_count][ delta]" of an event reference.
  static std::string eventReference(const char* label, bool counted, int count, bool hasDelta, double delta) {
    std::string text = label;
    if (counted) text += "_" + std::to_string(count);
    if (hasDelta || forceDelta()) text += " " + timeText(hasDelta ? delta : 0.0);
    return text;
  }

  void commentEntry(const IRTimelineEntry_s* entry) {
    const double reference = IRGetTimelineRefDate();
    std::string text;
    if (entry->timeKind == IR_EVENT_ENTRY) {
      const IREventEntry_t* event = entry->eventEntry;
      text = "C At event " + eventReference(event->eventLabel, event->kind == IR_COUNTED_EVENT, event->countFrom,
                                             event->hasDelta != 0, event->deltaTime);
      if (event->hasExecutionTime != 0) text += " (" + dateText(reference + event->executionTime) + ")";
    } else {
      const IRTimeEntry_t* time = entry->timeEntry;
      text = "C At time " + dateText(reference + time->time);
      if (time->fromEvent != 0)
        text += " (" + eventReference(time->eventLabel, time->eventKind == IR_COUNTED_EVENT, time->eventCount,
                                      time->hasDelta != 0, time->deltaTime) + ")";
    }
    line(text + ":");
    const IRCommentDef_t* comment = entry->commentDef;
    for (int c = 0; comment != nullptr && c < comment->nrOfComments; ++c) {
      // A line end inside would start a line that is no comment.
      const std::string body = comment->comment[c];
      line(body.find_first_of("\r\n") == std::string::npos ? "C " + body
                                                            : "C (comment line left out: it holds a line end)");
    }
    blank();
  }

  void writeEntry(IRTimelineEntry_s* entry) {
    const bool timed = entry->timeKind == IR_EVENT_ENTRY ? entry->eventEntry != nullptr : entry->timeEntry != nullptr;
    if (!timed) return;
    if (entry->entryKind == IR_COMMENT_ENTRY) {
      orbitHeader(entry);
      annotations(entry);
      commentEntry(entry);
      return;
    }
    if (entry->entryKind != IR_ACTION_ENTRY || entry->actionDef == nullptr || entry->actionDef->hasActionCall == 0 ||
        entry->actionDef->actionCall == nullptr)
      return;
    const IRActionDef_t* def = entry->actionDef;
    DRAction_s* action = OWPORUseEDFData != 0 ? describedAction(def) : nullptr;
    if (isModelling(describedAction(def))) return;
    orbitHeader(entry);
    annotations(entry);
    request(entry, def, action);
  }

  void request(const IRTimelineEntry_s* entry, const IRActionDef_t* def, DRAction_s* action) {
    const char* exp = def->experiment;
    DRActionCall_t* call = def->actionCall;
    const std::string id = identifier(def);
    if (action != nullptr && action->description[0] != '\0') {
      line(printed("C Action: %s", call->label));
      line(printed("C Description: %s", action->description));
    }
    const std::string name = action != nullptr ? action->label : call->label;
    // Parameters, profiles and the record count of the request.
    std::vector<Record> records = parameterRecords(exp, call, action);
    int nrOfRecords = static_cast<int>(records.size());
    const bool withDefaults = action != nullptr && action->writeToZRecord != 0;
    int powerCount = def->nrOfPowerValues;
    DRProfileValue_t* const* power = def->powerProfile;
    if (powerCount == 0 && withDefaults) {
      powerCount = action->nrOfPowerProfileValues;
      power = action->powerProfile;
    }
    int rateCount = def->nrOfDataRateValues;
    DRProfileValue_t* const* rate = def->dataRateProfile;
    if (rateCount == 0 && withDefaults) {
      rateCount = action->nrOfDataRateProfileValues;
      rate = action->dataRateProfile;
    }
    nrOfRecords += powerCount + rateCount;
    const bool event = entry->timeKind == IR_EVENT_ENTRY;
    const int timeRef = event ? entry->eventEntry->timeRef : entry->timeEntry->timeRef;
    line(printed("H1%-8.8s %.1s", name.c_str(), "S"));
    line(printed("H2%-1.1s %-3.3s    %-1.1s %-1.1s %03u", def->operationType == 1 ? "D" : "I",
                 timeRef == IR_UTC ? "UTC" : timeRefText(timeRef), "T", "P", static_cast<unsigned>(nrOfRecords)));
    const bool window = event ? entry->eventEntry->hasWindow != 0 : entry->timeEntry->hasWindow != 0;
    if (window) {
      const double earliest = event ? entry->eventEntry->earliestOffset : entry->timeEntry->earliestOffset;
      const double latest = event ? entry->eventEntry->latestOffset : entry->timeEntry->latestOffset;
      line(printed("H3%-20.20s %-17.17s %.17s", "", timeText(earliest).c_str(), timeText(latest).c_str()));
    } else {
      line("H3");
    }
    line(event ? std::string("H4") : "H4" + dateText(IRGetTimelineRefDate() + entry->timeEntry->time).substr(0, 20));
    line(def->hasLabel != 0 && def->label != nullptr ? printed("H5%.252s", def->label) : std::string("H5"));
    s1(entry, def, id);
    const std::string released = def->hasValue != 0 ? dateText(def->value) : generated_;
    const std::string source = def->hasText != 0 && def->text != nullptr ? def->text : exp[0] != '\0' ? exp : "UNKNOWN";
    line(printed("S2%-20.20s %.32s", released.c_str(), source.c_str()));
    for (const Record& record : records) line(record.text);
    const double shift = event && entry->eventEntry->hasDelta != 0 ? entry->eventEntry->deltaTime : 0.0;
    for (int p = 0; p < powerCount; ++p)
      line(printed("ZP %-17.17s   %-6.6s", zTime(power[p]->timeOffset + shift).c_str(), powerText(power[p]->value).c_str()));
    for (int p = 0; p < rateCount; ++p)
      line(printed("ZD %-17.17s %-8.8s", zTime(rate[p]->timeOffset + shift).c_str(), rateText(rate[p]->value).c_str()));
    blank();
  }

  // The request identifier: the entry's own, else version and running
  // number. Past 99999 versions or 9999 requests the digits would repeat an
  // identifier of the file: the field then says OVERFLOW instead.
  std::string identifier(const IRActionDef_t* def) {
    const int number = sequence_++;
    if (def->hasUniqueId != 0 && def->uniqueId != nullptr) return def->uniqueId;
    if (version_ > kMaxVersion || number > kMaxSequence) {
      OWPOROverflow = true;
      line("C Error: no request identifier left (file version above 99999 or more than 9999 requests)");
      return "OVERFLOW";
    }
    return printed("P%05u%04d", version_, number);
  }

  void s1(const IRTimelineEntry_s* entry, const IRActionDef_t* def, const std::string& id) {
    std::string label;
    std::string count;
    std::string delta;
    bool counted = false;
    bool withDelta = false;
    const bool event = entry->timeKind == IR_EVENT_ENTRY;
    if (event) {
      const IREventEntry_t* e = entry->eventEntry;
      label = e->eventLabel;
      counted = e->kind == IR_COUNTED_EVENT;
      if (counted) count = printed("%010u", static_cast<unsigned>(e->countFrom));
      withDelta = e->hasDelta != 0 || forceDelta();
      if (withDelta) delta = timeText(e->hasDelta != 0 ? e->deltaTime : 0.0);
    }
    if (def->hasRepeat != 0) {
      line(printed("S1%-10.10s %-4.4s %-10.10s %-17.17s %05u %-17.17s", id.c_str(), label.c_str(), count.c_str(),
                   delta.c_str(), static_cast<unsigned>(def->repeatCount), timeText(def->separation).c_str()));
    } else if (!event) {
      line(printed("S1%.10s", id.c_str()));
    } else if (withDelta) {
      line(printed("S1%-10.10s %-4.4s %-10.10s %.17s", id.c_str(), label.c_str(), count.c_str(), delta.c_str()));
    } else if (counted) {
      line(printed("S1%-10.10s %-4.4s %.10s", id.c_str(), label.c_str(), count.c_str()));
    } else {
      line(printed("S1%-10.10s %.4s", id.c_str(), label.c_str()));
    }
  }

  std::string zTime(double seconds) {
    const std::string text = timeText(seconds);
    if (text.size() >= 10 && CRGetYRKBooleanSetting(ALLOW_Z_RECORD_DAYS) == 0) {
      OWPOROverflow = true;
      return "OVERFLOW";
    }
    return text;
  }

  std::string powerText(double value) {
    const double hundredths = std::floor(value * 100 + 0.5);
    if (value < 0 || value > kMaxPower || hundredths >= 100000) {
      OWPOROverflow = true;
      return "OVERFLOW";
    }
    const int n = static_cast<int>(hundredths);
    return printed("%03d.%02d", n / 100, n % 100);
  }

  std::string rateText(double value) {
    const double rounded = std::floor(value + 0.5);
    if (value < 0 || value > kMaxDataRate || rounded >= 100000000) {
      OWPOROverflow = true;
      return "OVERFLOW";
    }
    return printed("%08d", static_cast<int>(rounded));
  }

  struct Record {
    std::string text;
  };

  std::vector<Record> parameterRecords(const char* exp, DRActionCall_t* call, DRAction_s* action) {
    std::vector<Record> records;
    const auto add = [&](const char* label, DRParameterCall_t* given, const DRParameter_s* definition) {
      if (given != nullptr && given->hasValue != 0 && given->value != nullptr)
        records.push_back({valueRecord(label, given->value, definition)});
      else
        records.push_back({printed("P%.8s", label)});
      if (given != nullptr && given->hasEventRef != 0) {
        char delta[88];
        YRKFormatTimeValue(YRK_TIME_FORMAT_POR, 0, 1, delta, given->eventDelta);
        records.push_back({printed("E%-8.8s %-4.4s %010u %.17s", label, given->eventLabel,
                                   static_cast<unsigned>(given->eventCount), delta)});
      }
    };
    if (action == nullptr) {
      for (int p = 0; p < call->nrOfParameters; ++p) add(call->parameter[p]->label, call->parameter[p], nullptr);
      return records;
    }
    for (int j = 0; j < action->nrOfParameters; ++j) {
      const DRParameter_s* definition = DRGetParameterAC(exp, action->parameter[j], action);
      DRParameterCall_t* given = nullptr;
      for (int c = 0; c < call->nrOfParameters && given == nullptr; ++c) {
        const DRParameter_s* resolved = DRGetParameterAC(exp, call->parameter[c], action);
        if (resolved != nullptr && definition != nullptr && YRKCompareLabels(resolved->label, definition->label))
          given = call->parameter[c];
      }
      const char* label = definition != nullptr ? definition->label : action->parameter[j]->label;
      add(label, given, definition);
    }
    return records;
  }

  static std::string radixLetter(const DRParamValue_t* value) {
    const bool raw = value->calibType == DR_CALIB_RAW;
    unsigned number = 0;
    switch (value->radix) {
      case DR_RADIX_UNKNOWN:
        if (YRKCheckIfOctal(value->text, &number)) return "O";
        if (YRKCheckIfHex(value->text, &number)) return "H";
        return YRKCheckIfUInt(value->text, &number) || raw ? "D" : "";
      case DR_RADIX_NONE:
        return raw ? "D" : "";
      case DR_RADIX_OCTAL:
        return "O";
      case DR_RADIX_HEX:
        return "H";
      default:
        return "D";
    }
  }

  static std::string valueText(const DRParamValue_t* value) {
    if (OWPORKeepInput != 0) return value->text;
    switch (value->valueType) {
      case DR_VALUE_UNCHECKED:
      case DR_VALUE_STRING:
      case DR_VALUE_TEXT:
        return value->text;
      case DR_VALUE_BOOL:
      case DR_VALUE_ENUM:
      case DR_VALUE_UINT:
        return printed(value->radix == DR_RADIX_OCTAL ? "%o" : value->radix == DR_RADIX_HEX ? "%x" : "%u",
                       value->uintValue);
      case DR_VALUE_INT:
        return std::to_string(value->intValue);
      case DR_VALUE_REAL: {
        char text[64];
        YRKFormatRealValue(text, value->realValue);
        return text;
      }
      case DR_VALUE_OCTET: {
        std::string text = value->text;
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        YRKStripSpaces(buffer.data());
        return buffer.data();
      }
      case DR_VALUE_DATE:
        return dateText(value->realValue);
      case DR_VALUE_TIME:
        return timeText(value->realValue);
      default:
        return "INVALID";
    }
  }

  std::string valueRecord(const char* label, const DRParamValue_t* value, const DRParameter_s* definition) {
    const bool textual = value->valueType == DR_VALUE_UNCHECKED || value->valueType == DR_VALUE_OCTET;
    const std::string whole = value->hasLongText != 0 && value->longText != nullptr ? value->longText : value->text;
    if (textual && (value->hasLongText != 0 || whole.size() >= 21))
      return longRecord(label, whole);
    std::string qualifier = value->calibType == DR_CALIB_RAW ? "R" : value->calibType == DR_CALIB_ENG ? "E" : "";
    std::string unit = value->hasUnit != 0 ? value->unit : "";
    std::string radix = radixLetter(value);
    std::string text = valueText(value);
    if (OWPORKeepInput == 0 && definition != nullptr && value->valueType == DR_VALUE_TEXT) {
      for (int a = 0; a < definition->nrOfParamValues; ++a) {
        const DRParVal_t* alias = definition->paramValue[a];
        if (alias->hasText == 0 || alias->text == nullptr || !YRKCompareLabels(alias->text, value->text)) continue;
        if (alias->hasRawValue != 0) {
          qualifier = "R";
          unit.clear();
          if (alias->negative != 0) {
            radix = "D";
            text = std::to_string(alias->rawValue);
          } else if (alias->radix == DR_RADIX_HEX) {
            radix = "H";
            text = printed("0x%x", static_cast<unsigned>(alias->rawValue));
          } else if (alias->radix == DR_RADIX_OCTAL) {
            radix = "O";
            text = printed("0%o", static_cast<unsigned>(alias->rawValue));
          } else {
            radix = "D";
            text = printed("%u", static_cast<unsigned>(alias->rawValue));
          }
        }
        break;
      }
    }
    return printed("P%-8.8s %-1.1s %-4.4s %-1.1s %.20s", label, qualifier.c_str(), unit.c_str(), radix.c_str(),
                   text.c_str());
  }

  // A long text: its pieces between line feeds, each stripped of blanks,
  // joined by "\n" continuation marks.
  std::string longRecord(const char* label, const std::string& whole) {
    std::string text = printed("R%-8.8s ", label);
    size_t start = 0;
    bool first = true;
    while (start <= whole.size()) {
      const size_t end = whole.find('\n', start);
      std::string piece = whole.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::vector<char> buffer(piece.begin(), piece.end());
      buffer.push_back('\0');
      YRKStripSpaces(buffer.data());
      if (!first) text += std::string("\\n") + nl_;
      text += buffer.data();
      first = false;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return text;
  }

  FILE* file_;
  const char* name_;
  const char* nl_;
  std::string generated_;
  unsigned version_ = 0;
  int includeRequests_ = 0;
  int sequence_ = 1;
  int orbit_ = 0;
};

}  // namespace

void OWSetPORUseEDFData(int use) { OWPORUseEDFData = use; }
void OWSetPORKeepInput(int keep) { OWPORKeepInput = keep; }
void OWSetPORNewLineDOS(int dos) { OWPORNewLineDOS = dos; }
void OWSetPOROrbitHeader(int header) { OWPOROrbitHeader = header; }
void OWSetPORPTRSummary(int summary) { OWPORPTRSummary = summary; }
void OWSetPORCreationDate(double date) {
  OWPORFixedDate = date;
  OWPORHasFixedDate = true;
}
void OWResetPORCreationDate() { OWPORHasFixedDate = false; }
int OWGetPOROverflow() { return OWPOROverflow ? 1 : 0; }

double OWPORGetActionDuration(const char* experiment, const char* action) {
  return OWCheckActionDuration(experiment, action, 0);
}

void OWWritePORFile(FILE* file, const char* fileName) {
  OWPOROverflow = false;
  PORFile(file, fileName).write();
}
