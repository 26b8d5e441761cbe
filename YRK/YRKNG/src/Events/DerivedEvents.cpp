/*
 * Turns lines of the form NAME = query into input events. A file is first reduced to statements;
 * each is split at its first equals sign, checked against the defined events, run as a query and
 * inserted through the momentary or the continuous event writer. Lines handed over directly enter
 * at the split. The event handler's list is sorted once, after the last statement. A line or
 * statement that fails is logged and dropped, and the ones after it still run.
 */
#include "YRK/YRKNG/src/Events/DerivedEvents.h"

#include <cmath>
#include <cstdio>

#include "YRK/YRKNG/src/Core/FileUtils.h"
#include "YRK/YRKNG/src/Events/EqlGrammar.h"
#include "YRK/YRKNG/src/Events/EventsHelper.h"
#include "YRK/YRKNG/src/Events/EventsLog.h"
#include "YRK/YRKNG/src/Core/StringUtils.h"
#include "YRK/YRKNG/src/Events/EventsText.h"
#include "inputfile/InputFile.h"

namespace yrkng {

void DerivedEvents::generateDerivedEvents(const std::string& path, bool display) {
  for (const Statement& statement : readStatements(path)) processStatement(statement, display);
  EventsHelper::sortInputEvents();
}

std::vector<std::string> DerivedEvents::parseFile(const std::string& path) {
  std::vector<std::string> lines;
  for (const Statement& statement : readStatements(path)) lines.push_back(statement.line);
  return lines;
}

std::vector<DerivedEvents::Statement> DerivedEvents::readStatements(const std::string& path) {
  std::vector<Statement> statements;
  if (path.empty()) return statements;
  logMessage(EventsLog::DEBUG, "Parsing derived events file <" + path + ">");
  qent::InputFile file;
  fileutils::openRegularFile(file, path);
  if (!file.is_open()) {
    logMessage(EventsLog::ERROR,
               "Invalid derived events file <" + path + ">, " + "file does not exist or is not readable");
    return statements;
  }
  // A line ends at a line feed, a carriage return or both: a file saved with
  // lone carriage returns is as many lines as it shows, not one.
  std::string raw;
  // The number also advances for blank and comment lines, so the place in a message is the line's
  // position in the file.
  for (int number = 1; !StringUtils::safeGetline(file, raw).eof(); ++number) {
    const std::string line = sanitizeInputLine(raw);
    if (line.empty()) continue;
    // One equals sign anywhere is enough at this point. A line such as "X >= 2" passes and gives
    // the name "X >", which processStatement then looks up among the defined events like any other
    // name.
    if (line.find('=') != std::string::npos) {
      statements.push_back({line, " (in file " + path + " at line " + std::to_string(number) + ")"});
      continue;
    }
    logMessage(EventsLog::ERROR, "Invalid syntax in line " + std::to_string(number) + " in file '" + path + "'");
    logMessage(EventsLog::INFO, "Line discarded. Continue processing file");
  }
  logMessage(EventsLog::DEBUG, "Derived events file <" + path + "> parsed successfully");
  return statements;
}

std::string DerivedEvents::sanitizeInputLine(const std::string& line) {
  if (line.empty() || line[0] == '#') return std::string();
  const std::string trimmed = StringUtils::trimmed(line);
  // The cut comes after the trimming, so "A = (B) # note" keeps a blank at its end;
  // processStatement trims both parts again. A comment that is indented leaves an empty string,
  // which readStatements skips.
  return trimmed.substr(0, trimmed.find('#'));
}

bool DerivedEvents::isValidLine(const std::string& line) { return eqlgrammar::hasStatementShape(line); }

void DerivedEvents::processEventsLines(const std::vector<std::string>& lines, bool display) {
  for (const std::string& line : lines) processStatement({line, ""}, display);
  EventsHelper::sortInputEvents();
}

void DerivedEvents::processStatement(const Statement& statement, bool display) {
  const std::string& line = statement.line;
  // Splitting at the first equals sign leaves later ones in the query: "N = COUNT(A) >= 2" gives
  // the name "N" and the query "COUNT(A) >= 2".
  const size_t equals = line.find('=');
  const std::string name = StringUtils::trimmed(line.substr(0, equals));
  const std::string query = StringUtils::trimmed(line.substr(equals + 1));
  if (!EventsHelper::isEventDefined(name)) {
    logMessage(EventsLog::ERROR,
               "Derived event '" + name + "' is not defined in the event definition file" + statement.place);
    logMessage(EventsLog::INFO, "Derived event discarded.");
    return;
  }
  try {
    const EqlResultSet result = EqlStatement::execute(query);
    const bool momentaryEvent = EventsHelper::isMomentaryEvent(name);
    // A momentary event takes a result of either type and keeps just the start of each period. A
    // continuous event needs real periods, because a list of times has no end to insert.
    if (momentaryEvent) {
      insertEvents(name, TimeIntervals::toStartTimes(result.getPeriods()));
    } else if (result.getType() == EqlResultSet::PERIODS) {
      insertEvents(name, result.getPeriods());
    } else {
      logMessage(EventsLog::ERROR, "Derived event '" + name + "' is not defined as momentary" + statement.place);
      logMessage(EventsLog::INFO, "Derived event discarded.");
    }
    // This also runs after a result of the wrong type was refused, so the display shows what the
    // query returned, not what was inserted.
    if (display) displayEqlResultSet(query, result);
  } catch (const std::exception& error) {
    // Every query error is reported for its own statement; later ones still run.
    logMessage(EventsLog::ERROR, error.what() + statement.place);
    logMessage(EventsLog::INFO, "Derived event '" + name + "' discarded.");
  }
}

void DerivedEvents::insertEvents(const std::string& name, const std::vector<double>& times) {
  momentaryEvents.registerEvent(name);
  for (double time : times) momentaryEvents.insertInputEvent(name, time);
}

void DerivedEvents::insertEvents(const std::string& name, const TimeIntervals::Intervals& periods) {
  // A successful registration sets the count to 1, so the periods of this statement are numbered
  // 1, 2 and so on in the order given.
  continousEvents.registerEvent(name);
  for (const TimeIntervals::TimeInterval_s& period : periods)
    continousEvents.insertInputEvent(name, period.start, period.end);
}

void DerivedEvents::resetDerivedEvents() {
  // Clearing also drops the registrations; insertEvents registers each name again before it
  // inserts.
  momentaryEvents.clearAllInputEvents();
  continousEvents.clearAllInputEvents();
}

void DerivedEvents::displayEqlResultSet(const std::string& query, const EqlResultSet& result) {
  logMessage(EventsLog::DEBUG, "Event Query: " + query);
  char field[64];
  for (const TimeIntervals::TimeInterval_s& period : result.getPeriods()) {
    std::snprintf(field, sizeof field, "%26s   ", double2date(period.start).c_str());
    std::string text = field;
    if (result.getType() == EqlResultSet::PERIODS) {
      std::snprintf(field, sizeof field, "%26s   ", double2date(period.end).c_str());
      text += field;
    }
    logMessage(EventsLog::DEBUG, text + " Duration: " + date2countDownFormat(period.end - period.start));
  }
}

std::string DerivedEvents::double2date(double time) { return eventstext::formatDate(2, time); }

std::string DerivedEvents::date2countDownFormat(double seconds) {
  // Rounding comes before the split into fields, so that it carries over: 59.6 seconds become 60
  // and print as 00:01:00, never as 60 seconds.
  const long long total = std::llround(seconds);
  const long long magnitude = total < 0 ? -total : total;
  char text[64];
  // The sign follows the rounded value, so -0.4 prints as 00:00:00 without a minus.
  std::string result = total < 0 ? "-" : "";
  // The day field appears from one full day on: 86399 gives 23:59:59, while 90061 gives
  // 001.01:01:01.
  if (magnitude >= 86400) {
    std::snprintf(text, sizeof text, "%03lld.", magnitude / 86400);
    result += text;
  }
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", magnitude % 86400 / 3600, magnitude % 3600 / 60,
                magnitude % 60);
  return result + text;
}

void DerivedEvents::logMessage(int level, const std::string& text) { EventsLog::report(level, text); }

}  // namespace yrkng
