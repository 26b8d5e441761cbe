// The sequence sections of the EDF generation: the definitions of the
// sequences' formal parameters, and the sequences as global actions.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFText.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace mh_edf {
namespace {

const char* const kSequenceParameterCut =
    "Some parameter values has been truncated. Use \"Setting: MDB_WRITE_LONG_PARAM_AS_STRING TRUE\" in YRK Config to "
    "avoid it.";
const char* const kRunParameterCut =
    "Some parameter values have been truncated. Use \"Setting: MDB_WRITE_LONG_PARAM_AS_STRING TRUE\" in YRK config "
    "file to avoid it.";
// The parameters of an element stand on lines of their own below it, at this indent.
const std::string kElementIndent(24, ' ');
const size_t kParameterCommentColumn = 31;
const size_t kRunCommentColumn = 49;
// Ends the recursion of nestedDuration() for a sequence that contains itself, directly or through
// others.
const int kMaxDepth = 99;

// The description of a CSF or CCF record: the short one, else the long one
// (`longFirst` the other way round).
const char* descriptionOf(int table, int record, bool longFirst) {
  const char* first = mh::text(table, record, longFirst ? 2 : 1);
  return first != nullptr ? first : mh::text(table, record, longFirst ? 1 : 2);
}

// Null gives an empty identifier, which the callers take as "no alias".
std::string identifier(const char* text) { return text != nullptr ? YRKConvertToID(text) : ""; }

// One element of a sequence with its time from the sequence start.
struct Element {
  // The index of the CSS record the element was read from.
  int record;
  char type;
  std::string name;
  // Tells apart several uses of the same command in one sequence; elementParameters() matches it
  // with the entry number of the SDF records.
  unsigned entry;
  double time;
  bool direct;  // a command without execution time, timed 0
};

// Declared ahead because it and nestedDuration() call each other.
std::vector<Element> timedElements(const char* sequence, int depth, bool report);

// The duration is the time at which the last element starts, not the end of that element. An empty
// sequence, or one beyond the depth limit, counts as 0.
double nestedDuration(const std::string& sequence, int depth) {
  if (depth >= kMaxDepth) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Recursion found in nested sequence %s", sequence.c_str());
    return 0;
  }
  // Elements of nested sequences are read without reports, as the same records would otherwise be
  // reported again for each sequence that nests them.
  const std::vector<Element> elements = timedElements(sequence.c_str(), depth, false);
  return elements.empty() ? 0 : elements.back().time;
}

// Turns the CSS records of a sequence into elements with times counted from its start. Elements
// that can not be used are left out and do not move the running time. `report` controls the
// messages about them, while `depth` only counts the nesting.
std::vector<Element> timedElements(const char* sequence, int depth, bool report) {
  std::vector<Element> elements;
  const bool extract = mh::setting(DIRECT_COMMANDS_EXTRACT);
  double previous = 0;
  for (int css : mh::recordsOf(MH_CSS, 0, sequence, 2)) {
    const char type = mh::letter(MH_CSS, css, 3);
    const char* name = mh::text(MH_CSS, css, 4);
    unsigned entry = 0;
    if (type == '\0' || name == nullptr) {
      // The type is named first when both type and name are missing, so one record gives one
      // message.
      if (report) error(type == '\0' ? "CSS record %d element type not defined" : "CSS record %d element name not defined", css);
      continue;
    }
    mh::unsignedValue(MH_CSS, css, 2, entry);
    if (type == 'T' || type == 'F' || type == 'P') {
      if (report) MHReportErrorInt(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "CSS record %d element type not supported", css + 1);
      continue;
    }
    double time = 0;
    // Only a command can be direct: it is one whose execution time can not be read.
    const bool direct = type == 'C' && !mh::timeValue(MH_CSS, css, 9, time);
    // Without DIRECT_COMMANDS_EXTRACT a direct command is dropped. With it the command stays in
    // the list and adds no time of its own.
    if (direct && !extract) {
      if (report) {
        MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Sequence command %s has no execution time", name);
        MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "YRK does not support direct commands");
      }
      continue;
    }
    // A time marked A stands as it is; any other is counted from the element before. A command
    // marked A at 10 followed by one of 5 gives 10 and 15.
    if (mh::letter(MH_CSS, css, 10) != 'A') {
      time += previous;
      // The next element waits for a nested sequence to finish. If that starts at 15 and lasts 20,
      // a command 3 seconds later comes at 15 + 3 + 20 = 38. Without NESTED_SEQ_EXEC_MDB it would
      // come at 18.
      if (mh::setting(NESTED_SEQ_EXEC_MDB) && !elements.empty() && elements.back().type == 'S')
        time += nestedDuration(elements.back().name, depth + 1);
    }
    elements.push_back(Element{css, type, name, entry, time, direct});
    previous = time;
  }
  return elements;
}

