// What creating the input-reader extension sets up besides its own hooks: the
// next-generation report writers and the output writer's four hooks to them.
#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/OutputWriters/OutputWriters.h"

namespace {

class ExtensionSetUpTest : public CommandGenerationFixture {
 protected:
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    yrkng::YRKNGSingletons::destroy();
    yrkng::OutputWriters::clear();
    yrkngOutputWritersInit = yrkngOutputWritersTimeStep = yrkngOutputWritersFinish = yrkngOutputWritersCleanup = nullptr;
  }
};

TEST_F(ExtensionSetUpTest, CreatingTheExtensionRegistersTheWritersOnceAndInstallsTheirHooks) {
  ASSERT_EQ(yrkng::OutputWriters::size(), 0u);
  extension();
  EXPECT_EQ(yrkngOutputWritersInit, &yrkng::OutputWriters::init);
  EXPECT_EQ(yrkngOutputWritersTimeStep, &yrkng::OutputWriters::timeStep);
  EXPECT_EQ(yrkngOutputWritersFinish, &yrkng::OutputWriters::finish);
  EXPECT_EQ(yrkngOutputWritersCleanup, &yrkng::OutputWriters::cleanup);
  EXPECT_EQ(yrkng::OutputWriters::size(), 1u);
  // The engine set up again in the same process creates the extension again:
  // the change writer is not registered a second time, and the hooks are
  // back even when something cleared them.
  yrkng::YRKNGSingletons::destroy();
  yrkngOutputWritersInit = yrkngOutputWritersCleanup = nullptr;
  extension();
  EXPECT_EQ(yrkng::OutputWriters::size(), 1u);
  EXPECT_EQ(yrkngOutputWritersInit, &yrkng::OutputWriters::init);
  EXPECT_EQ(yrkngOutputWritersCleanup, &yrkng::OutputWriters::cleanup);
}

}  // namespace
