#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The record of an operations-centre flight-dynamics pointing block while it
// is read: one per open file, held by the reader's file level. The reader
// opens it at BEGIN through the pointing handler (IRBeginVOXAFDBlock,
// IRPointingServices.h), which fills it line by line and completes it at END;
// what the completion leaves in it (the block's entry, the mosaic points'
// entries, the END entry) the reader takes over. What the record owns is the
// reader's memory, which the reader frees.

struct IRTimelineEntry_s;

#define PH_FD_TEXT_SIZE 40

// The parameters of a block, one row each; TBEG also stands for TBEGIN, AXIS for
// POINTING_AXIS, LAT, LON and HEI for their long forms.
typedef enum {
  PH_FD_TYPE = 0,
  PH_FD_SCICASE,
  PH_FD_TBEG,
  PH_FD_TEND,
  PH_FD_NORTH,
  PH_FD_FLAGCOMMS,
  PH_FD_HGA,
  PH_FD_ECLIPTIC,
  PH_FD_PARAMETER_SET,
  PH_FD_TARGETDIR,
  PH_FD_BODYDIR,
  PH_FD_XAXIS,
  PH_FD_YAXIS,
  PH_FD_ZAXIS,
  PH_FD_ANGLE,
  PH_FD_ANG_X_EAST,
  PH_FD_RADIUS,
  PH_FD_OBJECT,
  PH_FD_SECOND_AXIS,
  PH_FD_OFFSET_CA,
  PH_FD_INIT_TIME_FIXED,
  PH_FD_FINAL_TIME_FIXED,
  PH_FD_MOTION,
  PH_FD_TREF_0,
  PH_FD_TREF_1,
  PH_FD_AXIS1,
  PH_FD_AXIS2,
  PH_FD_AXIS3,
  PH_FD_ANG1_START,  // then ANG1_END, ANG1D_START, ANG1D_END, and the same for 2 and 3
  PH_FD_ANG3D_END = PH_FD_ANG1_START + 11,
  PH_FD_LOS,
  PH_FD_AXIS_ALONG_NORMAL,
  PH_FD_SLIT_AXIS,
  PH_FD_BODY,
  PH_FD_THERMAL_CONDITION,
  PH_FD_AXIS,
  PH_FD_LAT,
  PH_FD_LON,
  PH_FD_HEI,
  PH_FD_YDIR,
  PH_FD_ID,
  PH_FD_EAST_WEST,
  PH_FD_ACROSS_OFFSET,
  PH_FD_ALONG_OFFSET,
  PH_FD_RA,
  PH_FD_DEC,
  PH_FD_RW_ZERO_CROSSING_ALLOWED,
  PH_FD_USED_ESTIMATOR,
  PH_FD_NR_OF_PARAMS
} PHFDParamID_t;

// One parameter: its given flag and its value. Flags hold 1 for TRUE (YDIR:
// positive, EAST_WEST: east); TYPE holds the block type in `code` and the spot
// name or limb body in `text`; TREF_0 and TREF_1 hold seconds after the start.
typedef struct {
  YRKBool_t given;
  double value[3];
  int code;
  char text[PH_FD_TEXT_SIZE];
} PHFDParam_t;

// TBEG or TEND: an absolute time (seconds past J2000) or an event reference.
typedef struct {
  YRKBool_t isEvent;
  double time;
  char event[PH_FD_TEXT_SIZE];
  int count;
  double delta;
} PHFDTime_t;

// A completed point of a MOSAIC block: rotations about the pointing frame's Y
// and X axes (degrees) and the slew after the point (seconds after the block's
// start; unused for the last point). `entry` is the point's own entry, made at END.
typedef struct {
  double roty;
  double rotx;
  double slewStart;
  double slewEnd;
  struct IRTimelineEntry_s* entry;
} PHMosaicPoint_t;

// The point being read: ROTY, ROTX, slew start and slew end, each with its flag.
enum { PH_MOSAIC_ROTY = 0, PH_MOSAIC_ROTX = 1, PH_MOSAIC_SLEW_START = 2, PH_MOSAIC_SLEW_END = 3 };
typedef struct {
  YRKBool_t given[4];
  double value[4];
} PHMosaicItems_t;

typedef struct {
  YRKBool_t blockOpen;
  // Set by the reader for a "C--" line; every line up to END is then accepted
  // without effect. The pointing handler never clears it; the reader does, at
  // the next BEGIN.
  YRKBool_t ignoreParameters;
  struct IRTimelineEntry_s* entry;  // owned until END hands it over or frees it
  YRKBool_t endEntryWanted;
  struct IRTimelineEntry_s* endEntry;
  YRKBool_t failed;  // set at BEGIN when the block is not allowed, and by every error
  YRKBool_t mosaicErrorReported;
  PHFDParam_t param[PH_FD_NR_OF_PARAMS];
  PHFDTime_t start;
  PHFDTime_t end;
  int nrOfMosaicPoints;
  PHMosaicPoint_t** mosaicPoint;  // owned, with their entries
  PHMosaicItems_t currentPoint;
  YRKBool_t landerItemsGiven;
} IRVOXAFDBlock_t;

// Frees what a block owns (its entry, the mosaic points with their entries and
// the END entry) and closes it; used for a file that ends inside a block.
void IRFreeVOXAFDBlock(IRVOXAFDBlock_t* block);
// Frees the mosaic points with their entries.
void IRFreeVOXAFDMosaicPoints(IRVOXAFDBlock_t* block);
