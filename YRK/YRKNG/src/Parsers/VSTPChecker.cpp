/*
 * Builds a map from slot-opening to slot-closing labels and answers lookups in both directions;
 * init has to run first, as an empty map matches nothing.
 */
#include "YRK/YRKNG/src/Parsers/VSTPChecker.h"

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace yrkng {

bool VSTPChecker::init(const std::string& experiment) {
  // Cleared before any return, so a failed or unknown experiment keeps no old pairs.
  startToEnd.clear();
  const DRExperiment_t* record = DRGetExperimentL(experiment.c_str());
  if (record == nullptr) return true;
  if (record->nrOfVSTPStartActions != record->nrOfVSTPEndActions) return false;
  // A start label listed twice keeps its last end label.
  for (int i = 0; i < record->nrOfVSTPStartActions; ++i)
    startToEnd[record->vstpStartAction[i]] = record->vstpEndAction[i];
  return true;
}

bool VSTPChecker::isVSTPStartAction(const std::string& label) const { return startToEnd.count(label) > 0; }

bool VSTPChecker::isVSTPEndAction(const std::string& label) const {
  for (const auto& pair : startToEnd)
    if (pair.second == label) return true;
  return false;
}

std::string VSTPChecker::getVSTPEndAction(const std::string& startLabel) const {
  const auto found = startToEnd.find(startLabel);
  return found == startToEnd.end() ? std::string() : found->second;
}

std::string VSTPChecker::getVSTPStartAction(const std::string& endLabel) const {
  // If several starts share an end, the alphabetically first is returned.
  for (const auto& pair : startToEnd)
    if (pair.second == endLabel) return pair.first;
  return std::string();
}

}  // namespace yrkng
