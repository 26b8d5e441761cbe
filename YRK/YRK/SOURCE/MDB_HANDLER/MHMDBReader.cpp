/*
 * Loads the table files into MHTableData, sorts the records by key field and answers lookups by
 * field value. MHMDBInitialise drives the load: a file is read line by line, a line is split at
 * tabs, and the field texts are converted to typed heap values before the table is sorted. Lookups
 * answer with nothing until MHMDBLoaded is set, which happens after a load without errors. Queries
 * on the key field bisect the sorted records, while other fields are scanned. The record numbers
 * handed out point into static or cached storage that later queries overwrite, so callers copy
 * them.
 */
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTableDefinitions.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "platform/PathTexts.h"

MHTableData_t MHTableData[MH_NR_OF_TABLES];
// Gate for the lookups through validTable. It is set once all tables have loaded without an error,
// and cleared by MHMDBCleanup.
int MHMDBLoaded = 0;

// Together with the next two variables this is the reading position that MHGetFileTraceMessage
// reports while a table file is open.
static char MHReadFileName[MH_FILE_NAME_SIZE] = "";
static int MHFileOpened = 0;
static int MHLineNumber = 0;

namespace {

// The last multi-record query of a table and its matching record numbers.
struct MultiRecordCache {
  bool defined = false;
  int field = -1;
  bool hasValue = false;
  std::string text;
  unsigned integer = 0;
  double real = 0.0;
  // Owned by the cache entry and released by resetCache. Assigning over an entry without that step
  // would leak the array.
  int* records = nullptr;
  int nrOfRecords = 0;
  // The field the record numbers are currently sorted by; -1 means they are still in ascending
  // record order, as gathered.
  int sortField = -1;
};
MultiRecordCache cache[MH_NR_OF_TABLES];
// The result slot shared by all MHFindRecord calls, whatever the table.
int recordNumber = 0;

#define MH_ALLOCATE(size) MHAllocateMemory((size), __FILE__, __LINE__)

void error(const char* format, const char* text) {
  MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_FILE, format, text);
}

void fieldNote(int field, const char* table) {
  MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "In field %d of table %s", field + 1, table);
}

void resetCache(int table) {
  MHFreeMemory(cache[table].records);
  cache[table] = MultiRecordCache();
}

// nrOfFields counts the fields that were really allocated, so a record left half built by
// addRecord is released correctly too.
void freeRecord(MHRecord_t* record) {
  for (int i = 0; i < record->nrOfFields; ++i) {
    if (record->fieldData[i] != nullptr) MHFreeMemory(record->fieldData[i]->value);
    MHFreeMemory(record->fieldData[i]);
  }
  MHFreeMemory(record->fieldData);
  MHFreeMemory(record);
}

// The cached query goes with the records, since its record numbers would otherwise refer to rows
// that no longer exist.
void resetTable(int table) {
  MHTableData_t& data = MHTableData[table];
  for (int i = 0; i < data.nrOfRecords; ++i) freeRecord(data.records[i]);
  MHFreeMemory(data.records);
  data = MHTableData_t{0, nullptr};
  resetCache(table);
}

// A record can hold fewer fields than its definition when an allocation failed, so a column past
// its end reads as absent. Negative fields must be ruled out by the caller.
const MHFieldData_t* fieldOf(const MHRecord_t* record, int field) {
  return field < record->nrOfFields ? record->fieldData[field] : nullptr;
}

bool isDefined(const MHFieldData_t* data) { return data != nullptr && data->defined != 0; }

