// A raster scan expanded into one pointing entry per point, in the order of
// its path, each followed in time by the previous point's duration and slew,
// and each with its own copy of the raster's observation timeline.
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHRequest.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

typedef std::vector<IRTimelineEntry_s*> Entries;

// An include entry at the request's time, built by hand when include files are
// kept as entries instead of read: a clone of a pattern that carries the
// request's timing and an include record.
IRTimelineEntry_s* includeEntry(const IRTimelineEntry_s* request, const char* fileName) {
  IRIncludeDef_t include = {};
  include.hasExperiment = request->pointingDef->experimentGiven;
  include.experiment = request->pointingDef->experiment;
  YRKSafeStrCopy(include.fileName, sizeof include.fileName, fileName);
  IRTimelineEntry_s pattern = *request;
  pattern.nrOfMessages = 0;
  pattern.messages = nullptr;
  pattern.extraFields = nullptr;
  pattern.entryKind = IR_INCLUDE_ENTRY;
  pattern.pointingDef = nullptr;
  pattern.includeFile = &include;
  IRTimelineEntry_s* entry = nullptr;
  PHCloneTimelineEntry(&pattern, &entry, 0);
  return entry;
}

// The observation timeline of the raster, read once: the entries its file adds
// to the timeline list are taken off it again and kept for the points.
Entries observationEntries(const IRTimelineEntry_s* request, const char* fileName) {
  Entries kept;
  YRKBool_t readTimeline = 0;
  YRKBool_t allowPointing = 0;
  YRKBool_t readPointing = 0;
  InputReaderGetInputType(&readTimeline, &allowPointing, &readPointing);
  if (fileName[0] == '\0' || readTimeline == 0 || allowPointing == 0) return kept;
  if (CRSkipIncludeFileParser != 0) {
    IRTimelineEntry_s* include = includeEntry(request, fileName);
    if (include != nullptr) kept.push_back(include);
    return kept;
  }
  const IRPointingDef_t* pointing = request->pointingDef;
  const int before = IRNrOfTimelineEntries;
  if (request->timeKind == IR_EVENT_ENTRY) {
    IRFileReaderProcessFile(fileName, IR_INCLUDE_EVENT_RELATIVE, request->eventEntry, pointing->experimentGiven,
                            pointing->experiment, 0, 0.0, 0, 0, nullptr, 0, 0);
  } else {
    const double time = request->timeEntry->time - IRGetCurrentFileLevel()->totalOffset;
    IRFileReaderProcessFile(fileName, IR_INCLUDE_TIME_RELATIVE, nullptr, pointing->experimentGiven,
                            pointing->experiment, 0, time, 0, 0, nullptr, 0, 0);
  }
  for (int i = before; i < IRNrOfTimelineEntries; ++i) {
    kept.push_back(IRTimelineEntry[i]);
    IRTimelineEntry[i] = nullptr;
  }
  if (IRNrOfTimelineEntries > before) IRNrOfTimelineEntries = before;
  return kept;
}

// The point's values, the height value in the first field, the width value in
// the second.
void setPointValues(PTRRequest_t* request, int mode, double height, double width) {
  switch (mode) {
    case PH_RASTER_OFF_TRACK_ANGLES:
      request->alongTrackAngle = height;
      request->crossTrackAngle = width;
      break;
    case PH_RASTER_OFF_SC_ANGLES:
      request->alongScAngle = height;
      request->crossScAngle = width;
      break;
    case PH_RASTER_OFF_TRACK_DISTANCE:
      request->alongTrackDistance = height;
      request->crossTrackDistance = width;
      break;
    default:
      request->pitch = height;
      request->yaw = width;
      break;
  }
}

int mosaicTypeOf(int point, int count) {
  if (count == 1) return PH_MOSAIC_SINGLE;
  if (point == 0) return PH_MOSAIC_START;
  return point == count - 1 ? PH_MOSAIC_END : PH_MOSAIC_INTER;
}

}  // namespace

void PHExpandRaster(IRTimelineEntry_s* entry, const PHRaster_t* raster, YRKBool_t convert) {
  Entries observations = observationEntries(entry, raster->observationFile);
  const bool heightOuter = raster->path == PH_PATH_WIDTH_HEIGHT || raster->path == PH_PATH_WIDTH_JUMP_HEIGHT;
  const bool serpentine = raster->path == PH_PATH_WIDTH_HEIGHT || raster->path == PH_PATH_HEIGHT_WIDTH;
  const int outerCount = heightOuter ? raster->heightPoints : raster->widthPoints;
  const int innerCount = heightOuter ? raster->widthPoints : raster->heightPoints;
  const int total = outerCount * innerCount;
  double offset = 0.0;
  for (int outer = 0; outer < outerCount; ++outer) {
    for (int step = 0; step < innerCount; ++step) {
      const int inner = serpentine && outer % 2 == 1 ? innerCount - 1 - step : step;
      const int heightIndex = heightOuter ? outer : inner;
      const int widthIndex = heightOuter ? inner : outer;
      const int point = outer * innerCount + step;
      IRTimelineEntry_s* clone = nullptr;
      if (PHCloneTimelineEntry(entry, &clone, 1) == 0) break;
      PHShiftEntryTime(clone, offset);
      PTRRequest_t* request = &clone->pointingDef->request;
      setPointValues(request, raster->mode, raster->heightStart + heightIndex * raster->heightDelta,
                     raster->widthStart + widthIndex * raster->widthDelta);
      if (convert != 0 && raster->mode == PH_RASTER_PITCH_YAW && (request->pitch != 0.0 || request->yaw != 0.0))
        PHConvertPitchYaw(request);
      request->mosaicType = mosaicTypeOf(point, total);
      request->mosaicPointNumber = point + 1;
      if (point > 0) request->mtlCommandsGiven = 0;
      for (IRTimelineEntry_s* observation : observations) {
        IRTimelineEntry_s* copy = nullptr;
        if (PHCloneTimelineEntry(observation, &copy, 1) != 0) PHShiftEntryTime(copy, offset);
      }
      if (clone->pointingDef->durationGiven != 0) offset += clone->pointingDef->duration;
      if (step < innerCount - 1) {
        offset += raster->slewTime;
      } else if (outer < outerCount - 1) {
        offset += raster->jumpTime;
      }
    }
  }
  for (IRTimelineEntry_s* observation : observations) IRFreeTimelineEntry(observation);
}
