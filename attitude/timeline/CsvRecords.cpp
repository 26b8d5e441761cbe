#include "attitude/timeline/CsvRecords.h"

namespace sims {

namespace {

// Walks the text once, character by character.
class CsvScanner {
public:
  CsvScanner(const std::string& source, std::vector<CsvRecord>& output) : text(source), records(output) {}

  bool scan(std::string& failure) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (quoted) {
        if (c == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          quoted = false;
          closedQuote = true;
        } else {
          if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) ++line;
          cell += c;
        }
        ++i;
        continue;
      }
      if (c == ',') {
        endCell();
      } else if (c == '\r' || c == '\n') {
        endRecord();
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++line;
      } else if (c == '"' && cell.empty() && !closedQuote) {
        openRecord();
        quoted = true;
        quoteLine = line;
      } else if (closedQuote) {
        failure = "text after the closing quote of a cell at line " + std::to_string(line);
        return false;
      } else {
        openRecord();
        cell += c;
      }
      ++i;
    }
    if (quoted) {
      failure = "quoted cell opened at line " + std::to_string(quoteLine) + " is not closed";
      return false;
    }
    if (recordOpen) endRecord();
    return true;
  }

private:
  void openRecord() {
    if (recordOpen) return;
    recordOpen = true;
    current.line = line;
  }
  void endCell() {
    openRecord();
    current.cells.push_back(cell);
    cell.clear();
    closedQuote = false;
  }
  void endRecord() {
    endCell();
    records.push_back(current);
    current = CsvRecord();
    recordOpen = false;
  }

  const std::string& text;
  std::vector<CsvRecord>& records;
  CsvRecord current;
  std::string cell;
  bool recordOpen = false;
  bool quoted = false;
  bool closedQuote = false;
  int line = 1;
  int quoteLine = 1;
};

}  // namespace

bool readCsvRecords(const std::string& text, std::vector<CsvRecord>& records, std::string& failure) {
  records.clear();
  return CsvScanner(text, records).scan(failure);
}

}  // namespace sims
