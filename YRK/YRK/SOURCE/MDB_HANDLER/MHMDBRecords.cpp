// Field access and the ownership rules of database sequences and commands.
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBRecords.h"

#include <algorithm>
#include <cstdlib>

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// Bounds the mutual recursion of nestedSequence and planned, which would not end if sequences call
// each other in a circle.
const int kMaxNestingDepth = 99;

// CSS columns: sequence name, entry number, element type, element name,
// execution time.
enum { CSS_SEQUENCE = 0, CSS_TYPE = 3, CSS_ELEMENT = 4, CSS_TIME = 9 };
const int kEntryNumber = 2;

int fieldType(int table, int field) { return MHTableDef[table].fieldDefs[field].fieldType; }

// The command elements of a sequence in entry-number order, with their names.
struct Element {
  int record;
  const char* name;
};

// Incomplete rows are reported and skipped, and elements other than type C are left out silently.
// The names point into the table and stay valid until the database is cleaned up. Messages give
// record + 1, so record 0 is reported as 1.
std::vector<Element> commandElements(const char* sequence) {
  std::vector<Element> elements;
  for (int record : mh::recordsOf(MH_CSS, CSS_SEQUENCE, sequence, kEntryNumber)) {
    const char type = mh::letter(MH_CSS, record, CSS_TYPE);
    const char* name = mh::text(MH_CSS, record, CSS_ELEMENT);
    if (type == '\0') {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CSS record %d element type not defined", record + 1);
    } else if (name == nullptr) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CSS record %d element name not defined", record + 1);
    } else if (type == 'C') {
      elements.push_back(Element{record, name});
    }
  }
  return elements;
}

// Declared ahead because planned and nestedSequence call each other.
int nestedSequence(const char* sequence, const char* experiment, int depth, bool generator);

// A sequence counts as planned through its own CSF flag or, failing that, through a parent that
// calls it. The flag is tested first, which spares the recursive search.
bool planned(const char* sequence, const char* experiment, int depth, bool generator) {
  const int record = mh::keyRecord(MH_CSF, sequence);
  return (record >= 0 && mh::plannableBySOC(MH_CSF, record, 7)) ||
         nestedSequence(sequence, experiment, depth, generator) != 0;
}

}  // namespace

namespace mh {

// Valid for the two text field types alone, since the stored bytes are cast without a check. Null
// means undefined.
const char* text(int table, int record, int field) {
  return static_cast<const char*>(MHGetFieldData(table, record, field));
}

// Turns the stored enum index back into its character. An undefined field or an index outside the
// enumeration gives '\0', which callers treat as not defined.
char letter(int table, int record, int field) {
  const int* index = static_cast<const int*>(MHGetFieldData(table, record, field));
  if (index == nullptr) return '\0';
  const MHEnumDef_t& enumeration = MHEnumDef[MHTableDef[table].fieldDefs[field].enumIndex];
  return *index >= 0 && *index < enumeration.nrOfValues ? static_cast<char>(enumeration.values[*index].character)
                                                         : '\0';
}

// On false the output keeps its former value; timeValue and referenceNumber behave the same way.
bool unsignedValue(int table, int record, int field, unsigned& value) {
  const unsigned* data = static_cast<const unsigned*>(MHGetFieldData(table, record, field));
  if (data == nullptr) return false;
  value = *data;
  return true;
}

bool timeValue(int table, int record, int field, double& value) {
  const double* data = static_cast<const double*>(MHGetFieldData(table, record, field));
  if (data == nullptr) return false;
  value = *data;
  return true;
}

bool referenceNumber(int table, int record, int field, int& number) {
  const void* data = MHGetFieldData(table, record, field);
  if (data == nullptr) return false;
  if (fieldType(table, field) == MH_FIELD_UNSIGNED)
    number = static_cast<int>(*static_cast<const unsigned*>(data));
  else
    number = static_cast<int>(std::strtol(static_cast<const char*>(data), nullptr, 0));
  return true;
}

// The raw value is used directly as the key of the target table, so both fields must store the
// same C type. An undefined field and a missing record both give -1.
int referencedRecord(int target, int table, int record, int field) {
  const void* data = MHGetFieldData(table, record, field);
  if (data == nullptr) return -1;
  const int* found = MHFindRecord(target, MHTableDef[target].keyField, data);
  return found != nullptr ? *found : -1;
}

// Returns copies of the record numbers. Callers can therefore run further queries on the same
// table inside their loop, as nestedSequence does when it recurses, although each new query
// replaces the table's cached one.
std::vector<int> recordsOf(int table, int field, const void* value, int sortField) {
  std::vector<int> records;
  const int count = MHGetNrOfMultiRecords(table, field, value);
  const int* sort = sortField >= 0 ? &sortField : nullptr;
  for (int n = 0; n < count; ++n) {
    const int* record = MHFindMultiRecord(table, field, value, n, sort);
    if (record != nullptr) records.push_back(*record);
  }
  // The cache may still be in the order of an earlier sorted query with the same value, so
  // ascending record order is restored here.
  if (sort == nullptr) std::sort(records.begin(), records.end());
  return records;
}

// The value is passed as text, so the table's key must be a text field. The result is -1 when
// nothing matches.
int keyRecord(int table, const char* value) {
  const int* record = MHFindRecord(table, MHTableDef[table].keyField, value);
  return record != nullptr ? *record : -1;
}

bool plannableBySOC(int table, int record, int field) {
  const char flag = letter(table, record, field);
  return flag == 'A' || flag == 'S';
}

bool setting(int index) { return CRGetYRKBooleanSetting(index) != 0; }

}  // namespace mh

