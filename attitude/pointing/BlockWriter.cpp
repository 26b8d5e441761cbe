#include "attitude/pointing/BlockWriter.h"

#include "attitude/config/ConfigHandler.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/model/AttitudeProfile.h"
#include "attitude/pointing/BlockMetadataPlanning.h"

#include <fmt/format.h>

namespace sims {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// indent, <tag units="...">, each value followed by the spacing, </tag>.
template <class T, class Write>
void writeListElement(std::ostream& os, const std::string& pad, const std::string& indent, const char* tag,
                      const char* units, const std::vector<T>& values, Write writeValue) {
  os << indent << '<' << tag << ' ' << xmlAttribute("units", units) << '>' << pad;
  for (const T& value : values) {
    writeValue(value);
    os << pad;
  }
  os << "</" << tag << '>' << endls;
}

}  // namespace

BlockDefinition::BlockWriter::BlockWriter(const BlockDefinition& definition, const PointingBlock& block,
                                          std::ostream& stream, const OutputDefinitions::OutputDefs_s& settings,
                                          int vstp, std::vector<TimelineDefinitions::PositionError_s> errors,
                                          const std::string& indent, bool relative, Dialect grammar)
    : d(definition),
      flags(definition.definedFlags),
      os(stream),
      defs(settings),
      vstpNumber(vstp),
      positionErrors(std::move(errors)),
      relativeTimes(relative),
      dialect(grammar),
      all(settings.writeAllElements),
      i0(indent),
      i1(i0 + settings.indent),
      im(i1 + settings.indent),
      im1(im + settings.indent),
      im2(im1 + settings.indent) {
  block.getTimeRange(&startTime, &endTime, &refTimes);
}

// The event against which relative times are written: the configured one, or
// the grammar's default (the Zorix grammar warns about it at every block).
void BlockDefinition::BlockWriter::takeEventName() {
  const ConfigHandler* config = d.moduleRegistry != nullptr ? d.moduleRegistry->getConfigHandler() : nullptr;
  eventName = config != nullptr ? config->getRelTimeEventName() : std::string();
  if (!eventName.empty()) {
    return;
  }
  if (dialect == Dialect::GENERIC) {
    eventName = "MASN";
    return;
  }
  eventName = "A84F";
  d.reportWarning(
      "No relTimeEventName was defined in .ini file to be used when writing relative times. Using default: " +
          eventName,
      0.0);
}

bool BlockDefinition::BlockWriter::write() {
  takeEventName();
  os << i0 << "<block";
  std::string name;
  if (d.getCurrentName(name)) {
    os << ' ' << xmlAttribute("name", name);
  }
  std::string reference;
  if (!d.getReferenceName(reference)) {
    reference = d.pointingMode == Mode::GSEP ? "GSEP" : "OBS";
  }
  os << ' ' << xmlAttribute("ref", reference);

  const bool gsepGroup = gsepGroupChosen();
  const bool metadata = metadataChosen();
  const bool attitude = flags.pointingModeDefined;
  if (!metadata && !attitude && !gsepGroup && startTime == 0.0 && endTime == 0.0) {
    os << " />" << endls;
    return true;
  }
  os << '>' << endls;
  if (startTime != 0.0 && !writeTimeElement(i1, startTime, "startTime")) {
    return false;
  }
  if (endTime != 0.0 && !writeTimeElement(i1, endTime, "endTime")) {
    return false;
  }
  if (gsepGroup && !writeGsepGroup()) {
    return false;
  }
  if (attitude && !writeAttitude()) {
    return false;
  }
  if (metadata && !writeMetadata()) {
    return false;
  }
  os << i0 << "</block>" << endls;
  return true;
}

bool BlockDefinition::BlockWriter::gsepGroupChosen() const {
  return d.pointingMode == Mode::GSEP && (flags.boresightDefined || flags.gsepSunPointingDefined ||
                                          flags.gsepEclipticDefined || flags.gsepNorthDefined || all);
}

bool BlockDefinition::BlockWriter::hgaRequestChosen() const {
  return d.hgaRequest != HGARequest_e::UNDEFINED && d.hgaRequest != HGARequest_e::MAINT &&
         (flags.hgaRequestDefined || (all && d.pointingMode != Mode::GSEP));
}

bool BlockDefinition::BlockWriter::mgaRequestChosen() const {
  return d.mgaRequest != MGARequest_e::UNDEFINED && (flags.mgaRequestDefined || (all && d.pointingMode != Mode::GSEP));
}

