// One timeline entry of an ITL file: orbit header, comment lines, time field
// and statement, laid out in the configured columns.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWEventOptions.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWITLLine.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWITLState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// Kinds of profile, which choose the rounding, the number form and the change to Mbytes in
// EntryWriter::stepText.
enum {
  OW_PROFILE_POWER = 0,
  OW_PROFILE_DATA_RATE = 1,
  OW_PROFILE_DATA_VOLUME = 2,
  OW_PROFILE_MODULE_POWER = 3,
  OW_PROFILE_MODULE_DATA_RATE = 4,
  OW_PROFILE_FLOW_DATA_RATE = 5,
  OW_PROFILE_FLOW_DATA_VOLUME = 6,
  OW_PROFILE_PID_DATA_RATE = 7
};

// Data volumes above this many bytes are written in Mbytes.
const double kLargeVolume = 104857.6;

// The ITL alignment columns of the configuration.
struct Columns {
  // c1 is where the statement starts, c2 where the mode or keyword stands and c3 where the name
  // stands. The columns of list items, profile values and comments are derived from c3.
  int c1;
  int c2;
  int c3;
};

// Takes the first alignment of type 0, else the built-in columns. With the built-in c3 of 48, list
// items start at 51, values on lines of their own at 54 and parameter comments at 72.
Columns columns() {
  for (const CROutputAlignment_t& alignment : CROutputAlignment)
    if (alignment.type == 0) return {alignment.first, alignment.second, alignment.third};
  return {30, 39, 48};
}

// Adds the quotes without escaping anything, so a text that may hold a double quote or a line end
// has to be tested with YRKCanBeQuoted beforehand.
std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

std::string quotedWhenSpecial(const char* text) { return YRKContainsSpecial(text) ? quoted(text) : text; }

