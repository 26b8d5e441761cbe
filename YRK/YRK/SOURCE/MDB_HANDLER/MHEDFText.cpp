// Value rules and parameter definition blocks of the EDF generator.
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace mh_edf {
namespace {

// Counts the value alone, without its radix prefix or suffix: a value of 39 characters stays
// whole, one of 40 loses its last character.
const size_t kMaxUncut = 39;
const size_t kPieceLength = 99;

bool special(const std::string& text) { return YRKContainsSpecial(text.c_str()) != 0; }

// The type code is the index, so 7 gives OCTET; codes 0, 6 and anything above 10 give NONE, which
// write() reports as unsupported.
const char* rawTypeLabel(unsigned ptc) {
  static const char* const labels[] = {"NONE", "BOOL", "ENUM", "UINT", "INT", "REAL", "NONE", "OCTET", "STRING", "DATE", "TIME"};
  return ptc < sizeof labels / sizeof labels[0] ? labels[ptc] : "NONE";
}

// Whole strings are compared, so only these two spellings count. defaultValue() writes no line for
// such a value.
bool isRawDateZero(unsigned ptc, bool raw, const char* value) {
  return ptc == 9 && raw && (std::strcmp(value, "00.00.00") == 0 || std::strcmp(value, "0") == 0);
}

// A raw OCTET value in quoted pieces of at most 99 characters; a piece that
// reaches the limit ends its line with a continuation.
std::string multiString(const std::string& prefix, const std::string& value, const char* indent, const char* nl) {
  std::string text = " = ";
  std::string piece;
  bool first = true;
  bool lineStart = false;  // the previous piece ended its line
  // The prefix goes inside the quotes of the first piece only. valueText() comes here just for
  // type code 7, for which radixPrefix() returns an empty string, so the prefix currently adds
  // nothing.
  const auto flush = [&](bool full) {
    text += (lineStart ? std::string(indent) + "           " + prefix : std::string()) + "\"" +
            (first ? prefix : std::string()) + piece + "\"";
    if (full) text += std::string(" \\") + nl;
    piece.clear();
    first = false;
    lineStart = full;
  };
  for (char c : value) {
    // A line feed is dropped from the output: it closes the current piece but not the line, and
    // the next piece follows directly.
    if (c == '\n') {
      flush(false);
      continue;
    }
    piece += c;
    if (piece.size() == kPieceLength) flush(true);
  }
  // Testing `first` makes an empty value come out as a pair of quotes instead of a bare equals
  // sign.
  if (!piece.empty() || first) flush(false);
  return text;
}

// Integer limits of one range, read in the set's radix; false when they do
// not read as integers of that kind.
bool integerLimits(const std::string& low, const std::string& high, char display, char radix, std::int64_t& a, std::int64_t& b) {
  // Signed limits ignore the radix. The outputs are assigned only after both limits have been
  // read, so a failure leaves the caller's values untouched.
  if (display == 'I') {
    int x = 0, y = 0;
    if (!YRKCheckIfInt(low.c_str(), &x) || !YRKCheckIfInt(high.c_str(), &y)) return false;
    a = x;
    b = y;
    return true;
  }
  if (display != 'U') return false;
  unsigned x = 0, y = 0;
  const auto read = [radix](const std::string& t, unsigned& v) {
    return radix == 'H' ? YRKGetPORHex(t.c_str(), &v) != 0
                        : radix == 'O' ? YRKGetPOROctal(t.c_str(), &v) != 0 : YRKGetPORDecimal(t.c_str(), &v) != 0;
  };
  if (!read(low, x) || !read(high, y)) return false;
  // Widening to 64 bits keeps large unsigned limits positive, so signed and unsigned sets can
  // share the same comparisons.
  a = x;
  b = y;
  return true;
}

// Limits stay as text so that they can be written in the table's own notation; integerLimits()
// parses them only where they are compared.
struct Range {
  std::string low, high;
};

// An empty set with record -1 means the parameter references no range. Display and radix decide
// the prefix and how the limits are parsed; `engineering` picks the keyword and turns off
// filtering of status texts by range.
struct RangeSet {
  int record = -1;
  bool engineering = false;
  char display = '\0';
  char radix = '\0';
  std::vector<Range> ranges;
};

// Builds one definition block in text_ and sends it to the EDF file only in flush(), so a failure
// on the way leaves no partial block there. An object serves for a single write(), since the text
// and the values found are never reset. It keeps the name and owner pointers without copying the
// strings, so these must outlive the call.
class Block {
 public:
  Block(Files& files, const mh::ParamColumns& columns, const char* name, const char* sequence, const char* ownerKind,
        const char* ownerName)
      : files_(files), c_(columns), name_(name), sequence_(sequence), ownerKind_(ownerKind), ownerName_(ownerName) {}

  // The steps depend on each other: the type code, category and unit must be known before the
  // default value, and engineeringType() must have found the text calibration before statusLines()
  // uses it.
  bool write() {
    const char* nl = files_.nl;
    const char* description = mh::text(c_.table, c_.record, c_.description);
    if (description != nullptr && YRKCanBeQuoted(description))
      text_ += std::string(kIndent) + "Parameter: " + name_ + " \"" + description + "\"" + nl;
    else
      text_ += std::string(kIndent) + "Parameter: " + name_ + nl;
    // A null sequence marks a command parameter, and from here on it decides between the two kinds
    // of block.
    const bool commands = sequence_ == nullptr;
    // Tested apart from the quoting above: a description that cannot be quoted, and so is missing
    // from the first line, can still supply an alias.
    if (description != nullptr && mh::setting(commands ? GEN_CMD_PAR_ALIAS : GEN_SEQ_PAR_ALIAS)) {
      const std::string alias = YRKConvertToID(description);
      if (!alias.empty()) text_ += std::string(kIndent) + "Parameter_alias: " + alias + nl;
    }
    if (!commands) text_ += std::string(kIndent) + "Parameter_action: " + sequence_ + nl;
    unsigned pfc = 0;
    // Both codes are required, even though the second is used only for the fixed length of octet
    // parameters.
    if (!mh::unsignedValue(c_.table, c_.record, c_.ptc, ptc_) || !mh::unsignedValue(c_.table, c_.record, c_.pfc, pfc)) {
      MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s record %d param type code not defined", c_.name(),
                          c_.record + 1);
      return false;
    }
    category_ = mh::letter(c_.table, c_.record, c_.category);
    // Category P of a command overrides the type code: with code 3 the block says ENUM, not UINT.
    // ptc_ itself is unchanged and still governs how the default value is written.
    const char* rawType = commands && category_ == 'P' ? "ENUM" : rawTypeLabel(ptc_);
    // Only a warning: the block goes on and carries NONE as its raw type.
    if (std::strcmp(rawType, "NONE") == 0) {
      MHReportErrorInt(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "Unsupported parameter type code PTC %d",
                       static_cast<int>(ptc_));
      if (commands)
        MHReportErrorString(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "In command parameter %s", name_);
      else
        MHReportErrorString2(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "In parameter %s of sequence %s", name_, sequence_);
    }
    text_ += std::string(kIndent) + "Raw_type: " + rawType + nl;
    if (mh::setting(MDB_WRITE_OCTET_FIXED_LENGTH) && ptc_ == 7 && pfc != 0)
      text_ += std::string(kIndent) + "Fixed_length: " + std::to_string(pfc) + nl;
    if (!engineeringType()) return false;
    const char* unit = mh::text(c_.table, c_.record, c_.unit);
    unit_ = unit != nullptr ? unit : "";
    // Must come before defaultValue(), so that the suffix of the default value and the Unit line
    // show the same unit.
    if (commands && mh::setting(CORRECT_CPC_UNITS)) unit_ = MHCorrectCmdParUnit(unit, c_.record);
    if (commands) defaultValue();
    if (!unit_.empty()) text_ += std::string(kIndent) + "Unit: " + quotedUnit(unit_) + nl;
    RangeSet set;
    if (!readRanges(set)) return false;
    writeRanges(set);
    // An overlap ends the block early: what has been gathered, limits included, is still written,
    // but no status values follow. The result is true because the block was not left out.
    if (overlaps(set)) {
      flush();
      return true;
    }
    if (textCalibration_ >= 0) statusLines(set);
    if (commands && category_ == 'P') telemetryValues();
    text_ += nl;
    flush();
    return true;
  }

 private:
  // The text is written as it stands; passing it as a format string would misread a percent sign
  // in a unit or description.
  void flush() { std::fputs(text_.c_str(), files_.edf); }

  // Fails only when a curve or text calibration is needed and cannot be found, which drops the
  // whole block. Parameters without calibration get no Eng_type line and still succeed.
  bool engineeringType() {
    const char* label = nullptr;
    if (category_ == 'C' || category_ == 'T') {
      const bool numerical = category_ == 'C';
      const int field = numerical ? c_.curve : c_.textCalibration;
      int number = 0;
      if (!mh::referenceNumber(c_.table, c_.record, field, number)) {
        MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s record %d %s reference not defined", c_.name(),
                            c_.record + 1, numerical ? "CCA" : "PAF");
        return false;
      }
      // Having a number does not mean that a record exists for it, hence two separate errors; the
      // number itself is used only in the second message.
      const int calibration = mh::referencedRecord(numerical ? MH_CCA : MH_PAF, c_.table, c_.record, field);
      if (calibration < 0) {
        MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                         numerical ? "Can not find curve %d in CCA table" : "Can not find text %d in PAF table", number);
        return false;
      }
      if (numerical) {
        const char format = mh::letter(MH_CCA, calibration, 2);
        label = format == 'I' ? "INT" : format == 'U' ? "UINT" : "REAL";
      } else {
        label = "TEXT";
        // Setting this is what makes write() call statusLines() later; it stays at -1 for the
        // other categories.
        textCalibration_ = calibration;
      }
    } else if (category_ == 'P' && sequence_ == nullptr) {
      label = "TEXT";
    }
    if (label != nullptr) text_ += std::string(kIndent) + "Eng_type: " + label + files_.nl;
    return true;
  }

  // The default value line of a command parameter; never cut.
  void defaultValue() {
    // Reads the CPC table directly, so c_.record must be a CPC record; write() calls this only for
    // command parameters.
    const char* value = mh::text(MH_CPC, c_.record, c_.defaultValue);
    if (value == nullptr) return;
    const char type = mh::letter(MH_CPC, c_.record, c_.valueType);
    // Costs only the default line; the rest of the block is still written.
    if (type == '\0') {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CPC record %d value type not defined", c_.record + 1);
      return;
    }
    const bool raw = type == 'R';
    if (isRawDateZero(ptc_, raw, value)) return;
    // Codes 1 to 3 are the ones that can get a radix prefix. Stripping zeros first turns a raw
    // octal 017 into prefix 0 plus 17, instead of 0017.
    std::string shown = ptc_ >= 1 && ptc_ <= 3 ? YRKRemoveLeadingZeros(value) : value;
    const std::string prefix = raw ? radixPrefix(ptc_, mh::letter(MH_CPC, c_.record, c_.radix)) : "";
    const bool quote = (raw && ptc_ == 8) || special(shown);
    std::string line = std::string(kIndent) + "Default_value: " + (quote ? "\"" + prefix + shown + "\"" : prefix + shown);
    int integer = 0;
    // With a text calibration, a value that reads as an integer is marked raw whatever its value
    // type: 5 gets [RAW], while ON without a unit gets [ENG].
    if (category_ == 'C' || category_ == 'T')
      line += raw || (category_ == 'T' && YRKCheckIfInt(shown.c_str(), &integer)) ? " [RAW]"
              : unit_.empty()                                                 ? " [ENG]"
                                                                              : " [" + quotedUnit(unit_) + "]";
    else if (!unit_.empty())
      line += " [" + quotedUnit(unit_) + "]";
    text_ += line + files_.nl;
  }

  // Having no range reference is normal and leaves the set empty. Only a reference to a range that
  // does not exist fails and drops the block.
  bool readRanges(RangeSet& set) {
    int number = 0;
    if (!mh::referenceNumber(c_.table, c_.record, c_.range, number)) return true;
    set.record = mh::referencedRecord(MH_PRF, c_.table, c_.record, c_.range);
    if (set.record < 0) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Can not find range %d in PRF table", number);
      return false;
    }
    set.engineering = mh::letter(MH_PRF, set.record, 2) == 'E';
    set.display = mh::letter(MH_PRF, set.record, 3);
    set.radix = mh::letter(MH_PRF, set.record, 4);
    const std::vector<int> values = mh::recordsOf(MH_PRV, 0, MHGetFieldData(MH_PRF, set.record, 0), -1);
    if (values.empty())
      MHReportErrorInt(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "No range set defined for range %d", set.record + 1);
    for (int record : values) {
      const char* low = mh::text(MH_PRV, record, 1);
      if (low == nullptr) {
        MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "PRV record %d minimum value not defined", record + 1);
        // Skips just this range; the remaining ones are kept.
        continue;
      }
      const char* high = mh::text(MH_PRV, record, 2);
      // A missing maximum makes a range of one value: a minimum of 5 alone becomes 5 to 5.
      Range range{low, high != nullptr ? high : low};
      if (set.display == 'U') {
        range.low = YRKRemoveLeadingZeros(range.low.c_str());
        range.high = YRKRemoveLeadingZeros(range.high.c_str());
      }
      set.ranges.push_back(range);
    }
    return true;
  }

  // One line per range; every line but the last continues the keyword. (A
  // range left out for its missing minimum must not leave the last written
  // line continued into the next keyword.)
  void writeRanges(const RangeSet& set) {
    // Only unsigned sets get a prefix, and it stands before the opening quote when a limit is
    // quoted.
    const std::string prefix = set.display == 'U' ? (set.radix == 'H' ? "0x" : set.radix == 'O' ? "0" : "") : "";
    for (size_t i = 0; i < set.ranges.size(); ++i) {
      const Range& range = set.ranges[i];
      // The keyword appears only on the first line. A raw hexadecimal set with 1 to F and 20 to 2F
      // gives "Raw_limits: 0x1 0xF \" and then an indented "0x20 0x2F".
      std::string line = std::string(kIndent) + (i == 0 ? (set.engineering ? "Eng_limits: " : "Raw_limits: ")
                                                        : "            ");
      if (set.engineering && (special(range.low) || special(range.high)))
        line += prefix + "\"" + range.low + "\" " + prefix + "\"" + range.high + "\"";
      else
        line += prefix + range.low + " " + prefix + range.high;
      text_ += line + (i + 1 < set.ranges.size() ? " \\ " : "") + files_.nl;
    }
  }

  // Compares every pair with inclusive limits: 1 to 5 and 5 to 9 overlap, 1 to 5 and 6 to 9 do
  // not. The first overlap found is logged and reported, and ends the search.
  bool overlaps(const RangeSet& set) {
    if (set.ranges.empty()) return false;
    std::vector<std::pair<std::int64_t, std::int64_t>> limits;
    for (const Range& range : set.ranges) {
      std::int64_t a = 0, b = 0;
      if (!integerLimits(range.low, range.high, set.display, set.radix, a, b)) {
        if (limits.empty()) return false;  // only the first range decides whether limits are integers
        continue;
      }
      limits.emplace_back(a, b);
    }
    for (size_t i = 0; i < limits.size(); ++i)
      for (size_t j = i + 1; j < limits.size(); ++j)
        if (limits[i].first <= limits[j].second && limits[j].first <= limits[i].second) {
          char reason[160];
          std::snprintf(reason, sizeof reason,
                        "Overlap between minimum and maximum values in the PRV table referenced by PRF record %d",
                        set.record + 1);
          discard(files_, ownerKind_, ownerName_, reason);
          MHReportError(YRK_SEVERITY_FATAL, YRK_TRACE_NONE, reason);
          return true;
        }
    return false;
  }

  void statusLines(const RangeSet& set) {
    const char format = mh::letter(MH_PAF, textCalibration_, 2);
    const std::vector<int> texts = mh::recordsOf(MH_PAS, 0, MHGetFieldData(MH_PAF, textCalibration_, 0), 2);
    // Raw values can be checked only against raw limits, so an engineering set, like an empty one,
    // gets a single unfiltered pass.
    const bool perRange = !set.engineering && !set.ranges.empty();
    const size_t passes = perRange ? set.ranges.size() : 1;
    for (size_t pass = 0; pass < passes; ++pass) {
      std::int64_t low = 0, high = 0;
      // The limits are read by the calibration's format letter, not by the set's display letter,
      // so that they and the raw values below are parsed alike.
      const bool bounded = perRange && (format == 'I' || format == 'U') &&
                           integerLimits(set.ranges[pass].low, set.ranges[pass].high, format, set.radix, low, high);
      for (int record : texts) {
        const char* raw = mh::text(MH_PAS, record, 2);
        const char* text = mh::text(MH_PAS, record, 1);
        if (raw == nullptr || text == nullptr) {
          MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                           raw == nullptr ? "PAS record %d raw value not defined" : "PAS record %d text value not defined",
                           record + 1);
          continue;
        }
        std::int64_t value = 0, unused = 0;
        // With limits 1 to 3, raw value 4 is skipped and 2 is written. A raw value that does not
        // read as an integer is not filtered out.
        if (bounded && integerLimits(raw, raw, format, set.radix, value, unused) && (value < low || value > high))
          continue;
        statusLine(raw, text);
      }
    }
  }

  void statusLine(const std::string& raw, const std::string& text) {
    // A text that cannot be quoted loses its line without a report.
    if (!YRKCanBeQuoted(text.c_str())) return;
    text_ += std::string(kParamIndent) + "Parameter_value: " + raw + " " +
             (special(text) ? "\"" + text + "\"" : text) + files_.nl;
  }

  // The values of a parameter set from telemetry: from the telemetry text
  // strings, else numbered after the sequence values that set it.
  void telemetryValues() {
    std::vector<std::string> values;
    for (int cdf : mh::recordsOf(MH_CDF, 6, name_, -1)) {
      const char* value = mh::text(MH_CDF, cdf, 8);
      // A row without a value stands for the parameter's own name. Duplicates are dropped and the
      // order of first appearance is kept.
      const std::string v = value != nullptr ? value : name_;
      if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    }
    for (const std::string& v : values) {
      const int* txp = MHFindRecord(MH_TXP, 3, v.c_str());
      const char* raw = txp != nullptr ? mh::text(MH_TXP, *txp, 1) : nullptr;
      // The fallback below also covers a TXP record that exists but has no raw value.
      if (raw != nullptr) {
        statusLine(raw, v);
        continue;
      }
      std::vector<std::string> set;
      for (int sdf : mh::recordsOf(MH_SDF_BY_FIELD4, 4, v.c_str(), -1)) {
        const char* value = mh::text(MH_SDF_BY_FIELD4, sdf, 7);
        if (value != nullptr && std::find(set.begin(), set.end(), value) == set.end()) set.emplace_back(value);
      }
      // Leaves before the explanatory line, so that it never appears without values to explain.
      if (set.empty()) continue;
      text_ += std::string(kParamIndent) +
               "# SC6-428 fake raw values as they are coming from TM, but real eng values (TM param mnemonic)" +
               files_.nl;
      // Numbers follow first appearance: ON then OFF give 1 ON and 2 OFF. A text that statusLine()
      // leaves out still uses up its number.
      for (size_t i = 0; i < set.size(); ++i) statusLine(std::to_string(i + 1), set[i]);
    }
  }

  Files& files_;
  mh::ParamColumns c_;
  const char* name_;
  const char* sequence_;
  // The owner's kind and name serve only the discarded-log line of an overlap.
  const char* ownerKind_;
  const char* ownerName_;
  std::string text_;
  unsigned ptc_ = 0;
  char category_ = '\0';
  // Record index in the PAF table; -1 when the parameter has no text calibration.
  int textCalibration_ = -1;
  std::string unit_;
};

}  // namespace

