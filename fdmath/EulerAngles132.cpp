/*
 * Converts between a quaternion with its derivatives and the angles of the 1-3-2 sequence: phi
 * about x, theta about z, psi about y. Towards angles, derivatives() differentiates quadratic
 * forms of the components, and atan2Series and asinSeries turn those into angles and rates.
 * Towards the quaternion, three single-axis rotations are multiplied and differentiated by the
 * product rule. Both directions build their results in locals and assign them last, so an
 * exception leaves the caller's output vectors as they were.
 */
#include "fdmath/EulerAngles132.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* const kAnglesCaller =
    "void EulerAngles132::getEulerAngles( const std::vector<Quaternion> &vq, std::vector<double> &vphi, "
    "std::vector<double> &vtheta, std::vector<double> &vpsi ) const";
const char* const kQuaternionCaller =
    "void EulerAngles132::getQuaternion( const std::vector<double> &vphi, const std::vector<double> &vtheta, const "
    "std::vector<double> &vpsi, std::vector<Quaternion> &vq ) const";

// Row m, column i holds the binomial coefficient of m over i. The table ends at order 3, which is
// why getEulerAngles must refuse five or more entries.
const double kBinomial[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};

// Derivatives of order 0..n-1 of a sum of products of two quaternion
// components, sum_k sign_k * a_k * b_k, by the Leibniz rule.
struct ProductTerm {
  // a and b are component indices for Quaternion::at, named by Component below; factor carries
  // both the sign and the weight.
  int a;
  int b;
  double factor;
};

// Order m of a product a * b is the sum over i of binomial(m, i) * a^(i) * b^(m-i); for m = 2 that
// is a*b'' + 2*a'*b' + a''*b. The result has as many orders as vq.
std::vector<double> derivatives(const std::vector<Quaternion>& vq, std::initializer_list<ProductTerm> terms) {
  std::vector<double> result(vq.size(), 0.0);
  for (std::size_t m = 0; m < vq.size(); ++m) {
    for (const ProductTerm& term : terms) {
      for (std::size_t i = 0; i <= m; ++i) {
        result[m] += term.factor * kBinomial[m][i] * vq[i].at(term.a) * vq[m - i].at(term.b);
      }
    }
  }
  return result;
}

// alpha = atan2(N, D) and its exact derivatives.
std::vector<double> atan2Series(const std::vector<double>& N, const std::vector<double>& D) {
  const std::size_t n = N.size();
  std::vector<double> alpha{std::atan2(N[0], D[0])};
  if (n < 2) return alpha;
  // The rate is P / S, with S = N^2 + D^2 and P = D*N' - N*D'; the higher orders come from the
  // quotient rule. A common constant scale of N and D cancels out.
  const double S = N[0] * N[0] + D[0] * D[0];
  const double P = D[0] * N[1] - N[0] * D[1];
  alpha.push_back(P / S);
  if (n < 3) return alpha;
  // The products N'*D' cancel when P is differentiated, so only second derivatives appear here.
  const double Pd = D[0] * N[2] - N[0] * D[2];
  const double Sd = 2.0 * (N[0] * N[1] + D[0] * D[1]);
  alpha.push_back(Pd / S - P * Sd / (S * S));
  if (n < 4) return alpha;
  const double Pdd = D[1] * N[2] + D[0] * N[3] - N[1] * D[2] - N[0] * D[3];
  const double Sdd = 2.0 * (N[1] * N[1] + N[0] * N[2] + D[1] * D[1] + D[0] * D[2]);
  alpha.push_back(Pdd / S - 2.0 * Pd * Sd / (S * S) - P * Sdd / (S * S) + 2.0 * P * Sd * Sd / (S * S * S));
  return alpha;
}

// theta = asin(u) and its exact derivatives.
std::vector<double> asinSeries(const std::vector<double>& u) {
  const std::size_t n = u.size();
  // Rounding can push u slightly past 1, where asin gives NaN; the clamp prevents that. The angle
  // alone is still returned at +-90 deg, since the singularity test comes after the early return.
  std::vector<double> theta{std::asin(std::clamp(u[0], -1.0, 1.0))};
  if (n < 2) return theta;
  const double g = 1.0 - u[0] * u[0];
  if (!(g > 0.0)) {
    // At theta = +-90 deg phi and psi are not separable and no rate exists.
    throw ExceptionString(kAnglesCaller,
                          "Euler angle derivatives are undefined at the singular attitude of the 1-3-2 sequence "
                          "(theta = +-90 deg)",
                          "");
  }
  // The powers of g in the denominators are 1/2, 3/2 and 5/2, written with sg to avoid further
  // roots. For u = 0.6 and u' = 0.8, g is 0.64, sg is 0.8 and the rate is 1.
  const double sg = std::sqrt(g);
  theta.push_back(u[1] / sg);
  if (n < 3) return theta;
  theta.push_back(u[2] / sg + u[0] * u[1] * u[1] / (g * sg));
  if (n < 4) return theta;
  theta.push_back(u[3] / sg + (3.0 * u[0] * u[1] * u[2] + u[1] * u[1] * u[1]) / (g * sg) +
                  3.0 * u[0] * u[0] * u[1] * u[1] * u[1] / (g * g * sg));
  return theta;
}

// The numbering must agree with the indices that Quaternion::at takes.
enum Component { X = 0, Y = 1, Z = 2, W = 3 };

}  // namespace

EulerAngles132::~EulerAngles132() = default;

