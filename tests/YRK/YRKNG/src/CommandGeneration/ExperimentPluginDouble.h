/*
 * Plays the part of the experiment plugins so that a test can script what a timeline function
 * does. Neither registration query turns a name away, and only "libexp.so" loads. A timeline call
 * is logged in calls and then handed to onTimeline, while a PTR call answers with a block naming
 * its function.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/CommandGeneration/IExperimentPlugins.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"

namespace qent_test {

// Experiment plugins whose timeline function is the test's own.
class ExperimentPluginDouble : public yrkng::IExperimentPlugins {
 public:
  std::function<bool(yrkng::TimelineEntryInstance*, yrkng::ITimeline*)> onTimeline;
  std::vector<std::string> calls;
  bool loadLibrary(const std::string& first, const std::string&) override { return first == "libexp.so"; }
  bool isTimelineFunctionRegistered(const std::string&, const std::string&) override { return true; }
  bool isPTRFunctionRegistered(const std::string&, const std::string&) override { return true; }
  bool callTimelineCallbacks(const std::string& experiment, const std::string& function,
                             yrkng::TimelineEntryInstance* instance, yrkng::ITimeline* timeline) override {
    // Logged before the callback runs, so a callback that returns false still leaves its line.
    calls.push_back(experiment + " " + function + " " + instance->getInstanceLabel());
    // An empty std::function would throw when called, so a test that sets none gets success.
    return onTimeline ? onTimeline(instance, timeline) : true;
  }
  std::string callPTRCallbacks(const std::string&, const std::string& function,
                               yrkng::TimelineEntryInstance*) override {
    return "<block ref=\"" + function + "\"/>";
  }
  void finaliseExperimentPlugins() override {}
};

}  // namespace qent_test
