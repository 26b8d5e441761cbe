/*
 * Routes each orbit, frame and time request to one of two back ends according to the static
 * _source. Constructing an OrbIF sets that source, and setInterfaceSource keeps the instance that
 * marks the choice as made. Orbit files are opened under generated names, which later calls use to
 * ask for states. With LEGACY, names are translated to integer ids or file handles through the
 * static maps; with PRAXO, they are passed on as they are. The state is shared by the whole
 * process and has no locking here.
 */
#include "fdmath/OrbIF.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"
#include "fdmath/Matrix.h"
#include "fdmath/SolarSystemBodies.h"
#include "fdmath/dorvik.h"
#include "fdmath/orbit.h"
#include "fdmath/orblib.h"
#include "fdmath/praxocCMDIF.h"

// LEGACY serves requests until an OrbIF is constructed with another source.
int OrbIF::_source = OrbIF::LEGACY;
OrbIF* OrbIF::_orbIFPtr = nullptr;
// Consulted only with PRAXO, where it keeps the universe from being loaded twice.
bool OrbIF::_bEphemerisInitialised = false;
int OrbIF::_nOrb = 0;
// Orbit name to file handle, filled only when LEGACY opens a file.
std::unordered_map<std::string, int> OrbIF::_mOrbitMap;

const std::unordered_map<std::string, int> OrbIF::_mBodyId = {
    {"Mercury", MERCURY}, {"Venus", VENUS},   {"Earth", EARTH},     {"Mars", MARS},
    {"Jupiter", JUPITER}, {"Saturn", SATURN}, {"Uranus", URANUS},   {"Neptune", NEPTUNE},
    {"Pluto", PLUTO},     {"Moon", MOON},     {"Sun", SUN}};

// Points for states with LEGACY. From Mars to Pluto the key must carry the Barycenter suffix, so
// "Mars" alone is not found here, though it is a valid axes name below.
const std::unordered_map<std::string, int> OrbIF::_mFramePointId = {
    {"SSB", 0},
    {"Mercury", MERCURY},
    {"Venus", VENUS},
    {"Earth", EARTH},
    {"MarsBarycenter", MARS},
    {"JupiterBarycenter", JUPITER},
    {"SaturnBarycenter", SATURN},
    {"UranusBarycenter", URANUS},
    {"NeptuneBarycenter", NEPTUNE},
    {"PlutoBarycenter", PLUTO},
    {"Moon", MOON},
    {"Sun", SUN}};

// "Earth" and "ITRF" share one id, so both take the Earth branch of bodyFrame. The Sun has no axes
// entry.
const std::unordered_map<std::string, int> OrbIF::_mFrameAxesId = {
    {"Mercury", MERCURY}, {"Venus", VENUS},   {"Earth", EARTH},   {"ITRF", EARTH},
    {"Mars", MARS},       {"Jupiter", JUPITER}, {"Saturn", SATURN}, {"Uranus", URANUS},
    {"Neptune", NEPTUNE}, {"Pluto", PLUTO},   {"Moon", MOON}};

namespace {

// Being noreturn, it can end a branch in a lambda that returns a value without a dummy return
// after it.
[[noreturn]] void unknownSource(const std::string& sRaiser) {
  throw ExceptionString(sRaiser, "Source: " + std::to_string(OrbIF::_source) + " unknown",
                        "Only OrbIF::Source::LEGACY = 1 and OrbIF::Source::PRAXO = 2 implemented.");
}

[[noreturn]] void notMapped(const std::string& sRaiser, const std::string& sWhat) {
  throw ExceptionString(sRaiser, sWhat + " not mapped", "");
}

// Rows of a legacy back-end matrix as a Matrix3, transposed.
Matrix3 transposedRows(const std::vector<std::vector<double>>& rows, std::size_t first) {
  // Reads three rows starting at first, so rows must hold at least first + 3 of them. Element
  // rows[first][1] ends up in row 1, column 0.
  return transpose(Matrix3(rows[first][0], rows[first][1], rows[first][2], rows[first + 1][0], rows[first + 1][1],
                           rows[first + 1][2], rows[first + 2][0], rows[first + 2][1], rows[first + 2][2]));
}

Matrix3 fromRows(const std::vector<std::vector<double>>& rows) {
  return Matrix3(rows[0][0], rows[0][1], rows[0][2], rows[1][0], rows[1][1], rows[1][2], rows[2][0], rows[2][1],
                 rows[2][2]);
}

std::vector<std::vector<double>> zeroRows(std::size_t n) { return std::vector<std::vector<double>>(n, {0, 0, 0}); }

}  // namespace

OrbIF::OrbIF(Source source) {
  // Logging is silenced before any other PRAXO call made through this class.
  if (source == PRAXO) praxocCMDIF::common_setLogConfig("silent");
  // The constructor writes static state, so even a temporary OrbIF switches the source for the
  // whole process.
  _source = source;
}

