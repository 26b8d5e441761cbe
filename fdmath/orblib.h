#pragma once
// Legacy orbital-element routines, and small helpers on three-element arrays.

#include <array>
#include <vector>

namespace orblib {

void coot20();
double kepequ(double meanAnomaly, double eccentricity);

// Classical elements (a, e, i, raan, argument of periapsis, true anomaly) of a
// Cartesian state (position then velocity) around a body of parameter mu.
void pvecle(double mu, const std::vector<double>& state, std::vector<double>& elements);

} // namespace orblib

double magnitude(const std::array<double, 3>& a);
std::array<double, 3> cross_product(const std::array<double, 3>& a, const std::array<double, 3>& b);
double dot_product(const std::array<double, 3>& a, const std::array<double, 3>& b);
