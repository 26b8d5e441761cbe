#include "attitude/spice/CKInterpolation.h"

#include "attitude/config/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sims {

namespace ckinterpolation {

namespace {

// The replayed windows hold at most ten samples (degree 9 of the Lagrange
// subtypes; a longer window is replayed cut to ten).
constexpr std::size_t kMaxWindow = 10;

bool isHermite(int subtype) { return subtype == kHermiteQuaternions || subtype == kHermiteQuaternionsWithRates; }

double dot4(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

// The angle (degrees) of the rotation that takes the unit quaternion `a` to
// `b`, of either sign: from the part of b across a and the part along it,
// which stays exact for small angles.
double angleDeg(const double* a, const double* b) {
  const double along = dot4(a, b);
  double across = 0.0;
  for (int k = 0; k < 4; ++k) {
    const double d = b[k] - along * a[k];
    across += d * d;
  }
  return 2.0 * std::atan2(std::sqrt(across), std::fabs(along)) * MathUtils::RAD_TO_DEG;
}

// The window of samples the toolkit reads a time between the samples `gap`
// and `gap` + 1 from: the sample at or before the time is `gap`, and the
// window reaches back by half its size less one and forward by half its
// size, within the interval.
void windowAround(const IntervalSamples& samples, const Interpolation& interpolation, std::size_t gap,
                  std::size_t& first, std::size_t& last) {
  const std::size_t window =
      std::min(kMaxWindow, static_cast<std::size_t>(isHermite(interpolation.subtype) ? (interpolation.degree + 1) / 2
                                                                                     : interpolation.degree + 1));
  const std::size_t back = window / 2 - 1;
  first = gap > back ? gap - back : 0;
  last = std::min(samples.count - 1, gap + window / 2);
}

// The Lagrange polynomial through the window's components `offset` to
// `offset` + `count` - 1, at `time`.
void lagrange(const IntervalSamples& samples, std::size_t first, std::size_t last, double time, double* out,
              std::size_t offset = 0, std::size_t count = 4) {
  const std::size_t size = static_cast<std::size_t>(kPacketSize[samples.subtype]);
  for (std::size_t c = 0; c < count; ++c) out[c] = 0.0;
  for (std::size_t j = first; j <= last; ++j) {
    double weight = 1.0;
    for (std::size_t k = first; k <= last; ++k) {
      if (k != j) weight *= (time - samples.times[k]) / (samples.times[j] - samples.times[k]);
    }
    for (std::size_t c = 0; c < count; ++c) out[c] += weight * samples.packets[j * size + offset + c];
  }
}

// The derivative (per second) of the Lagrange polynomial through the
// window's quaternions, at `time`: each weight's derivative by the product
// rule, which stays finite at the samples.
void lagrangeDerivative(const IntervalSamples& samples, std::size_t first, std::size_t last, double time,
                        double* out) {
  const std::size_t size = static_cast<std::size_t>(kPacketSize[samples.subtype]);
  for (int c = 0; c < 4; ++c) out[c] = 0.0;
  for (std::size_t j = first; j <= last; ++j) {
    double slope = 0.0;
    for (std::size_t m = first; m <= last; ++m) {
      if (m == j) continue;
      double term = 1.0 / (samples.times[j] - samples.times[m]);
      for (std::size_t k = first; k <= last; ++k) {
        if (k != j && k != m) term *= (time - samples.times[k]) / (samples.times[j] - samples.times[k]);
      }
      slope += term;
    }
    for (int c = 0; c < 4; ++c) out[c] += slope * samples.packets[j * size + static_cast<std::size_t>(c)];
  }
}

// The Hermite polynomial through the window's components and their
// derivatives, at `time`: Newton's divided differences over doubled nodes.
void hermite(const IntervalSamples& samples, std::size_t first, std::size_t last, double time, double* out) {
  const std::size_t size = static_cast<std::size_t>(kPacketSize[samples.subtype]);
  const std::size_t m = 2 * (last - first + 1);
  double nodes[2 * kMaxWindow] = {};
  for (std::size_t i = 0; i < m; ++i) nodes[i] = samples.times[first + i / 2] - time;
  for (int c = 0; c < 4; ++c) {
    // table[i]: the divided difference of order `order` ending at node i.
    double table[2 * kMaxWindow] = {};
    double diagonal[2 * kMaxWindow] = {};
    for (std::size_t i = 0; i < m; ++i) table[i] = samples.packets[(first + i / 2) * size + static_cast<std::size_t>(c)];
    diagonal[0] = table[0];
    for (std::size_t order = 1; order < m; ++order) {
      for (std::size_t i = m - 1; i >= order; --i) {
        if (order == 1 && i % 2 == 1) {
          table[i] = samples.packets[(first + i / 2) * size + 4 + static_cast<std::size_t>(c)];
        } else {
          table[i] = (table[i] - table[i - 1]) / (nodes[i] - nodes[i - order]);
        }
      }
      diagonal[order] = table[order];
    }
    double value = diagonal[m - 1];
    for (std::size_t i = m - 1; i-- > 0;) value = value * (0.0 - nodes[i]) + diagonal[i];
    out[c] = value;
  }
}

// The Lagrange forms tried in turn without rates, the last reading the arc
// itself; with rates only degree 9, beside the Hermite forms.
std::vector<Interpolation> lagrangeForms(int subtype) {
  if (subtype == kLagrangeQuaternionsWithRates) return {{subtype, kNominalDegree}};
  return {{subtype, kNominalDegree}, {subtype, 7}, {subtype, 5}, {subtype, 3}, {subtype, 1}};
}
constexpr Interpolation kHermiteForms[2] = {{kHermiteQuaternions, 7}, {kHermiteQuaternions, 3}};

// Reads are checked at this many instants between two samples, less one:
// against the arc, where the largest swing of a polynomial that starts to turn
// at a sample may lie within a twentieth of the step from it; against the
// run's own attitude, which the spacecraft's reads follow smoothly.
constexpr int kArcChecksPerStep = 24;
constexpr int kOwnChecksPerStep = 8;

// A read that leaves a sample on its limit's far side does so at once: it is
// also checked this share of the gap from each sample (`nearTheSamples`).
constexpr double kNearTheSample = 1e-3;

// Calls `check(gap, time, read, a, b)` at `checks` - 1 instants between every
// two samples (a and b, the gap's) with the read there, and where
// `nearTheSamples` just after a and just before b, until it answers false.
template <class Check>
void readBetweenAllSamples(const IntervalSamples& samples, const Interpolation& interpolation, int checks,
                           Check check, bool nearTheSamples = false) {
  const std::size_t size = static_cast<std::size_t>(kPacketSize[samples.subtype]);
  for (std::size_t gap = 0; gap + 1 < samples.count; ++gap) {
    const double* a = &samples.packets[gap * size];
    const double* b = &samples.packets[(gap + 1) * size];
    const double from = samples.times[gap];
    const double span = samples.times[gap + 1] - from;
    const int first = nearTheSamples ? 0 : 1;
    const int last = nearTheSamples ? checks : checks - 1;
    for (int k = first; k <= last; ++k) {
      const double share = k == 0 ? kNearTheSample : k == checks ? 1.0 - kNearTheSample : 1.0 * k / checks;
      const double time = from + span * share;
      double read[4];
      readBetweenSamples(samples, interpolation, gap, time, read);
      if (!check(gap, time, read, a, b)) return;
    }
  }
}

// A unit turns about one axis: the packets of a window lie on one circle of
// unit quaternions, and so does the toolkit's read between them, at the angle
// of the polynomial through their components. Whether it passes an angle on
// that circle between two samples is then the sign of one polynomial there,
// which its Bernstein coefficients bound: none above 0, no read past it.
namespace onecircle {

// Halvings of a gap before a polynomial that keeps touching the bound is
// taken as passing it, and the most pieces it may be halved into.
constexpr int kMaxHalvings = 24;
constexpr int kMaxPieces = 512;

double binomial(int n, int k) {
  double value = 1.0;
  for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
  return value;
}

// The Bernstein coefficients on [0, 1] of the polynomial through the
// `count` points (nodes[j], values[j]): Newton's divided differences, their
// monomial coefficients, then Bernstein's.
void bernstein(const double* nodes, const double* values, std::size_t count, double* out) {
  double c[kMaxWindow];
  for (std::size_t j = 0; j < count; ++j) c[j] = values[j];
  for (std::size_t k = 1; k < count; ++k) {
    for (std::size_t j = count - 1; j >= k; --j) c[j] = (c[j] - c[j - 1]) / (nodes[j] - nodes[j - k]);
  }
  double a[kMaxWindow] = {};
  a[0] = c[count - 1];
  for (std::size_t k = count - 1; k-- > 0;) {
    // The polynomial so far times (u - nodes[k]), plus c[k].
    for (std::size_t i = count - 1 - k; i > 0; --i) a[i] = a[i - 1] - nodes[k] * a[i];
    a[0] = c[k] - nodes[k] * a[0];
  }
  const int degree = static_cast<int>(count) - 1;
  for (int k = 0; k <= degree; ++k) {
    out[k] = 0.0;
    for (int i = 0; i <= k; ++i) out[k] += binomial(k, i) / binomial(degree, i) * a[i];
  }
}

// Whether the polynomial of Bernstein coefficients `b` (degree `degree`)
// rises above 0 on [0, 1], halving it where its coefficients do not decide;
// one that takes more pieces than `pieces` left counts as rising.
bool risesAboveZero(const double* b, int degree, int halvings, int& pieces) {
  if (b[0] > 0.0 || b[degree] > 0.0) return true;
  if (*std::max_element(b, b + degree + 1) <= 0.0) return false;
  if (halvings == 0) return false;
  if (--pieces < 0) return true;
  double work[kMaxWindow];
  double left[kMaxWindow];
  double right[kMaxWindow];
  std::copy(b, b + degree + 1, work);
  for (int r = 0; r <= degree; ++r) {
    left[r] = work[0];
    right[degree - r] = work[degree - r];
    for (int i = 0; i + r < degree; ++i) work[i] = 0.5 * (work[i] + work[i + 1]);
  }
  return risesAboveZero(left, degree, halvings - 1, pieces) || risesAboveZero(right, degree, halvings - 1, pieces);
}

}  // namespace onecircle

// What the writer knows of the run's own motion (see `chooseInterpolations`).
struct Run {
  const OwnAttitude& at;
  const OwnReach& reach;
  const OwnExtent& extent;
  bool betweenSamples;
};

// How far the run's own rotation goes past each end of a gap's arc, from one
// gap's length before it to one after it: a read past an end goes no farther.
class RunPastTheEnds {
public:
  explicit RunPastTheEnds(const Run& ofTheRun) : run(ofTheRun) {}

  // Whether `read`, in the gap from `a` to `b` between `from` and `to`, lies
  // past an end of their arc farther than the run goes past it.
  bool leftBy(const double* read, std::size_t gap, double from, double to, const double* a, const double* b) {
    if (!run.extent) return false;
    const bool pastB = angleBeyondEndDeg(read, a, b, true) > 0.0;
    const double beyond = angleBeyondEndDeg(read, a, b, pastB);
    if (beyond <= kHullToleranceDeg) return false;
    if (askedGap != gap) {
      askedGap = gap;
      asked[0] = asked[1] = false;
    }
    if (!asked[pastB]) {
      asked[pastB] = true;
      const double span = to - from;
      extents[pastB] = run.extent(from - span, to + span, a, b, pastB);
    }
    return beyond > extents[pastB] + kHullToleranceDeg;
  }

  // Whether a read of the gap between the samples `gap` and `gap` + 1 lies
  // past an end of their arc farther than the run goes past it, where the
  // window's packets lie on one circle (a unit turning about one axis): at
  // no instant of the gap (`Reads::Within`) or at some (`Reads::Past`);
  // `Reads::Unknown` elsewhere, where the reads are checked one by one.
  enum class Reads { Within, Past, Unknown };
  Reads inGap(const IntervalSamples& samples, const Interpolation& interpolation, std::size_t gap) {
    if (!run.extent || isHermite(interpolation.subtype)) return Reads::Unknown;
    const std::size_t size = static_cast<std::size_t>(kPacketSize[samples.subtype]);
    const double* a = &samples.packets[gap * size];
    const double* b = &samples.packets[(gap + 1) * size];
    // The circle's plane: a, and the part of b across it.
    double e2[4];
    const double along = dot4(a, b);
    for (int k = 0; k < 4; ++k) e2[k] = b[k] - along * a[k];
    const double length = std::sqrt(dot4(e2, e2));
    if (!(length > 1e-9)) return Reads::Unknown;
    for (double& component : e2) component /= length;
    std::size_t first = 0;
    std::size_t last = 0;
    windowAround(samples, interpolation, gap, first, last);
    const std::size_t count = last - first + 1;
    double x[kMaxWindow];
    double y[kMaxWindow];
    double nodes[kMaxWindow];
    const double from = samples.times[gap];
    const double to = samples.times[gap + 1];
    for (std::size_t j = 0; j < count; ++j) {
      const double* p = &samples.packets[(first + j) * size];
      x[j] = dot4(p, a);
      y[j] = dot4(p, e2);
      double across = 0.0;
      for (int k = 0; k < 4; ++k) across += (p[k] - x[j] * a[k] - y[j] * e2[k]) * (p[k] - x[j] * a[k] - y[j] * e2[k]);
      if (across > 1e-18) return Reads::Unknown;
      nodes[j] = (samples.times[first + j] - from) / (to - from);
    }
    // The bounds past each end as half angles on the circle from a, b lying
    // at atan2(its part across a, along a).
    const double span = to - from;
    const double halfRadian = MathUtils::DEG_TO_RAD / 2.0;
    const double pastB =
        std::atan2(length, along) + (run.extent(from - span, to + span, a, b, true) + kHullToleranceDeg) * halfRadian;
    const double pastA = -(run.extent(from - span, to + span, a, b, false) + kHullToleranceDeg) * halfRadian;
    if (!(pastB - pastA < std::acos(-1.0))) return Reads::Unknown;
    // A read at the angle r lies past the bound c where sin(r - c) > 0 (past
    // b) or sin(c - r) > 0 (past a): the polynomials through those values.
    for (const double bound : {pastB, pastA}) {
      const double sign = bound == pastB ? 1.0 : -1.0;
      double values[kMaxWindow];
      for (std::size_t j = 0; j < count; ++j) values[j] = sign * (y[j] * std::cos(bound) - x[j] * std::sin(bound));
      double coefficients[kMaxWindow];
      onecircle::bernstein(nodes, values, count, coefficients);
      int pieces = onecircle::kMaxPieces;
      if (onecircle::risesAboveZero(coefficients, static_cast<int>(count) - 1, onecircle::kMaxHalvings, pieces)) {
        return Reads::Past;
      }
    }
    return Reads::Within;
  }

private:
  const Run& run;
  std::size_t askedGap = static_cast<std::size_t>(-1);
  bool asked[2] = {false, false};
  double extents[2] = {0.0, 0.0};
};

// The gaps between two samples where a read lies farther beyond their arc
// than the run's own rotation reaches between them (its steps there, or its
// attitude at the read's time), by more than kArcToleranceDeg; only the
// first when `first`.
std::vector<std::size_t> gapsOffTheArcs(const IntervalSamples& samples, const Interpolation& interpolation,
                                        const Run& run, bool first) {
  std::vector<std::size_t> gaps;
  // The run's reach beyond the arc of the gap asked last, asked once a gap.
  std::size_t reachGap = samples.count;
  double reach = 0.0;
  RunPastTheEnds past(run);
  const auto off = [&](std::size_t gap) {
    gaps.push_back(gap);
    return !first;
  };
  // Whether the reads of the gap asked last lie within what the run does
  // past the ends of its arc, decided for the whole gap.
  std::size_t decidedGap = samples.count;
  RunPastTheEnds::Reads decided = RunPastTheEnds::Reads::Unknown;
  readBetweenAllSamples(samples, interpolation, kArcChecksPerStep,
                        [&](std::size_t gap, double time, const double* read, const double* a, const double* b) {
                          if (!gaps.empty() && gaps.back() == gap) return true;
                          if (decidedGap != gap) {
                            decidedGap = gap;
                            decided = past.inGap(samples, interpolation, gap);
                            if (decided == RunPastTheEnds::Reads::Past) return off(gap);
                          }
                          if (decided == RunPastTheEnds::Reads::Unknown &&
                              past.leftBy(read, gap, samples.times[gap], samples.times[gap + 1], a, b)) {
                            return off(gap);
                          }
                          const double beyond = angleBeyondArcDeg(read, a, b);
                          if (beyond <= kArcToleranceDeg) return true;
                          if (reachGap != gap) {
                            reachGap = gap;
                            reach = run.reach ? run.reach(samples.times[gap], samples.times[gap + 1], a, b) : 0.0;
                          }
                          if (beyond <= reach + kArcToleranceDeg) return true;
                          double q[4];
                          const double ownBeyond = run.at && run.at(time, q) ? angleBeyondArcDeg(q, a, b) : 0.0;
                          if (beyond <= ownBeyond + kArcToleranceDeg) return true;
                          return off(gap);
                        },
                        static_cast<bool>(run.extent));
  return gaps;
}

// The gaps between two samples where a read lies more than
// kArcToleranceDeg from the run's own attitude (where the run has none,
// beyond the arc).
std::vector<std::size_t> gapsOffTheRun(const IntervalSamples& samples, const Interpolation& interpolation,
                                       const OwnAttitude& own) {
  std::vector<std::size_t> gaps;
  readBetweenAllSamples(samples, interpolation, kOwnChecksPerStep,
                        [&](std::size_t gap, double time, const double* read, const double* a, const double* b) {
                          if (!gaps.empty() && gaps.back() == gap) return true;
                          double q[4];
                          const double off = own && own(time, q) ? angleDeg(read, q) : angleBeyondArcDeg(read, a, b);
                          if (off > kArcToleranceDeg) gaps.push_back(gap);
                          return true;
                        });
  return gaps;
}

// The largest angle between a read and the run's own attitude at its time
// (where the run has none, beyond the arc).
double largestDeviationDeg(const IntervalSamples& samples, const Interpolation& interpolation,
                           const OwnAttitude& own) {
  double largest = 0.0;
  readBetweenAllSamples(samples, interpolation, kOwnChecksPerStep,
                        [&](std::size_t, double time, const double* read, const double* a, const double* b) {
                          double q[4];
                          largest = std::max(largest, own && own(time, q) ? angleDeg(read, q)
                                                                         : angleBeyondArcDeg(read, a, b));
                          return true;
                        });
  return largest;
}

bool carriesRates(const IntervalSamples& samples) { return samples.subtype == kLagrangeQuaternionsWithRates; }

// The gaps where degree 9 does not keep to the run: off the arcs without
// rates, off the run's attitude with them.
std::vector<std::size_t> gapsOffDegree9(const IntervalSamples& samples, const Run& run) {
  const Interpolation nominal{samples.subtype, kNominalDegree};
  return carriesRates(samples) ? gapsOffTheRun(samples, nominal, run.at) : gapsOffTheArcs(samples, nominal, run, false);
}

// The interpolation of a stretch where degree 9 does not keep to the run
// (see `chooseInterpolations`).
Interpolation fallbackFor(const IntervalSamples& samples, const Run& run) {
  const OwnAttitude& own = run.at;
  const std::vector<Interpolation> forms = lagrangeForms(samples.subtype);
  if (!carriesRates(samples)) {
    Interpolation chosen = forms.back();
    double nearest = run.betweenSamples ? largestDeviationDeg(samples, chosen, own) : 0.0;
    for (std::size_t i = 0; i + 1 < forms.size(); ++i) {
      if (!gapsOffTheArcs(samples, forms[i], run, true).empty()) continue;
      if (!run.betweenSamples) return forms[i];
      const double deviation = largestDeviationDeg(samples, forms[i], own);
      if (deviation < nearest) {
        chosen = forms[i];
        nearest = deviation;
      }
    }
    return chosen;
  }
  const std::vector<double> byRates = hermitePackets(std::vector<double>(
      samples.packets, samples.packets + samples.count * static_cast<std::size_t>(kPacketSize[samples.subtype])));
  IntervalSamples hermiteSamples = samples;
  hermiteSamples.packets = byRates.data();
  hermiteSamples.subtype = kHermiteQuaternions;
  Interpolation chosen = forms[0];
  double nearest = largestDeviationDeg(samples, forms[0], own);
  for (const Interpolation& form : kHermiteForms) {
    const double deviation = largestDeviationDeg(hermiteSamples, form, own);
    if (deviation < nearest) {
      chosen = form;
      nearest = deviation;
    }
  }
  return chosen;
}

// The samples `first` to `last` of an interval.
IntervalSamples part(const IntervalSamples& samples, std::size_t first, std::size_t last) {
  const std::size_t size = static_cast<std::size_t>(kPacketSize[samples.subtype]);
  return {samples.times + first, samples.packets + first * size, last - first + 1, samples.subtype};
}

// How the stretches where degree 9 leaves the run are found.
enum class Cutting {
  // Each gap off the run with a sample on either side (those that overlap or
  // touch joined) a stretch of its own, of the form that keeps to the run
  // there; a stretch that falls back to degree 1 keeps degree 9 on its gaps
  // that do not leave the run.
  AroundTheGaps,
  // The stretch cut at the first sample of its first gap off the run, so
  // that the gap's reads come from the samples from there on only; a first
  // gap that still leaves the run a stretch of its own.
  AtTheGaps
};

struct SpanSearch {
  const Run& run;
  Cutting cutting;
  std::vector<Span>& spans;
};

// Appends the spans of `samples`, the interval's from its sample `offset`;
// between the stretches that leave the run, degree 9 is checked again, with
// the new ends of its stretches (the toolkit's window stops at an interval's
// end).
void appendSpans(const IntervalSamples& samples, std::size_t offset, std::size_t margin, SpanSearch& search) {
  const std::size_t last = samples.count - 1;
  const std::vector<std::size_t> gaps = gapsOffDegree9(samples, search.run);
  if (gaps.empty()) {
    search.spans.push_back({offset, offset + last, {samples.subtype, kNominalDegree}});
    return;
  }
  if (search.cutting == Cutting::AtTheGaps) {
    const std::size_t gap = gaps.front();
    if (gap > 0) {
      appendSpans(part(samples, 0, gap), offset, margin, search);
      appendSpans(part(samples, gap, last), offset + gap, margin, search);
      return;
    }
    search.spans.push_back({offset, offset + 1, fallbackFor(part(samples, 0, 1), search.run)});
    if (last > 1) appendSpans(part(samples, 1, last), offset + 1, margin, search);
    return;
  }
  std::size_t done = 0;
  for (std::size_t i = 0; i < gaps.size();) {
    const std::size_t from = gaps[i] > margin ? gaps[i] - margin : 0;
    std::size_t to = std::min(last, gaps[i] + 1 + margin);
    for (++i; i < gaps.size() && gaps[i] <= to + margin; ++i) to = std::min(last, gaps[i] + 1 + margin);
    if (from > done) appendSpans(part(samples, done, from), offset + done, margin, search);
    const IntervalSamples stretch = part(samples, from, to);
    const Interpolation fallback = fallbackFor(stretch, search.run);
    if (fallback.degree == 1 && margin > 0 && stretch.count > 2) {
      appendSpans(stretch, offset + from, 0, search);
    } else {
      search.spans.push_back({offset + from, offset + to, fallback});
    }
    done = to;
  }
  if (done < last) appendSpans(part(samples, done, last), offset + done, margin, search);
}

// The largest angle between a read of the spans and the run's own attitude.
double largestDeviationDeg(const IntervalSamples& samples, const std::vector<Span>& spans, const OwnAttitude& own) {
  double largest = 0.0;
  for (const Span& span : spans) {
    IntervalSamples stretch = part(samples, span.first, span.last);
    std::vector<double> byRates;
    if (isHermite(span.interpolation.subtype) && !isHermite(stretch.subtype)) {
      byRates = hermitePackets(std::vector<double>(
          stretch.packets, stretch.packets + stretch.count * static_cast<std::size_t>(kPacketSize[stretch.subtype])));
      stretch.packets = byRates.data();
      stretch.subtype = span.interpolation.subtype;
    }
    largest = std::max(largest, largestDeviationDeg(stretch, span.interpolation, own));
  }
  return largest;
}

// The largest difference (degrees per second) between the angular velocity
// the toolkit reads from the samples' rates, degree `degree`, and the turn of
// the quaternions it reads, at the samples and between every two of them.
double largestRateDisagreementDegPerS(const IntervalSamples& samples, int degree) {
  const Interpolation byRates{kLagrangeQuaternionsWithRates, degree};
  const Interpolation byTurn{kLagrangeQuaternions, degree};
  double largest = 0.0;
  for (std::size_t gap = 0; gap + 1 < samples.count; ++gap) {
    const double from = samples.times[gap];
    const double span = samples.times[gap + 1] - from;
    for (int k = 0; k <= kOwnChecksPerStep; ++k) {
      const double time = from + span * k / kOwnChecksPerStep;
      double rates[3];
      double turn[3];
      angularVelocityBetweenSamples(samples, byRates, gap, time, rates);
      angularVelocityBetweenSamples(samples, byTurn, gap, time, turn);
      const double d[3] = {rates[0] - turn[0], rates[1] - turn[1], rates[2] - turn[2]};
      largest = std::max(largest, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * MathUtils::RAD_TO_DEG);
    }
  }
  return largest;
}

// Spans of the Lagrange form with rates whose rates do not follow the turn
// of their quaternions take the Lagrange form of the quaternions alone,
// whose angular velocity the toolkit makes from that turn: the same reads.
void keepRatesOnTheTurn(const IntervalSamples& samples, std::vector<Span>& spans) {
  for (Span& span : spans) {
    if (span.interpolation.subtype != kLagrangeQuaternionsWithRates) continue;
    const double off = largestRateDisagreementDegPerS(part(samples, span.first, span.last), span.interpolation.degree);
    if (off > kRateToleranceDegPerS) span.interpolation.subtype = kLagrangeQuaternions;
  }
}

}  // namespace

void readBetweenSamples(const IntervalSamples& samples, const Interpolation& interpolation, std::size_t gap,
                        double time, double* q) {
  std::size_t first = 0;
  std::size_t last = 0;
  windowAround(samples, interpolation, gap, first, last);
  double u[4];
  if (isHermite(interpolation.subtype)) {
    hermite(samples, first, last, time, u);
  } else {
    lagrange(samples, first, last, time, u);
  }
  const double norm = std::sqrt(dot4(u, u));
  for (int c = 0; c < 4; ++c) q[c] = norm > 0.0 ? u[c] / norm : 0.0;
}

void angularVelocityBetweenSamples(const IntervalSamples& samples, const Interpolation& interpolation,
                                   std::size_t gap, double time, double* av) {
  std::size_t first = 0;
  std::size_t last = 0;
  windowAround(samples, interpolation, gap, first, last);
  if (interpolation.subtype == kLagrangeQuaternionsWithRates) {
    lagrange(samples, first, last, time, av, 4, 3);
    return;
  }
  // The turn of the read: with u = (s, v) the polynomial and u' its
  // derivative, -2 times the vector part of conj(u) u' over |u|^2, which is
  // that of the unit quaternion u / |u| (the part of u' along u only changes
  // its length).
  double u[4];
  double du[4];
  lagrange(samples, first, last, time, u);
  lagrangeDerivative(samples, first, last, time, du);
  const double norm2 = dot4(u, u);
  const double* v = u + 1;
  const double* dv = du + 1;
  const double cross[3] = {v[1] * dv[2] - v[2] * dv[1], v[2] * dv[0] - v[0] * dv[2], v[0] * dv[1] - v[1] * dv[0]};
  for (int k = 0; k < 3; ++k) av[k] = norm2 > 0.0 ? -2.0 * (u[0] * dv[k] - du[0] * v[k] - cross[k]) / norm2 : 0.0;
}

double angleBeyondArcDeg(const double* q, const double* a, const double* b) {
  // The arc lies on the great circle through a and b: e1 = a, e2 the part of
  // b (on a's hemisphere) across a, and b at the angle `arc` from e1.
  const double sign = dot4(a, b) < 0.0 ? -1.0 : 1.0;
  double e2[4];
  const double along = sign * dot4(a, b);
  for (int k = 0; k < 4; ++k) e2[k] = sign * b[k] - along * a[k];
  const double length = std::sqrt(dot4(e2, e2));
  const double ends = std::min(angleDeg(q, a), angleDeg(q, b));
  if (!(length > 1e-12)) return ends;
  for (double& component : e2) component /= length;
  const double arc = std::atan2(length, along);
  double nearest = ends;
  for (const double s : {1.0, -1.0}) {
    const double x = s * dot4(q, a);
    const double y = s * dot4(q, e2);
    const double at = std::atan2(y, x);
    if (at < 0.0 || at > arc) continue;
    // Across the circle's plane, against within it.
    double across = 0.0;
    for (int k = 0; k < 4; ++k) {
      const double d = s * q[k] - x * a[k] - y * e2[k];
      across += d * d;
    }
    nearest = std::min(nearest, 2.0 * std::atan2(std::sqrt(across), std::hypot(x, y)) * MathUtils::RAD_TO_DEG);
  }
  return nearest;
}

double angleBeyondEndDeg(const double* q, const double* a, const double* b, bool pastB) {
  const bool nearerB = angleDeg(q, b) < angleDeg(q, a);
  return nearerB == pastB ? angleBeyondArcDeg(q, a, b) : 0.0;
}

std::vector<double> hermitePackets(const std::vector<double>& packetsWithRates) {
  const std::size_t from = static_cast<std::size_t>(kPacketSize[kLagrangeQuaternionsWithRates]);
  const std::size_t to = static_cast<std::size_t>(kPacketSize[kHermiteQuaternions]);
  const std::size_t count = packetsWithRates.size() / from;
  std::vector<double> packets(count * to);
  for (std::size_t i = 0; i < count; ++i) {
    const double* p = &packetsWithRates[i * from];
    double* out = &packets[i * to];
    // The toolkit's angular velocity w of a quaternion q = (s, v) is
    // -2 times the vector part of conj(q) q': q' = -q (0, w) / 2, which is
    // (v.w, -(s w + v x w)) / 2.
    const double s = p[0];
    const double* v = p + 1;
    const double* w = p + 4;
    const double cross[3] = {v[1] * w[2] - v[2] * w[1], v[2] * w[0] - v[0] * w[2], v[0] * w[1] - v[1] * w[0]};
    for (int k = 0; k < 4; ++k) out[k] = p[k];
    out[4] = 0.5 * (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]);
    for (int k = 0; k < 3; ++k) out[5 + k] = -0.5 * (s * w[k] + cross[k]);
  }
  return packets;
}

std::vector<double> quaternionPackets(const std::vector<double>& packetsWithRates) {
  const std::size_t from = static_cast<std::size_t>(kPacketSize[kLagrangeQuaternionsWithRates]);
  std::vector<double> packets;
  packets.reserve(packetsWithRates.size() / from * 4);
  for (std::size_t i = 0; i + from <= packetsWithRates.size(); i += from) {
    packets.insert(packets.end(), packetsWithRates.begin() + static_cast<std::ptrdiff_t>(i),
                   packetsWithRates.begin() + static_cast<std::ptrdiff_t>(i + 4));
  }
  return packets;
}

std::vector<Span> chooseInterpolations(const IntervalSamples& samples, const OwnAttitude& own,
                                       bool ownBetweenSamples, const OwnReach& reach, const OwnExtent& extent) {
  std::vector<Span> around;
  if (samples.count < 2) return around;
  const Run run{own, reach, extent, ownBetweenSamples};
  SpanSearch aroundTheGaps{run, Cutting::AroundTheGaps, around};
  appendSpans(samples, 0, 1, aroundTheGaps);
  if (ownBetweenSamples && around.size() > 1) {
    // Where the run's own attitude is known between the samples, the cutting
    // whose reads lie nearer it.
    std::vector<Span> at;
    SpanSearch atTheGaps{run, Cutting::AtTheGaps, at};
    appendSpans(samples, 0, 1, atTheGaps);
    if (largestDeviationDeg(samples, at, own) < largestDeviationDeg(samples, around, own)) around = std::move(at);
  }
  if (carriesRates(samples)) keepRatesOnTheTurn(samples, around);
  return around;
}

}  // namespace ckinterpolation

}  // namespace sims
