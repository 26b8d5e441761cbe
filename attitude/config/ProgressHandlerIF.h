#pragma once

namespace sims {

// Receives the progress of a long operation of the attitude module.
class ProgressHandlerIF {
public:
  virtual ~ProgressHandlerIF() = default;
  // percent: 0 to 100; the answer is reserved for cancelling.
  virtual bool reportProgress(int percent) = 0;
};

}  // namespace sims
