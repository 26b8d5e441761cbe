#pragma once

namespace yrkng {

// Incidence correction of solar cells: c * (1 - (1 - c)^n) with c = cos(a),
// n = 4 up to a = pi/4 and a / (pi/12) + 1 beyond.
double computeCorrectionFactor(double a);

// The incidence factor of a Sun elevation above the array surface (radians):
// the correction factor of |pi/2 - max(0, elevation)|; 1 with the Sun along
// the normal, 0 with the Sun in the surface or behind it.
double computeIncidenceFactor(double elevation);

// Power the arrays can deliver: area (m2) x flux (W/m2) x efficiency x the
// incidence factor of the elevation; power and factor 0 when the efficiency is 0.
void computeAvailableSaPower(double elevation, double efficiency, double area, double flux, double& power,
                             double& factor);

}  // namespace yrkng
