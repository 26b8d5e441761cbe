// Frame kinematics: the from-parent quantities of the base frame (a frame that
// coincides with its parent) and the operations between any two frames of one
// tree, walked along the path through their nearest common ancestor.
#include "fdmath/Frame.h"

#include "fdmath/CallerChain.h"
#include "fdmath/DeltaTime.h"
#include "fdmath/ExceptionNotFound.h"

#include <cmath>

namespace {

const char* const kSubtypeOnly = "call to this action is only allowed for this subtype of frame";

}  // namespace

FrameValidity Frame::getValidity() const { return FrameValidity(false, Time(0.0), Time(0.0)); }

// This zero offset and the identity from rotFromParent make the base frame coincide with its
// parent. Both are virtual, and the other from-parent defaults are built on them.
Vector3 Frame::posFromParent(const Time&) const { return Vector3(); }

// Adds a zero velocity to the virtual posFromParent. A kind that overrides only the position
// therefore gets the right offset here but a rate of zero, so a kind whose origin moves must
// override this method too.
Vector3d Frame::posdFromParent(const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::posdFromParent( const Time &t ) const",
                              [&] { return Vector3d(posFromParent(t), Vector3()); });
}

// Extends posdFromParent with a zero acceleration, so an overridden velocity is kept and only the
// second derivative defaults to zero.
Vector3dd Frame::posddFromParent(const Time& t) const {
  return withMathsCallerChain("Vector3dd Frame::posddFromParent( const Time &t ) const",
                              [&] { return Vector3dd(posdFromParent(t), Vector3()); });
}

// The default Rot is the identity, which is also the value composePath starts from.
Rot Frame::rotFromParent(const Time&) const { return Rot(); }

// Pairs the virtual rotFromParent with a zero angular rate. A kind that turns must override this
// as well, or rotating a Vector3d through it leaves out the turning of the axes.
Rotd Frame::rotdFromParent(const Time& t) const {
  return withMathsCallerChain("Rotd Frame::rotdFromParent( const Time &t ) const",
                              [&] { return Rotd(rotFromParent(t), Vector3()); });
}

Rotdd Frame::rotddFromParent(const Time& t) const {
  return withMathsCallerChain("Rotdd Frame::rotddFromParent( const Time &t ) const",
                              [&] { return Rotdd(rotdFromParent(t), Vector3()); });
}

Quaternion Frame::quaFromParent(const Time& t) const {
  return withMathsCallerChain("Quaternion Frame::quaFromParent( const Time &t ) const",
                              [&] { return rotFromParent(t).getQuaternion(); });
}

// Quaternion kinematics: the derivative is half the attitude times the angular rate, with the rate
// as a quaternion on the right. The order matters because quaternion products do not commute. At
// the identity attitude a rate of (0, 0, 0.2) gives a derivative with vector part (0, 0, 0.1).
Quaternion Frame::quadFromParent(const Time& t) const {
  return withMathsCallerChain("Quaternion Frame::quadFromParent( const Time &t ) const", [&] {
    const Rotd r = rotdFromParent(t);
    return (0.5 * r.getQuaternion()) * Quaternion(r.getAngRate());
  });
}

Quaternion Frame::quaddFromParent(const Time& t) const {
  return withMathsCallerChain("Quaternion Frame::quaddFromParent( const Time &t ) const",
                              [&] { return rotddFromParent(t).getQuadd(); });
}

// Goes through the quaternion of the virtual rotFromParent, so the matrix follows whatever a
// derived kind supplies there, and it agrees with quaFromParent.
Matrix3 Frame::matFromParent(const Time& t) const {
  return withMathsCallerChain("Matrix3 Frame::matFromParent( const Time &t ) const",
                              [&] { return quaMat(rotFromParent(t).getQuaternion()); });
}

double Frame::distToParent(const Time& t) const {
  return withMathsCallerChain("double Frame::distToParent( const Time &t ) const",
                              [&] { return posFromParent(t).norm(); });
}

