// Checks of a field of view: type, algorithm, angles, pixels, sub-view edges
// (whose positions are computed here), conditions and attitude offsets.
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// Indexed by edge number, so the order must follow the DR_EDGE_ constants from DR_EDGE_LEFT to
// DR_EDGE_TOP.
const char* const kEdgeName[4] = {"left", "right", "bottom", "top"};
// Indexed by fovType in the messages, so a new type needs its name at the matching place.
const char* const kTypeName[5] = {"WIDTH_ONLY", "RECTANGULAR", "SQUARE", "CIRCULAR", "DYNAMIC"};

// Returns false so that a check can report and fail in one return statement. The empty default
// serves messages without a placeholder.
bool error(const char* format, const char* text = "") {
  DR_CHECK_ERROR(format, text);
  return false;
}

// The message goes through "%s" as plain text, so placeholders in it are not filled in; callers
// that need a type name build the whole text first.
bool errorWithNote(const char* format, const char* note) {
  DR_CHECK_ERROR("%s", format);
  DR_NOTE("%s", note);
  return false;
}

// Checks one field of view and completes it on the way: checkAngleCount() sets the third angle of
// a circular field and checkEdges() the position of constant edges. Each check reports its own
// fault and returns false, and run() adds which FOV and experiment it belongs to. Both pointers
// are borrowed, so the object must not outlive the description data.
class FOVCheck {
 public:
  FOVCheck(DRFOV_t* fov, const DRExperiment_t* experiment) : fov_(fov), expLabel_(experiment->label) {}

  void run() {
    // The chain stops at the first failing check, so the order matters: edges are placed only once
    // angles and pixel sizes have passed, and a FOV refused earlier keeps its edge positions
    // untouched.
    if (checkAlgorithm() && checkAngleRanges() && checkAngleCount() && checkPixels() && checkEdges() &&
        checkStraylightDuration() && checkConditions() && checkOffsets())
      return;
    DR_NOTE("In FOV %s in exp %s", fov_->label, expLabel_);
  }

 private:
  // An algorithm and the DYNAMIC type require each other; an empty algorithm name counts as none
  // given.
  bool checkAlgorithm() const {
    const bool hasAlgorithm = fov_->algorithm[0] != '\0';
    if (hasAlgorithm && fov_->fovType != DR_FOV_DYNAMIC) return error("Algorithm only allowed on DYNAMIC type");
    if (!hasAlgorithm && fov_->fovType == DR_FOV_DYNAMIC) return error("Algorithm mandatory for DYNAMIC type");
    return true;
  }

  // Zero passes here because it stands for an angle that was not given; checkAngleCount() decides
  // whether that is allowed. The upper limit is exclusive: 179.9 passes, 180 does not.
  bool checkAngleRanges() const {
    const double* g = fov_->geometricAngle;
    const double* s = fov_->straylightAngle;
    if (g[0] < 0.0 || g[1] < 0.0) return error("Invalid geometric angle, less than zero");
    if (s[0] < 0.0 || s[1] < 0.0) return error("Invalid straylight angle, less than zero");
    if (g[0] >= 180.0 || g[1] >= 180.0)
      return errorWithNote("Invalid geometric angle, value >= 180 deg", "Viewing frustum invalid for large angles");
    if (s[0] >= 180.0 || s[1] >= 180.0)
      return errorWithNote("Invalid straylight angle, value >= 180 deg", "Viewing frustum invalid for large angles");
    return true;
  }

