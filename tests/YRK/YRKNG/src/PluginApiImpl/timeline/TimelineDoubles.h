#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/CommandGeneration/ITimeline.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

namespace qent_test {

// A timeline entry with its own labels, absolute time and parameters: it
// stands for the action and activity instances the timeline model does not
// build yet, and for parents of any kind.
class LabelledEntry : public yrkng::TimelineEntryInstance {
 public:
  LabelledEntry(yrkng::TimelineInstanceType_e type, std::string experimentLabel, std::string label, double time = 0,
                double duration = 0)
      : TimelineEntryInstance(type),
        experiment(std::move(experimentLabel)),
        name(std::move(label)),
        at(time),
        length(duration) {}

  yrkng::YRKValue* getParameter(const char* parameter) const override {
    const auto found = parameters.find(parameter);
    return found != parameters.end() ? found->second.get() : nullptr;
  }
  std::map<std::string, yrkng::YRKValue*> getParameters() const override {
    std::map<std::string, yrkng::YRKValue*> all;
    for (const auto& [key, value] : parameters) all[key] = value.get();
    return all;
  }
  double getExecutionTime() const override { return at; }
  bool setExecutionTime(double time) override {
    at = time;
    return true;
  }
  double getDuration() const override { return length; }
  std::string getExperimentLabel() const override { return experiment; }
  std::string getInstanceLabel() const override { return name; }
  ITimelineInstance* clone() const override {
    auto* copy = new LabelledEntry(getInstanceType(), experiment, name, at, length);
    for (const auto& [key, value] : parameters) copy->setReal(key, value->getDouble(0));
    return copy;
  }

  void setReal(const std::string& key, double value) {
    auto parameter = std::make_unique<yrkng::YRKValueImpl>(yrkng::DT_DOUBLE, 1);
    parameter->setDouble(value, 0);
    parameters[key] = std::move(parameter);
  }
  void setText(const std::string& key, const std::string& value) {
    auto parameter = std::make_unique<yrkng::YRKValueImpl>(yrkng::DT_STRING, 1);
    parameter->setString(value);
    parameters[key] = std::move(parameter);
  }

 private:
  std::string experiment;
  std::string name;
  double at;
  double length;
  std::map<std::string, std::unique_ptr<yrkng::YRKValueImpl>> parameters;
};

// A timeline of labelled entries that it owns, in insertion order.
class TimelineDouble : public yrkng::ITimeline {
 public:
  LabelledEntry* add(yrkng::TimelineInstanceType_e type, const std::string& experiment, const std::string& label,
                     double time) {
    entries.push_back(std::make_unique<LabelledEntry>(type, experiment, label, time));
    return entries.back().get();
  }
  std::vector<yrkng::TimelineEntryInstance*> getInstances(yrkng::TimelineInstanceType_e type) const override {
    std::vector<yrkng::TimelineEntryInstance*> kept;
    for (const auto& entry : entries)
      if (entry->getInstanceType() == type) kept.push_back(entry.get());
    return kept;
  }
  std::vector<yrkng::TimelineEntryInstance*> getInstances() const override {
    std::vector<yrkng::TimelineEntryInstance*> all;
    for (const auto& entry : entries) all.push_back(entry.get());
    return all;
  }
  bool removeTimelineInstance(yrkng::ITimelineInstance* instance) override {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [instance](const auto& entry) { return entry.get() == instance; });
    if (found == entries.end()) return false;
    entries.erase(found);
    return true;
  }
  yrkng::ITimelineInstance* copyTimelineInstance(yrkng::ITimelineInstance* instance) override {
    auto* entry = dynamic_cast<LabelledEntry*>(instance);
    if (entry == nullptr) return nullptr;
    entries.emplace_back(static_cast<LabelledEntry*>(entry->clone()));
    return entries.back().get();
  }
  yrkng::ITimelineInstance* createTimelineInstance(yrkng::TimelineInstanceType_e type, const std::string& experiment,
                                                   const std::string& label) override {
    return add(type, experiment, label, 0);
  }
  void addTimelineInstance(yrkng::TimelineEntryInstance* instance) override {
    if (auto* entry = dynamic_cast<LabelledEntry*>(instance))
      entries.emplace_back(entry);
    else
      delete instance;
  }

  // "<type> <experiment> <label> <time>" per entry.
  std::vector<std::string> lines() const {
    std::vector<std::string> texts;
    for (const auto& entry : entries)
      texts.push_back(std::to_string(entry->getInstanceType()) + " " + entry->getExperimentLabel() + " " +
                      entry->getInstanceLabel() + " " + std::to_string(static_cast<long>(entry->getExecutionTime())));
    return texts;
  }

 private:
  std::vector<std::unique_ptr<LabelledEntry>> entries;
};

}  // namespace qent_test
