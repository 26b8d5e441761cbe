#include "attitude/spice/CKInterpolation.h"

#include "attitude/spice/SPICEWrapper.h"
#include "attitude/toolkit/CSpice.h"
#include "tests/attitude/spice/SyntheticKernelSet.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ck = sims::ckinterpolation;
namespace kernels = qent_kernels;

constexpr double kDeg = 0.017453292519943295;

// The quaternion (scalar first) of a turn by `deg` about the unit axis.
std::vector<double> turn(double deg, double x, double y, double z) {
  const double half = 0.5 * deg * kDeg;
  return {std::cos(half), std::sin(half) * x, std::sin(half) * y, std::sin(half) * z};
}

std::vector<double> product(const std::vector<double>& a, const std::vector<double>& b) {
  return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
          a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
          a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
          a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
}

// The angle (degrees) between two unit attitudes of either sign, from the
// part of b across a and the part along it (exact for small angles too).
double angleDeg(const double* a, const double* b) {
  double along = 0.0;
  for (int k = 0; k < 4; ++k) along += a[k] * b[k];
  double across = 0.0;
  for (int k = 0; k < 4; ++k) across += (b[k] - along * a[k]) * (b[k] - along * a[k]);
  return 2.0 * std::atan2(std::sqrt(across), std::fabs(along)) / kDeg;
}

// Twelve samples 20 s apart of an attitude whose axis wanders and whose rate
// grows (a turn about Z by 0.05 t^2 degrees after one about X by 1.5 t),
// with an angular velocity of its own (any three numbers serve: the toolkit
// and the replay read the same packets).
struct Track {
  std::vector<double> times;
  std::vector<double> withRates;  // packets of subtype 3
  Track() {
    for (int i = 0; i < 12; ++i) {
      const double t = 20.0 * i;
      times.push_back(t);
      std::vector<double> q = product(turn(0.05 * t * t, 0.0, 0.0, 1.0), turn(1.5 * t, 1.0, 0.0, 0.0));
      if (!withRates.empty()) {
        double dot = 0.0;
        for (int k = 0; k < 4; ++k) dot += q[static_cast<std::size_t>(k)] * withRates[withRates.size() - 7 + k];
        if (dot < 0.0) {
          for (double& c : q) c = -c;
        }
      }
      withRates.insert(withRates.end(), q.begin(), q.end());
      for (const double w : {0.01 * i, -0.02, 0.003 * i * i}) withRates.push_back(w);
    }
  }
  std::vector<double> quaternions() const {
    std::vector<double> packets;
    for (std::size_t i = 0; i < times.size(); ++i) {
      packets.insert(packets.end(), withRates.begin() + 7 * i, withRates.begin() + 7 * i + 4);
    }
    return packets;
  }
};

// The instants a mini-segment of the track is read at: near either sample
// and halfway of every gap (the first and the last, where the window is cut
// at the interval's ends, included), with the gap each lies in.
std::vector<std::pair<std::size_t, double>> readInstants(const Track& track) {
  std::vector<std::pair<std::size_t, double>> instants;
  for (std::size_t gap = 0; gap + 1 < track.times.size(); ++gap) {
    for (const double fraction : {0.05, 0.5, 0.93}) instants.emplace_back(gap, track.times[gap] + 20.0 * fraction);
  }
  return instants;
}

class CKInterpolationTest : public ::testing::Test {
protected:
  void SetUp() override {
    qent_test::SyntheticKernelSet::load();
    start = qent_test::SyntheticKernelSet::utcSeconds("2030-01-01T01:00:00");
  }
  void TearDown() override { qent_test::SyntheticKernelSet::unloadAll(); }

  double ticksAt(double seconds) const {
    double delta = 0.0;
    deltet_c(start + seconds, "UTC", &delta);
    double ticks = 0.0;
    sce2c_c(kernels::kClockId, start + seconds + delta, &ticks);
    return ticks;
  }

