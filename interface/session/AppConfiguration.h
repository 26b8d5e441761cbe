#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "interface/reporting/ReportHelper.h"
#include "interface/session/RunFiles.h"
#include "interface/session/SessionConfiguration.h"

// Reader and holder of the session file. Reports under the module "CONF".
class AppConfiguration : public ReportHelper {
public:
  using path = std::filesystem::path;
  using JsonValue = rapidjson::Value;

  explicit AppConfiguration(ReportHandler& handler);

  // 0 when the root path exists, else -1 after reporting why.
  int setRootPath(const std::string& root);
  path getRootPath() const { return rootPath_; }
  // Reads the whole session file; -1 when any section failed.
  int readFromJsonFile(const std::string& fileName);

  sessionConfiguration_s getSessionConfig() const { return config_; }
  std::vector<path> getKernelsList() const;
  path getAgePath(const path& file) const;
  path getAgeConfigFile() const;
  path getFixedDefinitionsFile() const;
  path getPredefinedBlockFile() const;
  path getEventDefinitionsFile() const;
  // The files the run reads: the session file and every input it names (the
  // kernels and those a meta-kernel loads too), each with its key, then every
  // file a reader opened since the run began (qent::FilesRead).
  std::vector<qent::NamedFile> runInputs() const;
  // The files the run writes as the session names them, each with its key.
  std::vector<qent::NamedFile> runOutputs() const;

  // Line and column of a byte offset in a text, as reported for parse errors.
  static bool findLineFromOffset(const std::string& text, std::size_t offset, int& line, int& column);

private:
  // Element rules: each looks the key up in an object already known to be one.
  bool parseElement(const JsonValue& object, const char* key, std::string& out);
  bool parseElement(const JsonValue& object, const char* key, path& out);
  bool parseElement(const JsonValue& object, const char* key, double& out);
  bool parseElement(const JsonValue& object, const char* key, int& out);
  bool parseElement(const JsonValue& object, const char* key, bool& out);
  static bool hasElement(const JsonValue& object, const char* key);
  // A number held as a double or as a 32-bit integer (the double rule).
  static bool readNumber(const JsonValue& value, double& out);
  // A step that is a whole multiple of the simulation step, within 0.01 s.
  static bool isMultipleOf(double step, double simulationStep);
  bool isValidArray(const JsonValue& value, const std::string& name, const std::string& parent);
  bool isValidArrayItem(const JsonValue& item, const std::string& name, const std::string& parent, int index);
  bool parsePath(const JsonValue& object, const char* key, const path& base, path& out);

  // Section readers.
  bool parseOrigin(const JsonValue& source);
  bool parseSimulationConfiguration(const JsonValue& section);
  bool parseLogging(const JsonValue& section);
  bool parseAttitudeSimulationConfiguration(const JsonValue& section);
  bool parseKernelsList(const JsonValue& kernels);
  bool parseInstrumentSimulationConfiguration(const JsonValue& section);
  bool parseInputFiles(const JsonValue& section);
  bool parseModellingConfiguration(const JsonValue& section, path inputBase);
  bool parseOutputFiles(const JsonValue& section);
  bool parseCkParams(const JsonValue& section);
  // False (each reported) when a kernel path is too long for the SPICE toolkit.
  bool checkKernelPaths();
  // False (each reported) when an output would replace an input or another output.
  bool checkOutputsReplaceNothing();
  // False (each reported) when a folder the experiment engine is handed holds
  // a ';', which that engine reads as the separator of a folder list.
  bool checkExperimentFolders();
  bool parsePowerConfig(const JsonValue& section, double simulationTimeStep);
  bool parseDataPacks(const JsonValue& packs, path outputBase);
  bool parseDataPack(const JsonValue& item, int index, const path& outputBase, dataPack_s& pack);
  bool parseDataPackField(const JsonValue& item, int index, int packPrecision, const std::string& file,
                          dataPackField_s& field);

  // Reads a filter time; false when the text is not a valid date.
  bool parseFilterTime(const JsonValue& section, const char* key, AbsTime& out);
  // An attitude-section file that must be named and must exist.
  bool parseRequiredAttitudeFile(const JsonValue& section, const char* key, const char* messageKey, path& out,
                                 path (AppConfiguration::*resolve)() const);
  // An instrument-section file that must be named and must exist.
  bool parseRequiredInstrumentFile(const JsonValue& section, const char* key, const path& base, path& out);
  // An input file resolved against a base and checked for existence.
  bool resolveExistingFile(const path& base, path& file, const std::string& key, const std::string& section);
  void reportMissingPath(const std::string& key, const std::string& section, const path& resolved);
  // Whether a section's base folder (its "baselineRelPath" resolved) holds
  // the files joined to it: it exists, and on Windows its last name does not
  // end with what the system drops there. Each refusal is reported.
  bool sectionFolderFound(const std::string& section, const path& base);

  sessionConfiguration_s config_;
  path rootPath_;
  path sessionFile_;
};
