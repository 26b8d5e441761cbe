#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The payload of a pointing entry: the pointing definition with its request
// record. The input reader allocates, copies and frees it; the pointing handler
// fills and reads it. Given flags are booleans (0 or 1); angles are degrees,
// distances metres, times seconds.

#define PTR_LABEL_SIZE 40

typedef int PTRMode_t;
enum {
  PTR_MODE_INERT = 1,
  PTR_MODE_NADIR = 2,
  PTR_MODE_TRACK = 3,
  PTR_MODE_LIMB = 4,
  PTR_MODE_SPECULAR = 5,
  PTR_MODE_VELOCITY = 6,
  PTR_MODE_THRUST = 7,
  PTR_MODE_WARMUP = 8,
  PTR_MODE_MAINT = 9,
  PTR_MODE_MNT_WOL = 10,
  PTR_MODE_MNT_OCM = 11,
  PTR_MODE_MNT_SA = 12,
  PTR_MODE_CUSTOM = 13
};

// 0 a request that starts a pointing, 1 the END half of a START/END pair.
typedef int IRPointingType_t;
enum { IR_POINTING_START = 0, IR_POINTING_END = 1 };

// One derived rotation: its axis, then start and end angles and rates.
typedef struct {
  YRKBool_t anglesGiven;
  double axis[3];
  YRKBool_t startAngleGiven;
  double startAngle;
  YRKBool_t endAngleGiven;
  double endAngle;
  YRKBool_t startRateGiven;
  double startRate;
  YRKBool_t endRateGiven;
  double endRate;
} PTRDerivedRotation_t;

typedef struct {
  double startTime;  // absolute; filled when the request list is published
  YRKBool_t durationGiven;
  double endTime;
  double duration;
  YRKBool_t observationGiven;
  int observation;
  YRKBool_t groupTagGiven;
  char groupTag[PTR_LABEL_SIZE];
  YRKBool_t scienceCaseGiven;
  int scienceCase;
  int pointingAxis;
  double pointingAxisVector[3];
  YRKBool_t pointingAxisFromRaDec;
  double pointingAxisRa;
  double pointingAxisDec;
  YRKBool_t objectToBePointedGiven;
  char objectToBePointed[PTR_LABEL_SIZE];
  YRKBool_t upVectorGiven;
  double upVector[3];
  YRKBool_t refBodyGiven;
  char refBody[PTR_LABEL_SIZE];
  PTRMode_t mode;
  int inertialTargetKind;  // INERT: 0 RA/DEC, 1 vector, 2 object
  double inertialRa;
  double inertialDec;
  double inertialVector[3];
  char inertialObject[PTR_LABEL_SIZE];
  int nadirOffsetKind;  // NADIR: 0 none, 1 position and offset angle, 2 offset vector
  double positionAngle;
  double offsetAngle;
  double offsetVector[3];
  int trackTargetKind;  // TRACK: 0 lat/lon/radius, 1 lat/lon/height, 2 object
  double trackLatitude;
  double trackLongitude;
  double trackRadius;
  double trackHeight;
  char trackObject[PTR_LABEL_SIZE];
  int limbKind;  // LIMB: 0 latitude, 1 object, 2 position angle or limb position, 3 limb angle
  double limbLatitude;
  char limbObject[PTR_LABEL_SIZE];
  int node;
  double limbPositionAngle;
  int limbPosition;
  double limbAngle;
  int angleType;
  double limbHeight;
  double pitch;
  double yaw;
  YRKBool_t pitchYawConverted;
  double givenPitch;
  double givenYaw;
  double alongTrackAngle;
  double crossTrackAngle;
  double alongScAngle;
  double crossScAngle;
  double alongTrackDistance;
  double crossTrackDistance;
  char crossTrackLandmark[PTR_LABEL_SIZE];
  int rollMode;
  YRKBool_t refAxisGiven;
  double refAxis[3];
  YRKBool_t refObjectGiven;
  char refObject[PTR_LABEL_SIZE];
  YRKBool_t rollAxisRaDecGiven;
  double rollAxisRa;
  double rollAxisDec;
  YRKBool_t rollAxisGiven;
  double rollAxis[3];
  double angleXEast;
  YRKBool_t gsepVersionGiven;
  int gsepVersion;
  YRKBool_t spiralGiven;
  double spiralRadius;
  double spiralSpacing;
  double spiralSlewRate;
  int spiralOrientation;
  YRKBool_t inertialiseOffsetGiven;
  double inertialiseOffset;
  int slewPolicy;
  YRKBool_t slewRateGiven;
  double slewRate;
  YRKBool_t slewAccGiven;
  double slewAcc;
  int frame;
  int north;
  YRKBool_t northFixed;
  int flagComms;
  YRKBool_t flagCommsFixed;
  int hga;
  YRKBool_t hgaFixed;
  int ecliptic;
  YRKBool_t eclipticFixed;
  int yDirection;
  YRKBool_t yDirectionFixed;
  int slewPath;
  int mosaicType;
  int mosaicPointNumber;
  YRKBool_t mtlCommandsGiven;
  int nrOfMtlCommands;
  int thermalCondition;
  YRKBool_t derivedPointingGiven;
  YRKBool_t derivedRefTime0Given;
  double derivedRefTime0;
  YRKBool_t derivedRefTime1Given;
  double derivedRefTime1;
  PTRDerivedRotation_t derivedRotation[3];
  int rwZeroCrossingAllowed;
  int rwZeroCrossingException;
  int fdField[5];  // flight-dynamics fields; 0, 0, 1, 0, 1 on creation
  // Read by the event handler's pointing flags; no statement sets them yet (0):
  // NORTH inverted, the optional label item of an Earth pointing with its
  // companion flag, and the NADIR flag of the KIB format.
  YRKBool_t northInverted;
  YRKBool_t labelItemGiven;
  char labelItem[PTR_LABEL_SIZE];
  YRKBool_t labelCompanion;
  YRKBool_t kibNadirFlag;
} PTRRequest_t;