bool BlockDefinition::BlockWriter::metadataChosen() const {
  const bool common = vstpNumber >= 1 || flags.maintBlockNumberDefined || (d.hasMaintBlockNumber && all) ||
                      !positionErrors.empty() || hgaRequestChosen() || flags.commentTextDefined ||
                      (!d.commentText.empty() && all);
  if (dialect == Dialect::GENERIC) {
    return common;
  }
  // The fixed solar-array angle is read by the Zorix grammar: it opens the
  // metadata on its own, or it would be lost on the way back.
  return common || d.hasBlockMetadataPlanning() || mgaRequestChosen() ||
         (d.allowResetWheelMomentum && d.hasResetWheelMomentum) || d.saRotFixed;
}

bool BlockDefinition::BlockWriter::writeGsepGroup() {
  if (given(flags.boresightDefined) && !writePart(d.boresight, "pointedAxis", i1, "Undefined GSEP pointed axis found")) {
    return false;
  }
  if (given(flags.gsepSunPointingDefined)) {
    writeFlag(i1, "sunPointing", d.gsepSunPointing);
  }
  if (given(flags.gsepEclipticDefined)) {
    writeFlag(i1, "ecliptic", d.gsepEcliptic);
  }
  if (given(flags.gsepNorthDefined)) {
    writeFlag(i1, "north", d.gsepNorth);
  }
  return true;
}

bool BlockDefinition::BlockWriter::writeMetadata() {
  const bool zorix = dialect == Dialect::ZORIX;
  os << i1 << "<metadata>" << endls;
  const bool wheelTarget =
      zorix && d.allowResetWheelMomentum && d.hasResetWheelMomentum && d.resetWheelMomentumValues != nullptr;
  // An observation's permission to reset the wheel momentum is an attribute
  // of its planning element, without which its momentum target reads back
  // refused; a block referring to another has the permission of that block.
  std::string reference;
  const bool ownWheelReset = wheelTarget && !d.getReferenceName(reference);
  if (zorix && d.hasBlockMetadataPlanning()) {
    d.blockMetadataPlanning->writeZorixPlanningTag(os, im, startTime, endTime, defs, ownWheelReset);
  } else if (ownWheelReset) {
    os << im << "<planning " << BlockMetadataPlanning::wheelResetAttribute() << "/>" << endls;
  }
  if (vstpNumber >= 1) {
    writeText(im, "vstpNumber", fmt::format("{:03}", vstpNumber));
  }
  if (flags.maintBlockNumberDefined || (d.hasMaintBlockNumber && all)) {
    writeText(im, "mntBlockNumber", fmt::format("{:04}", d.maintBlockNumber));
  }
  if (!positionErrors.empty() && !writePositionErrors()) {
    return false;
  }
  if (hgaRequestChosen()) {
    static const char* const requests[] = {"", "track", "track_if_possible", "track_when_possible", "ele-090", "stow"};
    const int request = static_cast<int>(d.hgaRequest);
    if (request < 1 || request > 5) {
      return fail("Invalid HGA request found");
    }
    writeText(im, "hgaRequest", requests[request]);
  }
  if (zorix && mgaRequestChosen()) {
    static const char* const requests[] = {"", "track", "stow"};
    const int request = static_cast<int>(d.mgaRequest);
    if (request < 1 || request > 2) {
      return fail("Invalid MGA request found");
    }
    writeText(im, "mgaRequest", requests[request]);
  }
  if (flags.commentTextDefined || (!d.commentText.empty() && all)) {
    for (const std::string& line : d.commentText) {
      writeText(im, "comment", line);
    }
  }
  if (!d.wolStartTimes.empty()) {
    // Stored from the block start.
    os << im << "<wolTimes>" << endls;
    for (double time : d.wolStartTimes) {
      if (!writeTimeElement(im1, startTime + time, "epoch")) {
        return false;
      }
    }
    os << im << "</wolTimes>" << endls;
  }
  if (wheelTarget) {
    writeWheelMomentumTarget();
  }
  if (zorix && d.saRotFixed) {
    writeSolarArrays();
  }
  os << i1 << "</metadata>" << endls;
  return true;
}

bool BlockDefinition::BlockWriter::writePositionErrors() {
  os << im << "<positionError>" << endls;
  // A single sample at the block start needs no epoch.
  if (positionErrors.size() != 1 || positionErrors.front().epoch != startTime) {
    std::vector<std::string> dates;
    for (const TimelineDefinitions::PositionError_s& sample : positionErrors) {
      std::string date;
      if (!absoluteDate(sample.epoch, date)) {
        return fail("Cannot format position error epoch time");
      }
      dates.push_back(date);
    }
    writeList(im1, "epoch", "dhms", dates);
  }
  std::vector<double> alongTrack;
  std::vector<double> crossTrack;
  std::vector<double> radial;
  for (const TimelineDefinitions::PositionError_s& sample : positionErrors) {
    alongTrack.push_back(sample.alongTrack / 1000.0);
    crossTrack.push_back(sample.crossTrack / 1000.0);
    radial.push_back(sample.radial / 1000.0);
  }
  writeList(im1, "alongtrack", "km", alongTrack);
  writeList(im1, "crosstrack", "km", crossTrack);
  writeList(im1, "radial", "km", radial);
  os << im << "</positionError>" << endls;
  return true;
}

