#pragma once

namespace sims {

// Polynomial fits in normalised time: f(t) = y0 + dy * sum c[j] tau^j with
// tau = (t - t0) / dt. The first and last sample times map to tau 0 and 1 and
// the sample values to [0, 1], which keeps the small systems well conditioned.
class PolynomialUtils {
public:
  static constexpr double EPSILON = 1e-12;
  static constexpr double WEIGHT_FACTOR = 0.0;

  // Fits m coefficients to n samples (n >= m >= 1): interpolation when n == m,
  // least squares otherwise.
  static void computeCoefficients(int n, const double* times, const double* values, int m, double* coefficients,
                                  double& t0, double& dt, double& y0, double& dy);
  static double computeValue(double t, double t0, double dt, double y0, double dy, int m, const double* coefficients);
  static double compute1stDerivative(double t, double t0, double dt, double dy, int m, const double* coefficients);
  static double compute2ndDerivative(double t, double t0, double dt, double dy, int m, const double* coefficients);
  // The cubic on [0, 1] with the given end values and end slopes.
  static void compute3rdOrderCoefficients(double p0, double d0, double p1, double d1, double* coefficients);
};

}  // namespace sims
