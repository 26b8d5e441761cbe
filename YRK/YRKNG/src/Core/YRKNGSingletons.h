#pragma once

namespace yrkng {

// The places of the engine's singletons in the teardown between two runs, in
// the order destroy deletes them. Each singleton class names its own slot, so
// classes built in later components join the order without this component
// depending on them.
enum class TeardownSlot {
  PowerModelMgr = 0,
  PluginApiImpl,
  PlanningPeriods,
  YRKNGExtLoggers,
  ResourceBaselineReader,
  IRCrossCheckerExt,
  InputReaderExt,
  ExtAppMetaData,
  LibraryLoader,
  Count
};

class YRKNGSingletons {
public:
  // Deletes every existing instance of the listed classes in slot order, so
  // that the next run constructs them (and installs their hooks) afresh. Safe
  // when nothing exists.
  static void destroy();

  // Called by Singleton<T>::Instance() when it creates an instance of a class
  // with a slot: remembers how to delete it.
  static void enrol(TeardownSlot slot, void (*destroyInstance)());
};

}  // namespace yrkng