void EulerAngles132::getEulerAngles(const std::vector<Quaternion>& vq, std::vector<double>& vphi,
                                    std::vector<double>& vtheta, std::vector<double>& vpsi) const {
  withCallerChain(kAnglesCaller, [&] {
    if (vq.empty()) throw ExceptionString(kAnglesCaller, "Input vector of quaternion and derivatives is empty", "");
    if (vq.size() >= 5) {
      throw ExceptionString(kAnglesCaller, "Computation of derivatives higher than the 3rd are not implemented", "");
    }
    // phi and psi do not depend on the scale of q; theta is made independent
    // of it too, so that a quaternion off unit norm gives its attitude's angles.
    const double norm2 = vq[0].x * vq[0].x + vq[0].y * vq[0].y + vq[0].z * vq[0].z + vq[0].w * vq[0].w;
    if (!(norm2 >= PICO)) throw ExceptionDivisionByZero(kAnglesCaller, "quaternion norm", PICO, std::sqrt(norm2), "");

    // u is the sine of theta, 2 * (z*w - x*y) for a unit quaternion. Each order is divided by the
    // same norm2, so the norm is taken as constant in time.
    std::vector<double> u = derivatives(vq, {{Z, W, 2.0}, {X, Y, -2.0}});
    for (double& value : u) value /= norm2;
    // N and D are the sine and cosine of phi, both scaled by cos(theta). They vanish together at
    // theta = +-90 deg, where asinSeries throws if derivatives were asked for.
    std::vector<double> phi = atan2Series(derivatives(vq, {{X, W, 2.0}, {Y, Z, 2.0}}),
                                          derivatives(vq, {{W, W, 1.0}, {X, X, -1.0}, {Y, Y, 1.0}, {Z, Z, -1.0}}));
    std::vector<double> theta = asinSeries(u);
    std::vector<double> psi = atan2Series(derivatives(vq, {{X, Z, 2.0}, {Y, W, 2.0}}),
                                          derivatives(vq, {{W, W, 1.0}, {X, X, 1.0}, {Y, Y, -1.0}, {Z, Z, -1.0}}));
    vphi = std::move(phi);
    vtheta = std::move(theta);
    vpsi = std::move(psi);
  });
}

void EulerAngles132::getQuaternion(const std::vector<double>& vphi, const std::vector<double>& vtheta,
                                   const std::vector<double>& vpsi, std::vector<Quaternion>& vq) const {
  withCallerChain(kQuaternionCaller, [&] {
    const std::size_t n = vphi.size();
    if (n == 0) throw ExceptionString(kQuaternionCaller, "Input vector of vphi and derivatives is empty", "");
    // One order less than in the other direction: one to three entries are accepted, the angle and
    // up to two derivatives.
    if (n >= 4) throw ExceptionString(kQuaternionCaller, "Computation of derivatives higher than 2 are not implemented", "");
    if (vtheta.size() != n || vpsi.size() != vtheta.size()) {
      throw ExceptionString(kQuaternionCaller,
                            "Inconsistent size of input vectors. vphi size " + std::to_string(vphi.size()) +
                                " vtheta size " + std::to_string(vtheta.size()) + " vpsi size " +
                                std::to_string(vpsi.size()),
                            "");
    }
    const Vector3 xAxis(1, 0, 0), zAxis(0, 0, 1), yAxis(0, 1, 0);
    const Quaternion qPhi(xAxis, vphi[0]);
    const Quaternion qTheta(zAxis, vtheta[0]);
    const Quaternion qPsi(yAxis, vpsi[0]);
    // Quaternion products do not commute, so phi, theta, psi must keep this order, here and in the
    // derivative terms below.
    std::vector<Quaternion> result{(qPhi * qTheta) * qPsi};
    if (n >= 2) {
      // First derivatives are divided by DAY and second ones by its square, so that both orders
      // use the same time scale.
      const Quaternion dPhi = Quaternion::QuaternionDerivative(xAxis, vphi[0], vphi[1] / DAY);
      const Quaternion dTheta = Quaternion::QuaternionDerivative(zAxis, vtheta[0], vtheta[1] / DAY);
      const Quaternion dPsi = Quaternion::QuaternionDerivative(yAxis, vpsi[0], vpsi[1] / DAY);
      // Product rule for three factors: each term differentiates one factor and leaves the other
      // two in place.
      result.push_back(dPhi * qTheta * qPsi + qPhi * dTheta * qPsi + qPhi * qTheta * dPsi);
      if (n == 3) {
        const double day2 = DAY * DAY;
        const Quaternion ddPhi = Quaternion::QuaternionDerivative(xAxis, vphi[0], vphi[1] / DAY, vphi[2] / day2);
        const Quaternion ddTheta =
            Quaternion::QuaternionDerivative(zAxis, vtheta[0], vtheta[1] / DAY, vtheta[2] / day2);
        const Quaternion ddPsi = Quaternion::QuaternionDerivative(yAxis, vpsi[0], vpsi[1] / DAY, vpsi[2] / day2);
        // The second derivative has three terms with one factor differentiated twice, and three
        // mixed pairs that each occur twice, hence the 2.0.
        result.push_back(ddPhi * qTheta * qPsi + qPhi * ddTheta * qPsi + qPhi * qTheta * ddPsi +
                         2.0 * (dPhi * dTheta * qPsi) + 2.0 * (dPhi * qTheta * dPsi) + 2.0 * (qPhi * dTheta * dPsi));
      }
    }
    vq = std::move(result);
  });
}
