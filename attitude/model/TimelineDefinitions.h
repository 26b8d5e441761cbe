#pragma once

// The plain records the attitude timeline exchanges with the rest of the
// system: the per-step attitude output, the compact per-step record of the
// kernel writers, planning-period metadata, split-output slots and the
// enumerations of checks and block kinds. Value types with public fields,
// copied freely; they own nothing but their own texts and vectors, except the
// block pointers, which only refer to blocks the timeline keeps.
//
// Kept free of dependencies on purpose: the plan manager, the subscribers and
// the data-pack overlays include it in every step.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "attitude/model/PositionErrorDefinitions.h"

namespace sims {

class PointingBlock;

namespace TimelineDefinitions {

// Kind of the attitude profile in use at a step.
enum BlockType_e : std::int32_t { BLOCK_UNDEFINED = 0, BLOCK_POINTING = 1, BLOCK_SLEW = 2 };

// How a time step checks the constraints of the spacecraft units.
enum CheckType_e : std::int32_t {
  CHECK_NONE = 0,         // no checks; the units' constraint flags are cleared at the step
  CHECK_EVERY_STEP = 1,   // flags cleared before the step: every violating step is reported
  CHECK_TRANSITIONS = 2,  // flags kept: a violation is reported when it starts and when it ends
};

// Medium-gain antenna state of one pointing case (degrees, degrees per second
// and degrees per second squared).
struct MgaStatus {
  double boomRotation = 0.0;
  double dishOrientation = 0.0;
  double elevation = 0.0;  // latitude of the look-at direction
  double azimuth = 0.0;    // longitude of the look-at direction
  double elevationRate = 0.0;
  double azimuthRate = 0.0;
  double elevationAcc = 0.0;
  double azimuthAcc = 0.0;
  double angle = 0.0;  // between the Earth direction and the antenna's pointing direction
  std::array<double, 3> lookAt{};
  bool isStowed = false;
};

// Index of the medium-gain antenna pointing cases in AttitudeData_s::mgaStatus.
enum MgaCase_e { MGA_COMBINED = 0, MGA_MINUS_Y = 1, MGA_PLUS_Y = 2 };

// Attitude output of one time step. A new record has every number 0, every
// flag false, no block, an empty target body and no composite block.
struct AttitudeData_s {
  PointingBlock* block = nullptr;      // timeline block current at the step, not owned
  std::array<double, 4> quaternion{};  // body frame in inertial, x, y, z, w (scalar last)
  std::array<double, 3> bodyRate{};    // deg/s
  double bodyRateNorm = 0.0;
  std::array<double, 3> bodyAcc{};  // deg/s2
  double bodyAccNorm = 0.0;
  // Solar arrays, radians.
  double saFixRotAngle = 0.0;
  double saOptRotAngle = 0.0;
  double saRotAngle = 0.0;
  bool isSaRotFixed = false;
  double saSunOptAngle = 0.0;
  double saSunAngle = 0.0;
  bool isSaOptRotValid = false;
  // Reaction wheels and the wheel-momentum model.
  std::array<double, 4> wheelTorque{};
  std::array<double, 4> wheelAngMom{};
  std::array<double, 4> wheelExcursion{};
  std::array<double, 3> wmmGgTorque{};
  std::array<double, 3> wmmBodyRates{};
  std::array<double, 3> wmmAssMom{};
  std::array<double, 4> wmmWheelAccMom{};
  std::array<double, 4> wmmWheelTorque{};
  std::array<double, 4> wmmWheelMinMom{};
  std::array<double, 4> wmmWheelMaxMom{};
  std::array<bool, 4> wmmMomInError{};
  bool wmmAssMomInError = false;
  std::array<bool, 4> wmmTorqueInError{};
  std::string wmmTargetBody;
  double wmmHillRadius = 0.0;  // metres
  // High-gain antenna, degrees.
  double hgaElevation = 0.0;
  double hgaAzimuth = 0.0;
  double hgaElevationRate = 0.0;
  double hgaAzimuthRate = 0.0;
  double hgaElevationAcc = 0.0;
  double hgaAzimuthAcc = 0.0;
  bool hgaDataValid = false;
  double hgaLimitedElevation = 0.0;
  double hgaLimitedAzimuth = 0.0;
  // Medium-gain antenna per pointing case (MgaCase_e); valid only while mgaDataValid.
  std::array<MgaStatus, 3> mgaStatus{};
  bool mgaDataValid = false;
  BlockType_e blockType = BLOCK_UNDEFINED;
  std::int32_t compositeIndex = -1;
  bool inError = false;
  bool inSettling = false;
};

// The compact record kept for every computed step, read back by the kernel writers.
struct AttitudeDataInstance_s {
  double time = 0.0;  // seconds past J2000
  PointingBlock* block = nullptr;
  bool mgaDataValid = false;
  double mgaBoomRotation = 0.0;     // combined case, deg
  double mgaDishOrientation = 0.0;  // combined case, deg
  double saRotAngle = 0.0;          // rad
  // The spacecraft's attitude at the step (x, y, z, w); all 0 when not
  // recorded. Tells the units' jumps from their turns with the spacecraft.
  std::array<double, 4> spacecraftQuaternion{};
};

// One sub-period (VSTP) of a planning period.
struct VSTPMetadata_s {
  std::int32_t number = 0;
  double startTime = 0.0;
  double endTime = 0.0;
};

// Metadata of one planning period (MTP) of a pointing request. A new record
// has its three flags true, as the request readers create it.
struct MTPMetadata_s {
  bool isNamed = true;  // the segment carried a name
  std::int32_t number = 0;
  double startTime = 0.0;  // seconds past J2000, 0 when undefined
  double endTime = 0.0;
  bool includeDefaultFddf = true;  // the PTR writer names the default FDDF file for the period
  std::string fddfFileName;        // file of the segment's first include element
  std::string pdxvFileName;        // file of its second include element
  bool checkVstps = true;          // the metadata check verifies the sub-periods
  std::vector<VSTPMetadata_s> vstps;
};

// The header of a pointing request: the files it was derived from, its ICD
// version, the planning environment text and its comment lines.
struct TimelineHeader_s {
  bool isDefined = false;  // without it the writer puts no header element
  std::string rorlFileName;
  std::string ptslFileName;
  std::string fecsFileName;
  std::string icdVersion;
  std::string environmentText;
  std::vector<std::string> comments;
};

// Which attitude data the configuration can produce: the solar-array
// rotation (a usable range and unit reference directions) and the
// constraints of the reaction wheels and the two antennas.
struct AttitudeDataConfig_s {
  bool saRotationDefined = false;
  bool wheelConstraintsDefined = false;
  bool hgaConstraintsDefined = false;
  bool mgaConstraintsDefined = false;
};

// One slot of a split pointing-timeline output, written as a file of its own.
struct PtrSlot_s {
  std::string directory;
  std::string fileName;
  double startTime = 0.0;
  double endTime = 0.0;
};

// One segment of a split output: its MTP number and its slots.
struct PtrSegment_s {
  std::int32_t mtpNumber = 0;
  std::vector<PtrSlot_s> slots;
};

}  // namespace TimelineDefinitions

}  // namespace sims
