#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWEventOptions.h"

#include <cstdio>

namespace {

const char* const kTimeRefText[5] = {"UTC", "UTC+PD", "UTC-PD", "UTC+2PD", "UTC-2PD"};

std::string unsignedOption(const char* name, int value) {
  char text[64];
  std::snprintf(text, sizeof text, "%s = %u", name, static_cast<unsigned>(value));
  return text;
}

}  // namespace

OWEventOptions OWGetEventOptions(const IREventEntry_t* event, const std::function<std::string(double)>& windowBound) {
  OWEventOptions result;
  std::vector<std::string>& options = result.options;
  if (event->timeRef >= IR_UTC_PLUS_PD && event->timeRef <= IR_UTC_MINUS_2PD) {
    options.push_back(std::string("TIME_REF = ") + kTimeRefText[event->timeRef]);
    result.count += 1;
  }
  if (event->hasExpItem != 0 && event->experiment != nullptr && event->item != nullptr) {
    options.push_back(std::string("EXP = ") + event->experiment);
    options.push_back(std::string("ITEM = ") + event->item);
    result.count += 2;
  }
  if (event->kind == IR_COUNTED_EVENT) {
    std::string option = unsignedOption("COUNT", event->countFrom);
    if (event->countTo > 0) option += " " + unsignedOption("COUNT2", event->countTo);
    options.push_back(option);
    result.count += 1;
  } else if (event->kind == IR_SPECIFIC_EVENT) {
    options.push_back("EARLIEST = " + windowBound(event->windowStart));
    options.push_back("LATEST = " + windowBound(event->windowEnd));
    result.count += 2;
    if (event->minNumber > 0 || event->maxNumber > 0) {
      options.push_back(unsignedOption("MIN_NR", event->minNumber));
      options.push_back(unsignedOption("MAX_NR", event->maxNumber));
      result.count += 2;
    }
  }
  if (event->resolveMode == IR_RESOLVE_ORIGINAL) {
    options.push_back("RESOLVE = ORIGINAL");
    result.count += 1;
  }
  return result;
}
