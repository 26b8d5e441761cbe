#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "fdmath/Vector.h"

// Dense matrix of doubles held as rows of Vector; element (i, j) is element j
// of row i, indices 0-based. Every row has the length of the first row.
class Matrix {
public:
  Matrix();
  Matrix(std::size_t p, std::size_t q);
  Matrix(std::size_t p, std::size_t q, double x);
  // Row-major fill: row i holds elements i*q to i*q+q-1 of v.
  Matrix(std::size_t p, std::size_t q, const Vector& v);
  // nRows rows of v.size()/nRows elements, row-major.
  Matrix(std::size_t nRows, const Vector& v);
  explicit Matrix(const std::vector<std::vector<double>>& vvA);
  explicit Matrix(const std::vector<Vector>& vvA);
  Matrix(const Matrix& other);
  // One row (flag true) or one column (flag false).
  Matrix(const Vector& v, bool flag);
  Matrix(const Vector& r1, const Vector& r2, bool asRows);
  Matrix(const Vector& r1, const Vector& r2, const Vector& r3, bool asRows);
  Matrix& operator=(const Matrix& other);

  std::size_t nrows() const { return _a.size(); }
  std::size_t ncols() const { return _a.empty() ? 0 : _a[0].size(); }
  // Unchecked row access for the library's own loops.
  Vector& operator[](std::size_t i) { return _a[i]; }
  const Vector& operator[](std::size_t i) const { return _a[i]; }

  const Vector& getRow(std::size_t iRow) const;
  Vector getCol(std::size_t iCol) const;
  void setRow(std::size_t iRow, const Vector& V);
  void setCol(std::size_t iCol, const Vector& V);
  Vector& at(std::size_t i);
  const Vector& at(std::size_t i) const;
  double& at(std::size_t i, std::size_t j);
  const double& at(std::size_t i, std::size_t j) const;

  Matrix getRow(const std::vector<std::size_t>& vRowIndex) const;
  Matrix getCol(const std::vector<std::size_t>& vColIndex) const;
  // The block of rows iMin..iMax and columns jMin..jMax, bounds included.
  Matrix get0(std::size_t iMin, std::size_t iMax, std::size_t jMin, std::size_t jMax) const;
  Matrix get0(const std::vector<bool>& vRowSelect, const std::vector<bool>& vColSelect) const;
  void setRow(const std::vector<bool>& vRowSelect, const Matrix& a);
  void set(const std::vector<bool>& vRowSelect, const std::vector<bool>& vColSelect, const Matrix& a);
  // The first n rows, or the last -n rows when n is negative.
  Matrix take(int n) const;

  std::vector<std::vector<double>> getStdVector2() const;
  Vector flatten() const;
  Matrix& transpose();

  // Arithmetic and shaping.
  Matrix& operator+=(const Matrix& matrix);
  Matrix& operator-=(const Matrix& matrix);
  Matrix& operator*=(double k);
  Matrix& operator/=(double k);
  Matrix& abs();
  // Unit Euclidean norm along rows (iDim 0) or columns (iDim 1).
  Matrix& normalise(std::size_t iDim);
  void resize(std::size_t p, std::size_t q, double x);
  void appendRow(const Vector& vRow);
  void appendCol(const Vector& vCol);
  bool operator==(const Matrix& other) const;
  bool operator!=(const Matrix& other) const;
  double max() const;
  double min() const;
  Vector maxLine() const;
  Vector minLine() const;
  // Sums of each row (iDim 0) or each column (iDim 1).
  Vector Total(std::size_t iDim) const;
  // Whether each row (iDim 0) or column (iDim 1) holds a non-zero element.
  std::vector<bool> any(std::size_t iDim) const;

  // Inverse, determinant, rank and pseudoinverse.
  Matrix& inv();
  double det() const;
  std::size_t rank() const;
  Matrix& pseudoinv();

private:
  void checkRowMask(const std::vector<bool>& vRowSelect, const char* sCaller) const;
  void checkColMask(const std::vector<bool>& vColSelect, const char* sCaller) const;
  void checkColumnIndex(std::size_t iCol, const char* sCaller) const;
  void checkNotEmpty(const char* sCaller) const;
  const Vector& row(std::size_t i, const char* sCaller) const;
  const double& element(std::size_t i, std::size_t j, const char* columnName, const char* sCaller) const;
  Matrix alongDim(std::size_t iDim, const char* note, const char* sCaller) const;

  std::vector<Vector> _a;
};

// A row handed out by at(i) can be resized by its holder; operations that
// reach element j of every row refuse such a matrix with an ExceptionString
// instead of reading past a row's end.
void requireRectangular(const Matrix& a, const char* sCaller);

Matrix transpose(const Matrix& a);
std::ostream& operator<<(std::ostream& outstr, const Matrix& a);

Matrix operator+(const Matrix& a1, const Matrix& a2);
Matrix operator-(const Matrix& a1, const Matrix& a2);
Matrix operator*(double k, const Matrix& a);
Matrix operator*(const Matrix& a, double k);
Matrix operator/(const Matrix& a, double k);
Matrix operator*(const Matrix& a1, const Matrix& a2);
Vector operator*(const Matrix& a, const Vector& v);
Matrix outer(const Vector& v1, const Vector& v2);
Matrix diag(const Vector& v);
Vector diag(const Matrix& a);
Matrix abs(const Matrix& a);
double max(const Matrix& a);
Matrix normalise(const Matrix& a, std::size_t iDim);

Matrix inv(const Matrix& a);
Matrix pseudoinv(const Matrix& a);
// Orthonormal basis (as columns) of the null space of the non-null part of a.
Matrix nullspace(const Matrix& a);
