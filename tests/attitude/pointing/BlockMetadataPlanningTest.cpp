/*
 * Checks how planning metadata turns the pairs of each observation into pairs with start and end
 * times, and how its sub-node pairs and fixed name lists behave. Observations are stored once and
 * the times are worked out on request from the block times passed in, so the same set gives
 * different results for different block times.
 */
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockMetadataPlanning.h"
#include "tests/attitude/PointingModule.h"

#include <gtest/gtest.h>

namespace {

using sims::BlockMetadataPlanning;
using PlanningList = BlockMetadataPlanning::NameValueList;

// Gives the value of the first pair with exactly this name. The marker for a missing name keeps
// that case apart from an empty value.
std::string valueOf(const PlanningList& pairs, const std::string& name) {
  for (const auto& pair : pairs) {
    if (pair.first == name) {
      return pair.second;
    }
  }
  return "<none>";
}

TEST(BlockMetadataPlanningTest, ObservationsGetTimesFromTheBlockAndTheirDeltas) {
  qent_test::PointingModule module;
  BlockMetadataPlanning metadata(module.registry());
  const double start = 86400.0;
  const double end = 90000.0;
  // Deltas are added to the block's own times: 00:10:00 gives start + 600 and -00:05:00 gives end
  // - 300. The four entries cover no deltas, valid deltas beside a differently cased name, an
  // unreadable delta and a repeated one.
  metadata.setMetadataObservations({{{"obs_id", "A"}},
                                    {{"startDelta", "00:10:00"}, {"endDelta", "-00:05:00"}, {"StartDelta", "x"}},
                                    {{"startDelta", "soon"}, {"type", "image"}},
                                    {{"startDelta", "00:00:01"}, {"endDelta", "00:00:02"}, {"startDelta", "bad"}}});
  const auto observations = metadata.getPlanningObservations(start, end);
  ASSERT_EQ(observations.size(), 4u);
  using sims::TimeUtils;
  EXPECT_EQ(valueOf(observations[0], "startTime"), TimeUtils::absoluteTimeToStr(start));
  EXPECT_EQ(valueOf(observations[0], "endTime"), TimeUtils::absoluteTimeToStr(end));
  EXPECT_EQ(valueOf(observations[1], "startTime"), TimeUtils::absoluteTimeToStr(start + 600.0));
  EXPECT_EQ(valueOf(observations[1], "endTime"), TimeUtils::absoluteTimeToStr(end - 300.0));
  EXPECT_EQ(valueOf(observations[1], "StartDelta"), "x");  // copied, not a delta
  EXPECT_EQ(valueOf(observations[2], "startTime"), TimeUtils::absoluteTimeToStr(start));
  EXPECT_TRUE(module.mentions("Invalid metadata observation 'startDelta' value, used 0 instead: soon\n"
                              "BlockMetadataPlanning: Expected the values in relative time format"));
  EXPECT_FALSE(module.mentions("instead: bad"));  // both deltas were found before it
  // The three given pairs, deltas included, plus startTime and endTime.
  EXPECT_EQ(observations[3].size(), 5u);

  // A block start of 0.0 counts as not set, so no startTime is added, while endTime still is.
  const auto untimed = metadata.getPlanningObservations(0.0, end);
  EXPECT_EQ(valueOf(untimed[0], "startTime"), "<none>");
  EXPECT_EQ(valueOf(untimed[0], "endTime"), TimeUtils::absoluteTimeToStr(end));
}

TEST(BlockMetadataPlanningTest, SubNodesAccumulateAndNameListsAreFixed) {
  qent_test::PointingModule module;
  BlockMetadataPlanning metadata(module.registry());
  const PlanningList pairs = {{"status", "new"}, {"designer", "X"}};
  metadata.setMetadataPlanningSubNodes(pairs);
  // Setting the same pairs again appends them: 2 + 2 and the one added below make 5.
  metadata.setMetadataPlanningSubNodes(pairs);
  metadata.addMetadataPlanningSubNodes("origin", "ops");
  EXPECT_EQ(metadata.getMetadataPlanningSubNodes().size(), 5u);
  EXPECT_TRUE(metadata.hasMetadataPlanningSubNodes("designer"));
  EXPECT_FALSE(metadata.hasMetadataPlanningSubNodes("Designer"));
  BlockMetadataPlanning::BlockDefPlanningSourceMetadata_s source;
  source.instName = "CAM";
  source.obsYrkEventState = "ON";
  metadata.setPlanningSourceMetaData(source);
  BlockMetadataPlanning copy(metadata);
  EXPECT_EQ(copy.getPlanningSourceMetaData().instName, "CAM");
  EXPECT_EQ(copy.getMetadataPlanningSubNodes(), metadata.getMetadataPlanningSubNodes());

  // Vectors compare in order, so moving a name within a list fails the test as well as adding or
  // dropping one.
  EXPECT_EQ(BlockMetadataPlanning::getAllowedPlanningSubNodes(),
            (std::vector<std::string>{"block_id", "designer", "status", "origin", "segmentation"}));
  EXPECT_EQ(BlockMetadataPlanning::getIgnoredPlanningSubNodes().size(), 12u);
  EXPECT_EQ(BlockMetadataPlanning::getIgnoredPlanningSubNodes().back(), "observations");
  EXPECT_EQ(BlockMetadataPlanning::getKnownObservationSubNodes(),
            (std::vector<std::string>{"obs_id", "designer", "startDelta", "endDelta", "instrument", "target", "type",
                                      "unit", "definition"}));
}

}  // namespace
