#pragma once

namespace sims {

// Vector, matrix and quaternion operations of the attitude module on plain
// arrays. Vectors have 3 doubles; quaternions 4, scalar last (x, y, z, w);
// matrices are 3 x 3, row by row. Angles are degrees unless the name ends in
// "Rad". A frame matrix holds the frame's axes as its columns. Outputs may
// share storage with inputs only for element-by-element operations.
class MathUtils {
public:
  enum AngleRange_e { RANGE_180 = 0, RANGE_360 = 1 };
  enum Axis { X = 0, Y = 1, Z = 2 };

  static constexpr double DEG_TO_RAD = 0.017453292519943295;
  static constexpr double RAD_TO_DEG = 57.29577951308232;

  static void nullVect(double* v);
  static void nullQuat(double* q);
  static void nullMatrix(double m[3][3]);
  static void identityMatrix(double m[3][3]);
  static void identityQuat(double* q);
  static void copyVect(const double* source, double* destination);
  static void copyVect4(const double* source, double* destination);
  static void copyQuaternion(const double* source, double* destination);
  static void copyMatrix(const double source[3][3], double destination[3][3]);
  static void conjugateQ(const double* q, double* out);

  static double dotProduct(const double* a, const double* b);
  static double dotProduct4(const double* q, const double* p);
  // The Euclidean length, also for components whose squares overflow or
  // vanish; infinite only where the length itself exceeds the largest double.
  static double normVector(const double* a);
  static double normQuaternion(const double* q);
  static void crossProduct(const double* a, const double* b, double* out);
  // out = b - a (second minus first).
  static void vecDiff(const double* a, const double* b, double* out);
  static void addVectors(const double* a, const double* b, double* out);
  static void scaleVector(const double* a, double factor, double* out);
  // Unit vector of a (zeros for a vector without a finite, non-zero norm);
  // returns the norm.
  static double directionVector(const double* a, double* out);
  // Unit vector from `from` to `to`; returns the distance.
  static double directionVector(const double* from, const double* to, double* out);
  // In place; returns the former norm.
  static double normaliseVector(double* a);
  // a - (a.n) n, n taken as a unit vector.
  static void projVecToPlane(const double* a, const double* n, double* out);

  // 0 to 180 degrees; a zero vector counts as perpendicular.
  static double computeAngle(const double* a, const double* b);
  // Signed angle from a to b about the reference; normalises a and b in place.
  static double relAngle(double* a, double* b, const double* reference);
  static double normaliseAngle(double angle, AngleRange_e range);

  // Clamps each element to [-1, 1].
  static void normaliseMatrix(double m[3][3]);
  // Unit quaternion with a non-negative scalar; identity for a zero quaternion.
  static void normaliseQuaternion(double* q);
  // Flips p onto q's hemisphere.
  static void smoothQuat(const double* q, double* p);

  static void multiplyMV(const double m[3][3], const double* v, double* out);
  static void multiplyMTV(const double m[3][3], const double* v, double* out);
  static void multiplyMM(const double m[3][3], const double n[3][3], double out[3][3]);
  static void multiplyMTM(const double m[3][3], const double n[3][3], double out[3][3]);
  static void multiplyMMT(const double m[3][3], const double n[3][3], double out[3][3]);
  static void multiplyMTMT(const double m[3][3], const double n[3][3], double out[3][3]);
  // Outer product a b^T.
  static void multiplyVVM(const double* a, const double* b, double out[3][3]);
  // M [v]x: each row of M crossed with v.
  static void multiplyMVM(const double m[3][3], const double* v, double out[3][3]);
  // Hamilton product q (x) p.
  static void multiplyQQ(const double* q, const double* p, double* out);

  // The matrix of attitude q: it takes body vectors into the reference frame
  // (its columns are the body axes); its transpose takes them back.
  static void qToMatrix(const double* q, double out[3][3]);
  static void matrixToQ(const double m[3][3], double* q);

  static double roundOff(double value, double tolerance);
  static double ceilPrecised(double value, int digits);
  // As ceilPrecised, without negative zero.
  static double ceil(double value, int digits);
  static bool isNullVector(const double* a);
  static bool isUnitVector(const double* a);
  static void printM(const double m[3][3]);
  static void printV(const double* a);

  // Frames, rotations and geometry.
  static void rotateVector(const double* v, const double* axis, double angle, double* out);
  static void rotateVectorRad(const double* v, const double* axis, double angle, double* out);
  // Rx(alpha) Ry(beta).
  static void frameFromAngles(double alpha, double beta, double out[3][3]);
  // Rx(alpha) Ry(beta) Rz(gamma).
  static void frameFromAngles(double alpha, double beta, double gamma, double out[3][3]);
  // R_first(alpha) R_second(beta); an axis other than X, Y or Z gives a unit factor.
  static void frameFromAngles(double alpha, double beta, Axis first, Axis second, double out[3][3]);
  static void eulerAnglesToQuaternion(double phi, double theta, double psi, double* q);
  // Z along z, Y normal to z and v.
  static void frameFromVectors(const double* z, const double* v, double out[3][3]);
  // X along x, Z normal to x and y.
  static void frameFromXYVectors(const double* x, const double* y, double out[3][3]);
  static void computeOrthoVector(const double* a, const double* b, double* out);
  static void findPerpendicularVector(const double* a, double* out);
  static void anglesToVector(double longitude, double latitude, double* out);
  // Returns the latitude.
  static double vectorToAngles(const double* v, double& longitude, double& latitude);
  static double apparentDiameter(const double* position, double radius);
  static double distanceLineFromPoint(const double* p, const double* d);
  // Winding-number test; vertices are (x, y) pairs.
  static bool pointInPolygon(int count, const double (*vertices)[2], const double* point);
  // First point of the line of sight inside the ellipsoid centred at the origin.
  static bool intersectEllipsoid(const double* semiAxes, const double* position, const double* direction,
                                 double* out);
};

}  // namespace sims
