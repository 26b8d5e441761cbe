#pragma once

#include <string>
#include <vector>

#include "YRK/YRKNG/src/Events/ContinousEvents.h"
#include "YRK/YRKNG/src/Events/EqlStatement.h"
#include "YRK/YRKNG/src/Events/MomentaryEvents.h"

namespace yrkng {

// Reads "derived_events.def" (lines "NAME = query", "#" comments) when a
// timeline loads and inserts each query's result as input occurrences of the
// derived event NAME, beside the occurrences read from event files. Problems
// are reported per line or statement and skipped; an error-level message
// stays in the input reader's buffer so that the loader fails the load.
class DerivedEvents {
 public:
  DerivedEvents() = default;

  void generateDerivedEvents(const std::string& path, bool display);
  static std::vector<std::string> parseFile(const std::string& path);
  void processEventsLines(const std::vector<std::string>& lines, bool display);
  static std::string sanitizeInputLine(const std::string& line);
  static bool isValidLine(const std::string& line);
  void insertEvents(const std::string& name, const std::vector<double>& times);
  void insertEvents(const std::string& name, const TimeIntervals::Intervals& periods);
  void resetDerivedEvents();
  static void displayEqlResultSet(const std::string& query, const EqlResultSet& result);
  // Engine date text (day-month name-year_hh:mm:ss) and "ddd.hh:mm:ss" durations.
  static std::string double2date(double time);
  static std::string date2countDownFormat(double seconds);
  static void logMessage(int level, const std::string& text);

 private:
  // A statement line and where it stands: " (in file PATH at line N)", which
  // ends the text of its Errors (empty for lines handed over without a file).
  struct Statement {
    std::string line;
    std::string place;
  };
  static std::vector<Statement> readStatements(const std::string& path);
  void processStatement(const Statement& statement, bool display);

  MomentaryEvents momentaryEvents;
  ContinousEvents continousEvents;
};

}  // namespace yrkng
