#pragma once

#include <string>
#include <vector>

#include "interface/engines/interfaces/EnvironmentEngine.h"
#include "interface/reporting/ReportHelper.h"

struct ckParameters_s;
class IBufferedSunState;
class IEclipseProvider;
namespace hixconfig {
class HIXConfig;
}

// The spacecraft's environment from SPICE: the Sun's position, distance and
// angular size, its direction in the spacecraft frame, the solar flux at the
// spacecraft with eclipse and penumbra dimming, and frame and body names.
// Frames and bodies come from the attitude configuration (the reference frame,
// the frame with mnemonic "SBF", the objects "SUN" and "SPACECRAFT"), else
// from the CK parameters' ids. Relies on the toolkit's error action RETURN,
// which the attitude engine sets: after each call a pending error is reported
// under "QENT" and reset. Reports under the module "QENT".
class EnvSimEngine : public IEnvironmentEngine, public ReportHelper {
public:
  static constexpr double SS_AU = 149597870.69099998;        // km
  static constexpr double SS_SF = 1366.0;                    // W/m2 at one astronomical unit
  static constexpr double SS_SUN_EQUATOR_RADIUS = 695508.0;  // km

  // Reads the CK parameters only during construction; fails in no case.
  EnvSimEngine(const hixconfig::HIXConfig* config, const ckParameters_s* ck, ReportHandler& handler);

  void registerEclipseProvider(IEclipseProvider* provider) override { eclipseProviders_.push_back(provider); }
  void clearEclipseProviders() override { eclipseProviders_.clear(); }
  // With the attitude module's environment buffer on, the Sun's state comes
  // from its samples where they hold it, and the toolkit is not asked.
  void setBufferedSunState(IBufferedSunState* source) override { bufferedSun_ = source; }
  bool getSunPosition(AbsTime time, double* state) override;
  double getSunDistance(AbsTime time);
  double getSunAngSize(AbsTime time) override;
  double getSolarFluxAtSpc(AbsTime time) override;
  bool getSunPosSpcFrame(AbsTime time, double* dir) override;
  bool getIsInEclipseOrPenumbra(AbsTime time) override;
  double getFramesAngle(AbsTime time, const std::string& from, const std::string& to, const double* axis,
                        const double* vector, bool& ok) override;
  std::string getFrameName(int id) override;
  bool isFrameKnown(const std::string& name) override;
  std::string getBodyName(int id);
  // Reports a pending SPICE error ("SHORT: long") and resets it; false when none is pending.
  bool hasSpiceErrors();

  const std::string& getRefFrame() const { return refFrame_; }
  const std::string& getScFrame() const { return scFrame_; }
  const std::string& getSunBody() const { return sunBody_; }
  const std::string& getScBody() const { return scBody_; }

private:
  // The Sun from the spacecraft at the time: the position (state[0..2]) and,
  // when `withVelocity`, the velocity (state[3..5]). The step's own questions
  // need only the position, which the buffer gives without its velocities.
  bool sunState(AbsTime time, double* state, bool withVelocity);
  void initFrames(const hixconfig::HIXConfig* config, const ckParameters_s* ck);
  void initBodies(const hixconfig::HIXConfig* config, const ckParameters_s* ck);
  // The SPICE name of a frame (frame) or body id; empty on a SPICE error.
  std::string spiceName(int id, bool frame);
  // A name the configuration left empty: the fallback, with a warning.
  void defaultTo(std::string& name, const std::string& fallback, const char* what, const char* item,
                 const char* attribute);
  // A spacecraft name the configuration left empty: SPICE's name of the CK
  // parameters' id, with a warning, or an error when SPICE has none.
  void spacecraftFromId(std::string& name, int id, std::string (EnvSimEngine::*lookUp)(int), const char* what,
                        const char* idName, const char* item, const char* attribute);

  // The toolkit's answers of one time, kept for that exact time: the plan
  // manager and the outputs ask several questions of each step. Only
  // successful answers are kept, so a failing query reports at every call.
  // A toolkit error pending on entry is left to the toolkit's path, which reports it.
  template <int Size>
  struct KeptAnswer {
    bool valid = false;
    double seconds = 0.0;
    double values[Size] = {};

    bool holds(double at) const;
    void keep(double at, const double* answer);
  };

  KeptAnswer<6> sunState_;
  bool sunVelocityKept_ = false;  // sunState_ holds the velocity too
  KeptAnswer<9> scFrameRotation_;
  std::string refFrame_ = "J2000";
  std::string scFrame_;
  std::string sunBody_ = "SUN";
  std::string scBody_;
  std::vector<IEclipseProvider*> eclipseProviders_;
  IBufferedSunState* bufferedSun_ = nullptr;
};
