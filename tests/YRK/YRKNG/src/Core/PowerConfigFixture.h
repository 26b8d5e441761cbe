#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/Core/Singleton.h"

// The configuration the power models read: the power-model parameters (all
// "not given" at the start), spacecraft-level resources and the timeline's
// initial depth of discharge.
class PowerConfigFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // A power-model manager another test left would keep its model.
    yrkng::YRKNGSingletons::destroy();
    for (double& parameter : CRPowerModelParamerList) parameter = -1.0;
    CRPowerAlgorithm = CR_POWER_DEFAULT;
    IRNrOfInitPowerModelParams = 0;
    IRInitPowerModelParams = nullptr;
  }
  void TearDown() override {
    CRResource = nullptr;
    CRNrOfResources = 0;
    IRInitPowerModelParams = nullptr;
    IRNrOfInitPowerModelParams = 0;
    yrkng::YRKNGSingletons::destroy();
  }

  void setParameter(int index, double value) { CRPowerModelParamerList[index] = value; }

  void addResource(int kind, double value, int type = CR_VALUE_REAL) {
    auto resource = std::make_unique<CRResource_t>();
    *resource = CRResource_t{};
    resource->name = kind;
    resource->level = CR_RES_LEVEL_GLOBAL;
    resource->defaultDefined = 1;
    resource->defaultValue.type = type;
    resource->defaultValue.realValue = value;
    resource->defaultValue.uintValue = static_cast<unsigned>(value);
    resourcePointers_.push_back(resource.get());
    resources_.push_back(std::move(resource));
    CRResource = resourcePointers_.data();
    CRNrOfResources = static_cast<int>(resourcePointers_.size());
  }

  void setInitialDepthOfDischarge(double percent) {
    initialDod_ = {IR_POWER_MODEL_BATTERY_DOD, percent};
    initialDodPointer_ = &initialDod_;
    IRInitPowerModelParams = &initialDodPointer_;
    IRNrOfInitPowerModelParams = 1;
  }

private:
  std::vector<std::unique_ptr<CRResource_t>> resources_;
  std::vector<CRResource_t*> resourcePointers_;
  IRInitPowerModelParam_t initialDod_{};
  IRInitPowerModelParam_t* initialDodPointer_ = nullptr;
};