// A rotation on the left of the vector takes parent axes to this frame's axes. The rotateToParent
// overloads put it on the right for the way back, so swapping the operands reverses the turn.
Vector3 Frame::rotateFromParent(const Vector3& v, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::rotateFromParent( const Vector3 &v, const Time &t ) const",
                              [&] { return rotFromParent(t) * v; });
}

// Uses the rotation with its rate, so the turning of the axes enters the derivative of the result.
// projectFromParent is the variant that leaves it out.
Vector3d Frame::rotateFromParent(const Vector3d& s, const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::rotateFromParent( const Vector3d &s, const Time &t ) const",
                              [&] { return rotdFromParent(t) * s; });
}

Vector3dd Frame::rotateFromParent(const Vector3dd& a, const Time& t) const {
  return withMathsCallerChain("Vector3dd Frame::rotateFromParent( const Vector3dd &a, const Time &t ) const",
                              [&] { return rotddFromParent(t) * a; });
}

// The vector stands on the left here, which applies the inverse of the rotation in
// rotateFromParent without forming it.
Vector3 Frame::rotateToParent(const Vector3& v, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::rotateToParent( const Vector3 &v, const Time &t ) const",
                              [&] { return v * rotFromParent(t); });
}

Vector3d Frame::rotateToParent(const Vector3d& s, const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::rotateToParent( const Vector3d &s, const Time &t ) const",
                              [&] { return s * rotdFromParent(t); });
}

Vector3dd Frame::rotateToParent(const Vector3dd& a, const Time& t) const {
  return withMathsCallerChain("Vector3dd Frame::rotateToParent( const Vector3dd &a, const Time &t ) const",
                              [&] { return a * rotddFromParent(t); });
}

// The offset is stated in parent axes, so it must be subtracted while v is still in those axes.
// With an offset of (10, 0, 0) and no rotation, the parent point (12, 0, 0) becomes (2, 0, 0).
Vector3 Frame::transformFromParent(const Vector3& v, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::transformFromParent( const Vector3 &v, const Time &t ) const",
                              [&] { return rotateFromParent(v - posFromParent(t), t); });
}

// The offset is taken away before rotating, as for a plain vector, so that the
// rotation rate also acts on it and transformToParent undoes the result.
Vector3d Frame::transformFromParent(const Vector3d& s, const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::transformFromParent( const Vector3d &s, const Time &t ) const",
                              [&] { return rotateFromParent(s - posdFromParent(t), t); });
}

// Same order as the lower forms, with the origin's velocity and acceleration removed along with
// its position before the rotation and its derivatives act.
Vector3dd Frame::transformFromParent(const Vector3dd& a, const Time& t) const {
  return withMathsCallerChain("Vector3dd Frame::transformFromParent( const Vector3dd &a, const Time &t ) const",
                              [&] { return rotateFromParent(a - posddFromParent(t), t); });
}

// Undoes transformFromParent in reverse order: first back to parent axes, then the offset, which
// is stated in those axes. The point (2, 0, 0) with offset (10, 0, 0) and no rotation returns to
// (12, 0, 0).
Vector3 Frame::transformToParent(const Vector3& v, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::transformToParent( const Vector3 &v, const Time &t ) const",
                              [&] { return posFromParent(t) + rotateToParent(v, t); });
}

// The rotation comes first so that its rate acts on the vector relative to this frame's origin.
// The origin's own position and velocity are added afterwards in parent axes.
Vector3d Frame::transformToParent(const Vector3d& s, const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::transformToParent( const Vector3d &s, const Time &t ) const",
                              [&] { return rotateToParent(s, t) + posdFromParent(t); });
}

Vector3dd Frame::transformToParent(const Vector3dd& a, const Time& t) const {
  return withMathsCallerChain("Vector3dd Frame::transformToParent( const Vector3dd &a, const Time &t ) const",
                              [&] { return rotateToParent(a, t) + posddFromParent(t); });
}

// Value and rate are each turned as a plain vector at the same t, so the angular rate of the frame
// does not enter. A constant (1, 0, 0) with zero rate keeps a zero rate here, whereas
// rotateFromParent gives it one if the frame turns about z.
Vector3d Frame::projectFromParent(const Vector3d& s, const Time& t) const {
  return withMathsCallerChain("virtual Vector3d Frame::projectFromParent( const Vector3d &s, const Time &t ) const",
                              [&] { return Vector3d(rotateFromParent(s._v, t), rotateFromParent(s._vd, t)); });
}

