#include "attitude/spice/SPICEAttitudeData.h"

#include "attitude/config/MathUtils.h"
#include "attitude/spice/CKInterpolation.h"
#include "attitude/spice/CKMetadata.h"
#include "attitude/spice/CKTemplates.h"
#include "attitude/spice/SPICEWrapper.h"
#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelFileCheck.h"
#include "tests/attitude/spice/ConingMotion.h"
#include "tests/attitude/spice/SpiceModule.h"
#include "tests/attitude/spice/SyntheticKernelSet.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using qent_test::SyntheticKernelSet;
using sims::AttitudeProfile;
using sims::AttitudeProfileList;
using sims::ConfigDefinitions::PID_AG_GENCKDATATYPE;
namespace kernels = qent_kernels;
namespace fs = std::filesystem;

constexpr double kDegree = 0.017453292519943295;

// A body that spins about an axis tilted from Z at `rate` deg/s from t0:
// attitude quaternion (scalar last) of the module's convention.
struct Spin {
  double t0;
  double rate;
  double axis[3];
  void quaternionAt(double t, double* q) const {
    // The body turns by +angle about the axis: its quaternion is the
    // conjugate of the active rotation.
    const double half = -0.5 * rate * kDegree * (t - t0);
    q[0] = std::sin(half) * axis[0];
    q[1] = std::sin(half) * axis[1];
    q[2] = std::sin(half) * axis[2];
    q[3] = std::cos(half);
  }
};

const Spin kSpin{0.0, 0.2, {0.0, 0.6, 0.8}};

// Profiles of `count` samples tables each `length` s long, sampled every 5 s.
AttitudeProfileList spinProfiles(const Spin& spin, double start, int count, double length) {
  AttitudeProfileList list;
  for (int p = 0; p < count; ++p) {
    const double s = start + p * length;
    std::vector<AttitudeProfile::AttitudeSample_s> samples;
    for (double t = s; t <= s + length + 1e-9; t += 5.0) {
      AttitudeProfile::AttitudeSample_s sample;
      sample.time = t;
      spin.quaternionAt(t, sample.quaternion);
      if (sample.quaternion[3] < 0.0) {
        for (double& c : sample.quaternion) {
          c = -c;
        }
      }
      samples.push_back(sample);
    }
    EXPECT_TRUE(list.append(AttitudeProfile(s, s + length, static_cast<int>(samples.size()), samples.data())));
  }
  return list;
}

class SPICEAttitudeDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    SyntheticKernelSet::load();
    start = SyntheticKernelSet::utcSeconds("2030-01-01T01:00:00");
  }
  void TearDown() override { SyntheticKernelSet::unloadAll(); }

  Spin spinFromStart() const { return Spin{start, kSpin.rate, {kSpin.axis[0], kSpin.axis[1], kSpin.axis[2]}}; }

  static double encodedClock(double t) {
    double delta = 0.0;
    deltet_c(t, "UTC", &delta);
    double ticks = 0.0;
    sce2c_c(kernels::kClockId, t + delta, &ticks);
    return ticks;
  }

  // Calls `gap(from, a, b)` for each gap of `step` s of a unit kernel over
  // `period` s from the start: its time and the angles (`angleAt` a clock
  // time) of its two samples, which lie on whole ticks, the nearest to their
  // times (the first on the one at or before the period's start).
  template <class Gap>
  void forEachKernelGap(double (*angleAt)(double ticks), double period, double step, Gap gap) const {
    for (double from = 0.0; from < period; from += step) {
      const double first = encodedClock(start + from);
      gap(from, angleAt(from == 0.0 ? std::floor(first) : std::round(first)),
          angleAt(std::round(encodedClock(start + from + step))));
    }
  }

  // Checks the kernel's attitude (and rate) of the frame against the spin.
  void expectSpinInKernel(const std::string& file, int frameId, const char* ref, const Spin& spin, double from,
                          double to, bool withRates) {
    furnsh_c(file.c_str());
    ASSERT_FALSE(failed_c());
    for (double t = from; t <= to; t += 37.0) {
      double cmat[3][3];
      double av[3];
      double clkout = 0.0;
      SpiceBoolean found = 0;
      // The writer rounds times to whole ticks: one tick of tolerance.
      ckgpav_c(frameId, encodedClock(t), 1.0, ref, cmat, av, &clkout, &found);
      ASSERT_FALSE(failed_c());
      ASSERT_TRUE(found) << t - from;
      double q[4];
      spin.quaternionAt(t, q);
      double attitude[3][3];
      sims::MathUtils::qToMatrix(q, attitude);
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          EXPECT_NEAR(cmat[i][j], attitude[j][i], 1e-7) << "t=" << t - from;
        }
      }
      if (withRates) {
        for (int i = 0; i < 3; ++i) {
          EXPECT_NEAR(av[i], spin.rate * kDegree * spin.axis[i], 1e-7) << "t=" << t - from;
        }
      }
    }
    unload_c(file.c_str());
  }

  static std::vector<std::string> comments(const std::string& file) {
    SpiceInt handle = 0;
    dafopr_c(file.c_str(), &handle);
    std::vector<std::string> lines;
    SpiceBoolean done = failed_c();
    while (!done) {
      char buffer[20][1001];
      SpiceInt n = 0;
      dafec_c(handle, 20, 1001, &n, buffer, &done);
      done = done || failed_c();
      for (SpiceInt i = 0; i < n; ++i) {
        lines.emplace_back(buffer[i]);
      }
    }
    dafcls_c(handle);
    reset_c();
    return lines;
  }

  sims::SPICEWrapper wrapper;
  qent_test::SpiceModule module{&wrapper};
  sims::SPICEAttitudeData writer{&module.registry};
  qent_test::TempDir dir;
  double start = 0.0;
};

// A spin through 180 and 360 degrees (the quaternion's scalar changes sign)
// over three profiles, written with rates in both CK types and read back.
TEST_F(SPICEAttitudeDataTest, SpacecraftKernelReadsBackTheProfilesAttitudeAndRate) {
  const Spin spin = spinFromStart();
  for (const char* type : {"CK5", "CK6"}) {
    module.setText(PID_AG_GENCKDATATYPE, type);
    ASSERT_TRUE(writer.setProfileList(spinProfiles(spin, start, 3, 1000.0)));
    const std::string file = dir / (std::string(type) + ".bc");
    ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId,
                                        kernels::kSpacecraftFrameId, "J2000", 10.0, true, 0.0, 0.0))
        << module.texts();
    expectSpinInKernel(file, kernels::kSpacecraftFrameId, "J2000", spin, start, start + 3000.0, true);
  }
}

// A coning motion, whose body rate differs from its inertial rate: the
// kernel's angular velocity is the inertial one, in the reference frame.
TEST_F(SPICEAttitudeDataTest, ConingMotionReadsBackWithItsInertialRate) {
  const qent_test::ConingMotion coning{start, 0.3, 0.1, {0.0, 0.6, 0.8}};
  // The matrix of the module's quaternion maps the body to the inertial frame.
  double q[4], m[3][3], back[3][3];
  coning.quaternionAt(start + 100.0, q);
  coning.matrixAt(start + 100.0, m);
  sims::MathUtils::qToMatrix(q, back);
  ASSERT_NEAR(back[0][2], m[0][2], 1e-14);
  for (const char* type : {"CK5", "CK6"}) {
    module.setText(PID_AG_GENCKDATATYPE, type);
    ASSERT_TRUE(writer.setProfileList(coning.profiles(start, 2, 900.0)));
    const std::string file = dir / (std::string("coning-") + type + ".bc");
    ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 10.0, true, 0.0, 0.0))
        << module.texts();
    furnsh_c(file.c_str());
    for (double t = start + 3.0; t < start + 1800.0; t += 97.0) {
      double cmat[3][3], av[3], clkout = 0.0;
      SpiceBoolean found = 0;
      ckgpav_c(kernels::kSpacecraftFrameId, encodedClock(t), 1.0, "J2000", cmat, av, &clkout, &found);
      ASSERT_FALSE(failed_c());
      ASSERT_TRUE(found) << type << " " << t - start;
      double matrix[3][3], rate[3];
      coning.matrixAt(t, matrix);
      coning.inertialRate(t, rate);
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(cmat[i][j], matrix[j][i], 1e-7) << type << " at " << t - start;
        EXPECT_NEAR(av[i], rate[i], 1e-8) << type << " at " << t - start;
      }
    }
    unload_c(file.c_str());
  }
}

// The wrapper over the toolkit that also keeps the packets of type 5 segments.
class PacketRecorder : public sims::SPICEWrapper {
public:
  void spice_ckw05(std::int64_t handle, SubtypesCK05_e subtype, std::int64_t degree, double begtim, double endtim,
                   std::int64_t inst, const char* ref, bool avflag, const char* segid, std::int64_t n,
                   const double* sclkdp, const double* packets, double rate, std::int64_t nints,
                   const double* starts) const override {
    const int size = sims::ckinterpolation::kPacketSize[subtype];
    segmentSpans.emplace_back(begtim, endtim);
    quaternions.emplace_back();
    for (std::int64_t i = 0; i < n; ++i) {
      quaternions.back().emplace_back(packets + i * size, packets + i * size + 4);
    }
    sims::SPICEWrapper::spice_ckw05(handle, subtype, degree, begtim, endtim, inst, ref, avflag, segid, n, sclkdp,
                                    packets, rate, nints, starts);
  }
  void spice_ckw06(std::int32_t handle, std::int32_t inst, const char* ref, bool avflag, double first, double last,
                   const char* segid, std::int32_t nmini, const std::int32_t* npkts, const std::int32_t* subtps,
                   const std::int32_t* degres, const double* packts, const double* rates, const double* sclkdp,
                   const double* ivlbds, bool sellst) const override {
    miniSegmentCounts.emplace_back(npkts, npkts + nmini);
    bounds.emplace_back(ivlbds, ivlbds + nmini + 1);
    sims::SPICEWrapper::spice_ckw06(handle, inst, ref, avflag, first, last, segid, nmini, npkts, subtps, degres,
                                    packts, rates, sclkdp, ivlbds, sellst);
  }
  mutable std::vector<std::vector<std::vector<double>>> quaternions;
  mutable std::vector<std::pair<double, double>> segmentSpans;
  mutable std::vector<std::vector<std::int32_t>> miniSegmentCounts;
  mutable std::vector<std::vector<double>> bounds;
};

AttitudeProfile constantProfile(double start, double end, double x, double y, double z, double w) {
  const double q[4] = {x, y, z, w};
  return AttitudeProfile(start, end, sims::AttitudeValue(start, q, nullptr, nullptr));
}

TEST_F(SPICEAttitudeDataTest, OneSegmentPerProfileForType5AndOneMiniSegmentPerProfileForType6) {
  PacketRecorder recorder;
  qent_test::SpiceModule recorded(&recorder);
  sims::SPICEAttitudeData recordingWriter(&recorded.registry);
  AttitudeProfileList list;
  list.append(constantProfile(start, start + 100.0, 0.1, 0.2, 0.3, 0.927));
  list.append(constantProfile(start + 100.0, start + 200.0, 0.0, 0.0, 0.6, 0.8));
  list.append(constantProfile(start + 200.0, start + 300.0, 0.0, 0.0, 0.0, 1.0));
  ASSERT_TRUE(recordingWriter.setProfileList(list));

  recorded.setText(PID_AG_GENCKDATATYPE, "ck5");
  ASSERT_TRUE(recordingWriter.generateScCKFile(dir / "five.bc", kernels::kSpacecraftId, kernels::kClockId,
                                               kernels::kSpacecraftFrameId, "J2000", 30.0, false, 0.0, 0.0));
  ASSERT_EQ(recorder.quaternions.size(), 3u);
  ASSERT_EQ(recorder.quaternions[0].size(), 5u);  // 0, 30, 60, 90 and 100 s
  EXPECT_EQ(recorder.quaternions[0][0], (std::vector<double>{0.927, 0.1, 0.2, 0.3}));
  // The profiles jump at their borders: each segment ends with its own
  // profile's attitude, and the next one starts with the next profile's.
  EXPECT_EQ(recorder.quaternions[0][4], (std::vector<double>{0.927, 0.1, 0.2, 0.3}));
  EXPECT_EQ(recorder.quaternions[1][0], (std::vector<double>{0.8, 0.0, 0.0, 0.6}));
  EXPECT_TRUE(recorder.miniSegmentCounts.empty());

  recorded.setText(PID_AG_GENCKDATATYPE, "CK6");
  // The requested end is the start of the third profile: visited, but empty.
  ASSERT_TRUE(recordingWriter.generateScCKFile(dir / "six.bc", kernels::kSpacecraftId, kernels::kClockId,
                                               kernels::kSpacecraftFrameId, "J2000", 30.0, false, 0.0,
                                               start + 200.0));
  ASSERT_EQ(recorder.miniSegmentCounts.size(), 1u);
  EXPECT_EQ(recorder.miniSegmentCounts[0], (std::vector<std::int32_t>{5, 5}));
  EXPECT_EQ(recorder.bounds[0].size(), 3u);
}