// A radio-science item of a pointing request (64 bytes): its window as
// offsets in seconds from the request start, its label and its value. The
// pointing handler fills it; the operations-centre PTR writer gives each item
// a block of its own.
#define IR_RADIO_SCIENCE_BLOCK_SIZE 64
typedef struct {
  double startOffset;
  double endOffset;
  char label[PTR_LABEL_SIZE];
  double value;
} PTRRadioScience_t;
typedef PTRRadioScience_t IRRadioScienceBlock_t;
#ifdef __cplusplus
static_assert(sizeof(PTRRadioScience_t) == IR_RADIO_SCIENCE_BLOCK_SIZE, "a radio-science item is 64 bytes");
#endif

typedef struct IRPointingDef_s {
  YRKBool_t experimentGiven;
  char* experiment;  // owned 40-character block
  IRPointingType_t requestKind;
  YRKBool_t durationGiven;
  double duration;
  PTRRequest_t request;
  struct IRPointingDef_s* partner;         // the other half of an event-relative pair; not owned
  struct IREventEntry_s* partnerEvent;     // the partner entry's event reference; not owned
  // Written by the event handler for a request with an inertialise offset: the
  // offset of the object event found, relative to the block start.
  YRKBool_t inertialiseResolved;
  double inertialiseResolvedOffset;
  int nrOfRadioScienceBlocks;
  IRRadioScienceBlock_t** radioScienceBlock;  // owned
  // Written by the raster-scan check of the operations-centre PTR writer: the
  // scan duration of a START or SINGLE raster point (-999.999 for an invalid
  // scan), and for an INTER or END point the offsets of the slew before it
  // from the scan start (the running scan offset and its own offset).
  double scanDuration;
  double slewStartOffset;
  double slewEndOffset;
} IRPointingDef_t;
