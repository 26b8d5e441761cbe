#include "tools/kernels/SyntheticEphemeris.h"

#include "attitude/toolkit/CSpice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tests/tools/kernels/LoadedKernelSet.h"
#include "tools/kernels/SyntheticKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
namespace kernels = qent_kernels;

using qent_test::ephemerisTime;

// Times across [begin, end]: the ends, an even grid, and dense times in the
// last six hours, where a sampling grid that misses the end would show.
std::vector<double> checkTimes(double begin, double end) {
  std::vector<double> times = {begin, begin + 1e-3, end - 1e-4, end};
  for (int k = 1; k < 400; ++k) times.push_back(begin + (end - begin) * k / 400.0);
  for (int k = 0; k < 300; ++k) times.push_back(end - 21600.0 + 72.0 * k + 0.37);
  for (int k = 0; k < 60; ++k) times.push_back(end - 60.0 + k + 0.5);
  return times;
}

// A whole-day period: begin and end of the ephemeris are then whole numbers
// of the Sun's, Earth's and planet's sampling step apart, up to the periodic
// term of ephemeris time, which early in the year makes the span 9e-5 s longer.
TEST(SyntheticEphemerisTest, WholeCoverageMatchesTheAnalyticOrbits) {
  qent_test::TempDir dir;
  qent_test::writeAndLoad(dir / "set", {"2031-01-02T00:00:00", "2031-01-03T00:00:00"});
  ASSERT_FALSE(failed_c());
  // The ephemeris spans the period and one day of 86400 s on each side.
  const double begin = ephemerisTime("2031-01-02T00:00:00") - 86400.0;
  const double end = ephemerisTime("2031-01-03T00:00:00") + 86400.0;
  ASSERT_GT(end - begin, 3 * 86400.0);
  for (const kernels::CircularOrbit& orbit : kernels::syntheticOrbits()) {
    // Tolerances scale with the orbit (1e-12 of its radius, 1e-8 of its
    // speed), plus what the spacecraft moves in the 1e-7 s resolution of the
    // epochs near 1e9 s.
    const double speed = orbit.radius * 2.0 * M_PI / orbit.period;
    for (double t : checkTimes(begin, end)) {
      double state[6];
      double lightTime = 0.0;
      spkez_c(orbit.body, t, "J2000", "NONE", orbit.center, state, &lightTime);
      ASSERT_FALSE(failed_c()) << orbit.body << " " << t - begin;
      const kernels::State expected = kernels::stateAt(orbit, t);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(state[i], expected[i], 1e-12 * orbit.radius + 1e-6) << orbit.body << " at " << t - end;
        EXPECT_NEAR(state[3 + i], expected[3 + i], 1e-8 * speed + 1e-9) << orbit.body << " at " << t - end;
      }
    }
  }
  kclear_c();
}

TEST(SyntheticEphemerisTest, SamplingEpochsAreEvenAndEndExactly) {
  struct Case {
    double begin, end, step;
  };
  // Spans that are whole steps up to rounding, and spans that are not.
  const double begin = 9.8e8 + 69.184;
  for (const Case& c : {Case{begin, begin + 3 * 86400.0, 21600.0}, Case{begin, begin + 3 * 86400.0 - 9e-5, 21600.0},
                        Case{begin, begin + 3 * 86400.0 + 9e-5, 21600.0}, Case{begin, begin + 100.0, 60.0},
                        Case{begin, begin + 10.0, 60.0}}) {
    const std::vector<double> epochs = kernels::samplingEpochs(c.begin, c.end, c.step);
    ASSERT_GE(epochs.size(), 2u);
    EXPECT_EQ(epochs.front(), c.begin);
    EXPECT_EQ(epochs.back(), c.end);
    const double expected = (c.end - c.begin) / static_cast<double>(epochs.size() - 1);
    EXPECT_LE(expected, c.step);
    for (std::size_t i = 1; i < epochs.size(); ++i) {
      EXPECT_NEAR(epochs[i] - epochs[i - 1], expected, 1e-6) << i;
    }
  }
  EXPECT_EQ(kernels::samplingEpochs(begin, begin + 3 * 86400.0 + 9e-5, 21600.0).size(), 14u);
}

// Segments of one body in a loaded SPK, counted through the DAF summaries.
int segmentsOf(const fs::path& file, int body) {
  SpiceInt handle = 0;
  dafopr_c(file.string().c_str(), &handle);
  dafbfs_c(handle);
  int count = 0;
  SpiceBoolean found = 0;
  daffna_c(&found);
  while (found) {
    double summary[5];
    dafgs_c(summary);
    double doubles[2];
    SpiceInt integers[6];
    dafus_c(summary, 2, 6, doubles, integers);
    count += integers[0] == body ? 1 : 0;
    daffna_c(&found);
  }
  dafcls_c(handle);
  return count;
}

