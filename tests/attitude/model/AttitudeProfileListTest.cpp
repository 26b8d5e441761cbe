#include "attitude/model/AttitudeProfileList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using sims::AttitudeProfile;
using sims::AttitudeProfileList;
using sims::AttitudeValue;

AttitudeProfile constantProfile(double start, double end, double z) {
  const double q[4] = {0.0, 0.0, z, 1.0};
  return AttitudeProfile(start, end, AttitudeValue(start, q, nullptr, nullptr));
}

// Entries [0,10], [10,20], [25,30], [30,40], ... contiguous except one gap.
AttitudeProfileList listOf(int count) {
  AttitudeProfileList list;
  double start = 0.0;
  for (int i = 0; i < count; ++i) {
    if (i == 2) {
      start += 5.0;
    }
    EXPECT_TRUE(list.append(constantProfile(start, start + 10.0, i)));
    start += 10.0;
  }
  return list;
}

TEST(AttitudeProfileListTest, AppendRefusesOverlapsAndRecordsGaps) {
  AttitudeProfileList list;
  EXPECT_TRUE(list.append(constantProfile(0.0, 10.0, 0.0)));
  EXPECT_TRUE(list.append(constantProfile(10.0, 20.0, 0.0)));
  EXPECT_FALSE(list.getListHasGaps());
  EXPECT_FALSE(list.append(constantProfile(19.0, 30.0, 0.0)));
  EXPECT_EQ(list.getNrOfProfiles(), 2);
  EXPECT_FALSE(list.append(AttitudeProfile()));

  auto outside = AttitudeProfileList::createProfileData(21.0, 40.0, false, AttitudeProfileList::PST_POINTING);
  outside.profile = constantProfile(25.0, 40.0, 0.0);
  EXPECT_FALSE(list.append(outside));
  auto undefined = AttitudeProfileList::createProfileData(21.0, 40.0, true, AttitudeProfileList::PST_NONE);
  EXPECT_TRUE(list.append(undefined));
  EXPECT_TRUE(list.getListHasGaps());
  EXPECT_EQ(list.getProfileType(2), AttitudeProfileList::PT_MAINTENANCE);

  AttitudeProfileList copy(list);
  EXPECT_EQ(copy.getNrOfProfiles(), 3);
  EXPECT_TRUE(copy.getListHasGaps());
}

TEST(AttitudeProfileListTest, LinearAndBinarySearchAgreeOnBordersAndGaps) {
  // Entries [0,10] [10,20] [25,35] [35,45], and [45,55] in the list of five.
  struct Case {
    double t;
    int indexOfFour;
    int indexOfFive;
  };
  const Case cases[] = {{-1.0, -1, -1}, {0.0, 0, 0}, {10.0, 1, 1}, {20.0, 1, 1}, {22.0, -1, -1}, {25.0, 2, 2},
                        {30.0, 2, 2},   {35.0, 3, 3}, {45.0, 3, 4}, {50.0, -1, 4}, {55.0, -1, 4}, {56.0, -1, -1}};
  for (int count : {4, 5}) {
    for (const Case& c : cases) {
      const int expected = count == 4 ? c.indexOfFour : c.indexOfFive;
      AttitudeProfileList fresh = listOf(count);
      int index = 7;
      EXPECT_EQ(fresh.getProfileIndex(c.t, index), expected >= 0) << count << " " << c.t;
      EXPECT_EQ(index, expected) << count << " " << c.t;
    }
    // The same answers through the cache for increasing times.
    AttitudeProfileList list = listOf(count);
    for (const Case& c : cases) {
      int index = 7;
      list.getProfileIndex(c.t, index);
      EXPECT_EQ(index, count == 4 ? c.indexOfFour : c.indexOfFive) << count << " " << c.t;
    }
  }
}

TEST(AttitudeProfileListTest, SearchAgreesWithAScanOnLongListsInAnyOrder) {
  // Entries of lengths 1 to 4 s, every third one after a gap of 2 s.
  for (int count = 1; count <= 23; ++count) {
    AttitudeProfileList list;
    std::vector<std::pair<double, double>> spans;
    double start = 0.0;
    for (int i = 0; i < count; ++i) {
      start += i % 3 == 2 ? 2.0 : 0.0;
      const double end = start + 1.0 + i % 4;
      ASSERT_TRUE(list.append(constantProfile(start, end, 0.0)));
      spans.emplace_back(start, end);
      start = end;
    }
    // The later of the entries that hold t, or -1.
    const auto scan = [&spans](double t) {
      int found = -1;
      for (std::size_t k = 0; k < spans.size(); ++k) {
        found = spans[k].first <= t && t <= spans[k].second ? static_cast<int>(k) : found;
      }
      return found;
    };
    std::vector<double> times;
    for (double t = -1.0; t <= start + 1.0; t += 0.5) {
      times.push_back(t);
    }
    // Increasing, decreasing and jumping orders exercise the cache and both searches.
    std::vector<double> jumping;
    for (std::size_t k = 0; k < times.size(); ++k) {
      jumping.push_back(times[(k * 7) % times.size()]);
    }
    std::vector<double> decreasing(times.rbegin(), times.rend());
    for (const auto* order : {&times, &decreasing, &jumping}) {
      for (double t : *order) {
        int index = 99;
        const int expected = scan(t);
        EXPECT_EQ(list.getProfileIndex(t, index), expected >= 0) << count << " " << t;
        EXPECT_EQ(index, expected) << count << " " << t;
      }
    }
  }
}

TEST(AttitudeProfileListTest, AListOfInstantsAppendedToItselfDoublesOnce) {
  AttitudeProfileList list;
  const double q[4] = {0.0, 0.0, 0.0, 1.0};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(list.append(AttitudeProfile(AttitudeValue(7.0, q, nullptr, nullptr))));
  }
  EXPECT_TRUE(list.append(list));
  EXPECT_EQ(list.getNrOfProfiles(), 10);
  EXPECT_FALSE(list.getListHasGaps());
}

TEST(AttitudeProfileListTest, AttitudeAtASharedBorderComesFromTheLaterEntry) {
  AttitudeProfileList list = listOf(2);
  EXPECT_EQ(list.getAttitudeValue(10.0, AttitudeProfile::QUATERNION).getQuaternion()[2], 1.0);
  EXPECT_FALSE(listOf(3).getAttitudeValue(22.0, AttitudeProfile::QUATERNION).getValueDefined());
}

TEST(AttitudeProfileListTest, CheckingStatusCanOnlyBeRaisedByRaise) {
  AttitudeProfileList list = listOf(1);
  list.raiseCheckingStatus(0, AttitudeProfileList::CS_BREAKS_FOUND);
  list.raiseCheckingStatus(0, AttitudeProfileList::CS_NO_BREAK);
  EXPECT_EQ(list.getProfileCheckingStatus(0), AttitudeProfileList::CS_BREAKS_FOUND);
  list.setCheckingStatus(0, AttitudeProfileList::CS_NO_BREAK);
  EXPECT_EQ(list.getProfileCheckingStatus(0), AttitudeProfileList::CS_NO_BREAK);
  list.resetCheckingStatus(0);
  EXPECT_EQ(list.getProfileCheckingStatus(0), AttitudeProfileList::CS_NOT_CHECKED);
  list.setCheckingStatus(5, AttitudeProfileList::CS_NO_BREAK);
  EXPECT_EQ(list.getProfileCheckingStatus(5), AttitudeProfileList::CS_NOT_CHECKED);
}

}  // namespace
