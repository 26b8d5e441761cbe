/*
 * Holds the configured objects and frames as plain records and sorts an object into celestial
 * body, spacecraft or other object by its mnemonic.
 */
#include "attitude/config/HIXObject.h"

#include "attitude/config/HixKeywords.h"
#include "attitude/config/StringUtils.h"

#include <stdexcept>

namespace model {

// The mnemonic is upper-cased so that it matches keywords in any letter case; the parser and SPICE
// names are kept exactly as given.
HIXObject::HIXObject(std::string objectParserName, std::string objectMnemonic, std::string objectSpiceName,
                     bool objectBufferPos, double objectBufferPosTimeStep, bool objectBufferVel,
                     double objectBufferVelTimeStep, bool objectIsTargetObj, bool objectIsReferenceObj,
                     bool objectIsBodyDefined, bool objectIsBody, double objectGravity, std::string objectOrbitingName,
                     std::string objectEclipseEvt, std::string objectPenumbraEvt, double objectPenumbraFactor)
    : parserName(std::move(objectParserName)),
      mnemonic(sims::StringUtils::toUpper(std::move(objectMnemonic))),
      spiceName(std::move(objectSpiceName)),
      orbitingName(std::move(objectOrbitingName)),
      eclipseEvt(std::move(objectEclipseEvt)),
      penumbraEvt(std::move(objectPenumbraEvt)),
      bufferPos(objectBufferPos),
      bufferPosTimeStep(objectBufferPosTimeStep),
      bufferVel(objectBufferVel),
      bufferVelTimeStep(objectBufferVelTimeStep),
      isTargetObj(objectIsTargetObj),
      isReferenceObj(objectIsReferenceObj),
      isBodyDefined(objectIsBodyDefined),
      isBody(objectIsBody),
      gravity(objectGravity),
      penumbraFactor(objectPenumbraFactor) {}

// The second value depends on the kind: the reference body's code, 0 for the spacecraft, or the
// caller's index. Known bodies are tried first, so "sun", stored as "SUN", yields its body code
// and ignores both the index and isBodyDefined.
std::pair<int32_t, int32_t> HIXObject::getEnvObjType(int32_t index) const {
  const int32_t body = utils::hixUtils::strToRefBody(mnemonic);
  if (body >= 0) return {kCelestialBody, body};
  if (mnemonic == "SPACECRAFT") return {kSpacecraft, 0};
  // An unlisted mnemonic needs isBodyDefined: at index 5 it then gives {kOtherObject, 5}. Without
  // the flag, or with a negative index, it throws, which also catches misspelt body names.
  if (index >= 0 && isBodyDefined) return {kOtherObject, index};
  throw std::runtime_error("No environment object defined for mnemonic: " + mnemonic);
}

// Unlike an object's, this mnemonic is checked only when the frame is added to the environment
// set-up.
HIXFrame::HIXFrame(std::string frameParserName, std::string frameMnemonic, std::string frameSpiceName,
                   bool frameBufferAtt, double frameBufferAttTimeStep, bool frameIsReferenceFrame)
    : parserName(std::move(frameParserName)),
      mnemonic(sims::StringUtils::toUpper(std::move(frameMnemonic))),
      spiceName(std::move(frameSpiceName)),
      bufferAtt(frameBufferAtt),
      bufferAttTimeStep(frameBufferAttTimeStep),
      isReferenceFrame(frameIsReferenceFrame) {}

}  // namespace model
