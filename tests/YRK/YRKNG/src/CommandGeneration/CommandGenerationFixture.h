#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ResourceBaselineReader.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "tests/YRK/YRK/SOURCE/EVENT_HANDLER/ResolutionFixture.h"

// The real description (CAM, SSMM), the event handler's fixture events
// (reference 01-Jan-2031), the input reader and the timeline executor, with
// the next-generation singletons torn down around every test. Definitions are built in code the
// way the definition-file readers build them.
class CommandGenerationFixture : public ResolutionFixture {
 protected:
  void SetUp() override {
    ResolutionFixture::SetUp();
    TECurrentDateTime = TECurrentTime = TEDeltaTime = 0.0;
    IRResetErrorBuffer();
  }
  void TearDown() override {
    yrkng::YRKNGSingletons::destroy();
    TECleanupStates();
    IRResetErrorBuffer();
    ResolutionFixture::TearDown();
  }
  static yrkng::InputReaderExt* extension() { return yrkng::InputReaderExt::Instance(); }
  // The executor's index of an experiment of the loaded description: the
  // executor creates its records of the description on the first call, as it
  // does when a run starts.
  static int executorExperiment(const char* label) {
    if (TENrOfExperiments == 0) TECreateStates();
    return TEGetExperimentID(label);
  }

 public:
  // An entry of a definition's timeline: an action of CAM setting a mode, at
  // `time` from the observation start (or from its end, with `fromEnd`).
  static IRTimelineEntry_s* modeEntry(const char* mode, double time, bool fromEnd = false);
  // An observation entry of a definition's timeline (a nested observation).
  static IRTimelineEntry_s* observationEntry(const char* experiment, const char* observation, double time);
  // A definition of CAM with those entries and parameters (name, value text).
  static yrkng::ObservationDefinition* define(const std::string& label, std::vector<IRTimelineEntry_s*> entries,
                                              const std::vector<std::pair<std::string, std::string>>& parameters = {},
                                              const std::string& experiment = "CAM");
 protected:
  // Adds the definition to the extension and computes the minimum durations.
  static yrkng::ObservationDefinition* install(yrkng::ObservationDefinition* definition);

  // The texts of the input reader's and the event handler's buffered messages.
  static std::vector<std::string> readerMessages() { return messagesOf(IRErrorBuffer); }
  static std::vector<std::string> handlerMessages() { return messagesOf(EHErrorBuffer); }
  static bool readerSaid(const std::string& text) { return holds(readerMessages(), text); }
  static bool handlerSaid(const std::string& text) { return holds(handlerMessages(), text); }
  static std::string joined(const std::vector<std::string>& texts);

  // Expands the core's timeline at that level and writes it back.
  static void expand(yrkng::CGExpLevel_t level);
  // The expanded timeline as "<seconds> <instance type> <label>" lines.
  static std::vector<std::string> expanded();

  // The core's timeline as "<seconds> <experiment> <what>" lines: a mode,
  // "OBS_START X" or "OBS_END X".
  static std::vector<std::string> coreTimeline();
  // The same with action calls and their values, "<seconds> <experiment>
  // [<mode>] [<action>(<parameter>=<value> ...)]" (without `values` only the
  // action's label), and "<seconds> <experiment> ACTIVITY <activity>".
  static std::vector<std::string> coreEntries(bool values = true);

 private:
  static std::vector<std::string> messagesOf(const YRKErrorBuffer_t& buffer);
  static bool holds(const std::vector<std::string>& texts, const std::string& text);
};
