#pragma once
// Common part of the three-segment fits: the inner breaks t1 and t2, the
// segment of a time and the solution of the boundary conditions. Each row
// holds a polynomial of degree endDegree on [ti, t1), a line on [t1, t2] and a
// polynomial of degree endDegree on (t2, tf]; a fit supplies that degree, its
// conditions and its order check.

#include "fdmath/BoundaryFit.h"

class ThreeSegmentBoundaryFit : public BoundaryFit {
public:
  std::vector<double> getBlockBorders() const override;
  void setT1(double t1) override;
  void setT2(double t2) override;

  double t1;
  double t2;

protected:
  ThreeSegmentBoundaryFit(double ti, double t1, double t2, double tf, const Matrix& coeff, std::size_t endDegree);

  // The evaluations at t under the caller's chaining.
  Vector valuesAt(const std::string& sCaller, double t) const;
  Vectord statedAt(const std::string& sCaller, double t) const;
  Vector3dd stateddAt(const std::string& sCaller, double t) const;

  // Fills every component's row with the solution of the conditions in
  // normalised time: conditions(tau1, tau2) is the matrix at the normalised
  // breaks, rightHandSide(i, T) component i's boundary values for T = tf - ti.
  template <class RightHandSide>
  void solveRows(Matrix (*conditions)(double, double), RightHandSide rightHandSide) {
    if (dimension == 0) return;
    const double T = tf - ti;
    Matrix A = conditions((t1 - ti) / T, (t2 - ti) / T);
    A.inv();
    for (std::size_t i = 0; i < dimension; ++i) {
      coeff.setRow(i, A * rightHandSide(i, T));
    }
  }

private:
  Segment segmentAt(const std::string& sCaller, double t) const;

  Segment segments[3];
};