void OrbIF::setInterfaceSource(const Source source) {
  withCallerChain("void OrbIF::setInterfaceSource(const Source source)", [&] {
    // The first choice wins: a later call with a different source does nothing until
    // resetInterfaceSource has run.
    if (_orbIFPtr == nullptr) _orbIFPtr = new OrbIF(source);
  });
}

void OrbIF::resetInterfaceSource() {
  if (_orbIFPtr == nullptr) return;
  delete _orbIFPtr;
  // Clearing the flag makes the next initEphemeris with PRAXO load the universe again. The source
  // value, the orbit map and the name counter are left as they are.
  _bEphemerisInitialised = false;
  _orbIFPtr = nullptr;
}

Vector OrbIF::keplerianElements(const double dMu, const Vector& vVec) {
  static const std::string sCaller = "Vector OrbIF::keplerianElements(const double dMu, const Vector &vVec)";
  return withCallerChain(sCaller, [&] {
    // Both back-ends read six state elements; a state of another size would be read out of bounds.
    if (vVec.size() != 6) throw ExceptionInvalidSize<Vector>(sCaller, "vVec", 6, vVec, "");
    std::vector<double> elements(6, 0.0);
    if (_source == LEGACY) {
      orblib::pvecle(dMu, vVec.getStdVector(), elements);
      return Vector(elements);
    }
    if (_source != PRAXO) unknownSource(sCaller);
    // The PRAXO conversion works in place, so the vector goes in as a Cartesian state and comes
    // out as elements.
    for (std::size_t i = 0; i < 6; ++i) elements[i] = vVec.at(static_cast<int>(i));
    praxocCMDIF::astro_convert(dMu, "Cart", "Kep", elements);
    // Negative angles at indices 2 to 4 are raised by one turn, so -0.5 becomes about 5.783. Index
    // 5 is instead lowered when above PI, so 4.0 becomes about -2.283. Only a single turn is
    // corrected, and the LEGACY result is returned without this step.
    for (std::size_t i = 2; i <= 4; ++i) {
      if (elements[i] < 0.0) elements[i] += TWOPI;
    }
    if (elements[5] > PI) elements[5] -= TWOPI;
    return Vector(elements);
  });
}

double OrbIF::eccentricFromMean(const double dMeanAnomaly, const double dEccentricity) {
  return withCallerChain("double OrbIF::eccentricFromMean(const double dMeanAnomaly, const double dEccentricity)", [&] {
    if (_source == LEGACY) return orblib::kepequ(dMeanAnomaly, dEccentricity);
    if (_source != PRAXO) {
      unknownSource("double OrbIF::eccentricFromMean(const double dMeanAnomaly,    const double dEccentricity  )");
    }
    double eccentric = 0.0;
    praxocCMDIF::astro_eccentricFromMean(dMeanAnomaly, dEccentricity, eccentric);
    return eccentric;
  });
}

std::string OrbIF::openOrbitFile(const std::string& sFilename, double& dTStart, double& dTEnd, const int iOrder) {
  return withCallerChain(
      "int OrbIF::openOrbitFile(const std::string &sFilename, double &dTStart, double &dTEnd,  const int iOrder)", [&] {
        // The number is taken before the file is opened, so a failed open uses it up and its name
        // is not handed out again.
        ++_nOrb;
        const std::string sOrbitName = "Orbit_" + std::to_string(_nOrb);
        if (_source == LEGACY) {
          const int unit = gen::getFreeUnit();
          int numVars = 0, i2 = 0, i3 = 0, i4 = 0, handle = 0;
          orbit::openOrbit(unit, sFilename, iOrder, numVars, i2, i3, i4, dTStart, dTEnd, handle);
          // States are read into six-element buffers in getOrbitState, so a file with another
          // number of variables is refused before its name is registered.
          if (numVars != 6) {
            throw ExceptionInvalidValue<int>(
                "void OrbIF::openOrbitFile(const std::string &sFilename, double &dTStart, double dTEnd)",
                "iNumVars (number of variables of orbit file)", 6, numVars, "");
          }
          _mOrbitMap.emplace(sOrbitName, handle);
          return sOrbitName;
        }
        if (_source != PRAXO) {
          unknownSource("void OrbIF::openOrbitFile(const std::string &sFilename, double &tTStart, double dTEnd)");
        }
        ++_nOrb;
        // The file becomes a frame point under the orbit name. getOrbitState can then ask for it
        // by name, with no entry in _mOrbitMap.
        praxocCMDIF::frames_addIpfPoint(sOrbitName, sFilename);
        praxocCMDIF::frames_pointRange(sOrbitName, "TDB", dTStart, dTEnd);
        return sOrbitName;
      });
}

