#pragma once

// The files a run wrote below a folder, read back for comparison with those
// of another run of the same session.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TextFiles.h"

namespace qent_test {

// Every file below a folder, by its path relative to the folder, the clock
// time its header may carry left out.
using Outputs = std::map<std::string, std::string>;

inline std::string withoutGenerationTime(const std::string& text) {
  std::string kept;
  for (const std::string& line : splitLines(text)) {
    std::size_t at = std::string::npos;
    for (const char* label : {"Generation date:", "Generation Time:", "\"creation_date\":"}) {
      if (at == std::string::npos) at = line.find(label);
    }
    kept += (at == std::string::npos ? line : line.substr(0, at) + "(generation time)") + "\n";
  }
  return kept;
}

inline Outputs readOutputs(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  Outputs outputs;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      outputs[fs::relative(entry.path(), folder).string()] = withoutGenerationTime(readText(entry.path().string()));
    }
  }
  return outputs;
}

// The same files with the same contents; a difference is shown by its first line.
inline void expectSameOutputs(const Outputs& actual, const Outputs& expected) {
  std::vector<std::string> actualNames, expectedNames;
  for (const auto& file : actual) actualNames.push_back(file.first);
  for (const auto& file : expected) expectedNames.push_back(file.first);
  ASSERT_EQ(actualNames, expectedNames);
  for (const auto& [name, text] : expected) {
    const std::vector<std::string> lines = splitLines(text);
    const std::vector<std::string> actualLines = splitLines(actual.at(name));
    std::size_t line = 0;
    while (line < lines.size() && line < actualLines.size() && lines[line] == actualLines[line]) ++line;
    EXPECT_EQ(line == actualLines.size() ? std::string("(end)") : actualLines[line],
              line == lines.size() ? std::string("(end)") : lines[line])
        << name << ", line " << line + 1;
  }
}

}  // namespace qent_test
