#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "interface/time/AbsTime.h"

// The records of a session file. Value types: copying a record copies
// everything it holds.

struct segmentationInfo_s {
  std::string plan_id;
  std::string mnemonic;
  std::string name;
  std::string description;
};

struct fileList_s {
  std::filesystem::path fileRelPath;
  std::string description;
};

struct kernelsList_s {
  std::string id;
  std::string version;
  std::filesystem::path baselineRelPath;
  std::vector<fileList_s> fileList;
};

struct attitudeSimulationConfiguration_s {
  kernelsList_s kernelsList;
  std::filesystem::path baselineRelPath;
  std::filesystem::path ageConfigFileName;
  std::filesystem::path fixedDefinitionsFile;
  std::filesystem::path predefinedBlockFile;
  std::filesystem::path eventDefinitionsFile;
  std::vector<std::string> externalConstraintIds;
};

struct instrumentSimulationConfiguration_s {
  std::filesystem::path baselineRelPath;
  std::filesystem::path unitFileName;
  std::filesystem::path configFileName;
  std::filesystem::path edfFileName;
  std::filesystem::path eventDefFileName;
  std::filesystem::path observationDefFileName;
};

struct inputFiles_s {
  std::filesystem::path baselineRelPath;
  std::filesystem::path jsonSegmentFilePath;
  std::filesystem::path segmentTimelineFilePath;
  std::filesystem::path eventTimelineFilePath;
  std::filesystem::path xmlPtrPath;
};

// CK identifiers and sampling of the attitude kernels a session writes.
struct ckParameters_s {
  std::int32_t ckSpacecraftId = -28;
  std::int32_t ckSclkId = -28999;
  std::int32_t ckFrameId = -28001;
  std::int32_t ckSaPYFrameId = -28012;
  std::string ckSaPYRefFrame = "ZORIX_SA+Y_ZERO";
  std::int32_t ckSaMYFrameId = -28016;
  std::string ckSaMYRefFrame = "ZORIX_SA-Y_ZERO";
  std::int32_t ckMgaBoomFrameId = -28042;
  std::string ckMgaBoomRefFrame = "ZORIX_MGA_APM";
  std::int32_t ckMgaDishFrameId = -28046;
  std::string ckMgaDishRefFrame = "ZORIX_MGA_EL_ZERO";
  std::int32_t ckTimeStep = 300;
  bool spiceSaRotFixed = false;
  // True while no member of "ckConfig" has been read.
  bool ckDefaultParams = true;
};

enum class dataPackType_e { CSV = 0, CALLBACK = 1 };
enum class dataPackFieldType_e { TIME = 0, TULQA = 1, QENT = 2 };
enum class hixEventMode_e { NONE = 0, STATE = 1, VALUE = 2 };

// One column of a data pack: a time column or an overlay column.
struct dataPackField_s {
  dataPackFieldType_e type = dataPackFieldType_e::TIME;
  std::string format;
  std::int32_t precision = 6;
  std::string overlayId;
  std::string label;
  std::optional<std::array<double, 3>> vector;
  std::int32_t hixEventIndex = -1;
  hixEventMode_e hixEventMode = hixEventMode_e::NONE;
  std::string parameter1;
  std::string parameter2;
  std::string unit;
};

struct dataPack_s {
  dataPackType_e type = dataPackType_e::CSV;
  std::filesystem::path filePath;
  double timeStep = 1.0;
  std::vector<dataPackField_s> fields;
};

struct outputFiles_s {
  std::filesystem::path baselineRelPath;
  std::filesystem::path simOutputFilesPath;
  std::filesystem::path ckAttitudeFilePath;
  std::filesystem::path ckSaFilePath;
  std::filesystem::path ckMgaFilePath;
  ckParameters_s ckConfig;
  std::filesystem::path txtAttitudeFilePath;
  std::filesystem::path simDataFilePath;
  std::vector<dataPack_s> dataPacks;
  std::filesystem::path attitudeXmlPtr;
  std::filesystem::path saDataFilePath;
  std::filesystem::path mgaDataFilePath;
  std::filesystem::path ssmmFilesFilePath;
  std::filesystem::path jsonItlPath;
  std::filesystem::path powerFilePath;
  double powerTimeStep = 1.0;
  bool powerOptimized = false;
};

struct logging_s {
  std::string stdOutLogLevel;
  std::filesystem::path jsonLogFile;
  std::filesystem::path spiceErrorFile;
};

struct sessionConfiguration_s {
  std::string sessionID;
  std::string version;
  segmentationInfo_s segmentationInfo;
  std::string trajectory;
  double timeStep = 1.0;
  double outputTimeStep = 1.0;
  AbsTime filterStartTime;
  AbsTime filterEndTime;
  bool resizePtrBlocks = false;
  bool simulateTimeline = true;
  attitudeSimulationConfiguration_s attitudeSimulationConfiguration;
  bool attitudeSimulationConfigured = false;
  instrumentSimulationConfiguration_s instrumentSimulationConfiguration;
  bool instrumentSimulationConfigured = false;
  // The instrument section was read but names no instrument timeline: the
  // experiment engine, having no plan, is left out of the run (one-shot and
  // stepped alike).
  bool experimentEngineLeftOut = false;
  inputFiles_s inputFiles;
  outputFiles_s outputFiles;
  logging_s logging;
};
