#include <cstring>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/OutputWriters/ParameterTexts.h"
#include "YRK/YRKNG/src/OutputWriters/TimelineWriter.h"
#include "YRK/YRKNG/src/OutputWriters/WriterTexts.h"

// The occurrence elements of the XML instrument timeline: actions with their
// identification, execution time, parameters, profiles and VSTP slot, and the
// output event occurrences.
namespace yrkng {

using writer_texts::dateText;
using writer_texts::isOverflow;
using writer_texts::printed;
using writer_texts::realText;
using writer_texts::relativeTime;
using writer_texts::textOf;

namespace {

// A profile offset of 24 hours or more needs a day field, which a POR record
// may only carry when the configuration allows it.
const double kFullDayOffset = 86399.5;

// The POR reader takes occurrence and parameter names of at most 8 identifier
// characters, event IDs of at most 4 and unique IDs of at most 20 characters.
const size_t kNameLength = 8;
const size_t kEventIdLength = 4;
const size_t kUniqueIdLength = 20;

bool isPorIdentifier(const std::string& text, size_t length) {
  return !text.empty() && text.size() <= length && YRKCheckIfGlobalID(text.c_str()) != 0;
}

void line(std::stringstream& out, const std::string& indentation, const std::string& text) {
  out << indentation << text;
  WritersCommon::endLine(out);
}

void leaf(std::stringstream& out, const std::string& indentation, const WritersCommon::WriterDefs_s& defs,
          const std::string& name, const std::string& value) {
  line(out, indentation, "<" + name + ">" + defs.valueSpacer + xmlEscape(value) + defs.valueSpacer + "</" + name + ">");
}

std::string actionDate(double date, OWXMLOutputData_t* output) {
  const std::string text = dateText(YRK_TIME_FORMAT_POR_FULL_YEAR, date);
  if (isOverflow(text) && output != nullptr) output->porOverflow = 1;
  return text;
}

const char* propagationFactor(int timeRef) {
  static const char* const kFactors[] = {"1", "-1", "2", "-2"};
  return timeRef >= 1 && timeRef <= 4 ? kFactors[timeRef - 1] : nullptr;
}

}  // namespace

std::string TimelineWriter::generatedUniqueId(const std::string& prefix, int width, int fileVersion,
                                              int occurrenceNumber) {
  const long long number = static_cast<long long>(fileVersion % 100000) * 10000 + occurrenceNumber;
  return prefix + printed("%0*lld", width > 0 ? width : 0, number);
}

bool TimelineWriter::shouldWriteDeltaTime(const IREventEntry_t* time) {
  if (CRGetYRKBooleanSetting(FORCE_POR_EVENT_DT) == 1) return true;
  return time != nullptr && time->hasDelta;
}

double TimelineWriter::getDeltaTime(const IREventEntry_t* time) {
  return time != nullptr && time->hasDelta ? time->deltaTime : 0.0;
}

bool TimelineWriter::paramValueHasUnit(DRParameterCall_t* call, DRParameter_s* parameter, std::string& unit) {
  unit.clear();
  if (call == nullptr || !call->hasValue || call->value == nullptr) return false;
  const DRParamValue_t* value = call->value;
  unit = value->unit;
  if (value->valueType == DR_VALUE_TEXT && writer_texts::rawValueAlias(parameter, value->text) != nullptr) return false;
  return value->hasUnit != 0;
}

void TimelineWriter::writeParamValue(std::stringstream& out, const std::string& indentation, const WriterDefs_s& defs,
                                     const OWXMLInputData_t* input, OWXMLOutputData_t*, DRParameterCall_t* call,
                                     DRParameter_s* parameter) {
  if (call->hasEventRef) {
    line(out, indentation, "<relativeToEventTimeValue>");
    const std::string inner = indentation + defs.indent;
    leaf(out, inner, defs, "eventID", call->eventLabel);
    leaf(out, inner, defs, "eventCount", std::to_string(call->eventCount));
    if (call->eventDelta != 0) leaf(out, inner, defs, "delta", relativeTime(call->eventDelta));
    line(out, indentation, "</relativeToEventTimeValue>");
    return;
  }
  const DRParamValue_t* value = call->value;
  if (value == nullptr) return;
  std::string representation = value->calibType == DR_CALIB_RAW ? "Raw"
                               : value->calibType == DR_CALIB_ENG ? "Engineering"
                                                                   : "";
  std::string radix;
  unsigned number = 0;
  switch (value->radix) {
    case DR_RADIX_UNKNOWN:
      radix = YRKCheckIfOctal(value->text, &number) ? "Octal"
              : YRKCheckIfHex(value->text, &number) ? "Hexadecimal"
              : YRKCheckIfUInt(value->text, &number) ? "Decimal"
                                                     : "";
      break;
    case DR_RADIX_NONE: radix = value->calibType == DR_CALIB_RAW ? "Decimal" : ""; break;
    case DR_RADIX_DECIMAL: radix = "Decimal"; break;
    case DR_RADIX_OCTAL: radix = "Octal"; break;
    case DR_RADIX_HEX: radix = "Hexadecimal"; break;
    default: break;
  }
  if (value->calibType == DR_CALIB_ENG) radix.clear();

  const writer_texts::ParameterText text = writer_texts::parameterText(*value, parameter, input->keepInput != 0);
  if (const DRValueAlias_t* alias = text.alias) {
    representation = "Raw";
    radix = alias->radix == DR_RADIX_HEX ? "Hexadecimal" : alias->radix == DR_RADIX_OCTAL ? "Octal" : "Decimal";
  }
  if (text.octet) radix = "Hexadecimal";
  std::string tag = "<value";
  if (!representation.empty()) tag += " " + xmlAttribute("representation", representation);
  if (!radix.empty()) tag += " " + xmlAttribute("radix", radix);
  line(out, indentation, tag + ">" + defs.valueSpacer + xmlEscape(text.text) + defs.valueSpacer + "</value>");
}

void TimelineWriter::writeParameterList(std::stringstream& out, const std::string& indentation,
                                        const WriterDefs_s& defs, const OWXMLInputData_t* input,
                                        OWXMLOutputData_t* output, IRActionDef_t* definition, DRActionCall_t* call,
                                        DRAction_s* action) {
  // One parameter as it will be written: the call whose value is written
  // (none: the parameter without value) and the record that resolves aliases.
  struct Written {
    std::string name;
    DRParameterCall_t* valueCall;
    DRParameter_s* record;
  };
  std::vector<Written> parameters;
  const bool edf = input->useEDFData && action != nullptr;
  const auto hasValue = [](const DRParameterCall_t* c) { return c != nullptr && (c->hasValue || c->hasEventRef); };
  if (!edf) {
    for (int i = 0; i < call->nrOfParameters; ++i) {
      DRParameterCall_t* parameterCall = call->parameter[i];
      if (parameterCall == nullptr) continue;
      parameters.push_back({parameterCall->label, hasValue(parameterCall) ? parameterCall : nullptr, nullptr});
    }
  } else {
    for (int i = 0; i < action->nrOfParameters; ++i) {
      DRParameterCall_t* declared = action->parameter[i];
      DRParameter_s* record = declared != nullptr ? DRGetParameterAC(definition->experiment, declared, action) : nullptr;
      // A parameter the description cannot resolve is not written, and takes
      // no position: the count and the positions cover what is written.
      if (record == nullptr) continue;
      DRParameterCall_t* given = nullptr;
      for (int j = 0; j < call->nrOfParameters && given == nullptr; ++j) {
        DRParameter_s* candidate =
            call->parameter[j] != nullptr ? DRGetParameterAC(definition->experiment, call->parameter[j], action) : nullptr;
        if (candidate != nullptr && YRKCompareLabels(candidate->label, record->label)) given = call->parameter[j];
      }
      DRParameterCall_t* valueCall = nullptr;
      if (hasValue(given))
        valueCall = given;
      else if (CRPORWriteDefaultParams == 2 && hasValue(declared))
        valueCall = declared;
      parameters.push_back({record->label, valueCall, record});
    }
  }

  const std::string count = xmlAttribute("count", std::to_string(parameters.size()));
  if (parameters.empty()) {
    line(out, indentation, "<parameterList " + count + " />");
    return;
  }
  line(out, indentation, "<parameterList " + count + ">");
  const std::string inner = indentation + defs.indent;
  int position = 0;
  for (const Written& parameter : parameters) {
    if (!isPorIdentifier(parameter.name, kNameLength))
      refuse("parameter name " + parameter.name + " is no identifier of at most 8 characters");
    std::string tag =
        "<parameter " + xmlAttribute("name", parameter.name) + " " + xmlAttribute("position", std::to_string(++position));
    if (parameter.valueCall == nullptr) {
      line(out, inner, tag + " />");
      continue;
    }
    std::string unit;
    if (paramValueHasUnit(parameter.valueCall, parameter.record, unit)) tag += " " + xmlAttribute("unit", unit);
    line(out, inner, tag + ">");
    writeParamValue(out, inner + defs.indent, defs, input, output, parameter.valueCall, parameter.record);
    line(out, inner, "</parameter>");
  }
  line(out, indentation, "</parameterList>");
}

void TimelineWriter::writeProfile(const std::string& profileType, double factor, std::stringstream& out,
                                  const std::string& indentation, const WriterDefs_s& defs,
                                  const OWXMLInputData_t* input, OWXMLOutputData_t* output, bool shift,
                                  double shiftBy, int count, DRProfileValue_t** steps) {
  for (int i = 0; i < count; ++i) {
    if (steps[i] == nullptr) continue;
    const double offset = steps[i]->timeOffset + (shift ? shiftBy : 0.0);
    std::string offsetText;
    if ((offset >= kFullDayOffset || offset <= -kFullDayOffset) && input->allowZRecordDays == 0) {
      offsetText = "OVERFLOW";
      if (output != nullptr) output->porOverflow = 1;
    } else {
      offsetText = relativeTime(offset);
    }
    line(out, indentation, "<profile " + xmlAttribute("type", profileType) + ">");
    leaf(out, indentation + defs.indent, defs, "timeOffset", offsetText);
    leaf(out, indentation + defs.indent, defs, "value", realText(steps[i]->value * factor));
    line(out, indentation, "</profile>");
  }
}

void TimelineWriter::writeProfileList(ActionType_e type, std::stringstream& out, const std::string& indentation,
                                      const WriterDefs_s& defs, const OWXMLInputData_t* input,
                                      OWXMLOutputData_t* output, IRActionDef_t* definition, DRAction_s* action,
                                      bool shift, double shiftBy) {
  // The statement's own profile, else the described action's (description mode).
  const bool edf = input->useEDFData && action != nullptr;
  const auto chosen = [&](int ownCount, DRProfileValue_t** own, int describedCount, DRProfileValue_t** described,
                          int& count) -> DRProfileValue_t** {
    count = 0;
    if (type != ACTION_SEQUENCE) return nullptr;
    if (ownCount > 0) {
      count = ownCount;
      return own;
    }
    if (edf && describedCount > 0) {
      count = describedCount;
      return described;
    }
    return nullptr;
  };
  int powerCount = 0, rateCount = 0;
  DRProfileValue_t** power = chosen(definition->nrOfPowerValues, definition->powerProfile,
                                    edf ? action->nrOfPowerProfileValues : 0, edf ? action->powerProfile : nullptr,
                                    powerCount);
  DRProfileValue_t** rate = chosen(definition->nrOfDataRateValues, definition->dataRateProfile,
                                   edf ? action->nrOfDataRateProfileValues : 0, edf ? action->dataRateProfile : nullptr,
                                   rateCount);
  const std::string count = xmlAttribute("count", std::to_string(powerCount + rateCount));
  if (powerCount + rateCount < 1) {
    line(out, indentation, "<profileList " + count + " />");
    return;
  }
  line(out, indentation, "<profileList " + count + ">");
  const std::string inner = indentation + defs.indent;
  writeProfile(textOf(input->powerMnemonic), input->powerFactor, out, inner, defs, input, output, shift, shiftBy,
               powerCount, power);
  writeProfile(textOf(input->dataRateMnemonic), input->dataRateFactor, out, inner, defs, input, output, shift,
               shiftBy, rateCount, rate);
  line(out, indentation, "</profileList>");
}

void TimelineWriter::writeExecutionTime(std::stringstream& out, const std::string& indentation,
                                        const WriterDefs_s& defs, const OWXMLInputData_t* input,
                                        OWXMLOutputData_t* output, IRTimelineEntry_s* entry,
                                        IRActionDef_t* definition, bool& shift, double& shiftBy) const {
  const std::string inner = indentation + defs.indent;
  line(out, indentation, "<executionTime>");
  bool hasWindow = false;
  double earliest = 0, latest = 0;
  const IREventEntry_t* event = nullptr;
  if (entry->timeKind == IR_TIME_ENTRY && entry->timeEntry != nullptr) {
    leaf(out, inner, defs, "actionTime", actionDate(input->refDate + entry->timeEntry->time, output));
    hasWindow = entry->timeEntry->hasWindow != 0;
    earliest = entry->timeEntry->earliestOffset;
    latest = entry->timeEntry->latestOffset;
  } else if (entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry != nullptr) {
    event = entry->eventEntry;
    leaf(out, inner, defs, "eventID", event->eventLabel);
    if (!isPorIdentifier(event->eventLabel, kEventIdLength))
      refuse(std::string("event ID ") + event->eventLabel + " is no identifier of at most 4 characters");
    if (event->kind == IR_COUNTED_EVENT) {
      leaf(out, inner, defs, "eventCount", std::to_string(event->countFrom));
      leaf(out, inner, defs, "eventCount2", std::to_string(event->countTo >= 1 ? event->countTo : event->countFrom));
    }
    if (shouldWriteDeltaTime(event)) {
      shift = true;
      shiftBy = getDeltaTime(event);
      leaf(out, inner, defs, "delta", relativeTime(shiftBy));
    }
    hasWindow = event->hasWindow != 0;
    earliest = event->earliestOffset;
    latest = event->latestOffset;
  }
  if (definition->hasRepeat) {
    leaf(out, inner, defs, "repeat", std::to_string(definition->repeatCount));
    leaf(out, inner, defs, "separation", relativeTime(definition->separation));
  }
  if (hasWindow) {
    leaf(out, inner, defs, "earliestOffset", relativeTime(earliest));
    leaf(out, inner, defs, "latestOffset", relativeTime(latest));
  }
  if (event != nullptr && propagationFactor(event->timeRef) != nullptr)
    leaf(out, inner, defs, "propagationFactor", propagationFactor(event->timeRef));
  line(out, indentation, "</executionTime>");
}

void TimelineWriter::writeAction(ActionType_e type, int occurrenceNumber, std::stringstream& out,
                                 const std::string& indentation, const WriterDefs_s& defs,
                                 const OWXMLInputData_t* input, OWXMLOutputData_t* output, IRTimelineEntry_s* entry,
                                 IRActionDef_t* definition, DRActionCall_t* call, DRAction_s* action) {
  const bool edf = input->useEDFData && action != nullptr;
  const std::string name = edf ? action->label : call->label;
  const std::string element = type == ACTION_SEQUENCE ? "sequence" : "command";
  const std::string inner = indentation + defs.indent;
  if (defs.writeOccurrenceComments) {
    line(out, indentation,
         "<!-- " + std::string(type == ACTION_SEQUENCE ? "Sequence" : "Command") + " " + xmlCommentText(name) + " (" +
             std::to_string(occurrenceNumber) + ") -->");
    if (edf && action->description[0] != '\0')
      line(out, indentation, "<!-- Description: " + xmlCommentText(action->description) + " -->");
  }
  line(out, indentation, "<" + element + " " + xmlAttribute("name", name) + ">");
  m_occurrence = "Occurrence " + std::to_string(occurrenceNumber) + " (" + name + ")";
  if (type == ACTION_COMMAND) refuse("a command, where a POR file holds sequences only");
  if (!isPorIdentifier(name, kNameLength)) refuse("name is no identifier of at most 8 characters");

  char prefix[128] = "";
  int width = 0;
  if (ConfigReaderGetPORXMLConfigParam("passID", prefix, &width)) leaf(out, inner, defs, "passID", prefix);
  std::string uniqueId;
  if (definition->hasUniqueId && input->overrideUniqueId == 0) {
    uniqueId = textOf(definition->uniqueId);
  } else {
    std::string idPrefix = "P";
    int idWidth = 9;
    std::strcpy(prefix, "");
    if (ConfigReaderGetPORXMLConfigParam("uniqueID", prefix, &width)) {
      idPrefix = prefix;
      idWidth = width;
    }
    uniqueId = generatedUniqueId(idPrefix, idWidth, input->fileVersion, occurrenceNumber);
  }
  if (uniqueId.size() > kUniqueIdLength)
    refuse("unique ID " + uniqueId + " is longer than " + std::to_string(kUniqueIdLength) + " characters");
  leaf(out, inner, defs, "uniqueID", uniqueId);
  leaf(out, inner, defs, "insertOrDeleteFlag", definition->operationType == 1 ? "Delete" : "Insert");
  leaf(out, inner, defs, "source", textOf(input->source));
  leaf(out, inner, defs, "destination", textOf(input->destination));

  bool shift = false;
  double shiftBy = 0;
  writeExecutionTime(out, inner, defs, input, output, entry, definition, shift, shiftBy);
  writeParameterList(out, inner, defs, input, output, definition, call, action);
  writeProfileList(type, out, inner, defs, input, output, definition, action, shift, shiftBy);

  if (isVSTPSequence(textOf(input->source), name) && definition->vstpMaxTCs >= 1) {
    line(out, indentation,
         "<iVSTP " + xmlAttribute("starttime", actionDate(definition->vstpStartTime, output)) + " " +
             xmlAttribute("endtime", actionDate(definition->vstpEndTime, output)) + " " +
             xmlAttribute("VSTP_max_TCs", std::to_string(definition->vstpMaxTCs)) + " " +
             xmlAttribute("slotInSTP", std::to_string(definition->slotInSTP)) + " />");
  }
  line(out, indentation, "</" + element + ">");
  m_occurrence.clear();
}

void TimelineWriter::writeEventOccurrance(std::stringstream& out, int occurrenceNumber, EHEventItem_t* item,
                                          const OWXMLInputData_t* input) {
  const EHEventDef_t* definition =
      item != nullptr && item->stateItem != nullptr ? item->stateItem->eventDef : nullptr;
  std::string name;
  if (definition != nullptr) {
    const bool active = item->state != 0;
    const char* porLabel = active ? definition->activePORLabel : definition->inactivePORLabel;
    name = porLabel[0] != '\0' ? porLabel : (active ? definition->stateLabel1 : definition->stateLabel2);
  }
  const std::string e1 = m_eventIndentation + m_defs.indent;
  if (m_defs.writeOccurrenceComments) line(out, m_eventIndentation, "<!-- Event " + xmlCommentText(name) + " -->");
  line(out, m_eventIndentation, "<event " + xmlAttribute("name", name) + ">");
  leaf(out, e1, m_defs, "uniqueID", generatedUniqueId("P", 9, input->fileVersion, occurrenceNumber));
  leaf(out, e1, m_defs, "insertOrDeleteFlag", "Insert");
  leaf(out, e1, m_defs, "source", textOf(input->source));
  leaf(out, e1, m_defs, "destination", textOf(input->destination));
  line(out, e1, "<executionTime>");
  const double time = item != nullptr ? item->time : 0.0;
  leaf(out, e1 + m_defs.indent, m_defs, "actionTime", actionDate(input->eventRefDate + time, m_output));
  line(out, e1, "</executionTime>");
  line(out, m_eventIndentation, "</event>");
}

}  // namespace yrkng