// Profiles that jump at their borders, as the antenna and solar-array lists
// do: read back, each profile keeps its own attitude up to its border instead
// of bending towards the next one over the last window of the interpolation.
TEST_F(SPICEAttitudeDataTest, JumpsBetweenProfilesStayAtTheBorders) {
  const double q1[4] = {0.1, 0.2, 0.3, std::sqrt(0.86)};
  const double q2[4] = {0.0, 0.0, 0.6, 0.8};
  AttitudeProfileList list;
  list.append(constantProfile(start, start + 600.0, q1[0], q1[1], q1[2], q1[3]));
  list.append(constantProfile(start + 600.0, start + 1200.0, q2[0], q2[1], q2[2], q2[3]));
  for (const char* type : {"CK5", "CK6"}) {
    module.setText(PID_AG_GENCKDATATYPE, type);
    ASSERT_TRUE(writer.setProfileList(list));
    const std::string file = dir / (std::string("jump-") + type + ".bc");
    ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 30.0, false, 0.0, 0.0))
        << module.texts();
    furnsh_c(file.c_str());
    for (double dt : {1.0, 7.0, 22.5, 45.0, 89.0, 150.0, 300.0, 511.0, 575.0, 590.0, 599.0, 601.0, 700.0, 1199.0}) {
      double cmat[3][3];
      double clkout = 0.0;
      SpiceBoolean found = 0;
      ckgp_c(kernels::kSpacecraftFrameId, encodedClock(start + dt), 0.0, "J2000", cmat, &clkout, &found);
      ASSERT_FALSE(failed_c());
      ASSERT_TRUE(found) << type << " " << dt;
      double attitude[3][3];
      sims::MathUtils::qToMatrix(dt < 600.0 ? q1 : q2, attitude);
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          EXPECT_NEAR(cmat[i][j], attitude[j][i], 1e-12) << type << " at " << dt << " s";
        }
      }
    }
    unload_c(file.c_str());
  }
}

// The rotation of the kernel at a clock time, as the toolkit reads it with no
// tolerance, against an expected attitude: the angle between them, degrees.
double kernelAngleFrom(int frameId, const char* ref, double ticks, const double* q) {
  double cmat[3][3];
  double clkout = 0.0;
  SpiceBoolean found = 0;
  ckgp_c(frameId, ticks, 0.0, ref, cmat, &clkout, &found);
  if (failed_c() || !found) {
    reset_c();
    return 360.0;
  }
  double attitude[3][3];
  sims::MathUtils::qToMatrix(q, attitude);
  // The C-matrix is the transpose of the attitude's matrix: C * A is the
  // identity for a kernel that matches, and its trace is 1 + 2 cos(angle).
  double trace = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) trace += cmat[i][k] * attitude[k][i];
  }
  return std::acos(std::max(-1.0, std::min(1.0, 0.5 * (trace - 1.0)))) / kDegree;
}

// A spin that jumps ahead by `jumpDeg` just after `jumpAfter`, and its
// samples every 5 s over 2000 s.
struct JumpingSpin {
  Spin spin;
  double jumpAfter;
  double jumpDeg;
  void quaternionAt(double t, double* q) const {
    Spin shifted = spin;
    if (t > jumpAfter) shifted.t0 -= jumpDeg / spin.rate;
    shifted.quaternionAt(t, q);
  }
  std::vector<AttitudeProfile::AttitudeSample_s> samples(double from) const {
    std::vector<AttitudeProfile::AttitudeSample_s> table;
    for (double t = from; t <= from + 2000.0 + 1e-9; t += 5.0) {
      AttitudeProfile::AttitudeSample_s sample;
      sample.time = t;
      quaternionAt(t, sample.quaternion);
      table.push_back(sample);
    }
    return table;
  }
};

// The antenna's boom turns smoothly, then jumps by 168 degrees between two of
// its steps 5 s apart (1000 and 1005 s), as it does where the dish passes its
// elevation of 90 degrees, inside a gap of the kernels' samples (1000 and
// 1020 s). Its list, as the run makes it, is cut at the jump, the first
// profile holding the 1000 s rotation up to 1005 s: the antenna kernel reads
// that held rotation up to the jump and the spin after it, never an
// interpolation across it. The spacecraft's kernel of a list that jumps
// inside one profile finds the jump between its samples itself: a time
// between those two samples gives one of them. Between two ordinary samples,
// near the jump too, both give the interpolated spin, not a held sample. The
// antenna kernel still covers the period as one interval (spiceypy's ckcov).
TEST_F(SPICEAttitudeDataTest, RotationJumpsAreNotInterpolatedAcross) {
  const Spin spin = spinFromStart();
  const double jumpAfter = start + 1000.0;
  const double jumpDeg = 168.0;
  const JumpingSpin jumping{spin, jumpAfter, jumpDeg};
  const auto boomAt = [&](double t, double* q) { jumping.quaternionAt(t, q); };
  const std::vector<AttitudeProfile::AttitudeSample_s> samples = jumping.samples(start);
  AttitudeProfileList boom;
  ASSERT_TRUE(boom.append(AttitudeProfile(start, start + 2000.0, static_cast<int>(samples.size()), samples.data())));
  // The run's list: up to the step after the jump, holding the step before it.
  const std::size_t jumpIndex = 200;
  std::vector<AttitudeProfile::AttitudeSample_s> held(samples.begin(), samples.begin() + jumpIndex + 1);
  held.push_back(held.back());
  held.back().time = samples[jumpIndex + 1].time;
  AttitudeProfileList cutBoom;
  ASSERT_TRUE(cutBoom.append(AttitudeProfile(start, jumpAfter + 5.0, static_cast<int>(held.size()), held.data())));
  ASSERT_TRUE(cutBoom.append(AttitudeProfile(jumpAfter + 5.0, start + 2000.0,
                                             static_cast<int>(samples.size() - jumpIndex - 1),
                                             samples.data() + jumpIndex + 1)));
  double before[4], after[4];
  boomAt(jumpAfter, before);
  boomAt(jumpAfter + 20.0, after);
  for (const char* type : {"CK5", "CK6"}) {
    module.setText(PID_AG_GENCKDATATYPE, type);
    const std::string file = dir / (std::string("boom-") + type + ".bc");
    ASSERT_TRUE(writer.generateMgaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kMgaBoomFrameId,
                                         kernels::kSpacecraftFrame, kernels::kMgaDishFrameId,
                                         kernels::kMgaBoomFrame, cutBoom, spinProfiles(spin, start, 1, 2000.0), 20.0,
                                         0.0, 0.0))
        << module.texts();
    furnsh_c(file.c_str());
    for (double dt : {0.0, 1.0, 4.0}) {
      EXPECT_LT(kernelAngleFrom(kernels::kMgaBoomFrameId, kernels::kSpacecraftFrame, encodedClock(jumpAfter + dt),
                                before),
                1e-5)
          << type << ", " << dt << " s after the jump's first sample";
    }
    for (double t : {start + 3.0, start + 510.0, start + 985.0, start + 995.0, start + 1006.0, start + 1010.0,
                     start + 1019.0, start + 1025.0, start + 1033.0, start + 1990.0}) {
      double q[4];
      boomAt(t, q);
      // Held, the nearest sample would be 0.2 to 2 degrees off.
      EXPECT_LT(kernelAngleFrom(kernels::kMgaBoomFrameId, kernels::kSpacecraftFrame, encodedClock(t), q), 1e-5)
          << type << " at " << t - start << " s";
      double dish[4];
      spin.quaternionAt(t, dish);
      EXPECT_LT(kernelAngleFrom(kernels::kMgaDishFrameId, kernels::kMgaBoomFrame, encodedClock(t), dish), 1e-5)
          << type << " dish at " << t - start << " s";
    }
    unload_c(file.c_str());
    // The spacecraft's kernel, with rates (packets of seven), likewise.
    const std::string sc = dir / (std::string("sc-") + type + ".bc");
    ASSERT_TRUE(writer.setProfileList(boom));
    ASSERT_TRUE(writer.generateScCKFile(sc, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 20.0, true, 0.0, 0.0))
        << module.texts();
    furnsh_c(sc.c_str());
    // The profile's own interpolation bends towards the jump over the 5 s
    // before it; the kernel follows the profile there (the Hermite form
    // through the samples' rates, from 960 to 1000 s), 2e-4 degrees off the
    // unbent spin 15 s before the jump, where the nearest sample held would
    // be a degree off.
    for (double dt : {1.0, 10.0, 19.0, -15.0, 33.0}) {
      const double ticks = encodedClock(jumpAfter + dt);
      double q[4];
      boomAt(jumpAfter + dt, q);
      const bool inJump = dt > 0.0 && dt < 20.0;
      const double angle = inJump ? std::min(kernelAngleFrom(kernels::kSpacecraftFrameId, "J2000", ticks, before),
                                             kernelAngleFrom(kernels::kSpacecraftFrameId, "J2000", ticks, after))
                                  : kernelAngleFrom(kernels::kSpacecraftFrameId, "J2000", ticks, q);
      EXPECT_LT(angle, inJump ? 1.0 : dt < 0.0 ? 1e-3 : 1e-5)
          << type << ", spacecraft, " << dt << " s after the jump's first sample";
    }
    unload_c(sc.c_str());
    // A smooth spin sampled coarsely, 60 degrees a step of 300 s, is no jump:
    // halfway between two samples it is still interpolated, not held 30
    // degrees off.
    ASSERT_TRUE(writer.setProfileList(spinProfiles(spin, start, 1, 2000.0)));
    ASSERT_TRUE(writer.generateScCKFile(sc, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 300.0, false, 0.0, 0.0))
        << module.texts();
    furnsh_c(sc.c_str());
    for (double t : {start + 150.0, start + 750.0, start + 1350.0}) {
      double q[4];
      spin.quaternionAt(t, q);
      EXPECT_LT(kernelAngleFrom(kernels::kSpacecraftFrameId, "J2000", encodedClock(t), q), 0.1)
          << type << ", coarse spin at " << t - start << " s";
    }
    unload_c(sc.c_str());
    const qent_test::PythonRun coverage = qent_test::runPython(
        "import sys, spiceypy\n"
        "cover = spiceypy.ckcov(sys.argv[1], int(sys.argv[2]), False, 'INTERVAL', 0.0, 'SCLK')\n"
        "print(' '.join('%.1f' % t for t in cover))\n",
        {file, std::to_string(kernels::kMgaBoomFrameId)});
    ASSERT_EQ(coverage.status, 0) << coverage.output;
    EXPECT_EQ(coverage.output, fmt::format("{:.1f} {:.1f}\n", std::floor(encodedClock(start)),
                                           std::ceil(encodedClock(start + 2000.0))))
        << type;
  }
}

// A rotation about one axis of its reference frame, an angle (degrees) at
// each second of the list's steps: a list of one profile, as the antenna's
// and the wings' lists are between two jumps.
AttitudeProfileList stepList(double start, double period, double step, double (*angleDeg)(double seconds),
                             int axis) {
  std::vector<AttitudeProfile::AttitudeSample_s> samples;
  for (double s = 0.0; s <= period + 1e-9; s += step) {
    AttitudeProfile::AttitudeSample_s sample;
    sample.time = start + s;
    const double half = -0.5 * angleDeg(s) * kDegree;
    for (int k = 0; k < 3; ++k) sample.quaternion[k] = k == axis ? std::sin(half) : 0.0;
    sample.quaternion[3] = std::cos(half);
    samples.push_back(sample);
  }
  AttitudeProfileList list;
  EXPECT_TRUE(list.append(AttitudeProfile(start, start + period, static_cast<int>(samples.size()), samples.data())));
  return list;
}

// The boom's turn about Z, and the dish's about Y, that the kernel reads at a
// clock time, degrees.
double kernelUnitAngleDeg(int frameId, const char* ref, int axis, double ticks) {
  double cmat[3][3];
  double clkout = 0.0;
  SpiceBoolean found = 0;
  ckgp_c(frameId, ticks, 0.0, ref, cmat, &clkout, &found);
  if (failed_c() || !found) {
    reset_c();
    return 1e9;
  }
  const int a = (axis + 1) % 3;
  const int b = (axis + 2) % 3;
  return std::atan2(cmat[a][b], cmat[a][a]) / kDegree;
}

double kernelBoomAngleDeg(double ticks) {
  return kernelUnitAngleDeg(kernels::kMgaBoomFrameId, kernels::kSpacecraftFrame, 2, ticks);
}

// The boom's azimuth at the steps of a 60 s roll flip from 600 s run every
// 10 s (the run's antenna output), at rest before and after it.
double flipBoomDeg(double s) {
  const double turning[] = {61.911, 58.338, 39.469, -47.304, -90.391, -110.264, -118.089};
  if (s <= 600.0) return turning[0];
  if (s >= 660.0) return turning[6];
  return turning[static_cast<int>(std::lround((s - 600.0) / 10.0))];
}

