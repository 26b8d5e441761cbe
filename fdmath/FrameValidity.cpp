#include "fdmath/FrameValidity.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionString.h"

FrameValidity::FrameValidity(bool bounded, const Time& tStart, const Time& tEnd)
    : bBounded(bounded), _tStart(tStart), _tEnd(tEnd) {
  if (_tStart > _tEnd) {
    throw ExceptionString("FrameValidity::FrameValidity", "_tStart must be less than or equal to _tEnd", "");
  }
}

FrameValidity FrameValidity::intersect(const FrameValidity& fVal) const {
  return withCallerChain("FrameValidity FrameValidity::intersect(const FrameValidity &fVal) const", [&] {
    if (bBounded && fVal.bBounded) {
      return FrameValidity(true, max(_tStart, fVal._tStart), min(_tEnd, fVal._tEnd));
    }
    if (bBounded) return *this;
    if (fVal.bBounded) return fVal;
    return FrameValidity(false, Time(0.0), Time(0.0));
  });
}

FrameValidity intersectFrameValidity(const FrameValidity& a, const FrameValidity& b) { return a.intersect(b); }

FrameValidity intersectFrameValidity(const std::vector<FrameValidity>& vFrameVal) {
  return withCallerChain("FrameValidity intersectFrameValidity(std::vector<FrameValidity> vFrameVal)", [&] {
    FrameValidity result = vFrameVal.at(0);
    for (std::size_t i = 1; i < vFrameVal.size(); ++i) result = result.intersect(vFrameVal[i]);
    return result;
  });
}

bool operator==(const FrameValidity& fVal1, const FrameValidity& fVal2) {
  return withCallerChain("bool operator==(const FrameValidity &fVal1, const FrameValidity &fVal2)", [&] {
    return fVal1.isBounded() == fVal2.isBounded() && fVal1.getStart() == fVal2.getStart() &&
           fVal1.getEnd() == fVal2.getEnd();
  });
}

bool operator!=(const FrameValidity& fVal1, const FrameValidity& fVal2) { return !(fVal1 == fVal2); }
