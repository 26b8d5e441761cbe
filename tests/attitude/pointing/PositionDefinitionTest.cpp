/*
 * Tests how a position definition turns into coordinates: as an environment object, as a landmark
 * in Cartesian or spherical form, or through a name that is resolved when queried. The fixture's
 * module supplies the registry given to the definitions, so stored names, the orbit environment
 * and the message buffer are shared within a test. Queries report success by their return value
 * and leave the reason for a failure in that buffer, which is why the tests clear it before
 * provoking another error.
 */
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"
#include "tests/attitude/pointing/TestVectors.h"

#include <gtest/gtest.h>

namespace {

using qent_test::OrbitEnvironment;
using namespace qent_test;
using sims::PositionDefinition;
using Type = PositionDefinition::PositionType_e;

class PositionDefinitionTest : public ::testing::Test {
protected:
  PositionDefinition object(int id) {
    PositionDefinition position(module.registry());
    position.setObject(id);
    return position;
  }
  // A position named `name` that refers to `reference`, kept by the block handler.
  PositionDefinition& stored(const std::string& name, const std::string& reference) {
    // Allocated on the heap because the returned reference must stay usable after this call.
    auto* position = new PositionDefinition(module.registry());
    position->setCurrentName(name);
    position->setReferenceName(reference);
    module.blocks->addItem(*position);
    return *position;
  }
  // Searches from the newest entry backwards, so a repeated text gives its latest occurrence. With
  // no match it returns a default message instead of dereferencing the end iterator; static
  // storage keeps that reference valid after the return.
  const sims::MessageDefinitions::Message_s& lastMessageMentioning(const std::string& text) {
    static const sims::MessageDefinitions::Message_s none;
    const auto& buffer = module.module.messages->getMessageBuffer();
    for (auto it = buffer.rbegin(); it != buffer.rend(); ++it) {
      if (it->text.find(text) != std::string::npos) {
        return *it;
      }
    }
    return none;
  }

  // GoogleTest builds a new fixture for each test, and with it this module, so a name stored by
  // one test does not turn up in the next.
  qent_test::PointingModule module;
};

TEST_F(PositionDefinitionTest, ObjectsAndCartesianLandmarksFollowTheEnvironment) {
  const double t = 3600.0;
  double out[3];
  PositionDefinition spacecraft = object(OrbitEnvironment::QENTSAT);
  ASSERT_TRUE(spacecraft.getPosition(t, out)) << module.texts();
  double expected[3], velocity[3];
  OrbitEnvironment::state(t, OrbitEnvironment::QENTSAT, expected, velocity);
  qent_test::expectNear(qent_test::vec(out), qent_test::vec(expected), 1e-6);

  // A landmark 1000 km along the body-fixed X axis turns with the planet.
  const double local[3] = {1.0e6, 2.0e5, -3.0e5};
  PositionDefinition landmark(module.registry());
  landmark.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, local);
  double fixed[3][3];
  for (double time : {0.0, t, 40000.0}) {
    ASSERT_TRUE(landmark.getPosition(time, out));
    // Mars sits at the inertial origin until orbit.shift is set, so the rotated local vector is
    // the whole answer and no body position is added.
    OrbitEnvironment::marsFixed(time, fixed);
    qent_test::expectNear(qent_test::vec(out), qent_test::mat(fixed) * qent_test::vec(local), 1e-6);
  }
  // A landmark at the body's centre has nothing to rotate, so the shifted position must come back
  // exactly and needs no tolerance.
  const double origin[3] = {0.0, 0.0, 0.0};
  module.orbit.shift[0] = 7.5e9;
  landmark.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, origin);
  ASSERT_TRUE(landmark.getPosition(77.0, out));
  EXPECT_EQ(out[0], 7.5e9);
  EXPECT_EQ(out[1], 0.0);
}

