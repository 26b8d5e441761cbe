#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace model {

// One environment object of the attitude XML configuration.
struct HIXObject {
  std::string parserName;
  std::string mnemonic;
  std::string spiceName;
  std::string orbitingName;
  std::string eclipseEvt;
  std::string penumbraEvt;
  bool bufferPos = false;
  double bufferPosTimeStep = 0.0;
  bool bufferVel = false;
  double bufferVelTimeStep = 0.0;
  bool isTargetObj = false;
  bool isReferenceObj = false;
  bool isBodyDefined = false;
  bool isBody = false;
  double gravity = 0.0;
  double penumbraFactor = 0.0;

  // Environment object kinds of getEnvObjType.
  static constexpr int32_t kCelestialBody = 1;
  static constexpr int32_t kOtherObject = 2;
  static constexpr int32_t kSpacecraft = 3;

  HIXObject() = default;
  // The mnemonic is stored upper-cased.
  HIXObject(std::string parserName, std::string mnemonic, std::string spiceName, bool bufferPos,
            double bufferPosTimeStep, bool bufferVel, double bufferVelTimeStep, bool isTargetObj, bool isReferenceObj,
            bool isBodyDefined, bool isBody, double gravity, std::string orbitingName, std::string eclipseEvt,
            std::string penumbraEvt, double penumbraFactor);

  // The environment kind and identifier of the object at a position of the
  // set-up: a reference body with its code, the spacecraft with 0, or another
  // body-flagged object with its index. Throws when none applies.
  std::pair<int32_t, int32_t> getEnvObjType(int32_t index) const;
};

// One environment frame of the attitude XML configuration.
struct HIXFrame {
  std::string parserName;
  std::string mnemonic;
  std::string spiceName;
  bool bufferAtt = false;
  double bufferAttTimeStep = 0.0;
  bool isReferenceFrame = false;

  HIXFrame() = default;
  // The mnemonic is stored upper-cased.
  HIXFrame(std::string parserName, std::string mnemonic, std::string spiceName, bool bufferAtt,
           double bufferAttTimeStep, bool isReferenceFrame);
};

}  // namespace model
