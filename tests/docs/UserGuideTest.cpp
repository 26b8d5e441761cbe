// The user guide against the tables of the code: the session keys the reader
// knows and the overlay catalogue, both ways, so that the guide names every
// key and overlay and nothing the code does not know.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "interface/outputs/Overlays.h"
#include "interface/session/SessionKeys.h"
#include "tests/support/TextFiles.h"

namespace {

const std::string kGuide = std::string(QENT_DOCS_DIR) + "/USER_GUIDE.md";

std::vector<std::string> guideLines() { return qent_test::splitLines(qent_test::readText(kGuide)); }

// The cells of a table row "| a | b |", trimmed; empty for any other line.
std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return cells;
  std::size_t start = 1;
  for (std::size_t bar = line.find('|', start); bar != std::string::npos; bar = line.find('|', start)) {
    std::string cell = line.substr(start, bar - start);
    const std::size_t first = cell.find_first_not_of(' ');
    const std::size_t last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
    start = bar + 1;
  }
  return cells;
}

// "`text`" gives text; anything else gives nothing.
bool codeSpan(const std::string& cell, std::string& text) {
  static const std::regex span("`([^`]+)`");
  std::smatch match;
  if (!std::regex_match(cell, match, span)) return false;
  text = match[1];
  return true;
}

// The key tables of the guide: each under a heading "#### `PATH`" (or
// "#### Top level" for the root), one key per row, in a first cell "`key`".
std::map<std::string, std::set<std::string>> guideKeyTables() {
  std::map<std::string, std::set<std::string>> tables;
  std::string path;
  bool inTable = false;
  for (const std::string& line : guideLines()) {
    if (line.rfind('#', 0) == 0) {
      inTable = false;
      std::string heading;
      if (line == "#### Top level") {
        inTable = true;
        path.clear();
      } else if (line.rfind("#### ", 0) == 0 && codeSpan(line.substr(5), heading)) {
        inTable = true;
        path = heading;
      }
      if (inTable) tables[path];
      continue;
    }
    const std::vector<std::string> cells = cellsOf(line);
    std::string key;
    if (inTable && !cells.empty() && codeSpan(cells[0], key)) tables[path].insert(key);
  }
  return tables;
}

TEST(UserGuide, NamesEverySessionKeyTheReaderKnowsAndNoOther) {
  std::map<std::string, std::set<std::string>> known;
  for (const SessionObjectKeys& object : sessionObjectKeys()) {
    known[object.path].insert(object.keys.begin(), object.keys.end());
  }
  const auto documented = guideKeyTables();
  EXPECT_EQ(documented, known);
  for (const auto& [path, keys] : known) {
    const auto found = documented.find(path);
    if (found == documented.end()) {
      ADD_FAILURE() << "no key table for \"" << path << "\"";
      continue;
    }
    for (const std::string& key : keys) EXPECT_EQ(found->second.count(key), 1u) << path << " " << key;
    for (const std::string& key : found->second) EXPECT_EQ(keys.count(key), 1u) << "unknown: " << path << " " << key;
  }
}

// One row per overlay, in catalogue order: "| Id | `MNEMONIC` | unit | ...",
// with the catalogue's default unit ("—" for none).
TEST(UserGuide, ListsTheOverlayCatalogueWithItsUnits) {
  std::vector<std::vector<std::string>> rows;
  bool inCatalogue = false;
  for (const std::string& line : guideLines()) {
    if (line.rfind('#', 0) == 0) {
      inCatalogue = line == "### Overlay catalogue";
      continue;
    }
    const std::vector<std::string> cells = cellsOf(line);
    std::string mnemonic;
    if (inCatalogue && cells.size() >= 6 && codeSpan(cells[1], mnemonic)) rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(Overlays::OVERLAY_COUNT));
  for (int id = 0; id < Overlays::OVERLAY_COUNT; ++id) {
    const auto& row = rows[static_cast<std::size_t>(id)];
    const std::string unit = Overlays::DefaultValueUnits[id];
    EXPECT_EQ(row[0], std::to_string(id));
    EXPECT_EQ(row[1], "`" + std::string(Overlays::OverlayMnemonics[id]) + "`") << id;
    EXPECT_EQ(row[2], unit.empty() ? "—" : unit) << Overlays::OverlayMnemonics[id];
    EXPECT_FALSE(row[5].empty()) << Overlays::OverlayMnemonics[id];
  }
}

// Every output file the session can name is described among the outputs.
TEST(UserGuide, DescribesEveryOutputFileTheSessionNames) {
  const SessionObjectKeys* outputs = findSessionObject("sessionConfiguration.outputFiles");
  ASSERT_NE(outputs, nullptr);
  std::string section;
  bool inOutputs = false;
  for (const std::string& line : guideLines()) {
    if (line.rfind("## ", 0) == 0) inOutputs = line == "## Output files";
    if (inOutputs) section += line + "\n";
  }
  ASSERT_FALSE(section.empty());
  const std::set<std::string> settings = {"baselineRelPath", "ckConfig", "powerConfig"};
  for (const std::string& key : outputs->keys) {
    if (settings.count(key) == 0) {
      EXPECT_NE(section.find("(`" + key + "`)"), std::string::npos) << key;
    }
  }
  EXPECT_NE(section.find("(`logging.jsonLogFile`)"), std::string::npos);
}

}  // namespace
