#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBRecords.h"

// What the EDF generator's sections share: the open files of a generation,
// the value rules, and the definition block of a parameter.

namespace mh_edf {

const char* const kIndent = "   ";
const char* const kParamIndent = "      ";
const char* const kContext = "When generating EDF data from MDB tables";

struct Files {
  FILE* edf = nullptr;
  FILE* discarded = nullptr;
  FILE* platformSequences = nullptr;
  FILE* platformCommands = nullptr;
  const char* nl = "\n";
  const char* experiment = nullptr;  // the experiment generated for; null: all
  bool cutReported = false;          // a long value was cut and said so
};

void discard(Files& files, const char* kind, const char* name, const std::string& reason);
// "# <label>: <owner>" and an empty line when the owner changes (owned items
// kept without owner write none); `written` and `last` keep the section's state.
void experimentLine(Files& files, const char* label, const std::string& owner, bool& written, std::string& last);
// One line of an action block.
void indentedLine(Files& files, const std::string& text);
// A section title: "#", "# <title>", "#" and an empty line.
void title(FILE* file, const char* nl, const char* text);

// The radix prefix of a raw value of a BOOL, ENUM or UINT parameter.
std::string radixPrefix(unsigned ptc, char radix);
// " = <value>" by the value rules; long values are cut to 39 characters
// (reported once per generation with `cutNote`) unless `neverCut`. A raw
// OCTET value may continue on further lines under `indent`.
std::string valueText(Files& files, const char* value, unsigned ptc, char radix, bool raw, bool neverCut,
                      const char* cutNote, const char* indent);
// " [RAW]", " [<unit>]" or " [ENG]" after a value of a calibrated parameter,
// " [<unit>]" after others.
std::string valueSuffix(char category, bool raw, const std::string& unit);
std::string quotedUnit(const std::string& unit);

// The definition block of a parameter (its name, types, unit, ranges and
// status texts); `sequence` names the sequence of a formal parameter, null
// for a command parameter, whose default value comes from `defaultLine`.
// False when the block was left out; `owner` gets the discarded-log line of
// an overlap of ranges ("Seq" or "Cmd").
bool writeParameterBlock(Files& files, const mh::ParamColumns& columns, const char* name, const char* sequence,
                         const char* ownerKind, const char* ownerName);

// Whether the generation writes a database sequence or command, for which
// experiment (empty: kept without owner), and why not. A `silent` refusal
// leaves no discarded-log line.
struct Ownership {
  bool owned = false;
  bool silent = false;
  std::string owner;
  std::string reason;
};
Ownership sequenceOwnership(const char* sequence, int csfRecord, const char* experiment);
// The parameter section (`forParameters`) leaves out silently what the
// command section logs, and also the excluded actions of the experiment.
Ownership commandOwnership(const char* command, int ccfRecord, const char* experiment, bool forParameters);

void MHGenerateSequences(Files& files);
void MHGenerateCommands(Files& files);

// Lines with their comments, each comment padded to the comment column.
struct CommentedLine {
  std::string text;
  std::string comment;
};
void writeLines(FILE* file, const char* nl, const std::vector<CommentedLine>& lines, size_t width);
// An Error about a record of a table, numbered from 1 (`record` counts from 0).
void error(const char* format, int record);
// Whether the parameters of a command are written commented out: its group
// repeaters are not expanded for the experiment.
int MHShouldCommentOutCmdParams(const char* experiment, const char* command);

}  // namespace mh_edf
