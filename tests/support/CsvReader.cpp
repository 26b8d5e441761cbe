#include "tests/support/CsvReader.h"

#include <stdexcept>

#include "tests/support/TextFiles.h"

namespace qent_test {

std::vector<CsvRow> parseCsv(const std::string& text, char separator) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  bool quoted = false;      // inside a quoted field
  bool wasQuoted = false;   // the current field was quoted (only a separator or record end may follow)
  bool recordOpen = false;  // something of the current record has been read
  const auto endField = [&] {
    row.push_back(field);
    field.clear();
    wasQuoted = false;
  };
  const auto endRecord = [&] {
    endField();
    rows.push_back(row);
    row.clear();
    recordOpen = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
        wasQuoted = true;
      }
      continue;
    }
    if (c == separator) {
      endField();
      recordOpen = true;
    } else if (c == '\n') {
      endRecord();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    } else if (c == '"') {
      if (!field.empty() || wasQuoted)
        throw std::runtime_error("quote inside an unquoted field at byte " + std::to_string(i));
      quoted = true;
      recordOpen = true;
    } else {
      if (wasQuoted) throw std::runtime_error("text after a closing quote at byte " + std::to_string(i));
      field += c;
      recordOpen = true;
    }
  }
  if (quoted) throw std::runtime_error("quoted field left open at the end of the text");
  if (recordOpen || !field.empty()) endRecord();
  return rows;
}

std::vector<CsvRow> readCsv(const std::string& path, char separator) { return parseCsv(readText(path), separator); }

std::vector<CsvRow> readCsvData(const std::string& path, char separator) {
  std::vector<CsvRow> data;
  for (CsvRow& row : readCsv(path, separator)) {
    if (!row.empty() && !row[0].empty() && row[0][0] == '#') continue;
    data.push_back(std::move(row));
  }
  return data;
}

}  // namespace qent_test
