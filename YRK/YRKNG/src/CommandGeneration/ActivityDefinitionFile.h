#pragma once

#include <memory>
#include <string>

#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/GenericDefFile.h"

namespace yrkng {

// The reader of an activity definition file ("FileType: ACTIVITY"): one
// activity per "ActivityName:" line, with its experiment, parameters,
// timeline and plugin timeline function; each completed activity goes to its
// experiment's definitions through the input-reader extension.
class ActivityDefinitionFile : public GenericDefFile {
 public:
  ActivityDefinitionFile(const std::string& fileName, const std::string& directory);
  ~ActivityDefinitionFile() override;

  // Completes the definition still current, also after an error.
  bool endOfFile(bool processed) override;
  void processTimelineStartKeyword() override;
  void saveTimelineEntries() override;
  void processParametersKeyword() override;
  virtual void processPluginTimelineKeyword();
  void processActivityNameKeyword();
  void processExperimentKeyword();

 private:
  // Hands the current activity to its experiment (a refused duplicate is
  // reported and deleted) or, without experiment, reports `missing` and deletes it.
  void completeActivity(const std::string& missing);
  bool hasActivity(const std::string& message);

  std::unique_ptr<ActivityDefinition> activity;
};

}  // namespace yrkng
