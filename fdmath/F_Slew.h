#pragma once
// One slew: the rotation of the spacecraft from a start attitude to an end
// attitude over [tStart, tEnd] along a chosen path. The boundary states
// (quaternion, first and second derivative per second) are taken into a path
// frame, converted to 1-3-2 Euler angles, one angle is adjusted by whole turns
// for the slew direction, and each angle is fitted over the slew; evaluation
// runs the chain backwards.

#include "fdmath/BoundaryFit.h"
#include "fdmath/EulerAngles132.h"
#include "fdmath/Quaternion.h"
#include "fdmath/Time.h"
#include "fdmath/Vector3.h"

#include <memory>
#include <string>
#include <vector>

class Frame;
class Vector;

class F_Slew {
public:
  // What operator() returns: the quaternion, then its first derivative, then
  // its second derivative, as far as the type asks.
  enum SlewReturnType : int { ATTITUDE = 0, ATTITUDE_RATE = 1, ATTITUDE_RATE_ACC = 2 };

  F_Slew(const Time& tStart, const Time& tEnd, const Quaternion& qStart, const Quaternion& qEnd,
         const Quaternion& qdStart, const Quaternion& qdEnd, const Quaternion& qddStart, const Quaternion& qddEnd,
         const Frame* fAuxPtr, const std::string& sSlewPath, const std::string& sSlewType,
         const std::string& sTimeLaw, const Vector3& vAmbiguity, const Time& tSeg1End, const Time& tSeg2End,
         SlewReturnType returnType);
  F_Slew(const F_Slew&) = delete;
  F_Slew& operator=(const F_Slew&) = delete;
  ~F_Slew();

  // The attitude at t (4, 8 or 12 values by the return type), derivatives per second.
  Vector operator()(const Time& t) const;
  std::vector<Time> getBlockBorders() const;
  // The owned fit, which the owner may re-time between evaluations.
  BoundaryFit* getFit() const { return fit.get(); }
  const Quaternion& getQRef() const { return qRef; }
  const Quaternion& getQRot() const { return qRot; }
  const Quaternion& getQStart() const { return qStart; }
  const Quaternion& getQEnd() const { return qEnd; }

private:
  void selectSlewPath(const std::string& sSlewPath, const std::string& sSlewType);
  void setQrotNormalToVector(const Vector3& vNorm, const Vector3& vAvoid);
  void setQrefNadir(const Vector3& v);
  void setQrotNadir(const std::string& axis);
  void setQrefQrotConstantRoll();
  void setQrefQrotEigenaxis(const std::string& sSlewType);
  void applyDirection(const std::string& sSlewType, std::vector<double>& phiStart, std::vector<double>& phiEnd,
                      std::vector<double>& psiStart, std::vector<double>& psiEnd) const;
  void createFit(const std::vector<double>& phiS, const std::vector<double>& thetaS, const std::vector<double>& psiS,
                 const std::vector<double>& phiE, const std::vector<double>& thetaE, const std::vector<double>& psiE);

  Time tStart;
  Time tEnd;
  Time tSeg1End;
  Time tSeg2End;
  Quaternion qStart;
  Quaternion qEnd;
  Quaternion qdStart;
  Quaternion qdEnd;
  Quaternion qddStart;
  Quaternion qddEnd;
  mutable Quaternion qPrevious;
  const Frame* fAuxPtr;
  EulerAngles132 eulerAngles;
  std::string sTimeLaw;
  Quaternion qRef;
  Quaternion qRot;
  int slewAngleIndex;
  std::unique_ptr<BoundaryFit> fit;
  Vector3 vAmbiguity;
  SlewReturnType returnType;
};