// The states of the orbit's body about its centre at the times, from the one
// file loaded.
std::vector<std::array<double, 6>> statesFrom(const fs::path& file, const kernels::CircularOrbit& orbit,
                                              const std::vector<double>& times) {
  kclear_c();
  furnsh_c(file.string().c_str());
  std::vector<std::array<double, 6>> states;
  for (double t : times) {
    std::array<double, 6> state{};
    double lightTime = 0.0;
    spkez_c(orbit.body, t, "J2000", "NONE", orbit.center, state.data(), &lightTime);
    states.push_back(state);
  }
  kclear_c();
  return states;
}

// A long orbit at a fine step is written in pieces, each holding a few
// epochs past its borders: every time, a border included, reads the very
// state one undivided segment of the same epochs gives.
TEST(SyntheticEphemerisTest, LongOrbitsAreSplitWithoutChangingAState) {
  qent_test::TempDir dir;
  kernels::CircularOrbit orbit = kernels::syntheticOrbits()[3];
  const double begin = 9.8e8 + 69.184;
  const double end = begin + 25 * 86400.0;  // 36,000 intervals of 60 s
  const fs::path split = dir / "split.bsp";
  kernels::writeEphemeris(split.string(), begin, end, {orbit});
  ASSERT_FALSE(failed_c());
  EXPECT_EQ(segmentsOf(split, orbit.body), 3);

  // The same epochs and states in one segment, written by the toolkit directly.
  const fs::path whole = dir / "whole.bsp";
  const std::vector<double> epochs = kernels::samplingEpochs(begin, end, orbit.step);
  std::vector<kernels::State> states;
  for (double et : epochs) states.push_back(kernels::stateAt(orbit, et));
  SpiceInt handle = 0;
  spkopn_c(whole.string().c_str(), "WHOLE", 0, &handle);
  spkw13_c(handle, orbit.body, orbit.center, "J2000", begin, end, "WHOLE", 7, static_cast<SpiceInt>(epochs.size()),
           reinterpret_cast<const double(*)[6]>(states.data()), epochs.data());
  spkcls_c(handle);
  ASSERT_FALSE(failed_c());
  EXPECT_EQ(segmentsOf(whole, orbit.body), 1);

  std::vector<double> times = {begin, end};
  for (double border : {epochs[14400], epochs[28800]}) {
    for (double offset : {-300.5, -179.9, -60.0, -1e-3, 0.0, 1e-3, 30.0, 119.7, 240.0, 421.3}) {
      times.push_back(border + offset);
    }
  }
  for (int k = 1; k < 500; ++k) times.push_back(begin + (end - begin) * k / 500.0 + 0.37);
  const std::vector<std::array<double, 6>> fromSplit = statesFrom(split, orbit, times);
  const std::vector<std::array<double, 6>> fromWhole = statesFrom(whole, orbit, times);
  ASSERT_FALSE(failed_c());
  for (std::size_t i = 0; i < times.size(); ++i) {
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(fromSplit[i][c], fromWhole[i][c]) << "component " << c << " at " << times[i] - begin;
    }
  }
}

// A refused segment is reported, the toolkit's error reset and the file
// closed: it can be written again at once.
TEST(SyntheticEphemerisTest, RefusedSegmentLeavesTheFileClosed) {
  qent_test::TempDir dir;
  const fs::path file = dir / "eph.bsp";
  const double begin = 9.8e8;
  const double end = begin + 2 * 86400.0;
  const kernels::CircularOrbit good = kernels::syntheticOrbits()[1];
  kernels::CircularOrbit aroundItself = good;
  aroundItself.center = aroundItself.body;
  for (const std::vector<kernels::CircularOrbit>& orbits :
       {std::vector<kernels::CircularOrbit>{aroundItself}, std::vector<kernels::CircularOrbit>{good, aroundItself}}) {
    try {
      kernels::writeEphemeris(file.string(), begin, end, orbits);
      ADD_FAILURE() << "a segment of a body about itself was written";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("Cannot write an ephemeris segment to '" + file.string() + "'"),
                std::string::npos)
          << error.what();
    }
    EXPECT_FALSE(failed_c());
    EXPECT_FALSE(qent_test::isOpenInProcess(file.string()));
  }
  kernels::writeEphemeris(file.string(), begin, end, {good});
  EXPECT_FALSE(qent_test::isOpenInProcess(file.string()));
  furnsh_c(file.string().c_str());
  double state[6];
  double lightTime = 0.0;
  spkez_c(good.body, end, "J2000", "NONE", good.center, state, &lightTime);
  ASSERT_FALSE(failed_c());
  EXPECT_NEAR(state[0], kernels::stateAt(good, end)[0], 1e-5);
  kclear_c();
}

}  // namespace
