// Raster scans expanded into their points: loop order of each path, point
// values, mosaic types and numbers, time offsets, and the raster's observation
// timeline copied for every point.
#include <cmath>

#include "PointingFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"

namespace {

// A point as published: time, pitch (the height value) and yaw (the width value).
struct Point {
  double time;
  double first;
  double second;
  int mosaicType;
  int number;
};

class RasterTest : public PointingFixture {
 protected:
  // Expands a statement at `time` and gives its points from the pointing list.
  std::vector<Point> expand(const std::string& text, double time = 1000, const char* experiment = nullptr) {
    auto line = ph_test::statement(text);
    int expanded = 0;
    EXPECT_EQ(read(*line, entryAt(time, experiment), &expanded), 1) << text << "\n" << allMessages();
    EXPECT_EQ(expanded, 1) << text;
    std::vector<Point> points;
    for (int i = 0; i < IRNrOfPointingRequests; ++i) {
      const IRTimelineEntry_s* entry = IRPointingRequest[i];
      if (entry->entryKind != IR_POINTING_ENTRY) continue;
      const PTRRequest_t& r = entry->pointingDef->request;
      const bool angles = r.alongTrackAngle != 0 || r.crossTrackAngle != 0;
      points.push_back({entry->timeEntry->time, angles ? r.alongTrackAngle : r.pitch,
                        angles ? r.crossTrackAngle : r.yaw, r.mosaicType, r.mosaicPointNumber});
    }
    return points;
  }
};

const std::string kRaster =
    "NADIR DURATION=100 NR_OF_MTL_COMMANDS=5 RASTER_WIDTH_POINTS=2 RASTER_HEIGHT_POINTS=2 RASTER_WIDTH_START=1 "
    "RASTER_WIDTH_DELTA=2 RASTER_HEIGHT_START=-1 RASTER_HEIGHT_DELTA=30[arcmin] RASTER_SLEW_TIME=10 ";

void expectPoints(const std::vector<Point>& actual, const std::vector<Point>& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(actual[i].time, expected[i].time) << what << " point " << i;
    EXPECT_DOUBLE_EQ(actual[i].first, expected[i].first) << what << " point " << i;
    EXPECT_DOUBLE_EQ(actual[i].second, expected[i].second) << what << " point " << i;
    EXPECT_EQ(actual[i].mosaicType, expected[i].mosaicType) << what << " point " << i;
    EXPECT_EQ(actual[i].number, expected[i].number) << what << " point " << i;
  }
}

TEST_F(RasterTest, PathsVisitThePointsInTheirOrder) {
  const int S = PH_MOSAIC_START;
  const int I = PH_MOSAIC_INTER;
  const int E = PH_MOSAIC_END;
  struct Case {
    const char* path;
    std::vector<Point> points;
  };
  // Widths 1 and 3, heights -1 and -0.5; slew 10 within a row, jump 30 between rows.
  const Case cases[] = {
      {"RASTER_PATH=WIDTH_HEIGHT RASTER_JUMP_TIME=30",
       {{1000, -1, 1, S, 1}, {1110, -1, 3, I, 2}, {1240, -0.5, 3, I, 3}, {1350, -0.5, 1, E, 4}}},
      {"RASTER_PATH=WIDTH_JUMP_HEIGHT RASTER_JUMP_TIME=30",
       {{1000, -1, 1, S, 1}, {1110, -1, 3, I, 2}, {1240, -0.5, 1, I, 3}, {1350, -0.5, 3, E, 4}}},
      {"RASTER_PATH=HEIGHT_WIDTH RASTER_JUMP_TIME=30",
       {{1000, -1, 1, S, 1}, {1110, -0.5, 1, I, 2}, {1240, -0.5, 3, I, 3}, {1350, -1, 3, E, 4}}},
      {"RASTER_PATH=HEIGHT_JUMP_WIDTH RASTER_JUMP_TIME=30",
       {{1000, -1, 1, S, 1}, {1110, -0.5, 1, I, 2}, {1240, -1, 3, I, 3}, {1350, -0.5, 3, E, 4}}},
      // Without a jump time the slew time separates the rows too.
      {"RASTER_PATH=WIDTH_HEIGHT", {{1000, -1, 1, S, 1}, {1110, -1, 3, I, 2}, {1220, -0.5, 3, I, 3}, {1330, -0.5, 1, E, 4}}},
  };
  for (const Case& c : cases) {
    InputReaderCleanup();
    expectPoints(expand(kRaster + c.path), c.points, c.path);
  }
  // Only the first point keeps the MTL commands.
  EXPECT_EQ(IRPointingRequest[0]->pointingDef->request.mtlCommandsGiven, 1);
  EXPECT_EQ(IRPointingRequest[1]->pointingDef->request.mtlCommandsGiven, 0);
  EXPECT_EQ(IRPointingRequest[3]->pointingDef->request.mtlCommandsGiven, 0);
}

