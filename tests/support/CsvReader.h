#pragma once

#include <string>
#include <vector>

namespace qent_test {

using CsvRow = std::vector<std::string>;

// An RFC 4180 reader written for the tests, independent of the library's
// writers: records end with LF or CRLF; a field in double quotes may hold the
// separator, line ends and doubled quotes. Throws on a quote left open or a
// quote inside an unquoted field.
std::vector<CsvRow> parseCsv(const std::string& text, char separator = ',');
std::vector<CsvRow> readCsv(const std::string& path, char separator = ',');
// The records of a file that do not begin with "#".
std::vector<CsvRow> readCsvData(const std::string& path, char separator = ',');

}  // namespace qent_test
