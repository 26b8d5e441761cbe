// The demo with its two slews shortened to 60 s (block 2 from 01:31:00,
// block 3 from 03:31:00): the wings and the antenna hold nearly still in the
// blocks and turn by tens of degrees in each slew. Their kernels, read every
// second with spiceypy, never swing beyond the arc between the two samples
// around a time, at three samplings of the run and the kernels, and keep
// the sample instants they had.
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
#include "tools/kernels/SyntheticKernels.h"

using nlohmann::json;

namespace {

// Reads the unit kernels given after the meta-kernel, the clock and the axis
// (0, 1, 2 for X, Y, Z) each frame turns about, and prints, for each frame
// they hold, as JSON:
// - "instants": the distinct sample instants of its segment (the packets'
//   epochs, read from the file's records), runs of one spacing written as
//   "first/spacing/last";
// - "sampleRead": the largest angle between the kernel's read at a sample
//   instant and the sample itself (where two mini-segments share an instant,
//   the earlier one's, which the toolkit answers with);
// - "beyond", "at": the largest angle by which a read at a whole second lies
//   beyond the arc between the two samples around it, and its time. Each frame
//   turns about one axis of its reference frame (the wings and the dish about
//   Y, the boom about Z), so the arc between two samples is the interval
//   between their angles about that axis (the second sample's angle, then the
//   read's, taken within 180 degrees of the first's), and a read beyond it
//   lies by its distance to the nearer end;
// - "offAxis": the largest term by which a read leaves that axis, which
//   shows that it is the frame's one axis.
const char* const kArcReader = R"(
import json, math, sys
import spiceypy as sp

meta, clock = sys.argv[1], int(sys.argv[2])
AXES = {int(frame): axis for frame, axis in json.loads(sys.argv[3]).items()}
kernels = sys.argv[4:]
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
        samples = {}
        for m in range(count):
            begin, stop = first + pointers[m] - 1, first + pointers[m + 1] - 2
            size = {0: 8, 1: 4, 2: 14, 3: 7}[int(sp.dafgda(handle, stop - 2, stop - 2)[0])]
            packets = int(sp.dafgda(handle, stop, stop)[0])
            data = sp.dafgda(handle, begin, begin + packets * size + packets - 1)
            for k in range(packets):
                samples.setdefault(data[packets * size + k], list(data[k * size:k * size + 4]))
        found.append((int(ints[0]), int(ints[1]), samples))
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

answer = {}
for kernel in kernels:
    for frame, reference, samples in segments(kernel):
        axis = AXES[frame]
        other = [k for k in range(3) if k != axis]
        cmat = lambda et: sp.pxform(sp.frmnam(reference), sp.frmnam(frame), et)
        def angle(m):
            return math.degrees(math.atan2(m[other[1]][other[0]], m[other[0]][other[0]]))
        ticks = sorted(samples)
        epochs = [sp.sct2e(clock, t) for t in ticks]
        sample_read = max(max(abs(a - b) for a, b in zip(cmat(et).flatten(), sp.q2m(samples[t]).flatten()))
                          for t, et in zip(ticks, epochs))
        at_samples = [angle(cmat(et)) for et in epochs]
        beyond, at, off_axis, k = 0.0, '', 0.0, 0
        for second in range(int(math.ceil(epochs[0])), int(math.floor(epochs[-1])) + 1):
            while k + 2 < len(epochs) and epochs[k + 1] <= second:
                k += 1
            m = cmat(second)
            off_axis = max(off_axis, abs(m[axis][axis] - 1.0))
            a = at_samples[k]
            b = near(at_samples[k + 1], a)
            read = near(angle(m), a)
            excess = max(0.0, read - max(a, b), min(a, b) - read)
            if excess > beyond:
                beyond, at = excess, sp.et2utc(second, 'ISOC', 0)
        answer[str(frame)] = {'instants': runs(epochs), 'sampleRead': sample_read, 'beyond': beyond, 'at': at,
                              'offAxis': off_axis}
print(json.dumps(answer))
)";

