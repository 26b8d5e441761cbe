#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "interface/reporting/ReportHandler.h"

namespace qent_test {

// The records of the process-wide JSON log as "LEVEL text" lines, taken
// (the log is empty afterwards).
inline std::vector<std::string> takeLog() {
  std::vector<std::string> lines;
  for (const auto& record : ReportHandler::getErrorJson()) {
    lines.push_back(record["severity"].get<std::string>() + " " + record["text"].get<std::string>());
  }
  return lines;
}

}  // namespace qent_test