TEST_F(PositionDefinitionTest, EvaluationRefusesIncompleteOrInconsistentForms) {
  const double xyz[3] = {1.0, 2.0, 3.0};
  // The first row is wrong twice, with a spacecraft as the body and the unknown frame 99; the
  // complaint expected right after the summary line is the one about the object. The other two
  // rows have one bad id each.
  const struct {
    int object;
    int frame;
    const char* message;
  } landmarks[] = {{OrbitEnvironment::QENTSAT, 99, "Position object must be a celestial body"},
                   {17, OrbitEnvironment::MARS_FIXED, "Position object is not valid"},
                   {OrbitEnvironment::MARS, 99, "Position frame is not valid"}};
  double out[3];
  for (const auto& c : landmarks) {
    module.clearMessages();
    PositionDefinition landmark(module.registry());
    landmark.setLandmark(c.object, c.frame, xyz);
    EXPECT_FALSE(landmark.getPosition(0.0, out)) << c.message;
    EXPECT_TRUE(module.mentions("Cannot evaluate landmark position definition\nPositionDefinition: " +
                                std::string(c.message)))
        << module.texts();
  }
  module.clearMessages();
  PositionDefinition empty(module.registry());
  // Preset to a real value to prove that a failed query leaves its output alone: it must still
  // read OBJECT after the call.
  Type type = Type::OBJECT;
  EXPECT_FALSE(empty.getPositionType(type));
  EXPECT_EQ(type, Type::OBJECT);
  EXPECT_TRUE(module.mentions("Position type is UNDEFINED"));

  module.clearMessages();
  PositionDefinition landmark(module.registry());
  landmark.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, xyz);
  int id = -1;
  // A landmark is tied to a body but is not that body, so asking for an object id fails instead of
  // giving MARS.
  EXPECT_FALSE(landmark.getObject(id));
  EXPECT_TRUE(module.mentions("Position object has not been defined"));
}

TEST_F(PositionDefinitionTest, ReferenceNamesResolveToObjectsFirstThenToStoredPositions) {
  PositionDefinition& named = stored("Sun", "MARS");  // a stored position that shadows nothing
  (void)named;
  PositionDefinition byName(module.registry());
  byName.setReferenceName("sun");  // the environment matches names without regard to case
  Type type = Type::UNDEFINED;
  ASSERT_TRUE(byName.getPositionType(type));
  EXPECT_EQ(type, Type::OBJECT);
  // Two candidates match the name: the environment's Sun and the stored position, which refers to
  // MARS. Getting SUN shows that the object won.
  int id = -1;
  ASSERT_TRUE(byName.getObject(id));
  EXPECT_EQ(id, OrbitEnvironment::SUN);
  std::string reference;
  EXPECT_FALSE(byName.getReferenceName(reference));

  stored("Base", "MARS");
  PositionDefinition viaStore(module.registry());
  // Resolution runs from "base" to the stored "Base" to MARS. The id is that of the end of the
  // chain, while the reported name has the stored spelling, not the one typed here.
  viaStore.setReferenceName("base");
  ASSERT_TRUE(viaStore.getObject(id));
  EXPECT_EQ(id, OrbitEnvironment::MARS);
  ASSERT_TRUE(viaStore.getReferenceName(reference));
  EXPECT_EQ(reference, "Base");
}

TEST_F(PositionDefinitionTest, UnknownAndCircularReferencesFailEveryQueryWithTheirTrace) {
  PositionDefinition missing(module.registry());
  missing.setReferenceName("Nowhere");
  missing.setFileAndLineTrace("request.xml", 42);
  double out[3];
  // Two rounds, since a failed lookup must not change the definition so that the second query
  // succeeds or loses its trace.
  for (int attempt = 0; attempt < 2; ++attempt) {
    module.clearMessages();
    EXPECT_FALSE(missing.getPosition(0.0, out));
    const auto& message = lastMessageMentioning("Cannot resolve position definition Nowhere");
    EXPECT_EQ(message.fileTrace, "request.xml");
    EXPECT_EQ(message.lineTrace, 42);
  }

  // A -> B -> A and a definition naming itself end with an error, not a stack overflow.
  stored("A", "B");
  stored("B", "A");
  stored("Self", "self");
  // The first user walks A, B, A. The second reaches Self and comes straight back, as "self"
  // matches it without regard to case.
  for (const char* name : {"A", "Self"}) {
    module.clearMessages();
    PositionDefinition user(module.registry());
    user.setReferenceName(name);
    EXPECT_FALSE(user.getPosition(0.0, out)) << name;
    EXPECT_TRUE(module.mentions("Circular chain of definition references")) << module.texts();
  }
}