// The first command element of the sequence without execution time; empty when none.
std::string directCommand(const char* sequence) {
  for (int css : mh::recordsOf(MH_CSS, 0, sequence, 2)) {
    double time = 0;
    const char* name = mh::text(MH_CSS, css, 4);
    // A nameless command is passed over, as in timedElements(), so the name returned here is that
    // of a command which would be dropped there.
    if (mh::letter(MH_CSS, css, 3) == 'C' && name != nullptr && !mh::timeValue(MH_CSS, css, 9, time)) return name;
  }
  return "";
}

// Writes the formal parameter definitions and then the sequences to files_.edf, and the refused
// sequences to the discarded log. It only refers to the Files, so their streams must be open
// beforehand and stay open throughout.
class SequenceSections {
 public:
  explicit SequenceSections(Files& files) : files_(files), nl_(files.nl) {}

  // Goes through the formal parameters (CSP) and writes a block for each one whose sequence exists
  // in the CSF table and is owned.
  void parameters() {
    title(files_.edf, nl_, "Sequence parameter definitions");
    bool lineWritten = false;
    std::string lastOwner;
    for (int csp : mh::recordsOf(MH_CSP, 0, nullptr, 1)) {
      const char* sequence = mh::text(MH_CSP, csp, 0);
      if (sequence == nullptr) {
        error("CSP record %d sequence name not defined", csp);
        discard(files_, "Seq", "", "CSP record " + std::to_string(csp + 1) + " sequence name not defined");
        continue;
      }
      const int csf = mh::keyRecord(MH_CSF, sequence);
      if (csf < 0) {
        MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Can not find sequence %s in CSF table", sequence);
        continue;
      }
      const Ownership ownership = sequenceOwnership(sequence, csf, files_.experiment);
      // No log entry here: sequences() judges the sequence again and logs it there, so it is not
      // listed once per parameter.
      if (!ownership.owned) continue;
      experimentLine(files_, "Sequence parameter experiment", ownership.owner, lineWritten, lastOwner);
      // sequences() leaves out sequences with direct commands unless they are extracted, so their
      // parameters need no definition either.
      if (!mh::setting(DIRECT_COMMANDS_EXTRACT) && MHIsDirectCmdSequence(sequence) != 0) continue;
      const char* name = mh::text(MH_CSP, csp, 1);
      if (name == nullptr) {
        error("CSP record %d parameter name not defined", csp);
        continue;
      }
      writeParameterBlock(files_, mh::sequenceParameter(csp), name, sequence, "Seq", sequence);
    }
  }

