#include "interface/session/SessionKeys.h"

#include <algorithm>
#include <set>

#include <rapidjson/reader.h>

namespace {

const std::string kSessionPath = "sessionConfiguration";
const std::string kAttitudePath = kSessionPath + ".attitudeSimulationConfiguration";
const std::string kKernelsPath = kAttitudePath + ".kernelsList";
const std::string kInputsPath = kSessionPath + ".inputFiles";
const std::string kOutputsPath = kSessionPath + ".outputFiles";
const std::string kPacksPath = kOutputsPath + ".dataPacks[]";

}  // namespace

// Kept beside the section readers (AppConfiguration*.cpp): a key read there
// and missing here would be warned about as unknown; the session tests read a
// session holding every key listed here and expect no such warning.
const std::vector<SessionObjectKeys>& sessionObjectKeys() {
  static const std::vector<SessionObjectKeys> objects = {
      {"", {kSessionPath}},
      {kSessionPath,
       {"sessionID", "version", "source", "simulationConfiguration", "attitudeSimulationConfiguration",
        "instrumentSimulationConfiguration", "inputFiles", "outputFiles", "logging"}},
      {kSessionPath + ".source", {"segmentation_info", "trajectory_info"}},
      {kSessionPath + ".source.segmentation_info", {"plan_id", "mnemonic", "name", "description"}},
      {kSessionPath + ".source.trajectory_info", {"trajectory"}},
      {kSessionPath + ".simulationConfiguration",
       {"timeStep", "outputTimeStep", "filterStartTime", "filterEndTime", "resizePtrBlocks", "simulateTimeline"}},
      {kAttitudePath,
       {"kernelsList", "baselineRelPath", "ageConfigFileName", "fixedDefinitionsFile", "userDefinitionFile",
        "predefinedBlockFile", "eventDefinitionsFile", "externalConstraintIds"}},
      {kKernelsPath, {"id", "version", "baselineRelPath", "fileList"}},
      {kKernelsPath + ".fileList[]", {"fileRelPath", "description"}},
      {kSessionPath + ".instrumentSimulationConfiguration",
       {"baselineRelPath", "unitFileName", "configFileName", "eventDefFileName"}},
      {kInputsPath,
       {"baselineRelPath", "jsonSegmentFilePath", "segmentTimelineFilePath", "eventTimelineFilePath", "xmlPtrPath",
        "modellingConfiguration"}},
      {kInputsPath + ".modellingConfiguration", {"baselineRelPath", "edfFileName", "observationDefFileName"}},
      {kOutputsPath,
       {"baselineRelPath", "simOutputFilesPath", "ckAttitudeFilePath", "ckSaFilePath", "ckMgaFilePath", "ckConfig",
        "txtAttitudeFilePath", "attitudeXmlPtr", "simDataFilePath", "saDataFilePath", "mgaDataFilePath",
        "ssmmFilesFilePath", "jsonItlPath", "powerFilePath", "powerConfig", "dataPacks"}},
      {kOutputsPath + ".ckConfig",
       {"ckSclkId", "ckFrameId", "ckSaPYFrameId", "ckSaMYFrameId", "ckTimeStep", "spiceSaRotFixed"}},
      {kOutputsPath + ".powerConfig", {"powerTimeStep", "powerOptimized"}},
      {kPacksPath, {"type", "filePath", "timeStep", "precision", "fields"}},
      {kPacksPath + ".fields[]",
       {"label", "type", "format", "overlayId", "precision", "vector", "hixEventIndex", "hixEventMode", "parameter1",
        "parameter2", "unit"}},
      {kSessionPath + ".logging", {"stdOutLogLevel", "jsonLogFile", "spiceErrorFile"}},
  };
  return objects;
}

const SessionObjectKeys* findSessionObject(const std::string& path) {
  const auto& objects = sessionObjectKeys();
  const auto found = std::find_if(objects.begin(), objects.end(),
                                  [&](const SessionObjectKeys& object) { return object.path == path; });
  return found == objects.end() ? nullptr : &*found;
}