template <typename T>
int compareNumbers(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The number a number-text field holds, read from its case-folded text so that
// texts equal without regard to case (the lookups' equality) read alike.
struct TextNumber {
  bool isNumber = false;
  int64_t value = 0;
};

TextNumber readTextNumber(const char* text) {
  std::string folded(text);
  // Setting bit 0x20 turns A-Z into a-z and leaves digits alone, as they already have it. 0X1F
  // therefore reads like 0x1f.
  for (char& c : folded) c = static_cast<char>(static_cast<unsigned char>(c) | 0x20u);
  unsigned magnitude = 0;
  int negative = 0;
  TextNumber number;
  if (YRKCheckIfUIntInt(folded.c_str(), &magnitude, &negative) == 0) return number;
  number.isNumber = true;
  // With the negative flag set, the 32 bits are read as a signed number, so 4294967295 becomes -1.
  // Without it the value is widened and stays 4294967295, which keeps the two apart in the
  // ordering.
  number.value = negative != 0 ? static_cast<int32_t>(magnitude) : static_cast<int64_t>(magnitude);
  return number;
}

// Number texts (decimal, octal with a leading zero, hexadecimal) order by
// value, before every other text; other texts, and texts of one value (8,
// 0008, 010), order as labels without regard to case. Sorting needs one
// strict order, and a lookup finds what it sorted: two texts compare equal
// exactly when they are equal labels. Comparing by value only where both sides
// are numbers and as labels otherwise is no order at all (10 < 1a < 2 < 10).
int compareNumberTexts(const char* a, const char* b) {
  const TextNumber na = readTextNumber(a);
  const TextNumber nb = readTextNumber(b);
  if (na.isNumber != nb.isNumber) return na.isNumber ? -1 : 1;
  if (na.isNumber && na.value != nb.value) return compareNumbers(na.value, nb.value);
  // Reached when neither text is a number or both hold the same value, so 8 and 010 get a fixed
  // order instead of comparing equal.
  return YRKStrCmpLabels(a, b);
}

// Order of two stored values of one field type (both defined).
int compareValues(int type, const void* a, const void* b) {
  switch (type) {
    case MH_FIELD_NUMBER_TEXT:
      return compareNumberTexts(static_cast<const char*>(a), static_cast<const char*>(b));
    case MH_FIELD_TEXT:
      return YRKStrCmpLabels(static_cast<const char*>(a), static_cast<const char*>(b));
    case MH_FIELD_UNSIGNED:
    case MH_FIELD_ENUM:
      return compareNumbers(*static_cast<const unsigned*>(a), *static_cast<const unsigned*>(b));
    case MH_FIELD_SIGNED:
      return compareNumbers(*static_cast<const int*>(a), *static_cast<const int*>(b));
    default:
      return compareNumbers(*static_cast<const double*>(a), *static_cast<const double*>(b));
  }
}

int compareFields(int table, int field, const MHRecord_t* a, const MHRecord_t* b) {
  const MHFieldData_t* fa = fieldOf(a, field);
  const MHFieldData_t* fb = fieldOf(b, field);
  // Undefined values sort after defined ones and are equal to each other. firstKeyMatch relies on
  // this placement.
  if (!isDefined(fa) || !isDefined(fb)) return isDefined(fa) == isDefined(fb) ? 0 : (isDefined(fa) ? -1 : 1);
  return compareValues(MHTableDef[table].fieldDefs[field].fieldType, fa->value, fb->value);
}

// The value must point at the same C type that the field stores. Unsigned and enum fields are
// compared through int, which is enough for equality.
bool equalValue(int type, const void* stored, const void* value) {
  switch (type) {
    case MH_FIELD_TEXT:
    case MH_FIELD_NUMBER_TEXT:
      return YRKCompareLabels(static_cast<const char*>(stored), static_cast<const char*>(value)) != 0;
    case MH_FIELD_RELATIVE_TIME:
      return *static_cast<const double*>(stored) == *static_cast<const double*>(value);
    default:
      return *static_cast<const int*>(stored) == *static_cast<const int*>(value);
  }
}

// An undefined field matches no value, so blank columns are never found by a lookup.
bool recordMatches(int table, int record, int field, const void* value) {
  const MHFieldData_t* data = fieldOf(MHTableData[table].records[record], field);
  return isDefined(data) && equalValue(MHTableDef[table].fieldDefs[field].fieldType, data->value, value);
}

// The first record whose key equals the value, by bisection; -1 when none.
int firstKeyMatch(int table, const void* value) {
  const MHTableData_t& data = MHTableData[table];
  const int key = MHTableDef[table].keyField;
  const int type = MHTableDef[table].fieldDefs[key].fieldType;
  int low = 0;
  int high = data.nrOfRecords - 1;
  int found = -1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const MHFieldData_t* field = fieldOf(data.records[middle], key);
    // An undefined key counts as greater than the value searched for, because sorting put those
    // records at the end.
    const int order = isDefined(field) ? compareValues(type, field->value, value) : 1;
    if (order == 0) {
      found = middle;
      // Keeps searching to the left after a hit, so duplicates yield their first record. With keys
      // A, B, B, C and value B, the middle 1 matches, high becomes 0, A is smaller, and the result
      // is 1.
      high = middle - 1;
    } else if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

void* storeValue(const void* source, size_t size) {
  void* copy = MH_ALLOCATE(size);
  if (copy != nullptr) std::memcpy(copy, source, size);
  return copy;
}

// Stores the number that `parse` reads from the text; else returns `problem`.
template <typename T>
const char* storeParsed(const std::string& text, YRKBool_t (*parse)(const char*, T*), const char* problem,
                        MHFieldData_t* data) {
  T value{};
  // On a parse failure the field data is left untouched. A failed allocation is not a problem
  // text: it leaves a null value, which convertField turns into an undefined field.
  if (parse(text.c_str(), &value) == 0) return problem;
  data->value = storeValue(&value, sizeof value);
  return nullptr;
}

// Converts one field text; false (after the messages) when the text is refused.
bool convertField(const MHTableDef_t& table, int field, std::string text, MHFieldData_t* data) {
  const MHFieldDef_t& definition = table.fieldDefs[field];
  // A maxLength of 0 or less means no limit. The length is taken before quotes are removed, so a
  // quoted text of 8 characters counts as 10.
  if (definition.maxLength > 0 && static_cast<int>(text.size()) > definition.maxLength) {
    error("Value %s too long", text.c_str());
    fieldNote(field, table.tableName);
    MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Found %d maximum %d characters allowed",
                        static_cast<int>(text.size()), definition.maxLength);
    return false;
  }
  // An empty or blank field is accepted and stays undefined, as addRecord initialised it.
  if (text.find_first_not_of(' ') == std::string::npos) return true;
  const char* problem = nullptr;
  switch (definition.fieldType) {
    case MH_FIELD_UNSIGNED:
      problem = storeParsed<unsigned>(text, YRKGetPORDecimal, "Invalid number value %s in record field", data);
      break;
    case MH_FIELD_SIGNED:
      problem = storeParsed<int>(text, YRKCheckIfInt, "Invalid signed number value %s in record field", data);
      break;
    case MH_FIELD_ENUM: {
      const MHEnumDef_t& enumeration = MHEnumDef[definition.enumIndex];
      // Just the first character decides, without regard to case, so "active" selects the value
      // with character A. What is stored is the index into the enumeration, not the character;
      // mh::letter translates it back.
      char first = text[0];
      if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
      int index = -1;
      for (int i = 0; i < enumeration.nrOfValues && index < 0; ++i)
        if (enumeration.values[i].character == first) index = i;
      if (index < 0)
        problem = "Invalid enum value %s in record field";
      else
        data->value = storeValue(&index, sizeof index);
      break;
    }
    case MH_FIELD_RELATIVE_TIME: {
      // Colons become dots before the time is parsed, so 00:01:30 is handed over as 00.01.30. An
      // error message shows the changed text as well.
      std::replace(text.begin(), text.end(), ':', '.');
      YRKTimeType_t type;
      YRKTimeFormat_t format;
      double value = 0;
      if (!YRKCheckIfDateTime(text.c_str(), &type, &format, &value))
        problem = "Invalid time value %s in record field";
      else if (type == YRK_ABSOLUTE_TIME)
        problem = "Invalid absolute time value %s in field";
      else
        data->value = storeValue(&value, sizeof value);
      break;
    }
    default: {
      // The size test keeps a lone quote character from being taken as both opening and closing
      // quote. A pair of quotes around nothing or blanks leaves the field undefined.
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
        if (text.find_first_not_of(' ') == std::string::npos) return true;
      }
      std::vector<char> copy(text.begin(), text.end());
      copy.push_back('\0');
      YRKCheckDoubleQuotes(copy.data());
      data->value = storeValue(copy.data(), copy.size());
      break;
    }
  }
  if (problem != nullptr) {
    error(problem, text.c_str());
    fieldNote(field, table.tableName);
    return false;
  }
  // A failed allocation ends here with a null value, and the field then counts as undefined.
  data->defined = data->value != nullptr ? 1 : 0;
  return true;
}