namespace {

typedef int (*NamingCheck)(const char*, const char*, int*, char*);

// Whether `name` matches a naming of `experiment` (any when null), with the
// owner; `defined` tells whether such a naming exists at all.
bool named(NamingCheck check, const char* name, const char* experiment, std::string* owner, bool* defined) {
  int found = 0;
  char buffer[YRK_LABEL_SIZE] = "";
  const bool matches = check(name, experiment, &found, buffer) != 0;
  // The owner is written on a match alone, so a failed check leaves the caller's string as it was.
  if (matches && owner != nullptr) *owner = buffer;
  if (defined != nullptr) *defined = found != 0;
  return matches;
}

}  // namespace

namespace mh {

bool sequenceNamed(const char* name, const char* experiment, std::string& owner) {
  return named(CRCheckIfSequence, name, experiment, &owner, nullptr);
}

bool commandNamed(const char* name, const char* experiment, std::string& owner) {
  return named(CRCheckIfCommand, name, experiment, &owner, nullptr);
}

// The empty name serves as a probe: the match result is dropped and just the flag telling whether
// a naming exists is used. commandNamingDefined works the same way.
bool sequenceNamingDefined(const char* experiment) {
  bool defined = false;
  named(CRCheckIfSequence, "", experiment, nullptr, &defined);
  return defined;
}

bool commandNamingDefined(const char* experiment) {
  bool defined = false;
  named(CRCheckIfCommand, "", experiment, nullptr, &defined);
  return defined;
}

bool excluded(const char* experiment, const char* action) { return CRIsExcludeAction(experiment, action) != 0; }

const char* ParamColumns::name() const { return table == MH_CSP ? "CSP" : "CPC"; }
// The numbers are column positions assigned in the member order of ParamColumns, so reordering
// that struct would silently shift them here and in commandParameter.
ParamColumns sequenceParameter(int record) { return ParamColumns{MH_CSP, record, 4, 5, 7, 11, 12, 13, 14, 15, 3, 9, 10}; }
ParamColumns commandParameter(int record) { return ParamColumns{MH_CPC, record, 2, 3, 5, 7, 8, 9, 10, 6, 1, 11, 12}; }

}  // namespace mh

// The first command in entry order that has a naming and is not excluded for its owner decides.
// The owner is set only when 1 is returned.
int MHCheckSeqCmdNaming(const char* sequence, const char* experiment, std::string& owner) {
  if (!mh::setting(USE_MDB_REFERENCES)) return 0;
  for (const Element& element : commandElements(sequence)) {
    std::string named;
    if (mh::commandNamed(element.name, experiment, named) && !mh::excluded(named.c_str(), element.name)) {
      owner = named;
      return 1;
    }
  }
  return 0;
}

// One command element without an execution time is enough to return 1. A sequence without command
// elements returns 0.
int MHIsDirectCmdSequence(const char* sequence) {
  for (const Element& element : commandElements(sequence)) {
    double time = 0;
    if (!mh::timeValue(MH_CSS, element.record, CSS_TIME, time)) return 1;
  }
  return 0;
}

