// Physical constants of the orbit interface. PRAXO values are kilometre-based
// and are scaled to metres by 1000 to the power of their length dimension.
#include "fdmath/OrbIF.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/Rational.h"
#include "fdmath/SolarSystemBodies.h"
#include "fdmath/dorvik.h"
#include "fdmath/praxocCMDIF.h"

#include <cmath>

namespace {

const char* const kSourceNote = "Only OrbIF::Source::LEGACY = 1 and OrbIF::Source::PRAXO = 2 implemented.";

void checkKnownSource(const std::string& sRaiser) {
  if (OrbIF::_source != OrbIF::LEGACY && OrbIF::_source != OrbIF::PRAXO) {
    throw ExceptionString(sRaiser, "Source: " + std::to_string(OrbIF::_source) + " unknown", kSourceNote);
  }
}

double praxoConstant(const std::string& sName) {
  double value = 0.0;
  praxocCMDIF::constants_get(sName, value);
  return value;
}

int legacyBodyId(const std::string& sRaiser, const std::string& sBodyName) {
  const auto it = OrbIF::_mBodyId.find(sBodyName);
  if (it == OrbIF::_mBodyId.end()) throw ExceptionString(sRaiser, "Body: " + sBodyName + " not mapped", "");
  return it->second;
}

// A body constant: the legacy getter of the body number, or the PRAXO
// constant of the body's name and suffix, scaled.
template <class LegacyGetter>
double bodyConstant(const std::string& sCaller, const std::string& sRaiser, const std::string& sBodyName,
                    LegacyGetter legacy, const std::string& sSuffix, double factor) {
  return withCallerChain(sCaller, [&] {
    checkKnownSource(sRaiser);
    if (OrbIF::_source == OrbIF::LEGACY) return legacy(legacyBodyId(sRaiser, sBodyName));
    return praxoConstant(sBodyName + sSuffix) * factor;
  });
}

// A global constant: the legacy getter, or the named PRAXO constant, scaled.
template <class LegacyGetter>
double globalConstant(const std::string& sCaller, LegacyGetter legacy, const std::string& sName, double factor) {
  return withCallerChain(sCaller, [&] {
    checkKnownSource(sCaller);
    if (OrbIF::_source == OrbIF::LEGACY) return legacy();
    return praxoConstant(sName) * factor;
  });
}

}  // namespace

double OrbIF::getMu(std::string sBodyName) {
  return bodyConstant("double OrbIF::getMu(int iBodyId)", "double OrbIF::getMu( int iBodyId )", sBodyName,
                      dorvik::getMu, "GM", 1000000000.0);
}

double OrbIF::getPEqRad(std::string sBodyName) {
  return bodyConstant("double OrbIF::getPEqRad(int iBodyId)", "double OrbIF::getPEqRad( std::string sBodyName )",
                      sBodyName, dorvik::getPEqRad, "Radius", 1000.0);
}

double OrbIF::getAU() { return globalConstant("double OrbIF::getAU()", dorvik::getAU, "AU", 1000.0); }

double OrbIF::getSRP1AU() {
  return globalConstant("double OrbIF::getSRP1AU()", dorvik::getSRP1AU, "meanSolarRadiationPressure1AU", 0.001);
}

double OrbIF::getSolarP() {
  static const std::string sCaller = "double OrbIF::getSolarP()";
  return withCallerChain(sCaller, [&] {
    checkKnownSource(sCaller);
    if (_source == LEGACY) return dorvik::getSolarP();
    const double au = getAU();
    const double srp = getSRP1AU();
    return (srp * au) * au;
  });
}

double OrbIF::getConstant(const std::string& sName, const PhysicalUnit& phyDim) {
  static const std::string sCaller =
      "double OrbIF::getConstant( const std::string &sName const PhysicalUnit &phyDim )";
  return withCallerChain(sCaller, [&] {
    for (const auto& dimension : phyDim) {
      const std::string& key = dimension.first;
      if (key != "MASS" && key != "LENGTH" && key != "TIME" && key != "ANGLE") {
        throw ExceptionString(sCaller, "The provided map contains an unknown physical dimension: " + key,
                              "Dimensions allowed are: MASS, LENGTH, TIME, ANGLE");
      }
    }
    checkKnownSource("double OrbIF::getConstant(const std::string &sName)");
    if (_source == LEGACY) {
      throw ExceptionString(sCaller, "This method is currently not available for the DORVIK source", "");
    }
    double value = praxoConstant(sName);
    const auto length = phyDim.find("LENGTH");
    if (length != phyDim.end()) {
      const Rational& exponent = length->second;
      value *= std::pow(KILO, static_cast<double>(exponent.getNum()) / exponent.getDen());
    }
    return value;
  });
}
