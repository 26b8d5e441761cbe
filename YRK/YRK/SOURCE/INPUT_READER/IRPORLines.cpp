// The rules of every POR line: lengths, comments and embedded keyword lines,
// tabs, record kinds in the order of a request, and file references; and the
// fixed-column fields they are made of.
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORFields.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// Indexed by IRORSStatus_t, both in the loop of kindOf and in the message about a wrong order, so
// the entries must stand in the numeric order of the IR_ORS_ constants.
const char IRORSTypeLabel[13][3] = {"", "H1", "H2", "H3", "H4", "H5", "S1", "S2", "P", "R", "E", "Z", ""};

namespace {

// Counts the terminator, so a field holds at most 253 characters. The widest field read, columns 2
// to 253 of H5, needs 252.
const size_t kFieldSize = 254;
const size_t kMaxLine = 254;
// Room for the 10 columns before an R value and 767 characters of value. readR then applies its
// own limit, which also counts the line breaks it inserts.
const size_t kMaxRLine = 777;
const size_t kMaxFileReference = 100;
const size_t kMaxZLLength = 40;

// One buffer shared by all callers: the next IRPORExtractField call overwrites the field.
// IRPORField copies it into a string, which is why several fields can be held at once.
char fieldData[kFieldSize];

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The position is the code that IRPORTimeReference returns and H2 stores, and it is later passed
// in the same place as IR_UTC. Changing the order changes the codes.
const char* const kTimeReference[5] = {"UTC", "+PD", "-PD", "+2P", "-2P"};

// "CE" and a blank at the start of a line, with something after them.
bool embedsKeywordLine(const char* line) {
  // The tests run left to right and stop at the terminator, so a line of one or two characters is
  // not read past its end.
  return upper(line[0]) == 'C' && upper(line[1]) == 'E' && isBlank(line[2]) && line[3] != '\0';
}

// The keyword line after "CE ", read as a line of a POR file.
void processEmbeddedLine(char* line, int nrOfLines, int* lineNumbers) {
  // One zero offset per physical line, and at least one, so that data() points to an element even
  // when the count is zero.
  std::vector<int> offsets(static_cast<size_t>(nrOfLines > 0 ? nrOfLines : 1), 0);
  IRComponentList_t components{0, nullptr};
  IRSyntaxData_t syntax{};
  IRSyntaxAnalyserProcessLine(line + 3, &components, &syntax, nrOfLines, lineNumbers, offsets.data(), 0, 0, 1);
}

// A CE line: refused before the headers and inside a request; between
// requests it completes the open one first. False when that completion fails.
bool embeddedKeywordLine(char* line, IRFileLevelInfo_t* level, int nrOfLines, int* lineNumbers) {
  const int state = level != nullptr ? level->orsStatus : IR_ORS_NONE;
  if (state == IR_ORS_NONE) {
    IR_ERROR("CE <itl keyword> not allowed here");
    IR_NOTE("POR header must be defined first");
    return true;
  }
  // In state P the headers are in and the request may be complete, so it is closed before the
  // keyword line is read. Success moves the level to H1, but the local state still says P, which
  // the next test accepts.
  if (state == IR_ORS_P && IRCheckORSCompleted(level) == 0) return false;
  if (state == IR_ORS_P || state == IR_ORS_H1 || state == IR_ORS_SKIP) {
    processEmbeddedLine(line, nrOfLines, lineNumbers);
  } else {
    // Reported, yet the result stays true: false would make the caller abandon the request that is
    // open.
    IR_ERROR("CE <itl keyword> not allowed within ORS");
    IR_NOTE("ORS must be completed first");
  }
  return true;
}

// A Z line between requests names a source file (ZL); false when refused.
bool fileReference(const char* line) {
  const size_t length = std::strlen(line);
  if (length > kMaxFileReference) {
    IR_ERROR("Source file length too long in Z");
    return true;
  }
  const char identifier = upper(line[1]);
  // Profile points belong to a request, where readZ takes them; between requests these lines have
  // no effect.
  if (identifier == 'D' || identifier == 'P') return true;
  if (identifier == 'L') {
    if (!IRPORSpare(line, 2)) return false;
    const std::string reference = IRPORField(line, 3, 39);
    if (reference.empty()) {
      IR_ERROR("No file reference found in ZL record");
      IR_NOTE("A file reference is mandatory for ZL");
      return false;
    }
    IRAddSourceFile(reference.c_str());
    if (length <= kMaxZLLength) return true;
    IR_ERROR("ZL record length too long");
    IR_NOTE("Found length %d but maximum length %d", static_cast<int>(length), static_cast<int>(kMaxZLLength));
    return false;
  }
  if (line[1] == '\0' || isBlank(line[1])) {
    IR_ERROR("Z record identifier not defined");
    IR_NOTE("Record identifier L, D or P expected");
    return false;
  }
  IR_ERROR("Invalid identifier %c in Z record", line[1]);
  IR_NOTE("A file reference shall start with ZL");
  return false;
}

IRORSStatus_t kindOf(const char* line) {
  const char first = upper(line[0]);
  if (first == 'P') return IR_ORS_P;
  if (first == 'R') return IR_ORS_R;
  if (first == 'E') return IR_ORS_E;
  if (first == 'Z') return IR_ORS_Z;
  // H and S kinds need both characters, so "H6" or a lone "H" matches no label. P, R, E and Z were
  // settled above by the first letter alone.
  const char two[3] = {first, upper(line[1]), '\0'};
  for (int k = IR_ORS_H1; k <= IR_ORS_S2; ++k)
    if (std::strcmp(two, IRORSTypeLabel[k]) == 0) return k;
  return IR_ORS_NONE;
}

}  // namespace