// The boom turns about Z: where it starts or stops at once, or turns by
// tens of degrees a sample through a flip, a degree-9 interpolation through
// samples on both sides swings beyond the two samples around a time (the arc
// between them: here the interval between their angles). Read every second
// (every 5 s over the longer periods), both kernel types stay within 0.02
// degrees of that arc, and a read at a sample instant is the sample. A turn
// of 90 degrees in 240 s between two samples is no jump (halfway, it has
// turned by 56). Degree 9 swung 14.5 degrees beyond the flip's samples at
// 10 s, from 61.9 and 58.3 degrees to 43.9 at 603.8 s.
TEST_F(SPICEAttitudeDataTest, NoReadSwingsBeyondTheArcWhereARotationStartsOrStops) {
  struct Motion {
    const char* name;
    double (*angleDeg)(double seconds);
    double period;
    double listStep;
    double kernelStep;
    double readStep;
  };
  const Motion motions[] = {
      {"held, a turn of 240 s, held",
       [](double s) { return s < 1500.0 ? 0.0 : s < 1740.0 ? 0.375 * (s - 1500.0) : 90.0; }, 3000.0, 10.0, 300.0,
       5.0},
      {"held, then a turn to the end", [](double s) { return s < 1500.0 ? 0.0 : 0.1 * (s - 1500.0); }, 3000.0, 10.0,
       300.0, 5.0},
      {"a roll flip's boom, sampled at its steps", flipBoomDeg, 1200.0, 10.0, 10.0, 1.0}};
  for (const Motion& motion : motions) {
    const AttitudeProfileList boom = stepList(start, motion.period, motion.listStep, motion.angleDeg, 2);
    for (const char* type : {"CK5", "CK6"}) {
      const std::string what = std::string(motion.name) + ", " + type;
      module.setText(PID_AG_GENCKDATATYPE, type);
      const std::string file = dir / "boom.bc";
      ASSERT_TRUE(writer.generateMgaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kMgaBoomFrameId,
                                           kernels::kSpacecraftFrame, kernels::kMgaDishFrameId,
                                           kernels::kMgaBoomFrame, boom, boom, motion.kernelStep, 0.0, 0.0))
          << module.texts();
      furnsh_c(file.c_str());
      double largest = 0.0;
      double largestAt = 0.0;
      forEachKernelGap(kernelBoomAngleDeg, motion.period, motion.kernelStep, [&](double from, double a, double b) {
        EXPECT_NEAR(a, motion.angleDeg(from), 1e-7) << what << " at " << from << " s";
        for (double s = from; s <= from + motion.kernelStep; s += motion.readStep) {
          const double read = kernelBoomAngleDeg(encodedClock(start + s));
          const double beyond = std::max({0.0, read - std::max(a, b), std::min(a, b) - read});
          if (beyond > largest) {
            largest = beyond;
            largestAt = s;
          }
        }
      });
      EXPECT_LT(largest, 0.02) << what << ", at " << largestAt << " s";
      unload_c(file.c_str());
    }
  }
}

// The +Y wing's rotation about Y that the kernel reads at a clock time,
// degrees.
double kernelWingAngleDeg(double ticks) {
  return kernelUnitAngleDeg(kernels::kSaPlusFrameId, kernels::kSpacecraftFrame, 1, ticks);
}

// A wing run every 10 s and its kernel sampled every 300 s. Where it creeps
// to its stop at -30 degrees (0.0065 degrees a second, too slow a change of
// rate to begin an interval there) and holds, degree 9 read it at -30.09
// between two samples of -30: a limit check against the kernel saw a
// violation that never happened. Now no read lies beyond the two samples
// around it by more than 0.01 degrees, and the wing at rest reads within
// 0.01 of its stop. Where the wing turns out and back between two samples
// (both at 2.25 degrees, its turn reaching 3 between them), the kernel still
// follows it out of their arc (to 2.53), never beyond its turn by more than
// 0.01. Read every 5 s with the toolkit, in both kernel types.
TEST_F(SPICEAttitudeDataTest, NoUnitReadBeyondWhereTheUnitItselfTurns) {
  const struct {
    double (*angleDeg)(double seconds);
    // From where it rests between two samples (at -30 degrees, and at 0),
    // and its own turn beyond the arc of the samples 1800 and 2100 s.
    double restFrom, reachDeg;
    const char* name;
  } motions[] = {
      {[](double s) { return s < 1620.0 ? -30.0 + 0.0065 * (1620.0 - s) : -30.0; }, 1800.0, 0.0,
       "creeping to its stop"},
      {[](double s) {
         const double u = std::min(1.0, std::max(0.0, (s - 1500.0) / 900.0));
         const double sine = std::sin(std::acos(-1.0) * u);
         return 3.0 * sine * sine;
       },
       2400.0, 0.75, "out and back"}};
  const double period = 3600.0;
  for (const auto& motion : motions) {
    const AttitudeProfileList wing = stepList(start, period, 10.0, motion.angleDeg, 1);
    for (const char* type : {"CK5", "CK6"}) {
      const std::string what = std::string(motion.name) + ", " + type;
      module.setText(PID_AG_GENCKDATATYPE, type);
      const std::string file = dir / "wings.bc";
      ASSERT_TRUE(writer.generateSaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSaPlusFrameId,
                                          kernels::kSpacecraftFrame, kernels::kSaMinusFrameId,
                                          kernels::kSpacecraftFrame, wing, wing, 300.0, 0.0, 0.0))
          << module.texts();
      furnsh_c(file.c_str());
      double largest = 0.0;
      double largestAt = 0.0;
      double farthest = -1e9;
      forEachKernelGap(kernelWingAngleDeg, period, 300.0, [&](double from, double a, double b) {
        EXPECT_NEAR(a, motion.angleDeg(from), 1e-7) << what << " at " << from << " s";
        const double reach = from == 1800.0 ? motion.reachDeg : 0.0;
        for (double s = from + 5.0; s < from + 300.0; s += 5.0) {
          const double read = kernelWingAngleDeg(encodedClock(start + s));
          const double beyond = std::max({0.0, read - std::max(a, b), std::min(a, b) - read}) - reach;
          if (beyond > largest) {
            largest = beyond;
            largestAt = s;
          }
          if (s >= motion.restFrom) {
            EXPECT_NEAR(read, motion.angleDeg(motion.restFrom), 0.01) << what << " at " << s << " s";
          }
          if (from == 1800.0) farthest = std::max(farthest, read);
        }
      });
      EXPECT_LT(largest, 0.01) << what << ", at " << largestAt << " s";
      // Out and back: the kernel turns out of its samples' 2.25 degrees with
      // the wing, by at least a quarter of the wing's own 0.75.
      if (motion.reachDeg > 0.0) {
        EXPECT_GT(farthest, 2.25 + 0.25 * 0.75) << what;
      }
      unload_c(file.c_str());
    }
  }
}

// A wing run every 10 s that creeps at 0.04 degrees a second to its limit of
// -30 degrees, reached at 1201.25 s (the mean rates of the last steps fall
// 0.040, 0.005, 0 at a kernel step of 10 s), holds there and leaves it at
// 2392.5 s (the rates rise 0, 0.005, 0.040 at a kernel step of 60 s). The
// steps into and out of rest change the rate too little to begin an
// interval, and degree 9 read the wing beyond its limit between two samples
// that both hold -30: -30.0043 at 10 s, -30.0012 at 60 s. Between two samples at rest the kernel reads the rest value, just
// after the stop and just before the start too, and nowhere beyond the
// limit. Read every 0.5 s through the rest and every second elsewhere with
// the toolkit, in both kernel types.
TEST_F(SPICEAttitudeDataTest, AUnitAtRestReadsWhereItRests) {
  const auto wingDeg = [](double s) {
    return -30.0 + 0.04 * std::max(0.0, 1201.25 - s) + 0.04 * std::max(0.0, s - 2392.5);
  };
  const double period = 3600.0;
  const AttitudeProfileList wing = stepList(start, period, 10.0, +wingDeg, 1);
  for (const double kernelStep : {10.0, 60.0}) {
    for (const char* type : {"CK5", "CK6"}) {
      const std::string what = fmt::format("kernel step {} s, {}", kernelStep, type);
      module.setText(PID_AG_GENCKDATATYPE, type);
      const std::string file = dir / "resting-wing.bc";
      ASSERT_TRUE(writer.generateSaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSaPlusFrameId,
                                          kernels::kSpacecraftFrame, kernels::kSaMinusFrameId,
                                          kernels::kSpacecraftFrame, wing, wing, kernelStep, 0.0, 0.0))
          << module.texts();
      furnsh_c(file.c_str());
      double restOff = 0.0;
      double restOffAt = 0.0;
      double beyondLimit = 0.0;
      double beyondLimitAt = 0.0;
      int restReads = 0;
      forEachKernelGap(kernelWingAngleDeg, period, kernelStep, [&](double from, double a, double b) {
        const bool atRest = std::fabs(a + 30.0) < 1e-9 && std::fabs(b + 30.0) < 1e-9;
        for (double s = from; s <= from + kernelStep; s += atRest ? 0.5 : 1.0) {
          const double read = kernelWingAngleDeg(encodedClock(start + s));
          if (atRest && std::fabs(read + 30.0) > restOff) {
            restOff = std::fabs(read + 30.0);
            restOffAt = s;
          }
          if (-30.0 - read > beyondLimit) {
            beyondLimit = -30.0 - read;
            beyondLimitAt = s;
          }
          restReads += atRest ? 1 : 0;
        }
      });
      // The rest from the first sample at -30 to the last one.
      EXPECT_GE(restReads, static_cast<int>((2340.0 - 1260.0) / 0.5)) << what;
      EXPECT_LT(restOff, 1e-3) << what << ", at " << restOffAt << " s";
      EXPECT_LT(beyondLimit, 1e-3) << what << ", at " << beyondLimitAt << " s";
      unload_c(file.c_str());
    }
  }
}

// How far (degrees) a wing lies inside its limit at `s`, turning at 0.018
// degrees a second to it and held there. In six 600 s cycles from 3 degrees
// inside it, reached 7.3 s later each time and held for 2 to 120 s, then
// left at the same rate:
double shortHoldsFromTheLimitDeg(double s) {
  const double holds[] = {3.0, 9.0, 16.0, 40.0, 2.0, 120.0};
  const int cycle = std::min(5, static_cast<int>(s / 600.0));
  const double u = s - 600.0 * cycle;
  const double reach = 180.0 + 7.3 * cycle;
  const double away = u < reach ? reach - u : std::max(0.0, u - reach - holds[cycle]);
  return std::min(3.0, 0.018 * away);
}

// and in three 1200 s cycles from 18 degrees inside it, reached 29.3 s later
// each time and held for 3 s, 16 s and to the end, then left at 0.2 degrees a
// second.
double longSweepsFromTheLimitDeg(double s) {
  const double holds[] = {3.0, 16.0, 600.0};
  const int cycle = std::min(2, static_cast<int>(s / 1200.0));
  const double u = s - 1200.0 * cycle;
  const double reach = 990.0 + 29.3 * cycle;
  if (u < reach) return std::min(18.0, 0.018 * (reach - u));
  return std::min(18.0, 0.2 * std::max(0.0, u - reach - holds[cycle]));
}

// Two wings that turn at 0.018 degrees a second (as the demo's wings track
// the Sun) to their limits, the +Y wing to -30 degrees and the -Y wing to
// +30, stop there for 2 s to the end of the hour and turn back, reaching the
// limit at other instants between the kernel's samples each time. Degree 9
// kept within 0.01 degrees of the arc between two samples where the run is
// on that arc, and so read a wing up to that far beyond its limit where the
// run held it, just after the stop: 0.0083 degrees at 4/12 (the run's step
// and the kernel's), 0.0059 at 10/60, 0.0074 at 17/60 and 0.0006 at 30/90.
// No read goes beyond the limit: read with spiceypy's ckgp every 0.5 s over
// the hour, in both kernel types.
TEST_F(SPICEAttitudeDataTest, AWingAtItsLimitIsNeverReadBeyondIt) {
  const auto plusWingDeg = [](double s) { return -30.0 + shortHoldsFromTheLimitDeg(s); };
  const auto minusWingDeg = [](double s) { return 30.0 - longSweepsFromTheLimitDeg(s); };
  // Each run an hour, to its last step; read to the last one of the 17 s run.
  const double period = 3600.0;
  std::vector<std::string> arguments = {SyntheticKernelSet::files().metaKernel, fmt::format("{:.6f}", start),
                                        fmt::format("{}", 17.0 * std::floor(period / 17.0))};
  // The run's step and the kernel's.
  const std::pair<double, int> samplings[] = {{4.0, 12}, {10.0, 60}, {17.0, 60}, {30.0, 90}};
  for (const auto& [runStep, kernelStep] : samplings) {
    const double run = runStep * std::floor(period / runStep);
    const AttitudeProfileList plus = stepList(start, run, runStep, +plusWingDeg, 1);
    const AttitudeProfileList minus = stepList(start, run, runStep, +minusWingDeg, 1);
    for (const char* type : {"CK5", "CK6"}) {
      module.setText(PID_AG_GENCKDATATYPE, type);
      const std::string file = dir / fmt::format("wings-{}-{}-{}.bc", runStep, kernelStep, type);
      ASSERT_TRUE(writer.generateSaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSaPlusFrameId,
                                          kernels::kSpacecraftFrame, kernels::kSaMinusFrameId,
                                          kernels::kSpacecraftFrame, plus, minus, kernelStep, 0.0, 0.0))
          << module.texts();
      arguments.push_back(file);
    }
  }
  // Per kernel and wing: the largest angle beyond the limit and its time, and
  // the wing's farthest read (within half a degree of its limit: the kernel
  // rounds a stop between two samples).
  const qent_test::PythonRun run = qent_test::runPython(
      "import math, sys, spiceypy as sp\n"
      "meta, start, period = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])\n"
      "sp.furnsh(meta)\n"
      "for kernel in sys.argv[4:]:\n"
      "    sp.furnsh(kernel)\n"
      "    for frame, limit in ((" + std::to_string(kernels::kSaPlusFrameId) + ", -30.0), (" +
          std::to_string(kernels::kSaMinusFrameId) + ", 30.0)):\n"
      "        beyond, at, farthest = 0.0, 0.0, 0.0\n"
      "        for k in range(int(2 * period) + 1):\n"
      "            et = start + sp.deltet(start, 'UTC') + 0.5 * k\n"
      "            m = sp.ckgp(frame, sp.sce2c(" + std::to_string(kernels::kClockId) + ", et), 0.0, '" +
          kernels::kSpacecraftFrame + "')[0]\n"
      "            deg = math.degrees(math.atan2(m[2][0], m[2][2])) * (1 if limit > 0 else -1)\n"
      "            farthest = max(farthest, deg)\n"
      "            if deg - 30.0 > beyond:\n"
      "                beyond, at = deg - 30.0, 0.5 * k\n"
      "        print('%s %d %.3g %.1f %.4f' % (kernel.rsplit('/', 1)[-1], frame, beyond, at, farthest))\n"
      "    sp.unload(kernel)\n",
      arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  std::istringstream lines(run.output);
  int reads = 0;
  for (std::string name; lines >> name;) {
    int frame = 0;
    double beyond = 0.0;
    double at = 0.0;
    double farthest = 0.0;
    lines >> frame >> beyond >> at >> farthest;
    EXPECT_LT(beyond, 1e-6) << name << ", frame " << frame << " at " << at << " s";
    EXPECT_GT(farthest, 29.5) << name << ", frame " << frame;
    ++reads;
  }
  EXPECT_EQ(reads, 16) << run.output;
}

