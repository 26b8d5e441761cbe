#include "attitude/config/PolynomialUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sims {

namespace {

// A coefficient is read from a row whose entry in its column exceeds this.
constexpr double kExtractionThreshold = 1e-6;

// Room, on the stack for the small fits of the profiles (up to 8 x 8), else
// on the heap: the fits run at every new window of every sampled profile.
template <class T>
class SmallArray {
public:
  explicit SmallArray(size_t size, T value = T()) : size_(size) {
    if (size > kLocal) heap_.resize(size);
    data_ = size > kLocal ? heap_.data() : local_;
    std::fill(data_, data_ + size, value);
  }
  SmallArray(const SmallArray&) = delete;
  SmallArray& operator=(const SmallArray&) = delete;
  T& operator[](size_t i) { return data_[i]; }
  size_t size() const { return size_; }

private:
  static constexpr size_t kLocal = 64;
  size_t size_;
  T local_[kLocal];
  std::vector<T> heap_;
  T* data_;
};

// A row-major matrix over a SmallArray.
class Matrix {
public:
  Matrix(size_t rows, size_t columns) : rows_(rows), columns_(columns), cells_(rows * columns, 0.0) {}
  double* operator[](size_t r) { return &cells_[r * columns_]; }
  size_t rows() const { return rows_; }
  size_t columns() const { return columns_; }

private:
  size_t rows_;
  size_t columns_;
  SmallArray<double> cells_;
};

using Vector = SmallArray<double>;

// Divides every row, with its right-hand side, by the row's norm; a row of
// negligible norm becomes zero.
void equilibrate(Matrix& a, Vector& b) {
  const size_t columns = a.columns();
  for (size_t r = 0; r < a.rows(); ++r) {
    double* row = a[r];
    double norm = 0.0;
    for (size_t c = 0; c < columns; ++c) norm += row[c] * row[c];
    norm = std::sqrt(norm);
    if (norm < PolynomialUtils::EPSILON) {
      std::fill(row, row + columns, 0.0);
      b[r] = 0.0;
    } else {
      for (size_t c = 0; c < columns; ++c) row[c] /= norm;
      b[r] /= norm;
    }
  }
}

// Gauss-Jordan elimination with partial pivoting among the unused rows.
void eliminate(Matrix& a, Vector& b) {
  const size_t size = a.rows();
  SmallArray<char> pivotUsed(size, 0);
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
    pivotUsed[pivot] = 1;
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
  Matrix powers(samples, size);
  Vector eta(samples);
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

  Matrix a(size, size);
  Vector b(size);
  for (size_t r = 0; r < size; ++r) {
    if (samples == size) {
      for (size_t c = 0; c < size; ++c) a[r][c] = powers[r][c];
      b[r] = eta[r];
      continue;
    }
    for (size_t c = 0; c < size; ++c) {
      for (size_t i = 0; i < samples; ++i) a[r][c] += powers[i][r] * powers[i][c];
    }
    for (size_t i = 0; i < samples; ++i) b[r] += powers[i][r] * eta[i];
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
