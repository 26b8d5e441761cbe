#include "tools/kernels/KernelTexts.h"

#include "tools/kernels/SyntheticKernels.h"

#include <sstream>

namespace qent_kernels {

namespace {

// Leap seconds (TAI - UTC) and the dates from which they apply: the public
// table of the International Earth Rotation Service up to its last entry.
struct LeapSecond {
  int seconds;
  const char* date;
};
constexpr LeapSecond kLeapSeconds[] = {
    {10, "1972-JAN-1"}, {11, "1972-JUL-1"}, {12, "1973-JAN-1"}, {13, "1974-JAN-1"}, {14, "1975-JAN-1"},
    {15, "1976-JAN-1"}, {16, "1977-JAN-1"}, {17, "1978-JAN-1"}, {18, "1979-JAN-1"}, {19, "1980-JAN-1"},
    {20, "1981-JUL-1"}, {21, "1982-JUL-1"}, {22, "1983-JUL-1"}, {23, "1985-JUL-1"}, {24, "1988-JAN-1"},
    {25, "1990-JAN-1"}, {26, "1991-JAN-1"}, {27, "1992-JUL-1"}, {28, "1993-JUL-1"}, {29, "1994-JUL-1"},
    {30, "1996-JAN-1"}, {31, "1997-JUL-1"}, {32, "1999-JAN-1"}, {33, "2006-JAN-1"}, {34, "2009-JAN-1"},
    {35, "2012-JUL-1"}, {36, "2015-JUL-1"}, {37, "2017-JAN-1"},
};

// The lines every frame of the spacecraft starts with; `frameClass` 3 is a
// frame given by CK, 4 a frame fixed to another.
std::string frameLines(const char* name, int id, int frameClass) {
  std::ostringstream out;
  out << "FRAME_" << name << " = " << id << "\n"
      << "FRAME_" << id << "_NAME = '" << name << "'\n"
      << "FRAME_" << id << "_CLASS = " << frameClass << "\n"
      << "FRAME_" << id << "_CLASS_ID = " << id << "\n"
      << "FRAME_" << id << "_CENTER = " << kSpacecraftId << "\n";
  return out.str();
}

std::string ckFrame(const char* name, int id) {
  std::ostringstream out;
  out << frameLines(name, id, 3) << "CK_" << id << "_SCLK = " << kClockId << "\n"
      << "CK_" << id << "_SPK = " << kSpacecraftId << "\n\n";
  return out.str();
}

// A frame fixed to `relative`; `rows` turns a vector of this frame into
// `relative`, row by row (the kernel takes the matrix column by column).
using Rotation = double[3][3];
std::string fixedFrame(const char* name, int id, const char* relative, const Rotation& rows) {
  std::ostringstream out;
  out << frameLines(name, id, 4) << "TKFRAME_" << id << "_RELATIVE = '" << relative << "'\n"
      << "TKFRAME_" << id << "_SPEC = 'MATRIX'\n"
      << "TKFRAME_" << id << "_MATRIX = (";
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) out << " " << rows[row][column];
  }
  out << " )\n\n";
  return out.str();
}

constexpr Rotation kSameAxes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Half a turn about +X.
constexpr Rotation kHalfTurnAboutX = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
// The dish's zero frame on the boom: its +Y along the boom's +X (the axis the
// dish turns about), its +Z along the boom's -Y. The antenna kernel turns the
// dish frame about that +Y by 180 degrees less the dish orientation, which
// puts the dish's +Z, its boresight, along the boom's +Y at orientation 0 and
// along the boom's +Z at 90.
constexpr Rotation kDishZeroOnBoom = {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}};

// A quoted kernel-pool string, continued with '+' at the end of each piece so
// that no line gets long.
std::string quotedContinued(const std::string& text) {
  constexpr std::size_t kPiece = 60;
  std::string out = "'" + text.substr(0, kPiece);
  for (std::size_t at = kPiece; at < text.size(); at += kPiece) {
    out += "+'\n      '" + text.substr(at, kPiece);
  }
  return out + "'";
}

}  // namespace

std::string leapSecondsText() {
  std::ostringstream out;
  out << "KPL/LSK\n\nLeap seconds kernel of the synthetic kernel set.\n\n\\begindata\n\n"
      << "DELTET/DELTA_T_A = 32.184\n"
      << "DELTET/K = 1.657D-3\n"
      << "DELTET/EB = 1.671D-2\n"
      << "DELTET/M = ( 6.239996D0 1.99096871D-7 )\n\n"
      << "DELTET/DELTA_AT = (";
  bool first = true;
  for (const LeapSecond& leap : kLeapSeconds) {
    out << (first ? " " : "\n                    ") << leap.seconds << ", @" << leap.date;
    first = false;
  }
  out << " )\n\n\\begintext\n";
  return out.str();
}