void discard(Files& files, const char* kind, const char* name, const std::string& reason) {
  // Without a discarded log the reason is dropped here, so callers need not test for the file.
  if (files.discarded != nullptr) std::fprintf(files.discarded, "%s: %s, Reason: %s%s", kind, name, reason.c_str(), files.nl);
}

void experimentLine(Files& files, const char* label, const std::string& owner, bool& written, std::string& last) {
  // An item without owner leaves the state alone, so items of A, of no owner and of A again share
  // one heading.
  if (owner.empty() || (written && YRKCompareLabels(owner.c_str(), last.c_str()))) return;
  std::fprintf(files.edf, "# %s: %s%s%s", label, owner.c_str(), files.nl, files.nl);
  written = true;
  last = owner;
}

void indentedLine(Files& files, const std::string& text) { std::fprintf(files.edf, "%s%s%s", kIndent, text.c_str(), files.nl); }

void title(FILE* file, const char* nl, const char* text) { std::fprintf(file, "#%s# %s%s#%s%s", nl, text, nl, nl, nl); }

std::string radixPrefix(unsigned ptc, char radix) {
  // Other type codes get no prefix whatever the radix: code 3 with H gives 0x, code 7 with H gives
  // nothing.
  if (ptc < 1 || ptc > 3) return "";
  return radix == 'H' ? "0x" : radix == 'O' ? "0" : "";
}

