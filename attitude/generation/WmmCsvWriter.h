#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"

class MomMgtEngine;
class csvfile;

namespace sims {

// The wheel-momentum log: a header of 29 column names, then one row per
// wheel-momentum step with the time, the spacecraft and attracting-body
// positions, the quaternion handed to the momentum engine and the engine's
// state at that time. Rows come in strictly increasing time; a repeated or
// earlier time writes nothing.
class WmmCsvWriter {
public:
  // Starts the file (under a temporary name) with its header; a file that
  // cannot be created or written is reported through `report`.
  WmmCsvWriter(const std::string& path, int precision, const std::string& separator, qent::WriteReporter report = {});
  ~WmmCsvWriter();
  WmmCsvWriter(const WmmCsvWriter&) = delete;
  WmmCsvWriter& operator=(const WmmCsvWriter&) = delete;

  static const std::vector<std::string>& getColumnNames();
  // No failure so far.
  bool good() const;
  // Puts the file in place; false when a write failed. A writer destroyed
  // without it leaves the old file.
  bool close();

  // quaternion: the engine's, scalar first.
  void writeCurrentState(double t, const double* scPosition, const double* bodyPosition, const double* quaternion,
                         const MomMgtEngine* engine);

private:
  void initHeader();

  std::unique_ptr<csvfile> file;
  double lastTime;
};

}  // namespace sims
