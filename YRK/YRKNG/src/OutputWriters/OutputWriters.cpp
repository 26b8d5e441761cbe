#include "YRK/YRKNG/src/OutputWriters/OutputWriters.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/OutputWriters/ExtAppMetaData.h"
#include "YRK/YRKNG/src/OutputWriters/ModeMSChangesWriter.h"

namespace yrkng {

std::vector<std::unique_ptr<IOutputWriter>> OutputWriters::s_outputWriters;
IOutputWriter* OutputWriters::s_builtIn = nullptr;

void OutputWriters::registerWriters() {
  if (s_builtIn != nullptr) return;
  std::unique_ptr<IOutputWriter> writer = std::make_unique<ModeMSChangesWriter>();
  s_builtIn = writer.get();
  add(std::move(writer));
}

void OutputWriters::installHooks() {
  yrkngOutputWritersInit = &OutputWriters::init;
  yrkngOutputWritersTimeStep = &OutputWriters::timeStep;
  yrkngOutputWritersFinish = &OutputWriters::finish;
  yrkngOutputWritersCleanup = &OutputWriters::cleanup;
}

void OutputWriters::add(std::unique_ptr<IOutputWriter> writer) { s_outputWriters.push_back(std::move(writer)); }

void OutputWriters::clear() {
  s_outputWriters.clear();
  s_builtIn = nullptr;
}

void OutputWriters::init() {
  // The report headers show the run's period and step.
  ExtAppMetaData* metadata = ExtAppMetaData::Instance();
  metadata->setSimulationStartTime(IRTimelineRefDate + IRTimelineStartTime);
  metadata->setSimulationEndTime(IRTimelineRefDate + IRTimelineEndTime);
  metadata->setSimulationTimeStep(TEDeltaTime);
  for (const std::unique_ptr<IOutputWriter>& writer : s_outputWriters) writer->init();
  std::vector<std::unique_ptr<IOutputWriter>> kept;
  for (std::unique_ptr<IOutputWriter>& writer : s_outputWriters) {
    if (writer->isInitialised())
      kept.push_back(std::move(writer));
    else if (writer.get() == s_builtIn)
      s_builtIn = nullptr;  // a later set-up registers it again
  }
  s_outputWriters = std::move(kept);
}

void OutputWriters::timeStep() {
  for (const std::unique_ptr<IOutputWriter>& writer : s_outputWriters) writer->timeStep();
}

void OutputWriters::finish() {
  for (const std::unique_ptr<IOutputWriter>& writer : s_outputWriters) writer->finish();
}

void OutputWriters::cleanup() {
  for (const std::unique_ptr<IOutputWriter>& writer : s_outputWriters) writer->cleanup();
}

}  // namespace yrkng
