/*
 * Builds the environment set-up from configured objects and frames, checking that the special ones
 * are not ambiguous. An item's index is stored as its id, so callers must pass the position the
 * item gets in its list. Entry k of the object list and name k of the object names describe the
 * same object, and the frames follow the same pattern. prepareSetup has to run before the items
 * are added, because it empties those lists, and checkReferences belongs after the last item.
 */
#include "attitude/config/EnvironmentMgr.h"

#include "attitude/config/HixKeywords.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelChanges.h"
#include "attitude/toolkit/MetaKernel.h"
#include "attitude/toolkit/ToolkitErrors.h"

namespace simulator {

using sims::EnvironmentIF;

namespace {
// Compared with the result of strToFrameType, so these numbers must stay equal to the codes that
// function returns.
enum FrameType_e { FRAME_ECL = 1, FRAME_EME = 2, FRAME_CBE = 3, FRAME_SBF = 4 };
}  // namespace

// An empty kernelFile means nothing was furnished, and the kernel pool is then left alone. The
// derived manager's environment is destroyed before this body runs, so the kernel is still loaded
// while that happens.
EnvironmentMgrBase::~EnvironmentMgrBase() {
  if (!kernelFile.empty()) {
    sims::unloadKernel(kernelFile.c_str());
    sims::clearKernels();
  }
}

std::string EnvironmentMgrBase::getSpiceErrorMsg() { return sims::pendingToolkitError(); }

void EnvironmentMgrBase::prepareSetup(const std::string& kernelPath, const sims::MessageHandlerIF* messages) {
  environmentSetup.objects.clear();
  environmentSetup.frames.clear();
  // Indices start at 0, so -1 marks an entry not found yet and a test for >= 0 detects one already
  // set.
  environmentSetup.sunObjectId = environmentSetup.earthObjectId = -1;
  environmentSetup.targetObjectId = environmentSetup.spacecraftObjectId = -1;
  environmentSetup.targetFrameId = environmentSetup.spacecraftFrameId = -1;
  if (!kernelPath.empty()) {
    // The toolkit would block for ever opening a FIFO, the kernel's or one
    // its meta-kernel lists (a missing one gets the toolkit's own message).
    const std::string refused = sims::firstKernelNotARegularFile(kernelPath);
    if (!refused.empty()) throw std::runtime_error("Cannot load kernel " + refused + ": not a regular file");
    // Has to be a named object that lives across loadKernel: an unnamed temporary would be gone
    // before the load makes any change to report.
    const sims::KernelRecoveryReport recovered([messages](const std::string& change) {
      if (messages != nullptr) messages->reportWarning(change, 0.0);
    });
    sims::loadKernel(kernelPath.c_str());
    // Under the RETURN error action a refused kernel leaves the toolkit returning at once.
    if (return_c()) throw std::runtime_error("Cannot load kernel " + kernelPath + ": " + getSpiceErrorMsg());
  }
  // Stored only after the load succeeded, so the destructor does not unload a kernel that was
  // refused.
  kernelFile = kernelPath;
}

void EnvironmentMgrBase::checkReferences() const {
  if (refObjectIdx < 0) {
    throw std::runtime_error(
        "No reference object defined in object list, add 'isReferenceObj=\"true\"' to one object in the HIX "
        "configuration file.");
  }
  if (refFrameIdx < 0) {
    throw std::runtime_error(
        "No reference frame defined in frame list, add 'isReferenceFrame=\"true\"' to one frame in the HIX "
        "configuration file.");
  }
}

void EnvironmentMgrBase::addHixObject(const model::HIXObject& object, int index) {
  // Classified before anything is stored, so an unknown mnemonic throws with the set-up unchanged.
  const auto [kind, identifier] = object.getEnvObjType(index);
  EnvironmentIF::EnvironmentObject_s entry;
  entry.name = object.parserName;
  entry.bufferPos = object.bufferPos;
  entry.bufferPosTimeStep = object.bufferPosTimeStep;
  entry.bufferVel = object.bufferVel;
  entry.bufferVelTimeStep = object.bufferVelTimeStep;
  entry.gravity = object.gravity;
  entry.orbitingName = object.orbitingName;

  if (object.isTargetObj) {
    // Index 0 counts as set: with the first target at 0, a second one finds 0 >= 0 and throws.
    if (environmentSetup.targetObjectId >= 0) {
      throw std::runtime_error("More than one target object defined in object list in the HIX configuration file.");
    }
    environmentSetup.targetObjectId = index;
  }
  if (object.isReferenceObj) {
    if (refObjectIdx >= 0) {
      throw std::runtime_error(
          "More than one reference object defined in object list in the HIX configuration file.");
    }
    refObjectIdx = index;
  }
  // The configured isBody flag decides only for other objects; a spacecraft is never a body and a
  // celestial body always is one.
  switch (kind) {
    case model::HIXObject::kSpacecraft:
      entry.isBody = false;
      environmentSetup.spacecraftObjectId = index;
      break;
    case model::HIXObject::kOtherObject:
      entry.isBody = object.isBody;
      break;
    case model::HIXObject::kCelestialBody:
      entry.isBody = true;
      if (identifier == utils::hixUtils::strToRefBody("SUN")) {
        environmentSetup.sunObjectId = index;
      } else if (identifier == utils::hixUtils::strToRefBody("EARTH")) {
        environmentSetup.earthObjectId = index;
      }
      break;
    default:
      throw std::runtime_error("Unsupported environment object type for simulator mapping.");
  }
  // The entry carries the parser name and the parallel list the SPICE name; both must be appended
  // together to keep their positions equal.
  environmentSetup.objects.push_back(entry);
  envObjectNames.push_back(object.spiceName);
}

void EnvironmentMgrBase::addHixFrame(const model::HIXFrame& frame, int index) {
  const int32_t type = utils::hixUtils::strToFrameType(frame.mnemonic);
  if (type < 0) throw std::runtime_error("No environment frame defined for mnemonic: " + frame.mnemonic);
  EnvironmentIF::EnvironmentFrame_s entry;
  entry.name = frame.parserName;
  entry.bufferAtt = frame.bufferAtt;
  entry.bufferAttTimeStep = frame.bufferAttTimeStep;

  if (frame.isReferenceFrame) {
    if (refFrameIdx >= 0) {
      throw std::runtime_error("More than one reference frame defined in frame list in the HIX configuration file.");
    }
    refFrameIdx = index;
  }
  // Type 4 gives SPACECRAFT, not dynamic, and sets the spacecraft frame. Type 3 gives INERTIAL but
  // dynamic, and sets the target frame. Other types are inertial and fixed.
  entry.refFrame = type == FRAME_SBF ? EnvironmentIF::SPACECRAFT : EnvironmentIF::INERTIAL;
  entry.isDynamic = type == FRAME_CBE;
  if (type == FRAME_CBE) environmentSetup.targetFrameId = index;
  if (type == FRAME_SBF) environmentSetup.spacecraftFrameId = index;
  environmentSetup.frames.push_back(entry);
  envFrameNames.push_back(frame.spiceName);
}

}  // namespace simulator