  // Writes an action block for each owned sequence in the record order of the CSF table. A
  // sequence has to pass two tests: the ownership, and the absence of direct commands unless they
  // are extracted.
  void sequences() {
    title(files_.edf, nl_, "Sequence definitions");
    if (files_.discarded != nullptr) title(files_.discarded, nl_, "Discarded Sequences");
    bool lineWritten = false;
    std::string lastOwner;
    for (int csf = 0; csf < MHGetNrOfRecords(MH_CSF); ++csf) {
      const char* sequence = mh::text(MH_CSF, csf, 0);
      if (sequence == nullptr) {
        error("CSF record %d sequence name not defined", csf);
        discard(files_, "Seq", "", "CSF record " + std::to_string(csf + 1) + " sequence name not defined");
        continue;
      }
      const Ownership ownership = sequenceOwnership(sequence, csf, files_.experiment);
      if (!ownership.owned) {
        // A silent refusal leaves no entry; its `reason` is not set either.
        if (!ownership.silent) discard(files_, "Seq", sequence, ownership.reason);
        continue;
      }
      experimentLine(files_, "Sequence experiment", ownership.owner, lineWritten, lastOwner);
      // With extraction on, the search is skipped and the text stays empty, so the sequence is
      // kept and its direct commands appear among the run actions.
      const std::string direct = mh::setting(DIRECT_COMMANDS_EXTRACT) ? "" : directCommand(sequence);
      if (!direct.empty()) {
        // The sequence is discarded either way. The setting only decides whether a warning is
        // raised besides the log entry.
        if (mh::setting(IGNORE_DIRECT_SEQS)) {
          discard(files_, "Seq", sequence,
                  "Sequence contains direct commands and shall be ignored. Missing execution time in command: " + direct);
        } else {
          MHReportErrorString(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "Sequence %s with direct commands ignored", sequence);
          MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Direct commands are not allowed in the MTL");
          discard(files_, "Seq", sequence,
                  "Sequence contains direct commands and shall be ignored. Direct commands are not allowed in the MTL. "
                  "Missing execution time in command: " +
                      direct);
        }
        continue;
      }
      actionBlock(sequence, csf);
    }
  }

 private:

  void actionBlock(const char* sequence, int csf) {
    // The action shows the long text where there is one, while the alias below is formed from the
    // short text first.
    const char* description = descriptionOf(MH_CSF, csf, true);
    if (description != nullptr && YRKCanBeQuoted(description))
      indentedLine(files_, std::string("Action: ") + sequence + " \"" + description + "\"");
    else
      indentedLine(files_, std::string("Action: ") + sequence);
    const std::string alias = identifier(descriptionOf(MH_CSF, csf, false));
    if (mh::setting(GEN_SEQUENCE_ALIAS) && !alias.empty()) indentedLine(files_, "Action_alias: " + alias);
    indentedLine(files_, "Action_type: SEQUENCE");
    formalParameters(sequence);
    // The only call that reports, so faulty records are reported when their own sequence is
    // written and not again for its nesting.
    const std::vector<Element> elements = timedElements(sequence, 0, true);
    // The duration is the start of the last element: times of 10, 15 and 38 give "Duration: 38
    // [seconds]". It is left out when that is 0.
    if (!elements.empty() && elements.back().time > 0) {
      char duration[64];
      std::snprintf(duration, sizeof duration, "Duration: %g [seconds]", elements.back().time);
      indentedLine(files_, duration);
    }
    // Must follow the same setting as runActions(), which writes its times as differences or as
    // times from the start.
    indentedLine(files_, mh::setting(SEQ_RUN_TYPE_REL) ? "Run_type: RELATIVE" : "Run_type: ABSOLUTE");
    // A sequence without usable elements still gets its block, but no Run_actions header with an
    // empty list below it.
    if (!elements.empty()) runActions(sequence, elements);
    std::fputs(nl_, files_.edf);
  }

  // Lists the parameters with their defaults. The lines are gathered first, since each one but the
  // last needs a continuation mark.
  void formalParameters(const char* sequence) {
    const bool aliases = mh::setting(GEN_SEQ_PAR_ALIAS) && mh::setting(USE_ALIAS_IN_PARS);
    std::vector<CommentedLine> lines;
    for (int csp : mh::recordsOf(MH_CSP, 0, sequence, 2)) {
      const char* name = mh::text(MH_CSP, csp, 1);
      if (name == nullptr) {
        error("CSP record %d parameter name not defined", csp);
        continue;
      }
      const std::string alias = identifier(mh::text(MH_CSP, csp, 3));
      const bool useAlias = aliases && !alias.empty();
      CommentedLine entry{std::string(kParamIndent) + (useAlias ? alias : name), ""};
      entry.text += formalDefault(csp);
      // With an alias on the line the comment holds the real name, and the other way round;
      // without an alias the comment stays empty.
      if (mh::setting(WRITE_PAR_COMMENT)) entry.comment = useAlias ? name : alias;
      if (!lines.empty()) lines.back().text += " \\";
      lines.push_back(entry);
    }
    // No parameter left means no header, which would otherwise end in a continuation without a
    // next line.
    if (lines.empty()) return;
    indentedLine(files_, "Action_parameters: \\");
    writeLines(files_.edf, nl_, lines, kParameterCommentColumn);
  }

