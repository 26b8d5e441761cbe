#pragma once

// A pair of doubles, first and second component.
struct Vector2 {
  double x;
  double y;
};
