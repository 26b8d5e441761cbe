/*
 * Checks the XML text that direction, position and surface definitions write, and the messages
 * left behind when writing fails. Both tests run a table of cases: each case calls the fixture's
 * writer, which returns the text and reports success through a flag. The first table expects
 * complete elements and no messages; the second expects the text written up to the failure,
 * followed by messages from the innermost cause outwards.
 */
#include "tests/attitude/pointing/WriterTesting.h"

#include <functional>

namespace {

using qent_test::OrbitEnvironment;
using sims::DirectionDefinition;
using sims::PositionDefinition;
using sims::SurfaceDefinition;

class DefinitionWriterTest : public qent_test::WriterFixture {
protected:
  // Sets a name, origin, frame, semi-axes and attitude, so that every part of the surface element
  // is written. The failure test starts from the same surface and spoils just its origin.
  SurfaceDefinition fullSurface() const {
    SurfaceDefinition s(module.registry());
    s.setCurrentName("MARS_ELL");
    s.setOrigin(make.object(OrbitEnvironment::MARS));
    s.setFrame(OrbitEnvironment::MARS_FIXED);
    // Given in metres and written in kilometres: 3396190.0 becomes 3396.19 and 3376200.0 becomes
    // 3376.2.
    const double axes[3] = {3396190.0, 3396190.0, 3376200.0};
    s.setSemiAxis(axes);
    // Not symmetric, so that rows and columns cannot be swapped unseen.
    const double attitude[3][3] = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}};
    // Each axis element takes one column of this matrix: axisA is written as 1, 4, 7, axisB as 2,
    // 5, 8 and axisC as 3, 6, 9.
    s.setEllipsoidAttitude(attitude);
    return s;
  }
  PositionDefinition landmarkXyz() const {
    PositionDefinition p(module.registry());
    // Metres again, with a sign and an exponent to format: the values are written as 1, -2.5 and
    // 3500 kilometres.
    const double xyz[3] = {1000.0, -2500.0, 3.5e6};
    p.setLandmark(OrbitEnvironment::MARS, OrbitEnvironment::MARS_FIXED, xyz);
    return p;
  }
};

