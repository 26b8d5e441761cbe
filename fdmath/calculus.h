#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

// Free scalar functions of the maths library.
namespace math {

// Arc sine, arc cosine and square root that clamp their argument into the
// domain instead of failing (a NaN argument counts as 1 for asin/acos and as
// 0 for sqrt).
double asin(double x);
double acos(double x);
double sqrt(double x);

// n! in 64-bit arithmetic (exact up to n = 20).
std::uint64_t factorial(std::size_t n);

// The angle reduced by whole turns into [0, 2 pi) (positive) or [-pi, pi].
double wrapAngle(double x, bool positive);

// Real roots of a x^2 + b x + c = 0.
std::vector<double> quadraticSolve(double a, double b, double c);
// Roots of A0 + A1 X + A2 X^2 + A3 X^3 = 0, the most nearly real one first.
std::vector<std::complex<double>> solve3rdDegreePolynomial(double A0, double A1, double A2, double A3);
// Roots of A0 + A1 X + ... + A4 X^4 = 0, of the degree actually present.
std::vector<std::complex<double>> solve4thDegreePolynomial(double A0, double A1, double A2, double A3, double A4);

}  // namespace math