std::string quotedUnit(const std::string& unit) { return special(unit) ? "\"" + unit + "\"" : unit; }

std::string valueText(Files& files, const char* value, unsigned ptc, char radix, bool raw, bool neverCut,
                      const char* cutNote, const char* indent) {
  const std::string prefix = raw ? radixPrefix(ptc, radix) : "";
  std::string shown = value;
  // Quoting is decided before splitting and cutting, so a quoted value is never shortened. One
  // that cannot be quoted yields an empty string, without even the equals sign.
  if ((raw && ptc == 8) || special(shown)) {
    if (!YRKCanBeQuoted(shown.c_str())) return "";
    return " = \"" + prefix + shown + "\"";
  }
  if (raw && ptc == 7 && mh::setting(MDB_WRITE_LONG_PARAM_AS_STRING)) return multiString(prefix, shown, indent, files.nl);
  if (!neverCut && shown.size() > kMaxUncut) {
    shown.resize(kMaxUncut);
    // The flag lives in the shared Files, so later cuts in the same generation are silent.
    if (!files.cutReported) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, cutNote);
    files.cutReported = true;
  }
  return " = " + prefix + shown;
}

std::string valueSuffix(char category, bool raw, const std::string& unit) {
  // Looks only at the raw flag; unlike the default value of a command, an integer with a text
  // calibration is not turned into [RAW] here.
  if (category == 'C' || category == 'T') return raw ? " [RAW]" : unit.empty() ? " [ENG]" : " [" + quotedUnit(unit) + "]";
  return unit.empty() ? "" : " [" + quotedUnit(unit) + "]";
}

