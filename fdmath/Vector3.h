#pragma once

#include <ostream>
#include <vector>

class Vector;

// Fixed-size vector of three doubles (x, y, z), indexed 0, 1, 2.
class Vector3 {
public:
  constexpr Vector3() : x(0.0), y(0.0), z(0.0) {}
  constexpr Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  // The unit vector of the given longitude and latitude (radians).
  Vector3(double longitude, double latitude);
  // The three elements of a dynamic vector; any other size is refused.
  explicit Vector3(const Vector& v);

  double& at(unsigned int i);
  const double& at(unsigned int i) const;

  bool operator==(const Vector3& v) const;
  bool operator!=(const Vector3& v) const;
  Vector3 operator-() const;
  Vector3& operator+=(const Vector3& v);
  Vector3& operator-=(const Vector3& v);
  Vector3& operator*=(double k);
  Vector3& operator*=(int k);
  Vector3& operator/=(double k);
  Vector3 operator*(double k) const;
  Vector3 operator*(int k) const;
  Vector3 operator/(double k) const;

  double norm() const;
  Vector3& normalise();
  double sum() const;
  double max() const;
  Vector3& abs();
  // Longitude, latitude, norm.
  std::vector<double> getPolarCoordinates() const;
  // Azimuth, polar angle from +z, norm.
  std::vector<double> getSphericalCoordinates() const;
  Vector3 getPerpendicularVector() const;

  double x;
  double y;
  double z;

private:
  double checkedNorm(const char* sCaller) const;
  const double& component(unsigned int i, const char* sCaller) const;
};

Vector3 cross(const Vector3& a, const Vector3& b);
double operator*(const Vector3& a, const Vector3& b);
Vector3 operator+(Vector3 a, const Vector3& b);
Vector3 operator-(Vector3 a, const Vector3& b);
Vector3 operator*(double k, const Vector3& v);
Vector3 operator*(int k, const Vector3& v);
Vector3 normalise(Vector3 v);
double norm(const Vector3& v);
double sum(const Vector3& v);
double max(const Vector3& v);
Vector3 abs(const Vector3& v);
// Scalar triple product (a x b) . c.
double crossMag(const Vector3& a, const Vector3& b, const Vector3& c);
// Angle between the vectors in [0, pi].
double angle(const Vector3& v1, const Vector3& v2);
std::ostream& operator<<(std::ostream& os, const Vector3& v);

extern const Vector3 V0;
extern const Vector3 UX;
extern const Vector3 UY;
extern const Vector3 UZ;