// The boom's azimuth and a wing-like turn of the dish in a 60 s roll flip
// from 600 s, run every 17 s (the run's antenna and solar-array outputs),
// and kernels sampled every 60 s, between the steps. A kernel sample between
// two steps lies on the arc between their rotations: at 660 s between the
// boom's -103.387 degrees at 646 s and -118.089 at 663, at 600 s between the
// dish's -4.538 at 595 and -22.314 at 612. Where the list's own cubic through
// four steps swings beyond both (it gave the boom 64.069 degrees at 600 s,
// between 61.911 at 595 s and 56.538 at 612, before the boom moved), the
// sample is the rotation on the arc at its share of the time between them:
// 61.911 - 5.373 * 5 / 17 = 60.331. The dish turns from -4.538 degrees to
// -85.728 in two steps, by 17.8 and 63.4: a fast turn, not a jump, and the
// kernel does not hold either sample across it: halfway between its samples
// at 600 and 660 s it reads neither.
TEST_F(SPICEAttitudeDataTest, UnitSamplesBetweenTwoStepsLieOnTheArcBetweenThem) {
  const auto boomDeg = [](double s) {
    const double turning[] = {61.911, 56.538, -38.268, -103.387, -118.089};
    return s <= 595.0 ? turning[0] : s >= 663.0 ? turning[4] : turning[static_cast<int>(std::lround((s - 595.0) / 17.0))];
  };
  const auto dishDeg = [](double s) {
    const double turning[] = {-4.538, -22.314, -85.728, -90.0};
    return s <= 595.0 ? turning[0] : s >= 646.0 ? turning[3] : turning[static_cast<int>(std::lround((s - 595.0) / 17.0))];
  };
  // The steps every 17 s from 0 to 1190 s, the kernel's period.
  const AttitudeProfileList boom = stepList(start, 1190.0, 17.0, +boomDeg, 2);
  const AttitudeProfileList dish = stepList(start, 1190.0, 17.0, +dishDeg, 1);
  const auto dishAngleDeg = [](double ticks) {
    return kernelUnitAngleDeg(kernels::kMgaDishFrameId, kernels::kMgaBoomFrame, 1, ticks);
  };
  for (const char* type : {"CK5", "CK6"}) {
    module.setText(PID_AG_GENCKDATATYPE, type);
    const std::string file = dir / "between-steps.bc";
    ASSERT_TRUE(writer.generateMgaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kMgaBoomFrameId,
                                         kernels::kSpacecraftFrame, kernels::kMgaDishFrameId, kernels::kMgaBoomFrame,
                                         boom, dish, 60.0, 0.0, 0.0))
        << module.texts();
    furnsh_c(file.c_str());
    EXPECT_NEAR(kernelBoomAngleDeg(std::round(encodedClock(start + 600.0))), 60.331, 1e-3) << type;
    const double boomAt660 = kernelBoomAngleDeg(std::round(encodedClock(start + 660.0)));
    EXPECT_LT(boomAt660, -103.387) << type;
    EXPECT_GT(boomAt660, -118.089) << type;
    EXPECT_NEAR(kernelBoomAngleDeg(std::round(encodedClock(start + 540.0))), 61.911, 1e-9) << type;
    const double a = dishAngleDeg(std::round(encodedClock(start + 600.0)));
    const double b = dishAngleDeg(std::round(encodedClock(start + 660.0)));
    EXPECT_LT(a, -4.538) << type;
    EXPECT_GT(a, -22.314) << type;
    EXPECT_NEAR(b, -90.0, 1e-9) << type;
    const double halfway = dishAngleDeg(encodedClock(start + 630.0));
    EXPECT_LT(halfway, a - 10.0) << type;
    EXPECT_GT(halfway, b + 10.0) << type;
    unload_c(file.c_str());
  }
}

// A module quaternion (x, y, z, w) of a turn by `deg` about a unit axis.
std::array<double, 4> moduleTurn(double deg, double x, double y, double z) {
  const double half = 0.5 * deg * kDegree;
  return {std::sin(half) * x, std::sin(half) * y, std::sin(half) * z, std::cos(half)};
}

std::array<double, 4> moduleProduct(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1], a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
          a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3], a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

// The spacecraft flips through 180 degrees about Z in 60 s from 600 s, its
// axis tilting out by up to 40 degrees about X and back on the way (an
// S-shaped turn, as a slew between two rolls of one pointing takes), at rest
// before and after; its profile holds the attitude every second. Its kernel
// sampled every 10 s carries the rates: degree 9 through the flip's seven
// samples read up to 1.6 degrees off the flip between them, where the
// Hermite form through the samples' rates stays within 0.05 degrees of it.
// Read every half second with the toolkit, in both kernel types.
TEST_F(SPICEAttitudeDataTest, SpacecraftKernelFollowsAFastFlipThroughItsSamplesRates) {
  const auto flipAt = [](double s) {
    const double u = std::min(1.0, std::max(0.0, (s - 600.0) / 60.0));
    const double pi = std::acos(-1.0);
    return moduleProduct(moduleTurn(180.0 * (1.0 - std::cos(pi * u)) / 2.0, 0.0, 0.0, 1.0),
                         moduleTurn(40.0 * std::sin(pi * u) * std::sin(pi * u), 1.0, 0.0, 0.0));
  };
  std::vector<AttitudeProfile::AttitudeSample_s> samples;
  for (double s = 0.0; s <= 1200.0; s += 1.0) {
    AttitudeProfile::AttitudeSample_s sample;
    sample.time = start + s;
    const std::array<double, 4> q = flipAt(s);
    std::copy(q.begin(), q.end(), sample.quaternion);
    samples.push_back(sample);
  }
  AttitudeProfileList list;
  ASSERT_TRUE(list.append(AttitudeProfile(start, start + 1200.0, static_cast<int>(samples.size()), samples.data())));
  for (const char* type : {"CK5", "CK6"}) {
    module.setText(PID_AG_GENCKDATATYPE, type);
    ASSERT_TRUE(writer.setProfileList(list));
    const std::string file = dir / "flip.bc";
    ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 10.0, true, 0.0, 0.0))
        << module.texts();
    furnsh_c(file.c_str());
    double largest = 0.0;
    double largestAt = 0.0;
    for (double s = 540.0; s <= 720.0; s += 0.5) {
      const std::array<double, 4> q = flipAt(s);
      const double off = kernelAngleFrom(kernels::kSpacecraftFrameId, "J2000", encodedClock(start + s), q.data());
      if (off > largest) {
        largest = off;
        largestAt = s;
      }
    }
    EXPECT_LT(largest, 0.05) << type << " at " << largestAt << " s";
    unload_c(file.c_str());
  }
}

// The angular velocity of the kernel's own turn at a clock time (radians
// per second about J2000's axes): the rotation from its attitude `h` ticks
// before to its attitude `h` ticks after, over that time, as the toolkit
// reads both (no tolerance).
std::array<double, 3> kernelTurnRate(double ticks, double h) {
  double before[3][3];
  double after[3][3];
  double clkout = 0.0;
  SpiceBoolean found = 0;
  ckgp_c(kernels::kSpacecraftFrameId, ticks - h, 0.0, "J2000", before, &clkout, &found);
  ckgp_c(kernels::kSpacecraftFrameId, ticks + h, 0.0, "J2000", after, &clkout, &found);
  // The frame's axes at the later time in J2000 are those at the earlier
  // one turned by after^T * before.
  double turned[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      turned[i][j] = 0.0;
      for (int k = 0; k < 3; ++k) turned[i][j] += after[k][i] * before[k][j];
    }
  }
  // Its rotation vector, from the toolkit's quaternion of that rotation.
  double q[4];
  m2q_c(turned, q);
  const double sine = std::sqrt(q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  const double angle = 2.0 * std::atan2(sine, std::fabs(q[0]));
  const double scale = sine > 0.0 ? (q[0] < 0.0 ? -angle : angle) / sine / (2.0 * h / kernels::kClockTicksPerSecond)
                                  : 0.0;
  return {q[1] * scale, q[2] * scale, q[3] * scale};
}

// Two blocks at rest from `start` and around a slew of 136 degrees about a
// tilted axis from `from`, `slew` s long, and 600 s after it: rest to rest,
// at a constant rate between a start and a stop each a tenth of the slew
// long, its profile holding the attitude every 0.1 s. Lost between two
// samples, the chord from one to the other lies nearer the turn than the
// Hermite form through the samples' rates of zero.
AttitudeProfileList restSlewRest(double start, double from, double slew) {
  const double to = from + slew;
  const double ramp = 0.1 * slew;
  const double rate = 136.0 / (slew - ramp);
  const auto slewAt = [&](double t) {
    const double u = std::min(slew, std::max(0.0, t - from));
    const double deg = u < ramp          ? 0.5 * rate * u * u / ramp
                       : u < slew - ramp ? rate * (u - 0.5 * ramp)
                                         : 136.0 - 0.5 * rate * (slew - u) * (slew - u) / ramp;
    return moduleTurn(deg, 0.8, 0.6, 0.0);
  };
  std::vector<AttitudeProfile::AttitudeSample_s> samples;
  for (double t = from; t <= to + 1e-9; t += 0.1) {
    AttitudeProfile::AttitudeSample_s sample;
    sample.time = t;
    const std::array<double, 4> q = slewAt(t);
    std::copy(q.begin(), q.end(), sample.quaternion);
    samples.push_back(sample);
  }
  const std::array<double, 4> q0 = slewAt(from);
  const std::array<double, 4> q1 = slewAt(to);
  AttitudeProfileList list;
  EXPECT_TRUE(list.append(constantProfile(start, from, q0[0], q0[1], q0[2], q0[3])));
  EXPECT_TRUE(list.append(AttitudeProfile(from, to, static_cast<int>(samples.size()), samples.data())));
  EXPECT_TRUE(list.append(constantProfile(to, to + 600.0, q1[0], q1[1], q1[2], q1[3])));
  return list;
}

