#pragma once

#include <sstream>

#include "PointingFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHVOXAFDTypes.h"

// Operations-centre flight-dynamics blocks fed line by line to the pointing
// handler, as the input reader does after a BEGIN line, in a file whose
// reference date is 2030-01-01T00:00:00; what a block leaves is taken over into
// the pointing list, as the input reader does.
class VOXAFDFixture : public PointingFixture {
 protected:
  static constexpr double kRefDate = 946728000.0;  // 2030-01-01T00:00:00

  void SetUp() override {
    PointingFixture::SetUp();
    level()->refDateDefined = 1;
    level()->refDate = kRefDate;
  }

  IRVOXAFDBlock_t& block() { return level()->fdBlock; }

  // Opens a block at line 1 (BEGIN) with a fresh entry.
  void begin(bool refused = false) {
    IRTimelineEntry_s* entry = static_cast<IRTimelineEntry_s*>(IR_ALLOCATE(sizeof(IRTimelineEntry_s)));
    *entry = IRTimelineEntry_s{};
    entry->entryKind = IR_POINTING_ENTRY;
    entry->timeEntry = IRCreateTimeEntry(IR_UTC, 0);
    PHBeginVOXAFDBlock(&block(), entry, refused ? 1 : 0);
  }

  // One line "NAME = VALUE MORE ..." (a quoted value as "NAME = \"V\""), or a
  // lone word; its line number is the line's position after the BEGIN.
  YRKBool_t feed(const std::string& text, int lineNumber) {
    std::istringstream words(text);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    ph_test::Line line(tokens[0], lineNumber);
    size_t next = 1;
    if (tokens.size() > 2 && tokens[1] == "=") {
      std::string value = tokens[2];
      const bool quoted = value.size() > 1 && value[0] == '"';
      line.value(quoted ? value.substr(1, value.size() - 2) : value, !quoted);
      next = 3;
    }
    for (; next < tokens.size(); ++next) line.item(tokens[next]);
    atLine(lineNumber);
    return PHProcessVOXAFDRequest(line.data(), level());
  }

  // Feeds a whole block (lines separated by ";") after a BEGIN and returns
  // the END's result; with `takeOver` the entries it left join the pointing list.
  YRKBool_t run(const std::string& text, bool takeOver = true, bool refused = false) {
    begin(refused);
    YRKBool_t result = 0;
    int lineNumber = 1;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line, ';');) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      result = feed(line, ++lineNumber);
    }
    if (result != 0 && takeOver) this->takeOver();
    return result;
  }

  // The input reader's part after an END that left entries.
  void takeOver() {
    IRVOXAFDBlock_t& b = block();
    if (b.nrOfMosaicPoints > 0) {
      IRFreeTimelineEntry(b.entry);
      for (int i = 0; i < b.nrOfMosaicPoints; ++i) {
        IRAddExistingPointingRequest(b.mosaicPoint[i]->entry);
        IRFreeMemory(b.mosaicPoint[i]);
      }
      IRFreeSafeMemory(reinterpret_cast<void**>(&b.mosaicPoint));
      b.nrOfMosaicPoints = 0;
    } else {
      IRAddExistingPointingRequest(b.entry);
    }
    b.entry = nullptr;
    if (b.endEntryWanted != 0) IRAddExistingPointingRequest(b.endEntry);
    b.endEntry = nullptr;
    b.endEntryWanted = 0;
  }

  // The request of the n-th entry of the pointing list.
  static const PTRRequest_t& requestAt(int n) { return IRPointingRequest[n]->pointingDef->request; }
  static const IRPointingDef_t& definitionAt(int n) { return *IRPointingRequest[n]->pointingDef; }
};

// Lines of a block that starts one hour after the reference date and lasts ten minutes.
inline std::string timed(const std::string& lines) {
  return "TBEG = 2030-01-01T01:00:00Z;TEND = 2030-01-01T01:10:00Z;" + lines;
}
