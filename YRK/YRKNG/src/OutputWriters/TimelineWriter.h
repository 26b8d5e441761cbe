#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"
#include "YRK/YRKNG/src/OutputWriters/WritersCommon.h"

namespace yrkng {

// The XML instrument-timeline writer: the loaded timeline as a planning-request
// document of the POR kind, built in memory and handed back as one text (the
// output writer decides where it goes). Occurrences are the written actions,
// as "sequence" or "command" elements, then one "event" per output event.
class TimelineWriter : public WritersCommon {
public:
  enum ActionType_e { ACTION_SEQUENCE = 0, ACTION_COMMAND = 1 };

  TimelineWriter();

  // Builds the document; `*text` points at it until the next call.
  // `output->porOverflow` is raised (never cleared) when a profile offset or
  // a date cannot be written. `output->refusals` lists what the POR reader
  // would refuse in the document (valid until the next call): a command
  // occurrence, an empty occurrence list, an occurrence or parameter name
  // that is no identifier of at most 8 characters, an event ID that is no
  // identifier of at most 4, a unique ID longer than 20 characters.
  void writeTimeline(const OWXMLInputData_t* input, OWXMLOutputData_t* output, const char** text);

  // Whether the experiment lists the action among its VSTP start actions
  // (names compared exactly); false for an unknown experiment.
  static bool isVSTPSequence(const std::string& experiment, const std::string& sequence);
  static bool getSettingValue(int settingId);

  void writeAction(ActionType_e type, int occurrenceNumber, std::stringstream& out, const std::string& indentation,
                   const WriterDefs_s& defs, const OWXMLInputData_t* input, OWXMLOutputData_t* output,
                   IRTimelineEntry_s* entry, IRActionDef_t* definition, DRActionCall_t* call, DRAction_s* action);
  void writeEventOccurrance(std::stringstream& out, int occurrenceNumber, EHEventItem_t* item,
                            const OWXMLInputData_t* input);
  void writeParamValue(std::stringstream& out, const std::string& indentation, const WriterDefs_s& defs,
                       const OWXMLInputData_t* input, OWXMLOutputData_t* output, DRParameterCall_t* call,
                       DRParameter_s* parameter);
  // Whether the call's value carries a unit that applies, and its text.
  static bool paramValueHasUnit(DRParameterCall_t* call, DRParameter_s* parameter, std::string& unit);
  void writeProfile(const std::string& profileType, double factor, std::stringstream& out,
                    const std::string& indentation, const WriterDefs_s& defs, const OWXMLInputData_t* input,
                    OWXMLOutputData_t* output, bool shift, double shiftBy, int count, DRProfileValue_t** steps);
  static bool shouldWriteDeltaTime(const IREventEntry_t* time);
  static double getDeltaTime(const IREventEntry_t* time);

  // The unique ID generated for an occurrence: the prefix and the number
  // (file version modulo 100000) x 10000 + occurrence number, zero-padded to
  // the width (0: no padding). The number grows past 9999 occurrences
  // instead of wrapping, so IDs never repeat within one document.
  static std::string generatedUniqueId(const std::string& prefix, int width, int fileVersion, int occurrenceNumber);

private:
  struct Selection {
    bool written;
    ActionType_e type;
  };
  struct Statistics {
    int sequences = 0;  // as written
    int commands = 0;   // as written, plus the VSTP telecommand maxima
    int written = 0;    // occurrence elements: written actions and events
  };
  static DRAction_s* actionRecord(IRTimelineEntry_s* entry);
  static Selection selectAction(int actionSelection, const DRAction_s* action);
  Statistics countOccurrences(const OWXMLInputData_t* input) const;
  void writeHeaderComment(std::stringstream& out, const OWXMLInputData_t* input) const;
  void writeStatisticsComment(std::stringstream& out, const Statistics& statistics, int nrOfEvents) const;
  void writeHeader(std::stringstream& out, const OWXMLInputData_t* input, OWXMLOutputData_t* output) const;
  void writeExecutionTime(std::stringstream& out, const std::string& indentation, const WriterDefs_s& defs,
                          const OWXMLInputData_t* input, OWXMLOutputData_t* output, IRTimelineEntry_s* entry,
                          IRActionDef_t* definition, bool& shift, double& shiftBy) const;
  void writeParameterList(std::stringstream& out, const std::string& indentation, const WriterDefs_s& defs,
                          const OWXMLInputData_t* input, OWXMLOutputData_t* output, IRActionDef_t* definition,
                          DRActionCall_t* call, DRAction_s* action);
  void writeProfileList(ActionType_e type, std::stringstream& out, const std::string& indentation,
                        const WriterDefs_s& defs, const OWXMLInputData_t* input, OWXMLOutputData_t* output,
                        IRActionDef_t* definition, DRAction_s* action, bool shift, double shiftBy);

  // Notes what the POR reader would refuse, naming the current occurrence.
  void refuse(const std::string& what) const;

  std::string m_eventIndentation;
  std::string m_occurrence;  // "Occurrence <n> (<name>)" while one is written
  OWXMLOutputData_t* m_output = nullptr;  // of the document being written
};

}  // namespace yrkng
