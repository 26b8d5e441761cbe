#include "attitude/pointing/SurfaceDefinition.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/DefinitionCopies.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/ReferenceResolution.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <string>

namespace sims {

SurfaceDefinition::SurfaceDefinition(const ModuleRegistryIF* registry)
    : DefinitionBase(registry, "SurfaceDefinition"), envHandler(environmentOf(registry)) {}

SurfaceDefinition::SurfaceDefinition(const SurfaceDefinition& other)
    : DefinitionBase(other), envHandler(other.envHandler) {
  copyData(other);
}

SurfaceDefinition& SurfaceDefinition::operator=(const SurfaceDefinition& other) {
  if (this != &other) {
    DefinitionBase::operator=(other);
    copyData(other);
  }
  return *this;
}

SurfaceDefinition::~SurfaceDefinition() = default;

void SurfaceDefinition::initData() {
  origin.reset();
  frame = -1;
  isSemiAxisDefined = false;
  MathUtils::nullVect(semiAxis);
  isEllipsoidAttitudeDefined = false;
  MathUtils::nullMatrix(ellipsoidAttitude);
}

void SurfaceDefinition::copyData(const SurfaceDefinition& other) {
  envHandler = other.envHandler;
  origin = copyOf(other.origin);
  frame = other.frame;
  isSemiAxisDefined = other.isSemiAxisDefined;
  isEllipsoidAttitudeDefined = other.isEllipsoidAttitudeDefined;
  MathUtils::copyVect(other.semiAxis, semiAxis);
  MathUtils::copyMatrix(other.ellipsoidAttitude, ellipsoidAttitude);
}

void SurfaceDefinition::clearData() { origin.reset(); }

bool SurfaceDefinition::getOrigin(PositionDefinition& out) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  out = *origin;
  return true;
}

std::unique_ptr<PositionDefinition> SurfaceDefinition::getOrigin() {
  if (!resolve_and_evaluate()) {
    return nullptr;
  }
  return std::make_unique<PositionDefinition>(*origin);
}

void SurfaceDefinition::setOrigin(const PositionDefinition& position) {
  origin = std::make_unique<PositionDefinition>(position);
  resetIsEvaluated();
}

bool SurfaceDefinition::getFrame(int& frameId) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  frameId = frame;
  return true;
}

void SurfaceDefinition::setFrame(int frameId) {
  frame = frameId;
  std::string name;
  if (envHandler != nullptr) {
    envHandler->getEnvFrameName(frameId, name);
  }
  resetIsEvaluated();
}

bool SurfaceDefinition::getSemiAxis(double semiAxes[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  MathUtils::copyVect(semiAxis, semiAxes);
  return true;
}

void SurfaceDefinition::setSemiAxis(const double semiAxes[3]) {
  MathUtils::copyVect(semiAxes, semiAxis);
  isSemiAxisDefined = true;
  resetIsEvaluated();
}

bool SurfaceDefinition::getEllipsoidAttitude(double attitude[3][3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  MathUtils::copyMatrix(ellipsoidAttitude, attitude);
  return true;
}

void SurfaceDefinition::setEllipsoidAttitude(const double attitude[3][3]) {
  MathUtils::copyMatrix(attitude, ellipsoidAttitude);
  isEllipsoidAttitudeDefined = true;
  resetIsEvaluated();
}

void SurfaceDefinition::setDefaultEllipsoidAttitude() {
  MathUtils::identityMatrix(ellipsoidAttitude);
  isEllipsoidAttitudeDefined = true;
  resetIsEvaluated();
}

bool SurfaceDefinition::resolveReference() {
  std::string name;
  if (!referenceToFollow(name)) {
    return true;
  }
  BlockHandler* store = getBlockHandlerRef();
  SurfaceDefinition* target = store != nullptr ? store->getSurfaceDefinition(name) : nullptr;
  return followReference(target, "surface", name, [this](const SurfaceDefinition& found) { *this = found; });
}

bool SurfaceDefinition::evaluateDefinition() {
  if (getIsEvaluated()) {
    return true;
  }
  const char* failure = "Cannot evaluate surface definition";
  if (origin == nullptr) {
    reportError(failure, 0.0);
    reportInfo("Surface origin position has not been defined", 0.0);
    return false;
  }
  if (!origin->resolve_and_evaluate()) {
    reportInfo("In origin position of surface definition", 0.0);
    return false;
  }
  if (envHandler == nullptr || !envHandler->isEnvFrameValid(frame)) {
    reportError(failure, 0.0);
    reportInfo("Surface reference frame is not valid", 0.0);
    return false;
  }
  if (!isSemiAxisDefined) {
    reportError(failure, 0.0);
    reportInfo("Semi-axis has not been defined", 0.0);
    return false;
  }
  if (!isEllipsoidAttitudeDefined) {
    MathUtils::identityMatrix(ellipsoidAttitude);
    isEllipsoidAttitudeDefined = true;
  }
  setIsEvaluated(true);
  return true;
}

bool SurfaceDefinition::checkIfEqual(SurfaceDefinition& other, bool& equal) {
  if (!resolve_and_evaluate() || !other.resolve_and_evaluate()) {
    return false;
  }
  if (envHandler != other.envHandler) {
    equal = false;
    return true;
  }
  bool sameOrigin = false;
  if (!origin->checkIfEqual(*other.origin, sameOrigin)) {
    return false;
  }
  bool same = sameOrigin && frame == other.frame;
  for (int i = 0; i < 3 && same; ++i) {
    same = semiAxis[i] == other.semiAxis[i];
    for (int j = 0; j < 3 && same; ++j) {
      same = ellipsoidAttitude[i][j] == other.ellipsoidAttitude[i][j];
    }
  }
  equal = same;
  return true;
}

}  // namespace sims