Vector3d OrbIF::getOrbitState(std::string sName, double dT, std::string sRefName) {
  return withCallerChain("Vector3d OrbIF::getOrbitState(const int iOrbId, const double dT, const int iRefId)", [&] {
    std::vector<double> out(6, 0.0);
    if (_source == PRAXO) {
      // The order 1 asks for position and velocity, six values. getOrbitStateAndAcc passes 2 and
      // receives nine.
      praxocCMDIF::frames_vector(1, sRefName, sName, "ICRF", dT, "TDB", out);
      return Vector3d(out);
    }
    if (_source != LEGACY) unknownSource("Vector3d OrbIF::getOrbitState( int iOrbId, const double dT, const int iRefId )");
    static const std::string sRaiser = "Vector OrbIF::getOrbitState( const int iOrbId, const double dT, const int iRefId )";
    const auto point = _mFramePointId.find(sName);
    const auto orbitFile = _mOrbitMap.find(sName);
    const bool isPoint = point != _mFramePointId.end();
    const bool isOrbit = orbitFile != _mOrbitMap.end();
    // Equal flags mean the name is either unknown or present in both maps, and both cases are
    // refused. Past this line exactly one iterator is valid, which the branches below rely on.
    if (isPoint == isOrbit) notMapped(sRaiser, "Body: " + sName);
    const auto reference = _mFramePointId.find(sRefName);
    if (reference == _mFramePointId.end()) notMapped(sRaiser, "Reference Body: " + sRefName);
    if (isOrbit) {
      std::vector<double> state(6, 0.0);
      int first = 0, second = 0;
      orbit::readOrbit(orbitFile->second, dT, state, first, second);
      // The two integers filled by readOrbit are passed on in the opposite order, second before
      // first.
      orbit::changeReference(6, state, second, first, dT, reference->second, 0, 1, out);
    } else {
      // Ephemeris points are available only relative to "SSB", id 0. An orbit file, by contrast,
      // can be referred to any point in _mFramePointId.
      if (reference->second != 0) {
        throw ExceptionString(sRaiser, "Only valid reference iRefId = 0: Solar System Barycenter", "");
      }
      dorvik::ptrans(0, dT, point->second, std::vector<double>(6, 0.0), out);
    }
    return Vector3d(out);
  });
}

Vector3dd OrbIF::getOrbitStateAndAcc(std::string sName, double dT, std::string sRefName) {
  static const std::string sRaiser = "Vector3dd OrbIF::getOrbitStateAndAcc( int iOrbId, const double dT, const int iRefId )";
  return withCallerChain("Vector3dd OrbIF::getOrbitStateAndAcc(const int iOrbId, const double dT, const int iRefId)",
                         [&] {
                           if (_source == LEGACY) {
                             // Refused before any name is looked up, so with LEGACY even a valid
                             // orbit name ends here.
                             throw ExceptionString(sRaiser, "Acceleration not available for OrbIF::Source::LEGACY = 1",
                                                   "");
                           }
                           if (_source != PRAXO) unknownSource(sRaiser);
                           std::vector<double> out(9, 0.0);
                           praxocCMDIF::frames_vector(2, sRefName, sName, "ICRF", dT, "TDB", out);
                           const auto& v = out;
                           return Vector3dd(v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5), v.at(6), v.at(7),
                                            v.at(8));
                         });
}

void OrbIF::closeOrbitFile(std::string sOrbitName) {
  withCallerChain("void OrbIF::closeOrbitFile(const std::string sOrbitName)", [&] {
    if (_source == LEGACY) {
      const auto it = _mOrbitMap.find(sOrbitName);
      // An unknown name is ignored without an error. With PRAXO the call has nothing to close and
      // simply returns.
      if (it != _mOrbitMap.end()) orbit::closeOrbit(it->second);
      return;
    }
    if (_source != PRAXO) unknownSource("void OrbIF::closeOrbitFile( const std::string &sName )const");
  });
}

void OrbIF::initEphemeris() {
  withCallerChain("void OrbIF::initEphemeris()", [&] {
    if (_source == LEGACY) {
      // LEGACY does not use the flag, so modeph runs on every call.
      dorvik::modeph();
      return;
    }
    if (_source != PRAXO) unknownSource("OrbIF::initEphemeris()");
    if (_bEphemerisInitialised) return;
    praxocCMDIF::universe_init("universe.uni");
    // Set only after universe_init returns, so a load that throws is tried again on the next call.
    _bEphemerisInitialised = true;
  });
}

