// The command sections of the EDF generation: the definitions of the command
// parameters, and the commands as actions of type COMMAND or OBCP.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFText.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace mh_edf {
namespace {

// Handed to writeLines as the column for the comments behind the parameter lines.
const size_t kCommentColumn = 31;
const double kNoDuration = 0.0001;

// Writes the two command sections to files_.edf. It keeps a reference to the Files, which must
// outlive it and have its EDF stream open before either method runs.
class CommandSections {
 public:
  explicit CommandSections(Files& files) : files_(files), nl_(files.nl) {}

  // Goes through the command elements (CDF) and writes a definition block for each parameter that
  // an owned command uses. Only the previous parameter name is remembered, so the check for
  // duplicates relies on recordsOf delivering equal names next to each other.
  void parameters() {
    title(files_.edf, nl_, "Command parameter definitions");
    std::string lastParameter;
    bool lineWritten = false;
    std::string lastOwner;
    for (int cdf : mh::recordsOf(MH_CDF, 0, nullptr, 6)) {
      const char type = mh::letter(MH_CDF, cdf, 1);
      if (type == '\0') {
        error("CDF record %d element type not defined", cdf);
        continue;
      }
      // A missing type is an error, but a type other than F and E is passed over without a
      // message. parameterList() makes the same choice, so definitions and action parameters cover
      // the same kinds of element.
      if (type != 'F' && type != 'E') continue;
      const char* command = mh::text(MH_CDF, cdf, 0);
      if (command == nullptr) {
        error("CDF record %d command name not defined", cdf);
        continue;
      }
      const int ccf = mh::keyRecord(MH_CCF, command);
      if (ccf < 0) {
        error("Can not find command %d in CCF table", cdf);
        continue;
      }
      // A refusal is not logged here: commands() judges the commands again and logs those it
      // refuses.
      const Ownership ownership = commandOwnership(command, ccf, files_.experiment, true);
      if (!ownership.owned) continue;
      experimentLine(files_, "Command parameter experiment", ownership.owner, lineWritten, lastOwner);
      const char* parameter = mh::text(MH_CDF, cdf, 6);
      if (parameter == nullptr) {
        error("CDF record %d parameter name not defined", cdf);
        continue;
      }
      // This comes after the ownership test, so a command that is not owned does not use up the
      // name. With P1 of command A, P1 of command B and then P2, all owned, P1 is written for A,
      // skipped for B, and P2 follows. The name is remembered before the CPC lookup, so a run of
      // equal names reports a missing parameter once.
      if (lastParameter == parameter) continue;
      lastParameter = parameter;
      const int cpc = mh::keyRecord(MH_CPC, parameter);
      if (cpc < 0) {
        MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Can not find parameter %s in CPC table", parameter);
        continue;
      }
      writeParameterBlock(files_, mh::commandParameter(cpc), parameter, nullptr, "Cmd", command);
    }
  }

  // Writes an action block for each owned command, in the record order of the CCF table, and sends
  // the others to the discarded log with the reason from commandOwnership().
  void commands() {
    title(files_.edf, nl_, "Command definitions");
    if (files_.discarded != nullptr) title(files_.discarded, nl_, "Discarded Commands");
    bool lineWritten = false;
    std::string lastOwner;
    for (int ccf = 0; ccf < MHGetNrOfRecords(MH_CCF); ++ccf) {
      const char* command = mh::text(MH_CCF, ccf, 0);
      if (command == nullptr) {
        error("Can not find command %d in CCF table", ccf);
        // The log counts records from 1, so the record with index 0 appears as command 1.
        discard(files_, "Cmd", "", "Can not find command " + std::to_string(ccf + 1) + " in CCF table");
        continue;
      }
      const Ownership ownership = commandOwnership(command, ccf, files_.experiment, false);
      if (!ownership.owned) {
        discard(files_, "Cmd", command, ownership.reason);
        continue;
      }
      experimentLine(files_, "Command experiment", ownership.owner, lineWritten, lastOwner);
      // Without an experiment line in the section an empty name is passed, and actionBlock() then
      // writes no Duration.
      actionBlock(command, ccf, lineWritten ? lastOwner : std::string(), ownership.owner);
    }
  }

