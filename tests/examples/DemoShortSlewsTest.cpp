// The demo's attitude through fast turns: its two slews shortened to 60 s
// (block 2 from 01:31:00, block 3 from 03:31:00), the wings and the antenna
// holding nearly still in the blocks and turning by tens of degrees in each
// slew; and a 60 s roll flip between two inertial blocks
// (tests/fixtures/examples/roll_flip), through which the spacecraft turns by
// 180 degrees and its units by up to 180 a minute. The three kernels of each
// run, read every second (every 0.1 s around 00:10) with spiceypy, never
// swing beyond the arc between the two samples around a time, follow the
// run's own attitude between their samples, cover the period and keep the
// sample instants and the values of the run's steps, at samplings of the run
// and the kernels from 10/10 to 10/300 s.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "interface/api/qent_api.h"
#include "tests/examples/DemoFiles.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestNames.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

using nlohmann::json;

namespace {

// Reads the three kernels of a run's output folder, given after the
// meta-kernel and the clock, with what each unit frame turns about and where
// the run wrote its angle at each step (JSON: frame id to [axis (0, 1, 2 for
// X, Y, Z), CSV file, column, sign, offset], the kernel's angle being the
// column's times the sign, plus the offset), and prints, for each frame, as
// JSON:
// - "instants": the distinct sample instants of its segment (the packets'
//   epochs, read from the file's records), runs of one spacing written as
//   "first/spacing/last";
// - "coverage": its coverage (ckcov), intervals "first-last";
// - "sampleRead": the largest angle between the kernel's read at a sample
//   instant and the sample itself (where two mini-segments share an instant,
//   the earlier one's, which the toolkit answers with);
// for each unit frame also
// - "beyond", "at": the largest angle by which a read at a whole second (and
//   every 0.1 s from 00:09:30 to 00:11:30) lies beyond the arc between the two
//   samples around it, and its time. Each unit frame turns about one axis of
//   its reference frame (the wings and the dish about Y, the boom about Z), so
//   the arc between two samples is the interval between their angles about
//   that axis (the second sample's angle, then the read's, taken within 180
//   degrees of the first's), and a read beyond it lies by its distance to the
//   nearer end;
// - "offAxis": the largest term by which a read leaves that axis, which
//   shows that it is the frame's one axis;
// - "stepRead": the largest angle between a sample at a step of the run and
//   the angle the run wrote for that step (but at a jump, where the sample
//   that ends the earlier interval answers and the run wrote the later one);
// - "offSteps": the largest angle by which a sample between two steps lies
//   beyond the interval of the angles the run wrote for those steps;
// - "flipReads": its angles at 00:10:00, 00:10:15 and 00:10:30;
// and for the spacecraft frame
// - "offText", "offTextAt": the largest angle between the kernel and the
//   run's attitude text (every 10 s, many of them between two samples), and
//   its time;
// - "rateOffTurn", "rateOffTurnAt": the largest difference, degrees a second,
//   between the angular velocity the kernel answers (ckgpav) and the turn of
//   its own attitude from 0.01 s before to 0.01 s after (ckgp), read every
//   0.25 s through the slews (given last, as [first, last] seconds from
//   00:00) but within 0.1 s of a sample, where the kernel's turn may change
//   at once, and its time.
const char* const kKernelReader = R"(
import csv, json, math, os, sys
import numpy as np
import spiceypy as sp

meta, clock, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
UNITS = {int(frame): spec for frame, spec in json.loads(sys.argv[4]).items()}
SLEWS = json.loads(sys.argv[5])
kernels = [os.path.join(folder, name) for name in ('qentsat_attitude.bc', 'qentsat_solar_arrays.bc', 'qentsat_mga.bc')]
sp.furnsh(meta)
for kernel in kernels:
    sp.furnsh(kernel)

def segments(path):
    handle = sp.dafopr(path)
    found = []
    sp.dafbfs(handle)
    while sp.daffna():
        doubles, ints = sp.dafus(sp.dafgs(), 2, 6)
        first, last = int(ints[4]), int(ints[5])
        count = int(sp.dafgda(handle, last, last)[0])
        pointers = [int(p) for p in sp.dafgda(handle, last - count - 2, last - 2)]
        samples, jumps = {}, set()
        for m in range(count):
            begin, stop = first + pointers[m] - 1, first + pointers[m + 1] - 2
            size = {0: 8, 1: 4, 2: 14, 3: 7}[int(sp.dafgda(handle, stop - 2, stop - 2)[0])]
            packets = int(sp.dafgda(handle, stop, stop)[0])
            data = sp.dafgda(handle, begin, begin + packets * size + packets - 1)
            for k in range(packets):
                q = list(data[k * size:k * size + 4])
                known = samples.setdefault(data[packets * size + k], q)
                if abs(abs(float(np.dot(known, q))) - 1.0) > 1e-12:
                    jumps.add(data[packets * size + k])
        found.append((path, int(ints[0]), int(ints[1]), samples, jumps))
    sp.dafcls(handle)
    return found

def hms(et):
    return sp.et2utc(et, 'ISOC', 0)[11:]

def runs(times):
    out, i = [], 0
    while i < len(times):
        j = i + 1
        while j + 1 < len(times) and round(times[j + 1] - times[j], 3) == round(times[i + 1] - times[i], 3):
            j += 1
        if j < len(times) and j > i + 1:
            out.append('%s/%d/%s' % (hms(times[i]), round(times[i + 1] - times[i]), hms(times[j])))
            i = j + 1
        else:
            out.append(hms(times[i]))
            i += 1
    return ' '.join(out)

def near(angle, reference):
    return angle - 360.0 * round((angle - reference) / 360.0)

def coverage(path, frame):
    cover = sp.ckcov(path, frame, False, 'INTERVAL', 0.0, 'TDB')
    return ' '.join('%s-%s' % (hms(cover[k]), hms(cover[k + 1])) for k in range(0, len(cover), 2))

def steps(name, column):
    rows = [row for row in csv.reader(open(os.path.join(folder, name))) if row and not row[0].startswith('#')]
    return [(sp.str2et(row[0]), float(row[column])) for row in rows if row[0][:1].isdigit()]

def attitude_text():
    rows = list(csv.DictReader(open(os.path.join(folder, 'attitude.txt'))))
    return [(sp.str2et(r['time']), np.array([float(r['qw']), float(r['qx']), float(r['qy']), float(r['qz'])]))
            for r in rows]

answer = {}
for kernel in kernels:
    for path, frame, reference, samples, jumps in segments(kernel):
        cmat = lambda et: sp.pxform(sp.frmnam(reference), sp.frmnam(frame), et)
        ticks = sorted(samples)
        epochs = [sp.sct2e(clock, t) for t in ticks]
        found = {'instants': runs(epochs), 'coverage': coverage(path, frame),
                 'sampleRead': max(max(abs(a - b) for a, b in zip(cmat(et).flatten(), sp.q2m(samples[t]).flatten()))
                                   for t, et in zip(ticks, epochs))}
        answer[str(frame)] = found
        if frame not in UNITS:
            off, off_at = 0.0, ''
            for et, q in attitude_text():
                read = np.array(sp.m2q(cmat(et)))
                angle = math.degrees(2 * math.acos(min(1.0, abs(float(np.dot(read, q))))))
                if angle > off:
                    off, off_at = angle, sp.et2utc(et, 'ISOC', 0)
            found.update({'offText': off, 'offTextAt': off_at})
            day = sp.str2et('2031-03-01T00:00:00')
            rate_off, rate_off_at = 0.0, ''
            for first, last in SLEWS:
                for k in range(int((last - first) * 4) + 1):
                    et = day + first + 0.25 * k
                    if min(abs(et - e) for e in epochs) < 0.1:
                        continue
                    encoded = sp.sce2c(clock, et)
                    av = np.array(sp.ckgpav(frame, encoded, 0.0, sp.frmnam(reference))[1])
                    axis, turned = sp.raxisa(cmat(et + 0.01).T @ cmat(et - 0.01))
                    off = math.degrees(float(np.linalg.norm(av - np.array(axis) * turned / 0.02)))
                    if off > rate_off:
                        rate_off, rate_off_at = off, sp.et2utc(et, 'ISOC', 2)
            found.update({'rateOffTurn': rate_off, 'rateOffTurnAt': rate_off_at})
            continue
        axis, csv_name, column, sign, offset = UNITS[frame]
        other = [k for k in range(3) if k != axis]
        def angle(m):
            return math.degrees(math.atan2(m[other[1]][other[0]], m[other[0]][other[0]]))
        at_samples = [angle(cmat(et)) for et in epochs]
        seconds = list(range(int(math.ceil(epochs[0])), int(math.floor(epochs[-1])) + 1))
        start = epochs[0] - (epochs[0] % 1.0)
        fine = [start + 570.0 + 0.1 * k for k in range(1201)]
        beyond, at, off_axis, k = 0.0, '', 0.0, 0
        for et in sorted(set(seconds) | set(fine)):
            if et < epochs[0] or et > epochs[-1]:
                continue
            while k + 2 < len(epochs) and epochs[k + 1] <= et:
                k += 1
            m = cmat(et)
            off_axis = max(off_axis, abs(m[axis][axis] - 1.0))
            a = at_samples[k]
            b = near(at_samples[k + 1], a)
            read = near(angle(m), a)
            excess = max(0.0, read - max(a, b), min(a, b) - read)
            if excess > beyond:
                beyond, at = excess, sp.et2utc(et, 'ISOC', 1)
        written = steps(csv_name, column)
        step_read, off_steps, j = 0.0, 0.0, 0
        for tick, et, value in zip(ticks, epochs, at_samples):
            if tick in jumps:
                continue
            while j + 2 < len(written) and written[j + 1][0] <= et + 1e-3:
                j += 1
            (t0, a), (t1, b) = written[j], written[j + 1]
            a, b = near(sign * a + offset, value), near(sign * b + offset, value)
            if abs(et - t0) < 1e-3:
                step_read = max(step_read, abs(value - a))
            elif abs(et - t1) < 1e-3:
                step_read = max(step_read, abs(value - b))
            elif t0 < et < t1:
                off_steps = max(off_steps, value - max(a, b), min(a, b) - value)
        flip = [near(angle(cmat(sp.str2et('2031-03-01T00:10:' + s))), at_samples[0]) for s in ('00', '15', '30')]
        found.update({'beyond': beyond, 'at': at, 'offAxis': off_axis, 'stepRead': step_read, 'offSteps': off_steps,
                      'flipReads': flip})
print(json.dumps(answer))
)";

