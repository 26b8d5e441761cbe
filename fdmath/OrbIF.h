#pragma once
// The maths library's gateway to orbit data: orbit states, orbital elements,
// body frames, TDB/UTC conversion and physical constants, served by one of two
// flight-dynamics back-ends chosen process-wide. Every operation is static.

#include "fdmath/Matrix3.h"
#include "fdmath/Vector.h"
#include "fdmath/Vector3d.h"
#include "fdmath/Vector3dd.h"

#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

class Rational;

// Dimension name ("MASS", "LENGTH", "TIME", "ANGLE") to its exponent.
using PhysicalUnit = std::unordered_map<std::string, Rational>;

class OrbIF {
public:
  enum Source { LEGACY = 1, PRAXO = 2 };

  explicit OrbIF(Source source);

  static void setInterfaceSource(Source source);
  static void resetInterfaceSource();

  static Vector keplerianElements(double dMu, const Vector& vVec);
  static double eccentricFromMean(double dMeanAnomaly, double dEccentricity);
  static std::string openOrbitFile(const std::string& sFilename, double& dTStart, double& dTEnd, int iOrder);
  static Vector3d getOrbitState(std::string sName, double dT, std::string sRefName);
  static Vector3dd getOrbitStateAndAcc(std::string sName, double dT, std::string sRefName);
  static void closeOrbitFile(std::string sOrbitName);
  static void initEphemeris();
  static void bodyFrame(std::string sAxesName, double dT, unsigned int iDerOrder, std::vector<Matrix3>& vMat);
  static double tdb2utc(double jd);
  static double utc2tdb(double jd);
  static std::tuple<bool, double, double> getEphValidity(std::string sPointName);

  // Physical constants, in metre-based units.
  static double getMu(std::string sBodyName);
  static double getPEqRad(std::string sBodyName);
  static double getAU();
  static double getSRP1AU();
  static double getSolarP();
  static double getConstant(const std::string& sName, const PhysicalUnit& phyDim);

  static int _source;
  static OrbIF* _orbIFPtr;
  static bool _bEphemerisInitialised;
  static int _nOrb;
  static const std::unordered_map<std::string, int> _mBodyId;
  static const std::unordered_map<std::string, int> _mFramePointId;
  static const std::unordered_map<std::string, int> _mFrameAxesId;
  static std::unordered_map<std::string, int> _mOrbitMap;
};
