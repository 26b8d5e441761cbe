#pragma once

#include <cmath>

namespace fdslew {

// A value with its first three time derivatives, so that the exact time
// derivatives of the fitter's formulas follow from the product and quotient
// rules instead of expanded hand-written expressions. Entries past the order
// of the inputs carry no meaning; callers zero them on output.
struct SlewJet {
  double d[4] = {0.0, 0.0, 0.0, 0.0};

  static SlewJet constant(double value) {
    SlewJet jet;
    jet.d[0] = value;
    return jet;
  }

  // Component `index` of the value and of its derivatives up to `order`
  // (0 to 3); null arrays and derivatives past `order` read zero.
  static SlewJet fromArrays(int order, int index, const double* value, const double* first, const double* second,
                            const double* third) {
    const double* arrays[4] = {value, first, second, third};
    SlewJet jet;
    for (int k = 0; k <= order && k < 4; ++k) {
      jet.d[k] = arrays[k] != nullptr ? arrays[k][index] : 0.0;
    }
    return jet;
  }

  // The time derivative, one order shorter.
  SlewJet derivative() const {
    SlewJet jet;
    jet.d[0] = d[1];
    jet.d[1] = d[2];
    jet.d[2] = d[3];
    return jet;
  }
};

inline SlewJet operator+(const SlewJet& a, const SlewJet& b) {
  SlewJet c;
  for (int k = 0; k < 4; ++k) c.d[k] = a.d[k] + b.d[k];
  return c;
}

inline SlewJet operator-(const SlewJet& a, const SlewJet& b) {
  SlewJet c;
  for (int k = 0; k < 4; ++k) c.d[k] = a.d[k] - b.d[k];
  return c;
}

inline SlewJet operator*(double k, const SlewJet& a) {
  SlewJet c;
  for (int i = 0; i < 4; ++i) c.d[i] = k * a.d[i];
  return c;
}

// Leibniz rule.
inline SlewJet operator*(const SlewJet& a, const SlewJet& b) {
  SlewJet c;
  c.d[0] = a.d[0] * b.d[0];
  c.d[1] = a.d[1] * b.d[0] + a.d[0] * b.d[1];
  c.d[2] = a.d[2] * b.d[0] + 2.0 * a.d[1] * b.d[1] + a.d[0] * b.d[2];
  c.d[3] = a.d[3] * b.d[0] + 3.0 * a.d[2] * b.d[1] + 3.0 * a.d[1] * b.d[2] + a.d[0] * b.d[3];
  return c;
}

// a / b from a = b c.
inline SlewJet operator/(const SlewJet& a, const SlewJet& b) {
  SlewJet c;
  c.d[0] = a.d[0] / b.d[0];
  c.d[1] = (a.d[1] - c.d[0] * b.d[1]) / b.d[0];
  c.d[2] = (a.d[2] - 2.0 * c.d[1] * b.d[1] - c.d[0] * b.d[2]) / b.d[0];
  c.d[3] = (a.d[3] - 3.0 * c.d[2] * b.d[1] - 3.0 * c.d[1] * b.d[2] - c.d[0] * b.d[3]) / b.d[0];
  return c;
}

// Square root from v = s s; the value must be positive.
inline SlewJet sqrt(const SlewJet& v) {
  SlewJet s;
  s.d[0] = std::sqrt(v.d[0]);
  const double twice = 2.0 * s.d[0];
  s.d[1] = v.d[1] / twice;
  s.d[2] = (v.d[2] - 2.0 * s.d[1] * s.d[1]) / twice;
  s.d[3] = (v.d[3] - 6.0 * s.d[1] * s.d[2]) / twice;
  return s;
}

// f(a) for a trigonometric f given as f(a0) and f'(a0) with f'' = -f, the
// angle given with its first two derivatives.
inline SlewJet trigonometric(double f, double fPrime, const SlewJet& a) {
  SlewJet jet;
  jet.d[0] = f;
  jet.d[1] = fPrime * a.d[1];
  jet.d[2] = -f * a.d[1] * a.d[1] + fPrime * a.d[2];
  return jet;
}

inline SlewJet cos(const SlewJet& a) { return trigonometric(std::cos(a.d[0]), -std::sin(a.d[0]), a); }

inline SlewJet sin(const SlewJet& a) { return trigonometric(std::sin(a.d[0]), std::cos(a.d[0]), a); }

}  // namespace fdslew
