#pragma once

#include <memory>
#include <vector>

#include "YRK/YRKNG/src/OutputWriters/IOutputWriter.h"

namespace yrkng {

// The process-wide registry of next-generation report writers. The output
// writer reaches it only through the four hooks of the hook table, set by
// installHooks; every operation visits the writers in registration order.
class OutputWriters {
public:
  // Registers the built-in mode and module-state change writer unless it is
  // registered already: the input-reader extension calls this at every
  // set-up, and two writers would write one file.
  static void registerWriters();
  // Stores init, timeStep, finish and cleanup in the output writer's hooks.
  static void installHooks();
  // Fills the run's metadata, initialises every writer and drops (destroys)
  // those whose output did not open.
  static void init();
  static void timeStep();
  static void finish();
  static void cleanup();

  // Adds a writer (the registry owns it).
  static void add(std::unique_ptr<IOutputWriter> writer);
  static size_t size() { return s_outputWriters.size(); }
  // Destroys every writer and forgets the built-in one's registration.
  static void clear();

private:
  static std::vector<std::unique_ptr<IOutputWriter>> s_outputWriters;
  static IOutputWriter* s_builtIn;  // the registered change writer, or null
};

}  // namespace yrkng