Vector3dd Frame::projectFromParent(const Vector3dd& a, const Time& t) const {
  return withMathsCallerChain(
      "virtual Vector3dd Frame::projectFromParent( const Vector3dd &a, const Time &t ) const", [&] {
        return Vector3dd(rotateFromParent(a._v, t), rotateFromParent(a._vd, t),
                         rotateFromParent(a._vdd, t));
      });
}

// The inverse of projectFromParent: both parts go back through the plain vector rotation, again
// without a term for the frame's angular rate.
Vector3d Frame::projectToParent(const Vector3d& s, const Time& t) const {
  return withMathsCallerChain("virtual Vector3d Frame::projectToParent( const Vector3d &s, const Time &t ) const",
                              [&] { return Vector3d(rotateToParent(s._v, t), rotateToParent(s._vd, t)); });
}

Vector3dd Frame::projectToParent(const Vector3dd& a, const Time& t) const {
  return withMathsCallerChain(
      "virtual Vector3dd Frame::projectToParent( const Vector3dd &a, const Time &t ) const", [&] {
        return Vector3dd(rotateToParent(a._v, t), rotateToParent(a._vd, t), rotateToParent(a._vdd, t));
      });
}

// The base version rejects the call with the frame's name in the message, so a request sent to the
// wrong kind of frame is reported and not silently ignored. A kind that takes a timeline has to
// override it.
void Frame::associateTimeline(Timeline*) {
  throw ExceptionNotFound("void Frame::associateTimeline(Timeline* timelinePtr)", "Frame \"" + sName + "\"",
                          " is not of type frameRotPRMTimeline ", kSubtypeOnly);
}

void Frame::setPhaseError(const DeltaTime&) {
  throw ExceptionNotFound("void Frame::setPhaseError( const DeltaTime& dtPhaseErr )", "Frame \"" + sName + "\"",
                          " is not of type framePosOrbitPhaseErr ", kSubtypeOnly);
}

// Splits the way to fTarget into the frames to climb and the frames to descend. The common
// ancestor is in neither list, because no step to its own parent is needed. The lists are appended
// to, so callers pass them in empty. fTarget is dereferenced at once and must not be null.
void Frame::pathTo(const Frame* fTarget, std::vector<const Frame*>& ascFrames,
                   std::vector<const Frame*>& descFrames) const {
  std::vector<TreeNode<Frame*>*> ascBranch;
  std::vector<TreeNode<Frame*>*> descBranch;
  node.path(fTarget->node, ascBranch, descBranch);
  for (const TreeNode<Frame*>* n : ascBranch) ascFrames.push_back(n->getValue());
  for (const TreeNode<Frame*>* n : descBranch) descFrames.push_back(n->getValue());
}

// Carries x up from this frame to the common ancestor, then down to the target. Take a sensor
// under a body and a dish under a mast, with body and mast both under the root. From sensor to
// dish the steps are toParent for sensor and body, then fromParent for mast and dish. If the
// target is this frame, there are no steps and x comes back unchanged.
template <class V, class ToParent, class FromParent>
V Frame::walkPath(const V& x, const Frame* fTarget, const Time& t, ToParent toParent, FromParent fromParent) const {
  std::vector<const Frame*> ascFrames;
  std::vector<const Frame*> descFrames;
  pathTo(fTarget, ascFrames, descFrames);
  V result = x;
  for (const Frame* f : ascFrames) result = toParent(f, result, t);
  // The descending list runs from the target upwards, so it is read backwards: each fromParent
  // step needs a vector already stated in that frame's parent.
  for (auto it = descFrames.rbegin(); it != descFrames.rend(); ++it) result = fromParent(*it, result, t);
  return result;
}

