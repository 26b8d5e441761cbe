#pragma once

#include "attitude/config/ProgressHandlerIF.h"

// Console progress bar drawn while the timelines load.
class ProgressReporter : public sims::ProgressHandlerIF {
public:
  // enabled: draw the bar (the run's stdout level is below WARNING).
  explicit ProgressReporter(bool enabled, int width = 100) : width_(width), enabled_(enabled) {}

  bool reportProgress(int percent) override;

private:
  int width_;
  bool enabled_;
};
