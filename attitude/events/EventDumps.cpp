#include "attitude/events/EventHandler.h"

#include "attitude/config/TimeUtils.h"

#include <ostream>

namespace sims {

namespace {

const char kNested[] = "      ";

const char* flag(bool value) { return value ? "TRUE" : "FALSE"; }

std::string plural(std::size_t count) { return count == 1 ? "" : "s"; }

std::string timeText(double t) {
  std::string text;
  if (!TimeUtils::formatAbsoluteTime(t, text, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU)) return "<invalid>";
  return text;
}

template <class Definition>
void dumpDefinition(std::ostream& out, const char* title, const std::unique_ptr<Definition>& definition) {
  if (definition == nullptr) return;
  out << title << std::endl;
  definition->dumpData(out, kNested);
}

void dumpPoints(std::ostream& out, const char* axis, const std::vector<double>& points, bool truncate) {
  out << "   Number of " << axis << "-points = " << points.size() << std::endl;
  for (std::size_t k = 1; k <= points.size(); ++k) {
    out << "      " << axis << "-point [" << k << "]" << (k < 10 ? " " : "") << "     = ";
    if (truncate) {
      out << static_cast<long long>(points[k - 1]);
    } else {
      out << points[k - 1];
    }
    out << " (degrees)" << std::endl;
  }
}

void dumpFieldOfView(std::ostream& out, const EventHandler::EventConfig_s& event) {
  switch (event.fovType) {
    case EventHandler::FOV_CIRCULAR:
      out << "   Diameter         = " << event.diameter << " (degrees)" << std::endl;
      break;
    case EventHandler::FOV_RECTANGULAR:
      out << "   Width            = " << event.width << " (degrees)" << std::endl;
      out << "   Height           = " << event.height << " (degrees)" << std::endl;
      break;
    case EventHandler::FOV_CUSTOM:
      // The X points are written as whole numbers, the Y points in full.
      dumpPoints(out, "X", event.fovXPoints, true);
      dumpPoints(out, "Y", event.fovYPoints, false);
      break;
    default:
      break;
  }
}

void dumpArea(std::ostream& out, const EventHandler::EventConfig_s& event) {
  switch (event.areaType) {
    case EventHandler::AREA_NOT_SET:
      break;
    case EventHandler::AREA_NONE:
      out << "   Area type        = NONE" << std::endl;
      break;
    case EventHandler::AREA_RADIUS:
      out << "   Area type        = RADIUS" << std::endl;
      out << "   Area radius      = " << event.areaRadius << " (meters)" << std::endl;
      break;
    case EventHandler::AREA_ANGLE:
      out << "   Area type        = ANGLE" << std::endl;
      out << "   Area angle       = " << event.areaAngle << " (degrees)" << std::endl;
      break;
    default:
      out << "   Area type        = UNDEFINED" << std::endl;
      break;
  }
}

void dumpThermal(std::ostream& out, const EventHandler::EventConfig_s& event) {
  if (event.thermalType == EventHandler::THERMAL_NONE) return;
  if (event.thermalType != EventHandler::THERMAL_ZX) {
    out << "   Thermal type     = UNDEFINED" << std::endl;
    return;
  }
  out << "   Thermal type     = ZX" << std::endl;
  out << "   Minimum Sun angle   = " << event.minSunAngle << " (degrees)" << std::endl;
  out << "   Minimum inclusive   = " << flag(event.minInclusive) << std::endl;
  out << "   Maximum Sun angle   = " << event.maxSunAngle << " (degrees)" << std::endl;
  out << "   Maximum inclusive   = " << flag(event.maxInclusive) << std::endl;
}

void dumpPanel(std::ostream& out, const EventHandler::EventConfig_s& event) {
  static const char* const kWords[] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z", "NORMAL"};
  if (event.panelType == EventHandler::PANEL_UNDEFINED) return;
  const bool known = event.panelType >= EventHandler::PANEL_PLUS_X && event.panelType <= EventHandler::PANEL_NORMAL;
  out << "   Panel type       = " << (known ? kWords[event.panelType - 1] : "UNDEFINED") << std::endl;
}

}  // namespace

void EventHandler::dumpEventConfig(std::ostream& out) const {
  if (defaultSurface != nullptr) {
    out << "Default surface:" << std::endl;
    defaultSurface->dumpData(out, "   ");
  } else {
    out << "No default surface defined" << std::endl;
  }
  if (eventConfigs.empty()) {
    out << "No event definitions found" << std::endl;
    return;
  }
  out << "Found " << eventConfigs.size() << " event definition" << plural(eventConfigs.size()) << std::endl;
  for (std::size_t i = 0; i < eventConfigs.size(); ++i) {
    const EventConfig_s& event = eventConfigs[i];
    const EventDef_s& kind = eventDefList[event.type];
    out << "Event: " << i + 1 << " (index = " << i << ")" << std::endl;
    out << "   Name             = " << event.name << std::endl;
    out << "   Type             = " << kind.name << std::endl;
    out << "   Aggregate        = " << flag(event.aggregate) << std::endl;
    if (event.outputUnitDefined) out << "   Output unit      = " << event.outputUnit << std::endl;
    if (event.minValueDefined) out << "   Minimum value    = " << event.minValue << std::endl;
    if (event.maxValueDefined) out << "   Maximum value    = " << event.maxValue << std::endl;
    if (event.thresholdDefined) out << "   Threshold        = " << event.threshold << std::endl;
    out << "   Inverted         = " << flag(event.inverted) << std::endl;
    if (kind.isParametric) out << "   Get profile      = " << flag(event.getProfile) << std::endl;
    if (event.timeStepDefined) out << "   Time step        = " << event.timeStep << " (seconds)" << std::endl;
    if (event.fovType != FOV_NONE) {
      static const char* const kFovWords[] = {"CIRCULAR", "RECTANGULAR", "CUSTOM"};
      const bool known = event.fovType >= FOV_CIRCULAR && event.fovType <= FOV_CUSTOM;
      out << "   FOV type         = " << (known ? kFovWords[event.fovType - 1] : "UNDEFINED") << std::endl;
    }
    dumpDefinition(out, "   Boresight:", event.boresight);
    dumpDefinition(out, "   Reference axis:", event.refAxis);
    dumpFieldOfView(out, event);
    dumpDefinition(out, "   Object:", event.object);
    dumpDefinition(out, "   Target:", event.target);
    dumpDefinition(out, "   Plane X-axis:", event.planeX);
    dumpDefinition(out, "   Plane Y-axis:", event.planeY);
    dumpArea(out, event);
    dumpThermal(out, event);
    dumpPanel(out, event);
    dumpDefinition(out, "   Panel normal:", event.panelNormal);
    dumpDefinition(out, "   Surface:", event.surface);
  }
}

void EventHandler::dumpEventDataList(std::ostream& out, const std::vector<int>& eventIndices,
                                     const std::vector<EventDefinitions::EventData_s>& results) const {
  if (results.empty()) {
    out << "No events computed" << std::endl;
    return;
  }
  out << "Computed " << results.size() << " event" << plural(results.size()) << std::endl;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const EventDefinitions::EventData_s& result = results[i];
    out << "Event: " << i + 1 << " (index = " << i << ")" << std::endl;
    // Lists of different lengths or unknown indices name no event.
    const int index = i < eventIndices.size() ? eventIndices[i] : -1;
    if (!validIndex(index)) {
      out << "   Event index      = " << index << " (no such event)" << std::endl;
      continue;
    }
    const EventConfig_s& event = eventConfigs[index];
    const EventDef_s& kind = eventDefList[event.type];
    out << "   Event name = " << event.name << std::endl;
    out << "   Event type = " << kind.name << std::endl;
    if (result.windows.empty()) {
      out << "   No event windows found" << std::endl;
    } else {
      out << "   Found " << result.windows.size() << " event window" << plural(result.windows.size()) << std::endl;
    }
    for (std::size_t j = 0; j < result.windows.size(); ++j) {
      const EventDefinitions::EventWindow_s& window = result.windows[j];
      out << "   Event window: " << j + 1 << " (index = " << j << ")" << std::endl;
      out << "      Window start time = " << timeText(window.startTime) << std::endl;
      out << "      Window end time   = " << timeText(window.endTime) << std::endl;
      if (window.valuesDefined) {
        out << "      Minimum value     = " << window.valueMin << std::endl;
        out << "      Maximum value     = " << window.valueMax << std::endl;
      }
    }
    if (!kind.isParametric) continue;
    if (result.parameterProfile.getProfileDefined()) {
      out << "   Parameter profile defined" << std::endl;
      result.parameterProfile.dumpData(out, kNested);
    } else {
      out << "   Parameter profile not defined" << std::endl;
    }
  }
}

}  // namespace sims