enum class Plan { SixtySecondSlews, RollFlip };

struct Sampling {
  Plan plan;
  int timeStep;
  int ckTimeStep;
  // The sample instants of the antenna's and of the wings' kernel, as the
  // reader writes them.
  std::string antennaInstants;
  std::string wingsInstants;
  // The largest angle between the spacecraft kernel and the run's attitude
  // text, degrees: a flip shorter than two of the kernel's steps is lost
  // between its samples.
  double spacecraftOffText;
  // The roll flip sampled every 30 s: the +Y wing turns from -4.538 degrees
  // at 00:10:00 to -90 at 00:10:30 (the run at 1 s reads -31.2 at 00:10:15).
  // The kernel interpolates between the two samples, as it does any smooth
  // turn, and reads neither of them halfway.
  bool wingTurnsThroughTheFlip = false;
};

class DemoShortSlews : public ::testing::TestWithParam<Sampling> {};

// Before each segment began a new interpolation interval where its rotation's
// rate changed abruptly, the degree-9 interpolation ran across the edges of
// the slews: at 10/300 the dish read -10.7 degrees at 03:23 and -53.5 at 03:28
// between samples of -20.146 to -20.148 (34 degrees beyond them, the boom 12),
// at 30/30 the dish swung 25 degrees beyond its samples across the flip, at
// 10/60 the wings read 57.9 between two samples of 53.0 (5 degrees beyond).
// Before each interval took a lower degree where degree 9 swung beyond its
// samples, the roll flip's boom read 43.9 degrees at 00:10:03.8 between its
// samples of 61.9 and 58.3 at 10/10 (14.5 beyond), the wings of the 60 s
// slews 5.5 beyond at 17/34; before the spacecraft kernel took the Hermite
// form through its samples' rates there, it was 11.6 degrees off the flip at
// 10/20. Before the lists were cut only where a unit turns by far more than
// the spacecraft, the +Y wing held -4.538 degrees through 00:10:15 of the flip
// at 30/30 (the run at 1 s: -31.2); before a sample between two steps took the
// arc between them, the boom's sample at 00:10:00 at 17/60 was 64.069 degrees,
// beyond its steps' 61.911 and 56.538. Before the spacecraft kernel's angular
// velocity followed the turn of its quaternions, it answered the rates of
// the two samples at rest around a slew lost between them: none, 2.6 degrees
// a second off the kernel's own turn at 03:30:30 at 10/60 and 10/300.
TEST_P(DemoShortSlews, KernelsFollowTheRunBetweenTheirSamples) {
  const Sampling& sampling = GetParam();
  const qent_test::TempDir root;
  std::vector<qent_demo::Edit> edits = {
      {"\"timeStep\": 10,", "\"timeStep\": " + std::to_string(sampling.timeStep) + ","},
      {"\"ckTimeStep\": 10", "\"ckTimeStep\": " + std::to_string(sampling.ckTimeStep)}};
  if (60 % sampling.timeStep != 0) {
    // The power output and the data packs are sampled on the steps.
    const std::string packStep = std::to_string(60 * sampling.timeStep);
    edits.push_back({"\"powerTimeStep\": 60", "\"powerTimeStep\": " + packStep});
    for (int pack = 0; pack < 4; ++pack) edits.push_back({"\"timeStep\": 60,", "\"timeStep\": " + packStep + ","});
  }
  const qent_kernels::KernelSet kernels = qent_demo::prepareDemo(root.path(), {true, edits});
  const std::string ptr = root / "attitude/ptr.xml";
  if (sampling.plan == Plan::RollFlip) {
    qent_test::writeText(ptr, qent_test::readText(qent_test::fixturePath("examples/roll_flip/ptr.xml")));
  } else {
    qent_demo::editFile(ptr, {"<startTime>2031-03-01T02:00:00", "<startTime>2031-03-01T01:31:00"});
    qent_demo::editFile(ptr, {"<startTime>2031-03-01T04:00:00", "<startTime>2031-03-01T03:31:00"});
  }
  ASSERT_EQ(qent_execute(root.path().string().c_str(), (root / "session.json").c_str()), 0);

  // The wings and the dish turn about Y, the boom about Z; the antenna output
  // gives the dish's orientation (the kernel's angle and 180 degrees) and the
  // boom's rotation (the kernel's turn the other way round), the solar-array
  // output the wings' angles.
  const json units = {{std::to_string(qent_kernels::kDefaultMgaBoomFrameId), {2, "mga.csv", 2, -1, 0.0}},
                      {std::to_string(qent_kernels::kDefaultMgaDishFrameId), {1, "mga.csv", 1, 1, -180.0}},
                      {std::to_string(qent_kernels::kSaPlusFrameId), {1, "solar_arrays.csv", 1, 1, 0.0}},
                      {std::to_string(qent_kernels::kSaMinusFrameId), {1, "solar_arrays.csv", 2, 1, 0.0}}};
  // The slews, and 30 s either side of them.
  const json slews = sampling.plan == Plan::RollFlip ? json{{570, 690}} : json{{5370, 5490}, {12570, 12690}};
  const qent_test::PythonRun read =
      qent_test::runPython(kKernelReader, {kernels.metaKernel, std::to_string(qent_kernels::kClockId),
                                           root / "output", units.dump(), slews.dump()});
  ASSERT_EQ(read.status, 0) << read.output;
  const json frames = json::parse(read.output);
  const std::vector<std::pair<int, std::string>> expected = {
      {qent_kernels::kDefaultMgaBoomFrameId, sampling.antennaInstants},
      {qent_kernels::kDefaultMgaDishFrameId, sampling.antennaInstants},
      {qent_kernels::kSaPlusFrameId, sampling.wingsInstants},
      {qent_kernels::kSaMinusFrameId, sampling.wingsInstants}};
  ASSERT_EQ(frames.size(), expected.size() + 1) << read.output;
  for (const auto& [frame, instants] : expected) {
    const json& found = frames.at(std::to_string(frame));
    EXPECT_EQ(found["instants"], instants) << frame;
    EXPECT_EQ(found["coverage"], "00:00:00-06:00:00") << frame;
    EXPECT_LT(found["sampleRead"].get<double>(), 1e-9) << frame;
    EXPECT_LT(found["offAxis"].get<double>(), 1e-9) << frame;
    EXPECT_LT(found["beyond"].get<double>(), 0.1) << frame << " at " << found["at"];
    // The run writes its angles to three decimals.
    EXPECT_LT(found["stepRead"].get<double>(), 1.1e-3) << frame;
    EXPECT_LT(found["offSteps"].get<double>(), 1.1e-3) << frame;
  }
  if (sampling.wingTurnsThroughTheFlip) {
    const json& reads = frames.at(std::to_string(qent_kernels::kSaPlusFrameId))["flipReads"];
    EXPECT_NEAR(reads[0].get<double>(), -4.538, 6e-4);
    EXPECT_NEAR(reads[2].get<double>(), -90.0, 6e-4);
    EXPECT_LT(reads[1].get<double>(), -4.538 - 20.0) << reads;
    EXPECT_GT(reads[1].get<double>(), -90.0 + 20.0) << reads;
    EXPECT_NEAR(reads[1].get<double>(), -31.2, 16.5) << reads;
  }
  const json& spacecraft = frames.at(std::to_string(qent_kernels::kSpacecraftFrameId));
  EXPECT_EQ(spacecraft["coverage"], "00:00:00-06:00:00");
  EXPECT_LT(spacecraft["sampleRead"].get<double>(), 1e-9);
  EXPECT_LT(spacecraft["offText"].get<double>(), sampling.spacecraftOffText) << "at " << spacecraft["offTextAt"];
  EXPECT_LT(spacecraft["rateOffTurn"].get<double>(), 0.01) << "at " << spacecraft["rateOffTurnAt"];
}

