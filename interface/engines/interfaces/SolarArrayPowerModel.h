#pragma once

#include <functional>
#include <memory>
#include <string>

#include "interface/time/AbsTime.h"

// The solar-array model as the power outputs use it: the power (watts) the
// arrays generate at a time with the attitude loaded from the CK kernels, the
// Sun direction and the solar flux.
class ISolarArrayPowerModel {
public:
  virtual ~ISolarArrayPowerModel() = default;
  virtual double getGeneratedPower(AbsTime time) = 0;
  // Why no power can be had at any time (the frames it needs that the kernels
  // do not define), as the end of a sentence; empty when nothing is missing.
  virtual std::string missingFrames() { return std::string(); }
};

// Builds a solar-array model of the run (session, attitude configuration and
// environment engine); with keepFixedRotation the arrays stay at their fixed
// rotation angle. Each power output builds its own.
using SolarArrayModelFactory = std::function<std::unique_ptr<ISolarArrayPowerModel>(bool keepFixedRotation)>;

// The model the factory builds; throws std::runtime_error when it builds none.
std::unique_ptr<ISolarArrayPowerModel> requireSolarArrayModel(const SolarArrayModelFactory& factory,
                                                              bool keepFixedRotation);
