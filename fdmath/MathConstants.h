#pragma once

// Global constants of the maths library, set once when the library is loaded.
extern const double PI;     // pi
extern const double TWOPI;  // 2 pi
extern const double DEG;    // radians in one degree
extern const double DAY;    // seconds in one day
extern const double NANO;   // 1e-9
extern const double PICO;   // 1e-12: the zero threshold of divisors and norms