namespace {

// The paths of the listed objects and of every container on the way to one:
// only these are followed, so a path never grows beyond the table's, however
// deep the text nests.
std::set<std::string> followedPaths() {
  std::set<std::string> paths;
  for (const SessionObjectKeys& object : sessionObjectKeys()) {
    const std::string& path = object.path;
    paths.insert(path);
    for (std::size_t end = 0; end < path.size(); ++end) {
      if (path[end] == '.' || path[end] == '[') paths.insert(path.substr(0, end));
    }
  }
  return paths;
}

// Walks the text's events and keeps the members of listed objects whose key
// the object's list lacks.
class UnknownKeyFinder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, UnknownKeyFinder> {
public:
  UnknownKeyFinder(const std::string& text, const rapidjson::StringStream& stream)
      : text_(text), stream_(stream), followed_(followedPaths()) {}

  // Scalars: only an array item's index moves on.
  bool Default() {
    nextPlace();
    return true;
  }
  bool StartObject() { return open(false); }
  bool StartArray() { return open(true); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool EndArray(rapidjson::SizeType) { return close(); }
  bool Key(const char* name, rapidjson::SizeType length, bool) {
    Container& object = containers_.back();
    key_.assign(name, length);
    keyUnknown_ =
        object.keys != nullptr && std::find(object.keys->begin(), object.keys->end(), key_) == object.keys->end();
    if (keyUnknown_) unknown_.push_back({key_, object.shown, lineAt(stream_.Tell())});
    return true;
  }

  std::vector<UnknownSessionKey> takeUnknown() { return std::move(unknown_); }

private:
  struct Container {
    bool isArray = false;
    bool followed = false;
    std::string path;
    std::string shown;
    std::size_t items = 0;
    const std::vector<std::string>* keys = nullptr;  // a listed object's keys
  };
  struct Place {
    bool followed = false;
    std::string path;
    std::string shown;
  };

  // The place of the value that starts now.
  Place nextPlace() {
    if (containers_.empty()) return {true, "", ""};
    Container& parent = containers_.back();
    const std::size_t item = parent.items++;
    // What an unknown key holds is not looked at, even where its name (one
    // with a "." in it) spells the path of a listed object.
    if (!parent.followed || (!parent.isArray && keyUnknown_)) return {};
    if (parent.isArray) return {true, parent.path + "[]", parent.shown + "[" + std::to_string(item) + "]"};
    const std::string separator = parent.path.empty() ? "" : ".";
    return {true, parent.path + separator + key_, parent.shown + separator + key_};
  }

  bool open(bool isArray) {
    Place place = nextPlace();
    Container container;
    container.isArray = isArray;
    container.followed = place.followed && followed_.count(place.path) > 0;
    if (container.followed) {
      container.path = std::move(place.path);
      container.shown = std::move(place.shown);
      const SessionObjectKeys* listed = isArray ? nullptr : findSessionObject(container.path);
      if (listed != nullptr) container.keys = &listed->keys;
    }
    containers_.push_back(std::move(container));
    return true;
  }

  bool close() {
    containers_.pop_back();
    return true;
  }

  // Lines counted on from the last key: keys come in text order.
  int lineAt(std::size_t offset) {
    for (; counted_ < offset && counted_ < text_.size(); ++counted_) {
      if (text_[counted_] == '\n') ++line_;
    }
    return line_;
  }

  const std::string& text_;
  const rapidjson::StringStream& stream_;
  const std::set<std::string> followed_;
  std::vector<Container> containers_;
  std::string key_;
  bool keyUnknown_ = false;  // key_ is not in its object's list
  std::vector<UnknownSessionKey> unknown_;
  std::size_t counted_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<UnknownSessionKey> findUnknownSessionKeys(const std::string& text) {
  rapidjson::StringStream stream(text.c_str());
  UnknownKeyFinder finder(text, stream);
  rapidjson::Reader reader;
  // The flags of the reading (JsonFile.cpp): the same text gives the same events.
  reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(stream, finder);
  return finder.takeUnknown();
}
