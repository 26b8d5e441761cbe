#include "interface/reporting/ProgressReporter.h"

#include <iostream>

bool ProgressReporter::reportProgress(int percent) {
  if (!enabled_) return true;
  std::cout << "[";
  if (width_ > 0) {
    const int done = static_cast<int>(width_ * (percent / 100.0));
    for (int cell = 0; cell < width_; ++cell) std::cout << (cell < done ? '=' : cell == done ? '>' : ' ');
  }
  std::cout << "] " << percent << " %\r" << std::flush;
  if (percent > 99) {
    enabled_ = false;
    std::cout << std::endl;
  }
  return true;
}