  // Counts angles by testing for zero. A geometric angle is mandatory except on DYNAMIC, while
  // straylight angles may be left out. The third angle of a circular field is filled in before the
  // test, so it is written even if the count then proves wrong.
  bool checkAngleCount() {
    const double g1 = fov_->geometricAngle[0], g2 = fov_->geometricAngle[1];
    const double s1 = fov_->straylightAngle[0], s2 = fov_->straylightAngle[1];
    bool geometricFault = false;
    bool straylightFault = false;
    const char* expected = nullptr;
    switch (fov_->fovType) {
      case DR_FOV_CIRCULAR:
        fov_->geometricAngle[2] = g1;
        fov_->straylightAngle[2] = s1;
        // a circular field is given by one angle, like a square one
        [[fallthrough]];
      case DR_FOV_WIDTH_ONLY:
      case DR_FOV_SQUARE:
        geometricFault = g1 == 0.0 || g2 != 0.0;
        straylightFault = s2 != 0.0;
        expected = "Expected one angle";
        break;
      case DR_FOV_RECTANGULAR:
        geometricFault = g1 == 0.0 || g2 == 0.0;
        // Both straylight angles or neither: 30 and 0 is a fault, 0 and 0 is not.
        straylightFault = (s1 == 0.0) != (s2 == 0.0);
        expected = "Expected two angles";
        break;
      case DR_FOV_DYNAMIC:
        geometricFault = g1 != 0.0 || g2 != 0.0;
        straylightFault = s1 != 0.0 || s2 != 0.0;
        expected = "Expected no angles";
        break;
      default:
        return true;
    }
    if (!geometricFault && !straylightFault) return true;
    // With both kinds wrong, only the geometric fault is reported.
    return errorWithNote(geometricFault ? "Invalid number of geometric angles" : "Invalid number of straylight angles",
                         expected);
  }

  bool checkPixels() const {
    // The left edge alone decides whether a sub-view counts as defined.
    const bool subView = fov_->subView[DR_EDGE_LEFT].edgeType != DR_EDGE_NONE;
    const int type = fov_->fovType;
    switch (type) {
      case DR_FOV_WIDTH_ONLY:
        // WIDTH_ONLY has no vertical extent, hence no pixel height and no bottom edge; a sub-view
        // needs its left and right edges.
        if (fov_->pixelHeight != 0) return error("Pixel height not allowed on type WIDTH_ONLY");
        if (subView && (fov_->subView[DR_EDGE_RIGHT].edgeType == DR_EDGE_NONE ||
                        fov_->subView[DR_EDGE_BOTTOM].edgeType != DR_EDGE_NONE))
          return errorWithNote("Invalid sub-view edges on type WIDTH_ONLY", "Expected left and right edge definitions");
        return true;
      case DR_FOV_RECTANGULAR:
      case DR_FOV_SQUARE:
        if (type == DR_FOV_RECTANGULAR && fov_->pixelWidth != 0 && fov_->pixelHeight == 0)
          return error("Pixel height mandatory when width defined");
        // A square takes its width for both directions, and checkEdges() relies on that when it
        // places the bottom and top edges.
        if (type == DR_FOV_SQUARE && fov_->pixelHeight != 0) return error("Pixel height not allowed on type SQUARE");
        if (subView && fov_->subView[DR_EDGE_TOP].edgeType == DR_EDGE_NONE)
          return errorWithNote(("Invalid sub-view edges on type " + std::string(kTypeName[type])).c_str(),
                               "Expected all four edge definitions here");
        return true;
      case DR_FOV_CIRCULAR:
      case DR_FOV_DYNAMIC:
        if (fov_->pixelWidth != 0) return error("No pixel size allowed on type %s", kTypeName[type]);
        if (subView)
          return errorWithNote(("Invalid sub-view edges on type " + std::string(kTypeName[type])).c_str(),
                               "No edge definitions allowed here");
        return true;
      default:
        return true;
    }
  }

  // Adds the name of the edge to the error, which the messages themselves leave out.
  bool edgeFault(int edge, const char* format, const char* text = "") const {
    DR_CHECK_ERROR(format, text);
    DR_NOTE("In sub-FOV %s edge definition", kEdgeName[edge]);
    return false;
  }