 private:

  // `lineExperiment` is the experiment of the last experiment line of the
  // section (empty when none), which gives the default command duration.
  void actionBlock(const char* command, int ccf, const std::string& lineExperiment, const std::string& owner) {
    const char* longText = mh::text(MH_CCF, ccf, 2);
    const char* shortText = mh::text(MH_CCF, ccf, 1);
    // The description prefers the long text and the alias below prefers the short one; each falls
    // back to the other. With short "Heater on" and long "Switch the heater on", the action shows
    // the long text and the alias is formed from the short one.
    const char* description = longText != nullptr ? longText : shortText;
    // A description that can not stand between quotes is left out as a whole, not altered; the
    // action then has its name alone.
    if (description != nullptr && YRKCanBeQuoted(description))
      indentedLine(files_, std::string("Action: ") + command + " \"" + description + "\"");
    else
      indentedLine(files_, std::string("Action: ") + command);
    const char* aliasSource = shortText != nullptr ? shortText : longText;
    const std::string alias = aliasSource != nullptr ? YRKConvertToID(aliasSource) : "";
    if (mh::setting(GEN_COMMAND_ALIAS) && !alias.empty()) indentedLine(files_, "Action_alias: " + alias);
    indentedLine(files_, CRCheckIfOBCP(command) != 0 ? "Action_type: OBCP" : "Action_type: COMMAND");
    if (!lineExperiment.empty()) {
      const double duration = CRGetDefaultCommandsDuration(lineExperiment.c_str());
      if (std::fabs(duration) > kNoDuration) {
        char text[64];
        std::snprintf(text, sizeof text, "Duration: %g [seconds]", duration);
        indentedLine(files_, text);
      }
    }
    // The experiment asked for takes precedence over the owner. In a run for all experiments the
    // owner decides, and it may be empty for a command that no naming claims.
    const std::string experiment = files_.experiment != nullptr ? files_.experiment : owner;
    parameterList(command, MHShouldCommentOutCmdParams(experiment.c_str(), command) != 0);
    std::fputs(nl_, files_.edf);
  }

  // Collects the lines first and writes them at the end, because a line can only get its
  // continuation mark once it is known that another one follows.
  void parameterList(const char* command, bool commentedOut) {
    // Both settings must be on before an alias replaces a parameter name; a parameter whose
    // description yields no alias keeps its name even then.
    const bool aliases = mh::setting(GEN_CMD_PAR_ALIAS) && mh::setting(USE_ALIAS_IN_PARS);
    std::vector<std::string> written;
    std::vector<CommentedLine> lines;
    for (int cdf : mh::recordsOf(MH_CDF, 0, command, 4)) {
      const char type = mh::letter(MH_CDF, cdf, 1);
      if (type == '\0') {
        error("CDF record %d element type not defined", cdf);
        continue;
      }
      if (type != 'F' && type != 'E') continue;
      const char* parameter = mh::text(MH_CDF, cdf, 6);
      if (parameter == nullptr) {
        error("CDF record %d parameter name not defined", cdf);
        continue;
      }
      const int cpc = mh::keyRecord(MH_CPC, parameter);
      if (cpc < 0) {
        MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Can not find parameter %s in CPC table", parameter);
        continue;
      }
      const char* description = mh::text(MH_CPC, cpc, 1);
      const std::string alias = description != nullptr ? YRKConvertToID(description) : "";
      const bool useAlias = aliases && !alias.empty();
      const std::string name = useAlias ? alias : parameter;
      // The names compared are those shown, so two different parameters with the same alias count
      // as a repetition.
      const bool again = std::any_of(written.begin(), written.end(),
                                     [&](const std::string& w) { return YRKCompareLabels(w.c_str(), name.c_str()); });
      CommentedLine entry{"", ""};
      // A repeated parameter stays visible but goes behind a # mark, so that the action does not
      // set the same name twice. When the whole list is commented out, no name enters `written`
      // and each line gets the mark.
      if (again || commentedOut) {
        entry.text = std::string("\\ # ") + kParamIndent + name;
      } else {
        entry.text = std::string(kParamIndent) + name;
        written.push_back(name);
      }
      entry.text += elementValue(cdf, cpc, type == 'F');
      // The comment gives what the line itself does not show: the parameter name behind an alias,
      // else the description.
      if (mh::setting(WRITE_PAR_COMMENT))
        entry.comment = useAlias ? parameter : (description != nullptr ? YRKConvertToID2(description) : "");
      // The backslash goes on the previous line when a further one arrives, so the last line of
      // the list ends without one.
      if (!lines.empty()) lines.back().text += " \\";
      lines.push_back(entry);
    }
    // Without this return the header would announce a list and end in a continuation with nothing
    // after it.
    if (lines.empty()) return;
    indentedLine(files_, "Action_parameters: \\");
    writeLines(files_.edf, nl_, lines, kCommentColumn);
  }

