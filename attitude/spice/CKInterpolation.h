#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sims {

// How the toolkit reads a CK type 5 or type 6 interval between its samples,
// and the interpolation each interval of a kernel is written with.
//
// The toolkit reads a time from a polynomial through the samples of a window
// around it: with the Lagrange subtypes `degree` + 1 samples, with the Hermite
// subtypes (values and derivatives) (`degree` + 1) / 2, from the sample at or
// before the time back by half the window less one and forward by half the
// window, cut at the interval's first and last sample. Each quaternion
// component is interpolated, and the result made a unit quaternion.
//
// Degree 9 follows a smooth motion closely, but where a unit turns fast
// through a short slew and holds still around it (a 180 degree roll flip
// sampled every 10 s), the polynomial through ten samples swings far beyond
// the two samples around a time. `chooseInterpolations` replays the toolkit's
// read between every two samples of an interval and keeps degree 9 where it
// stays on their arc; around the samples where it does not, a stretch of its
// own takes a form that does, of a lower degree (a shorter window) or, where
// the samples carry the angular velocity, the Hermite form through those
// rates. With rates, it also keeps the angular velocity the toolkit answers
// on the turn of the quaternions it reads.
namespace ckinterpolation {

// The CK subtypes of types 5 and 6 and their packet sizes.
enum Subtype {
  kHermiteQuaternions = 0,
  kLagrangeQuaternions = 1,
  kHermiteQuaternionsWithRates = 2,
  kLagrangeQuaternionsWithRates = 3
};
constexpr std::int32_t kPacketSize[4] = {8, 4, 14, 7};

// The degree written wherever it stays on the arc.
constexpr int kNominalDegree = 9;

// A read between two samples may lie this far beyond their arc (degrees)
// beyond what the run's own motion does there.
constexpr double kArcToleranceDeg = 0.01;

// A read of a unit may lie this far (degrees, rounding) past the farthest the
// run's own rotation goes past the end of an arc around it.
constexpr double kHullToleranceDeg = 1e-7;

// The angular velocity read from the samples' rates may differ this much
// (degrees per second) from the turn of the quaternions read with it.
constexpr double kRateToleranceDegPerS = 0.01;

struct Interpolation {
  int subtype;
  int degree;
};

// The samples of one interval: their times (seconds; the toolkit's clock
// ticks are these times on a linear scale) and packets of `subtype`, the
// quaternion first, scalar first.
struct IntervalSamples {
  const double* times;
  const double* packets;
  std::size_t count;
  int subtype;
};

// The unit quaternion (scalar first) the toolkit reads at `time`, between the
// samples `gap` and `gap` + 1, with `interpolation`. Packets of a Hermite
// subtype hold the quaternion's derivative (per second) after it.
void readBetweenSamples(const IntervalSamples& samples, const Interpolation& interpolation, std::size_t gap,
                        double time, double* q);

// The angular velocity (radians per second, about the reference frame's
// axes) the toolkit reads at `time` between the samples `gap` and `gap` + 1
// with a Lagrange `interpolation`: with rates the polynomial through the
// samples' rates, without them the turn of the quaternion it reads.
void angularVelocityBetweenSamples(const IntervalSamples& samples, const Interpolation& interpolation,
                                   std::size_t gap, double time, double* av);

// The angle (degrees) by which the attitude `q` lies beyond the arc from `a`
// to `b`, the shorter rotation between them: its distance to the nearest
// attitude on the arc. All three quaternions scalar first (q and -q alike).
double angleBeyondArcDeg(const double* q, const double* a, const double* b);

// The angle (degrees) by which `q` lies beyond the arc from `a` to `b` past
// its end `b` (`pastB`) or `a`: beyond the arc with that end nearer than the
// other, else 0.
double angleBeyondEndDeg(const double* q, const double* a, const double* b, bool pastB);

// Packets of subtype kHermiteQuaternions (quaternion, its derivative per
// second) from packets of kLagrangeQuaternionsWithRates (quaternion, angular
// velocity in radians per second about the reference frame's axes).
std::vector<double> hermitePackets(const std::vector<double>& packetsWithRates);

// Packets of subtype kLagrangeQuaternions from packets of
// kLagrangeQuaternionsWithRates: the quaternions alone.
std::vector<double> quaternionPackets(const std::vector<double>& packetsWithRates);

// The run's own attitude (scalar first) at a time between two samples, false
// where it has none (the arc then stands for it).
using OwnAttitude = std::function<bool(double time, double* q)>;

// How far (degrees) the run's own rotation reaches beyond the arc from `a` to
// `b` (scalar first) between the times `from` and `to`, at most: where it
// turns out and back between two samples, a read may go as far.
using OwnReach = std::function<double(double from, double to, const double* a, const double* b)>;

// How far (degrees) the run's own rotation from `from` to `to` reaches beyond
// the arc from `a` to `b` past its end `b` (`pastB`) or `a`, at the most: a
// limit the unit holds there (at rest on it, or turning back from it) is that
// far past the end, and no read may go beyond it.
using OwnExtent =
    std::function<double(double from, double to, const double* a, const double* b, bool pastB)>;

// A stretch of an interval's samples, `first` to `last`, and its
// interpolation: each becomes an interval of its own, the stretches sharing
// their end samples.
struct Span {
  std::size_t first;
  std::size_t last;
  Interpolation interpolation;
};

// The stretches an interval is written as. Degree 9 where it keeps to the
// run: without rates (a unit's rotation, known at the run's steps) where no
// read between two samples lies farther beyond their arc than the run's own
// rotation reaches between them (`reach`, or where that is not given its
// rotation at the read's time), by more than kArcToleranceDeg, nor past
// either end farther than the run's own rotation goes past it from one gap
// before to one gap after (`extent`, by more than kHullToleranceDeg: where the
// unit rests on a limit or turns back from one, the tolerance does not carry a
// read beyond it; decided for the whole gap where the window's packets lie on
// one circle, as a unit's rotation about one axis does); with rates
// (the spacecraft, whose attitude the run knows at every instant) where every
// read lies within kArcToleranceDeg of that attitude. Each gap between two
// samples where it does not, with a sample on either side (those that touch
// joined), takes a stretch of its own: without rates, the first Lagrange form
// (subtype 1) of degree 9, 7, 5, 3 that keeps to the arcs there, or at last
// degree 1, which reads the arc itself (then degree 9 comes back on the
// stretch's gaps that keep to the run); with rates, whichever of degree 9
// and the Hermite forms through the samples' rates (subtype 0, packets made
// by `hermitePackets`) of degree 7 (four samples a window) and 3 (two) lies
// nearest the run's attitude. The stretches between those are checked again,
// with their new ends. Where `ownBetweenSamples` (the run's own attitude is
// known between the samples: the spacecraft's, or a unit's whose steps lie
// between the kernel's samples), the stretches are also found by cutting
// the interval at the first sample of a gap off the run (its reads then come
// from the samples from there on), and of the two the one whose reads lie
// nearer the run's attitude is taken; without rates, the lower degrees that
// keep to the arcs are then taken by the same measure. The reads are checked
// at 23 instants between each two samples against the arc (the run's own
// rotation asked only where a read leaves it), at 7 against the run's
// attitude. A stretch of degree 9 with rates whose angular velocity, read
// from the samples' rates, leaves the turn of its quaternions by more than
// kRateToleranceDegPerS at the samples or at 7 instants between two of them
// (a turn lost between two samples at rest reads no rate) takes the Lagrange
// form without rates (subtype 1, packets made by `quaternionPackets`): the
// same reads, and an angular velocity that the toolkit makes from their turn.
std::vector<Span> chooseInterpolations(const IntervalSamples& samples, const OwnAttitude& own,
                                       bool ownBetweenSamples, const OwnReach& reach = nullptr,
                                       const OwnExtent& extent = nullptr);

}  // namespace ckinterpolation

}  // namespace sims
