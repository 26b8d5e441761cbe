#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/fwd.h>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRKNG/src/Parsers/JsonTimelineData.h"

namespace yrkng {

// Which actions the JSON timeline holds, and whether with their profiles.
enum JSONWriteType_e {
  JSON_WRITE_ALL = 0,                // every action, with profiles
  JSON_WRITE_ALL_NO_PROFILES = 1,    // every action, without profiles
  JSON_WRITE_SEQUENCES = 2,          // described SEQUENCE actions, with profiles
  JSON_WRITE_COMMANDS = 3,           // described COMMAND or OBCP actions, without profiles
  JSON_WRITE_SEQUENCES_COMMANDS = 4  // SEQUENCE or untyped with profiles, COMMAND or OBCP without
};

// Everything one JSON timeline is made from; the entries are the input
// reader's, borrowed.
struct JSONWriteInputData_s {
  std::string xmlSchemaFileName;
  std::string author;
  std::string powerMnemonic;
  std::string powerUnit;
  double powerFactor = 1.0;
  std::string dataRateMnemonic;
  std::string dataRateUnit;
  double dataRateFactor = 1.0;
  std::string dataVolumeMnemonic;
  std::string dataVolumeUnit;
  // One byte, the unit the input reader holds data-volume profiles in, in the profile unit.
  double dataVolumeFactor = 1.0;
  std::string fileName;  // without its directory
  bool useEDFData = false;
  bool keepInput = false;
  double refDate = 0.0;
  double startTime = 0.0;  // relative to refDate
  double endTime = 0.0;
  bool relativeTimeRange = false;
  int32_t nrOfEntries = 0;
  IRTimelineEntry_s* const* entries = nullptr;
  JSONWriteType_e writeType = JSON_WRITE_ALL;
};

// The engine's executed timeline as a JSON instrument timeline: the input
// reader's entries become the shared JSON timeline records, then a RapidJSON
// document printed with the pretty writer.
class JsonTimelineWriter {
public:
  typedef std::vector<DRProfileValue_t> Points;
  typedef std::pair<bool, json_timeline::TimelineEntry_s> Built;

  // Builds, serialises and writes the file. A date the date form cannot show,
  // a file that cannot be written or closed: an Error in the input reader's
  // buffer and false. The text goes to a temporary file beside the target,
  // renamed over it only once complete, so a failure leaves an existing file
  // as it was.
  static bool writeTimeline(const JSONWriteInputData_s& input, const std::string& path);
  static json_timeline::JSONData_t buildJSONData(const JSONWriteInputData_s& input);
  static void serializeToJSON(const json_timeline::JSONData_t& data, rapidjson::Document& document);
  static std::string getMIBVersion();
  static void reportMessage(int severity, const std::string& text);

  // One input-reader entry as a JSON entry; false: the entry is left out.
  static Built processActionEntry(const JSONWriteInputData_s& input, const IRTimelineEntry_s* entry);
  static Built processObservationEntry(const JSONWriteInputData_s& input, const IRTimelineEntry_s* entry);
  static void processExtraFields(const IRTimelineEntry_s* entry, json_timeline::TimelineEntry_s& out);
  static void processActualParameters(const JSONWriteInputData_s& input, int count, DRParameterCall_t* const* calls,
                                      json_timeline::TimelineEntry_s& out);
  // The value, then " [unit]" and " [RAW]" / " [ENG]" when they apply.
  static std::string getActualParameterValue(const JSONWriteInputData_s& input, const DRParameterCall_t* call,
                                             const DRParameter_s* parameter);
  static std::string getParamValue(const JSONWriteInputData_s& input, const DRParameter_s* parameter,
                                   const DRParameterCall_t* call);
  static std::string getParamValueUnit(const DRParameter_s* parameter, const DRParameterCall_t* call);
  static std::string decorateString(const std::string& text);
  static std::string octectToStr(const std::string& text);
  static std::vector<json_timeline::ProfileValue_s> toJsonProfileValues(const Points& points, double factor);
  // Whether an action of this description is written, and with profiles;
  // nothing when it is left out.
  static std::optional<bool> getActionType(JSONWriteType_e writeType, const DRAction_s* action);
  static std::string getParamValueCalibType(int representation);

  // What of the entry's behaviour the JSON format has no member for (repeat
  // and separation, a time reference, an event search window or time window,
  // an experiment item of its event, an event count range, a statement that
  // only changes the mode), one name each; empty when the entry is carried
  // whole. Each such entry gets a Warning when the timeline is built.
  static std::vector<std::string> lostBehaviour(const IRTimelineEntry_s* entry);
  static void reportLostBehaviour(const JSONWriteInputData_s& input, const IRTimelineEntry_s* entry,
                                  const Built& built);

  // The first date of the document the date form cannot show ("OVERFLOW"),
  // named by where it stands; empty when there is none.
  static std::string findDateOverflow(const json_timeline::JSONData_t& data);
};

}  // namespace yrkng
