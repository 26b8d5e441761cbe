#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHParameters.h"

// What the reading of a pointing statement shares with the raster expansion
// and the flight-dynamics conversion.

// The request record of a request without parameters: every flag clear, slew
// policy BEFORE_NEXT, derived axes X, Y and Z, flight-dynamics fields 0, 0, 1, 0, 1.
void PHInitRequest(PTRRequest_t* request);

// Whether PHConvertPitchYaw can build its frame around the request's axis.
YRKBool_t PHCanConvertPitchYaw(const PTRRequest_t* request);

// The raster of a statement, gathered from its parameters.
typedef struct {
  int widthPoints;
  int heightPoints;
  double widthStart;
  double heightStart;
  double widthDelta;
  double heightDelta;
  int mode;
  int path;
  double slewTime;
  double jumpTime;
  char observationFile[PTR_LABEL_SIZE];
} PHRaster_t;

// Expands `entry` into one registered clone per raster point, each with its
// pitch and yaw or off-track values, mosaic type and number, shifted in time,
// with clones of the raster's observation timeline; `convert` asks for the
// pitch and yaw conversion of each point.
void PHExpandRaster(IRTimelineEntry_s* entry, const PHRaster_t* raster, YRKBool_t convert);

// The fifth flight-dynamics field: the estimator of the slew that follows.
enum { PH_FD_FIELD_ESTIMATOR = 2, PH_FD_FIELD_SLEW_ESTIMATOR = 4 };

// A counted reference to one occurrence of an event, `delta` seconds after it.
IREventEntry_t* PHCountedEvent(const char* label, int count, double delta, YRKBool_t deltaGiven);