TEST_F(DefinitionWriterTest, EachKindIsWrittenInTheRequestGrammar) {
  DirectionDefinition cartesian = make.inertial(0.25, -1.0, 2.0);
  // The angle brackets in the name must come out as entities, or the attribute would break the
  // XML.
  cartesian.setCurrentName("D<1>");
  DirectionDefinition spherical(module.registry());
  // The two-number form takes longitude first and then latitude, and is written as lon and lat
  // instead of x, y and z.
  spherical.setCoordinates(30.0, -12.5, OrbitEnvironment::TILTED);
  DirectionDefinition alias(module.registry());
  alias.setCurrentName("ALIAS");
  // With both a name and a reference, the element carries the two as attributes and has no
  // children.
  alias.setReferenceName("SC_Z");
  // A copy of a named definition refers to it by its name.
  DirectionDefinition rotated(module.registry());
  // The rotation axis is written with ref ALIAS and not SC_Z: when a copied definition has a name
  // of its own, that name wins over the reference it holds.
  rotated.setRotatedDirVec(make.scAxis(1.0, 0.0, 0.0), alias, 45.5);
  DirectionDefinition crossed(module.registry());
  crossed.setCrossDirVec(make.scAxis(1.0, 0.0, 0.0), make.scAxis(0.0, 1.0, 0.0));
  DirectionDefinition projected(module.registry());
  // The order of the arguments matters: the first is written as dirVector, the second as
  // normalVector.
  projected.setProjVecToPlaneDirVec(alias, make.scAxis(0.0, 0.0, 1.0));
  // An object position is written with the object's name in ref, the same form a reference to
  // another definition takes.
  PositionDefinition named = make.object(OrbitEnvironment::MARS);
  named.setCurrentName("P1");
  PositionDefinition referred(module.registry());
  referred.setReferenceName("Other");
  SurfaceDefinition surfaceRef(module.registry());
  surfaceRef.setReferenceName("MARS_ELL");
  PositionDefinition spherePoint(module.registry());
  // The surface is given by reference, so its name can go into the surface attribute. The altitude
  // of 1500.0 metres is written as 1.5 kilometres.
  spherePoint.setLandmark(surfaceRef, 10.0, -20.0, 1500.0);

  // The arguments after the definition are the element name, the leading indent and the success
  // flag. An empty name selects the default: dirVector, orbit or surface. Nested elements are
  // indented three spaces further than their parent. The operator attribute appears when the
  // origin and target direction is a derivative and is left out otherwise.
  const struct {
    std::function<std::string(bool&)> write;
    const char* expected;
  } cases[] = {
      {[&](bool& ok) { return written(cartesian, "", "   ", ok); },
       "   <dirVector name=\"D&lt;1&gt;\" frame=\"EME2000\">\n"
       "      <x> 0.25 </x>\n      <y> -1 </y>\n      <z> 2 </z>\n   </dirVector>\n"},
      {[&](bool& ok) { return written(spherical, "boresight", "", ok); },
       "<boresight frame=\"TILTED\">\n   <lon units=\"deg\"> 30 </lon>\n   <lat units=\"deg\"> -12.5 </lat>\n"
       "</boresight>\n"},
      {[&](bool& ok) { return written(alias, "", "", ok); }, "<dirVector name=\"ALIAS\" ref=\"SC_Z\" />\n"},
      {[&](bool& ok) { return written(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true), "", "",
                                      ok); },
       "<dirVector operator=\"derivative\">\n   <origin ref=\"MARS\" />\n   <target ref=\"QENTSAT\" />\n"
       "</dirVector>\n"},
      {[&](bool& ok) { return written(make.between(OrbitEnvironment::QENTSAT, OrbitEnvironment::SUN, false), "t",
                                      "", ok); },
       "<t>\n   <origin ref=\"QENTSAT\" />\n   <target ref=\"SUN\" />\n</t>\n"},
      {[&](bool& ok) { return written(rotated, "", "", ok); },
       "<dirVector ref=\"rotate\">\n   <axis frame=\"SC\">\n      <x> 1 </x>\n      <y> 0 </y>\n      <z> 0 </z>\n"
       "   </axis>\n   <rotationAxis ref=\"ALIAS\" />\n   <rotationAngle units=\"deg\"> 45.5 </rotationAngle>\n"
       "</dirVector>\n"},
      {[&](bool& ok) { return written(crossed, "", "", ok); },
       "<dirVector>\n   <dirVector frame=\"SC\">\n      <x> 1 </x>\n      <y> 0 </y>\n      <z> 0 </z>\n"
       "   </dirVector>\n   <dirVector frame=\"SC\">\n      <x> 0 </x>\n      <y> 1 </y>\n      <z> 0 </z>\n"
       "   </dirVector>\n</dirVector>\n"},
      {[&](bool& ok) { return written(projected, "", "", ok); },
       "<dirVector>\n   <dirVector ref=\"ALIAS\" />\n   <normalVector frame=\"SC\">\n      <x> 0 </x>\n"
       "      <y> 0 </y>\n      <z> 1 </z>\n   </normalVector>\n</dirVector>\n"},
      {[&](bool& ok) { return written(named, "", "", ok); }, "<orbit name=\"P1\" ref=\"MARS\" />\n"},
      {[&](bool& ok) { return written(referred, "target", "", ok); }, "<target ref=\"Other\" />\n"},
      {[&](bool& ok) { return written(landmarkXyz(), "", "", ok); },
       "<orbit>\n   <origin ref=\"MARS\" />\n   <position frame=\"IAU_MARS\">\n"
       "      <x units=\"km\"> 1 </x>\n      <y units=\"km\"> -2.5 </y>\n      <z units=\"km\"> 3500 </z>\n"
       "   </position>\n</orbit>\n"},
      {[&](bool& ok) { return written(spherePoint, "", "", ok); },
       "<orbit>\n   <position surface=\"MARS_ELL\">\n      <lon units=\"deg\"> 10 </lon>\n"
       "      <lat units=\"deg\"> -20 </lat>\n      <altitude units=\"km\"> 1.5 </altitude>\n   </position>\n"
       "</orbit>\n"},
      {[&](bool& ok) { return written(fullSurface(), "", "", ok); },
       "<surface name=\"MARS_ELL\" frame=\"IAU_MARS\">\n   <origin ref=\"MARS\" />\n"
       "   <a units=\"km\"> 3396.19 </a>\n   <b units=\"km\"> 3396.19 </b>\n   <c units=\"km\"> 3376.2 </c>\n"
       "   <axisA frame=\"IAU_MARS\">\n      <x> 1 </x>\n      <y> 4 </y>\n      <z> 7 </z>\n   </axisA>\n"
       "   <axisB frame=\"IAU_MARS\">\n      <x> 2 </x>\n      <y> 5 </y>\n      <z> 8 </z>\n   </axisB>\n"
       "   <axisC frame=\"IAU_MARS\">\n      <x> 3 </x>\n      <y> 6 </y>\n      <z> 9 </z>\n   </axisC>\n"
       "</surface>\n"},
      {[&](bool& ok) { return written(surfaceRef, "", "", ok); }, "<surface ref=\"MARS_ELL\" />\n"},
  };
  for (const auto& c : cases) {
    // Starts out false, so a writer that forgets to report success fails the case.
    bool ok = false;
    // Kept in its own statement: the call sets ok, which the next check reads.
    EXPECT_EQ(c.write(ok), c.expected);
    EXPECT_TRUE(ok) << c.expected;
  }
  // Messages are not cleared between cases, so one check at the end covers the whole table.
  EXPECT_EQ(module.texts(), "");
}