// A slew no longer than the kernel's step is lost between two samples, both
// at rest: the kernel turns from one to the other, 136 degrees about a tilted
// axis, and the angular velocity it answers must be that turn's, not the
// samples' rates of zero (which the rates' own interpolation gave, 0 against
// 0.6 to 0.9 degrees a second through a slew of 180 s sampled every 300 s).
// Read with the toolkit at instants through the slew, away from its samples,
// against the turn between two reads 0.01 s either side, in both kernel
// types; the blocks around it at rest answer no rate.
TEST_F(SPICEAttitudeDataTest, SpacecraftRatesFollowTheTurnOfASlewLostBetweenTwoSamples) {
  const struct {
    double slew;
    double step;
  } cases[] = {{180.0, 300.0}, {10.0, 10.0}, {60.0, 60.0}};
  for (const auto& c : cases) {
    const double from = start + 600.0;
    const AttitudeProfileList list = restSlewRest(start, from, c.slew);
    for (const char* type : {"CK5", "CK6"}) {
      const std::string what = fmt::format("{} s slew every {} s, {}", c.slew, c.step, type);
      module.setText(PID_AG_GENCKDATATYPE, type);
      ASSERT_TRUE(writer.setProfileList(list));
      const std::string file = dir / "lost-slew.bc";
      ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId,
                                          kernels::kSpacecraftFrameId, "J2000", c.step, true, 0.0, 0.0))
          << module.texts();
      furnsh_c(file.c_str());
      const double h = 0.01 * kernels::kClockTicksPerSecond;
      for (const double f : {-0.5, 0.05, 0.3, 0.5, 0.75, 0.95, 1.5}) {
        const double ticks = encodedClock(from + f * c.slew);
        double cmat[3][3];
        double av[3];
        double clkout = 0.0;
        SpiceBoolean found = 0;
        ckgpav_c(kernels::kSpacecraftFrameId, ticks, 0.0, "J2000", cmat, av, &clkout, &found);
        ASSERT_TRUE(found) << what << " at " << f;
        const std::array<double, 3> turn = kernelTurnRate(ticks, h);
        const double turning = std::sqrt(turn[0] * turn[0] + turn[1] * turn[1] + turn[2] * turn[2]);
        // Inside the slew the kernel turns (it reads the chord from one
        // sample to the other, at half to twice the slew's mean rate);
        // outside it, not at all.
        if (f > 0.0 && f < 1.0) {
          EXPECT_GT(turning, 0.5 * 136.0 * kDegree / c.slew) << what << " at " << f;
        } else {
          EXPECT_LT(turning, 1e-9) << what << " at " << f;
        }
        for (int k = 0; k < 3; ++k) {
          EXPECT_NEAR(av[k], turn[static_cast<std::size_t>(k)], 1e-4 * turning + 1e-9)
              << what << " at " << f << ", axis " << k;
        }
      }
      unload_c(file.c_str());
    }
  }
}

// The angular velocity (deg/s, about the reference frame's axes) that the
// toolkit answers for a frame at a clock time, without tolerance.
std::array<double, 3> kernelRateDeg(int frameId, const char* ref, double ticks) {
  double cmat[3][3];
  double av[3] = {};
  double clkout = 0.0;
  SpiceBoolean found = 0;
  ckgpav_c(frameId, ticks, 0.0, ref, cmat, av, &clkout, &found);
  if (failed_c() || !found) {
    reset_c();
    return {1e9, 1e9, 1e9};
  }
  return {av[0] / kDegree, av[1] / kDegree, av[2] / kDegree};
}

double distance3(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The subtypes of the mini-segments of every type 6 segment of a kernel, read
// from its records: the summary's first and last address, the mini-segments'
// count at the last, their pointers before it, and each mini-segment's
// subtype three places before its end.
std::vector<int> miniSegmentSubtypes(const std::string& file) {
  std::vector<int> subtypes;
  SpiceInt handle = 0;
  dafopr_c(file.c_str(), &handle);
  dafbfs_c(handle);
  SpiceBoolean found = 0;
  daffna_c(&found);
  while (found && !failed_c()) {
    double summary[5];
    double doubles[2];
    SpiceInt ints[6];
    dafgs_c(summary);
    dafus_c(summary, 2, 6, doubles, ints);
    const SpiceInt first = ints[4];
    const SpiceInt last = ints[5];
    double value = 0.0;
    dafgda_c(handle, last, last, &value);
    const auto count = static_cast<SpiceInt>(value);
    std::vector<double> pointers(static_cast<std::size_t>(count) + 1);
    dafgda_c(handle, last - count - 2, last - 2, pointers.data());
    for (SpiceInt m = 0; m < count; ++m) {
      const SpiceInt stop = first + static_cast<SpiceInt>(pointers[static_cast<std::size_t>(m) + 1]) - 2;
      dafgda_c(handle, stop - 2, stop - 2, &value);
      subtypes.push_back(static_cast<int>(value));
    }
    daffna_c(&found);
  }
  dafcls_c(handle);
  EXPECT_FALSE(failed_c()) << file;
  reset_c();
  return subtypes;
}

// What a reader of rates gets from the antenna and solar-array kernels: they
// carry no rates (every mini-segment of subtype 1), and the toolkit derives
// the angular velocity from the turn of the quaternions it reads. Between two
// samples it is that turn, within 0.001 degrees a second of the turn from
// 0.01 s before to 0.01 s after. At a sample instant the polynomials of the
// gaps before and after it meet with different slopes (up to 10 degrees a
// second apart here), and the toolkit answers one side: inside an interval
// the earlier gap's, where two intervals meet the earlier interval's in a
// type 6 kernel and the later one's in a type 5 kernel (the segment written
// last). A boom swinging 40 degrees each way with a period of 126 s, through
// the roll flip from 600 s too, run every 5 s and sampled every 10 s, read
// with the toolkit every 0.5 s and 16 ticks either side of each sample; the
// intervals' bounds are those the writer gave the toolkit.
TEST_F(SPICEAttitudeDataTest, UnitKernelsAnswerTheTurnOfTheirQuaternionsAndOneSideAtASample) {
  const auto swingDeg = [](double t) { return 40.0 * std::sin(t / 20.0) + (t > 600.0 ? flipBoomDeg(t) : 0.0); };
  const AttitudeProfileList boom = stepList(start, 1200.0, 5.0, +swingDeg, 2);
  const char* ref = kernels::kSpacecraftFrame;
  const int frame = kernels::kMgaBoomFrameId;
  for (const char* type : {"CK5", "CK6"}) {
    const bool six = std::string(type) == "CK6";
    PacketRecorder recorder;
    qent_test::SpiceModule recorded(&recorder);
    sims::SPICEAttitudeData recordingWriter(&recorded.registry);
    recorded.setText(PID_AG_GENCKDATATYPE, type);
    const std::string file = dir / "boom-rates.bc";
    ASSERT_TRUE(recordingWriter.generateMgaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, frame,
                                                  kernels::kSpacecraftFrame, kernels::kMgaDishFrameId,
                                                  kernels::kMgaBoomFrame, boom, boom, 10.0, 0.0, 0.0))
        << recorded.texts();
    // The interval bounds of the boom, the kernel's first segment.
    std::vector<double> bounds;
    if (six) {
      bounds = recorder.bounds.at(0);
      const std::vector<int> subtypes = miniSegmentSubtypes(file);
      ASSERT_FALSE(subtypes.empty());
      for (const int subtype : subtypes) EXPECT_EQ(subtype, 1) << type;
    } else {
      // The boom's segments, in time order, then the dish's.
      for (const auto& span : recorder.segmentSpans) {
        if (!bounds.empty() && span.first < bounds.back()) break;
        bounds.push_back(span.first);
      }
    }
    furnsh_c(file.c_str());
    const double h = 0.01 * kernels::kClockTicksPerSecond;
    double offTurn = 0.0;
    double offTurnAt = 0.0;
    double fastest = 0.0;
    for (double s = 0.25; s <= 1200.0; s += 0.5) {
      const double ticks = encodedClock(start + s);
      const double turn = (kernelBoomAngleDeg(ticks + h) - kernelBoomAngleDeg(ticks - h)) / 0.02;
      fastest = std::max(fastest, std::fabs(turn));
      // The boom turns about Z, of its reference frame too.
      const double off = distance3(kernelRateDeg(frame, ref, ticks), {0.0, 0.0, turn});
      if (off > offTurn) {
        offTurn = off;
        offTurnAt = s;
      }
    }
    EXPECT_GT(fastest, 5.0) << type;
    EXPECT_LT(offTurn, 1e-3) << type << " at " << offTurnAt << " s";
    // At each sample between the period's ends: the side answered, where the
    // two sides differ by more than 0.01 degrees a second.
    int inside = 0;
    int between = 0;
    double largestStep = 0.0;
    double largestInside = 0.0;
    for (double s = 10.0; s < 1200.0; s += 10.0) {
      const double ticks = std::round(encodedClock(start + s));
      const std::array<double, 3> at = kernelRateDeg(frame, ref, ticks);
      const std::array<double, 3> earlier = kernelRateDeg(frame, ref, ticks - 16.0);
      const std::array<double, 3> later = kernelRateDeg(frame, ref, ticks + 16.0);
      const double step = distance3(earlier, later);
      if (step < 0.01) continue;
      largestStep = std::max(largestStep, step);
      const bool bound = std::find(bounds.begin(), bounds.end(), ticks) != bounds.end();
      (bound ? between : inside) += 1;
      if (!bound) largestInside = std::max(largestInside, step);
      const std::array<double, 3>& answered = bound && !six ? later : earlier;
      EXPECT_LT(distance3(at, answered), 0.05 * step) << type << " at " << s << " s, " << (bound ? "a bound" : "inside");
    }
    EXPECT_GT(largestStep, 5.0) << type;
    EXPECT_GT(inside, 0) << type;
    EXPECT_GT(between, 0) << type;
    EXPECT_GT(largestInside, 0.02) << type;
    unload_c(file.c_str());
  }
}

// At a sample instant of the spacecraft kernel the toolkit answers one side
// too. A 60 s slew of 136 degrees between two blocks at rest, sampled every
// 60 s, is lost between its two samples (`restSlewRest`); the kernel turns from one to the
// other, at 1.8 degrees a second at either end, without rates (subtype 1:
// the samples' rates of zero do not follow that turn). A type 6
// kernel answers the earlier interval at a shared sample: no rate at the
// slew's first sample, where the kernel turns just after, and the turn at
// its last one, where the run and the kernel are at rest just after. A
// type 5 kernel answers the later one. Inside an interval that carries the
// rates, a sample's rates are read from either side. Read with the toolkit
// at the samples and 16 ticks either side.
TEST_F(SPICEAttitudeDataTest, SpacecraftRatesAtASampleAreThoseOfOneSide) {
  const double from = start + 600.0;
  const double to = from + 60.0;
  const AttitudeProfileList list = restSlewRest(start, from, 60.0);
  const double chord = 136.0 / 60.0;
  for (const char* type : {"CK5", "CK6"}) {
    const bool six = std::string(type) == "CK6";
    module.setText(PID_AG_GENCKDATATYPE, type);
    ASSERT_TRUE(writer.setProfileList(list));
    const std::string file = dir / "lost-slew-samples.bc";
    ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 60.0, true, 0.0, 0.0))
        << module.texts();
    furnsh_c(file.c_str());
    const auto speed = [](const std::array<double, 3>& r) { return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]); };
    for (const double t : {from, to}) {
      const double ticks = std::round(encodedClock(t));
      const std::array<double, 3> at = kernelRateDeg(kernels::kSpacecraftFrameId, "J2000", ticks);
      const std::array<double, 3> earlier = kernelRateDeg(kernels::kSpacecraftFrameId, "J2000", ticks - 16.0);
      const std::array<double, 3> later = kernelRateDeg(kernels::kSpacecraftFrameId, "J2000", ticks + 16.0);
      const bool first = t == from;
      // Inside the slew the kernel turns (the normalised chord between the
      // two quaternions: slower at its ends than in its middle), outside not.
      const std::string what = std::string(type) + (first ? ", first sample" : ", last sample");
      EXPECT_GT(speed(first ? later : earlier), 0.7 * chord) << what;
      EXPECT_LT(speed(first ? earlier : later), 1e-9) << what;
      EXPECT_LT(distance3(at, six ? earlier : later), 1e-4) << what;
    }
    unload_c(file.c_str());
  }
  // Rates carried by the samples (a coning motion, sampled every 30 s) are
  // read as they are at a sample inside an interval, from either side.
  const qent_test::ConingMotion coning{start, 0.3, 0.1, {0.0, 0.6, 0.8}};
  for (const char* type : {"CK5", "CK6"}) {
    module.setText(PID_AG_GENCKDATATYPE, type);
    ASSERT_TRUE(writer.setProfileList(coning.profiles(start, 1, 1800.0)));
    const std::string file = dir / "coning-samples.bc";
    ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 30.0, true, 0.0, 0.0))
        << module.texts();
    furnsh_c(file.c_str());
    for (double s = 300.0; s < 1500.0; s += 30.0) {
      const double ticks = std::round(encodedClock(start + s));
      double rate[3];
      coning.inertialRate(start + s, rate);
      const std::array<double, 3> carried = {rate[0] / kDegree, rate[1] / kDegree, rate[2] / kDegree};
      for (const double d : {-16.0, 0.0, 16.0}) {
        EXPECT_LT(distance3(kernelRateDeg(kernels::kSpacecraftFrameId, "J2000", ticks + d), carried), 1e-6)
            << type << " at " << s << " s, " << d << " ticks";
      }
    }
    unload_c(file.c_str());
  }
}

