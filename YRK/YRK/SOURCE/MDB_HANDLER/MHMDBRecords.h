#pragma once

#include <string>
#include <vector>

// Typed access to the fields of the loaded MDB tables for the rules that read
// them, and the ownership rules that decide which experiment a database
// sequence or command belongs to.

namespace mh {

// The text of a text field; null when the field is empty.
const char* text(int table, int record, int field);
// The letter of an enumeration field; '\0' when the field is empty.
char letter(int table, int record, int field);
bool unsignedValue(int table, int record, int field, unsigned& value);
bool timeValue(int table, int record, int field, double& value);
// A reference column (an unsigned number or a number text, as the interface
// version stores it) read as an integer; false when empty.
bool referenceNumber(int table, int record, int field, int& number);
// The first record of `target` whose key equals the reference column; -1 when
// none or the column is empty (both columns have one field type).
int referencedRecord(int target, int table, int record, int field);
// The records whose field equals `value`, ordered by `sortField` (-1: table order).
std::vector<int> recordsOf(int table, int field, const void* value, int sortField);
int keyRecord(int table, const char* value);

// A plannable flag A or S (sequences and commands planned by the science centre).
bool plannableBySOC(int table, int record, int field);
bool setting(int index);

// Sequence or command naming: true when the name matches one of `experiment`
// (any when null); the owner is written out.
bool sequenceNamed(const char* name, const char* experiment, std::string& owner);
bool commandNamed(const char* name, const char* experiment, std::string& owner);
bool sequenceNamingDefined(const char* experiment);
bool commandNamingDefined(const char* experiment);
bool excluded(const char* experiment, const char* action);

// The EDF generator's own forms of the nesting and command-in-sequence rules.
int generatorNestedSequence(const char* sequence, const char* experiment, int depth);
int generatorCmdSeqNaming(const char* command, const char* experiment, std::string& owner);

// Where a parameter is defined: a formal parameter of a sequence (CSP) or a
// command parameter (CPC), with the columns each keeps its data in.
struct ParamColumns {
  int table;
  int record;
  int ptc, pfc, radix, category, range, curve, textCalibration, unit, description, valueType, defaultValue;
  const char* name() const;
};
ParamColumns sequenceParameter(int record);
ParamColumns commandParameter(int record);

}  // namespace mh

int MHCheckSeqCmdNaming(const char* sequence, const char* experiment, std::string& owner);
int MHCheckCmdSeqNaming(const char* command, const char* experiment, std::string& owner);
int MHIsDirectCmdSequence(const char* sequence);
// The unit of the CPC record `record` (`unit`, may be null) replaced by the
// unit of the sequence parameters that feed it, when they all agree and the
// CPC unit is not a mere rescaling of theirs.
std::string MHCorrectCmdParUnit(const char* unit, int record);
int MHCheckIfNestedSequence(const char* sequence, const char* experiment, int depth);