bool writeParameterBlock(Files& files, const mh::ParamColumns& columns, const char* name, const char* sequence,
                         const char* ownerKind, const char* ownerName) {
  return Block(files, columns, name, sequence, ownerKind, ownerName).write();
}

void error(const char* format, int record) { MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, record + 1); }

void writeLines(FILE* file, const char* nl, const std::vector<CommentedLine>& lines, size_t width) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i].text;
    if (!lines[i].comment.empty()) {
      // Padding is measured on the last line of a text with several: for "ab", a line feed and
      // "cdef" at width 10, the length is 4 and six spaces are added.
      const size_t start = line.rfind('\n');
      const size_t length = start == std::string::npos ? line.size() : line.size() - start - 1;
      // The comparison keeps the unsigned subtraction from wrapping when the text is wider than
      // the column.
      line += std::string(length < width ? width - length : 0, ' ') + "   # " + lines[i].comment;
    }
    std::fprintf(file, "%s%s", line.c_str(), nl);
  }
}

int MHShouldCommentOutCmdParams(const char* experiment, const char* command) {
  for (int cdf : mh::recordsOf(MH_CDF, 0, command, 4)) {
    const char type = mh::letter(MH_CDF, cdf, 1);
    unsigned group = 0;
    // Only an F or E row with a nonzero group counts as a repeater. The first one found decides
    // the answer for the whole command; without one the parameters are not commented out.
    if ((type != 'F' && type != 'E') || !mh::unsignedValue(MH_CDF, cdf, 5, group) || group == 0) continue;
    return CRCheckIfCmdShouldExpandGroupRepeaters(experiment, command) == 0 ? 1 : 0;
  }
  return 0;
}

}  // namespace mh_edf
