#include <gtest/gtest.h>

#include "attitude/toolkit/ToolkitVersion.h"
#include "tests/support/OutsideReaders.h"

TEST(ToolkitVersion, LoadedToolkitIsTheExpectedRelease) {
  EXPECT_EQ(sims::toolkitVersion(), "CSPICE_N0067");
  EXPECT_TRUE(sims::isExpectedToolkit());
}

// The outside readers' spiceypy (the project's environment) carries the same
// toolkit release as the library links, so a kernel the library writes is
// read back by the release it was written with.
TEST(ToolkitVersion, OutsideReadersToolkitIsTheSameRelease) {
  const qent_test::PythonRun run = qent_test::runPython("import spiceypy\nprint(spiceypy.tkvrsn('TOOLKIT'))", {});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, std::string(sims::kExpectedToolkitVersion) + "\n");
}
