#include "interface/engines/interfaces/SolarArrayPowerModel.h"

#include <stdexcept>

std::unique_ptr<ISolarArrayPowerModel> requireSolarArrayModel(const SolarArrayModelFactory& factory,
                                                              bool keepFixedRotation) {
  std::unique_ptr<ISolarArrayPowerModel> model = factory ? factory(keepFixedRotation) : nullptr;
  if (!model) throw std::runtime_error("The power outputs have no solar-array model to compare with");
  return model;
}