// Where the spacecraft's spin jumps by 168 degrees between two samples of
// its kernel (1000 and 1020 s), the kernel holds the later sample between
// them: it does not turn there, and the angular velocity it answers is none,
// not the spin's 0.2 degrees a second of the samples' rates (which it
// answered before). Before and after the jump it answers the spin's rate.
// Read with the toolkit in both kernel types.
TEST_F(SPICEAttitudeDataTest, SpacecraftRatesHoldStillWhereTheKernelHoldsAJump) {
  const Spin spin = spinFromStart();
  const std::vector<AttitudeProfile::AttitudeSample_s> samples = JumpingSpin{spin, start + 1000.0, 168.0}.samples(start);
  AttitudeProfileList list;
  ASSERT_TRUE(list.append(AttitudeProfile(start, start + 2000.0, static_cast<int>(samples.size()), samples.data())));
  for (const char* type : {"CK5", "CK6"}) {
    module.setText(PID_AG_GENCKDATATYPE, type);
    ASSERT_TRUE(writer.setProfileList(list));
    const std::string file = dir / "held-jump.bc";
    ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 20.0, true, 0.0, 0.0))
        << module.texts();
    furnsh_c(file.c_str());
    for (const double dt : {-490.0, -15.0, 3.0, 10.0, 17.0, 33.0, 500.0}) {
      const bool held = dt > 0.0 && dt < 20.0;
      const double ticks = encodedClock(start + 1000.0 + dt);
      double cmat[3][3];
      double av[3];
      double clkout = 0.0;
      SpiceBoolean found = 0;
      ckgpav_c(kernels::kSpacecraftFrameId, ticks, 0.0, "J2000", cmat, av, &clkout, &found);
      ASSERT_TRUE(found) << type << " " << dt;
      const std::array<double, 3> turn = kernelTurnRate(ticks, 0.01 * kernels::kClockTicksPerSecond);
      for (int k = 0; k < 3; ++k) {
        const double spinning = held ? 0.0 : spin.rate * kDegree * spin.axis[k];
        // Just before the jump the kernel follows the profile's own bend
        // towards it (2e-4 degrees off the spin): 1e-6 rad/s, a thousandth
        // of the spin's rate.
        EXPECT_NEAR(av[k], spinning, 1e-6) << type << ", " << dt << " s after the jump's first sample, axis " << k;
        EXPECT_NEAR(turn[static_cast<std::size_t>(k)], spinning, 1e-6) << type << ", " << dt << " s, axis " << k;
      }
    }
    unload_c(file.c_str());
  }
}

// The period's borders fall anywhere between two clock ticks (eight places an
// eighth of a tick apart): every kernel, of both types, answers the toolkit's
// frame rotation at the very first and the very last instant of the period
// with the attitude of the profile there. A tick rounded to the nearest one
// lies up to half a tick inside the period, where the toolkit finds nothing.
TEST_F(SPICEAttitudeDataTest, KernelsCoverThePeriodToItsBorders) {
  const double q1[4] = {0.1, 0.2, 0.3, std::sqrt(0.86)};
  const double q2[4] = {0.0, 0.0, 0.6, 0.8};
  const auto twoProfiles = [&](double from) {
    AttitudeProfileList list;
    list.append(constantProfile(from, from + 300.0, q1[0], q1[1], q1[2], q1[3]));
    list.append(constantProfile(from + 300.0, from + 600.0, q2[0], q2[1], q2[2], q2[3]));
    return list;
  };
  // The rotation from `from` to `to` at an ephemeris time: the kernel's attitude.
  const auto expectRotation = [](const char* from, const char* to, double et, const double* q,
                                 const std::string& what) {
    double rotation[3][3];
    pxform_c(from, to, et, rotation);
    ASSERT_FALSE(failed_c()) << what;
    double attitude[3][3];
    sims::MathUtils::qToMatrix(q, attitude);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(rotation[i][j], attitude[j][i], 1e-12) << what;
    }
  };
  const double tick = 1.0 / kernels::kClockTicksPerSecond;
  const double fraction = encodedClock(start) - std::floor(encodedClock(start));
  for (int eighth = 0; eighth < 8; ++eighth) {
    const double from = start + (eighth / 8.0 + 1.0 - fraction) * tick;
    const double to = from + 600.0;
    double firstEt = 0.0;
    double lastEt = 0.0;
    deltet_c(from, "UTC", &firstEt);
    deltet_c(to, "UTC", &lastEt);
    firstEt += from;
    lastEt += to;
    for (const char* type : {"CK5", "CK6"}) {
      module.setText(PID_AG_GENCKDATATYPE, type);
      const std::string what = std::string(type) + ", " + std::to_string(eighth) + " eighths of a tick";
      const std::string sc = dir / "sc.bc";
      ASSERT_TRUE(writer.setProfileList(twoProfiles(from)));
      ASSERT_TRUE(writer.generateScCKFile(sc, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                          "J2000", 60.0, false, 0.0, 0.0))
          << module.texts();
      // The solar arrays' wings, then the antenna's boom and dish, each pair in a kernel of its own.
      const std::string sa = dir / "sa.bc";
      const std::string mga = dir / "mga.bc";
      const std::string spacecraft = kernels::kSpacecraftFrame;
      const std::string boom = kernels::kMgaBoomFrame;
      for (const bool wings : {true, false}) {
        const auto generate = wings ? &sims::SPICEAttitudeData::generateSaCKFile
                                    : &sims::SPICEAttitudeData::generateMgaCKFile;
        ASSERT_TRUE((writer.*generate)(wings ? sa : mga, kernels::kSpacecraftId, kernels::kClockId,
                                       wings ? kernels::kSaPlusFrameId : kernels::kMgaBoomFrameId, spacecraft,
                                       wings ? kernels::kSaMinusFrameId : kernels::kMgaDishFrameId,
                                       wings ? spacecraft : boom, twoProfiles(from), twoProfiles(from), 60.0, 0.0,
                                       0.0))
            << module.texts();
      }
      for (const std::string& file : {sc, sa, mga}) furnsh_c(file.c_str());
      for (const double et : {firstEt, lastEt}) {
        const double* q = et == firstEt ? q1 : q2;
        const std::string at = what + (et == firstEt ? ", first instant" : ", last instant");
        expectRotation("J2000", kernels::kSpacecraftFrame, et, q, "spacecraft, " + at);
        expectRotation(kernels::kSpacecraftFrame, kernels::kSaPlusFrame, et, q, "+Y wing, " + at);
        expectRotation(kernels::kSpacecraftFrame, kernels::kSaMinusFrame, et, q, "-Y wing, " + at);
        expectRotation(kernels::kSpacecraftFrame, kernels::kMgaBoomFrame, et, q, "boom, " + at);
        expectRotation(kernels::kMgaBoomFrame, kernels::kMgaDishFrame, et, q, "dish, " + at);
        reset_c();
      }
      for (const std::string& file : {sc, sa, mga}) unload_c(file.c_str());
    }
  }
}

TEST_F(SPICEAttitudeDataTest, KernelTypeParameter) {
  EXPECT_EQ(writer.getCKDataType(), sims::CK_TYPE_6);
  const std::pair<const char*, sims::ck_data_type_e> cases[] = {
      {"ck5", sims::CK_TYPE_5}, {"CK5", sims::CK_TYPE_5}, {"CK6", sims::CK_TYPE_6}, {"", sims::CK_TYPE_6}};
  for (const auto& c : cases) {
    module.setText(PID_AG_GENCKDATATYPE, c.first);
    EXPECT_EQ(writer.getCKDataType(), c.second) << c.first;
  }
}

TEST_F(SPICEAttitudeDataTest, ConsecutivePacketsStayOnOneHemisphere) {
  PacketRecorder recorder;
  qent_test::SpiceModule recorded(&recorder);
  recorded.setText(PID_AG_GENCKDATATYPE, "CK5");
  sims::SPICEAttitudeData recordingWriter(&recorded.registry);
  // The profiles' quaternions keep a non-negative scalar: they jump to the
  // other hemisphere where the spin passes 180 degrees.
  ASSERT_TRUE(recordingWriter.setProfileList(spinProfiles(spinFromStart(), start, 1, 2000.0)));
  ASSERT_TRUE(recordingWriter.generateScCKFile(dir / "hemisphere.bc", kernels::kSpacecraftId, kernels::kClockId,
                                               kernels::kSpacecraftFrameId, "J2000", 10.0, false, 0.0, 0.0));
  ASSERT_EQ(recorder.quaternions.size(), 1u);
  const auto& packets = recorder.quaternions.front();
  ASSERT_EQ(packets.size(), 201u);
  bool scalarChangesSign = false;
  for (std::size_t i = 1; i < packets.size(); ++i) {
    double dot = 0.0;
    for (int c = 0; c < 4; ++c) {
      dot += packets[i][c] * packets[i - 1][c];
    }
    EXPECT_GT(dot, 0.0) << i;
    scalarChangesSign = scalarChangesSign || packets[i][0] * packets[i - 1][0] < 0.0;
  }
  EXPECT_TRUE(scalarChangesSign);
}

// A pointing request from a folder named outside ASCII: its path and its text
// reach the comment area escaped, not stripped to a path that does not exist.
// Read back with spiceypy's dafec, each escaped line decodes (Python's
// "unicode_escape") to the original, letters beyond the first plane and a
// backslash included; a byte that is not UTF-8 keeps its value as "\xHH".
TEST_F(SPICEAttitudeDataTest, CommentAreaEscapesWhatIsNotAscii) {
  const std::string path = "/Users/Zo\xC3\xAB/\xC3\x89quipe /plan 2/Lage_\xC3\xBC/ausrichtung_\xC3\x9F.xml";
  writer.setPTRFilename(path);
  writer.setPTRContent("<!-- Zo\xC3\xAB's pointing request \xF0\x9F\x98\x80 C:\\plan -->\n<prm note=\"caf\xE9\"/>");
  ASSERT_TRUE(writer.setProfileList(spinProfiles(spinFromStart(), start, 1, 100.0)));
  const std::string file = dir / "sc.bc";
  ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                      "J2000", 10.0, false, 0.0, 0.0));
  const qent_test::PythonRun run = qent_test::runPython(
      "import sys, spiceypy\n"
      "handle = spiceypy.dafopr(sys.argv[1])\n"
      "lines = spiceypy.dafec(handle, 1000, 1001)[1]\n"
      "spiceypy.dafcls(handle)\n"
      "for line in lines:\n"
      "    if 'Zo' in line or 'caf' in line:\n"
      "        print(line.strip())\n"
      "        print(line.strip().encode('ascii').decode('unicode_escape').encode('utf-8').hex())\n",
      {file});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto hexOf = [](const std::string& text) {
    std::string hex;
    for (unsigned char c : text) hex += fmt::format("{:02x}", c);
    return hex;
  };
  EXPECT_EQ(run.output,
            "/Users/Zo\\u00eb/\\u00c9quipe /plan 2/Lage_\\u00fc/ausrichtung_\\u00df.xml\n" + hexOf(path) + "\n" +
                "<!-- Zo\\u00eb's pointing request \\U0001f600 C:\\\\plan -->\n" +
                hexOf("<!-- Zo\xC3\xAB's pointing request \xF0\x9F\x98\x80 C:\\plan -->") + "\n" +
                "<prm note=\"caf\\xe9\"/>\n" + hexOf("<prm note=\"caf\xC3\xA9\"/>") + "\n");
}

TEST_F(SPICEAttitudeDataTest, CommentAreaHoldsTheFilledTemplate) {
  writer.setPTRFilename("plan.ptr");
  writer.setPTRContent("<prm>\n  <body/>\n</prm>");
  ASSERT_TRUE(writer.setProfileList(spinProfiles(spinFromStart(), start, 1, 100.0)));
  const std::string file = dir / "sc.bc";
  ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                      "J2000", 10.0, false, 0.0, 0.0));
  const std::vector<std::string> lines = comments(file);

  // The toolkit keeps comment lines without their trailing blanks.
  sims::CKMetadata metadata(&wrapper);
  metadata.setCKDataType(sims::CK_TYPE_6);
  metadata.setSc(kernels::kSpacecraftId);
  metadata.setScFrame(kernels::kSpacecraftFrameId, "J2000");
  metadata.setPTRFileName("plan.ptr");
  metadata.setPTRContent("<prm>\n  <body/>\n</prm>");
  metadata.setComments(sims::CKTemplates::spacecraft());
  std::vector<std::string> expected = metadata.build();
  for (std::string& line : expected) {
    line.erase(line.find_last_not_of(' ') + 1);
  }
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 4) {  // the generation date
      EXPECT_EQ(lines[i], expected[i]) << i;
    }
  }
  EXPECT_EQ(lines[0], "QENTSAT Spacecraft CK File by HIX");
  EXPECT_EQ(lines[14], "   spacecraft frame, 'QENTSAT_SPACECRAFT', relative to 'J2000'.");
  EXPECT_EQ(lines[23], "   NAIF API CKW06, thus this is a Type 6 CK.");
  EXPECT_EQ(lines[34], "META " + SyntheticKernelSet::files().metaKernel);
  EXPECT_EQ(lines[38], "      MK_IDENTIFIER = 'QENT_SYNTHETIC_V01'");
  EXPECT_EQ(lines.back(), "</prm>");
}

TEST_F(SPICEAttitudeDataTest, LastSampleJustAfterARegularOneAndTooSmallSteps) {
  module.setText(PID_AG_GENCKDATATYPE, "CK5");
  const Spin spin = spinFromStart();
  AttitudeProfileList list = spinProfiles(spin, start, 1, 100.0);
  ASSERT_TRUE(writer.setProfileList(list));
  // The end lies 0.5 microseconds after the sample at 90 s: both fall on one tick.
  const std::string file = dir / "close.bc";
  ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                      "J2000", 10.0, true, start, start + 90.0000005))
      << module.texts();
  expectSpinInKernel(file, kernels::kSpacecraftFrameId, "J2000", spin, start, start + 90.0, true);

  module.clearMessages();
  EXPECT_FALSE(writer.generateScCKFile(dir / "tiny.bc", kernels::kSpacecraftId, kernels::kClockId,
                                       kernels::kSpacecraftFrameId, "J2000", 1e-9, false, 0.0, 0.0));
  EXPECT_TRUE(module.mentions("Too many attitude samples for one kernel segment"));
}

