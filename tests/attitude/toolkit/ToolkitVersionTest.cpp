#include "attitude/toolkit/ToolkitVersion.h"

#include <gtest/gtest.h>

TEST(ToolkitVersion, LoadedToolkitIsTheExpectedRelease) {
  EXPECT_EQ(sims::toolkitVersion(), "CSPICE_N0067");
  EXPECT_TRUE(sims::isExpectedToolkit());
}