namespace {

// A sequence is nested when a parent that belongs to the experiment calls it.
// The generator looks for the parent's naming under the experiment itself,
// the cross-check under any experiment and then compares the owner.
int nestedSequence(const char* sequence, const char* experiment, int depth, bool generator) {
  if (!mh::setting(EXTRACT_NESTED_SEQS)) return 0;
  // Without this stop, two sequences that call each other would recurse forever; planned is called
  // with depth + 1 for each parent level.
  if (depth >= kMaxNestingDepth) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Recursion found in nested sequence %s", sequence);
    return 0;
  }
  // Searches the rows by the called element's name, so it walks from a sequence up to the
  // sequences that call it.
  for (int record : mh::recordsOf(MH_CSS_BY_FIELD4, CSS_ELEMENT, sequence, -1)) {
    const char type = mh::letter(MH_CSS_BY_FIELD4, record, CSS_TYPE);
    const char* parent = mh::text(MH_CSS_BY_FIELD4, record, CSS_SEQUENCE);
    if (type == '\0') {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CSS record %d element type not defined", record + 1);
      continue;
    }
    if (type != 'S') continue;
    if (parent == nullptr) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CSS record %d sequence name not defined", record + 1);
      continue;
    }
    if (mh::keyRecord(MH_CSF, parent) < 0) {
      MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Can not find sequence %s in CSF table", parent);
      continue;
    }
    std::string owner;
    if (mh::sequenceNamed(parent, generator ? experiment : nullptr, owner)) {
      if (mh::excluded(owner.c_str(), parent)) continue;
      // Under this setting a matching name is not enough: the parent must be planned as well,
      // which may climb to its own parents.
      if (mh::setting(ALWAYS_USE_CSF_PLAN) && !planned(parent, experiment, depth + 1, generator)) continue;
      // Matters when the parent was looked up under any experiment, because the owner found may
      // then be a different one.
      if (experiment != nullptr && !YRKCompareLabels(owner.c_str(), experiment)) continue;
      // A parent with a command that lacks an execution time does not make its child nested, so
      // the search moves on to the next caller.
      if (MHIsDirectCmdSequence(parent) == 0) return 1;
      continue;
    }
    // The parent's name matched no naming, but it may still belong to the experiment through one
    // of the commands it contains.
    if (MHCheckSeqCmdNaming(parent, experiment, owner) != 0) {
      if (experiment != nullptr) owner = experiment;
      if (mh::excluded(owner.c_str(), parent)) continue;
      // With the setting off, belonging through a command suffices. With it on, control falls
      // through to the plan test at the end of the loop.
      if (!mh::setting(ALWAYS_USE_CSF_PLAN)) {
        if (MHIsDirectCmdSequence(parent) == 0) return 1;
        continue;
      }
    } else if (mh::sequenceNamingDefined(experiment) || mh::excluded(experiment, parent)) {
      // An experiment that has a sequence naming claims parents through it, so a parent that
      // failed that test is skipped. For an experiment without one, the plan test below decides.
      continue;
    }
    if (planned(parent, experiment, depth + 1, generator) && MHIsDirectCmdSequence(parent) == 0) return 1;
  }
  return 0;
}

// The generator tests a parent sequence's plannability with its own nesting
// rule (`generator`); the cross-check with its own.
int commandInOwnedSequence(const char* command, const char* experiment, std::string& owner, bool generator) {
  if (!mh::setting(USE_MDB_REFERENCES)) return 0;
  for (int record : mh::recordsOf(MH_CSS_BY_FIELD4, CSS_ELEMENT, command, -1)) {
    // The name may also occur as an element of another type, and such rows do not refer to the
    // command.
    if (mh::letter(MH_CSS_BY_FIELD4, record, CSS_TYPE) != 'C') continue;
    const char* parent = mh::text(MH_CSS_BY_FIELD4, record, CSS_SEQUENCE);
    if (parent == nullptr) continue;
    std::string named;
    // The parent sequence belongs either by its own name or, if the setting allows it, through a
    // command inside it. Whichever test succeeds fills in the owner used for the exclusion check.
    const bool belongs = mh::sequenceNamed(parent, experiment, named) ||
                         (mh::setting(USE_CMD_IN_REF_SEQ) && MHCheckSeqCmdNaming(parent, experiment, named) != 0);
    if (!belongs || mh::excluded(named.c_str(), parent)) continue;
    // The climb through parent sequences starts here, hence depth 0.
    if (mh::setting(ALWAYS_USE_CSF_PLAN) && !planned(parent, experiment, 0, generator)) continue;
    owner = named;
    return 1;
  }
  return 0;
}

}  // namespace

// Applies the cross-check rule, which accepts a parent's naming under any experiment and then
// compares the owner. The depth is supplied by the caller and counts towards the recursion limit.
int MHCheckIfNestedSequence(const char* sequence, const char* experiment, int depth) {
  return nestedSequence(sequence, experiment, depth, false);
}

int MHCheckCmdSeqNaming(const char* command, const char* experiment, std::string& owner) {
  return commandInOwnedSequence(command, experiment, owner, false);
}

int mh::generatorNestedSequence(const char* sequence, const char* experiment, int depth) {
  return nestedSequence(sequence, experiment, depth, true);
}

// Differs from MHCheckCmdSeqNaming just in the nesting rule, which comes into play when
// ALWAYS_USE_CSF_PLAN is set.
int mh::generatorCmdSeqNaming(const char* command, const char* experiment, std::string& owner) {
  return commandInOwnedSequence(command, experiment, owner, true);
}

