#pragma once
// Base of the boundary-value profile fits: n components over [ti, tf], each a
// polynomial (per segment) in the normalised time tau = (t - ti) / (tf - ti).
// Users may move a built fit onto another interval by writing ti and tf.

#include "fdmath/CallerChain.h"
#include "fdmath/Matrix.h"
#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BoundaryFit {
public:
  BoundaryFit(double ti, double tf, const Matrix& coeff);
  virtual ~BoundaryFit();

  virtual Vector operator()(double t) const = 0;
  virtual Vectord getStated(double t) const = 0;
  virtual Vector3dd getStatedd(double t) const = 0;
  virtual std::vector<double> getBlockBorders() const = 0;
  // Inner break times; a fit of one segment has none.
  virtual void setT1(double t1);
  virtual void setT2(double t2);

  std::uint32_t dimension;
  double ti;
  double tf;

protected:
  // One polynomial of every component: its coefficients are the columns
  // firstColumn .. firstColumn + degree of the component's row.
  struct Segment {
    std::size_t firstColumn;
    std::size_t degree;
  };

  // The evaluations of a fit, under the caller's chaining: choose(sCaller, t)
  // picks the segment of t or raises outsideInterval.
  template <class Chooser>
  Vector chainedValues(const std::string& sCaller, double t, Chooser choose) const {
    return withCallerChain(sCaller, [&] { return valuesOn(choose(sCaller, t), t); });
  }
  template <class Chooser>
  Vectord chainedStated(const std::string& sCaller, double t, Chooser choose) const {
    return withCallerChain(sCaller, [&] { return statedOn(choose(sCaller, t), t); });
  }
  template <class Chooser>
  Vector3dd chainedStatedd(const std::string& sCaller, double t, Chooser choose) const {
    return withCallerChain(sCaller, [&] { return stateddOn(choose(sCaller, t), t); });
  }

  // The one segment of a one-segment fit, when ti <= t <= tf (a NaN t passes).
  Segment wholeInterval(const std::string& sCaller, double t, std::size_t degree) const;

  // The segment of a three-segment fit: the first on [ti, t1), the second on
  // [t1, t2], the third on (t2, tf]; any other t (NaN too) is refused.
  Segment segmentOfThree(const std::string& sCaller, double t, double t1, double t2,
                         const Segment (&segments)[3]) const;

  // Values and time derivatives of every component on a segment at t.
  Vector valuesOn(const Segment& segment, double t) const;
  Vectord statedOn(const Segment& segment, double t) const;
  Vector3dd stateddOn(const Segment& segment, double t) const;

  // Checks shared by the constructors; each raises under the given caller.
  static void checkColumns(const std::string& sCaller, const Matrix& coeff, std::size_t expected);
  static void checkInterval(const std::string& sCaller, double ti, double tf);
  static void checkSameSize(const std::string& sCaller, std::size_t initial, std::size_t final);
  [[noreturn]] static void refuseOrder(const std::string& sCaller, double ti, double t1, double t2, double tf);
  [[noreturn]] static void outsideInterval(const std::string& sCaller);

  Matrix coeff;

private:
  void evaluate(const Segment& segment, double t, Vector* values, Vector* first, Vector* second) const;
};