// Columns count from 0 and both ends are included. Spaces on either side are dropped: columns 2 to
// 9 of "H1ABC     S" give "ABC".
const char* IRPORExtractField(const char* line, int first, int last) {
  fieldData[0] = '\0';
  const int length = static_cast<int>(std::strlen(line));
  // A line that ends before the field gives an empty field, so records need no trailing blanks.
  if (first < 0 || first >= length) return fieldData;
  int end = last < length - 1 ? last : length - 1;
  int start = first;
  while (start <= end && line[start] == ' ') ++start;
  while (end >= start && line[end] == ' ') --end;
  // In a blank field start has run to end + 1, which makes the count 0.
  size_t count = end >= start ? static_cast<size_t>(end - start + 1) : 0;
  if (count > kFieldSize - 1) count = kFieldSize - 1;
  std::memcpy(fieldData, line + start, count);
  fieldData[count] = '\0';
  return fieldData;
}

std::string IRPORField(const char* line, int first, int last) { return IRPORExtractField(line, first, last); }

bool IRPORPresent(const std::string& field, const char* missing) {
  if (!field.empty()) return true;
  IR_ERROR("%s", missing);
  return false;
}

// A column beyond the end of the line counts as blank, in keeping with the empty fields of a short
// line.
bool IRPORSpare(const char* line, int position) {
  if (position >= static_cast<int>(std::strlen(line)) || line[position] == ' ') return true;
  IR_ERROR("Invalid spare column %d in POR", position);
  IR_NOTE("Expected whitespace but found %c", line[position]);
  return false;
}

bool IRPORSpareField(const char* line, int first, int last) {
  const std::string field = IRPORField(line, first, last);
  if (field.empty()) return true;
  IR_ERROR("Invalid spare field (columns %d-%d) in POR", first, last);
  IR_NOTE("Expected whitespaces but found %s", field.c_str());
  return false;
}

bool IRPORLengthFits(const char* line, int maximum, const char* message) {
  const int length = static_cast<int>(std::strlen(line));
  if (length <= maximum) return true;
  IR_ERROR("%s", message);
  IR_NOTE("Found length %d but maximum length %d", length, maximum);
  return false;
}

// `invalid` is a format with one %s for the text, while `wrongKind` is printed as it stands. The
// value may already be written when the format or kind is refused, so use it only after true.
bool IRPORReadTime(const char* text, bool absolute, const char* invalid, const char* wrongKind, double* value) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  if (!YRKCheckIfDateTime(text, &type, &format, value)) {
    IR_ERROR(invalid, text);
    return false;
  }
  if (format == YRK_TIME_FORMAT_ITL) {
    IR_ERROR(invalid, text);
    IR_NOTE("ITL time format not allowed in POR");
    return false;
  }
  // Both sides are truth values: with `absolute` false, a time of any type but the absolute one
  // passes.
  if ((type == YRK_ABSOLUTE_TIME) == absolute) return true;
  IR_ERROR(invalid, text);
  IR_NOTE("%s", wrongKind);
  return false;
}