namespace {

// The units of the formal parameters that set the CPC parameter `name` in
// sequences (SDF value type F), followed to the command element they feed.
std::vector<std::string> feedingUnits(const char* name) {
  // Duplicates are kept, and the result has one entry per matching formal parameter row. The
  // caller compares the entries with each other.
  std::vector<std::string> units;
  for (int sdf : mh::recordsOf(MH_SDF_BY_FIELD4, 4, name, -1)) {
    const char type = mh::letter(MH_SDF_BY_FIELD4, sdf, 6);
    if (type == '\0') {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "SDF record %d value type not defined", sdf + 1);
      continue;
    }
    if (type != 'F') continue;
    const char* formal = mh::text(MH_SDF_BY_FIELD4, sdf, 7);
    const char* sequence = mh::text(MH_SDF_BY_FIELD4, sdf, 0);
    const char* element = mh::text(MH_SDF_BY_FIELD4, sdf, 2);
    unsigned entry = 0;
    // The tests run in this order and stop at the first gap. A null result means that all three
    // names are present and that `entry` has been filled by the last test.
    const char* missing = formal == nullptr     ? "SDF record %d value parameter not defined"
                          : sequence == nullptr ? "SDF record %d sequence name not defined"
                          : element == nullptr  ? "SDF record %d element name not defined"
                          : !mh::unsignedValue(MH_SDF_BY_FIELD4, sdf, 1, entry) ? "SDF record %d entry number not defined"
                                                                                 : nullptr;
    if (missing != nullptr) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, missing, sdf + 1);
      continue;
    }
    for (int css : mh::recordsOf(MH_CSS, CSS_SEQUENCE, sequence, -1)) {
      const char* name2 = mh::text(MH_CSS, css, CSS_ELEMENT);
      unsigned number = 0;
      if (name2 == nullptr) {
        MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CSS record %d element name not defined", css + 1);
        continue;
      }
      if (!mh::unsignedValue(MH_CSS, css, kEntryNumber, number)) {
        MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CSS record %d entry number not defined", css + 1);
        continue;
      }
      // Name and entry number together identify the element, since a sequence can hold the same
      // command at entries 10 and 20 with different parameter values.
      if (!YRKCompareLabels(name2, element) || number != entry) continue;
      const char type2 = mh::letter(MH_CSS, css, CSS_TYPE);
      if (type2 == '\0') {
        MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CSS record %d element type not defined", css + 1);
        continue;
      }
      // Other element types do not feed a command directly, so their units say nothing about the
      // command parameter.
      if (type2 != 'C') continue;
      for (int csp : mh::recordsOf(MH_CSP, 0, sequence, -1)) {
        const char* parameter = mh::text(MH_CSP, csp, 1);
        if (parameter == nullptr) {
          MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CSP record %d parameter name not defined", csp + 1);
        } else if (YRKCompareLabels(parameter, formal)) {
          const char* unit = mh::text(MH_CSP, csp, 15);
          // A formal parameter without a unit is still a feed and is kept as an empty text, so it
          // takes part in the comparison.
          units.emplace_back(unit != nullptr ? unit : "");
        }
      }
    }
  }
  return units;
}

// Two units count as the same when the conversion works and 1.0 stays 1.0. A conversion that
// yields 1000 is possible but not exact.
bool convertsExactly(const std::string& from, const std::string& to) {
  double factor = 0;
  return YRKConvertValue(from.c_str(), to.c_str(), &factor, 1.0) != 0 && factor == 1.0;
}

}  // namespace

// Keeps the parameter's own unit unless the sequences feed it in a unit that cannot be converted
// to it. In that case the fed unit is returned, provided that all such feeds agree.
std::string MHCorrectCmdParUnit(const char* unit, int record) {
  const std::string own = unit != nullptr ? unit : "";
  const char* name = mh::text(MH_CPC, record, 0);
  if (name == nullptr) {
    MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "CPC record %d parameter name not defined", record + 1);
    return own;
  }
  std::string candidate;
  bool found = false;
  for (const std::string& fed : feedingUnits(name)) {
    double factor = 0;
    if (YRKConvertValue(fed.c_str(), own.c_str(), &factor, 1.0) != 0) continue;  // a rescaling needs no correction
    if (!found) {
      candidate = fed;
      found = true;
    } else if (!convertsExactly(fed, candidate)) {
      // Two feeds that contradict each other leave no single replacement, so the own unit is kept.
      return own;
    }
  }
  // Without any feed, or with feeds that all convert to the own unit, no candidate was found and
  // the own unit stands.
  return found ? candidate : own;
}
