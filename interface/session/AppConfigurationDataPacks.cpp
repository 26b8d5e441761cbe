// The data packs of "outputFiles": user-defined CSV or callback outputs.
#include <fmt/core.h>
#include <rapidjson/document.h>

#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

bool AppConfiguration::parseDataPacks(const JsonValue& packs, path outputBase) {
  if (!isValidArray(packs, "dataPacks", "outputFiles")) return false;
  for (rapidjson::SizeType index = 0; index < packs.Size(); ++index) {
    dataPack_s pack;
    if (!parseDataPack(packs[index], static_cast<int>(index), outputBase, pack)) return false;
    config_.outputFiles.dataPacks.push_back(pack);
  }
  return true;
}

bool AppConfiguration::parseDataPack(const JsonValue& item, int index, const path& outputBase, dataPack_s& pack) {
  if (!isValidArrayItem(item, "dataPacks", "outputFiles", index)) return false;

  if (item.HasMember("type")) {
    std::string type;
    parseElement(item, "type", type);
    if (type == "CALLBACK") {
      pack.type = dataPackType_e::CALLBACK;
    } else if (type != "CSV") {
      // Reported, and the pack is written as CSV: the reading goes on.
      logError(fmt::format(
          "Invalid \"type\", expected \"CSV\" or \"CALLBACK\", at \"dataPacks\" element with index: {}", index));
    }
  }

  const auto filePath = item.FindMember("filePath");
  if (filePath == item.MemberEnd()) {
    logError(fmt::format("Missing \"filePath\" at \"dataPacks\" element with index: {}", index));
    return false;
  }
  if (!filePath->value.IsString()) {
    logError("String value expected for configuration keyword: filePath");
    return false;
  }
  if (filePath->value.GetStringLength() == 0) {
    logError("Empty string value found for configuration keyword: filePath");
    return false;
  }
  pack.filePath = FileUtils::absolute(FileUtils::joined(outputBase, qent::platform::pathFromUtf8(filePath->value.GetString())));
  const std::string file = pack.filePath.string();

  const double simulationStep = config_.timeStep;
  pack.timeStep = simulationStep;
  const auto timeStep = item.FindMember("timeStep");
  if (timeStep != item.MemberEnd()) {
    if (!readNumber(timeStep->value, pack.timeStep)) {
      logError("Wrong \"timeStep\" at datapack: " + file);
      return false;
    }
    if (simulationStep > pack.timeStep) {
      logError("Datapack keyword \"timeStep\" must equal or greater than the simulation timestep at datapack: " + file);
      return false;
    }
    if (!isMultipleOf(pack.timeStep, simulationStep)) {
      logError("Datapack keyword \"timeStep\" must be a multiple of the simulation timestep at datapack: " + file);
      return false;
    }
  }

  int precision = 6;
  const auto precisionMember = item.FindMember("precision");
  if (precisionMember != item.MemberEnd()) {
    if (!precisionMember->value.IsInt()) {
      logError("Integer value expected for datapack keyword \"precision\", at datapack: " + file);
      return false;
    }
    precision = precisionMember->value.GetInt();
    if (precision < 0 || precision > 12) {
      logError("An integer value in range 0..12 is expected for datapack keyword \"precision\", at datapack: " + file);
      return false;
    }
  }

  const auto fields = item.FindMember("fields");
  if (fields == item.MemberEnd()) {
    logError(fmt::format("Missing \"fields\" at \"dataPacks\" element with index: {}", index));
    return false;
  }
  if (!isValidArray(fields->value, "fields", "dataPacks")) return false;
  for (rapidjson::SizeType fieldIndex = 0; fieldIndex < fields->value.Size(); ++fieldIndex) {
    dataPackField_s field;
    if (!parseDataPackField(fields->value[fieldIndex], static_cast<int>(fieldIndex), precision, file, field)) {
      return false;
    }
    pack.fields.push_back(field);
  }
  return true;
}

