#pragma once

#include <string>
#include <vector>

namespace sims {

// The records of a comma-separated text: cells separated by commas, a cell
// may be enclosed in double quotes (then it may hold commas and line ends,
// and a doubled quote stands for one quote). Cells are not trimmed. Every
// line end (LF, CR LF or CR) outside quotes ends a record, and an empty line
// is a record of one empty cell; the line end after the last record opens no
// record of its own. Each record keeps the line on which it starts.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> cells;
};

// False, with `failure` naming the line, when a quoted cell is not closed or
// text follows a closing quote inside the cell.
bool readCsvRecords(const std::string& text, std::vector<CsvRecord>& records, std::string& failure);

}  // namespace sims