struct Sampling {
  int timeStep;
  int ckTimeStep;
  // The sample instants of the antenna's and of the wings' kernel, as the
  // reader writes them.
  std::string antennaInstants;
  std::string wingsInstants;
};

class DemoShortSlews : public ::testing::TestWithParam<Sampling> {};

// Before each segment began a new interpolation interval where its rotation's
// rate changed abruptly, the degree-9 interpolation ran across the edges of
// the slews: at 10/300 the dish read -10.7 degrees at 03:23 and -53.5 at 03:28
// between samples of -20.146 to -20.148 (34 degrees beyond them, the boom 12),
// at 30/30 the dish swung 25 degrees beyond its samples across the flip, at
// 10/60 the wings read 57.9 between two samples of 53.0 (5 degrees beyond).
TEST_P(DemoShortSlews, UnitKernelsStayOnTheArcBetweenTheirSamples) {
  const Sampling& sampling = GetParam();
  const qent_test::TempDir root;
  const std::vector<qent_demo::Edit> edits = {
      {"\"timeStep\": 10,", "\"timeStep\": " + std::to_string(sampling.timeStep) + ","},
      {"\"ckTimeStep\": 10", "\"ckTimeStep\": " + std::to_string(sampling.ckTimeStep)}};
  const qent_kernels::KernelSet kernels = qent_demo::prepareDemo(root.path(), {true, edits});
  const std::string ptr = root / "attitude/ptr.xml";
  qent_demo::editFile(ptr, {"<startTime>2031-03-01T02:00:00", "<startTime>2031-03-01T01:31:00"});
  qent_demo::editFile(ptr, {"<startTime>2031-03-01T04:00:00", "<startTime>2031-03-01T03:31:00"});
  ASSERT_EQ(qent_execute(root.path().string().c_str(), (root / "session.json").c_str()), 0);

  // The wings and the dish turn about Y, the boom about Z.
  const json axes = {{std::to_string(qent_kernels::kDefaultMgaBoomFrameId), 2},
                     {std::to_string(qent_kernels::kDefaultMgaDishFrameId), 1},
                     {std::to_string(qent_kernels::kSaPlusFrameId), 1},
                     {std::to_string(qent_kernels::kSaMinusFrameId), 1}};
  const qent_test::PythonRun read = qent_test::runPython(
      kArcReader, {kernels.metaKernel, std::to_string(qent_kernels::kClockId), axes.dump(),
                   root / "output/qentsat_mga.bc", root / "output/qentsat_solar_arrays.bc"});
  ASSERT_EQ(read.status, 0) << read.output;
  const json frames = json::parse(read.output);
  const std::vector<std::pair<int, std::string>> expected = {
      {qent_kernels::kDefaultMgaBoomFrameId, sampling.antennaInstants},
      {qent_kernels::kDefaultMgaDishFrameId, sampling.antennaInstants},
      {qent_kernels::kSaPlusFrameId, sampling.wingsInstants},
      {qent_kernels::kSaMinusFrameId, sampling.wingsInstants}};
  ASSERT_EQ(frames.size(), expected.size()) << read.output;
  for (const auto& [frame, instants] : expected) {
    const json& found = frames.at(std::to_string(frame));
    EXPECT_EQ(found["instants"], instants) << frame;
    EXPECT_LT(found["sampleRead"].get<double>(), 1e-9) << frame;
    EXPECT_LT(found["offAxis"].get<double>(), 1e-9) << frame;
    EXPECT_LT(found["beyond"].get<double>(), 0.25) << frame << " at " << found["at"];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samplings, DemoShortSlews,
    ::testing::Values(Sampling{10, 300, "00:00:00/300/03:30:00 03:31:00/300/05:56:00 06:00:00",
                               "00:00:00/300/06:00:00"},
                      Sampling{30, 30, "00:00:00/30/06:00:00", "00:00:00/30/06:00:00"},
                      Sampling{10, 60, "00:00:00/60/06:00:00", "00:00:00/60/06:00:00"}),
    qent_test::namedBy([](const Sampling& s) {
      return qent_test::words("step", s.timeStep, "kernel step", s.ckTimeStep);
    }));

}  // namespace