  std::string formalDefault(int csp) {
    const mh::ParamColumns columns = mh::sequenceParameter(csp);
    const char* value = mh::text(MH_CSP, csp, columns.defaultValue);
    // A parameter without a default is normal, so this test comes before those that report a
    // missing value type or type code.
    if (value == nullptr) return "";
    const char type = mh::letter(MH_CSP, csp, columns.valueType);
    if (type == '\0') {
      error("CSP record %d value type not defined", csp);
      return "";
    }
    unsigned ptc = 0;
    if (!mh::unsignedValue(MH_CSP, csp, columns.ptc, ptc)) {
      error("CSP record %d param type code not defined", csp);
      return "";
    }
    return typedValue(value, type == 'R', ptc, columns, kSequenceParameterCut);
  }

  // A value with its suffix, by the value rules, or nothing for a zero date.
  std::string typedValue(const char* value, bool raw, unsigned ptc, const mh::ParamColumns& columns, const char* cutNote,
                         const std::string& unit = std::string(), bool unitGiven = false) {
    if (ptc == 9 && raw && (std::strcmp(value, "00.00.00") == 0 || std::strcmp(value, "0") == 0)) return "";
    // Radix, unit and category are read through the column set, so the same rules serve command
    // parameters (CPC) and formal parameters (CSP).
    const char radix = mh::letter(columns.table, columns.record, columns.radix);
    const std::string text = valueText(files_, value, ptc, radix, raw, false, cutNote, kParamIndent);
    if (text.empty()) return "";
    const char* ownUnit = mh::text(columns.table, columns.record, columns.unit);
    // unitGiven separates an empty unit chosen by the caller from no choice at all: only in the
    // second case is the unit column used.
    return text + valueSuffix(mh::letter(columns.table, columns.record, columns.category), raw,
                              unitGiven ? unit : (ownUnit != nullptr ? ownUnit : ""));
  }

