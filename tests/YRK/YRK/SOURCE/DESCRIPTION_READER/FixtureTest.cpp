#include "DescriptionReaderFixture.h"

namespace {

class FixtureTest : public DescriptionReaderFixture {};

TEST_F(FixtureTest, LoadsTheFixtureDescription) {
  const int severity = loadFrom(qent_test::fixturePath("YRK/description"), "zorix.edf");
  EXPECT_LE(severity, YRK_SEVERITY_INFO) << allLines();
  std::printf("%s", allLines().c_str());
}

}  // namespace
