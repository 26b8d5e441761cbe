#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "fdmath/DeltaTime.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionNotFound.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionStringStream.h"
#include "fdmath/Frame.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

std::vector<std::string> namesOf(const std::vector<Frame*>& frames) {
  std::vector<std::string> names;
  for (const Frame* f : frames) names.push_back(f->getName());
  return names;
}

// A: B (X, A), D (X); B and D are siblings.
class FrameTree : public QuietTrace {
protected:
  FrameTree()
      : a("A", nullptr, false),
        b(new Frame("B", &a, true)),
        d(new Frame("D", &a, false)),
        xUnderB(new Frame("X", b, false)),
        aUnderB(new Frame("A", b, false)),
        xUnderD(new Frame("X", d, false)) {}

  Frame a;
  Frame* b;
  Frame* d;
  Frame* xUnderB;
  Frame* aUnderB;
  Frame* xUnderD;
};

TEST_F(FrameTree, StructureLookupAndAncestry) {
  EXPECT_EQ(namesOf(a.getChildrenPtr()), (std::vector<std::string>{"B", "D"}));
  EXPECT_EQ(xUnderD->depth(), 2u);
  EXPECT_EQ(xUnderD->root(), &a);
  EXPECT_EQ(xUnderB->getFreeAncestorPtr(), b);
  EXPECT_EQ(d->getFreeAncestorPtr(), nullptr);
  bool found = false;
  EXPECT_EQ(a.find("X", found), xUnderB);  // first in pre-order
  EXPECT_TRUE(found);
  EXPECT_EQ(a.find("nothing", found), nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(b->find("B"), b);
  EXPECT_EQ(b->getDescendantPtr("X"), xUnderB);
  EXPECT_TRUE(xUnderB->isAncestor(&a));
  EXPECT_TRUE(xUnderB->isAncestor(xUnderB));
  EXPECT_FALSE(b->isAncestor(xUnderB));
}

TEST_F(FrameTree, NamesMustBeUniqueInTheParentsSubtree) {
  EXPECT_EQ([&]() -> std::string {
              try {
                new Frame("B", &a, false);
              } catch (const ExceptionString& e) {
                return e.what();
              }
              return "accepted";
            }(),
            "Frame \"B\" Already exists in the Tree which roots at node \"A\"");
  EXPECT_EQ(a.getChildrenPtr().size(), 2u);
  EXPECT_NO_THROW(new Frame("b", &a, false));  // case matters
  EXPECT_THROW(new Frame("X", &a, false), ExceptionString);
}

TEST_F(FrameTree, FailedLookupsListTheTree) {
  try {
    a.getDescendantPtr("X");
    ADD_FAILURE() << "two frames named X accepted";
  } catch (const ExceptionString& e) {
    EXPECT_EQ(std::string(e.what()), "expected one child with name \"X\", but found 2");
  }
  EXPECT_THROW(a.find("Q"), ExceptionNotFound);
}

TEST(FrameTreeTrace, NotFoundListsEveryFrameInPreOrder) {
  Frame root("A", nullptr, false);
  new Frame("B", &root, false);
  const std::string trace = stderrOf([&] { root.find("Q"); });
  EXPECT_NE(trace.find("  element Frame \"Q\" not found in Tree with root at node \"A\"."), std::string::npos)
      << trace;
  EXPECT_NE(trace.find("(Frames found in tree: \"A\"; \"B\";.)"), std::string::npos) << trace;
}

TEST_F(FrameTree, FramesOfTwoTreesHaveNoPath) {
  Frame other("Other", nullptr, false);
  EXPECT_THROW(b->isAncestor(&other), ExceptionStringStream);
  EXPECT_THROW(b->rot(&other, Time()), ExceptionStringStream);
}

TEST_F(FrameTree, CloningCopiesTheSubtree) {
  std::unique_ptr<Frame> copy(a.clone());
  EXPECT_EQ(copy->getParentPtr(), nullptr);
  EXPECT_EQ(namesOf(copy->getChildrenPtr()), (std::vector<std::string>{"B", "D"}));
  EXPECT_TRUE(copy->find("B")->isFree());
  EXPECT_EQ(namesOf(copy->find("B")->getChildrenPtr()), (std::vector<std::string>{"X", "A"}));
  EXPECT_THROW(b->clone(), ExceptionString);
  EXPECT_EQ(a.getChildrenPtr().size(), 2u);
}

TEST_F(FrameTree, DestructionRemovesTheSubtreeAndKeepsSiblingOrder) {
  new Frame("E", &a, false);
  delete d;
  EXPECT_EQ(namesOf(a.getChildrenPtr()), (std::vector<std::string>{"B", "E"}));
  b->deleteRecursive();
  EXPECT_TRUE(b->getChildrenPtr().empty());
  EXPECT_EQ(b->getParentPtr(), &a);
}

TEST_F(FrameTree, PrintedForms) {
  std::ostringstream os;
  os << *b << " " << &a.getTreeNode();
  EXPECT_EQ(os.str(), "frame \"B\" A");
}

TEST_F(FrameTree, BaseFramesCoincideWithTheirParents) {
  const Time t(3.0);
  const Vector3 v(1, 2, 3);
  EXPECT_EQ(xUnderB->pos(xUnderD, t), Vector3());
  EXPECT_EQ(xUnderB->rotate(v, xUnderD, t), v);
  EXPECT_EQ(xUnderB->dist(&a, t), 0.0);
  EXPECT_EQ(xUnderB->qua(xUnderD, t).w, 1.0);
  EXPECT_TRUE(std::isnan(xUnderB->distd(&a, t).getXd()));
  EXPECT_THROW(xUnderB->dir(&a, t), ExceptionDivisionByZero);
  EXPECT_EQ(b->quadFromParent(t).w, 0.0);
  EXPECT_TRUE(b->getValidity() == FrameValidity(false, Time(0.0), Time(0.0)));
  EXPECT_THROW(b->associateTimeline(nullptr), ExceptionNotFound);
  EXPECT_THROW(b->setPhaseError(DeltaTime(1.0)), ExceptionNotFound);
}

// A frame displaced and turned relative to its parent.
class MovedFrame : public Frame {
public:
  MovedFrame(const std::string& name, Frame* parent, const Vector3& offset, const Rot& turn)
      : Frame(name, parent, false), displacement(offset), rotation(turn) {}
  Vector3 posFromParent(const Time&) const override { return displacement; }
  Rot rotFromParent(const Time&) const override { return rotation; }

private:
  Vector3 displacement;
  Rot rotation;
};

TEST(FrameKinematics, PathsComposeDisplacementsAndRotations) {
  Frame root("root", nullptr, false);
  auto* child = new MovedFrame("child", &root, Vector3(1, 0, 0), Rot(Vector3(0, 0, 1), 0.5));
  auto* grandchild = new MovedFrame("grandchild", child, Vector3(0, 2, 0), Rot());
  auto* sibling = new MovedFrame("sibling", &root, Vector3(0, 0, 3), Rot(Vector3(1, 0, 0), -0.3));
  const Time t;
  // The grandchild's origin seen from the root adds both displacements.
  const Vector3 origin = grandchild->pos(&root, t);
  const Vector3 expected = Vector3(1, 0, 0) + Vector3(0, 2, 0) * Rot(Vector3(0, 0, 1), 0.5);
  EXPECT_NEAR(norm(origin - expected), 0.0, 1e-15);
  EXPECT_EQ(child->transformToParent(Vector3(), t), Vector3(1, 0, 0));
  EXPECT_NEAR(norm(child->transformFromParent(Vector3(1, 0, 0), t)), 0.0, 1e-15);
  // Rotating there and back gives the vector again.
  const Vector3 v(0.3, -0.7, 1.1);
  EXPECT_NEAR(norm(sibling->rotate(grandchild->rotate(v, sibling, t), grandchild, t) - v), 0.0, 1e-15);
  // Between siblings: this frame's rotation times the inverse of the other's.
  const Quaternion q = child->qua(sibling, t);
  const Quaternion expectedQ = (child->rotFromParent(t) * inv(sibling->rotFromParent(t))).getQuaternion();
  EXPECT_NEAR(std::fabs(q.x * expectedQ.x + q.y * expectedQ.y + q.z * expectedQ.z + q.w * expectedQ.w), 1.0, 1e-15);
  EXPECT_EQ(child->rotate(v, &root, t), child->rotateToParent(v, t));
}

// A frame displaced from its parent and turning about the parent's z axis.
class SpinningFrame : public Frame {
public:
  explicit SpinningFrame(Frame* parent) : Frame("spinning", parent, false) {}
  Vector3 posFromParent(const Time&) const override { return Vector3(2, -1, 0.5); }
  Rot rotFromParent(const Time&) const override { return Rot(Vector3(0, 0, 1), 0.4); }
  Rotd rotdFromParent(const Time& t) const override { return Rotd(rotFromParent(t), Vector3(0, 0, 0.1)); }
};

TEST(FrameKinematics, MovingFrameTransformsRoundTrip) {
  Frame root("root", nullptr, false);
  const Frame* spinning = new SpinningFrame(&root);
  const Time t;
  const Vector3d s(Vector3(1, 2, 3), Vector3(-0.2, 0.1, 0.3));
  const Vector3d back = spinning->transformToParent(spinning->transformFromParent(s, t), t);
  EXPECT_NEAR(norm(back._v - s._v), 0.0, 1e-14);
  EXPECT_NEAR(norm(back._vd - s._vd), 0.0, 1e-14);
  // The parent's origin seen from the turning frame moves against the turn.
  const Vector3d origin = root.posd(spinning, t);
  EXPECT_NEAR(norm(origin._vd + cross(Vector3(0, 0, 0.1), origin._v)), 0.0, 1e-14);
}

}  // namespace
