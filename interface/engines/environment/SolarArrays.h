#pragma once

#include <string>

#include "interface/engines/interfaces/SolarArrayModel.h"

class AppConfiguration;
class IEnvironmentEngine;
class ISolarArrayConstants;
namespace hixconfig {
class HIXConfig;
}

// The spacecraft's rotating solar arrays. For the attitude module, the
// rotation angle of the arrays read from the SPICE frames of the +Y wing
// (when the session's CK parameters fix the rotation); for the power outputs,
// the electrical power the arrays generate with the Sun of the environment
// engine, oriented at their best angle within the rotation limits or at the
// fixed angle. Geometry comes from the attitude configuration's parameters,
// the electrical constants from the experiment engine (none without one).
class SolarArrays : public ISolarArrayModel {
public:
  static constexpr double kInvalidAngle = -999.0;

  // constants: the experiment engine's solar-array constants, read as they
  // stand now (cell area, power ceiling) and at every power evaluation (cell
  // count and efficiency); null when the run has no experiment engine.
  SolarArrays(AppConfiguration* config, const hixconfig::HIXConfig* hixConfig, IEnvironmentEngine* env,
              bool saRotFixed, const ISolarArrayConstants* constants);

  bool isSaRotFixed() override { return saRotFixed_; }
  // The +Y wing's rotation (radians) from its zero frame; kInvalidAngle on a SPICE error.
  double getSaFixRotAngle(double time) override;
  // Watts; 0 when the environment cannot give the flux or the Sun direction.
  double getGeneratedPower(AbsTime time) override;
  // The fixed rotation is measured between the wing's frame and its zero frame.
  std::string missingFrames() override;

  double getSaArea() const { return saArea_; }
  double getSaRotMax() const { return saRotMax_; }
  double getSaRotMin() const { return saRotMin_; }
  const double* getSaRotZRef() const { return saRotZRef_; }
  const double* getSaDirection() const { return saDirection_; }
  const std::string& getSaFrame() const { return saFrame_; }
  const std::string& getSaZeroFrame() const { return saZeroFrame_; }

private:
  int saCellCount_ = 0;
  double saCellArea_ = -1.0;
  double saCellEfficiency_ = 0.0;
  double saArea_ = 0.0;
  double saMaxPower_ = -1.0;
  IEnvironmentEngine* envSimEngine_;
  const ISolarArrayConstants* constants_;
  bool saRotFixed_;
  double saRotZRef_[3] = {0.0, 0.0, 1.0};
  double saDirection_[3] = {0.0, 1.0, 0.0};
  double saRotMax_;
  double saRotMin_;
  int saFrameId_ = 0;
  std::string saFrame_;
  std::string saZeroFrame_;
};
