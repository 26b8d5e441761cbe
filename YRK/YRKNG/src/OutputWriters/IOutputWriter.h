#pragma once

namespace yrkng {

// One next-generation report writer, driven by the output writer at its four
// moments through the registry (OutputWriters).
class IOutputWriter {
public:
  virtual ~IOutputWriter() = default;
  // Decides from the configuration whether the writer works in this run and
  // opens its output; nothing is written yet.
  virtual void init() = 0;
  // Whether the output is open; a writer answering false after init leaves the registry.
  virtual bool isInitialised() const = 0;
  // Writes what the step requires (headers on the first call).
  virtual void timeStep() = 0;
  // Closes the output at the end of the run.
  virtual void finish() = 0;
  // Closes what is still open and returns to the state before init.
  virtual void cleanup() = 0;
};

}  // namespace yrkng
