#pragma once

#include <string>

namespace yrkng {

// A finding about the simulated plan, reported to the executor's conflict
// list by the core.
struct Conflict {
  std::string object;
  std::string type;
  std::string text;
  std::string group;
  int severity = 0;
  bool raised = true;  // the conflict starts; false ends a lasting one
};

class IConflictReporter {
public:
  virtual ~IConflictReporter() = default;
  virtual void reportConflict(const Conflict& conflict) = 0;
};

// Base of the downlink objects: reports through the reporter its creator set.
class ConflictProducer {
public:
  virtual ~ConflictProducer() = default;
  void setReporter(IConflictReporter* conflictReporter) { reporter = conflictReporter; }
  IConflictReporter* getReporter() const { return reporter; }

protected:
  void report(const Conflict& conflict) const {
    if (reporter) reporter->reportConflict(conflict);
  }

  IConflictReporter* reporter = nullptr;
};

// Receives the signals of the downlink devices. The one signal sent is 14, a
// virtual channel starting to downlink in a downlink period, with the channel
// name as its value; the plugin interface fires the triggers registered under
// that name.
class ITriggerConsumer {
public:
  static constexpr int kChannelStartsDownlink = 14;
  virtual ~ITriggerConsumer() = default;
  virtual void triggerSignal(int type, const std::string& value) = 0;
};

}  // namespace yrkng
