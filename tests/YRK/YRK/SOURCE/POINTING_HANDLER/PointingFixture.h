#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/YRK/SOURCE/INPUT_READER/InputReaderFixture.h"
#include "tests/YRK/support/ErrorText.h"

namespace ph_test {

// Syntax items as the tokeniser makes them, built one by one: a statement
// keyword with its parameter items, or the items of a block line. Each call
// that adds an item makes it the current one; the others qualify it.
class Line {
 public:
  // A line whose first item is `text`; with `keyword` the following items
  // added by param() count as its parameters.
  explicit Line(const std::string& text, int lineNumber = 0) { add(text, true, lineNumber); }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  ~Line() {
    for (IRSyntaxItem_t* item : items_) {
      std::free(item->longValue);
      delete item;
    }
  }

  // A parameter item of the keyword: "name = value".
  Line& param(const std::string& name, const std::string& value, int lineNumber = 0) {
    add(name, true, lineNumber);
    ++items_[0]->nrOfParameters;
    return this->value(value);
  }
  Line& param(const std::string& name) {
    add(name, true, 0);
    ++items_[0]->nrOfParameters;
    return *this;
  }
  // A further item of the line (a label, or a quoted string).
  Line& item(const std::string& text, bool label = true) {
    add(text, label, 0);
    return *this;
  }
  Line& value(const std::string& text, bool label = true) {
    IRSyntaxItem_t* item = items_.back();
    item->hasValue = 1;
    item->valueIsLabel = label ? 1 : 0;
    if (!label && text.size() >= IR_LABEL_SIZE - 1) {
      item->valueIsLong = 1;
      item->longValue = strdup(text.c_str());
    } else {
      std::snprintf(item->value, sizeof item->value, "%s", text.c_str());
    }
    return *this;
  }
  Line& unit(const std::string& text) {
    items_.back()->hasUnit = 1;
    std::snprintf(items_.back()->unit, sizeof items_.back()->unit, "%s", text.c_str());
    return *this;
  }
  Line& fixed() {
    items_.back()->isFixed = 1;
    return *this;
  }
  Line& raw() {
    items_.back()->rawEng = IR_RAW;
    return *this;
  }
  Line& quoted() {
    items_.back()->isLabel = 0;
    return *this;
  }
  Line& at(int lineNumber) {
    items_.back()->lineNumber = lineNumber;
    return *this;
  }
  int count() const { return static_cast<int>(items_.size()); }
  Line& parameters(int count) {
    items_.back()->nrOfParameters = count;
    return *this;
  }

  IRSyntaxItem_t** items() { return items_.data(); }
  IRSyntaxData_t* data() {
    data_.nrOfItems = static_cast<int>(items_.size());
    data_.items = items_.data();
    return &data_;
  }

 private:
  void add(const std::string& text, bool label, int lineNumber) {
    IRSyntaxItem_t* item = new IRSyntaxItem_t();
    item->isLabel = label ? 1 : 0;
    std::snprintf(item->text, sizeof item->text, "%s", text.c_str());
    item->lineNumber = lineNumber;
    items_.push_back(item);
  }

  std::vector<IRSyntaxItem_t*> items_;
  IRSyntaxData_t data_{};
};

// The line of a statement's keyword; its i-th parameter is on the line after
// it by i, as if each stood on a continued line of its own.
const int kStatementLine = 20;

// A statement written "KEYWORD NAME=VALUE NAME=VALUE[unit] NAME=\"text\" NAME",
// with "FIXED" or "RAW" after an item qualifying it.
inline std::unique_ptr<Line> statement(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(' ', start);
    const size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start) words.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  std::unique_ptr<Line> line(new Line(words[0], kStatementLine));
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "FIXED") {
      line->fixed();
      continue;
    }
    if (word == "RAW") {
      line->raw();
      continue;
    }
    const size_t equals = word.find('=');
    const int lineNumber = kStatementLine + line->count();
    if (equals == std::string::npos) {
      line->param(word).at(lineNumber);
      continue;
    }
    std::string value = word.substr(equals + 1);
    std::string unit;
    const size_t bracket = value.find('[');
    if (bracket != std::string::npos) {
      unit = value.substr(bracket + 1, value.size() - bracket - 2);
      value = value.substr(0, bracket);
    }
    const bool quoted = !value.empty() && value[0] == '"';
    if (quoted) value = value.substr(1, value.size() - 2);
    line->param(word.substr(0, equals)).at(lineNumber).value(value, !quoted);
    if (!unit.empty()) line->unit(unit);
  }
  return line;
}

// Units the pointing parameters are converted into, with others of their sets.
const char* const kUnits =
    "degrees  angle  1\n"
    "deg      angle  1\n"
    "arcmin   angle  0.016666666666666666\n"
    "meters   length 1\n"
    "km       length 1000\n"
    "seconds  time   1\n"
    "min      time   60\n"
    "degs/sec rate   1\n"
    "degs/sec2 acceleration 1\n";

// The value of a date or time text of any syntax.
inline double timeOf(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  YRKCheckIfDateTime(text, &type, &format, &value);
  return value;
}

}  // namespace ph_test