int IRPORTimeReference(const char* text) {
  for (int r = 0; r < 5; ++r)
    if (YRKCompareLabels(text, kTimeReference[r])) return r;
  return -1;
}

void IRPORTimeReferenceNote() {
  IR_NOTE("Time reference must be %s, %s, %s, %s or %s", kTimeReference[0], kTimeReference[1], kTimeReference[2],
          kTimeReference[3], kTimeReference[4]);
}

bool IRPOREventCount(const char* text, const char* invalid, int* count) {
  if (!YRKCheckIfInt(text, count)) {
    IR_ERROR(invalid, text);
    return false;
  }
  if (*count >= 1) return true;
  IR_ERROR(invalid, text);
  IR_NOTE("Event count must be greater than 0");
  return false;
}

// Returns 0 for a refused line, on which the caller abandons the request, and 1 otherwise; *isData
// then tells whether the line is still to be read as a record. Which kinds are accepted depends on
// level->orsStatus.
int IRPORAnalyseLine(char* line, IRFileLevelInfo_t* level, YRKBool_t* isData, IRORSStatus_t* kind, int nrOfLines,
                     int* lineNumbers, int*) {
  *isData = 0;
  *kind = IR_ORS_NONE;
  const size_t length = std::strlen(line);
  if (length == 0) return 1;
  // An R line may be joined from continued lines and so may contain '\n'; in other lines a line
  // break is refused.
  if (upper(line[0]) == 'R') {
    if (length > kMaxRLine) {
      IR_ERROR("POR total R-record line too long");
      return 0;
    }
  } else if (length > kMaxLine) {
    IR_ERROR("POR input line too long");
    return 0;
  } else if (std::strchr(line, '\n') != nullptr) {
    IR_ERROR("Continued line only allowed on R-records");
    return 0;
  }
  // Comments are settled before the tab test, so they may contain tabs.
  if (upper(line[0]) == 'C') {
    if (!embedsKeywordLine(line)) return 1;
    return embeddedKeywordLine(line, level, nrOfLines, lineNumbers) ? 1 : 0;
  }
  if (std::strchr(line, '\t') != nullptr) {
    IR_ERROR("Tab character(s) found in input line");
    return 0;
  }
  if (std::strspn(line, " ") == length) return 1;
  const int state = level != nullptr ? level->orsStatus : IR_ORS_NONE;
  // Before the request headers may start, the line is handed on with no kind, since the record
  // rules below do not apply yet.
  if (state == IR_ORS_NONE) {
    *isData = 1;
    return 1;
  }
  // Must come before the comparison with the state, where a Z would be refused because H1 is
  // expected.
  if (state == IR_ORS_H1 && upper(line[0]) == 'Z') return fileReference(line) ? 1 : 0;
  *kind = kindOf(line);
  if (*kind == IR_ORS_NONE) {
    const std::string shown(line, length >= 2 ? 2 : 1);
    IR_ERROR("Unknown ORS record type %s", shown.c_str());
    return 0;
  }
  // After a failed request, known records are dropped silently until an H1 starts the next one.
  if (state == IR_ORS_SKIP) {
    *isData = *kind == IR_ORS_H1 ? 1 : 0;
    return 1;
  }
  // Once S2 has been read the state stays P, and P, R, E and Z may follow in any order until the
  // next H1. Before that the kind must equal the state: with S1 expected, an S2 line is refused.
  const bool afterParameters = state == IR_ORS_P && (*kind == IR_ORS_H1 || *kind == IR_ORS_R ||
                                                      *kind == IR_ORS_E || *kind == IR_ORS_Z);
  if (*kind != state && !afterParameters) {
    IR_ERROR("Invalid ORS record type %s, expected %s", IRORSTypeLabel[*kind], IRORSTypeLabel[state]);
    return 0;
  }
  *isData = 1;
  return 1;
}