  // The angular position of a constant edge; pixel indices spread over the field.
  bool placeConstantEdge(int edge, double angle, int pixels) {
    DRFOVEdge_t& entry = fov_->subView[edge];
    // The field is centred on zero: an angle of 20 spans -10 to 10.
    const double low = -angle / 2.0;
    const double high = angle / 2.0;
    const bool lowSide = edge == DR_EDGE_LEFT || edge == DR_EDGE_BOTTOM;
    // The field's own border is the fallback. It stays when the value lies outside the field, so a
    // left edge at -12 in a 20 degree field ends up at -10.
    entry.position = lowSide ? low : high;
    if (!YRKCompareLabels(entry.unit, "pixels")) {
      // A unit other than pixels is not converted; the value is compared directly with the field's
      // angles.
      if (entry.value >= low && entry.value <= high) entry.position = entry.value;
      return true;
    }
    // A negative pixel index lies outside the field like one beyond its end.
    const double rounded = entry.value + 0.5;
    // Adding 0.5 and truncating rounds to the nearest index: 3.4 gives 3, 3.5 gives 4. The sign
    // must be tested before the cast, which truncates towards zero and would turn -0.1 into index
    // 0. At least two pixels are needed, or the division by pixels - 1 below would be by zero.
    if (pixels >= 2 && rounded >= 0.0 && static_cast<long long>(rounded) < pixels) {
      const long long index = static_cast<long long>(rounded);
      // Index 0 falls on the low border and the last index on the high one. With 20 degrees and
      // 101 pixels, index 25 gives -10 + 25 * 20 / 100 = -5.
      entry.position = low + static_cast<double>(index) * (high - low) / (pixels - 1);
    }
    // Testing the width is enough for both directions, since checkPixels() demands a height on
    // RECTANGULAR once a width is given.
    if (fov_->pixelWidth == 0) return edgeFault(edge, "Sub-view pixel value needs FOV pixel size");
    return true;
  }

  // The value of such an edge comes from a parameter, so no position is computed; only the
  // parameter's kind, type and unit are checked. The null test must stay first, as the later tests
  // read the parameter.
  bool checkStateParameterEdge(int edge) const {
    const char* label = fov_->subView[edge].parameter;
    const DRParameter_s* parameter = DRGetParameterL(expLabel_, label, nullptr);
    if (parameter == nullptr) return edgeFault(edge, "Unknown sub-view state parameter %s", label);
    if (parameter->stateParameter == 0) return edgeFault(edge, "Sub-view parameter %s not a state param", label);
    const bool rawNumber = parameter->rawType == DR_RAW_UINT || parameter->rawType == DR_RAW_INT ||
                           parameter->rawType == DR_RAW_REAL;
    const bool engNumber = parameter->engType == DR_ENG_UINT || parameter->engType == DR_ENG_INT ||
                           parameter->engType == DR_ENG_REAL;
    // One numeric type, raw or engineering, is enough.
    if (!rawNumber && !engNumber) {
      DR_CHECK_ERROR("Invalid sub-view state param %s value type", label);
      DR_NOTE("Param RAW|ENG type must be UINT|INT|REAL");
      DR_NOTE("In sub-FOV %s edge definition", kEdgeName[edge]);
      return false;
    }
    if (parameter->hasUnit == 0 || parameter->unit == nullptr)
      return edgeFault(edge, "No unit defined for sub-view parameter %s", label);
    // Pixels are settled here, before the conversion to degrees is tried; they have a meaning only
    // if the FOV has a pixel size.
    if (YRKCompareLabels(parameter->unit, "pixels")) {
      if (fov_->pixelWidth == 0) return edgeFault(edge, "Pixel parameter unit needs FOV pixel size");
      return true;
    }
    double factor = 0.0;
    // Only the success of the conversion matters; the factor is not used.
    if (YRKConvertValue(parameter->unit, "degrees", &factor, 1.0)) return true;
    DR_CHECK_ERROR("Incompatible sub-view state param %s unit", label);
    DR_NOTE("Found unit %s expected unit %s", parameter->unit, "degrees");
    DR_NOTE("In sub-FOV %s edge definition", kEdgeName[edge]);
    return false;
  }

