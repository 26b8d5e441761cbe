#pragma once

#include <string>

// A self-made kernel set for a fictitious spacecraft orbiting a target planet:
// leap seconds, spacecraft clock, frames, body constants, an ephemeris of Sun,
// Earth, planet and spacecraft sampled from circular orbits, and a meta-kernel.
namespace qent_kernels {

inline constexpr const char* kSpacecraftName = "QENTSAT";
inline constexpr int kSpacecraftId = -951;
inline constexpr int kClockId = -951;
inline constexpr int kTargetId = 499;
inline constexpr const char* kTargetName = "MARS";
inline constexpr const char* kTargetFrame = "IAU_MARS";

inline constexpr const char* kSpacecraftFrame = "QENTSAT_SPACECRAFT";
inline constexpr int kSpacecraftFrameId = -951000;
inline constexpr const char* kSaPlusFrame = "QENTSAT_SA_PLUS_Y";
inline constexpr int kSaPlusFrameId = -951011;
inline constexpr const char* kSaMinusFrame = "QENTSAT_SA_MINUS_Y";
inline constexpr int kSaMinusFrameId = -951012;
inline constexpr const char* kMgaBoomFrame = "QENTSAT_MGA_BOOM";
inline constexpr int kMgaBoomFrameId = -951021;
inline constexpr const char* kMgaDishFrame = "QENTSAT_MGA_DISH";
inline constexpr int kMgaDishFrameId = -951022;

// Frames the solar-array and antenna kernels are written against, fixed to
// their parents: each wing at rotation 0 (the -Y wing's turned half a turn
// about +X, so that both wings turn about their own +Y and face +X at 0), the
// antenna's mount (the spacecraft axes) and the dish at orientation 0 on the
// boom (the dish turns about the boom's +X; its boresight is the dish
// frame's +Z).
inline constexpr const char* kSaPlusZeroFrame = "ZORIX_SA+Y_ZERO";
inline constexpr int kSaPlusZeroFrameId = -951013;
inline constexpr const char* kSaMinusZeroFrame = "ZORIX_SA-Y_ZERO";
inline constexpr int kSaMinusZeroFrameId = -951014;
inline constexpr const char* kMgaMountFrame = "ZORIX_MGA_APM";
inline constexpr int kMgaMountFrameId = -951023;
inline constexpr const char* kMgaDishZeroFrame = "ZORIX_MGA_EL_ZERO";
inline constexpr int kMgaDishZeroFrameId = -951024;

// What a session cannot change: every attitude kernel is written for the
// spacecraft id -28, and the antenna kernel for the boom frame -28042 and the
// dish frame -28046. The set names them itself, so that the toolkit's
// built-in names (a real mission's) never appear in a written kernel.
inline constexpr const char* kDefaultSpacecraftName = "QENT_DEFAULT_SPACECRAFT";
inline constexpr int kDefaultSpacecraftId = -28;
inline constexpr const char* kDefaultMgaBoomFrame = "QENT_DEFAULT_MGA_BOOM";
inline constexpr int kDefaultMgaBoomFrameId = -28042;
inline constexpr const char* kDefaultMgaDishFrame = "QENT_DEFAULT_MGA_DISH";
inline constexpr int kDefaultMgaDishFrameId = -28046;

inline constexpr const char* kMetaKernelIdentifier = "QENT_SYNTHETIC_V01";

// Ticks of the clock per second (second modulus of the clock).
inline constexpr int kClockTicksPerSecond = 65536;

struct Period {
  std::string startUtc = "2030-01-01T00:00:00";
  std::string endUtc = "2030-01-04T00:00:00";
};

// Paths of the written files.
struct KernelSet {
  std::string leapSeconds;
  std::string spacecraftClock;
  std::string frames;
  std::string bodyConstants;
  std::string ephemeris;
  std::string metaKernel;
  // Not named by the meta-kernel: the spacecraft frame fixed to J2000 over
  // the period, for sessions that need the frame before their own attitude.
  std::string predictedAttitude;
};

// Writes the whole set into `directory` (created when missing), replacing
// files of the same names. The ephemeris covers the period with a margin of one
// day on each side. Leaves the toolkit's kernel pool as it found it, apart
// from the error settings (error action RETURN, no error output).
// Throws std::runtime_error naming the file and the toolkit's message on failure.
KernelSet writeKernelSet(const std::string& directory, const Period& period = Period{});

}  // namespace qent_kernels