void OrbIF::bodyFrame(std::string sAxesName, double dT, unsigned int iDerOrder, std::vector<Matrix3>& vMat) {
  static const std::string sRaiser = "void OrbIF::bodyFrame(const int iBodyId, const double dT, Matrix3 &mMat, Matrix3 &mMatDot)";
  withCallerChain(
      "void OrbIF::bodyFrame(const int iBodyId, const double dT, const unsigned int iDerOrder, std::vector<Matrix3> "
      "&vMat)",
      [&] {
        // Swapping with an empty vector discards the old contents and their storage first, so an
        // unknown axes name leaves the caller with an empty vector.
        std::vector<Matrix3>().swap(vMat);
        if (_source == PRAXO) {
          // Nine values per derivative order: order 1 needs 18, with the matrix at 0 to 8 and its
          // derivative at 9 to 17.
          std::vector<double> values(9 * (iDerOrder + 1), 0.0);
          praxocCMDIF::frames_matrix(iDerOrder, "ICRF", sAxesName, dT, "TDB", values);
          for (unsigned int k = 0; k <= iDerOrder; ++k) {
            const Vector block(std::vector<double>(values.begin() + 9 * k, values.begin() + 9 * k + 9));
            // Each block is transposed before it is stored, as the Earth matrices of the LEGACY
            // branch are.
            vMat.push_back(Matrix3(transpose(Matrix(3, block))));
          }
          return;
        }
        if (_source != LEGACY) unknownSource(sRaiser);
        const auto axes = _mFrameAxesId.find(sAxesName);
        if (axes == _mFrameAxesId.end()) {
          notMapped("void OrbIF::bodyFrame(const std::string sBodyId, const double dT, Matrix3 &mMat, Matrix3 &mMatDot)",
                    "Body: " + sAxesName);
        }
        if (axes->second == EARTH) {
          std::vector<double> v1(3, 0.0), v2(3, 0.0), v3(3, 0.0), v4(3, 0.0);
          // Six rows: the first three hold the matrix and the last three its derivative, hence the
          // offsets 0 and 3 below.
          std::vector<std::vector<double>> matrix = zeroRows(6);
          dorvik::st2000(0, std::vector<double>(3, 0.0), dT, std::vector<double>(10, 0.0),
                         static_cast<int>(iDerOrder), v1, v2, v3, v4, matrix);
          vMat.push_back(transposedRows(matrix, 0));
          if (iDerOrder == 1) vMat.push_back(transposedRows(matrix, 3));
        } else {
          std::vector<std::vector<double>> matrix = zeroRows(3);
          std::vector<std::vector<double>> matrixDot = zeroRows(3);
          double d1 = 0.0, d2 = 0.0, d3 = 0.0;
          dorvik::wobbpl(dT, axes->second, 2, matrix, d1, d2, d3, matrixDot);
          // These rows are used as they come, without the transpose that the Earth branch needs.
          vMat.push_back(fromRows(matrix));
          if (iDerOrder == 1) vMat.push_back(fromRows(matrixDot));
        }
        // Reached after the order-zero matrix has been stored, so vMat holds that one matrix when
        // this throws.
        if (iDerOrder >= 2) {
          throw ExceptionString(sRaiser,
                                "iDerOrder: " + std::to_string(iDerOrder) +
                                    " not implemented for OrbIF::Source::LEGACY",
                                "");
        }
      });
}

double OrbIF::tdb2utc(const double jd) {
  return withCallerChain("double OrbIF::tdb2utc(const double jd)", [&] {
    // The second argument selects the direction: 1 for TDB to UTC, 2 for the reverse in utc2tdb.
    if (_source == LEGACY) return dorvik::tdbutc(jd, 1);
    if (_source != PRAXO) unknownSource("double OrbIF::tdb2utc(const double jd )");
    double out = 0.0;
    praxocCMDIF::tempo_jdConvert(jd, "TDB", "UTC", out);
    return out;
  });
}

double OrbIF::utc2tdb(const double jd) {
  static const std::string sCaller = "double OrbIF::utc2tdb(const double jd)";
  return withCallerChain(sCaller, [&] {
    if (_source == LEGACY) return dorvik::tdbutc(jd, 2);
    if (_source != PRAXO) unknownSource(sCaller);
    double out = 0.0;
    praxocCMDIF::tempo_jdConvert(jd, "UTC", "TDB", out);
    return out;
  });
}

std::tuple<bool, double, double> OrbIF::getEphValidity(std::string sPointName) {
  return withCallerChain("std::tuple<bool,double,double> OrbIF::getEphValidity(const int iBodyId)", [&] {
    // False means that no range is known, and the two zeros are then only fillers. Callers must
    // test the flag before using the times.
    if (_source == LEGACY) return std::make_tuple(false, 0.0, 0.0);
    if (_source != PRAXO) unknownSource("double OrbIF::getEphValidity(int iBodyId)");
    double start = 0.0;
    double end = 0.0;
    praxocCMDIF::frames_pointRange(sPointName, "TDB", start, end);
    return std::make_tuple(true, start, end);
  });
}