INSTANTIATE_TEST_SUITE_P(
    Samplings, DemoShortSlews,
    ::testing::Values(Sampling{Plan::SixtySecondSlews, 10, 300, "00:00:00/300/03:30:00 03:31:00/300/05:56:00 06:00:00",
                               "00:00:00/300/06:00:00", 16.5},
                      Sampling{Plan::SixtySecondSlews, 30, 30, "00:00:00/30/06:00:00", "00:00:00/30/06:00:00", 1.0},
                      Sampling{Plan::SixtySecondSlews, 10, 60, "00:00:00/60/06:00:00", "00:00:00/60/06:00:00", 16.5},
                      Sampling{Plan::SixtySecondSlews, 17, 34, "00:00:00/34/05:59:50 06:00:00", "00:00:00/34/05:59:50 06:00:00",
                               1.2},
                      Sampling{Plan::RollFlip, 10, 10, "00:00:00/10/06:00:00", "00:00:00/10/06:00:00", 1e-3},
                      Sampling{Plan::RollFlip, 10, 20, "00:00:00/20/06:00:00", "00:00:00/20/06:00:00", 1.2},
                      Sampling{Plan::RollFlip, 30, 30, "00:00:00/30/06:00:00", "00:00:00/30/06:00:00", 7.0, true},
                      Sampling{Plan::RollFlip, 17, 60, "00:00:00/60/06:00:00", "00:00:00/60/06:00:00", 90.0}),
    qent_test::namedBy([](const Sampling& s) {
      return qent_test::words(s.plan == Plan::RollFlip ? "roll flip" : "sixty second slews", "step", s.timeStep,
                              "kernel step", s.ckTimeStep);
    }));

}  // namespace
