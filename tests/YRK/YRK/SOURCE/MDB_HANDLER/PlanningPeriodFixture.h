#pragma once

#include <filesystem>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "tests/YRK/YRK/SOURCE/OUTPUT_WRITER/TimelineWriterFixture.h"

// The generators' set-up: a configuration of the test directory whose
// planning periods start on 1 January 2030, the camera's mnemonic "CA", and
// orbits of twelve hours from that day on (the orbit numbering an event file
// would give).
class PlanningPeriodFixture : public TimelineWriterFixture {
 protected:
  static const int kMaxOrbits = 4;

  // Loads the configuration made of the common lines and `lines`, with
  // `nrOfOrbits` orbits.
  void configure(const std::string& lines, int nrOfOrbits) {
    // The orbit table below is the fixture's own: a reconfiguration must not free it.
    CROrbitData = nullptr;
    CRNrOfOrbits = 0;
    write("yrk.cfg", "Mission: Zorix ZSOC\nSequence_name_def: CAM ACA\n" + lines);
    ConfigReaderSetBaseDir(dir.path().string().c_str());
    ConfigReaderSetFileName("yrk.cfg");
    logger.clear();
    ASSERT_LE(ConfigReaderInitialise(), YRK_SEVERITY_WARNING) << logger.text();
    CRSetting[MTL_CMD_IS_GLOBAL].value.boolValue = 1;
    CRSetting[SEQUENCE_IS_GLOBAL].value.boolValue = 1;
    const double day = dateOf("01-Jan-2030_00:00:00");
    for (int o = 0; o < nrOfOrbits && o < kMaxOrbits; ++o) {
      orbits[o] = {day + o * 43200.0, day + o * 43200.0 + 21600.0, day + (o + 1) * 43200.0};
      orbitPointers[o] = &orbits[o];
    }
    CRNumberingDefined = 1;
    CROrbitData = orbitPointers;
    CRFirstOrbit = 1;
    CRNrOfOrbits = nrOfOrbits;
  }
  // The camera's timeline of the day: one action in each half.
  void readCameraDay() {
    write("in.itl",
          "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
          "01:00:00 CAM SCIENCE TAKE (EXPOSURE=2 [sec] GAIN=3 [RAW])\n"
          "13:00:00 CAM * POINT (ANGLE=4)\n");
    ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  }
  void TearDown() override {
    CROrbitData = nullptr;
    CRNrOfOrbits = 0;
    CRNumberingDefined = 0;
    MHResetErrorBuffer();
    TimelineWriterFixture::TearDown();
  }
  std::string out() const { return dir.path().string(); }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

  CROrbit_t orbits[kMaxOrbits];
  CROrbit_t* orbitPointers[kMaxOrbits];
};