TEST_F(PositionDefinitionTest, EqualityComparesOnlyTheFieldsOfTheForm) {
  const double a[3] = {1.0, 2.0, 3.0};
  // Differs from a in the last coordinate alone, 3.5 against 3.0, so comparing just body and frame
  // would give the wrong answer.
  const double b[3] = {1.0, 2.0, 3.5};
  PositionDefinition first(module.registry());
  PositionDefinition second(module.registry());
  first.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, a);
  second.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, b);
  bool equal = true;
  ASSERT_TRUE(first.checkIfEqual(second, equal));
  EXPECT_FALSE(equal);
  // Left-over cartesian fields do not count once both are objects.
  first.setObject(OrbitEnvironment::MARS);
  second.setObject(OrbitEnvironment::MARS);
  ASSERT_TRUE(first.checkIfEqual(second, equal));
  EXPECT_TRUE(equal);
  second.setObject(OrbitEnvironment::SUN);
  ASSERT_TRUE(first.checkIfEqual(second, equal));
  EXPECT_FALSE(equal);
  PositionDefinition undefined(module.registry());
  // The return value says whether a comparison could be made; the answer goes to the second
  // argument. An undefined form cannot be compared, so the preset true must survive.
  equal = true;
  EXPECT_FALSE(first.checkIfEqual(undefined, equal));
  EXPECT_TRUE(equal);
}

TEST_F(PositionDefinitionTest, SphericalLandmarksLieOnTheirSurfaceAndSettersReplaceTheForm) {
  sims::SurfaceDefinition sphere = BlockBuilder(module.registry()).marsSphere(3.0e6);
  PositionDefinition landmark(module.registry());
  // Longitude 90 and latitude 0 point along the body-fixed Y axis; radius 3.0e6 plus altitude 1000
  // puts the point at 3.001e6 on it.
  landmark.setLandmark(sphere, 90.0, 0.0, 1000.0);
  double out[3];
  double fixed[3][3];
  ASSERT_TRUE(landmark.getPosition(500.0, out));
  OrbitEnvironment::marsFixed(500.0, fixed);
  qent_test::expectNear(qent_test::vec(out), qent_test::mat(fixed) * Vec{0.0, 3.001e6, 0.0}, 1e-6);

  sims::SurfaceDefinition copy(module.registry());
  // The start values differ from those set above (0 against 90, 1 against 0, 0 against 1000), so
  // an output that was not written shows up.
  double longitude = 0.0, latitude = 1.0, altitude = 0.0;
  ASSERT_TRUE(landmark.getLandmark(copy, longitude, latitude, altitude));
  EXPECT_EQ(longitude, 90.0);
  EXPECT_EQ(latitude, 0.0);
  EXPECT_EQ(altitude, 1000.0);
  bool equal = false;
  ASSERT_TRUE(copy.checkIfEqual(sphere, equal));
  EXPECT_TRUE(equal);

  // Becoming an object drops the landmark form; the spherical getter must refuse instead of
  // handing back the old angles.
  landmark.setObject(OrbitEnvironment::SUN);
  module.clearMessages();
  EXPECT_FALSE(landmark.getLandmark(copy, longitude, latitude, altitude));
  EXPECT_TRUE(module.mentions("Spherical position landmark has not been defined"));
}

}  // namespace
