#include "fdmath/orblib.h"

#include "fdmath/Unimplemented.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rounding can push a cosine a hair beyond ±1 (periapsis, equatorial and
// circular orbits); clamping keeps the angle defined instead of NaN.
double clampedAcos(double ratio)
{
    return std::acos(std::clamp(ratio, -1.0, 1.0));
}

} // namespace

namespace orblib {

void coot20() { backend::unimplemented(); }
double kepequ(double, double) { backend::unimplemented(); }

void pvecle(double mu, const std::vector<double>& state, std::vector<double>& elements)
{
    const double x = state[0], y = state[1], z = state[2];
    const double vx = state[3], vy = state[4], vz = state[5];

    const double r = std::sqrt((x * x + y * y) + z * z);
    const double v = std::sqrt((vx * vx + vy * vy) + vz * vz);

    const double hx = y * vz - z * vy;
    const double hy = z * vx - x * vz;
    const double hz = x * vy - y * vx;
    const double h = std::sqrt((hx * hx + hy * hy) + hz * hz);

    const double ex = (vy * hz - vz * hy) / mu - x / r;
    const double ey = (vz * hx - vx * hz) / mu - y / r;
    const double ez = (vx * hy - vy * hx) / mu - z / r;
    const double e = std::sqrt((ex * ex + ey * ey) + ez * ez);

    const double a = mu / ((0.5 * v * v - mu / r) * (-2.0));
    const double incl = clampedAcos(hz / h);

    const double nx = -hy, ny = hx, nz = 0.0;
    const double n = std::sqrt((nx * nx + ny * ny) + nz * nz);

    double raan = 0.0;
    double argPeri = 0.0;
    double trueAnomaly = 0.0;
    bool done = false;
    if (n != 0.0) {
        raan = clampedAcos(nx / n);
        if (ny < 0.0) raan = kTwoPi - raan;
        if (e == 0.0) {
            done = true;
        } else {
            argPeri = clampedAcos((nx * ex + ny * ey + nz * ez) / (n * e));
            if (ez < 0.0) argPeri = kTwoPi - argPeri;
        }
    } else if (e == 0.0) {
        done = true;
    }
    if (!done) {
        trueAnomaly = clampedAcos((ex * x + ey * y + ez * z) / (r * e));
        if (x * vx + y * vy + z * vz < 0.0) trueAnomaly = kTwoPi - trueAnomaly;
    }
    elements.assign({a, e, incl, raan, argPeri, trueAnomaly});
}

} // namespace orblib

double magnitude(const std::array<double, 3>& a)
{
    return std::sqrt((a[0] * a[0] + a[1] * a[1]) + a[2] * a[2]);
}

std::array<double, 3> cross_product(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot_product(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}
