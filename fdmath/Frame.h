#pragma once
// A named reference frame in a tree of frames. Everything a frame knows about
// its origin and axes is stated relative to its parent; quantities are carried
// between two frames of one tree along the path through their nearest common
// ancestor. The base class is a frame that coincides with its parent; kinds of
// frames override the from-parent operations.

#include "fdmath/Doubled.h"
#include "fdmath/FrameValidity.h"
#include "fdmath/Matrix3.h"
#include "fdmath/Quaternion.h"
#include "fdmath/Rot.h"
#include "fdmath/Rotd.h"
#include "fdmath/Rotdd.h"
#include "fdmath/Time.h"
#include "fdmath/TreeNode.h"
#include "fdmath/Vector3.h"
#include "fdmath/Vector3d.h"
#include "fdmath/Vector3dd.h"

#include <iosfwd>
#include <string>
#include <vector>

class DeltaTime;
class Timeline;

class Frame {
public:
  // A frame created with a parent is owned by it and must live on the heap.
  Frame(const std::string& name, Frame* const parentFramePtr, const bool& isFree);
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  virtual Frame* cloneThis(Frame* parent) const;
  virtual ~Frame();

  // Tree (construction, lookup, cloning, destruction).
  void deleteRecursive();
  Frame* clone(Frame* parent) const;
  Frame* clone() const;
  std::string getName() const { return sName; }
  Frame* getParentPtr() const;
  std::vector<Frame*> getChildrenPtr();
  std::vector<Frame*> getChildrenPtr() const;
  const TreeNode<Frame*>& getTreeNode() const { return node; }
  unsigned int depth() const;
  Frame* root() const;
  bool isFree() const { return bFree; }
  Frame* getFreeAncestorPtr();
  bool isAncestor(Frame* f) const;
  Frame* find(const std::string& name, bool& found) const;
  Frame* find(const std::string& name) const;
  Frame* getDescendantPtr(const std::string sDescendantName) const;

  // Quantities relative to the parent.
  virtual FrameValidity getValidity() const;
  virtual Vector3 posFromParent(const Time& t) const;
  virtual Vector3d posdFromParent(const Time& t) const;
  virtual Vector3dd posddFromParent(const Time& t) const;
  virtual Rot rotFromParent(const Time& t) const;
  virtual Rotd rotdFromParent(const Time& t) const;
  virtual Rotdd rotddFromParent(const Time& t) const;
  virtual Vector3 rotateFromParent(const Vector3& v, const Time& t) const;
  virtual Vector3d rotateFromParent(const Vector3d& s, const Time& t) const;
  virtual Vector3dd rotateFromParent(const Vector3dd& a, const Time& t) const;
  virtual Vector3 rotateToParent(const Vector3& v, const Time& t) const;
  virtual Vector3d rotateToParent(const Vector3d& s, const Time& t) const;
  virtual Vector3dd rotateToParent(const Vector3dd& a, const Time& t) const;
  virtual Vector3 transformFromParent(const Vector3& v, const Time& t) const;
  virtual Vector3d transformFromParent(const Vector3d& s, const Time& t) const;
  virtual Vector3dd transformFromParent(const Vector3dd& a, const Time& t) const;
  virtual Vector3 transformToParent(const Vector3& v, const Time& t) const;
  virtual Vector3d transformToParent(const Vector3d& s, const Time& t) const;
  virtual Vector3dd transformToParent(const Vector3dd& a, const Time& t) const;
  virtual Vector3d projectFromParent(const Vector3d& s, const Time& t) const;
  virtual Vector3dd projectFromParent(const Vector3dd& a, const Time& t) const;
  virtual Vector3d projectToParent(const Vector3d& s, const Time& t) const;
  virtual Vector3dd projectToParent(const Vector3dd& a, const Time& t) const;
  virtual void associateTimeline(Timeline* timelinePtr);
  virtual void setPhaseError(const DeltaTime& dtPhaseErr);
  virtual std::ostream& print(std::ostream& os) const;

  Quaternion quaFromParent(const Time& t) const;
  Quaternion quadFromParent(const Time& t) const;
  Quaternion quaddFromParent(const Time& t) const;
  Matrix3 matFromParent(const Time& t) const;
  double distToParent(const Time& t) const;

  // Quantities between this frame and another frame of the same tree.
  Vector3 rotate(const Vector3& v, const Frame* fTarget, const Time& t) const;
  Vector3d rotate(const Vector3d& s, const Frame* fTarget, const Time& t) const;
  Vector3dd rotate(const Vector3dd& a, const Frame* fTarget, const Time& t) const;
  Vector3 transform(const Vector3& v, const Frame* fTarget, const Time& t) const;
  Vector3d transform(const Vector3d& s, const Frame* fTarget, const Time& t) const;
  Vector3dd transform(const Vector3dd& a, const Frame* fTarget, const Time& t) const;
  Vector3 project(const Vector3& v, const Frame* fTarget, const Time& t) const;
  Vector3d project(const Vector3d& s, const Frame* fTarget, const Time& t) const;
  Vector3dd project(const Vector3dd& a, const Frame* fTarget, const Time& t) const;
  Vector3 pos(const Frame* fTarget, const Time& t) const;
  Vector3d posd(const Frame* fTarget, const Time& t) const;
  Vector3dd posdd(const Frame* fTarget, const Time& t) const;
  Vector3 dir(const Frame* const fRefPtr, const Time& t) const;
  Rot rot(const Frame* fTarget, const Time& t) const;
  Rotd rotd(const Frame* fTarget, const Time& t) const;
  Rotdd rotdd(const Frame* fTarget, const Time& t) const;
  Quaternion qua(const Frame* fTarget, const Time& t) const;
  Matrix3 mat(const Frame* fTarget, const Time& t) const;
  double dist(const Frame* fTarget, const Time& t = Time()) const;
  Doubled distd(const Frame* fTarget, const Time& t = Time()) const;

private:
  // The frames below the nearest common ancestor of this frame and the target.
  void pathTo(const Frame* fTarget, std::vector<const Frame*>& ascFrames,
              std::vector<const Frame*>& descFrames) const;
  template <class V, class ToParent, class FromParent>
  V walkPath(const V& x, const Frame* fTarget, const Time& t, ToParent toParent, FromParent fromParent) const;
  template <class R, class FromParent>
  R composePath(const Frame* fTarget, const Time& t, FromParent fromParent) const;

  std::string sName;
  TreeNode<Frame*> node;
  bool bFree;
};

std::ostream& operator<<(std::ostream& os, const Frame& frame);
std::ostream& operator<<(std::ostream& os, const Frame* frame);
