#include "interface/reporting/RepeatedStepMessages.h"

#include <algorithm>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII letters, digits and "_": the bytes of other scripts are kept as they are.
bool isWordByte(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

}  // namespace

std::string RepeatedStepMessages::withoutNumbers(const std::string& text) {
  std::string key;
  key.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isWordByte(text[at])) {
      key += text[at++];
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isWordByte(text[end])) ++end;
    if (isDigit(text[at])) {
      key += '#';
    } else {
      key.append(text, at, end - at);
    }
    at = end;
  }
  return key;
}

void RepeatedStepMessages::beginStep(double seconds) {
  inStep_ = true;
  step_ = seconds;
  ++index_;
}

bool RepeatedStepMessages::isRepeat(const MessageInstance& record, const std::string& moduleText,
                                    const std::string& levelText) {
  std::string key = moduleText;
  key += '\n';
  key += levelText;
  key += '\n';
  key += withoutNumbers(record.getMessageText());
  const auto found = runs_.find(key);
  if (found == runs_.end()) {
    Run run;
    run.repeat.first = record;
    run.repeat.firstStep = run.repeat.lastStep = step_;
    run.repeat.steps = 1;
    run.order = reported_++;
    run.firstIndex = run.lastIndex = index_;
    runs_.emplace(std::move(key), std::move(run));
    return false;
  }
  Run& run = found->second;
  if (run.firstIndex == index_) return false;
  if (run.lastIndex != index_) {
    run.lastIndex = index_;
    run.repeat.lastStep = step_;
    ++run.repeat.steps;
  }
  return true;
}

std::vector<RepeatedStepMessages::Repeat> RepeatedStepMessages::takeEnded(bool all) {
  std::vector<const Run*> ended;
  for (const auto& [key, run] : runs_) {
    if ((all || run.lastIndex != index_) && run.repeat.steps > 1) ended.push_back(&run);
  }
  std::sort(ended.begin(), ended.end(), [](const Run* a, const Run* b) { return a->order < b->order; });
  std::vector<Repeat> repeats;
  repeats.reserve(ended.size());
  for (const Run* run : ended) repeats.push_back(run->repeat);
  for (auto run = runs_.begin(); run != runs_.end();) {
    run = all || run->second.lastIndex != index_ ? runs_.erase(run) : std::next(run);
  }
  return repeats;
}

std::vector<RepeatedStepMessages::Repeat> RepeatedStepMessages::endStep() {
  inStep_ = false;
  return takeEnded(false);
}

std::vector<RepeatedStepMessages::Repeat> RepeatedStepMessages::endSteps() {
  inStep_ = false;
  return takeEnded(true);
}
