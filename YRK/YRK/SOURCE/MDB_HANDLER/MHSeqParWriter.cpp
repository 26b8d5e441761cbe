/*
 * Writes a description text file that defines sequence parameters which the loaded descriptions
 * use but do not define. MHWriteSeqPars opens the file and hands each wanted experiment to
 * writeExperiment, which finds the undefined parameters and lets SeqParFile print them. A
 * definition is borrowed from the command parameter to which a member call of the sequence passes
 * the parameter on. A problem with one parameter goes to the error buffer and the writing
 * continues; the buffer is emptied at the start and published at the end. The line end style is a
 * file-wide setting, to be chosen before writing.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHSequenceFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "platform/PathTexts.h"

namespace {

int seqParNewLineDOS = 0;
const char* const kContext = "When writing sequence parameters";
const char* const kIndent = "   ";

// A text in double quotes when it holds characters outside labels.
std::string quotedWhenSpecial(const char* text) {
  if (!YRKContainsSpecial(text)) return text;
  return std::string("\"") + text + "\"";
}

// A limit: the value as written (quoted when it was), then its unit in
// brackets, the only form in which the description reader takes a unit after a
// value (a bare unit would read as the next limit).
std::string paramValueText(const DRParamValue_t* value) {
  // A missing limit becomes an empty text. A value 10 with unit V gives 10 [V], and with isString
  // set the value alone is quoted: "10" [V].
  if (value == nullptr) return "";
  std::string text = value->isString != 0 ? std::string("\"") + value->text + "\"" : std::string(value->text);
  if (value->hasUnit != 0) text += std::string(" [") + value->unit + "]";
  return text;
}

// Accepts null so that the result of a failed action lookup can be passed in directly.
bool isCommand(const DRAction_s* action) {
  return action != nullptr && (action->actionType == DR_ACTION_COMMAND || action->actionType == DR_ACTION_OBCP);
}

// Blocks, sequences and global actions qualify by themselves; any other action needs at least one
// run action that resolves to a command or OBCP.
bool isSelected(const char* experiment, DRAction_s* action) {
  if (action->actionType == DR_ACTION_BLOCK || action->actionType == DR_ACTION_SEQUENCE || action->globalAction != 0)
    return true;
  for (int m = 0; m < action->nrOfRunActions; ++m)
    if (isCommand(DRGetActionAC(experiment, action->runAction[m]))) return true;
  return false;
}

// The first member call that passes the sequence parameter on by its label.
DRActionCall_t* mtlAliasCall(DRAction_s* sequence, const char* label, DRParameterCall_t** passing) {
  // The link is found through the value, not the parameter's name: if a member call sets VOLT to
  // the text P1, then P1 is passed on by VOLT, and *passing is the VOLT call. Members are searched
  // in run order, and *passing stays unset when null is returned.
  for (int m = 0; m < sequence->nrOfRunActions; ++m) {
    DRActionCall_t* member = sequence->runAction[m];
    for (int p = 0; p < member->nrOfParameters; ++p) {
      DRParameterCall_t* call = member->parameter[p];
      if (call->hasValue != 0 && call->value != nullptr && YRKCompareLabels(call->value->text, label)) {
        *passing = call;
        return member;
      }
    }
  }
  return nullptr;
}

// Borrows the stream and the line end text: it closes neither, so both must outlive the object.
class SeqParFile {
 public:
  SeqParFile(FILE* stream, const char* newLine) : file_(stream), nl_(newLine) {}

  void header() { std::fprintf(file_, "#%s# Generated sequence parameters%s#%s%s", nl_, nl_, nl_, nl_); }

  void experimentHeader(const char* experiment) {
    std::fprintf(file_, "# Sequence parameter experiment: %s%s%s", experiment, nl_, nl_);
  }

  // The command parameter's definition under the sequence parameter's label.
  void definition(const char* label, const DRParameter_s* parameter) {
    // A description that cannot stand in quotes is replaced by a comment line, and the parameter
    // is written without it, since copying it as it is would break the quoted text.
    if (parameter->description[0] == '\0') {
      std::fprintf(file_, "%sParameter: %s%s", kIndent, label, nl_);
    } else if (YRKCanBeQuoted(parameter->description)) {
      std::fprintf(file_, "%sParameter: %s \"%s\"%s", kIndent, label, parameter->description, nl_);
    } else {
      std::fprintf(file_, "%s# Description of %s left out: it holds a double quote or a line end%s", kIndent, label,
                   nl_);
      std::fprintf(file_, "%sParameter: %s%s", kIndent, label, nl_);
    }
    // Types set to NONE and absent units get no line at all.
    if (parameter->rawType != DR_RAW_NONE)
      std::fprintf(file_, "%sRaw_type: %s%s", kIndent, DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, parameter->rawType),
                   nl_);
    if (parameter->engType != DR_ENG_NONE)
      std::fprintf(file_, "%sEng_type: %s%s", kIndent, DRGetEnumerationLabel(DR_ENUM_ENG_TYPE, parameter->engType),
                   nl_);
    if (parameter->hasUnit != 0 && parameter->unit != nullptr)
      std::fprintf(file_, "%sUnit: %s%s", kIndent, quotedWhenSpecial(parameter->unit).c_str(), nl_);
    limits("Raw_limits", parameter->nrOfRawLimits, parameter->rawLimit);
    limits("Eng_limits", parameter->nrOfEngLimits, parameter->engLimit);
    for (int v = 0; v < parameter->nrOfParamValues; ++v) parameterValue(parameter->paramValue[v]);
    std::fputs(nl_, file_);
  }

 private:
  // One pair per line, the later ones lined up under the first values.
  void limits(const char* keyword, int count, const DRLimit_t* pairs) {
    // All pairs but the last end in a backslash to continue the line. The eleven blanks match a
    // ten-letter keyword plus its colon, so a keyword of another length would lose the alignment.
    // No pairs, no output.
    for (int i = 0; i < count; ++i) {
      const std::string lead = i == 0 ? std::string(kIndent) + keyword + ":" : std::string(kIndent) + "           ";
      std::fprintf(file_, "%s %s %s%s%s", lead.c_str(), paramValueText(pairs[i].minimum).c_str(),
                   paramValueText(pairs[i].maximum).c_str(), i + 1 < count ? " \\ " : "", nl_);
    }
  }

  void parameterValue(const DRParVal_t* value) {
    std::fprintf(file_, "%s   Parameter_value: ", kIndent);
    // The negative flag is tested first, so a negative value is printed in signed decimal whatever
    // its radix. Otherwise 255 in hex gives 0xff, 8 in octal gives 010, and the rest is unsigned
    // decimal.
    if (value->hasRawValue != 0) {
      if (value->negative != 0)
        std::fprintf(file_, "%d", value->rawValue);
      else if (value->radix == DR_RADIX_HEX)
        std::fprintf(file_, "0x%x", static_cast<unsigned>(value->rawValue));
      else if (value->radix == DR_RADIX_OCTAL)
        std::fprintf(file_, "0%o", static_cast<unsigned>(value->rawValue));
      else
        std::fprintf(file_, "%u", static_cast<unsigned>(value->rawValue));
    }
    if (value->hasText != 0 && value->text != nullptr)
      std::fprintf(file_, "%s%s", value->hasRawValue != 0 ? " " : "", quotedWhenSpecial(value->text).c_str());
    std::fputs(nl_, file_);
  }

  FILE* file_;
  const char* nl_;
};

// The undefined parameters of one experiment's sequences, each written once.
void writeExperiment(SeqParFile& out, DRExperiment_t* experiment) {
  const char* exp = experiment->label;
  // Labels are remembered per experiment, so two experiments may each define the same label.
  std::vector<std::string> written;
  for (int a = 0; a < experiment->nrOfActions; ++a) {
    DRAction_s* sequence = experiment->action[a];
    if (!isSelected(exp, sequence)) continue;
    for (int p = 0; p < sequence->nrOfParameters; ++p) {
      DRParameterCall_t* call = sequence->parameter[p];
      // Parameters that already have a definition are left out.
      if (DRGetParameterAC(exp, call, sequence) != nullptr) continue;
      DRParameterCall_t* passing = nullptr;
      DRActionCall_t* member = mtlAliasCall(sequence, call->label, &passing);
      if (member == nullptr) {
        MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Param %s of sequence %s has no MTL alias",
                             call->label, sequence->label);
        MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Parameter is undefined and no MTL command");
        MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "parameter alias found for EDF generation");
        continue;
      }
      DRAction_s* command = DRGetActionAC(exp, member);
      if (command == nullptr) continue;
      const DRParameter_s* definition = DRGetParameterAC(exp, passing, command);
      if (definition == nullptr) {
        MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "MTL alias param %s not defined in EDF", passing->label);
        MHReportErrorString2(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Used for defining param %s of sequence %s",
                             call->label, sequence->label);
        continue;
      }
      bool seen = false;
      // Sequences sharing a parameter label get one definition, the first that could be resolved.
      // The test comes after the lookups, so a later sequence with a missing alias is still
      // reported even if the label has been written.
      for (const std::string& label : written) seen = seen || YRKCompareLabels(label.c_str(), call->label);
      if (seen) continue;
      // The heading waits for the first definition, so an experiment with nothing to define leaves
      // no trace in the file.
      if (written.empty()) out.experimentHeader(exp);
      written.emplace_back(call->label);
      out.definition(call->label, definition);
    }
  }
}

}  // namespace

void MHSeqParSetNewLineDOS(int dos) { seqParNewLineDOS = dos; }

void MHWriteSeqPars(const char* directory, const char* fileName, const char* experiment) {
  const char* nl = MHNewLine(seqParNewLineDOS);
  // Clearing the buffer first makes the severity test at the end reflect this call alone.
  MHResetErrorBuffer();
  DRExperiment_t* only = nullptr;
  if (experiment != nullptr) {
    // A null experiment means all of them. An unknown one is refused before the file is opened, so
    // no output file is touched.
    only = DRGetExperimentL(experiment);
    if (only == nullptr) {
      MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Experiment %s not defined in EDF", experiment);
      MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, kContext);
      MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
      return;
    }
  }
  const char* name = fileName != nullptr ? fileName : "generated.edf";
  // The joined path serves the messages; the file is opened from directory and name separately.
  const std::string path = qent::platform::joinedPath(directory != nullptr ? directory : "", name);
  FILE* file = YRKFileOpen(directory != nullptr ? directory : "", name, 1);
  if (file == nullptr) {
    MHReportOpenFailure("Can not open EDF output file %s: %s", path.c_str(), kContext);
    MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
    return;
  }
  SeqParFile out(file, nl);
  out.header();
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    // The filter compares addresses, so it relies on both lookups returning the same object for an
    // experiment.
    DRExperiment_t* current = DRGetExperiment(e);
    if (only == nullptr || current == only) writeExperiment(out, current);
  }
  // Closing comes before the severity test, so that anything reported while closing is published
  // as well.
  MHCloseOutputFile(file, path.c_str(), kContext);
  if (MHGetErrorSeverity() >= YRK_SEVERITY_INFO) MHPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_FILE);
}
