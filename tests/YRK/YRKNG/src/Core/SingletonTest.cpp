#include "YRK/YRKNG/src/Core/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YRK/YRKNG/src/Core/AbortSimulation.h"

namespace {

// Teardown order as seen by the destructors of the test singletons below.
std::vector<std::string>& torn() {
  static std::vector<std::string> names;
  return names;
}
int& constructions() {
  static int count = 0;
  return count;
}

// Test classes standing in slots that no class of this component fills.
struct InputExtDouble : yrkng::Singleton<InputExtDouble> {
  static constexpr yrkng::TeardownSlot teardownSlot = yrkng::TeardownSlot::InputReaderExt;
  InputExtDouble() { ++constructions(); }
  ~InputExtDouble() override { torn().push_back("input-reader extension"); }
};
struct PluginApiDouble : yrkng::Singleton<PluginApiDouble> {
  static constexpr yrkng::TeardownSlot teardownSlot = yrkng::TeardownSlot::PluginApiImpl;
  ~PluginApiDouble() override { torn().push_back("plugin api"); }
};
struct MetaDataDouble : yrkng::Singleton<MetaDataDouble> {
  static constexpr yrkng::TeardownSlot teardownSlot = yrkng::TeardownSlot::ExtAppMetaData;
  ~MetaDataDouble() override { torn().push_back("metadata"); }
};
// No slot: lives across teardowns, like the JSON timeline writer front.
struct WriterFrontDouble : yrkng::Singleton<WriterFrontDouble> {
  int setting = 0;
};
// A constructor that fails once after `fail` is set; in a slot, so that the
// fixture's teardown removes the instance a test made.
struct FlakyDouble : yrkng::Singleton<FlakyDouble> {
  static constexpr yrkng::TeardownSlot teardownSlot = yrkng::TeardownSlot::PlanningPeriods;
  static inline bool fail = true;
  FlakyDouble() {
    if (fail) {
      fail = false;
      throw std::runtime_error("not yet");
    }
  }
};

class SingletonTest : public ::testing::Test {
protected:
  void SetUp() override {
    yrkng::YRKNGSingletons::destroy();
    torn().clear();
  }
};

TEST_F(SingletonTest, DestroyDeletesInSlotOrderWhateverTheCreationOrder) {
  MetaDataDouble::Instance();
  InputExtDouble::Instance();
  PluginApiDouble::Instance();
  yrkng::YRKNGSingletons::destroy();
  EXPECT_EQ(torn(), (std::vector<std::string>{"plugin api", "input-reader extension", "metadata"}));
  // A second teardown in a row finds nothing to delete.
  yrkng::YRKNGSingletons::destroy();
  EXPECT_EQ(torn().size(), 3u);
}

TEST_F(SingletonTest, InstanceIsSharedUntilDestroyThenConstructedAgain) {
  const int before = constructions();
  InputExtDouble* first = InputExtDouble::Instance();
  EXPECT_EQ(InputExtDouble::Instance(), first);
  EXPECT_EQ(constructions(), before + 1);
  yrkng::YRKNGSingletons::destroy();
  InputExtDouble::Instance();
  EXPECT_EQ(constructions(), before + 2);
}

TEST_F(SingletonTest, ClassWithoutSlotKeepsItsStateAcrossDestroy) {
  WriterFrontDouble::Instance()->setting = 7;
  WriterFrontDouble* front = WriterFrontDouble::Instance();
  yrkng::YRKNGSingletons::destroy();
  EXPECT_EQ(WriterFrontDouble::Instance(), front);
  EXPECT_EQ(WriterFrontDouble::Instance()->setting, 7);
}

TEST_F(SingletonTest, ThrowingConstructorLeavesNoInstanceAndTheNextCallRetries) {
  FlakyDouble::fail = true;
  EXPECT_THROW(FlakyDouble::Instance(), std::runtime_error);
  EXPECT_NE(FlakyDouble::Instance(), nullptr);
}

TEST(AbortSimulation, IsARuntimeErrorCarryingItsMessage) {
  try {
    throw yrkng::abort_simulation("plugin stopped the run");
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "plugin stopped the run");
  }
}

}  // namespace
