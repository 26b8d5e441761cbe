#include "JsonFixture.h"

#include <memory>
#include <utility>

#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"
#include "tests/support/TextFiles.h"

void JsonFixture::SetUp() {
  ParsersFixture::SetUp();
  write("parsers.cfg", qent_test::readText(qent_test::fixturePath("YRK/xml") + "/parsers.cfg"));
  useSchema(qent_test::readText(QENT_ITL_SCHEMA));
  ConfigReaderSetBaseDir(dir.path().string().c_str());
  ConfigReaderSetFileName("parsers.cfg");
  ASSERT_LE(ConfigReaderInitialise(), YRK_SEVERITY_INFO) << allLines();
  useReader([] { return std::make_unique<yrkng::TimelineJsonParser>(); });
}

void JsonFixture::TearDown() {
  useReader([] { return std::make_unique<yrkng::TimelineJsonParser>(); });
  ParsersFixture::TearDown();
}

void JsonFixture::useReader(yrkng::ParsersManager::JsonTimelineFactory factory) {
  // The old manager empties the hooks when it goes: it goes first.
  manager.reset();
  yrkng::ParsersManager::setJsonTimelineFactory(std::move(factory));
  manager = std::make_unique<yrkng::ParsersManager>();
}

int JsonFixture::readJson(const std::string& text) {
  write("ITL_main.json", text);
  return readTimeline("ITL_main.json");
}

std::vector<std::string> describeAllEntries() {
  std::vector<std::string> lines;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntry(i);
    std::string line = describeEntry(entry);
    if (entry->actionDef != nullptr) line += " " + describeDefinition(entry->actionDef);
    if (entry->observationDef != nullptr)
      line += " V=" + describePoints(entry->observationDef->nrOfDataVolumeValues,
                                     entry->observationDef->dataVolumeProfile);
    lines.push_back(line);
  }
  return lines;
}

std::string jsonDocument(const std::vector<std::string>& entries) {
  std::string text =
      "{\n"
      "  \"header\": {\n"
      "    \"creation_date\": \"01-Jan-2030_00:00:00\",\n"
      "    \"validity_range\": {\"start_time\": \"01-Jan-2030_00:00:00\", \"end_time\": \"02-Jan-2030_00:00:00\"}\n"
      "  },\n"
      "  \"timeline\": [";
  for (size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "\n    " : ",\n    ") + entries[i];
  return text + "\n  ]\n}\n";
}
