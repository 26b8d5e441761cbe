#include "attitude/extevents/ExtEventTimeline.h"

#include "attitude/extevents/ExtEventInstance.h"

#include <sqlite3.h>

#include <cstring>
#include <iostream>

#include "platform/PlatformDescriptors.h"
#include "platform/StandardStreams.h"

namespace sims {

namespace {

const char kTableSql[] =
    "DROP TABLE IF EXISTS eventTimeline;CREATE TABLE IF NOT EXISTS eventTimeline (id INT PRIMARY KEY  NOT "
    "NULL,time           REAL NOT NULL,state          TEXT NOT NULL,yrkState       TEXT NOT NULL,count          INT  "
    "NOT NULL);CREATE INDEX evt_idx1 ON eventTimeline(yrkState, state, time);";
const char kInsertSql[] = "INSERT INTO eventTimeline VALUES (?, ?, ?, ?, ?);";
const char kClosestByStateSql[] =
    "SELECT time, state, count, MIN(ABS(? - time)), COUNT() FROM eventTimeline WHERE state=? ;";
const char kClosestByYrkStateSql[] =
    "SELECT time, yrkState, count, MIN(ABS(? - time)), COUNT() FROM eventTimeline WHERE yrkState=? ;";
const char kEventTimeSql[] = "SELECT time, state, count FROM eventTimeline WHERE state=? AND count=? LIMIT 1;";
const char kTimeWindowSql[] =
    "SELECT time FROM eventTimeline WHERE (state=? OR yrkState=?) AND time>? AND time<? ORDER BY time;";
const char kDeleteSql[] = "DELETE from eventTimeline;";

// Long-lived statements, prepared with their whole text, terminator included.
sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v3(db, sql, static_cast<int>(std::strlen(sql) + 1), SQLITE_PREPARE_PERSISTENT, &statement,
                     nullptr);
  return statement;
}

void execute(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Reports a failed binding on the standard output, a line of its own.
bool bound(int result, const char* failure) {
  if (result == SQLITE_OK) return true;
  qent::standardOutput() << "\n" << failure << std::endl;
  return false;
}

bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return bound(sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
               "Could not bind event state.");
}

bool bindTime(sqlite3_stmt* statement, int index, double time) {
  return bound(sqlite3_bind_double(statement, index, time), "Could not bind event time.");
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Ready to bind again; a store without a statement has nothing to rewind.
void rewind(sqlite3_stmt* statement) {
  if (statement == nullptr) return;
  sqlite3_clear_bindings(statement);
  sqlite3_reset(statement);
}

// Steps an aggregate closest-occurrence query whose parameters are bound and
// fills the event from its row when the row counts at least one match.
bool readClosestRow(sqlite3_stmt* statement, ExtEventInstance& event) {
  if (sqlite3_step(statement) != SQLITE_ROW || sqlite3_column_int(statement, 4) == 0) {
    rewind(statement);
    return false;
  }
  event.setElements(sqlite3_column_double(statement, 0), columnText(statement, 1), sqlite3_column_int(statement, 2));
  rewind(statement);
  return true;
}

// Releases a statement of one query on every path out of it.
class StatementScope {
public:
  explicit StatementScope(sqlite3_stmt*& held) : statement(held) {}
  ~StatementScope() {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

private:
  sqlite3_stmt*& statement;
};

}  // namespace

ExtEventTimeline::ExtEventTimeline() {
  // SQLite opens a file of its own on first use (the system's random source,
  // to seed its generator) and, finding one of the standard numbers free,
  // puts the null device there for the rest of the process: they are held
  // meanwhile, so that it lands above them.
  const qent::platform::StandardNumbersHeld standardNumbers;
  initDB();
  createDbTableEventTimeline();
  initClosestEvent();
}

ExtEventTimeline::~ExtEventTimeline() {
  sqlite3_finalize(insertStmt);
  sqlite3_finalize(closestEventStmt);
  sqlite3_close_v2(db);
}

bool ExtEventTimeline::initDB() {
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    qent::standardError() << "Can't open database: " << sqlite3_errmsg(db) << std::endl;
    sqlite3_close(db);
    db = nullptr;
    return false;
  }
  execute(db, "PRAGMA synchronous = OFF");
  execute(db, "PRAGMA journal_mode = MEMORY");
  // Sorts and statement journals stay in memory too: the store opens no file
  // later, while a run goes on.
  execute(db, "PRAGMA temp_store = MEMORY");
  // The generator is seeded now, while the standard numbers are held, not at
  // whatever later statement needs it first.
  unsigned char seeded = 0;
  sqlite3_randomness(1, &seeded);
  return true;
}

bool ExtEventTimeline::createDbTableEventTimeline() {
  char* error = nullptr;
  if (sqlite3_exec(db, kTableSql, nullptr, nullptr, &error) != SQLITE_OK) {
    qent::standardError() << "SQL error: " << (error != nullptr ? error : sqlite3_errmsg(db)) << std::endl;
    sqlite3_free(error);
    return false;
  }
  nextEventId = 0;
  resetEventTimeCache();
  return true;
}

bool ExtEventTimeline::initDbTables() { return createDbTableEventTimeline(); }

bool ExtEventTimeline::initClosestEvent() {
  closestEventStmt = prepare(db, kClosestByStateSql);
  return true;
}

bool ExtEventTimeline::startBulkEventInsertion() {
  sqlite3_finalize(insertStmt);
  insertStmt = prepare(db, kInsertSql);
  execute(db, "BEGIN TRANSACTION;");
  return true;
}

bool ExtEventTimeline::inserBulktEvent(double time, const std::string& state, const std::string& yrkState,
                                       std::int32_t count) {
  if (!bound(sqlite3_bind_int(insertStmt, 1, nextEventId), "Could not bind event index.") ||
      !bindTime(insertStmt, 2, time) || !bindText(insertStmt, 3, state) || !bindText(insertStmt, 4, yrkState) ||
      !bound(sqlite3_bind_int(insertStmt, 5, count), "Could not bind event count.")) {
    rewind(insertStmt);
    return false;
  }
  const bool done = sqlite3_step(insertStmt) == SQLITE_DONE;
  rewind(insertStmt);
  if (!done) {
    qent::standardOutput() << "\nCould not step (execute) stmt." << std::endl;
    return false;
  }
  ++nextEventId;
  return true;
}

bool ExtEventTimeline::stopBulkEventInsertion() {
  execute(db, "COMMIT;");
  sqlite3_finalize(insertStmt);
  insertStmt = nullptr;
  return true;
}

bool ExtEventTimeline::clear() {
  execute(db, kDeleteSql);
  nextEventId = 0;
  resetEventTimeCache();
  return true;
}

bool ExtEventTimeline::clearDbTableEventTimeline() {
  execute(db, kDeleteSql);
  resetEventTimeCache();
  return true;
}

void ExtEventTimeline::resetEventTimeCache() {
  hasCachedEvent = false;
  cachedEventState.clear();
  cachedEventCount = -1;
  cachedEventTime = -1.0;
}

bool ExtEventTimeline::getClosestEvent(double time, const std::string& state, ExtEventInstance& event) {
  if (sqlite3_stmt_busy(closestEventStmt) != 0) rewind(closestEventStmt);
  if (!bindTime(closestEventStmt, 1, time) || !bindText(closestEventStmt, 2, state)) {
    rewind(closestEventStmt);
    return false;
  }
  return readClosestRow(closestEventStmt, event);
}

bool ExtEventTimeline::getClosestEventByYrkState(double time, const std::string& yrkState,
                                                 ExtEventInstance& event) const {
  sqlite3_stmt* statement = prepare(db, kClosestByYrkStateSql);
  StatementScope scope(statement);
  if (!bindTime(statement, 1, time) || !bindText(statement, 2, yrkState)) return false;
  return readClosestRow(statement, event);
}

bool ExtEventTimeline::getEventTime(const std::string& state, std::int32_t count, double& time) {
  if (hasCachedEvent && state == cachedEventState && count == cachedEventCount) {
    time = cachedEventTime;
    return true;
  }
  eventTimeStmt = prepare(db, kEventTimeSql);
  StatementScope scope(eventTimeStmt);
  if (!bindText(eventTimeStmt, 1, state) ||
      !bound(sqlite3_bind_int(eventTimeStmt, 2, count), "Could not bind event count.")) {
    return false;
  }
  if (sqlite3_step(eventTimeStmt) != SQLITE_ROW) {
    time = -1.0;
    return false;
  }
  time = sqlite3_column_double(eventTimeStmt, 0);
  hasCachedEvent = true;
  cachedEventState = state;
  cachedEventCount = count;
  cachedEventTime = time;
  return true;
}

bool ExtEventTimeline::getEventsTimeWindow(const std::string& name, double start, double end,
                                           std::vector<double>& times, bool relative) {
  timeWindowStmt = prepare(db, kTimeWindowSql);
  StatementScope scope(timeWindowStmt);
  if (!bindText(timeWindowStmt, 1, name) || !bindText(timeWindowStmt, 2, name) ||
      !bindTime(timeWindowStmt, 3, start) || !bindTime(timeWindowStmt, 4, end)) {
    return false;
  }
  if (sqlite3_step(timeWindowStmt) != SQLITE_ROW) return false;
  times.clear();
  const double offset = relative ? start : 0.0;
  do {
    times.push_back(sqlite3_column_double(timeWindowStmt, 0) - offset);
  } while (sqlite3_step(timeWindowStmt) == SQLITE_ROW);
  return true;
}

}  // namespace sims