// Adjacent tabs produce empty fields, so columns keep their positions: "A", tab, tab, "B" gives
// three fields. A line with n tabs always gives n + 1 fields.
std::vector<std::string> splitTabs(const char* line) {
  std::vector<std::string> fields;
  const char* start = line;
  for (const char* c = line;; ++c) {
    if (*c == '\t' || *c == '\0') {
      fields.emplace_back(start, static_cast<size_t>(c - start));
      start = c + 1;
      if (*c == '\0') break;
    }
  }
  return fields;
}

// The caller must pass exactly as many texts as the table has fields; readLine checks this, and
// the loop below indexes without a further test.
void addRecord(int table, const std::vector<std::string>& fields) {
  MHTableData_t& data = MHTableData[table];
  void* grown = MHReallocateMemory(data.records, data.nrOfRecords, sizeof(MHRecord_t*), __FILE__, __LINE__);
  if (grown == nullptr) return;
  // Stored at once, because the old array may have moved, even if creating the record fails
  // afterwards.
  data.records = static_cast<MHRecord_t**>(grown);
  MHRecord_t* record = static_cast<MHRecord_t*>(MH_ALLOCATE(sizeof(MHRecord_t)));
  if (record == nullptr) return;
  const MHTableDef_t& definition = MHTableDef[table];
  record->nrOfFields = 0;
  record->fieldData =
      static_cast<MHFieldData_t**>(MH_ALLOCATE(sizeof(MHFieldData_t*) * static_cast<size_t>(definition.nrOfFields)));
  if (record->fieldData == nullptr) return MHFreeMemory(record);
  // The record enters the table before its fields are filled, so resetTable releases it if a later
  // allocation fails. Before this point it has to be freed by hand, as above.
  data.records[data.nrOfRecords++] = record;
  for (int i = 0; i < definition.nrOfFields; ++i) {
    MHFieldData_t* field = static_cast<MHFieldData_t*>(MH_ALLOCATE(sizeof(MHFieldData_t)));
    if (field == nullptr) return;
    *field = MHFieldData_t{0, nullptr};
    record->fieldData[record->nrOfFields++] = field;
    // The result can be ignored: a refused text leaves the field undefined, and the reported error
    // makes MHMDBInitialise reject the whole load.
    convertField(definition, i, fields[static_cast<size_t>(i)], field);
  }
}

