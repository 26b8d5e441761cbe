#include <cmath>
#include <utility>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/calculus.h"

namespace math {

namespace {

using Complex = std::complex<double>;

const double kLeadingZero = 1e-16;
const double kIntermediateZero = 1e-15;
const double kOneThird = 0.3333333333333333;
const Complex kOmega(-0.5, 0.8660254037844386);

// Principal power: the real power for a positive real z, otherwise through
// the principal logarithm (0 for z = 0).
Complex principalPower(const Complex& z, double y) {
  if (z.imag() == 0.0 && z.real() > 0.0) {
    return Complex(std::pow(z.real(), y), 0.0);
  }
  const double magnitude = std::exp(y * std::log(std::abs(z)));
  const double phase = y * std::arg(z);
  return Complex(magnitude * std::cos(phase), magnitude * std::sin(phase));
}

Complex principalSqrt(double x) { return std::sqrt(Complex(x, 0.0)); }

// The depressed quartic x^4 + alpha x^2 + gamma = 0 (no linear term), as a
// quadratic in x^2.
std::vector<Complex> biquadraticRoots(double alpha, double gamma, double shift) {
  const Complex root = principalSqrt(alpha * alpha - 4.0 * gamma);
  const Complex zPlus = (-alpha + root) / 2.0;
  const Complex zMinus = (-alpha - root) / 2.0;
  // Adding +0 clears a negative zero imaginary part, so that a negative real
  // z gives +i first whatever sign the subtraction left on its zero.
  const Complex xPlus = std::sqrt(Complex(zPlus.real(), zPlus.imag() + 0.0));
  const Complex xMinus = std::sqrt(Complex(zMinus.real(), zMinus.imag() + 0.0));
  return {xPlus - shift, -xPlus - shift, xMinus - shift, -xMinus - shift};
}

std::vector<Complex> ferrariRoots(double A0, double A1, double A2, double A3, double A4, const char* sCaller) {
  const double alpha = -3.0 * A3 * A3 / (8.0 * A4 * A4) + A2 / A4;
  const double beta = std::pow(A3, 3) / (8.0 * std::pow(A4, 3)) - A2 * A3 / (2.0 * A4 * A4) + A1 / A4;
  const double gamma = -3.0 * std::pow(A3, 4) / (256.0 * std::pow(A4, 4)) + A2 * A3 * A3 / (16.0 * std::pow(A4, 3)) -
                       A1 * A3 / (4.0 * A4 * A4) + A0 / A4;
  const double shift = (A3 * 0.25) / A4;

  const double P = -alpha * alpha / 12.0 - gamma;
  const double Q = alpha * gamma / 3.0 - std::pow(alpha, 3) / 108.0 - beta * beta / 8.0;
  const Complex R = -Q / 2.0 + principalSqrt(Q * Q / 4.0 + P * P * P / 27.0);
  const Complex U = (R.imag() == 0.0 && R.real() > 0.0) ? Complex(std::pow(R.real(), kOneThird), 0.0)
                                                        : principalPower(R, kOneThird);

  // The quantities below all scale as x^2; a vanishing U or W is judged
  // against that scale, never divided by.
  const double scale = std::fabs(alpha) + std::sqrt(std::fabs(gamma)) + std::pow(std::fabs(beta), 2.0 / 3.0);
  const double negligible = 1e-12 * scale;
  const Complex T = (std::abs(U) <= negligible) ? Complex(2.0 * (alpha / 6.0 - std::cbrt(Q)), 0.0)
                                                : 2.0 * (alpha / 6.0 + U - (P / 3.0) / U);
  const Complex W = std::sqrt(T - alpha);
  if (std::norm(W) <= negligible) {
    if (std::fabs(beta) <= negligible * std::sqrt(scale)) {
      return biquadraticRoots(alpha, gamma, shift);
    }
    throw ExceptionDivisionByZero(sCaller, "W", 0.0, std::abs(W), "no root can be formed without dividing by W");
  }
  const Complex M = -T - alpha;
  const Complex sPlus = std::sqrt(M + 2.0 * beta / W);
  const Complex sMinus = std::sqrt(M - 2.0 * beta / W);
  return {(-W + sPlus) / 2.0 - shift, (-W - sPlus) / 2.0 - shift, (W + sMinus) / 2.0 - shift,
          (W - sMinus) / 2.0 - shift};
}

}  // namespace

std::vector<double> quadraticSolve(double a, double b, double c) {
  static const char* const sCaller = "std::vector<double> math::quadraticSolve( double a, double b, double c )";
  return withCallerChain(sCaller, [&] {
    if (std::fabs(a) < kLeadingZero) {
      if (std::fabs(b) < kLeadingZero) {
        throw ExceptionDivisionByZero(sCaller, "a and b", a, b,
                                      "You are trying to solve 0*X^2 + 0*X + c = 0. Reconsider your inputs.");
      }
      return std::vector<double>{-c / b};
    }
    const double D = b * b + (-4.0 * a) * c;
    if (D < 0.0) {
      throw ExceptionInvalidValue<double>(sCaller, "Discriminant should be superior to", 0.0, D,
                                          "No solution can be found");
    }
    const double s = math::sqrt(D);
    return std::vector<double>{(s - b) / (2.0 * a), (-b - s) / (2.0 * a)};
  });
}

std::vector<std::complex<double>> solve3rdDegreePolynomial(double A0, double A1, double A2, double A3) {
  static const char* const sCaller =
      "std::vector<std::complex<double> > math::solve3rdDegreePolynomial( double A0, double A1, double A2, double A3 )";
  return withCallerChain(sCaller, [&] {
    if (std::fabs(A3) < kLeadingZero) {
      throw ExceptionDivisionByZero(
          sCaller, "a and b", A2, A3,
          "You are trying to solve 0*Z^3 + A2*Z^2 + A1*Z + A0 = 0. as cubic polynomial. Reconsider your inputs.");
    }
    const double a = A2 / A3;
    const double b = A1 / A3;
    const double c = A0 / A3;
    const long double la = a;
    const long double lb = b;
    const long double lc = c;
    const long double lQ = ((3.0L * lb - la * la) / 3.0L) / 3.0L;
    const long double lR = ((la * (9.0L * lb - 2.0L * la * la) - 27.0L * lc) / 27.0L) * 0.5L;
    const double Q = static_cast<double>(lQ);
    const double R = static_cast<double>(lR);
    const double D = static_cast<double>(lQ * lQ * lQ + lR * lR);

    Complex z;
    if (std::fabs(Q) < kIntermediateZero) {
      z = (std::fabs(R) > kIntermediateZero) ? Complex(2.0 * R, 0.0) : Complex(0.0, 0.0);
    } else {
      const Complex w = principalPower(Complex(D, 0.0), 0.5);
      z = (std::norm(R + w) > std::norm(R - w)) ? R + w : R - w;
    }
    if (std::sqrt(std::fmax(0.0, std::norm(z))) <= kIntermediateZero) {
      const double triple = static_cast<double>(-la / 3.0L);
      return std::vector<Complex>(3, Complex(triple, 0.0));
    }
    std::vector<Complex> roots(3);
    Complex S = principalPower(z, kOneThird);
    for (Complex& root : roots) {
      root = S - Q / S;
      root -= a / 3.0;
      S *= kOmega;
    }
    if (std::fabs(roots[0].imag()) > std::fabs(roots[1].imag())) {
      std::swap(roots[0], roots[1]);
    }
    if (std::fabs(roots[0].imag()) > std::fabs(roots[2].imag())) {
      std::swap(roots[0], roots[2]);
    }
    return roots;
  });
}

std::vector<std::complex<double>> solve4thDegreePolynomial(double A0, double A1, double A2, double A3, double A4) {
  static const char* const sCaller =
      "std::vector<std::complex<double> > math::solve4thDegreePolynomial( double A0, double A1, double A2, double A3, "
      "double A4 )";
  return withCallerChain(sCaller, [&] {
    if (std::fabs(A4) >= kLeadingZero) {
      return ferrariRoots(A0, A1, A2, A3, A4, sCaller);
    }
    if (std::fabs(A3) >= kLeadingZero) {
      return solve3rdDegreePolynomial(A0, A1, A2, A3);
    }
    if (std::fabs(A2) >= kLeadingZero) {
      const double p = (A1 / A2) * 0.5;
      const double q = A0 / A2;
      const Complex s = principalSqrt(p * p - q);
      return std::vector<Complex>{s - p, -p - s};
    }
    if (std::fabs(A1) >= kLeadingZero) {
      return std::vector<Complex>{Complex(-A0 / A1, 0.0)};
    }
    throw ExceptionString(sCaller, "All polynomial coefficients are null (except maybe the constant): no X to solve",
                          "");
  });
}

}  // namespace math
