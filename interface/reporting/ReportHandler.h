#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "interface/reporting/MessageInstance.h"
#include "interface/reporting/RepeatedStepMessages.h"

// The session's message sink: prints messages at or above the stdout level,
// appends every message to the process-wide JSON log and hands it to the
// host's message callback when one is set.
class ReportHandler {
public:
  using Callback = int (*)(std::string);

  ReportHandler();
  ~ReportHandler();
  ReportHandler(const ReportHandler&) = delete;
  ReportHandler& operator=(const ReportHandler&) = delete;

  MessageInstance::ModuleRef registerModule(const std::string& name);
  void reportMessage(MessageInstance& record);
  // Prints a line as a message of `level` is printed, without a time, and
  // adds nothing to the log: for a process that may not touch the library's
  // shared state (a forked one).
  static void printOnly(const std::string& level, const std::string& module, const std::string& text);

  bool setStdOutLogLevel(const std::string& name);
  int getLogLevelFromString(const std::string& name) const;
  int getStdOutLogLevel() const { return stdOutLevel_; }
  const std::string& levelName(MessageInstance::severity_e severity) const;

  void setJsonLogFile(const std::string& path) { jsonLogFile_ = path; }
  const std::string& getJsonLogFile() const { return jsonLogFile_; }
  void setOnMessageCallback(Callback const& callback) { callback_ = callback; }

  // Writes the JSON log (indented by 4) to the file and empties it. A file
  // that cannot be written is an ERROR with the system's reason (kept in the
  // log, which stays as it was, as does an old file); false then.
  bool writeJsonOutput(const std::string& path);
  // Last act of a run: writes the JSON log file when one is set; false when
  // that failed.
  bool finalise();
  // The records gathered since the last fetch; the log is empty afterwards.
  static nlohmann::json getErrorJson();
  // Whether the log holds records not fetched or written yet.
  static bool hasRecords();
  static void resetErrorJson();

  // The simulation loop's steps (RepeatedStepMessages): between beginStep and
  // endStep a message that continues a run of consecutive steps is only
  // counted; a run that ends is reported once more with the steps it hit,
  // at the end of the step that did not continue it, or at endSteps.
  void beginStep(const AbsTime& time);
  void endStep();
  void endSteps();

private:
  void reportRepeats(const std::vector<RepeatedStepMessages::Repeat>& repeats);

  std::array<std::string, 7> levelNames_;
  MessageInstance::ModuleRegistry modules_;
  int stdOutLevel_ = MessageInstance::INFO;
  std::string jsonLogFile_;
  Callback callback_ = nullptr;
  RepeatedStepMessages steps_;
};