  // The value that the command gives the parameter, with its kind and fixed mark.
  std::string elementValue(int cdf, int cpc, bool fixed) {
    const std::string fixedMark = fixed ? " [FIXED]" : "";
    const char* value = mh::text(MH_CDF, cdf, 8);
    // An element without a value is normal and not reported; a fixed one still shows its mark.
    if (value == nullptr) return fixedMark;
    unsigned ptc = 0;
    if (!mh::unsignedValue(MH_CPC, cpc, 2, ptc)) {
      error("CPC record %d param type code not defined", cpc);
      return "";
    }
    const char type = mh::letter(MH_CDF, cdf, 7);
    if (type == '\0') {
      error("CDF record %d value type not defined", cdf);
      return "";
    }
    // Types D and T give no value to print. D keeps the fixed mark, and its warning can be turned
    // off with IGNORE_DEF_CDF_VAL; T is reported whatever the setting.
    if (type == 'D' || type == 'T') {
      if (type != 'D' || !mh::setting(IGNORE_DEF_CDF_VAL))
        MHReportErrorInt(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "CDF record %d value type invalid for value", cdf + 1);
      return type == 'D' ? fixedMark : "";
    }
    const bool raw = type == 'R';
    // A raw zero under type code 9 means no value at all, so even the fixed mark is left out.
    if (ptc == 9 && raw && (std::strcmp(value, "00.00.00") == 0 || std::strcmp(value, "0") == 0)) return "";
    // Leading zeros go only for type codes 1 to 3, so "007" is passed on as "7" there; under other
    // codes the text is passed on unchanged.
    const std::string shown = ptc >= 1 && ptc <= 3 ? YRKRemoveLeadingZeros(value) : value;
    const std::string text = valueText(files_, shown.c_str(), ptc, mh::letter(MH_CPC, cpc, 5), raw, true, "", kParamIndent);
    if (text.empty()) return "";
    const char category = mh::letter(MH_CPC, cpc, 7);
    const char* ownUnit = mh::text(MH_CPC, cpc, 6);
    std::string unit = ownUnit != nullptr ? ownUnit : "";
    if (mh::setting(CORRECT_CPC_UNITS)) unit = MHCorrectCmdParUnit(ownUnit, cpc);
    // The suffix is built without its closing bracket, so that FIXED can join it below: a fixed
    // raw value of category C without a unit ends in " [RAW FIXED]".
    std::string suffix;
    // For categories C, T and P a unit shows only with a value that is not raw. Otherwise the mark
    // is ENG, except for raw values of C and T, which get RAW. Other categories show their unit,
    // raw or not, and nothing when there is none.
    if (category == 'C' || category == 'T' || category == 'P')
      suffix = " [" + (!raw && !unit.empty() ? quotedUnit(unit) : (!raw || category == 'P') ? "ENG" : "RAW");
    else if (!unit.empty())
      suffix = " [" + quotedUnit(unit);
    // With neither category mark nor unit there is no open bracket to join, so the fixed mark
    // brings its own pair.
    if (suffix.empty()) return text + fixedMark;
    return text + suffix + (fixed ? " FIXED" : "") + "]";
  }

  Files& files_;
  const char* nl_;
};

}  // namespace

// The order of the two calls is the order in the file: parameter definitions come before the
// actions that name them.
void MHGenerateCommands(Files& files) {
  CommandSections sections(files);
  sections.parameters();
  sections.commands();
}

}  // namespace mh_edf