  bool checkEdges() {
    for (int edge = DR_EDGE_LEFT; edge <= DR_EDGE_TOP; ++edge) {
      const bool horizontal = edge == DR_EDGE_LEFT || edge == DR_EDGE_RIGHT;
      // Only RECTANGULAR has a vertical angle and pixel count of its own. With angles 20 and 10
      // its left edge falls back to -10 and its bottom edge to -5; a square uses the first angle
      // for all four.
      const bool second = !horizontal && fov_->fovType == DR_FOV_RECTANGULAR;
      const double angle = second ? fov_->geometricAngle[1] : fov_->geometricAngle[0];
      const int pixels = second ? fov_->pixelHeight : fov_->pixelWidth;
      switch (fov_->subView[edge].edgeType) {
        case DR_EDGE_CONST:
          if (!placeConstantEdge(edge, angle, pixels)) return false;
          break;
        case DR_EDGE_SP:
          if (!checkStateParameterEdge(edge)) return false;
          break;
        default:
          break;
      }
    }
    return true;
  }

  bool checkStraylightDuration() const {
    return fov_->straylightDuration >= 0.0 || error("Invalid straylight duration, less than zero");
  }

  // The module is looked up first, so an unknown module is not reported as an unknown state.
  bool checkModuleState(const DRFOVState_t* state) const {
    if (DRGetModuleL(expLabel_, state->module) == nullptr) {
      DR_CHECK_ERROR("Unknown condition module %s for MS %s", state->module, state->moduleState);
      return false;
    }
    if (DRGetModuleStateL(expLabel_, state->module, state->moduleState) == nullptr) {
      DR_CHECK_ERROR("Unknown condition MS %s in module %s", state->moduleState, state->module);
      return false;
    }
    return true;
  }

  // Active conditions are checked for modes and module states, imaging conditions for actions and
  // module states. Other state types pass unchecked.
  bool checkConditions() const {
    for (int i = 0; i < fov_->nrOfActive; ++i) {
      const DRFOVState_t* state = fov_->active[i];
      if (state->stateType == DR_FOV_STATE_MODE && DRGetModeL(expLabel_, state->mode) == nullptr)
        return error("Unknown condition mode %s", state->mode);
      if (state->stateType == DR_FOV_STATE_MS && !checkModuleState(state)) return false;
    }
    for (int i = 0; i < fov_->nrOfImaging; ++i) {
      const DRFOVState_t* state = fov_->imaging[i];
      if (state->stateType == DR_FOV_STATE_ACTION && DRGetActionL(expLabel_, state->action) == nullptr)
        return error("Unknown condition action %s", state->action);
      if (state->stateType == DR_FOV_STATE_MS && !checkModuleState(state)) return false;
    }
    return true;
  }

  // An MS angle needs a known module and an SP angle a state parameter that is REAL in raw or
  // engineering form. Other angle types need no lookup and pass.
  bool checkOffset(const DRFOVAngle_t& angle, const char* name) const {
    if (angle.angleType == DR_FOV_ANGLE_MS && DRGetModuleL(expLabel_, angle.stateLabel) == nullptr) {
      DR_CHECK_ERROR("Unknown FOV %s MS module %s", name, angle.stateLabel);
      return false;
    }
    if (angle.angleType != DR_FOV_ANGLE_SP) return true;
    const DRParameter_s* parameter = DRGetParameterL(expLabel_, angle.sourceLabel, nullptr);
    // The three messages take the same two arguments in the same order, which lets one call below
    // report them all.
    const char* format = nullptr;
    if (parameter == nullptr) {
      format = "Unknown FOV %s state parameter %s";
    } else if (parameter->stateParameter == 0) {
      format = "FOV %s parameter %s not a state param";
    } else if (parameter->rawType != DR_RAW_REAL && parameter->engType != DR_ENG_REAL) {
      format = "FOV %s parameter %s shall be of REAL type";
    }
    if (format == nullptr) return true;
    DR_CHECK_ERROR(format, name, angle.sourceLabel);
    return false;
  }

  bool checkOffsets() const {
    return checkOffset(fov_->pitch, "pitch") && checkOffset(fov_->yaw, "yaw") && checkOffset(fov_->roll, "roll");
  }

  // Not const, because the checks store computed angles and edge positions in it.
  DRFOV_t* fov_;
  const char* expLabel_;
};

}  // namespace

// Nothing is returned: faults reach the caller through the error handler only. The experiment must
// not be null, as its label is read at once.
void DRCheckFOV(DRFOV_t* fov, DRExperiment_t* experiment) { FOVCheck(fov, experiment).run(); }
