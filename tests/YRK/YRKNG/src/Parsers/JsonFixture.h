#pragma once

#include <string>
#include <vector>

#include "ParsersFixture.h"

// JSON timelines read through the input reader and the parsers manager's JSON
// hook, with the project's schema beside a copy of the parsers' configuration
// in the test directory (the camera CAMX of tests/fixtures/YRK/xml).
class JsonFixture : public ParsersFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads "ITL_main.json" holding the text as the top-level timeline.
  int readJson(const std::string& text);
  // Replaces the schema beside the configuration.
  void useSchema(const std::string& text) { write("zsoc-itl-schema.json", text); }
  // The JSON hook reads files through `factory` from now on.
  void useReader(yrkng::ParsersManager::JsonTimelineFactory factory);
};

// The entries read, with what their calls define and the data-volume profile
// of observations.
std::vector<std::string> describeAllEntries();

// A document whose header covers 01-Jan-2030 00:00 to 02-Jan-2030 00:00, with
// the entries (JSON objects) one after the other in its "timeline".
std::string jsonDocument(const std::vector<std::string>& entries);