TEST_F(DefinitionWriterTest, FailuresNameTheCauseAndTheDefinitionKind) {
  DirectionDefinition groundTrack(module.registry());
  // This kind has no form in the grammar. The type is looked at after the start tag is out, so
  // that tag remains in the text.
  groundTrack.setGTrackDirVec(make.object(OrbitEnvironment::QENTSAT), make.marsSphere());
  DirectionDefinition noFrame(module.registry());
  // The frame name belongs inside the start tag, so with an unknown frame the text stops before
  // the tag is closed.
  noFrame.setCoordinates(1.0, 0.0, 0.0, -1);
  PositionDefinition noObject(module.registry());
  // 17 is not an object of the environment. The position is accepted here and fails later, when
  // its name is needed for writing.
  noObject.setObject(17);
  DirectionDefinition badOrigin(module.registry());
  badOrigin.setOriginTarget(noObject, make.object(OrbitEnvironment::SUN), false);
  // The trailing underscore is needed because inline is a keyword.
  SurfaceDefinition inline_ = make.marsSphere();
  PositionDefinition onInlineSurface(module.registry());
  onInlineSurface.setLandmark(inline_, 1.0, 2.0, 0.0);
  // Origin and frame are valid, so the writer gets past the start tag and the origin before it
  // misses the semi-axes.
  SurfaceDefinition noAxes(module.registry());
  noAxes.setOrigin(make.object(OrbitEnvironment::MARS));
  noAxes.setFrame(OrbitEnvironment::MARS_FIXED);
  SurfaceDefinition onBadOrigin = fullSurface();
  onBadOrigin.setOrigin(noObject);

  const struct {
    std::function<std::string(bool&)> write;
    const char* text;
    const char* messages;
  } cases[] = {
      {[&](bool& ok) { return written(groundTrack, "", "", ok); }, "<dirVector>\n",
       "DirectionDefinition: Invalid direction type found\nDirectionDefinition: When writing direction definition\n"},
      {[&](bool& ok) { return written(noFrame, "", "", ok); }, "<dirVector",
       "EnvironmentHandler: Invalid environment frame\n"
       "DirectionDefinition: Getting coordinates frame name to write direction definition\n"},
      // A part that cannot be written fails the whole element.
      {[&](bool& ok) { return written(badOrigin, "", "", ok); }, "<dirVector>\n   <origin",
       "EnvironmentHandler: Invalid environment object\n"
       "PositionDefinition: Getting position object name to write position definition\n"
       "DirectionDefinition: When writing direction definition\n"},
      // No reader could find a surface given inline by name.
      {[&](bool& ok) { return written(onInlineSurface, "", "", ok); }, "<orbit>\n",
       "PositionDefinition: Undefined surface reference for landmark found\n"
       "PositionDefinition: When writing position definition\n"},
      {[&](bool& ok) { return written(PositionDefinition(module.registry()), "", "", ok); }, "<orbit>\n",
       "PositionDefinition: Invalid position type, expected LANDMARK\n"
       "PositionDefinition: When writing position definition\n"},
      {[&](bool& ok) { return written(noAxes, "", "", ok); },
       "<surface frame=\"IAU_MARS\">\n   <origin ref=\"MARS\" />\n",
       "SurfaceDefinition: Undefined ellipsoid semi-axis\nSurfaceDefinition: When writing surface definition\n"},
      {[&](bool& ok) { return written(onBadOrigin, "", "", ok); }, "<surface name=\"MARS_ELL\" frame=\"IAU_MARS\">\n   <origin",
       "EnvironmentHandler: Invalid environment object\n"
       "PositionDefinition: Getting position object name to write position definition\n"
       "SurfaceDefinition: When writing surface definition\n"},
  };
  for (const auto& c : cases) {
    // Each case compares the complete message text, so messages from the case before must be gone.
    module.clearMessages();
    // Starts out true, the reverse of the success test, so the writer has to report the failure
    // itself.
    bool ok = true;
    // Output is not rolled back on failure; a caller has to look at the flag and not at whether
    // text came back.
    EXPECT_EQ(c.write(ok), c.text);
    EXPECT_FALSE(ok) << c.messages;
    EXPECT_EQ(module.texts(), c.messages);
  }
}

}  // namespace