TEST_F(RasterTest, RasterModesSetTheirFieldsAndASinglePointIsSingle) {
  expectPoints(expand("TRACK OBJECT=MARS RASTER_MODE=OFF_TRACK_ANGLES RASTER_WIDTH_POINTS=1 RASTER_HEIGHT_POINTS=1 "
                      "RASTER_WIDTH_START=2 RASTER_WIDTH_DELTA=1 RASTER_HEIGHT_START=3 RASTER_HEIGHT_DELTA=1 "
                      "RASTER_SLEW_TIME=5"),
               {{1000, 3, 2, PH_MOSAIC_SINGLE, 1}}, "off-track angles");
  InputReaderCleanup();
  expand("NADIR RASTER_MODE=OFF_TRACK_DISTANCE RASTER_WIDTH_POINTS=2 RASTER_HEIGHT_POINTS=1 RASTER_WIDTH_START=1[km] "
         "RASTER_WIDTH_DELTA=500 RASTER_HEIGHT_START=0 RASTER_HEIGHT_DELTA=1 RASTER_SLEW_TIME=5");
  ASSERT_EQ(IRNrOfPointingRequests, 2);
  EXPECT_DOUBLE_EQ(IRPointingRequest[1]->pointingDef->request.crossTrackDistance, 1500);
  EXPECT_DOUBLE_EQ(IRPointingRequest[1]->timeEntry->time, 1005);  // no duration: the slew only
}

TEST_F(RasterTest, PointsAreConvertedOneByOne) {
  expand(kRaster + "PITCH_YAW_BEFORE_ROLL=TRUE");
  ASSERT_EQ(IRNrOfPointingRequests, 4);
  for (int i = 0; i < 4; ++i) {
    const PTRRequest_t& r = IRPointingRequest[i]->pointingDef->request;
    EXPECT_EQ(r.pitchYawConverted, 1) << i;
    EXPECT_EQ(r.pitch, 0) << i;
    // Height -1 or -0.5 as pitch: the x component is -sin(pitch).
    EXPECT_NEAR(r.pointingAxisVector[0], -std::sin(r.givenPitch * 3.14159265358979323846 / 180), 1e-12) << i;
  }
  EXPECT_EQ(IRPointingRequest[2]->pointingDef->request.givenPitch, -0.5);
  EXPECT_EQ(IRPointingRequest[2]->pointingDef->request.givenYaw, 3);
}

TEST_F(RasterTest, EventRelativeRasterMovesItsDeltas) {
  auto line = ph_test::statement(kRaster + "RASTER_JUMP_TIME=30");
  int expanded = 0;
  ASSERT_EQ(read(*line, entryAfter("AOS", 0), &expanded), 1) << allMessages();
  ASSERT_EQ(IRNrOfPointingRequests, 4);
  const double deltas[] = {0, 110, 240, 350};
  for (int i = 0; i < 4; ++i) {
    const IREventEntry_t* event = IRPointingRequest[i]->eventEntry;
    EXPECT_STREQ(event->eventLabel, "AOS");
    EXPECT_EQ(event->hasDelta, i == 0 ? 0 : 1) << i;
    EXPECT_EQ(event->deltaTime, deltas[i]) << i;
  }
}

TEST_F(RasterTest, ObservationEntriesFollowEveryPoint) {
  InputReaderSetInputType(1, 1, 0);
  IRSetBaseDirectory(dir.path().string().c_str());
  // Kept as include entries: one per point, at the point's time.
  CRSkipIncludeFileParser = 1;
  expand(kRaster + "RASTER_OBSERVATION=\"obs.itl\"", 50, "SCI");
  int includes = 0;
  for (int i = 0; i < IRNrOfPointingRequests; ++i) {
    const IRTimelineEntry_s* entry = IRPointingRequest[i];
    if (entry->entryKind != IR_INCLUDE_ENTRY) continue;
    EXPECT_STREQ(entry->includeFile->fileName, "obs.itl");
    EXPECT_STREQ(entry->includeFile->experiment, "SCI");
    EXPECT_EQ(entry->timeEntry->time, 50 + 110.0 * includes);
    ++includes;
  }
  EXPECT_EQ(includes, 4);

  // Read once: the entries its statements add are copied for every point.
  CRSkipIncludeFileParser = 0;
  InputReaderCleanup();
  qent_test::writeText(dir / "obs.itl", "00:00:05 SCI MODE_A\n00:01:00 SCI MODE_B\n");
  // No description: the statements are taken as written, on the time base of
  // the pointing file.
  IRSetCrossChecking(0);
  level()->refDateDefined = level()->startDefined = level()->endDefined = 1;
  level()->endTime = 86400;
  expand(kRaster + "RASTER_OBSERVATION=\"obs.itl\"", 50, "SCI");
  ASSERT_EQ(IRNrOfTimelineEntries, 8) << allMessages();
  for (int point = 0; point < 4; ++point) {
    EXPECT_EQ(IRTimelineEntry[2 * point]->timeEntry->time, 50 + 5 + 110.0 * point) << point;
    EXPECT_EQ(IRTimelineEntry[2 * point + 1]->timeEntry->time, 50 + 60 + 110.0 * point) << point;
    EXPECT_STREQ(IRTimelineEntry[2 * point]->actionDef->experiment, "SCI") << point;
    EXPECT_STREQ(IRTimelineEntry[2 * point + 1]->actionDef->mode, "MODE_B") << point;
  }
  IRSetCrossChecking(1);
}

}  // namespace