// `pattern` must hold exactly one conversion for an unsigned value.
std::string printedUnsigned(const char* pattern, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string realText(double value) {
  char text[64];
  YRKFormatRealValue(text, value);
  return text;
}

// Forms the value as the ITL file shows it, without unit or RAW/ENG marking; qualifierText
// supplies those. Dates and times follow the format set in OWITLTimeFormat.
std::string valueText(const DRParamValue_t* value) {
  const YRKTimeFormat_t format = static_cast<YRKTimeFormat_t>(OWITLTimeFormat);
  char text[88];
  switch (value->valueType) {
    case DR_VALUE_UNCHECKED:
      return value->isString != 0 ? quoted(value->text) : value->text;
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      // BOOL and ENUM values share this path and are written as numbers. The radix of the value is
      // kept: 255 becomes 0xff, 0377 or 255.
      if (value->radix == DR_RADIX_HEX) return printedUnsigned("0x%x", value->uintValue);
      if (value->radix == DR_RADIX_OCTAL) return printedUnsigned("0%o", value->uintValue);
      return printedUnsigned("%u", value->uintValue);
    case DR_VALUE_INT:
      return std::to_string(value->intValue);
    case DR_VALUE_REAL:
      return realText(value->realValue);
    case DR_VALUE_OCTET:
    case DR_VALUE_TEXT:
      return quotedWhenSpecial(value->text);
    case DR_VALUE_STRING:
      return quoted(value->text);
    case DR_VALUE_DATE:
      YRKFormatDateValue(format, 0, 1, text, value->realValue);
      return text;
    case DR_VALUE_TIME:
      YRKFormatTimeValue(format, 0, 1, text, value->realValue);
      return text;
    // A reference to another parameter is written as that parameter's name, without quotes.
    case DR_VALUE_PARAMETER:
      return value->text;
    default:
      return "INVALID";
  }
}

// The unit and the RAW or ENG marking in one pair of brackets, or nothing.
std::string qualifierText(const DRParamValue_t* value, bool qualifier) {
  // A unit V with RAW gives " [V RAW]", RAW alone " [RAW]", a unit with ENG " [V]" and ENG alone "
  // [ENG]". With `qualifier` false the unit alone can appear.
  const bool raw = qualifier && value->calibType == DR_CALIB_RAW;
  const bool eng = qualifier && value->calibType == DR_CALIB_ENG;
  if (value->hasUnit == 0 && !raw && !eng) return "";
  std::string text = " [";
  if (value->hasUnit != 0) text += quotedWhenSpecial(value->unit);
  if (raw) text += std::string(value->hasUnit != 0 ? " " : "") + "RAW";
  if (eng && value->hasUnit == 0) text += "ENG";
  return text + "]";
}

// Long texts are kept whole in `longText`; the ITL form writes them as quoted
// pieces cut at their line feeds.
bool hasLongText(const DRParamValue_t* value) {
  // The long form is limited to string values of the two types tested here; other values go
  // through valueText even when a long text is present.
  return value != nullptr && value->hasLongText != 0 && value->longText != nullptr && value->isString != 0 &&
         (value->valueType == DR_VALUE_UNCHECKED || value->valueType == DR_VALUE_OCTET);
}

// Lays out the statement of one entry. It keeps the current output line, so the time field and the
// statement must go through the same writer, and lines printed directly to the file have to come
// before its first text or after a line it has ended.
class EntryWriter {
 public:
  EntryWriter(FILE* file) : line_(file, OWITLNewLine), columns_(columns()) {}

  // An item of a statement's list: "name = value" or the name alone.
  void parameter(const char* name, const DRParamValue_t* value, const char* comment, bool multiline, bool first,
                 bool last, bool qualifier) {
    // Places the item before the choice between the long and the short form, so both start at the
    // same column. The first item follows the opening bracket without a separator.
    line_.advance(columns_.c3 + 3, multiline, first ? "" : " ");
    if (hasLongText(value)) {
      longParameter(name, value, comment, multiline, last, qualifier);
      return;
    }
    std::string text = name;
    if (value != nullptr) text += " = " + valueText(value) + qualifierText(value, qualifier);
    item(text, comment, multiline, last);
  }

  // An item whose value text is already formed.
  void item(const std::string& text, const char* comment, bool multiline, bool last) {
    // The closing bracket goes before the comment, because what follows "#" on a line is no longer
    // part of the statement.
    line_.text(text + (last ? ")" : ""));
    if (comment != nullptr) {
      // With a comment the line ends here, so it needs its continuation mark before the "#"; the
      // last item has nothing to continue. Without a comment the line stays open, and the next
      // item's advance() moves on from it.
      if (multiline && !last) line_.mark();
      line_.fill(columns_.c3 + 24);
      line_.text(std::string("# ") + comment);
      line_.end();
    } else if (last) {
      line_.end();
    }
  }

  // Must be called before item(), which writes at the current position and does no placing of its
  // own.
  void placeItem(bool first, bool multiline) { line_.advance(columns_.c3 + 3, multiline, first ? "" : " "); }

  void profile(const char* keyword, const char* label, int count, DRProfileValue_t* const* steps, bool reset,
               bool average, const char* unit, bool multiline, bool first, bool last, int type) {
    // Writes a keyword with its steps, or with RESET in their place. A label goes between the
    // equals sign and the steps, as in "MODULE_POWER = label", followed by the values.
    line_.advance(columns_.c3 + 3, multiline, first ? "" : " ");
    line_.text(std::string(keyword) + (label != nullptr ? std::string(" = ") + label : std::string(" =")) + " ");
    if (reset) {
      line_.text(" RESET");
      closeIf(last);
      return;
    }
    const bool ownLine = CRGetYRKBooleanSetting(FIRST_PROFILE_VALUE_NEW_LINE) != 0;
    // Column right after the keyword, read before the first value is written, so that later steps
    // line up below the first one.
    int valueColumn = line_.position();
    if (ownLine) {
      // The values start on a line of their own, each placed at the value column.
      if (multiline) {
        line_.mark();
        line_.end();
      }
      valueColumn = columns_.c3 + 6;
      if (average) {
        line_.spacesTo(valueColumn);
        line_.text("AVERAGE");
      }
    } else if (average) {
      line_.text("AVERAGE");
    }
    for (int s = 0; s < count; ++s) {
      // The first step stays on the keyword's line when nothing else stands before it. After
      // AVERAGE, or when values start on their own line, it is placed like the later ones.
      if (s > 0 || ownLine || average) line_.advance(valueColumn, true, " ");
      line_.text(stepText(steps[s], unit, type));
    }
    closeIf(last);
  }

  OWITLLine& line() { return line_; }
  const Columns& cols() const { return columns_; }

 private:
  void longParameter(const char* name, const DRParamValue_t* value, const char* comment, bool multiline, bool last,
                     bool qualifier) {
    line_.text(std::string(name) + " =");
    if (multiline) line_.mark();
    if (comment != nullptr) {
      line_.fill(columns_.c3 + 24);
      line_.text(std::string("# ") + comment);
    }
    if (multiline) line_.end();
    const std::string text = value->longText;
    size_t start = 0;
    // The comparison includes the text's end, so a final line feed yields an empty last piece:
    // "a\nb" gives "a" and "b", "a\n" gives "a" and "", and an empty text gives a single "".
    while (start <= text.size()) {
      const size_t end = text.find('\n', start);
      const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      line_.advance(columns_.c3 + 6, true, " ");
      // A piece holding a double quote cannot stand between quotes: the
      // reader would end the text there.
      line_.text(quoted(YRKCanBeQuoted(piece.c_str()) ? piece.c_str() : ""));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // Unit and marking belong to the whole text, so they follow the last piece.
    line_.text(qualifierText(value, qualifier));
    closeIf(last);
  }

  // Ends the list and its line after the last item; after other items the line stays open for the
  // next advance().
  void closeIf(bool last) {
    if (!last) return;
    line_.text(")");
    line_.end();
  }

  std::string stepText(const DRProfileValue_t* step, const char* unit, int type) {
    const YRKTimeFormat_t format = static_cast<YRKTimeFormat_t>(OWITLTimeFormat);
    char time[88];
    std::string timeText;
    // An offset of -1 stands for the end of the action, hence the shift by 1 below: -1 becomes END
    // with time 0, and -61 becomes END with -60 s. Offsets between -0.999 and 0 are still written
    // as times from the start.
    if (step->timeOffset > -0.999) {
      YRKFormatTimeValue(format, 0, 1, time, step->timeOffset);
      timeText = time;
    } else {
      // Steps at or below -0.999 s count from the end of the action.
      YRKFormatTimeValue(format, 0, 1, time, step->timeOffset + 1);
      timeText = std::string("END ") + time;
    }
    double value = step->value;
    std::string unitText = unit;
    const bool volume = type == OW_PROFILE_DATA_VOLUME || type == OW_PROFILE_FLOW_DATA_VOLUME;
    const bool round = CRGetYRKBooleanSetting(ROUND_PROFILE_VALS) != 0;
    // Power keeps two decimals, so 12.346 becomes 12.35; data rates become whole numbers, except
    // those of modules, which are left as they are. Volumes above kLargeVolume are not rounded,
    // because they are about to be turned into Mbytes.
    if (round) {
      if (type == OW_PROFILE_POWER)
        value = std::round(value * 100.0) / 100.0;
      else if (type == OW_PROFILE_DATA_RATE || type == OW_PROFILE_FLOW_DATA_RATE || type == OW_PROFILE_PID_DATA_RATE)
        value = std::round(value);
      else if (volume && value <= kLargeVolume)
        value = std::round(value);
    }
    // If the conversion fails, the value and its unit both stay as they were, so the number and
    // the unit still match.
    if (volume && value > kLargeVolume) {
      double converted = 0;
      if (YRKConvertValue(unit, "Mbytes", &converted, value) != 0) {
        value = converted;
        unitText = "Mbytes";
      }
    }
    std::string number;
    // These kinds are printed with six significant digits, so 1234567 appears as 1.23457e+06. The
    // others go through realText.
    if (type == OW_PROFILE_POWER || type == OW_PROFILE_MODULE_POWER || type == OW_PROFILE_MODULE_DATA_RATE) {
      char text[64];
      std::snprintf(text, sizeof text, "%g", value);
      number = text;
    } else {
      number = realText(value);
    }
    std::string result = timeText + "   " + number;
    if (!unitText.empty()) result += " [" + unitText + "]";
    return result;
  }

  OWITLLine line_;
  Columns columns_;
};

// A delayed write of one list item. Statements collect their items first because the separator
// depends on being first and the closing bracket on being last, which is known once the list is
// complete.
typedef std::function<void(bool first, bool last)> Item;

// Three items are called with (true, false), (false, false) and (false, true); a single item gets
// (true, true). An empty list writes nothing, so the caller must not have opened a bracket for it.
void writeItems(EntryWriter& writer, const std::vector<Item>& items) {
  for (size_t i = 0; i < items.size(); ++i) items[i](i == 0, i + 1 == items.size());
}

// Seconds from the timeline's reference date. An event without an execution time has no known
// time, and `known` tells that apart from a real time of 0.
double entryTime(const IRTimelineEntry_s* entry, bool* known) {
  *known = true;
  if (entry->timeKind == IR_EVENT_ENTRY) {
    *known = entry->eventEntry != nullptr && entry->eventEntry->hasExecutionTime != 0;
    return *known ? entry->eventEntry->executionTime : 0;
  }
  return entry->timeEntry != nullptr ? entry->timeEntry->time : 0;
}

// Writes the orbit block when the entry is the first one seen in a new orbit. OWITLCurrentOrbit
// carries the last orbit from entry to entry. The result tells the caller that the entry already
// has its separation from the one before.
bool orbitHeader(FILE* file, const IRTimelineEntry_s* entry, bool first) {
  bool known = false;
  const double time = entryTime(entry, &known);
  if (OWITLOrbitHeader == 0 || !known) return false;
  const double reference = IRGetTimelineRefDate();
  const int orbit = CRGetOrbitNumber(reference + time);
  // Entries without a valid orbit number leave the current orbit unchanged, so returning to the
  // same orbit after them does not repeat the header.
  if (orbit <= 0 || orbit == OWITLCurrentOrbit) return false;
  const char* nl = OWITLNewLine;
  if (!first) std::fputs(nl, file);
  // Dates in the header follow the file's time type. In relative form, a date 600 s after the
  // reference with OWITLReferenceTime at 100 is shown as 700 s.
  const auto when = [&](double date) {
    return OWITLTimeType == 1 ? OWITLRelativeTime(date - reference + OWITLReferenceTime, 1, 0) : OWITLDate(date, 1, 0);
  };
  const double start = CRGetOrbitStartDate(orbit);
  const double end = CRGetOrbitEndDate(orbit);
  std::fprintf(file, "# Orbit number:     %04d%s", orbit, nl);
  std::fprintf(file, "# Orbit start time: %s%s", when(start).c_str(), nl);
  std::fprintf(file, "# Pericenter time:  %s%s", when(CRGetOrbitPeriDate(orbit)).c_str(), nl);
  std::fprintf(file, "# Orbit end time:   %s%s%s", when(end).c_str(), nl, nl);
  OWITLCurrentOrbit = orbit;
  if (OWWriteTimelineEvents(file, '#', 1, OWITLPTRSummary, start, end) != 0) std::fputs(nl, file);
  if (OWITLPTRSummary != 0) {
    // In the engine's form; the PTR writer's own file type is given back.
    const int fileType = OWPTRFileType;
    OWSetPTRFileType(0);
    OWSetPTRNewLineDOS(OWITLNewLineDOS);
    if (OWWritePTRSummary(file, start, end) != 0) std::fputs(nl, file);
    OWSetPTRFileType(fileType);
  }
  return true;
}

// Kinds other than the two tested are written as comments.
const char* messageKeyword(int kind) {
  if (kind == IR_MESSAGE_OPERATOR_REQUEST) return "Operator_request:";
  if (kind == IR_MESSAGE_DESCRIPTION) return "Description:";
  return "Comment:";
}

// Returns whether lines were written, so that the caller does not add a second blank line. The
// blank line at the end separates the messages from the entry they belong to.
bool commentLines(FILE* file, const IRTimelineEntry_s* entry, bool blankFirst) {
  if (entry->nrOfMessages <= 0) return false;
  const char* nl = OWITLNewLine;
  if (blankFirst) std::fputs(nl, file);
  for (int m = 0; m < entry->nrOfMessages; ++m) {
    const IRInfoMessage_t* message = entry->messages[m];
    std::string step;
    // Joins the step numbers with dots: 2, 1 and 3 give "2.1.3", followed by a space. A message
    // without step numbers gets no prefix.
    for (int n = 0; n < message->step.nrOfNumbers; ++n)
      step += (n > 0 ? "." : "") + std::to_string(message->step.number[n]);
    if (!step.empty()) step += " ";
    // A text that cannot stand between quotes is replaced by a note on a "#" line, so the file
    // stays readable and the omission stays visible.
    if (YRKCanBeQuoted(message->text))
      std::fprintf(file, "%s %s\"%s\"%s", messageKeyword(message->kind), step.c_str(), message->text, nl);
    else
      std::fprintf(file, "# %s %sleft out: its text holds a double quote or a line end%s",
                   messageKeyword(message->kind), step.c_str(), nl);
  }
  std::fputs(nl, file);
  return true;
}

// The window offsets of a time field, at column 30.
void windowOffsets(OWITLLine& line, double earliest, double latest) {
  // Up to position 27 the offsets line up at 30. Further right there is no room for the usual gap,
  // so three spaces keep the fields apart.
  if (line.position() <= 27)
    line.spacesTo(30);
  else
    line.text("   ");
  line.text(OWITLRelativeTime(earliest, 1, 1) + " " + OWITLRelativeTime(latest, 1, 1));
}

// Writes the event label, its options in brackets, the delta time and the window offsets, in that
// order. Times inside the options use the compact form when the file's time type is 1.
void eventTimeField(OWITLLine& line, const IREventEntry_t* event) {
  line.text(event->eventLabel);
  const int compact = OWITLTimeType == 1 ? 1 : 0;
  const OWEventOptions found =
      OWGetEventOptions(event, [compact](double time) { return OWITLEntryTime(time, 0, compact); });
  const std::vector<std::string>& options = found.options;
  const int count = found.count;
  if (count >= 1) {
    line.text(" (");
    for (size_t o = 0; o < options.size(); ++o) {
      // With more than two options they may spread over several lines; otherwise they stay
      // together, separated by spaces.
      line.advance(3, count > 2, o == 0 ? "" : " ");
      line.text(options[o]);
    }
    line.text(")");
  }
  const bool zeroDelta = CRGetYRKBooleanSetting(WRITE_ZERO_EVENT_DT) != 0;
  // A window forces the delta out even when it is zero, so that the two window offsets cannot be
  // taken for the delta.
  if (event->hasDelta != 0 || event->hasWindow != 0 || zeroDelta) {
    if (line.position() <= 12)
      line.spacesTo(15);
    else
      line.text("   ");
    line.text(OWITLRelativeTime(event->hasDelta != 0 ? event->deltaTime : 0.0, 1, 1));
  }
  if (event->hasWindow != 0) windowOffsets(line, event->earliestOffset, event->latestOffset);
}

// Keeps the first field filled when no experiment is given, so that the following fields do not
// move up into its place.
std::string experimentLabel(const char* label) { return label[0] != '\0' ? label : "UNKNOWN"; }

// The written label of a description record: as in the timeline, or the
// description's alias or label.
template <typename Record>
std::string writtenLabel(const char* asWritten, const Record* record) {
  // OWITLKeepLabels wins over OWITLForceAliases, and a forced alias applies when the record has
  // one. An unknown record leaves the timeline's label as the sole choice.
  if (OWITLKeepLabels != 0 || record == nullptr) return asWritten;
  if (OWITLForceAliases != 0 && record->alias[0] != '\0') return record->alias;
  return record->label;
}

// Copies the label but keeps plain pointers to the steps, the keyword and the unit, so those must
// last until writeItems runs. `hasLabel` keeps a missing label distinct from an empty one, which
// would still be written.
void addStepsItem(std::vector<Item>& items, EntryWriter& w, const char* keyword, const char* label, int count,
                  DRProfileValue_t* const* steps, bool reset, bool average, const char* unit, int type) {
  const std::string labelText = label != nullptr ? label : "";
  const bool hasLabel = label != nullptr;
  items.push_back([&w, keyword, labelText, hasLabel, count, steps, reset, average, unit, type](bool f, bool l) {
    w.profile(keyword, hasLabel ? labelText.c_str() : nullptr, count, steps, reset, average, unit, true, f, l, type);
  });
}

// Writes the parameters as the timeline gives them, in its order and without defaults or comments.
// It serves statements for which no description record is used.
void addParameterItems(std::vector<Item>& items, EntryWriter& w, int count, DRParameterCall_t* const* calls) {
  for (int p = 0; p < count; ++p) {
    const DRParameterCall_t* call = calls[p];
    items.push_back([&w, call](bool f, bool l) {
      w.parameter(call->label, call->hasValue != 0 ? call->value : nullptr, nullptr, true, f, l, true);
    });
  }
}

// Follows the parameter order of the action's description, not that of the call, and matches the
// two by definition record, so an alias in the call finds its parameter too.
void addCompletedParameters(std::vector<Item>& items, EntryWriter& w, const char* exp, DRAction_s* action,
                            DRActionCall_t* call) {
  for (int j = 0; j < action->nrOfParameters; ++j) {
    DRParameterCall_t* listed = action->parameter[j];
    const DRParameter_s* definition = DRGetParameterAC(exp, listed, action);
    DRParameterCall_t* given = nullptr;
    for (int c = 0; c < (call != nullptr ? call->nrOfParameters : 0) && given == nullptr; ++c)
      if (definition != nullptr && DRGetParameterAC(exp, call->parameter[c], action) == definition)
        given = call->parameter[c];
    const std::string name = writtenLabel(given != nullptr ? given->label : listed->label, definition);
    const DRParamValue_t* value = given != nullptr && given->hasValue != 0 ? given->value : nullptr;
    // For a parameter without a value in the call, CRITLWriteDefaultParams decides: 0 leaves it
    // out, 2 fills in the action's listed value or else the definition's default, and other
    // settings write the name alone.
    if (value == nullptr) {
      if (CRITLWriteDefaultParams == 0) continue;
      if (CRITLWriteDefaultParams == 2) {
        if (listed->hasValue != 0)
          value = listed->value;
        else if (definition != nullptr && definition->hasDefault != 0)
          value = definition->defaultValue;
      }
    }
    // RAW or ENG is worth writing when the parameter has both a raw and an engineering type; with
    // one of them missing there is nothing to tell apart.
    const bool qualifier = definition != nullptr && definition->rawType != DR_RAW_NONE &&
                           definition->engType != DR_ENG_NONE;
    const std::string comment = definition != nullptr ? definition->description : "";
    items.push_back([&w, name, value, comment, qualifier](bool f, bool l) {
      w.parameter(name.c_str(), value, comment.empty() ? nullptr : comment.c_str(), true, f, l, qualifier);
    });
  }
}

// Collects the items in output order, then opens the bracket and writes them. The order of the
// blocks below is therefore the order in the file.
void actionStatement(EntryWriter& w, const IRActionDef_t* def) {
  OWITLLine& line = w.line();
  const Columns& c = w.cols();
  const char* exp = def->experiment;
  line.text(experimentLabel(exp));
  line.fill(c.c2);
  // An entry without a mode gets "*" so that the column stays filled.
  line.text(def->hasMode != 0 && def->mode != nullptr ? def->mode : "*");
  if (def->hasActionCall == 0 || def->actionCall == nullptr) {
    line.end();
    return;
  }
  DRActionCall_t* call = def->actionCall;
  DRAction_s* action = nullptr;
  // `action` stays null without description data or an experiment. The label and the parameters
  // then come straight from the call, and neither default profiles nor a description are added.
  if (OWITLUseEDFData != 0 && exp[0] != '\0') action = DRGetActionAC(exp, call);
  line.fill(c.c3);
  line.text(writtenLabel(call->label, action));

  std::vector<Item> items;
  if (def->hasRepeat != 0) {
    const std::string repeat = "REPEAT = " + std::to_string(def->repeatCount);
    const std::string separation = "SEPARATION = " + OWITLRelativeTime(def->separation, 0, 1);
    // The text is captured by value, because the strings of this loop are gone by the time the
    // items are written.
    for (const std::string& text : {repeat, separation})
      items.push_back([&w, text](bool f, bool l) {
        w.placeItem(f, true);
        w.item(text, nullptr, true, l);
      });
  }
  if (action != nullptr)
    addCompletedParameters(items, w, exp, action, call);
  else
    addParameterItems(items, w, call->nrOfParameters, call->parameter);
  // Governs the data rates as well as the power: the action's own profiles fill in for those the
  // entry lacks, provided the description marks the action for it.
  const bool defaultPower = action != nullptr && action->writeToZRecord != 0;
  if (def->nrOfPowerValues > 0)
    addStepsItem(items, w, "POWER_PROFILE", nullptr, def->nrOfPowerValues, def->powerProfile, false, false, "Watts",
                 OW_PROFILE_POWER);
  else if (defaultPower && action->nrOfPowerProfileValues > 0)
    addStepsItem(items, w, "POWER_PROFILE", nullptr, action->nrOfPowerProfileValues, action->powerProfile, false,
                 false, "Watts", OW_PROFILE_POWER);
  if (def->nrOfDataRateValues > 0)
    addStepsItem(items, w, "DATA_RATE_PROFILE", nullptr, def->nrOfDataRateValues, def->dataRateProfile, false, false,
                 "bits/sec", OW_PROFILE_DATA_RATE);
  else if (defaultPower && action->nrOfDataRateProfileValues > 0)
    addStepsItem(items, w, "DATA_RATE_PROFILE", nullptr, action->nrOfDataRateProfileValues, action->dataRateProfile,
                 false, false, "bits/sec", OW_PROFILE_DATA_RATE);
  // Module profiles are tied to this setting; the flow and PID profiles below are written
  // regardless of it.
  if (OWITLWritePartial != 0) {
    for (int m = 0; m < def->nrOfModulePowerProfiles; ++m) {
      const IRModuleProfile_t* p = def->modulePowerProfile[m];
      addStepsItem(items, w, "MODULE_POWER", p->label, p->nrOfValues, p->value, p->isReset != 0, false, "Watts",
                   OW_PROFILE_MODULE_POWER);
    }
    for (int m = 0; m < def->nrOfModuleDataRateProfiles; ++m) {
      const IRModuleProfile_t* p = def->moduleDataRateProfile[m];
      addStepsItem(items, w, "MODULE_DATA_RATE", p->label, p->nrOfValues, p->value, p->isReset != 0, false,
                   "bits/sec", OW_PROFILE_MODULE_DATA_RATE);
    }
  }
  for (int f = 0; f < def->nrOfFlowDataRateProfiles; ++f) {
    const IRFlowProfile_t* p = def->flowDataRateProfile[f];
    addStepsItem(items, w, "FLOW_DATA_RATE", p->label, p->nrOfValues, p->value, p->isReset != 0, false, "bits/sec",
                 OW_PROFILE_FLOW_DATA_RATE);
  }
  std::vector<std::string> pidLabels;
  pidLabels.reserve(static_cast<size_t>(def->nrOfPIDDataRateProfiles));
  for (int p = 0; p < def->nrOfPIDDataRateProfiles; ++p) {
    const IRPIDProfile_t* profile = def->pidDataRateProfile[p];
    pidLabels.push_back(std::to_string(profile->pid));
    addStepsItem(items, w, "PID_DATA_RATE", pidLabels.back().c_str(), profile->nrOfValues, profile->value,
                 profile->isReset != 0, false, "bits/sec", OW_PROFILE_PID_DATA_RATE);
  }
  if (def->nrOfObsIds > 0) {
    // The identifiers form one item spread over several lines: the keyword line ends with a
    // continuation mark, and each identifier goes three columns further in.
    items.push_back([&w, def, &c](bool f, bool l) {
      OWITLLine& out = w.line();
      out.advance(c.c3 + 3, true, f ? "" : " ");
      out.text("OBS_ID =");
      out.mark();
      out.end();
      for (int o = 0; o < def->nrOfObsIds; ++o) {
        out.advance(c.c3 + 6, true, " ");
        out.text(def->obsId[o]);
      }
      if (l) {
        out.text(")");
        out.end();
      }
    });
  }
  const bool withDescription = action != nullptr && action->description[0] != '\0';
  // The bracket has to open before the description, since text after "#" would be part of the
  // comment. The mark at the description then says that the statement continues on the next line.
  if (!items.empty()) line.text(" (");
  if (withDescription) {
    if (!items.empty()) line.mark();
    line.fill(c.c3 + 16);
    line.text(std::string("# ") + action->description);
    line.end();
  } else if (items.empty()) {
    line.end();
  }
  writeItems(w, items);
}

void observationStatement(EntryWriter& w, const IRObservationDef_t* obs) {
  OWITLLine& line = w.line();
  const Columns& c = w.cols();
  line.text(experimentLabel(obs->experiment));
  line.fill(c.c2);
  line.text(obs->isEnd != 0 ? "OBS_END" : "OBS_START");
  line.fill(c.c3);
  line.text(obs->observation);
  std::vector<Item> items;
  // OBS_END closes an observation and carries no list, so parameters and envelopes are written
  // with OBS_START alone.
  if (obs->isEnd == 0) {
    addParameterItems(items, w, obs->nrOfParameters, obs->parameter);
    std::vector<std::string> plain;
    // Module, PRIME and RIDER are written when set; an unset flag is left out, not written as
    // FALSE.
    if (obs->hasModule != 0) plain.push_back(std::string("OBS_MODULE = ") + obs->module);
    if (obs->prime != 0) plain.push_back("PRIME = TRUE");
    if (obs->rider != 0) plain.push_back("RIDER = TRUE");
    for (const std::string& text : plain)
      items.push_back([&w, text](bool f, bool l) {
        w.placeItem(f, true);
        w.item(text, nullptr, true, l);
      });
    if (obs->nrOfPowerValues > 0)
      addStepsItem(items, w, "POWER_ENVELOPE", nullptr, obs->nrOfPowerValues, obs->powerProfile, false, false, "Watts",
                   OW_PROFILE_POWER);
    if (obs->nrOfDataRateValues > 0)
      addStepsItem(items, w, "DATA_RATE_ENVELOPE", nullptr, obs->nrOfDataRateValues, obs->dataRateProfile, false,
                   false, "bits/sec", OW_PROFILE_DATA_RATE);
    // Volumes are handed over in bytes; stepText turns those above kLargeVolume into Mbytes. An
    // average volume gets AVERAGE before its steps.
    if (obs->nrOfDataVolumeValues > 0)
      addStepsItem(items, w, "DATA_VOLUME_ENVELOPE", nullptr, obs->nrOfDataVolumeValues, obs->dataVolumeProfile,
                   false, obs->isAverageVolume != 0, "bytes", OW_PROFILE_DATA_VOLUME);
    for (int f = 0; f < obs->nrOfFlowDataRateProfiles; ++f) {
      const IRFlowProfile_t* p = obs->flowDataRateProfile[f];
      addStepsItem(items, w, "FLOW_DATA_RATE", p->label, p->nrOfValues, p->value, p->isReset != 0,
                   p->isAverage != 0, "bits/sec", OW_PROFILE_FLOW_DATA_RATE);
    }
    for (int f = 0; f < obs->nrOfFlowDataVolumeProfiles; ++f) {
      const IRFlowProfile_t* p = obs->flowDataVolumeProfile[f];
      addStepsItem(items, w, "FLOW_DATA_VOLUME", p->label, p->nrOfValues, p->value, p->isReset != 0,
                   p->isAverage != 0, "bytes", OW_PROFILE_FLOW_DATA_VOLUME);
    }
  }
  // The closing bracket is written by the last item, so an empty list must end the line here
  // without opening one.
  if (items.empty()) {
    line.end();
    return;
  }
  line.text(" (");
  writeItems(w, items);
}

// Has the same layout as the other statements, with ACTIVITY in the mode column and the parameters
// taken as given.
void activityStatement(EntryWriter& w, const IRActivityDef_t* activity) {
  OWITLLine& line = w.line();
  line.text(experimentLabel(activity->experiment));
  line.fill(w.cols().c2);
  line.text("ACTIVITY");
  line.fill(w.cols().c3);
  line.text(activity->activity);
  if (activity->nrOfParameters == 0) {
    line.end();
    return;
  }
  line.text(" (");
  std::vector<Item> items;
  addParameterItems(items, w, activity->nrOfParameters, activity->parameter);
  writeItems(w, items);
}

// Without an experiment the keyword moves to the first column and the file name to the second, so
// no UNKNOWN label is written here.
void includeStatement(EntryWriter& w, const IRIncludeDef_t* include) {
  OWITLLine& line = w.line();
  const Columns& c = w.cols();
  if (include->hasExperiment != 0 && include->experiment != nullptr) {
    line.text(include->experiment);
    line.fill(c.c2);
    line.text("INCLUDE");
    line.fill(c.c3);
  } else {
    line.text("INCLUDE");
    line.fill(c.c2);
  }
  // The quotes are sound at this point because OWWriteITLEntry has already turned away names that
  // cannot stand between them.
  line.text(quoted(include->fileName));
  line.end();
}

void commentStatement(EntryWriter& w, const IRCommentDef_t* comment) {
  OWITLLine& line = w.line();
  const Columns& c = w.cols();
  line.text(comment->experiment);
  line.fill(c.c2);
  line.text("COMMENT");
  for (int t = 0; t < comment->nrOfComments; ++t) {
    // The first text shares the keyword's line if c3 is still ahead; later texts, and a first one
    // without room, go on continuation lines at c3.
    if (t == 0 && line.position() < c.c3)
      line.spacesTo(c.c3);
    else
      line.continueAt(c.c3);
    line.text(quoted(comment->comment[t]));
  }
  line.end();
}

// A statement holding a text that cannot stand between quotes is written as a
// comment saying so: written as it is, the text would read back as another line.
const char* unquotableText(const IRTimelineEntry_s* entry) {
  // Returns the keyword for the note that replaces the statement, or null when the statement can
  // be written. One unsuitable text is enough to leave out a whole COMMENT with several texts.
  if (entry->entryKind == IR_INCLUDE_ENTRY && entry->includeFile != nullptr &&
      !YRKCanBeQuoted(entry->includeFile->fileName))
    return "INCLUDE";
  if (entry->entryKind == IR_COMMENT_ENTRY && entry->commentDef != nullptr)
    for (int t = 0; t < entry->commentDef->nrOfComments; ++t)
      if (!YRKCanBeQuoted(entry->commentDef->comment[t])) return "COMMENT";
  return nullptr;
}

// A POR request flagged "D" deletes its operation: nothing is written for it.
bool deleted(const IRTimelineEntry_s* entry) {
  return entry->entryKind == IR_ACTION_ENTRY && entry->actionDef != nullptr && entry->actionDef->operationType == 1;
}

}  // namespace

void OWWriteITLEntry(FILE* stream, IRTimelineEntry_s* entry, YRKBool_t first) {
  // Checks the record that belongs to the entry's time kind, since the code below uses it without
  // testing again. Entries turned away here leave no trace, not even an orbit header or their
  // messages.
  const bool timed = entry->timeKind == IR_EVENT_ENTRY ? entry->eventEntry != nullptr : entry->timeEntry != nullptr;
  if (!timed || entry->entryKind == IR_POINTING_ENTRY || deleted(entry)) return;
  // The header comes before the messages, and each step learns whether an earlier one has written
  // anything, so that one blank line at most is added between entries.
  const bool header = orbitHeader(stream, entry, first != 0);
  const bool comments = commentLines(stream, entry, first == 0 && !header);
  // An action entry without a definition has nothing more to write, but its messages are already
  // in the file.
  if (entry->entryKind == IR_ACTION_ENTRY && entry->actionDef == nullptr) return;
  EntryWriter writer(stream);
  OWITLLine& line = writer.line();
  if (entry->timeKind == IR_EVENT_ENTRY) {
    const IREventEntry_t* event = entry->eventEntry;
    if (event->hasExecutionTime != 0) {
      // The note on the execution time starts a new group, so it needs a blank line of its own
      // unless the header or the messages have just left one.
      if (first == 0 && !header && !comments) std::fputs(OWITLNewLine, stream);
      std::fprintf(stream, "# Expected execution time: %s%s", OWITLEntryTime(event->executionTime, 1, 0).c_str(),
                   OWITLNewLine);
    }
    eventTimeField(line, event);
  } else {
    const IRTimeEntry_t* time = entry->timeEntry;
    line.text(OWITLEntryTime(time->time, 1, 0));
    if (time->hasWindow != 0) windowOffsets(line, time->earliestOffset, time->latestOffset);
  }
  // Tested before the statement starts, so that no part of it is written when its text has to be
  // left out.
  if (const char* what = unquotableText(entry)) {
    line.end();
    std::fprintf(stream, "# %s left out: its text holds a double quote or a line end%s", what, OWITLNewLine);
    return;
  }
  line.placeAt(writer.cols().c1);
  switch (entry->entryKind) {
    case IR_INCLUDE_ENTRY:
      includeStatement(writer, entry->includeFile);
      break;
    case IR_COMMENT_ENTRY:
      commentStatement(writer, entry->commentDef);
      break;
    case IR_OBSERVATION_ENTRY:
      observationStatement(writer, entry->observationDef);
      break;
    case IR_ACTIVITY_ENTRY:
      activityStatement(writer, entry->activityDef);
      break;
    // Action entries end up here; their definition is known to exist from the check above, and
    // pointing entries have returned earlier.
    default:
      actionStatement(writer, entry->actionDef);
  }
}
