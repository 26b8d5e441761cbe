#pragma once

#include <cmath>

namespace fdslew {

// A value with its first N - 1 time derivatives, so that the exact time
// derivatives of the fitter's formulas follow from the product and quotient
// rules instead of expanded hand-written expressions. Each term depends only
// on the terms of the same or lower order, so a shorter jet gives exactly the
// leading terms of a longer one: the slew evaluation, which needs no third
// derivative, carries three terms. Entries past the order of the inputs carry
// no meaning; callers zero them on output.
template <int N>
struct Jet {
  static_assert(N == 3 || N == 4, "jets carry the value and two or three derivatives");
  double d[N] = {};

  static Jet constant(double value) {
    Jet jet;
    jet.d[0] = value;
    return jet;
  }

  // Component `index` of the value and of its derivatives up to `order`
  // (0 to N - 1); null arrays and derivatives past `order` read zero.
  static Jet fromArrays(int order, int index, const double* value, const double* first, const double* second,
                        const double* third) {
    const double* arrays[4] = {value, first, second, third};
    Jet jet;
    for (int k = 0; k <= order && k < N; ++k) {
      jet.d[k] = arrays[k] != nullptr ? arrays[k][index] : 0.0;
    }
    return jet;
  }

  // The time derivative, one order shorter.
  Jet derivative() const {
    Jet jet;
    for (int k = 0; k + 1 < N; ++k) jet.d[k] = d[k + 1];
    return jet;
  }
};

// Value, rate and acceleration.
using SlewJet3 = Jet<3>;
// Value and three derivatives.
using SlewJet = Jet<4>;

template <int N>
inline Jet<N> operator+(const Jet<N>& a, const Jet<N>& b) {
  Jet<N> c;
  for (int k = 0; k < N; ++k) c.d[k] = a.d[k] + b.d[k];
  return c;
}

template <int N>
inline Jet<N> operator-(const Jet<N>& a, const Jet<N>& b) {
  Jet<N> c;
  for (int k = 0; k < N; ++k) c.d[k] = a.d[k] - b.d[k];
  return c;
}

template <int N>
inline Jet<N> operator*(double k, const Jet<N>& a) {
  Jet<N> c;
  for (int i = 0; i < N; ++i) c.d[i] = k * a.d[i];
  return c;
}

// Leibniz rule.
template <int N>
inline Jet<N> operator*(const Jet<N>& a, const Jet<N>& b) {
  Jet<N> c;
  c.d[0] = a.d[0] * b.d[0];
  c.d[1] = a.d[1] * b.d[0] + a.d[0] * b.d[1];
  c.d[2] = a.d[2] * b.d[0] + 2.0 * a.d[1] * b.d[1] + a.d[0] * b.d[2];
  if constexpr (N > 3) {
    c.d[3] = a.d[3] * b.d[0] + 3.0 * a.d[2] * b.d[1] + 3.0 * a.d[1] * b.d[2] + a.d[0] * b.d[3];
  }
  return c;
}

// a / b from a = b c.
template <int N>
inline Jet<N> operator/(const Jet<N>& a, const Jet<N>& b) {
  Jet<N> c;
  c.d[0] = a.d[0] / b.d[0];
  c.d[1] = (a.d[1] - c.d[0] * b.d[1]) / b.d[0];
  c.d[2] = (a.d[2] - 2.0 * c.d[1] * b.d[1] - c.d[0] * b.d[2]) / b.d[0];
  if constexpr (N > 3) {
    c.d[3] = (a.d[3] - 3.0 * c.d[2] * b.d[1] - 3.0 * c.d[1] * b.d[2] - c.d[0] * b.d[3]) / b.d[0];
  }
  return c;
}

// Square root from v = s s; the value must be positive.
template <int N>
inline Jet<N> sqrt(const Jet<N>& v) {
  Jet<N> s;
  s.d[0] = std::sqrt(v.d[0]);
  const double twice = 2.0 * s.d[0];
  s.d[1] = v.d[1] / twice;
  s.d[2] = (v.d[2] - 2.0 * s.d[1] * s.d[1]) / twice;
  if constexpr (N > 3) {
    s.d[3] = (v.d[3] - 6.0 * s.d[1] * s.d[2]) / twice;
  }
  return s;
}

// f(a) for a trigonometric f given as f(a0) and f'(a0) with f'' = -f, the
// angle given with its first two derivatives.
template <int N>
inline Jet<N> trigonometric(double f, double fPrime, const Jet<N>& a) {
  Jet<N> jet;
  jet.d[0] = f;
  jet.d[1] = fPrime * a.d[1];
  jet.d[2] = -f * a.d[1] * a.d[1] + fPrime * a.d[2];
  return jet;
}

template <int N>
inline Jet<N> cos(const Jet<N>& a) {
  return trigonometric(std::cos(a.d[0]), -std::sin(a.d[0]), a);
}

template <int N>
inline Jet<N> sin(const Jet<N>& a) {
  return trigonometric(std::sin(a.d[0]), std::cos(a.d[0]), a);
}

}  // namespace fdslew
