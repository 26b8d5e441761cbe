#include "tests/examples/OutsideReader.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace qent_demo {

namespace {

#if defined(_WIN32)
// Wine cannot start the Linux interpreter that holds the readers: a reading
// asked for is refused with this text rather than passing unread.
OutsideReading run(const std::vector<std::string>&) {
  OutsideReading reading;
  reading.complaint = "the outside readers (Python) cannot be started from a Windows program";
  return reading;
}
#else
OutsideReading run(const std::vector<std::string>& arguments) {
  const qent_test::TempDir scratch;
  std::string command = qent_test::shellQuoted(QENT_PYTHON) + " " + qent_test::shellQuoted(QENT_OUTSIDE_READER);
  for (const std::string& argument : arguments) command += " " + qent_test::shellQuoted(argument);
  command += " 2>" + qent_test::shellQuoted(scratch / "complaint.txt");
  OutsideReading reading;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    reading.complaint = "the outside reader could not be started";
    return reading;
  }
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) reading.json.append(buffer, n);
  const int status = pclose(pipe.release());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    reading.complaint = qent_test::readText(scratch / "complaint.txt");
    if (reading.complaint.empty()) reading.complaint = "the outside reader failed: " + command;
    reading.json.clear();
  }
  return reading;
}
#endif

}  // namespace

OutsideReading readOutside(const std::string& kind, const std::string& path) { return run({kind, path}); }

OutsideReading askToolkit(const std::string& request) {
  const qent_test::TempDir scratch;
  const std::string file = scratch / "request.json";
  qent_test::writeText(file, request);
  return run({"spice", file});
}

std::vector<std::vector<std::string>> csvRows(const std::string& path) {
  const OutsideReading reading = readOutside("csv", path);
  if (!reading.ok()) {
    ADD_FAILURE() << path << ": " << reading.complaint;
    return {};
  }
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : nlohmann::json::parse(reading.json)) {
    if (!row.empty() && row[0].get<std::string>().rfind('#', 0) == 0) continue;
    rows.push_back(row.get<std::vector<std::string>>());
  }
  return rows;
}

}  // namespace qent_demo
