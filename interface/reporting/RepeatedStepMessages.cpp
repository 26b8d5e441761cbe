#include "interface/reporting/RepeatedStepMessages.h"

#include <algorithm>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// ASCII letters, digits and "_": the bytes of other scripts are kept as they are.
bool isWordByte(char c) { return isDigit(c) || isLetter(c) || c == '_'; }

// A reader of one time text at a position; each `take` moves on only when it matches.
class TimeScanner {
public:
  TimeScanner(const std::string& text, std::size_t at) : text_(text), at_(at) {}
  std::size_t at() const { return at_; }

  bool take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // From `least` to `most` digits.
  bool digits(std::size_t least, std::size_t most) {
    std::size_t n = 0;
    while (at_ + n < text_.size() && n < most && isDigit(text_[at_ + n])) ++n;
    if (n < least) return false;
    at_ += n;
    return true;
  }
  // A month by its English name or its first three letters, in any case.
  bool month() {
    static const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    std::size_t n = 0;
    while (at_ + n < text_.size() && isLetter(text_[at_ + n])) ++n;
    for (const char* name : kMonths) {
      const std::size_t length = std::char_traits<char>::length(name);
      if (n != 3 && n != length) continue;
      std::size_t i = 0;
      while (i < n && (text_[at_ + i] & ~0x20) == name[i]) ++i;
      if (i == n) {
        at_ += n;
        return true;
      }
    }
    return false;
  }
  // "hh:mm:ss", a fraction of any length, then an optional "Z".
  bool clock() {
    if (!(digits(1, 2) && take(':') && digits(2, 2) && take(':') && digits(2, 2))) return false;
    TimeScanner fraction(*this);
    if (fraction.take('.') && fraction.digits(1, 9)) at_ = fraction.at_;
    take('Z');
    return true;
  }
  // A date: "2031-03-01", "2031-060", "1-March-2031", "01-Mar-2031", "2031 MAR 01" or "2031-MAR-01".
  bool date() {
    const std::size_t from = at_;
    for (bool (TimeScanner::*form)() : {&TimeScanner::isoDate, &TimeScanner::dayMonthYear, &TimeScanner::yearMonthDay}) {
      at_ = from;
      if ((this->*form)()) return true;
    }
    at_ = from;
    return false;
  }
  // The date's time of day, after "T", "_", "/" or a blank, when one follows.
  void timeOfDay() {
    TimeScanner after(*this);
    if ((after.take('T') || after.take('_') || after.take('/') || after.take(' ')) && after.clock()) at_ = after.at_;
  }
  // A number followed by the name of a time scale ("9.8340487018538E+08 TDB"): an epoch.
  bool epoch() {
    if (!digits(1, 40)) return false;
    TimeScanner fraction(*this);
    if (fraction.take('.') && fraction.digits(0, 40)) at_ = fraction.at_;
    TimeScanner exponent(*this);
    if (exponent.take('E') || exponent.take('e')) {
      if (!exponent.take('+')) exponent.take('-');
      if (exponent.digits(1, 4)) at_ = exponent.at_;
    }
    TimeScanner scale(*this);
    if (!scale.take(' ')) return false;
    for (const char* name : {"TDB", "TDT", "TT", "UTC", "TAI", "ET"}) {
      TimeScanner word(scale);
      const char* c = name;
      while (*c != '\0' && word.take(*c)) ++c;
      if (*c == '\0' && !word.wordFollows()) return true;
    }
    return false;
  }
  // Whether a letter, digit or "_" follows: the match ended inside a word.
  bool wordFollows() const { return at_ < text_.size() && isWordByte(text_[at_]); }

private:
  bool isoDate() {
    if (!(digits(4, 4) && take('-'))) return false;
    TimeScanner dayOfYear(*this);
    if (dayOfYear.digits(3, 3) && dayOfYear.take('T') && dayOfYear.clock()) {
      at_ = dayOfYear.at_;
      return true;
    }
    return digits(2, 2) && take('-') && digits(2, 2);
  }
  bool dayMonthYear() { return digits(1, 2) && take('-') && month() && take('-') && digits(4, 4); }
  bool yearMonthDay() {
    if (!digits(4, 4)) return false;
    const char separator = at_ < text_.size() ? text_[at_] : '\0';
    return (separator == ' ' || separator == '-') && take(separator) && month() && take(separator) && digits(1, 2);
  }

  const std::string& text_;
  std::size_t at_;
};

// The end of the step time that starts at `at`, or `at` when none does:
// a date with or without its time of day, a time of day, a relative time
// ("0_06:00:01", "001.06:00:01") or an epoch.
std::size_t stepTimeEnd(const std::string& text, std::size_t at) {
  TimeScanner date(text, at);
  if (date.date()) {
    date.timeOfDay();
    if (!date.wordFollows()) return date.at();
  }
  TimeScanner clock(text, at);
  if (clock.clock() && !clock.wordFollows()) return clock.at();
  TimeScanner relative(text, at);
  if (relative.digits(1, 9) && (relative.take('_') || relative.take('.')) && relative.clock() &&
      !relative.wordFollows())
    return relative.at();
  TimeScanner epoch(text, at);
  if (epoch.epoch()) return epoch.at();
  return at;
}

}  // namespace

std::string RepeatedStepMessages::withoutStepTimes(const std::string& text) {
  std::string key;
  key.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isWordByte(text[at])) {
      key += text[at++];
      continue;
    }
    // A time starts a word: "CAM1" and "x2031-03-01" are names.
    const std::size_t end = isDigit(text[at]) && (at == 0 || text[at - 1] != '.') ? stepTimeEnd(text, at) : at;
    if (end > at) {
      key += '#';
      at = end;
      continue;
    }
    while (at < text.size() && isWordByte(text[at])) key += text[at++];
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
  key += withoutStepTimes(record.getMessageText());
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
