#pragma once
// The interval of time over which a reference frame may be asked for; an
// unbounded validity restricts nothing.

#include "fdmath/Time.h"

#include <vector>

class FrameValidity {
public:
  FrameValidity(bool bounded, const Time& tStart, const Time& tEnd);

  Time getStart() const { return _tStart; }
  Time getEnd() const { return _tEnd; }
  bool isBounded() const { return bBounded; }

  FrameValidity intersect(const FrameValidity& fVal) const;

private:
  bool bBounded;
  Time _tStart;
  Time _tEnd;
};

FrameValidity intersectFrameValidity(const FrameValidity& a, const FrameValidity& b);
FrameValidity intersectFrameValidity(const std::vector<FrameValidity>& vFrameVal);
bool operator==(const FrameValidity& fVal1, const FrameValidity& fVal2);
bool operator!=(const FrameValidity& fVal1, const FrameValidity& fVal2);