  // A kernel of one type 6 mini-segment holding the track's samples in the
  // form given; loaded.
  void writeKernel(const std::string& file, const Track& track, const ck::Interpolation& form,
                   const std::vector<double>& packets) {
    std::vector<double> ticks;
    for (const double t : track.times) ticks.push_back(ticksAt(t));
    const std::int32_t count = static_cast<std::int32_t>(ticks.size());
    const std::int32_t subtype = form.subtype;
    const std::int32_t degree = form.degree;
    const double rate = 1.0 / kernels::kClockTicksPerSecond;
    const double bounds[2] = {ticks.front(), ticks.back()};
    SpiceInt handle = 0;
    ckopn_c(file.c_str(), "interpolation", 0, &handle);
    wrapper.spice_ckw06(handle, kernels::kSpacecraftFrameId, "J2000", true, ticks.front(), ticks.back(), " ", 1,
                        &count, &subtype, &degree, packets.data(), &rate, ticks.data(), bounds, false);
    ASSERT_FALSE(failed_c());
    ckcls_c(handle);
    furnsh_c(file.c_str());
  }

  sims::SPICEWrapper wrapper;
  qent_test::TempDir dir;
  double start = 0.0;
};

// The toolkit's read of a mini-segment between its samples, at times near
// either sample and halfway of every gap (the first and the last, where the
// window is cut at the interval's ends, included), is the one the writer
// replays, for every Lagrange degree and both Hermite ones: a window centred
// otherwise, shifted inside the interval instead of cut, or a Hermite
// derivative per tick would read degrees apart.
TEST_F(CKInterpolationTest, ReadsBetweenSamplesAsTheToolkitDoes) {
  const Track track;
  const std::vector<double> quaternions = track.quaternions();
  const std::vector<double> hermite = ck::hermitePackets(track.withRates);
  const ck::Interpolation forms[] = {{ck::kLagrangeQuaternions, 1},        {ck::kLagrangeQuaternions, 3},
                                     {ck::kLagrangeQuaternions, 5},        {ck::kLagrangeQuaternions, 9},
                                     {ck::kLagrangeQuaternionsWithRates, 9}, {ck::kHermiteQuaternions, 3},
                                     {ck::kHermiteQuaternions, 7}};
  for (const ck::Interpolation& form : forms) {
    const std::vector<double>& packets = form.subtype == ck::kLagrangeQuaternions   ? quaternions
                                         : form.subtype == ck::kHermiteQuaternions ? hermite
                                                                                   : track.withRates;
    const std::string what = "subtype " + std::to_string(form.subtype) + " degree " + std::to_string(form.degree);
    const std::string file = dir / ("read-" + std::to_string(form.subtype) + "-" + std::to_string(form.degree) + ".bc");
    writeKernel(file, track, form, packets);
    const ck::IntervalSamples samples{track.times.data(), packets.data(), track.times.size(), form.subtype};
    double largest = 0.0;
    for (const auto& [gap, t] : readInstants(track)) {
      double read[4];
      ck::readBetweenSamples(samples, form, gap, t, read);
      double cmat[3][3];
      double clkout = 0.0;
      SpiceBoolean found = 0;
      ckgp_c(kernels::kSpacecraftFrameId, ticksAt(t), 0.0, "J2000", cmat, &clkout, &found);
      ASSERT_TRUE(found) << what;
      double toolkit[4];
      m2q_c(cmat, toolkit);
      largest = std::max(largest, angleDeg(read, toolkit));
    }
    // The toolkit's polynomials are evaluated on clock ticks of some 1e13:
    // its reads agree to about 1e-6 degrees.
    EXPECT_LT(largest, 1e-5) << what;
    unload_c(file.c_str());
  }
}

// Hermite packets carry the quaternion's derivative made from the angular
// velocity: the toolkit reads that angular velocity back at every sample.
TEST_F(CKInterpolationTest, HermitePacketsGiveTheToolkitTheSamplesAngularVelocity) {
  const Track track;
  writeKernel(dir / "rates.bc", track, {ck::kHermiteQuaternions, 7}, ck::hermitePackets(track.withRates));
  for (std::size_t i = 0; i < track.times.size(); ++i) {
    double cmat[3][3];
    double av[3];
    double clkout = 0.0;
    SpiceBoolean found = 0;
    ckgpav_c(kernels::kSpacecraftFrameId, ticksAt(track.times[i]), 1.0, "J2000", cmat, av, &clkout, &found);
    ASSERT_TRUE(found) << i;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(av[k], track.withRates[7 * i + 4 + static_cast<std::size_t>(k)], 1e-9) << i;
  }
}

