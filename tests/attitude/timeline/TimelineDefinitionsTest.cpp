#include "attitude/model/TimelineDefinitions.h"

#include <gtest/gtest.h>

namespace {

using namespace sims::TimelineDefinitions;

TEST(TimelineDefinitions, ANewAttitudeRecordIsEmpty) {
  const AttitudeData_s record;
  EXPECT_EQ(record.block, nullptr);
  EXPECT_EQ(record.compositeIndex, -1);
  EXPECT_EQ(record.blockType, BLOCK_UNDEFINED);
  EXPECT_TRUE(record.wmmTargetBody.empty());
  EXPECT_FALSE(record.mgaDataValid || record.hgaDataValid || record.isSaRotFixed || record.inError ||
               record.inSettling || record.wmmAssMomInError);
  for (const MgaStatus& status : record.mgaStatus) {
    EXPECT_FALSE(status.isStowed);
    EXPECT_EQ(status.lookAt, (std::array<double, 3>{}));
  }
  EXPECT_EQ(record.quaternion, (std::array<double, 4>{}));
  EXPECT_EQ(record.wheelAngMom, (std::array<double, 4>{}));
}

TEST(TimelineDefinitions, CopiesCarryEveryMember) {
  AttitudeData_s record;
  record.wmmTargetBody = "JUPITER";
  record.mgaDataValid = true;
  record.mgaStatus[MGA_PLUS_Y].lookAt = {0, 0, 1};
  record.wmmTorqueInError[3] = true;
  record.compositeIndex = 2;
  AttitudeData_s copy;
  copy = record;
  EXPECT_EQ(copy.wmmTargetBody, "JUPITER");
  EXPECT_TRUE(copy.mgaDataValid);  // a copied record still tells whether it carries antenna values
  EXPECT_EQ(copy.mgaStatus[MGA_PLUS_Y].lookAt[2], 1.0);
  EXPECT_TRUE(copy.wmmTorqueInError[3]);
  EXPECT_EQ(copy.compositeIndex, 2);

  MTPMetadata_s mtp;
  EXPECT_TRUE(mtp.isNamed && mtp.includeDefaultFddf && mtp.checkVstps);
  mtp.vstps.push_back({3, 10.0, 20.0});
  mtp.fddfFileName = "a.fddf";
  const MTPMetadata_s mtpCopy(mtp);
  ASSERT_EQ(mtpCopy.vstps.size(), 1u);
  EXPECT_EQ(mtpCopy.vstps[0].number, 3);
  EXPECT_EQ(mtpCopy.fddfFileName, "a.fddf");
}

}  // namespace