TEST_F(SPICEAttitudeDataTest, AntennaKernelHoldsBoomAndDishRelativeToTheirFrames) {
  const Spin boom = spinFromStart();
  const Spin dish{start, -0.5, {1.0, 0.0, 0.0}};
  const std::string file = dir / "mga.bc";
  ASSERT_TRUE(writer.generateMgaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kMgaBoomFrameId,
                                       kernels::kSpacecraftFrame, kernels::kMgaDishFrameId, kernels::kMgaBoomFrame,
                                       spinProfiles(boom, start, 2, 300.0), spinProfiles(dish, start, 2, 300.0),
                                       20.0, 0.0, 0.0))
      << module.texts();
  expectSpinInKernel(file, kernels::kMgaBoomFrameId, kernels::kSpacecraftFrame, boom, start, start + 600.0, false);
  expectSpinInKernel(file, kernels::kMgaDishFrameId, kernels::kMgaBoomFrame, dish, start, start + 600.0, false);
  EXPECT_EQ(comments(file)[16],
            std::string("   MGA boom frame, 'QENTSAT_MGA_BOOM', relative to 'QENTSAT_SPACECRAFT' and").append(0, ' '));
}

TEST_F(SPICEAttitudeDataTest, SolarArrayKernelAndWritingIntoACallersKernel) {
  const Spin plus = spinFromStart();
  const Spin minus{start, 0.3, {0.0, 1.0, 0.0}};
  const std::string file = dir / "sa.bc";
  ASSERT_TRUE(writer.generateSaCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSaPlusFrameId,
                                      kernels::kSpacecraftFrame, kernels::kSaMinusFrameId, kernels::kSpacecraftFrame,
                                      spinProfiles(plus, start, 1, 400.0), spinProfiles(minus, start, 1, 400.0), 20.0,
                                      0.0, 0.0))
      << module.texts();
  expectSpinInKernel(file, kernels::kSaPlusFrameId, kernels::kSpacecraftFrame, plus, start, start + 400.0, false);
  expectSpinInKernel(file, kernels::kSaMinusFrameId, kernels::kSpacecraftFrame, minus, start, start + 400.0, false);
  EXPECT_EQ(comments(file)[0], "QENTSAT Solar Arrays CK File by HIX");

  // The stored list goes into a kernel that the caller opened and closes.
  const std::string own = dir / "own.bc";
  std::int64_t handle = 0;
  wrapper.spice_ckopn_append(own.c_str(), "own", 0, &handle);
  ASSERT_TRUE(writer.setProfileList(spinProfiles(plus, start, 2, 200.0)));
  ASSERT_TRUE(writer.writeToKernel(handle, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                   "J2000", 10.0, true, start + 50.0, start + 350.0))
      << module.texts();
  wrapper.spice_ckcls(handle);
  ASSERT_FALSE(wrapper.spice_failed());
  expectSpinInKernel(own, kernels::kSpacecraftFrameId, "J2000", plus, start + 50.0, start + 350.0, true);
}

TEST_F(SPICEAttitudeDataTest, RefusesBadInputsWithTheirMessages) {
  AttitudeProfileList gaps = spinProfiles(spinFromStart(), start, 1, 100.0);
  gaps.append(AttitudeProfile(spinProfiles(spinFromStart(), start + 200.0, 1, 100.0).getProfile(0)[0]));
  EXPECT_FALSE(writer.setProfileList(gaps));
  EXPECT_TRUE(module.mentions("Invalid attitude profile list with gaps"));
  EXPECT_FALSE(writer.setProfileList(AttitudeProfileList()));
  EXPECT_TRUE(module.mentions("Invalid attitude profile list time range"));

  ASSERT_TRUE(writer.setProfileList(spinProfiles(spinFromStart(), start, 1, 100.0)));
  struct Case {
    std::int64_t sc, clock, frame;
    const char* ref;
    double step, from;
    const char* message;
  };
  const Case cases[] = {
      {0, kernels::kClockId, kernels::kSpacecraftFrameId, "J2000", 10.0, 0.0, "Invalid SPICE spacecraft identifier"},
      {kernels::kSpacecraftId, 0, kernels::kSpacecraftFrameId, "J2000", 10.0, 0.0,
       "Invalid SPICE spacecraft clock identifier"},
      {kernels::kSpacecraftId, -77, kernels::kSpacecraftFrameId, "J2000", 10.0, 0.0,
       "Cannot find SCLK01 MODULI variable: 'SCLK01_MODULI_77'"},
      {kernels::kSpacecraftId, kernels::kClockId, 0, "J2000", 10.0, 0.0, "Invalid SPICE frame identifier '0'"},
      {kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId, "NOWHERE", 10.0, 0.0,
       "Not found SPICE relative frame 'NOWHERE'"},
      {kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId, "J2000", 0.0, 0.0,
       "Invalid attitude sampling time"},
      {kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId, "J2000", 10.0, -1.0,
       "Invalid time span for kernel generation"},
  };
  for (const Case& c : cases) {
    module.clearMessages();
    const double from = c.from == 0.0 ? 0.0 : start + c.from;
    EXPECT_FALSE(writer.generateScCKFile(dir / "bad.bc", c.sc, c.clock, c.frame, c.ref, c.step, false, from, 0.0));
    EXPECT_TRUE(module.mentions(c.message)) << c.message << "\n" << module.texts();
  }

  module.clearMessages();
  writer.setCommentsFile(dir / "missing-comments.txt");
  EXPECT_FALSE(writer.generateScCKFile(dir / "none.bc", kernels::kSpacecraftId, kernels::kClockId,
                                       kernels::kSpacecraftFrameId, "J2000", 10.0, false, 0.0, 0.0));
  EXPECT_TRUE(module.mentions("Could not open comments file name to write to SPICE kernel")) << module.texts();
  EXPECT_FALSE(std::filesystem::exists(dir / "none.bc"));
}

// A toolkit failure is reported and stays pending for the layers above: the
// writer then refuses to write until the error is reset elsewhere.
TEST_F(SPICEAttitudeDataTest, ToolkitFailureStaysPendingUntilReset) {
  ASSERT_TRUE(writer.setProfileList(spinProfiles(spinFromStart(), start, 1, 100.0)));
  // A folder that takes no file is refused with the system's reason before
  // the toolkit is asked.
  EXPECT_FALSE(writer.generateScCKFile(dir / "no-such-folder/sc.bc", kernels::kSpacecraftId, kernels::kClockId,
                                       kernels::kSpacecraftFrameId, "J2000", 10.0, false, 0.0, 0.0));
  EXPECT_EQ(module.texts(), "SPICEAttitudeData: Cannot write the file \"" + (dir / "no-such-folder/sc.bc") +
                                "\": No such file or directory\n");
  EXPECT_FALSE(wrapper.spice_failed());

  // A toolkit failure (a kernel that cannot be loaded) stays pending.
  EXPECT_FALSE(writer.loadSpiceKernels(dir / "missing.bc"));
  EXPECT_TRUE(wrapper.spice_failed());
  module.clearMessages();
  EXPECT_FALSE(writer.writeToKernel(-1, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                    "J2000", 10.0, false, 0.0, 0.0));
  EXPECT_TRUE(module.mentions("SPICEAttitudeData: Invalid SPICE status requires to stop\n"
                              "SPICEAttitudeData: SPICE(NOSUCHFILE)"))
      << module.texts();
  EXPECT_FALSE(writer.generateScCKFile(dir / "sc.bc", kernels::kSpacecraftId, kernels::kClockId,
                                       kernels::kSpacecraftFrameId, "J2000", 10.0, false, 0.0, 0.0));
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), std::vector<std::string>{});

  wrapper.spice_reset();
  EXPECT_TRUE(writer.generateScCKFile(dir / "sc.bc", kernels::kSpacecraftId, kernels::kClockId,
                                      kernels::kSpacecraftFrameId, "J2000", 10.0, false, 0.0, 0.0))
      << module.texts();
  EXPECT_TRUE(writer.loadSpiceKernels(dir / "sc.bc"));
  EXPECT_TRUE(writer.unloadSpiceKernels(dir / "sc.bc"));
  EXPECT_FALSE(writer.loadSpiceKernels(dir / "missing.bc"));
  EXPECT_TRUE(module.mentions("Errors found while loading kernels"));
  // The toolkit would wait for ever for a writer of a FIFO. Windows keeps no
  // FIFO in its file system: there a folder is the kernel that is not a
  // regular file.
  wrapper.spice_reset();
  module.clearMessages();
#if defined(_WIN32)
  const std::string irregular = dir / "folder.bc";
  ASSERT_TRUE(fs::create_directory(irregular));
  EXPECT_FALSE(writer.loadSpiceKernels(irregular));
#else
  const std::string irregular = dir / "fifo.bc";
  ASSERT_TRUE(qent_test::makeFifo(irregular));
  EXPECT_TRUE(qent_test::returnsPromptly(irregular, [&] { EXPECT_FALSE(writer.loadSpiceKernels(irregular)); }));
#endif
  EXPECT_TRUE(module.mentions("Errors found while loading kernels")) << module.texts();
  EXPECT_TRUE(module.mentions("Cannot load kernel " + irregular + ": not a regular file")) << module.texts();
}

// The toolkit over CSPICE, refusing every type 6 segment as the toolkit does.
class RefusingSegmentWriter : public sims::SPICEWrapper {
public:
  void spice_ckw06(std::int32_t, std::int32_t, const char*, bool, double, double, const char*, std::int32_t,
                   const std::int32_t*, const std::int32_t*, const std::int32_t*, const double*, const double*,
                   const double*, const double*, bool) const override {
    setmsg_c("The segment was refused.");
    sigerr_c("SPICE(REFUSEDSEGMENT)");
  }
};

// A failure after the kernel was opened: the kernel is closed, with what was
// written so far, and the failure's error is still the pending one.
TEST_F(SPICEAttitudeDataTest, FailedSegmentClosesTheKernelAndKeepsTheError) {
  RefusingSegmentWriter refusing;
  qent_test::SpiceModule refused(&refusing);
  sims::SPICEAttitudeData refusedWriter(&refused.registry);
  ASSERT_TRUE(refusedWriter.setProfileList(spinProfiles(spinFromStart(), start, 1, 100.0)));
  const std::string file = dir / "refused.bc";
  qent_test::writeText(file, "the previous kernel");
  EXPECT_FALSE(refusedWriter.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId,
                                              kernels::kSpacecraftFrameId, "J2000", 10.0, false, 0.0, 0.0));
  // The kernel being written is not one of those loaded.
  const auto& set = SyntheticKernelSet::files();
  EXPECT_TRUE(refused.mentions("SPICEAttitudeData: Problem writing attitude segment to SPICE kernel: "
                               "SPICE(REFUSEDSEGMENT): The segment was refused. (kernels loaded: " +
                               set.metaKernel + ", " + set.leapSeconds + ", " + set.spacecraftClock + ", " +
                               set.frames + ", " + set.bodyConstants + ", " + set.ephemeris +
                               ")\nSPICEAttitudeData: SPICE(REFUSEDSEGMENT): The segment was refused."))
      << refused.texts();
  EXPECT_TRUE(refused.mentions("SPICEAttitudeData: Cannot write the file \"" + file +
                               "\": the SPICE toolkit could not write it"))
      << refused.texts();
  // The kernel written so far is closed and dropped: the old file stays.
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), std::vector<std::string>{"refused.bc"});
  EXPECT_EQ(qent_test::readText(file), "the previous kernel");
  EXPECT_FALSE(qent_test::isOpenInProcess(file));
  ASSERT_TRUE(failed_c());
  char shortMessage[26] = {0};
  char longMessage[100] = {0};
  getmsg_c("SHORT", sizeof shortMessage, shortMessage);
  getmsg_c("LONG", sizeof longMessage, longMessage);
  EXPECT_STREQ(shortMessage, "SPICE(REFUSEDSEGMENT)");
  EXPECT_STREQ(longMessage, "The segment was refused.");
  reset_c();
}

// Windows cannot fork: the case that runs the writer in a child is labelled
// posix_only there.
#if !defined(_WIN32)
// The toolkit over CSPICE, killing the process once it has written a segment.
class KillingSegmentWriter : public sims::SPICEWrapper {
public:
  void spice_ckw06(std::int32_t handle, std::int32_t inst, const char* ref, bool avflag, double first, double last,
                   const char* segid, std::int32_t nmini, const std::int32_t* npkts, const std::int32_t* subtps,
                   const std::int32_t* degres, const double* packts, const double* rates, const double* sclkdp,
                   const double* ivlbds, bool sellst) const override {
    sims::SPICEWrapper::spice_ckw06(handle, inst, ref, avflag, first, last, segid, nmini, npkts, subtps, degres,
                                    packts, rates, sclkdp, ivlbds, sellst);
    std::raise(SIGKILL);
  }
};
#endif