// Builds the rotation of this frame relative to fTarget. If the target is the direct parent, the
// product is just this frame's own from-parent rotation; if the target is this frame, it stays at
// the default value, the identity. The factors do not commute, so each new one must be multiplied
// on the right.
template <class R, class FromParent>
R Frame::composePath(const Frame* fTarget, const Time& t, FromParent fromParent) const {
  std::vector<const Frame*> ascFrames;
  std::vector<const Frame*> descFrames;
  pathTo(fTarget, ascFrames, descFrames);
  R result;
  for (const Frame* f : ascFrames) result = result * fromParent(f, t);
  // Below the common ancestor the path runs against the from-parent direction, hence the inverses.
  // For a sensor under a body and a dish under a mast, the whole product is sensor * body *
  // inv(mast) * inv(dish).
  for (auto it = descFrames.rbegin(); it != descFrames.rend(); ++it) result = result * inv(fromParent(*it, t));
  return result;
}

namespace {

// Each step goes through the frame's virtual operation of the vector's form.
struct RotateTo {
  template <class V>
  V operator()(const Frame* f, const V& x, const Time& t) const { return f->rotateToParent(x, t); }
};
struct RotateFrom {
  template <class V>
  V operator()(const Frame* f, const V& x, const Time& t) const { return f->rotateFromParent(x, t); }
};
// The transform pair treats the vector as a point, so each step applies the frame's offset as well
// as its rotation. The rotate and project pairs leave the offset out.
struct TransformTo {
  template <class V>
  V operator()(const Frame* f, const V& x, const Time& t) const { return f->transformToParent(x, t); }
};
struct TransformFrom {
  template <class V>
  V operator()(const Frame* f, const V& x, const Time& t) const { return f->transformFromParent(x, t); }
};
struct ProjectTo {
  template <class V>
  V operator()(const Frame* f, const V& x, const Time& t) const { return f->projectToParent(x, t); }
};
struct ProjectFrom {
  template <class V>
  V operator()(const Frame* f, const V& x, const Time& t) const { return f->projectFromParent(x, t); }
};

}  // namespace

// For directions: the distance between the two origins has no effect on the result.
Vector3 Frame::rotate(const Vector3& v, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::rotate( const Vector3 &v, Frame* fTarget, const Time &t ) const",
                              [&] { return walkPath(v, fTarget, t, RotateTo(), RotateFrom()); });
}

// The angular rates of the frames along the path enter the resulting derivative. Use project to
// re-express a rate in other axes without them.
Vector3d Frame::rotate(const Vector3d& s, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::rotate( const Vector3d &s, Frame* fTarget, const Time &t ) const",
                              [&] { return walkPath(s, fTarget, t, RotateTo(), RotateFrom()); });
}

Vector3dd Frame::rotate(const Vector3dd& a, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3dd Frame::rotate( const Vector3dd &a, Frame* fTarget, const Time &t ) const",
                              [&] { return walkPath(a, fTarget, t, RotateTo(), RotateFrom()); });
}

// For points: the result is the same point, measured from the target's origin in the target's
// axes.
Vector3 Frame::transform(const Vector3& v, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::transform( const Vector3 &v, Frame* fTarget, const Time &t ) const",
                              [&] { return walkPath(v, fTarget, t, TransformTo(), TransformFrom()); });
}

Vector3d Frame::transform(const Vector3d& s, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::transform( const Vector3d &s, Frame* fTarget, const Time &t ) const",
                              [&] { return walkPath(s, fTarget, t, TransformTo(), TransformFrom()); });
}

Vector3dd Frame::transform(const Vector3dd& a, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain(
      "Vector3dd Frame::transform( const Vector3dd &a, Frame* fTarget, const Time &t ) const",
      [&] { return walkPath(a, fTarget, t, TransformTo(), TransformFrom()); });
}

// A plain vector carries no derivative, so projecting it is the same as rotating it.
Vector3 Frame::project(const Vector3& v, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::project( const Vector3 &v, Frame* fTarget, const Time &t ) const",
                              [&] { return rotate(v, fTarget, t); });
}

// Changes only the axes in which value and rate are written. Unlike rotate, it adds nothing for
// the turning of the frames on the path.
Vector3d Frame::project(const Vector3d& s, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::project( const Vector3d &s, Frame* fTarget, const Time &t ) const",
                              [&] { return walkPath(s, fTarget, t, ProjectTo(), ProjectFrom()); });
}

