#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class ExtEventInstance;

namespace sims {

// The occurrences of external events (events whose times come from outside the
// attitude module) in one table of an SQLite database held in memory. It
// answers the occurrence of an event closest to a time, the time of the n-th
// occurrence and the times inside a window. Every query binds its values as
// parameters; no text from outside ever becomes part of an SQL statement.
//
// Errors go straight to the process's output streams, as the store predates
// the module's message buffer in the units that fill it.
class ExtEventTimeline {
public:
  ExtEventTimeline();
  ~ExtEventTimeline();
  ExtEventTimeline(const ExtEventTimeline&) = delete;
  ExtEventTimeline& operator=(const ExtEventTimeline&) = delete;

  bool initDB();
  // Drops and creates the table and its index; the ids start again at 0.
  bool createDbTableEventTimeline();
  bool initDbTables();
  bool initClosestEvent();

  // Rows go in between these two, in one transaction.
  bool startBulkEventInsertion();
  bool inserBulktEvent(double time, const std::string& state, const std::string& yrkState, std::int32_t count);
  bool stopBulkEventInsertion();

  // Deletes every row; the ids start again at 0 and the occurrence cache is emptied.
  bool clear();
  // Deletes every row (the occurrence cache is emptied too, so it cannot answer
  // for a row that is gone).
  bool clearDbTableEventTimeline();

  // The occurrence of the state closest to the time, before or after it; the
  // event is filled only when one is found.
  bool getClosestEvent(double time, const std::string& state, ExtEventInstance& event);
  // The same by the experiment engine's label of the occurrence.
  bool getClosestEventByYrkState(double time, const std::string& yrkState, ExtEventInstance& event) const;
  // The time of occurrence `count` of the state; -1 and false when there is none.
  bool getEventTime(const std::string& state, std::int32_t count, double& time);
  // Times of the occurrences whose state or label is the name, strictly inside
  // (start, end), ascending; offsets from start when relative. False, times
  // untouched, when there is none.
  bool getEventsTimeWindow(const std::string& name, double start, double end, std::vector<double>& times,
                           bool relative);

private:
  void resetEventTimeCache();

  sqlite3* db = nullptr;
  sqlite3_stmt* closestEventStmt = nullptr;
  sqlite3_stmt* eventTimeStmt = nullptr;
  sqlite3_stmt* timeWindowStmt = nullptr;
  sqlite3_stmt* insertStmt = nullptr;
  std::int32_t nextEventId = 0;
  bool hasCachedEvent = false;
  std::string cachedEventState;
  std::int32_t cachedEventCount = -1;
  double cachedEventTime = -1.0;
};

}  // namespace sims
