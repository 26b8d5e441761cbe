/*
 * Checks that the registry answers null for units that were not registered and returns the
 * replacement once a second message handler is registered, while a unit built earlier keeps
 * reporting to the handler it found at its construction.
 */
#include "ModuleFixture.h"

#include <gtest/gtest.h>

using sims::ModuleRegistry;

TEST(ModuleRegistry, FreshRegistryAnswersNullEverywhere) {
  ModuleRegistry registry;
  EXPECT_EQ(registry.getSPICEWrapperIF(), nullptr);
  EXPECT_EQ(registry.getEnvironmentIF(), nullptr);
  EXPECT_EQ(registry.getMessageHandler(), nullptr);
  EXPECT_EQ(registry.getConfigHandler(), nullptr);
  EXPECT_EQ(registry.getEnvironmentHandler(), nullptr);
  EXPECT_EQ(registry.getBlockHandler(), nullptr);
  EXPECT_EQ(registry.getSlewEstimator(), nullptr);
  EXPECT_EQ(registry.getAttitudeHandler(), nullptr);
  EXPECT_EQ(registry.getTimelineHandler(), nullptr);
  EXPECT_EQ(registry.getExtEventTimeline(), nullptr);
}

TEST(ModuleRegistry, UnitsKeepTheHandlerTheyFoundAtConstruction) {
  qent_test::ModuleFixture module;
  EXPECT_EQ(module.registry.getSPICEWrapperIF(), &module.spice);
  EXPECT_EQ(module.registry.getConfigHandler(), module.config.get());
  EXPECT_EQ(module.registry.getEnvironmentIF(), nullptr);

  sims::MessageHandler replacement(&module.registry);
  module.registry.registerUnit(&replacement);
  EXPECT_EQ(module.registry.getMessageHandler(), &replacement);

  // The configuration handler was built before the replacement.
  module.config->getParameterInfo(sims::ConfigDefinitions::PID_TOTAL);
  // PID_TOTAL is the end marker and not a parameter, so the query above reports a message. The
  // buffer it lands in reveals which handler the configuration handler holds.
  EXPECT_EQ(module.messages->getNrOfBufferedMessages(), 1);
  EXPECT_EQ(replacement.getNrOfBufferedMessages(), 0);
}
