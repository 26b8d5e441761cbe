#pragma once

// Body numbers of the orbit interface's legacy back-end.
constexpr int MERCURY = 1;
constexpr int VENUS = 2;
constexpr int EARTH = 3;
constexpr int MARS = 4;
constexpr int JUPITER = 5;
constexpr int SATURN = 6;
constexpr int URANUS = 7;
constexpr int NEPTUNE = 8;
constexpr int PLUTO = 9;
constexpr int MOON = 10;
constexpr int SUN = 11;

// Scale between the kilometre-based PRAXO units and metres.
extern const double KILO;
