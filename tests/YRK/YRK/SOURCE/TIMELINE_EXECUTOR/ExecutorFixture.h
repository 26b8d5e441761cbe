#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TimelineExecutor.h"
#include "tests/YRK/support/ReaderFixture.h"

// A value of a call parameter as the input reader classifies it.
struct Arg {
  std::string label;
  DRParamValue_t value;
};
DRParamValue_t uintValue(unsigned number, int calibType = DR_CALIB_RAW);
DRParamValue_t intValue(int number, int calibType = DR_CALIB_RAW);
DRParamValue_t realValue(double number, const char* unit = "");
DRParamValue_t labelValue(const char* label, int calibType = DR_CALIB_ENG);
DRParamValue_t timeValueOf(double seconds);
DRParamValue_t dateValueOf(double date);
// The absolute date of a date text of any syntax ("2030-001T00:00:00Z").
double dateOf(const char* text);

// An experiment description loaded through the description reader, a timeline
// built in the input reader's lists, and the executor run step by step with
// every step's conflicts and change records kept as text.
class ExecutorFixture : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a configuration file (fails the test when the reader reports an error).
  void configure(const std::string& text);
  // Switches an engine setting on or off.
  void setting(int index, bool on);
  // Loads the description (fails the test when the reader reports an error).
  void describe(const std::string& edf);
  void describeFixture(const std::string& name);
  // Loads a description of tests/fixtures/YRK/executor and initialises the
  // executor on it at the reference date (fails the test unless it initialised).
  void initialiseOnFixture(const std::string& name);
  // Reads a timeline of tests/fixtures/YRK/executor through the input reader
  // (fails the test when the reader reports an error).
  void readTimelineFixture(const std::string& name);
  // Loads the event definitions and an event file of tests/fixtures/YRK/executor
  // into the event handler, which then takes its step before the executor's.
  void loadEventFixtures(const std::string& eventFile = "events.evf");
  // The timeline header: start and end relative to the reference date.
  void header(double start, double end);
  IRTimelineEntry_s* action(double time, const char* experiment, const char* action, const std::vector<Arg>& args = {},
                            const char* mode = nullptr);
  IRTimelineEntry_s* modeEntry(double time, const char* experiment, const char* mode);
  // Initialises the executor at a time relative to the reference date.
  void initialise(double start = 0.0);
  // Initialises at the reference date for a period that ends `stop` seconds
  // later, stepped as a driver does, every `stepLength` seconds.
  void initialisePeriod(double stop, double stepLength);
  // One step at a time relative to the reference date; the step's records are kept.
  void step(double time);
  // Steps of `length` seconds from the current time up to `end`.
  void runTo(double end, double length);

  int id(const char* experiment, const char* action) const;
  TEAction_t* actionOf(const char* experiment, const char* action) const;
  TEExperiment_t* experiment(const char* label) const;
  TEModule_t* module(const char* experiment, const char* module) const;
  // Every line published since the last clear, and the executor's messages only.
  std::vector<std::string> executorLines() const;

  double refDate = 0.0;
  double now = 0.0;
  // The records of the last initialisation or step: "OBJECT TYPE severity: text [RECOVERED]".
  std::vector<std::string> conflicts;
  std::vector<std::string> modeChanges;         // "EXP FROM->TO source"
  std::vector<std::string> stateChanges;        // "EXP MODULE FROM->TO source"
  std::vector<std::string> actionChanges;       // "EXP ACTION RUNNING|IDLE call level"
  std::vector<std::string> paramChanges;        // "EXP PARAMETER=text"
  std::vector<std::string> storeChanges;        // "time: rate rate ..." (incoming rates of every store)
  // Every step's action changes, in order, as "time EXP ACTION RUNNING|IDLE".
  std::vector<std::string> history;

  // Reads the current records (conflicts, changes) into the lists above.
  void collect();
  // Runs after the executor's step and before its records are read, where the
  // next-generation core takes its part of the step.
  std::function<void()> afterStep;

 private:
  // A timeline entry of a statement (an action call, a mode, or both).
  IRTimelineEntry_s* statementEntry(double time, const char* experiment, DRActionCall_t* call, const char* mode);
};