void readLine(int table, char* line) {
  const MHTableDef_t& definition = MHTableDef[table];
  if (line[0] == '#') return;
  // Both CR and LF are stripped, so files with CRLF endings do not carry a CR into the last field.
  size_t length = std::strlen(line);
  while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) line[--length] = '\0';
  if (length == 0) return;
  const std::vector<std::string> fields = splitTabs(line);
  if (static_cast<int>(fields.size()) != definition.nrOfFields) {
    error("Invalid number of fields in table %s", definition.tableName);
    MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Found %u but expected %u fields",
                        static_cast<unsigned>(fields.size()), static_cast<unsigned>(definition.nrOfFields));
    return;
  }
  addRecord(table, fields);
}

// Orders by the key and breaks ties by the remaining fields in column order; fully equal records
// keep their file order. The bisection in firstKeyMatch depends on this order.
void sortTable(int table) {
  MHTableData_t& data = MHTableData[table];
  const int key = MHTableDef[table].keyField;
  const int fields = MHTableDef[table].nrOfFields;
  std::stable_sort(data.records, data.records + data.nrOfRecords, [&](const MHRecord_t* a, const MHRecord_t* b) {
    int order = compareFields(table, key, a, b);
    for (int f = 0; order == 0 && f < fields; ++f)
      if (f != key) order = compareFields(table, f, a, b);
    return order < 0;
  });
}