  // Writes one line for each element, followed by the lines of its parameters, all in one list so
  // that the continuation marks run through to the end.
  void runActions(const char* sequence, const std::vector<Element>& elements) {
    std::vector<CommentedLine> lines;
    double previous = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
      const Element& element = elements[i];
      // Relative times count from the element before, the first one from 0. Elements at 10, 15 and
      // 38 are written as 10, 5 and 23, or unchanged for an absolute run type.
      const double shown = mh::setting(SEQ_RUN_TYPE_REL) ? element.time - previous : element.time;
      previous = element.time;
      char time[64];
      YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 1, time, shown);
      if (element.direct)
        MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE,
                            "A delta time of 00:00:00 was added to sequence %s - command %s (direct command). The "
                            "setting DIRECT_COMMANDS_EXTRACT is set to true.",
                            sequence, element.name.c_str());
      const bool command = element.type == 'C';
      const int table = command ? MH_CCF : MH_CSF;
      // An element missing from its table has no description and so no alias; it is written under
      // its own name.
      const int record = mh::keyRecord(table, element.name.c_str());
      const char* description = record >= 0 ? descriptionOf(table, record, false) : nullptr;
      const std::string alias = identifier(description);
      const bool useAlias = elementAliases() && !alias.empty();
      CommentedLine entry{std::string(kParamIndent) + time + "   " + (useAlias ? alias : element.name), ""};
      if (mh::setting(WRITE_SEQ_COMMENT))
        entry.comment = useAlias ? element.name : (description != nullptr ? YRKConvertToID2(description) : "");
      // Only elements shown under their own name are checked for the platform logs; one shown by
      // its alias is not logged.
      if (!useAlias) platformLog(element);
      // The last line may be the previous element or the last of its parameters; the mark belongs
      // on whichever it is.
      if (!lines.empty()) lines.back().text += " \\";
      lines.push_back(entry);
      // Must come directly after the element's line is added, as the first parameter opens its
      // bracket on the last line of the list.
      elementParameters(sequence, element, lines);
    }
    indentedLine(files_, "Run_actions: \\");
    writeLines(files_.edf, nl_, lines, kRunCommentColumn);
  }

  // Three settings must agree: element and parameter names in the run actions switch to aliases
  // together or not at all.
  static bool elementAliases() {
    return mh::setting(GEN_COMMAND_ALIAS) && mh::setting(GEN_CMD_PAR_ALIAS) && mh::setting(USE_ALIAS_IN_SEQS);
  }

  // Logs an element that no naming claims, either as a sequence or as a command. Nothing is
  // remembered between calls, so an element used several times gets a line for each use.
  void platformLog(const Element& element) {
    std::string owner;
    if (mh::sequenceNamed(element.name.c_str(), nullptr, owner) ||
        mh::commandNamed(element.name.c_str(), files_.experiment, owner))
      return;
    FILE* log = element.type == 'S' ? files_.platformSequences : files_.platformCommands;
    if (log != nullptr) std::fprintf(log, "%s\n", element.name.c_str());
  }

  // The parameters that the sequence gives the element.
  void elementParameters(const char* sequence, const Element& element, std::vector<CommentedLine>& lines) {
    // Only the parameters of commands can be commented out; those of a nested sequence are always
    // written as active, apart from repetitions.
    const bool command = element.type == 'C';
    const bool commentedOut = command && MHShouldCommentOutCmdParams(files_.experiment != nullptr ? files_.experiment : "",
                                                                     element.name.c_str()) != 0;
    std::vector<std::string> written;
    bool repeated = false;
    bool first = true;
    // The SDF records cover the whole sequence, so all are read for each element and the ones for
    // other elements are skipped.
    for (int sdf : mh::recordsOf(MH_SDF, 0, sequence, 3)) {
      const char* name = mh::text(MH_SDF, sdf, 2);
      unsigned number = 0;
      if (name == nullptr) {
        error("SDF record %d element name not defined", sdf);
        continue;
      }
      if (!mh::unsignedValue(MH_SDF, sdf, 1, number)) {
        error("SDF record %d entry number not defined", sdf);
        continue;
      }
      // The name alone is not enough: a command used twice in the sequence has two sets of values,
      // told apart by the entry number.
      if (!YRKCompareLabels(name, element.name.c_str()) || number != element.entry) continue;
      const char* parameter = mh::text(MH_SDF, sdf, 4);
      if (parameter == nullptr) {
        error("SDF record %d parameter name not defined", sdf);
        continue;
      }
      mh::ParamColumns columns{};
      // A parameter without a definition is still listed, under its own name; only a value of type
      // F can then be shown.
      const bool defined = definitionOf(sequence, element, parameter, columns);
      const char* description = defined ? mh::text(columns.table, columns.record, columns.description) : nullptr;
      const std::string alias = identifier(description);
      const bool useAlias = elementAliases() && !alias.empty();
      const std::string shownName = useAlias ? alias : parameter;
      const bool again = std::any_of(written.begin(), written.end(),
                                     [&](const std::string& w) { return YRKCompareLabels(w.c_str(), shownName.c_str()); });
      // The first parameter opens the bracket on the element's line, giving "NAME ( \"; later ones
      // only continue the line before. For a commented-out list no bracket is opened, since
      // nothing active would stand in it.
      lines.back().text += first ? (commentedOut ? " \\" : " ( \\") : " \\";
      first = false;
      CommentedLine entry{"", ""};
      if (again || commentedOut) {
        entry.text = "\\ # " + kElementIndent + shownName;
        // Remembered for the closing bracket below, which must not end up behind a # mark.
        repeated = repeated || again;
      } else {
        entry.text = kElementIndent + shownName;
        written.push_back(shownName);
      }
      entry.text += elementValue(sdf, defined, columns);
      if (mh::setting(WRITE_SEQ_COMMENT))
        entry.comment = useAlias ? parameter : (description != nullptr ? YRKConvertToID2(description) : "");
      lines.push_back(entry);
    }
    // Without parameters the element's line stays as it is, with no bracket to close.
    if (first) return;
    // After a repetition the last line may be a commented one, which would swallow the bracket, so
    // it gets a line of its own. In a commented-out list no repetition is ever noted, and the
    // bracket vanishes in the last comment as it should, none having been opened.
    if (repeated)
      lines.push_back(CommentedLine{kElementIndent + ")", ""});
    else
      lines.back().text += ")";
  }

  // The definition of an element's parameter: the command parameter (CPC) of
  // a command element, the formal parameter (CSP) of a nested sequence.
  bool definitionOf(const char* sequence, const Element& element, const char* parameter, mh::ParamColumns& columns) {
    if (element.type == 'C') {
      // A command parameter is found in the CPC table by its name alone.
      const int cpc = mh::keyRecord(MH_CPC, parameter);
      if (cpc < 0) {
        MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Can not find parameter %s in CPC table", parameter);
        return false;
      }
      columns = mh::commandParameter(cpc);
      return true;
    }
    // A formal parameter is looked up only among the records of the nested sequence, as its
    // definition belongs to that sequence.
    for (int csp : mh::recordsOf(MH_CSP, 0, element.name.c_str(), -1)) {
      const char* name = mh::text(MH_CSP, csp, 1);
      if (name != nullptr && YRKCompareLabels(name, parameter)) {
        columns = mh::sequenceParameter(csp);
        return true;
      }
    }
    MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Sequence %s parameter %s not found in CSP",
                         element.name.c_str(), parameter);
    (void)sequence;
    return false;
  }

  // Returns the text behind the parameter name, or nothing when there is no value to show. The
  // line with the name is written in either case.
  std::string elementValue(int sdf, bool defined, const mh::ParamColumns& columns) {
    const char type = mh::letter(MH_SDF, sdf, 6);
    const char* value = mh::text(MH_SDF, sdf, 7);
    if (type == '\0') {
      error("SDF record %d value type not defined", sdf);
      return "";
    }
    // These types are reported and give no value, even when the record holds one.
    if (type == 'P' || type == 'S' || type == 'D') {
      MHReportErrorInt(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "SDF record %d value type invalid for value", sdf + 1);
      return "";
    }
    if (value == nullptr) return "";
    // Type F is written as it stands, without unit or conversion: the value X1 gives " = X1". It
    // needs no definition, so it comes before the test for one.
    if (type == 'F') return std::string(" = ") + value;
    // Quiet, because definitionOf() has already reported the missing definition.
    if (!defined) return "";
    unsigned ptc = 0;
    if (!mh::unsignedValue(columns.table, columns.record, columns.ptc, ptc)) {
      MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s record %d param type code not defined", columns.name(),
                          columns.record + 1);
      return "";
    }
    const char* unit = mh::text(columns.table, columns.record, columns.unit);
    std::string shownUnit = unit != nullptr ? unit : "";
    // The correction applies to command parameters only; formal parameters of nested sequences
    // keep the unit of their record.
    if (columns.table == MH_CPC && mh::setting(CORRECT_CPC_UNITS)) shownUnit = MHCorrectCmdParUnit(unit, columns.record);
    // The unit is passed as given even when empty, so that typedValue() does not fall back to the
    // uncorrected one in the table.
    return typedValue(value, type == 'R', ptc, columns, kRunParameterCut, shownUnit, true);
  }

  Files& files_;
  const char* nl_;
};

}  // namespace

// The formal parameters are defined ahead of the sequences that list them; this order is the order
// in the EDF.
void MHGenerateSequences(Files& files) {
  SequenceSections sections(files);
  sections.parameters();
  sections.sequences();
}

}  // namespace mh_edf
