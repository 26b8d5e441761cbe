#include "attitude/config/PolynomialUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sims {

namespace {

// A coefficient is read from a row whose entry in its column exceeds this.
constexpr double kExtractionThreshold = 1e-6;

using Matrix = std::vector<std::vector<double>>;

// Divides every row, with its right-hand side, by the row's norm; a row of
// negligible norm becomes zero.
void equilibrate(Matrix& a, std::vector<double>& b) {
  for (size_t r = 0; r < a.size(); ++r) {
    double norm = 0.0;
    for (double element : a[r]) norm += element * element;
    norm = std::sqrt(norm);
    if (norm < PolynomialUtils::EPSILON) {
      std::fill(a[r].begin(), a[r].end(), 0.0);
      b[r] = 0.0;
    } else {
      for (double& element : a[r]) element /= norm;
      b[r] /= norm;
    }
  }
}

// Gauss-Jordan elimination with partial pivoting among the unused rows.
void eliminate(Matrix& a, std::vector<double>& b) {
  const size_t size = a.size();
  std::vector<bool> pivotUsed(size, false);
  for (size_t k = 0; k < size; ++k) {
    size_t pivot = size;
    double largest = PolynomialUtils::EPSILON;
    for (size_t r = 0; r < size; ++r) {
      if (!pivotUsed[r] && std::fabs(a[r][k]) > largest) {
        largest = std::fabs(a[r][k]);
        pivot = r;
      }
    }
    if (pivot == size) {
      for (size_t r = 0; r < size; ++r) a[r][k] = 0.0;
      continue;
    }
    pivotUsed[pivot] = true;
    for (size_t r = 0; r < size; ++r) {
      if (r == pivot) continue;
      const double factor = a[r][k] / a[pivot][k];
      for (size_t j = k + 1; j < size; ++j) a[r][j] -= factor * a[pivot][j];
      b[r] -= factor * b[pivot];
      a[r][k] = 0.0;
    }
    const double pivotValue = a[pivot][k];
    for (size_t j = k + 1; j < size; ++j) a[pivot][j] /= pivotValue;
    b[pivot] /= pivotValue;
    a[pivot][k] = 1.0;
    equilibrate(a, b);
  }
}

}  // namespace

void PolynomialUtils::computeCoefficients(int n, const double* times, const double* values, int m,
                                          double* coefficients, double& t0, double& dt, double& y0, double& dy) {
  t0 = times[0];
  dt = times[n - 1] - times[0];
  y0 = *std::min_element(values, values + n);
  dy = *std::max_element(values, values + n) - y0;

  const size_t samples = static_cast<size_t>(n);
  const size_t size = static_cast<size_t>(m);
  Matrix powers(samples, std::vector<double>(size));
  std::vector<double> eta(samples);
  for (size_t i = 0; i < samples; ++i) {
    // A single sample has no time span; its power row is (1).
    const double tau = dt != 0.0 ? (times[i] - t0) / dt : 0.0;
    double power = 1.0;
    for (size_t j = 0; j < size; ++j) {
      powers[i][j] = power;
      power *= tau;
    }
    eta[i] = dy != 0.0 ? (values[i] - y0) / dy : 0.0;
  }

  Matrix a(size, std::vector<double>(size, 0.0));
  std::vector<double> b(size, 0.0);
  if (samples == size) {
    a = powers;
    b = eta;
  } else {
    for (size_t r = 0; r < size; ++r) {
      for (size_t c = 0; c < size; ++c) {
        for (size_t i = 0; i < samples; ++i) a[r][c] += powers[i][r] * powers[i][c];
      }
      for (size_t i = 0; i < samples; ++i) b[r] += powers[i][r] * eta[i];
    }
  }
  equilibrate(a, b);
  eliminate(a, b);

  for (size_t k = 0; k < size; ++k) {
    coefficients[k] = 0.0;
    for (size_t r = 0; r < size; ++r) {
      if (std::fabs(a[r][k]) > kExtractionThreshold) coefficients[k] = b[r];
    }
  }
}

namespace {

// The derivative of the given order of sum c[j] tau^j with respect to tau:
// sum over j >= order of j! / (j - order)! c[j] tau^(j - order); 0 when m <= order.
double derivativeSum(double tau, int m, const double* coefficients, int order) {
  double sum = 0.0;
  double power = 1.0;
  for (int j = order; j < m; ++j) {
    double factor = 1.0;
    for (int k = 0; k < order; ++k) factor *= j - k;
    sum += factor * coefficients[j] * power;
    power *= tau;
  }
  return sum;
}

}  // namespace

double PolynomialUtils::computeValue(double t, double t0, double dt, double y0, double dy, int m,
                                     const double* coefficients) {
  if (m <= 0) return y0;
  return y0 + dy * derivativeSum((t - t0) / dt, m, coefficients, 0);
}

double PolynomialUtils::compute1stDerivative(double t, double t0, double dt, double dy, int m,
                                             const double* coefficients) {
  if (m < 2) return 0.0;
  return dy * derivativeSum((t - t0) / dt, m, coefficients, 1) / dt;
}

double PolynomialUtils::compute2ndDerivative(double t, double t0, double dt, double dy, int m,
                                             const double* coefficients) {
  if (m < 3) return 0.0;
  return dy * derivativeSum((t - t0) / dt, m, coefficients, 2) / (dt * dt);
}

void PolynomialUtils::compute3rdOrderCoefficients(double p0, double d0, double p1, double d1, double* coefficients) {
  coefficients[0] = p0;
  coefficients[1] = d0;
  coefficients[2] = 3.0 * p1 - 3.0 * p0 - 2.0 * d0 - d1;
  coefficients[3] = 2.0 * p0 + d0 - 2.0 * p1 + d1;
}

}  // namespace sims