bool AppConfiguration::parseDataPackField(const JsonValue& item, int index, int packPrecision,
                                          const std::string& file, dataPackField_s& field) {
  if (!isValidArrayItem(item, "fields", "dataPacks", index)) return false;
  const std::string where = fmt::format(" at \"fields\" element with index: {} at datapack: ", index) + file;
  const auto fail = [&](const std::string& text) {
    logError(text + where);
    return false;
  };
  // A present member that must be a string.
  const auto optionalString = [&](const char* key, std::string& out) {
    const auto member = item.FindMember(key);
    if (member == item.MemberEnd()) return true;
    if (!member->value.IsString()) return fail(fmt::format("String value expected for \"{}\"", key));
    out.assign(member->value.GetString(), member->value.GetStringLength());
    return true;
  };

  if (!optionalString("label", field.label)) return false;

  std::string type;
  parseElement(item, "type", type);
  if (type == "time") {
    field.type = dataPackFieldType_e::TIME;
    field.format = "utc";
    parseElement(item, "format", field.format);
    return true;
  }
  if (type == "TULQA") {
    field.type = dataPackFieldType_e::TULQA;
  } else if (type == "QENT") {
    field.type = dataPackFieldType_e::QENT;
  } else {
    // Reported, and the field is still appended: it is kept as a time column
    // (with its label), the one kind that needs nothing more to be written.
    logError("Invalid \"type\", expected \"time\" or \"overlay\"," + where);
    field.type = dataPackFieldType_e::TIME;
    field.format = "utc";
    return true;
  }

  const auto overlay = item.FindMember("overlayId");
  if (overlay == item.MemberEnd()) return fail("Missing \"overlayId\"");
  if (!overlay->value.IsString()) return fail("String value expected for \"overlayId\"");
  field.overlayId.assign(overlay->value.GetString(), overlay->value.GetStringLength());

  field.precision = packPrecision;
  const auto precision = item.FindMember("precision");
  if (precision != item.MemberEnd()) {
    if (!precision->value.IsInt()) return fail("Integer value expected for datapack keyword \"precision\",");
    field.precision = precision->value.GetInt();
    if (field.precision < 0 || field.precision > 12) {
      return fail("An integer value in range 0..12 is expected for datapack field keyword \"precision\",");
    }
  }

  field.vector.reset();
  const auto vector = item.FindMember("vector");
  if (vector != item.MemberEnd()) {
    if (!isValidArray(vector->value, "vector", "fields")) return false;
    std::array<double, 3> components{};
    for (rapidjson::SizeType component = 0; component < vector->value.Size(); ++component) {
      double number = 0;
      if (!readNumber(vector->value[component], number)) {
        return fail(fmt::format("Invalid \"vector\" element with index: {}", component));
      }
      if (component < components.size()) components[component] = number;
    }
    // The record holds exactly three components.
    if (vector->value.Size() != components.size()) return fail("Three elements expected for \"vector\"");
    field.vector = components;
  }

  field.hixEventIndex = -1;
  const auto eventIndex = item.FindMember("hixEventIndex");
  if (eventIndex != item.MemberEnd()) {
    if (!eventIndex->value.IsInt()) return fail("Integer value expected for datapack keyword \"hixEventIndex\",");
    field.hixEventIndex = eventIndex->value.GetInt();
  }
  field.hixEventMode = hixEventMode_e::NONE;
  const auto eventMode = item.FindMember("hixEventMode");
  if (eventMode != item.MemberEnd()) {
    if (!eventMode->value.IsString()) return fail("String value expected for \"hixEventMode\"");
    const std::string mode = eventMode->value.GetString();
    if (mode == "VALUE") {
      field.hixEventMode = hixEventMode_e::VALUE;
    } else if (mode == "STATE") {
      field.hixEventMode = hixEventMode_e::STATE;
    } else {
      return fail("'VALUE' or 'STATE' string expected for \"hixEventMode\"");
    }
  }
  if (field.hixEventIndex >= 0 && field.hixEventMode == hixEventMode_e::NONE) {
    return fail("'VALUE' or 'STATE' string expected for \"hixEventMode\"");
  }
  if (field.hixEventIndex == -1 && field.hixEventMode != hixEventMode_e::NONE) {
    return fail("Integer value expected for datapack keyword \"hixEventIndex\",");
  }
  return optionalString("parameter1", field.parameter1) && optionalString("parameter2", field.parameter2) &&
         optionalString("unit", field.unit);
}