void BlockDefinition::BlockWriter::writeWheelMomentumTarget() {
  const WMMReset_s& values = *d.resetWheelMomentumValues;
  os << im << "<wheelMomentumTarget>" << endls;
  if (d.resetRwAccMomIsAssMomentum) {
    // The first three entries are the assembly's momentum along x, y and z.
    os << im1 << "<wheelAssembly unit =\"Nms\">" << endls;
    const char* const axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      writeXmlNode(os, defs.valuePad, im2, axes[i], values.wheels[i].value, "");
    }
    os << im1 << "</wheelAssembly>" << endls;
  } else {
    for (int i = 0; i < 4; ++i) {
      if (values.wheels[i].set) {
        writeXmlNode(os, defs.valuePad, im1, "wheel", values.wheels[i].value,
                     xmlAttribute("number", std::to_string(i + 1)) + ' ' + xmlAttribute("unit", "Nms"));
      }
    }
  }
  os << im << "</wheelMomentumTarget>" << endls;
}

void BlockDefinition::BlockWriter::writeSolarArrays() {
  os << im << "<solarArrays>" << endls;
  writeXmlNode(os, "", im1, "fixedRotationAngle", d.saFixRotAngle * kDegreesPerRadian, xmlAttribute("units", "deg"));
  os << im << "</solarArrays>" << endls;
}

bool BlockDefinition::BlockWriter::fail(const std::string& error) {
  return d.reportFailure(error, kBlockClosingContext);
}

bool BlockDefinition::BlockWriter::fail(const std::string& error, const std::string& context) {
  d.reportFailure(error, context);
  d.reportInfo(kBlockClosingContext, 0.0);
  return false;
}

template <class Definition>
bool BlockDefinition::BlockWriter::writePart(const std::unique_ptr<Definition>& part, const char* name,
                                             const std::string& indent, const std::string& missing) {
  if (!part) {
    return fail(missing);
  }
  // A part that cannot be written fails the block: it has reported why.
  if (!part->writeDefinition(os, defs, name, indent)) {
    d.reportInfo(kBlockClosingContext, 0.0);
    return false;
  }
  return true;
}

template bool BlockDefinition::BlockWriter::writePart(const std::unique_ptr<DirectionDefinition>&, const char*,
                                                      const std::string&, const std::string&);
template bool BlockDefinition::BlockWriter::writePart(const std::unique_ptr<PositionDefinition>&, const char*,
                                                      const std::string&, const std::string&);
template bool BlockDefinition::BlockWriter::writePart(const std::unique_ptr<SurfaceDefinition>&, const char*,
                                                      const std::string&, const std::string&);

bool BlockDefinition::BlockWriter::writeTimeElement(const std::string& indent, double time, const char* tag) {
  return d.writeTime(os, defs, indent, time, tag, relativeTimes, eventName);
}

bool BlockDefinition::BlockWriter::absoluteDate(double time, std::string& date) const {
  return TimeUtils::formatAbsoluteTime(time, date, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU);
}

void BlockDefinition::BlockWriter::writeList(const std::string& indent, const char* tag, const char* units,
                                             const std::vector<double>& values) {
  writeListElement(os, defs.valuePad, indent, tag, units, values, [this](double value) { os << value; });
}

void BlockDefinition::BlockWriter::writeList(const std::string& indent, const char* tag, const char* units,
                                             const std::vector<std::string>& values) {
  writeListElement(os, defs.valuePad, indent, tag, units, values,
                   [this](const std::string& value) { os << xmlEscape(value); });
}

void BlockDefinition::BlockWriter::writeNumber(const std::string& indent, const char* tag, double value,
                                               const char* units) {
  writeXmlNode(os, defs.valuePad, indent, tag, value, xmlAttribute("units", units));
}

void BlockDefinition::BlockWriter::writeText(const std::string& indent, const char* tag, const std::string& value) {
  writeXmlNode(os, defs.valuePad, indent, tag, value, "");
}

void BlockDefinition::BlockWriter::writeFlag(const std::string& indent, const char* tag, bool value) {
  writeText(indent, tag, value ? "true" : "false");
}

}  // namespace sims