// A pointing file open at its level, with its trace, the units of the pointing
// parameters and the reader's lists empty; the messages of the input reader's
// buffer are read back with their lines.
class PointingFixture : public InputReaderFixture {
 protected:
  void SetUp() override {
    InputReaderFixture::SetUp();
    qent_test::writeText(dir / "units.def", ph_test::kUnits);
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(dir.path().string().c_str());
    YRKUnitUtilsInitialise();
    ASSERT_EQ(IRSetNewFileLevel(IR_INCLUDE_GLOBAL, nullptr, 0, nullptr, IR_FILE_PTR, 1, 0.0, 0, nullptr, 0, 0,
                                "test.ptr"),
              1);
    level()->fileState = IR_STATE_BODY;
    ASSERT_NE(IRPushTraceEntry("test.ptr"), nullptr);
    atLine(1);
    IRResetErrorBuffer();
  }
  void TearDown() override {
    while (IRGetCurrentFileLevel() != nullptr) IRResetFileLevel(1);
    while (IRGetInnermostTraceEntry() != nullptr) IRPopTraceEntry();
    owned.clear();
    IRResetErrorBuffer();
    CRComputePointingEvents = 0;
    YRKUnitUtilsCleanup();
    InputReaderFixture::TearDown();
  }

  static IRFileLevelInfo_t* level() { return IRGetCurrentFileLevel(); }
  static void atLine(int line) { IRSetTraceStackLineNumber(line); }
  static void setting(int id, bool on) { CRSetting[id].value.boolValue = on ? 1 : 0; }

  // A new pointing entry, as the statements make it: time-tagged at `time` (or
  // relative to the first occurrence of `event`), with its definition.
  static IRTimelineEntry_s* entryAt(double time, const char* experiment = nullptr) {
    IRTimelineEntry_s* entry = newEntry(IR_TIME_ENTRY, experiment);
    entry->timeEntry->time = time;
    return entry;
  }
  static IRTimelineEntry_s* entryAfter(const char* event, double delta, const char* experiment = nullptr) {
    IRTimelineEntry_s* entry = newEntry(IR_EVENT_ENTRY, experiment);
    std::snprintf(entry->eventEntry->eventLabel, sizeof entry->eventEntry->eventLabel, "%s", event);
    entry->eventEntry->kind = IR_COUNTED_EVENT;
    entry->eventEntry->countFrom = 1;
    entry->eventEntry->hasDelta = delta != 0 ? 1 : 0;
    entry->eventEntry->deltaTime = delta;
    return entry;
  }
  static IRTimelineEntry_s* newEntry(int timeKind, const char* experiment) {
    IRTimelineEntry_s* entry = static_cast<IRTimelineEntry_s*>(IR_ALLOCATE(sizeof(IRTimelineEntry_s)));
    *entry = IRTimelineEntry_s{};
    entry->entryKind = IR_POINTING_ENTRY;
    entry->timeKind = timeKind;
    if (timeKind == IR_EVENT_ENTRY) {
      entry->eventEntry = IRCreateGenericEventEntry("", 0, IR_UTC, 0, 0.0, 0.0, 0.0);
    } else {
      entry->timeEntry = IRCreateTimeEntry(IR_UTC, 0.0);
    }
    entry->pointingDef = static_cast<IRPointingDef_t*>(IR_ALLOCATE(sizeof(IRPointingDef_t)));
    *entry->pointingDef = IRPointingDef_t{};
    if (experiment != nullptr) {
      entry->pointingDef->experimentGiven = 1;
      entry->pointingDef->experiment = IR_COPY_LABEL(experiment);
    }
    return entry;
  }

  // Reads a statement into a fresh entry; the entry is kept in `owned` unless
  // the request was expanded into raster points.
  int read(ph_test::Line& line, IRTimelineEntry_s* entry, int* expanded = nullptr) {
    int wasExpanded = 0;
    const int result = PointingHandlerGetRequest(0, line.items(), entry, &wasExpanded);
    if (expanded != nullptr) *expanded = wasExpanded;
    if (wasExpanded != 0) {
      IRFreeTimelineEntry(entry);
    } else {
      owned.emplace_back(entry, IRFreeTimelineEntry);
    }
    return result;
  }
  // The request read from a statement at time 0; null (with the messages) when refused.
  const PTRRequest_t* request(ph_test::Line& line) {
    IRTimelineEntry_s* entry = entryAt(0);
    return read(line, entry) != 0 ? &entry->pointingDef->request : nullptr;
  }

  // Every message of the buffer: "Error <line>: text" (the line of its file
  // trace, 0 when none) or "Info: text".
  static std::vector<std::string> messages() {
    std::vector<std::string> found;
    for (int i = 0; i < IRErrorBuffer.nrOfMessages; ++i) {
      const IRErrorMessage_t& m = IRErrorBuffer.message[i];
      if (m.severity == YRK_SEVERITY_INFO) {
        found.push_back(std::string("Info: ") + m.text);
        continue;
      }
      const char* at = std::strstr(m.fileTrace, "at line ");
      const std::string line = at != nullptr ? std::string(at + 8) : "0";
      found.push_back(std::string(IR_SEVERITY_TEXT[m.severity]) + " " + line + ": " + yrk_test::textWithoutOwnPlace(m));
    }
    return found;
  }
  static std::string allMessages() {
    std::string all;
    for (const std::string& m : messages()) all += m + "\n";
    return all;
  }

  std::vector<std::unique_ptr<IRTimelineEntry_s, void (*)(IRTimelineEntry_s*)>> owned;
};