void loadTable(int table, const char* directory) {
  const std::string fileName = std::string(MHTableDef[table].tableName) + ".dat";
  // Emptied first, so loading again replaces the records instead of adding to them. If the file
  // cannot be opened, the table stays empty.
  resetTable(table);
  FILE* file = YRKFileOpen(directory != nullptr ? directory : "", fileName.c_str(), 0);
  if (file == nullptr) {
    const std::string path = qent::platform::joinedPath(directory != nullptr ? directory : "", fileName);
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Can not open input file %s", path.c_str());
    MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "When reading MDB tables");
    return;
  }
  YRKSafeStrCopy(MHReadFileName, sizeof MHReadFileName, fileName.c_str());
  MHFileOpened = 1;
  MHLineNumber = 0;
  YRKLine_t line;
  while (YRKReadLine(file, &line)) {
    // Comment lines and refused lines count too, which keeps the reported number equal to the line
    // in the file.
    ++MHLineNumber;
    if (YRKLineIsFull(&line)) {
      MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_FILE, "Input line too long");
      // The rest of the physical line belongs to the refused line.
      int c = 0;
      // A full buffer that already ends in a newline holds the complete line. Draining in that
      // case would swallow the following one.
      if (line.text[line.length - 1] != '\n')
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
      continue;
    }
    // Fields after a NUL byte would be lost unseen.
    if (YRKLineHoldsNul(&line)) {
      MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_FILE, "Input line holds a NUL character");
      continue;
    }
    readLine(table, line.text);
  }
  sortTable(table);
  MHFileOpened = 0;
  YRKFileClose(file);
  resetCache(table);
}

bool validTable(int table) { return MHMDBLoaded != 0 && table >= 0 && table < MH_NR_OF_TABLES; }

bool sameQuery(const MultiRecordCache& entry, int type, int field, const void* value) {
  if (!entry.defined) return false;
  // A null value selects all records whatever the field, so two such queries match even when their
  // fields differ.
  if (value == nullptr || !entry.hasValue) return value == nullptr && !entry.hasValue;
  if (entry.field != field) return false;
  switch (type) {
    case MH_FIELD_TEXT:
    case MH_FIELD_NUMBER_TEXT:
      return YRKCompareLabels(entry.text.c_str(), static_cast<const char*>(value)) != 0;
    case MH_FIELD_RELATIVE_TIME:
      return entry.real == *static_cast<const double*>(value);
    default:
      return entry.integer == *static_cast<const unsigned*>(value);
  }
}

bool appendCached(MultiRecordCache& entry, int record) {
  void* grown = MHReallocateMemory(entry.records, entry.nrOfRecords, sizeof(int), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  entry.records = static_cast<int*>(grown);
  entry.records[entry.nrOfRecords++] = record;
  return true;
}

}  // namespace

YRKBool_t MHMDBInitialise(const char* directory) {
  MHMDBCleanup();
  // The severity test below judges whatever the buffer holds, so messages from before this load
  // must be gone.
  MHResetErrorBuffer();
  MHBuildEffectiveDefinitions();
  // Loading continues after a faulty table, so one run reports the problems of all tables.
  for (int table = 0; table < MH_NR_OF_TABLES; ++table) loadTable(table, directory);
  if (MHGetErrorSeverity() >= YRK_SEVERITY_ERROR) {
    MHMDBCleanup();
    return 0;
  }
  MHMDBLoaded = 1;
  return 1;
}

// Pointers obtained from MHGetFieldData or MHFindMultiRecord are invalid after this call. Calling
// it again is harmless, since a reset table is empty.
void MHMDBCleanup() {
  for (int table = 0; table < MH_NR_OF_TABLES; ++table) resetTable(table);
  MHMDBLoaded = 0;
}

int MHGetNrOfRecords(int table) { return validTable(table) ? MHTableData[table].nrOfRecords : 0; }

// Returns null for an invalid position, an undefined field or an unloaded database. The pointer
// belongs to the table, and the caller casts it according to the field's type.
const void* MHGetFieldData(int table, int record, int field) {
  if (!validTable(table) || record < 0 || record >= MHTableData[table].nrOfRecords || field < 0) return nullptr;
  const MHFieldData_t* data = fieldOf(MHTableData[table].records[record], field);
  return isDefined(data) ? data->value : nullptr;
}