std::string spacecraftClockText() {
  const int id = -kClockId;
  std::ostringstream out;
  out << "KPL/SCLK\n\nType 1 clock of the fictitious spacecraft " << kSpacecraftName
      << ": one partition, seconds and 1/" << kClockTicksPerSecond
      << " ticks, zero at J2000 TDT.\n\n\\begindata\n\n"
      << "SCLK_KERNEL_ID = ( @2026-01-01/00:00:00 )\n"
      << "SCLK_DATA_TYPE_" << id << " = ( 1 )\n"
      << "SCLK01_TIME_SYSTEM_" << id << " = ( 2 )\n"
      << "SCLK01_N_FIELDS_" << id << " = ( 2 )\n"
      << "SCLK01_MODULI_" << id << " = ( 4294967296 " << kClockTicksPerSecond << " )\n"
      << "SCLK01_OFFSETS_" << id << " = ( 0 0 )\n"
      << "SCLK01_OUTPUT_DELIM_" << id << " = ( 1 )\n"
      << "SCLK_PARTITION_START_" << id << " = ( 0.0 )\n"
      << "SCLK_PARTITION_END_" << id << " = ( 2.8147497671065E+14 )\n"
      << "SCLK01_COEFFICIENTS_" << id << " = ( 0.0 0.0 1.0 )\n\n\\begintext\n";
  return out.str();
}

std::string framesText() {
  std::ostringstream out;
  out << "KPL/FK\n\nFrames of the fictitious spacecraft " << kSpacecraftName
      << ": body, solar-array wings, antenna boom and dish, all given by CK.\n\n\\begindata\n\n"
      << "NAIF_BODY_NAME += ( '" << kSpacecraftName << "' )\n"
      << "NAIF_BODY_CODE += ( " << kSpacecraftId << " )\n\n"
      << ckFrame(kSpacecraftFrame, kSpacecraftFrameId) << ckFrame(kSaPlusFrame, kSaPlusFrameId)
      << ckFrame(kSaMinusFrame, kSaMinusFrameId) << ckFrame(kMgaBoomFrame, kMgaBoomFrameId)
      << ckFrame(kMgaDishFrame, kMgaDishFrameId)
      << "\\begintext\n\nThe spacecraft and the antenna frames of the session defaults, and the frames the wings "
         "and the dish turn from.\n\n\\begindata\n\n"
      << "NAIF_BODY_NAME += ( '" << kDefaultSpacecraftName << "' )\n"
      << "NAIF_BODY_CODE += ( " << kDefaultSpacecraftId << " )\n\n"
      << ckFrame(kDefaultMgaBoomFrame, kDefaultMgaBoomFrameId) << ckFrame(kDefaultMgaDishFrame, kDefaultMgaDishFrameId)
      << fixedFrame(kSaPlusZeroFrame, kSaPlusZeroFrameId, kSpacecraftFrame, kSameAxes)
      << fixedFrame(kSaMinusZeroFrame, kSaMinusZeroFrameId, kSpacecraftFrame, kHalfTurnAboutX)
      << fixedFrame(kMgaMountFrame, kMgaMountFrameId, kSpacecraftFrame, kSameAxes)
      << fixedFrame(kMgaDishZeroFrame, kMgaDishZeroFrameId, kDefaultMgaBoomFrame, kDishZeroOnBoom) << "\\begintext\n";
  return out.str();
}

std::string bodyConstantsText() {
  return "KPL/PCK\n\nRadii, poles, prime meridians and gravity of the Sun, the Earth and the target planet.\n\n"
         "\\begindata\n\n"
         "BODY10_RADII = ( 696000.0 696000.0 696000.0 )\n"
         "BODY10_POLE_RA = ( 286.13 0.0 0.0 )\n"
         "BODY10_POLE_DEC = ( 63.87 0.0 0.0 )\n"
         "BODY10_PM = ( 84.176 14.1844 0.0 )\n"
         "BODY10_GM = ( 132712440041.94 )\n\n"
         "BODY399_RADII = ( 6378.1366 6378.1366 6356.7519 )\n"
         "BODY399_POLE_RA = ( 0.0 -0.641 0.0 )\n"
         "BODY399_POLE_DEC = ( 90.0 -0.557 0.0 )\n"
         "BODY399_PM = ( 190.147 360.9856235 0.0 )\n"
         "BODY399_GM = ( 398600.435 )\n\n"
         "BODY499_RADII = ( 3396.19 3396.19 3376.20 )\n"
         "BODY499_POLE_RA = ( 317.68143 -0.1061 0.0 )\n"
         "BODY499_POLE_DEC = ( 52.8865 -0.0609 0.0 )\n"
         "BODY499_PM = ( 176.63 350.89198226 0.0 )\n"
         "BODY499_GM = ( 42828.37 )\n\n"
         "\\begintext\n";
}

std::string metaKernelText(const std::string& directory, char separator, const std::string* files, int count) {
  std::ostringstream out;
  out << "KPL/MK\n\nMeta-kernel of the synthetic kernel set.\n\n\\begindata\n\n"
      << "MK_IDENTIFIER = '" << kMetaKernelIdentifier << "'\n\n"
      << "PATH_VALUES = ( " << quotedContinued(directory) << " )\n"
      << "PATH_SYMBOLS = ( 'KERNELS' )\n\n"
      << "KERNELS_TO_LOAD = (";
  for (int i = 0; i < count; ++i) {
    out << "\n   '$KERNELS" << separator << files[i] << "'";
  }
  out << " )\n\n\\begintext\n";
  return out.str();
}

}  // namespace qent_kernels