// The angular velocity the toolkit answers between the samples of a
// mini-segment is the one the writer replays: with rates, their Lagrange
// polynomial; without, the turn of the quaternion read (the track's rates
// are any three numbers, so the two differ and a replay of the one would be
// far off the other's read).
TEST_F(CKInterpolationTest, AngularVelocityBetweenSamplesAsTheToolkitReadsIt) {
  const Track track;
  const std::vector<double> quaternions = track.quaternions();
  const ck::Interpolation forms[] = {{ck::kLagrangeQuaternions, 1}, {ck::kLagrangeQuaternions, 3},
                                     {ck::kLagrangeQuaternions, 9}, {ck::kLagrangeQuaternionsWithRates, 3},
                                     {ck::kLagrangeQuaternionsWithRates, 9}};
  for (const ck::Interpolation& form : forms) {
    const std::vector<double>& packets = form.subtype == ck::kLagrangeQuaternions ? quaternions : track.withRates;
    const std::string what = "subtype " + std::to_string(form.subtype) + " degree " + std::to_string(form.degree);
    const std::string file = dir / ("rate-" + std::to_string(form.subtype) + "-" + std::to_string(form.degree) + ".bc");
    writeKernel(file, track, form, packets);
    const ck::IntervalSamples samples{track.times.data(), packets.data(), track.times.size(), form.subtype};
    double largest = 0.0;
    double largestRate = 0.0;
    for (const auto& [gap, t] : readInstants(track)) {
      double av[3];
      ck::angularVelocityBetweenSamples(samples, form, gap, t, av);
      double cmat[3][3];
      double toolkit[3];
      double clkout = 0.0;
      SpiceBoolean found = 0;
      ckgpav_c(kernels::kSpacecraftFrameId, ticksAt(t), 0.0, "J2000", cmat, toolkit, &clkout, &found);
      ASSERT_TRUE(found) << what;
      for (int k = 0; k < 3; ++k) {
        largest = std::max(largest, std::fabs(av[k] - toolkit[k]));
        largestRate = std::max(largestRate, std::fabs(toolkit[k]));
      }
    }
    EXPECT_GT(largestRate, 1e-3) << what;
    EXPECT_LT(largest, 1e-9) << what;
    unload_c(file.c_str());
  }
}

// The angle beyond the arc from a turn about Z by 0 degrees to one by 10, by
// hand: a turn by 4 lies on it, by 15 five degrees beyond its end, by -3
// three before its start; a turn by 5 followed by one about X by 4 lies four
// degrees off its middle. Either sign of each quaternion, and the arc taken
// either way round, give the same angle.
TEST(CKInterpolationArc, AngleBeyondTheArcBetweenTwoAttitudes) {
  const std::vector<double> a = turn(0.0, 0.0, 0.0, 1.0);
  const std::vector<double> b = turn(10.0, 0.0, 0.0, 1.0);
  const struct {
    const char* name;
    std::vector<double> q;
    double beyondDeg;
  } cases[] = {{"on the arc", turn(4.0, 0.0, 0.0, 1.0), 0.0},
               {"past its end", turn(15.0, 0.0, 0.0, 1.0), 5.0},
               {"before its start", turn(-3.0, 0.0, 0.0, 1.0), 3.0},
               {"off its middle", product(turn(5.0, 0.0, 0.0, 1.0), turn(4.0, 1.0, 0.0, 0.0)), 4.0},
               {"far round", turn(-170.0, 0.0, 0.0, 1.0), 170.0}};
  for (const auto& c : cases) {
    std::vector<double> minusQ = c.q;
    std::vector<double> minusB = b;
    for (double& x : minusQ) x = -x;
    for (double& x : minusB) x = -x;
    EXPECT_NEAR(ck::angleBeyondArcDeg(c.q.data(), a.data(), b.data()), c.beyondDeg, 1e-9) << c.name;
    EXPECT_NEAR(ck::angleBeyondArcDeg(minusQ.data(), a.data(), b.data()), c.beyondDeg, 1e-9) << c.name;
    EXPECT_NEAR(ck::angleBeyondArcDeg(c.q.data(), a.data(), minusB.data()), c.beyondDeg, 1e-9) << c.name;
    EXPECT_NEAR(ck::angleBeyondArcDeg(c.q.data(), b.data(), a.data()), c.beyondDeg, 1e-9) << c.name;
  }
}

}  // namespace