// The value must have the field's stored type. For duplicates the lowest record number is found,
// and the result must be copied before the next call, which reuses the same slot.
const int* MHFindRecord(int table, int field, const void* value) {
  if (!validTable(table) || value == nullptr || field < 0 || field >= MHTableDef[table].nrOfFields) return nullptr;
  int start = 0;
  if (field == MHTableDef[table].keyField) {
    start = firstKeyMatch(table, value);
    if (start < 0) return nullptr;
  }
  for (int i = start; i < MHTableData[table].nrOfRecords; ++i) {
    if (recordMatches(table, i, field, value)) {
      recordNumber = i;
      return &recordNumber;
    }
  }
  return nullptr;
}

int MHGetNrOfMultiRecords(int table, int field, const void* value) {
  if (!validTable(table) || field < 0 || field >= MHTableDef[table].nrOfFields) return 0;
  const int type = MHTableDef[table].fieldDefs[field].fieldType;
  MultiRecordCache& entry = cache[table];
  if (sameQuery(entry, type, field, value)) return entry.nrOfRecords;
  // This assigns to the same array element, so the reference `entry` remains valid and now sees an
  // empty entry.
  resetCache(table);
  const int count = MHTableData[table].nrOfRecords;
  int start = 0;
  if (value != nullptr && field == MHTableDef[table].keyField) {
    start = firstKeyMatch(table, value);
    // Starting at the end makes the loop do nothing, and the empty result is still cached for
    // repeated queries.
    if (start < 0) start = count;
  }
  for (int i = start; i < count; ++i) {
    const bool matches = value == nullptr || recordMatches(table, i, field, value);
    if (matches && !appendCached(entry, i)) break;
    // Equal keys lie next to each other in the sorted table, so the first mismatch after the start
    // ends the run.
    if (!matches && value != nullptr && field == MHTableDef[table].keyField) break;
  }
  entry.defined = true;
  entry.field = field;
  entry.hasValue = value != nullptr;
  if (value != nullptr) {
    // The text is copied, so the cached query does not depend on the caller's buffer.
    if (type == MH_FIELD_TEXT || type == MH_FIELD_NUMBER_TEXT)
      entry.text = static_cast<const char*>(value);
    else if (type == MH_FIELD_RELATIVE_TIME)
      entry.real = *static_cast<const double*>(value);
    else
      entry.integer = *static_cast<const unsigned*>(value);
  }
  return entry.nrOfRecords;
}

// n counts from 0. Walking through n = 0, 1, 2 with the same arguments gathers and sorts once,
// then reads from the cache. Without a sort field the order is whatever an earlier call for this
// query left behind.
const int* MHFindMultiRecord(int table, int field, const void* value, int n, const int* sortField) {
  const int count = MHGetNrOfMultiRecords(table, field, value);
  if (n < 0 || n >= count) return nullptr;
  MultiRecordCache& entry = cache[table];
  if (sortField != nullptr && *sortField != entry.sortField && *sortField >= 0 &&
      *sortField < MHTableDef[table].nrOfFields) {
    const int by = *sortField;
    std::sort(entry.records, entry.records + entry.nrOfRecords, [&](int a, int b) {
      const int order = compareFields(table, by, MHTableData[table].records[a], MHTableData[table].records[b]);
      // Ties fall back to the record number, which makes the result repeatable although std::sort
      // is not stable.
      return order != 0 ? order < 0 : a < b;
    });
    entry.sortField = by;
  }
  return &entry.records[n];
}

// The buffer must have room for MH_TRACE_MESSAGE_SIZE characters.
void MHGetFileTraceMessage(char* text) {
  if (MHFileOpened != 0) {
    std::snprintf(text, MH_TRACE_MESSAGE_SIZE, "In file %s at line %d", MHReadFileName, MHLineNumber);
  } else {
    std::strcpy(text, "At top level file");
  }
}

#undef MH_ALLOCATE