// A kernel is replaced only whole: a run that cannot finish it (a file-size
// limit, a folder it may not write into, a process killed while writing)
// leaves the previous kernel byte for byte, still read by the toolkit, and
// says why; only a killed run leaves a temporary, under a ".partial" name.
TEST_F(SPICEAttitudeDataTest, AKernelIsReplacedOnlyWhole) {
#if defined(_WIN32)
  GTEST_FAIL() << "Windows cannot fork the child that writes the kernel";
#else
  const Spin previous = spinFromStart();
  const Spin next{start, -0.5, {1.0, 0.0, 0.0}};
  struct Case {
    const char* name;
    qent_test::ChildLimits limits;
    bool readOnly;
    bool killed;
    const char* reason;
  };
  const Case cases[] = {{"file-size limit", {3 * 1024, false}, false, false, "File too large"},
                        {"read-only folder", {-1, true}, true, false, "Permission denied"},
                        {"killed", {}, false, true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir.path() / c.name;
    fs::create_directory(folder);
    const std::string file = (folder / "sc.bc").string();
    ASSERT_TRUE(writer.setProfileList(spinProfiles(previous, start, 2, 600.0)));
    ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                        "J2000", 10.0, true, 0.0, 0.0))
        << module.texts();
    const std::string bytes = qent_test::readText(file);
    if (c.readOnly) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
    const auto child = qent_test::runInChild(
        [&](std::string& text) {
          KillingSegmentWriter killing;
          qent_test::SpiceModule killedModule(&killing);
          sims::SPICEAttitudeData killedWriter(&killedModule.registry);
          sims::SPICEAttitudeData& used = c.killed ? killedWriter : writer;
          qent_test::SpiceModule& messages = c.killed ? killedModule : module;
          messages.clearMessages();
          messages.setText(PID_AG_GENCKDATATYPE, "CK6");
          if (!used.setProfileList(spinProfiles(next, start, 3, 1000.0))) return 2;
          const bool written = used.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId,
                                                     kernels::kSpacecraftFrameId, "J2000", 10.0, true, 0.0, 0.0);
          text = messages.texts();
          return written ? 0 : 1;
        },
        c.limits);
    fs::permissions(folder, fs::perms::owner_all);
    if (c.killed) {
      EXPECT_EQ(child.status, -1);
      // The kernel cut short stays in the folder the toolkit was writing in,
      // the writer's own, beside the old one.
      auto names = qent_test::folderNames(folder.string());
      ASSERT_EQ(names.size(), 2u);
      if (names[1] == "sc.bc") std::swap(names[0], names[1]);
      EXPECT_EQ(names[0], "sc.bc");
      ASSERT_GT(names[1].size(), 8u);
      EXPECT_EQ(names[1].substr(names[1].size() - 8), ".partial");
      EXPECT_EQ(qent_test::folderNames((folder / names[1]).string()), std::vector<std::string>{"sc.bc"});
    } else {
      EXPECT_EQ(child.status, 1);
      // The system's reason, after what the toolkit itself found.
      const std::string line = "SPICEAttitudeData: Cannot write the file \"" + file + "\": " + c.reason + "\n";
      EXPECT_EQ(child.text.substr(child.text.size() - std::min(child.text.size(), line.size())), line) << child.text;
      EXPECT_EQ(qent_test::folderNames(folder.string()), std::vector<std::string>{"sc.bc"});
    }
    EXPECT_EQ(qent_test::readText(file), bytes);
    expectSpinInKernel(file, kernels::kSpacecraftFrameId, "J2000", previous, start, start + 1200.0, true);
  }
#endif
}

// A summary record holds 25 segments' summaries: the 25th of a type 5
// kernel fills it, and the toolkit begins the next one after it with its name
// record, the file's last, which holds the 1000 characters of its names
// alone. Such a kernel (25, 50, 75 profiles) is whole, and was refused as cut
// short 24 bytes before its last record's end; one byte less is cut short.
TEST_F(SPICEAttitudeDataTest, AKernelEndingWithANameRecordIsWhole) {
  module.setText(PID_AG_GENCKDATATYPE, "CK5");
  ASSERT_TRUE(writer.setProfileList(spinProfiles(spinFromStart(), start, 25, 100.0)));
  const std::string file = dir / "sc.bc";
  ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                      "J2000", 10.0, true, 0.0, 0.0))
      << module.texts();
  const std::uintmax_t size = fs::file_size(file);
  EXPECT_EQ(size % 1024u, 1000u);
  expectSpinInKernel(file, kernels::kSpacecraftFrameId, "J2000", spinFromStart(), start, start + 2500.0, true);
  const qent_test::PythonRun segments = qent_test::runPython(
      "import sys, spiceypy as sp\n"
      "handle = sp.dafopr(sys.argv[1])\n"
      "sp.dafbfs(handle)\n"
      "count = 0\n"
      "while sp.daffna():\n"
      "    count += 1\n"
      "sp.dafcls(handle)\n"
      "print(count)\n",
      {file});
  ASSERT_EQ(segments.status, 0) << segments.output;
  EXPECT_EQ(segments.output, "25\n");
  fs::resize_file(file, size - 1);
  EXPECT_EQ(sims::incompleteKernelReason(file),
            fmt::format("the kernel was cut short at {} of {} bytes", size - 1, size));
}

// A complete kernel takes the old one's place, permissions kept; a link is
// followed; a device takes a copy, and a full one says so.
TEST_F(SPICEAttitudeDataTest, ACompleteKernelReplacesTheOldOne) {
  const Spin previous = spinFromStart();
  const Spin next{start, -0.5, {1.0, 0.0, 0.0}};
  fs::create_directory(dir.path() / "store");
  const std::string file = dir / "store/sc.bc";
  ASSERT_TRUE(writer.setProfileList(spinProfiles(previous, start, 1, 600.0)));
  ASSERT_TRUE(writer.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId, kernels::kSpacecraftFrameId,
                                      "J2000", 10.0, true, 0.0, 0.0));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(file, dir.path() / "link.bc");
  ASSERT_TRUE(writer.setProfileList(spinProfiles(next, start, 1, 600.0)));
  ASSERT_TRUE(writer.generateScCKFile(dir / "link.bc", kernels::kSpacecraftId, kernels::kClockId,
                                      kernels::kSpacecraftFrameId, "J2000", 10.0, true, 0.0, 0.0))
      << module.texts();
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.bc"));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(qent_test::folderNames((dir.path() / "store").string()), std::vector<std::string>{"sc.bc"});
  expectSpinInKernel(file, kernels::kSpacecraftFrameId, "J2000", next, start, start + 600.0, true);

  module.clearMessages();
  EXPECT_TRUE(writer.generateScCKFile("/dev/null", kernels::kSpacecraftId, kernels::kClockId,
                                      kernels::kSpacecraftFrameId, "J2000", 10.0, true, 0.0, 0.0))
      << module.texts();
  EXPECT_FALSE(writer.generateScCKFile("/dev/full", kernels::kSpacecraftId, kernels::kClockId,
                                       kernels::kSpacecraftFrameId, "J2000", 10.0, true, 0.0, 0.0));
  EXPECT_EQ(module.texts(), "SPICEAttitudeData: Cannot write the file \"/dev/full\": No space left on device\n");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A link may lead to a path longer than the toolkit takes: its temporary name
// would be cut and the kernel written elsewhere, so it is refused with the
// reason and the link and the old kernel stay.
TEST_F(SPICEAttitudeDataTest, ALinkToAPathTooLongForTheToolkitIsRefused) {
  fs::path deep = dir.path();
  while (deep.string().size() < 250) deep /= std::string(60, 'd');
  fs::create_directories(deep);
  const fs::path real = deep / "sc.bc";
  qent_test::writeText(real.string(), "old kernel");
  fs::create_symlink(real, dir.path() / "link.bc");
  ASSERT_TRUE(writer.setProfileList(spinProfiles(spinFromStart(), start, 1, 600.0)));
  module.clearMessages();
  EXPECT_FALSE(writer.generateScCKFile(dir / "link.bc", kernels::kSpacecraftId, kernels::kClockId,
                                       kernels::kSpacecraftFrameId, "J2000", 10.0, true, 0.0, 0.0));
  EXPECT_NE(module.texts().find("Cannot write the file \"" + (dir / "link.bc") + "\": its temporary name " +
                                deep.string() + "/"),
            std::string::npos)
      << module.texts();
  EXPECT_NE(module.texts().find("is longer than the SPICE toolkit's 255 characters"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.bc"));
  EXPECT_EQ(qent_test::readText(real.string()), "old kernel");
  EXPECT_EQ(qent_test::folderNames(deep.string()), std::vector<std::string>{"sc.bc"});
  // Nothing was written under a cut name either.
  EXPECT_EQ(qent_test::folderNames(deep.parent_path().string()), std::vector<std::string>{deep.filename().string()});
}

}  // namespace

namespace {

// Where the host below writes into a kernel: over its file record, into its
// comment area (the first record after the file record) or over the second
// word of its first segment's data.
enum class Into { start, comments, data };

// The toolkit over CSPICE, and a host that writes `text` into the kernel
// once the toolkit has closed it: a host line through a descriptor the
// kernel held, or a record the toolkit read back wrong and wrote again.
class HostWritingWriter : public sims::SPICEWrapper {
public:
  HostWritingWriter(std::string text, Into into) : text_(std::move(text)), into_(into) {}
  void spice_ckopn(const char* fname, const char* ifname, std::int64_t ncomch, std::int64_t* handle) const override {
    name_ = fname;
    sims::SPICEWrapper::spice_ckopn(fname, ifname, ncomch, handle);
  }
  void spice_ckcls(std::int64_t handle) const override {
    sims::SPICEWrapper::spice_ckcls(handle);
    std::fstream kernel(name_, std::ios::in | std::ios::out | std::ios::binary);
    std::streamoff offset = into_ == Into::comments ? 1024 + 100 : 0;
    if (into_ == Into::data) {
      // The first summary's begin address (file record: the first summary
      // record's number at byte 76; a summary's integers follow its two times).
      std::int32_t forward = 0;
      kernel.seekg(76);
      kernel.read(reinterpret_cast<char*>(&forward), 4);
      std::int32_t begin = 0;
      kernel.seekg((forward - 1) * 1024 + 3 * 8 + 2 * 8 + 4 * 4);
      kernel.read(reinterpret_cast<char*>(&begin), 4);
      offset = static_cast<std::streamoff>(begin) * 8;  // its second word
    }
    kernel.seekp(offset);
    kernel.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  }

private:
  std::string text_;
  Into into_;
  mutable std::string name_;
};

}  // namespace

// A kernel the toolkit closed as whole but whose bytes are not those it was
// handed (a host's line over its first record, a quaternion's word changed
// in its data) is not put in place: the output fails with the reason and
// the old kernel stays; nothing of the writer's is left beside it.
TEST_F(SPICEAttitudeDataTest, AKernelThatDoesNotReadBackAsWrittenIsNotPutInPlace) {
  const double half = 0.5;
  struct Case {
    const char* name;
    const char* type;
    std::string text;
    Into into;
    const char* reason;
  };
  const Case cases[] = {
      {"a host's line over the first record", "CK6", "HOST LINE written through descriptor 1\n", Into::start,
       "it does not begin with \"DAF/CK  \""},
      {"a host's line in the comment area", "CK5", "HOST LINE", Into::comments,
       "its comment area differs from the one written"},
      {"a word of a type 5 packet", "CK5", std::string(reinterpret_cast<const char*>(&half), 8), Into::data,
       "segment 1's records differ from those written"},
      {"a word of a type 6 packet", "CK6", std::string(reinterpret_cast<const char*>(&half), 8), Into::data,
       "segment 1's records differ from those written"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostWritingWriter host(c.text, c.into);
    qent_test::SpiceModule hosted(&host);
    hosted.setText(PID_AG_GENCKDATATYPE, c.type);
    sims::SPICEAttitudeData hostedWriter(&hosted.registry);
    ASSERT_TRUE(hostedWriter.setProfileList(spinProfiles(spinFromStart(), start, 2, 600.0)));
    const fs::path folder = dir.path() / c.type / std::to_string(static_cast<int>(c.into));
    fs::create_directories(folder);
    const std::string file = (folder / "sc.bc").string();
    qent_test::writeText(file, "the previous kernel");
    EXPECT_FALSE(hostedWriter.generateScCKFile(file, kernels::kSpacecraftId, kernels::kClockId,
                                               kernels::kSpacecraftFrameId, "J2000", 10.0, true, 0.0, 0.0));
    EXPECT_TRUE(hosted.mentions("SPICEAttitudeData: Cannot write the file \"" + file +
                                "\": it does not read back as written: " + c.reason))
        << hosted.texts();
    EXPECT_EQ(qent_test::folderNames(folder.string()), std::vector<std::string>{"sc.bc"});
    EXPECT_TRUE(qent_test::readText(file) == "the previous kernel") << "the old kernel was replaced";
    EXPECT_FALSE(failed_c());
  }
}
