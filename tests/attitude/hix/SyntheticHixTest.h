#pragma once

#include "attitude/hix/HIX.h"
#include "attitude/spice/SPICEEnvironment.h"
#include "attitude/spice/SPICEWrapper.h"
#include "attitude/toolkit/CSpice.h"
#include "tests/attitude/hix/HixModule.h"
#include "tests/attitude/spice/EnvironmentSetups.h"
#include "tests/attitude/spice/SyntheticKernelSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace qent_test {

// A module facade over the synthetic kernel set: every parameter at its
// default, the environment cached without buffer, positions from the toolkit;
// t0 is 2030-01-02T00:00:00.
class SyntheticHixTest : public ::testing::Test {
protected:
  void SetUp() override {
    using namespace sims::ConfigDefinitions;
    SyntheticKernelSet::load();
    t0 = SyntheticKernelSet::utcSeconds("2030-01-02T00:00:00");
    sims::HIX::setSPICEWrapperIF(&sims::spiceWrapperInstance());
    hix = std::make_unique<sims::HIX>();
    setDefaults(*hix);
    const std::pair<ParameterID_e, bool> flags[] = {
        {PID_ED_USECACHE, true}, {PID_ED_USEBUFFER, false}, {PID_ED_NOTINBUFFERERROR, true}};
    for (const auto& [id, flag] : flags) {
      ParameterValue_s value(id, PT_BOOL);
      value.boolValue = flag;
      hix->setParameterValue(&value);
    }
    const std::pair<ParameterID_e, double> numbers[] = {
        {PID_ED_GENERATETIMESTEP, 1.0}, {PID_AC_WOLDURATION, 600.0}, {PID_AC_FLIPDURATION, 300.0}};
    for (const auto& [id, number] : numbers) setDouble(id, number);
    ASSERT_TRUE(environment.setEnvironmentSetup(synthetic.setup, synthetic.objectNames, synthetic.frameNames,
                                                SyntheticEnvironment::SUN, SyntheticEnvironment::J2000));
    ASSERT_TRUE(hix->setEnvironmentSetup(synthetic.setup, &environment)) << texts();
  }
  void TearDown() override {
    hix.reset();
    SyntheticKernelSet::unloadAll();
  }
  void setDouble(sims::ConfigDefinitions::ParameterID_e id, double number) {
    sims::ConfigDefinitions::ParameterValue_s value(id, sims::ConfigDefinitions::PT_DOUBLE);
    value.doubleValue = number;
    hix->setParameterValue(&value);
  }
  std::string texts() const {
    std::string all;
    for (const auto& message : hix->getMessageList()) all += message.text + "\n";
    return all;
  }
  static double ephemeris(double t) {
    double delta = 0.0;
    deltet_c(t, "UTC", &delta);
    return t + delta;
  }

  double t0 = 0.0;
  SyntheticEnvironment synthetic;
  std::unique_ptr<sims::HIX> hix;
  sims::SPICEEnvironment environment{&sims::spiceWrapperInstance(), nullptr};
};

}  // namespace qent_test
