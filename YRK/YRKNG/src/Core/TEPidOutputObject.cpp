/*
 * Writes the comma-separated cells of a report line, two for each seen PID: volume, then rate.
 * writeDataRow is the one method that adds to seenPids, and all four rows walk that list through
 * eachSeenPid, so header, legend and units match the data written before them.
 */
#include "YRK/YRKNG/src/Core/TEPidOutputObject.h"

#include <algorithm>

namespace yrkng {

TEPidOutputObject::TEPidOutputObject(TEPID_t** pidTable, int pidCount)
    : pids(pidTable),
      nrOfPids(pidCount),
      volumeFormat(CRGetOutputFormat(CR_OUTPUT_MEMORY, CR_LEVEL_TOTAL, nullptr, nullptr)),
      rateFormat(CRGetOutputFormat(CR_OUTPUT_DATA_RATE, CR_LEVEL_TOTAL, nullptr, nullptr)) {}

template <typename WriteCells>
void TEPidOutputObject::eachSeenPid(std::stringstream& stream, WriteCells write) {
  bool first = true;
  for (int index : seenPids) {
    if (!first) stream << ",";
    first = false;
    write(*pids[index]);
  }
}

int TEPidOutputObject::writeDataRow(std::stringstream& stream) {
  // A PID disabled later keeps its columns: with index 2 enabled first and 0 afterwards, the order
  // stays 2, 0 and neither moves or repeats.
  for (int i = 0; i < nrOfPids; ++i)
    if (pids[i]->enabled == 1 && std::find(seenPids.begin(), seenPids.end(), i) == seenPids.end())
      seenPids.push_back(i);
  eachSeenPid(stream, [&](const TEPID_t& pid) {
    // A PID now disabled or without a total rate still fills its cell, with 0.0, so the cells
    // after it do not shift.
    const bool hasRate = pid.enabled == 1 && pid.selection.total.present != 0;
    writeNumberCell(stream, *volumeFormat, pid.volume);
    stream << ",";
    writeNumberCell(stream, *rateFormat, hasRate ? pid.selection.total.value : 0.0);
  });
  return 0;
}

int TEPidOutputObject::writeRowHeader(std::stringstream& stream) {
  eachSeenPid(stream, [&](const TEPID_t& pid) { stream << pid.pid << "," << pid.pid; });
  return 0;
}

int TEPidOutputObject::writeRowLegend(std::stringstream& stream) {
  eachSeenPid(stream, [&](const TEPID_t&) { stream << "Accumulated Volume, Data Rate"; });
  return 0;
}

int TEPidOutputObject::writeRowUnits(std::stringstream& stream) {
  eachSeenPid(stream, [&](const TEPID_t&) { stream << "[" << volumeFormat->unit << "],[" << rateFormat->unit << "]"; });
  return 0;
}

}  // namespace yrkng