Vector3dd Frame::project(const Vector3dd& a, const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3dd Frame::project( const Vector3dd &a, Frame* fTarget, const Time &t ) const",
                              [&] { return walkPath(a, fTarget, t, ProjectTo(), ProjectFrom()); });
}

// Transforms this frame's origin, the zero vector in its own axes, into the target. The result
// points from the target's origin to this frame's origin in target axes. For the direct parent it
// equals the from-parent offset.
Vector3 Frame::pos(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::pos( Frame* fTargetPtr, const Time &t ) const",
                              [&] { return transform(Vector3(), fTarget, t); });
}

// The origin is at rest in its own frame, so the velocity that comes out is due wholly to the
// motion of the frames along the path, including the turning of the target's axes.
Vector3d Frame::posd(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3d Frame::posd( Frame* fTargetPtr, const Time &t ) const",
                              [&] { return transform(Vector3d(), fTarget, t); });
}

Vector3dd Frame::posdd(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Vector3dd Frame::posdd( Frame* fTargetPtr, const Time &t ) const",
                              [&] { return transform(Vector3dd(), fTarget, t); });
}

// Unit vector from the origin of fRefPtr towards this frame's origin, in the axes of fRefPtr. The
// origins must be apart, since a zero vector has no direction.
Vector3 Frame::dir(const Frame* const fRefPtr, const Time& t) const {
  return withMathsCallerChain("Vector3 Frame::dir( const Frame* const fRefPtr, const Time &t ) const",
                              [&] { return normalise(pos(fRefPtr, t)); });
}

// The result works in the opposite sense to rotate(): used on the left of a vector, it takes
// target axes to this frame's axes, just as rotFromParent does for the parent. To go from this
// frame to the target, put the vector on the left or invert the rotation.
Rot Frame::rot(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Rot Frame::rot( Frame* fTargetPtr, const Time &t ) const", [&] {
    return composePath<Rot>(fTarget, t, [](const Frame* f, const Time& tt) { return f->rotFromParent(tt); });
  });
}

// Composes the rotations together with their rates, so the result holds the angular rate of this
// frame relative to the target, with the contributions of all frames on the path.
Rotd Frame::rotd(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Rot Frame::rotd( Frame* fTargetPtr, const Time &t ) const", [&] {
    return composePath<Rotd>(fTarget, t, [](const Frame* f, const Time& tt) { return f->rotdFromParent(tt); });
  });
}

Rotdd Frame::rotdd(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Rot Frame::rotdd( Frame* fTargetPtr, const Time &t ) const", [&] {
    return composePath<Rotdd>(fTarget, t, [](const Frame* f, const Time& tt) { return f->rotddFromParent(tt); });
  });
}

// Has the same sense as rot(), from the target to this frame, and mat() is built from this same
// quaternion.
Quaternion Frame::qua(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Quaternion Frame::qua( Frame* fTargetPtr, const Time &t ) const",
                              [&] { return rot(fTarget, t).getQuaternion(); });
}

Matrix3 Frame::mat(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("Matrix3 Frame::mat( Frame* fTargetPtr, const Time &t ) const",
                              [&] { return quaMat(rot(fTarget, t).getQuaternion()); });
}

// Only the length of pos() is used, so the axes do not matter and swapping the two frames gives
// the same distance.
double Frame::dist(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("double Frame::dist( Frame *fTargetPtr, const Time &t =Time() ) const",
                              [&] { return pos(fTarget, t).norm(); });
}

Doubled Frame::distd(const Frame* fTarget, const Time& t) const {
  return withMathsCallerChain("double Frame::dist( Frame *fTargetPtr, const Time &t =Time() ) const", [&] {
    const Vector3d s = posd(fTarget, t);
    const double r = s._v.norm();
    // The range rate is the velocity component along the line between the origins: the dot product
    // of position and velocity over the distance. Position (3, 4, 0) with velocity (1, 2, 0) gives
    // r = 5 and a rate of 11 / 5 = 2.2. A positive rate means the frames are moving apart.
    return Doubled(r, (s._v * s._vd) / r);
  });
}
