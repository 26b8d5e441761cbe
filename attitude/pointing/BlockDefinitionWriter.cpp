/*
 * Writes a block definition as XML in one of two dialects and supplies the texts and time elements
 * that go with it. writeDefinition picks the dialect from the mission and forwards its arguments
 * to writeGenericDef or writeZorixDef, which differ only in the dialect they give to BlockWriter.
 * writeTime produces a single time element, either as a date or as an offset from an event, and
 * reports its failures through reportFailure.
 */
#include "attitude/config/ConfigHandler.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockWriter.h"

#include <fmt/format.h>

namespace sims {

// The direction becomes a truth value, with "true" meaning plus Y. dumpPhaseAngle prints the same
// texts, so a change here also alters the dump.
std::string BlockDefinition::YDirToStr(YDir_e yDir) {
  switch (yDir) {
    case YDir_e::PLUS_Y:
      return "true";
    case YDir_e::MINUS_Y:
      return "false";
    default:
      return "undefined";
  }
}

// These spellings are separate from the dump's kFlipTypes table: PY_POS is "pyPosRot" here and
// "PY_POS" there.
std::string BlockDefinition::flipTypeToStr(FlipType_e flipType) {
  switch (flipType) {
    case FlipType_e::PY_POS:
      return "pyPosRot";
    case FlipType_e::PY_NEG:
      return "pyNegRot";
    case FlipType_e::MY_POS:
      return "myPosRot";
    case FlipType_e::MY_NEG:
      return "myNegRot";
    default:
      return "";
  }
}

bool BlockDefinition::writeDefinition(const PointingBlock& block, std::ostream& os,
                                      const OutputDefinitions::OutputDefs_s& defs, int vstpNumber,
                                      std::vector<TimelineDefinitions::PositionError_s> positionErrors,
                                      const std::string& indent, bool relativeTimes) const {
  // The generic mission stays in force when there is no registry or no config handler, so a
  // definition can be written without a configuration.
  ConfigDefinitions::Mission_e mission = ConfigDefinitions::MISSION_GENERIC;
  const ConfigHandler* config = moduleRegistry != nullptr ? moduleRegistry->getConfigHandler() : nullptr;
  if (config != nullptr) {
    config->getMissionID(mission);
  }
  if (getBlockWriter(mission) == BlockWriter_e::ZORIX_WRITER) {
    // Moving positionErrors is fine in both calls because this branch returns, so the vector is
    // handed on just once.
    return writeZorixDef(block, os, defs, vstpNumber, std::move(positionErrors), indent, relativeTimes);
  }
  return writeGenericDef(block, os, defs, vstpNumber, std::move(positionErrors), indent, relativeTimes);
}

bool BlockDefinition::writeGenericDef(const PointingBlock& block, std::ostream& os,
                                      const OutputDefinitions::OutputDefs_s& defs, int vstpNumber,
                                      std::vector<TimelineDefinitions::PositionError_s> positionErrors,
                                      const std::string& indent, bool relativeTimes) const {
  return BlockWriter(*this, block, os, defs, vstpNumber, std::move(positionErrors), indent, relativeTimes,
                     BlockWriter::Dialect::GENERIC)
      .write();
}

bool BlockDefinition::writeZorixDef(const PointingBlock& block, std::ostream& os,
                                    const OutputDefinitions::OutputDefs_s& defs, int vstpNumber,
                                    std::vector<TimelineDefinitions::PositionError_s> positionErrors,
                                    const std::string& indent, bool relativeTimes) const {
  return BlockWriter(*this, block, os, defs, vstpNumber, std::move(positionErrors), indent, relativeTimes,
                     BlockWriter::Dialect::ZORIX)
      .write();
}

bool BlockDefinition::writeTime(std::ostream& os, const OutputDefinitions::OutputDefs_s& defs,
                                const std::string& indent, double time, const std::string& tag, bool relative,
                                std::string eventName) const {
  auto fail = [this](const std::string& error) { return reportFailure(error, kBlockClosingContext); };
  if (!relative) {
    std::string date;
    if (!TimeUtils::formatAbsoluteTime(time, date, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU)) {
      return fail(fmt::format("Cannot format block {}", tag));
    }
    writeXmlNode(os, defs.valuePad, indent, tag, date, "");
    return true;
  }
  double eventTime = 0.0;
  std::string eventState;
  int count = 0;
  // The lookup and the formatting both come before the first output, so a failure leaves no
  // half-written element in the stream.
  if (!findClosestEvent(time, eventName, eventTime, eventState, count)) {
    return fail(fmt::format("Cannot find event \"{}\" for {}", eventName, tag));
  }
  // Positive after the event, negative before it; the day count always written.
  std::string delta;
  // With the event at 1000 s, a time of 4600 s gives a difference of 3600 s and a time of 400 s
  // gives -600 s.
  if (!TimeUtils::formatRelativeTime(time - eventTime, delta, TimeUtils::NO_MSECS, TimeUtils::NO_SIGN,
                                     TimeUtils::USE_DOY)) {
    return fail(fmt::format("Cannot format block {}", tag));
  }
  const std::string child = indent + defs.indent;
  // The ref attribute marks the relative form, which nests three child elements; the absolute form
  // puts the date directly inside the tag.
  os << indent << '<' << tag << " ref=\"fromEvent\">" << endls;
  // The event element carries the state obtained from the lookup, not the event name passed in by
  // the caller.
  writeXmlNode(os, defs.valuePad, child, "event", eventState, "");
  writeXmlNode(os, defs.valuePad, child, "count", count, "");
  writeXmlNode(os, defs.valuePad, child, "eventDelta", delta, xmlAttribute("units", "dhms"));
  os << indent << "</" << tag << '>' << endls;
  return true;
}

}  // namespace sims
