#pragma once

#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "tests/attitude/PointingModule.h"

#include <gtest/gtest.h>

namespace qent_test {

// Definitions over the orbit environment and complete blocks of every
// pointing mode, to be changed by each test.
class BlockBuilder {
public:
  using Block = sims::BlockDefinition;
  using Mode = Block::PointingMode_e;

  explicit BlockBuilder(const sims::ModuleRegistryIF* moduleRegistry) : registry(moduleRegistry) {}

  sims::DirectionDefinition direction(double x, double y, double z, int frame) const {
    sims::DirectionDefinition d(registry);
    d.setCoordinates(x, y, z, frame);
    return d;
  }
  sims::DirectionDefinition scAxis(double x, double y, double z) const {
    return direction(x, y, z, OrbitEnvironment::SC);
  }
  sims::DirectionDefinition inertial(double x, double y, double z) const {
    return direction(x, y, z, OrbitEnvironment::EME2000);
  }
  sims::PositionDefinition object(int id) const {
    sims::PositionDefinition p(registry);
    p.setObject(id);
    return p;
  }
  sims::DirectionDefinition between(int from, int to, bool derivative) const {
    sims::DirectionDefinition d(registry);
    d.setOriginTarget(object(from), object(to), derivative);
    return d;
  }
  sims::SurfaceDefinition marsSphere(double radius = 3.3e6) const {
    sims::SurfaceDefinition s(registry);
    s.setOrigin(object(OrbitEnvironment::MARS));
    s.setFrame(OrbitEnvironment::MARS_FIXED);
    const double radii[3] = {radius, radius, radius};
    s.setSemiAxis(radii);
    return s;
  }
  sims::PositionDefinition landmark(double longitude, double latitude) const {
    sims::PositionDefinition p(registry);
    p.setLandmark(marsSphere(), longitude, latitude, 0.0);
    return p;
  }

  // Boresight +Z, the mode's targets, an align phase angle (spacecraft +X
  // towards the ecliptic-ish inertial +Z) and an HGA request.
  void complete(Block& block, Mode mode) const {
    block.setHGARequest(Block::HGARequest_e::TRACK, false);
    if (mode != Mode::CAPTURE && mode != Mode::SPICE) {
      block.setBoresight(scAxis(0.0, 0.0, 1.0), false);
    }
    if (mode != Mode::CAPTURE && mode != Mode::GSEP && mode != Mode::SPICE) {
      block.setPhaseAngleAlignAxis(scAxis(1.0, 0.0, 0.0), inertial(0.0, 0.0, 1.0), 0.0, false);
    }
    switch (mode) {
      case Mode::INERTIAL:
        block.setInertialPointing(inertial(1.0, 2.0, 0.5));
        break;
      case Mode::TRACK:
        block.setTrackPointing(object(OrbitEnvironment::MARS));
        break;
      case Mode::GROUND_TRACK:
        block.setGroundTrackPointing(landmark(20.0, 10.0));
        break;
      case Mode::LIMB:
        block.setLimbPointing(inertial(0.0, 1.0, 0.0), 1.0e5, sims::SurfaceDefinition::LimbHeightType_e::LIMB_HEIGHT_DISTANCE,
                              marsSphere());
        break;
      case Mode::VELOCITY:
        block.setVelocityPointing(between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
        break;
      case Mode::SPECULAR:
        block.setSpecularPointing(marsSphere());
        break;
      case Mode::TERMINATOR:
        block.setTerminatorPointing(marsSphere());
        break;
      case Mode::ILLUM_POINT:
        block.setIllumPointPointing(marsSphere());
        break;
      case Mode::CAPTURE:
        block.setCapturePointing(100.0, nullptr, true);
        break;
      case Mode::GSEP:
        block.setGSEPPointing(true, true, true);
        break;
      case Mode::SPICE:
        block.setSPICEPointing(false);
        break;
      default:
        break;
    }
  }

  const sims::ModuleRegistryIF* registry;
};

// A test over the pointing module with the builder at hand.
class BlockFixture : public ::testing::Test {
protected:
  sims::BlockDefinition complete(sims::BlockDefinition::PointingMode_e mode) {
    sims::BlockDefinition block(module.registry());
    make.complete(block, mode);
    return block;
  }

  PointingModule module;
  BlockBuilder make{module.registry()};
};

}  // namespace qent_test
