#include "interface/reporting/ProgressReporter.h"

#include <iostream>
#include "platform/StandardStreams.h"

bool ProgressReporter::reportProgress(int percent) {
  if (!enabled_) return true;
  qent::standardOutput() << "[";
  if (width_ > 0) {
    const int done = static_cast<int>(width_ * (percent / 100.0));
    for (int cell = 0; cell < width_; ++cell) qent::standardOutput() << (cell < done ? '=' : cell == done ? '>' : ' ');
  }
  qent::standardOutput() << "] " << percent << " %\r" << std::flush;
  if (percent > 99) {
    enabled_ = false;
    qent::standardOutput() << std::endl;
  }
  return true;
}
