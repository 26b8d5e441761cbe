#include "tests/docs/GuideExamples.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "interface/api/qent_api.h"
#include "tests/examples/DemoFiles.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace qent_guide {
namespace {

const std::regex kBlockMarker(R"(^<!-- example ([A-Za-z0-9_-]+)( \(from ([A-Za-z0-9_-]+)\))?: ([^ ,]+)(.*) -->$)");
const std::regex kRefusalMarker(R"(^<!-- example ([A-Za-z0-9_-]+) refused: (.+) -->$)");
const std::regex kReportMarker(R"(^<!-- example ([A-Za-z0-9_-]+) reports: (.+) -->$)");
const std::string kReplacing = ", replacing the line \"";

std::string where(int line) { return "guide line " + std::to_string(line) + ": "; }

// The kind of a block from what follows its file name in the marker.
bool blockKind(const std::string& tail, ExampleBlock& block) {
  if (tail.empty()) return true;
  if (tail == " appended") {
    block.kind = ExampleBlock::Kind::Appended;
  } else if (tail == " excerpt") {
    block.kind = ExampleBlock::Kind::Excerpt;
  } else if (tail.rfind(kReplacing, 0) == 0 && tail.size() > kReplacing.size() && tail.back() == '"') {
    block.kind = ExampleBlock::Kind::Replacing;
    block.replacedLine = tail.substr(kReplacing.size(), tail.size() - kReplacing.size() - 1);
  } else {
    return false;
  }
  return true;
}

// The fenced block starting at `at`; false when there is none.
bool fencedBlock(const std::vector<std::string>& lines, std::size_t at, std::string& text, std::size_t& end) {
  if (at >= lines.size() || lines[at].rfind("```", 0) != 0) return false;
  for (end = at + 1; end < lines.size() && lines[end] != "```"; ++end) text += lines[end] + "\n";
  return end < lines.size();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Whether `text` holds `excerpt` as whole lines.
bool holdsLines(const std::string& text, const std::string& excerpt) {
  const std::string wrapped = "\n" + text + (text.empty() || text.back() == '\n' ? "" : "\n");
  return wrapped.find("\n" + excerpt) != std::string::npos;
}

// Writes the scenario's files (its base's first) into `root`; findings on the way.
void writeScenario(const GuideExamples& examples, const Scenario& scenario, const fs::path& root,
                   std::vector<std::string>& findings, std::set<std::string>& seen) {
  if (!seen.insert(scenario.name).second) {
    findings.push_back(scenario.name + ": its bases form a loop");
    return;
  }
  if (!scenario.base.empty()) {
    const auto base = examples.scenarios.find(scenario.base);
    if (base == examples.scenarios.end()) {
      findings.push_back(scenario.name + ": no example " + scenario.base + " to start from");
      return;
    }
    writeScenario(examples, base->second, root, findings, seen);
  }
  for (const ExampleBlock& block : scenario.blocks) {
    const fs::path file = root / block.file;
    switch (block.kind) {
      case ExampleBlock::Kind::Whole:
        fs::create_directories(file.parent_path());
        qent_test::writeText(file.string(), block.text);
        break;
      case ExampleBlock::Kind::Appended:
        qent_test::writeText(file.string(), qent_test::readText(file.string()) + block.text);
        break;
      case ExampleBlock::Kind::Replacing: {
        const std::string text = qent_test::readText(file.string());
        const std::string line = block.replacedLine + "\n";
        const std::size_t at = ("\n" + text).find("\n" + line);
        if (at == std::string::npos) {
          findings.push_back(where(block.line) + block.file + " has no line \"" + block.replacedLine + "\"");
          break;
        }
        qent_test::writeText(file.string(), text.substr(0, at) + block.text + text.substr(at + line.size()));
        break;
      }
      case ExampleBlock::Kind::Excerpt:
        break;
    }
  }
}

struct LoggedMessage {
  bool error = false;  // an ERROR or a FATAL
  std::string text;
};

bool holdsAny(const std::string& text, const std::vector<std::string>& parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const std::string& part) { return text.find(part) != std::string::npos; });
}

// The records of the run's JSON log.
std::vector<LoggedMessage> loggedMessages(const fs::path& root, std::vector<std::string>& findings) {
  std::vector<LoggedMessage> messages;
  try {
    const auto session = nlohmann::json::parse(qent_test::readText((root / "session.json").string()));
    const auto& configuration = session.at("sessionConfiguration");
    const fs::path log = root / configuration.at("outputFiles").value("baselineRelPath", "") /
                         configuration.at("logging").at("jsonLogFile").get<std::string>();
    for (const auto& record : nlohmann::json::parse(qent_test::readText(log.string()))) {
      const std::string severity = record.at("severity");
      // The simulated time, when there is one, before the text, as on screen.
      const std::string time = record.value("time", "");
      const std::string text = record.at("text");
      messages.push_back({severity == "ERROR" || severity == "FATAL", time.empty() ? text : time + " " + text});
    }
  } catch (const std::exception& error) {
    findings.push_back(std::string("the run's JSON log cannot be read: ") + error.what());
  }
  return messages;
}

}  // namespace

GuideExamples readExamples(const std::string& guideText) {
  GuideExamples examples;
  const std::vector<std::string> lines = linesOf(guideText);
  std::map<std::string, std::string> bases;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("<!-- example ", 0) != 0) continue;
    const int number = static_cast<int>(i) + 1;
    std::smatch match;
    if (std::regex_match(line, match, kReportMarker)) {
      Scenario& scenario = examples.scenarios[match[1]];
      scenario.name = match[1];
      scenario.reports.push_back(match[2]);
      continue;
    }
    if (std::regex_match(line, match, kRefusalMarker)) {
      Scenario& scenario = examples.scenarios[match[1]];
      scenario.name = match[1];
      if (!scenario.refusal.empty()) examples.faults.push_back(where(number) + "a second refusal for " + scenario.name);
      scenario.refusal = match[2];
      continue;
    }
    ExampleBlock block;
    block.line = number;
    std::size_t end = 0;
    if (!std::regex_match(line, match, kBlockMarker) || !blockKind(match[5], block) ||
        !fencedBlock(lines, i + 1, block.text, end)) {
      examples.faults.push_back(where(number) + "not an example marker before a fenced block: " + line);
      continue;
    }
    block.file = match[4];
    Scenario& scenario = examples.scenarios[match[1]];
    scenario.name = match[1];
    const std::string base = match[3];
    if (!base.empty()) {
      if (!scenario.base.empty() && scenario.base != base) {
        examples.faults.push_back(where(number) + scenario.name + " starts from two examples");
      }
      scenario.base = base;
    }
    const bool again = std::any_of(scenario.blocks.begin(), scenario.blocks.end(), [&](const ExampleBlock& other) {
      return other.file == block.file && other.kind != ExampleBlock::Kind::Excerpt &&
             block.kind != ExampleBlock::Kind::Excerpt;
    });
    if (again) examples.faults.push_back(where(number) + scenario.name + " gives " + block.file + " twice");
    scenario.blocks.push_back(block);
    i = end;
  }
  for (const auto& [name, scenario] : examples.scenarios) {
    if (scenario.blocks.empty()) {
      examples.faults.push_back(name + (scenario.refusal.empty() ? ": a report" : ": a refusal") + " without a file");
    }
  }
  return examples;
}

std::vector<std::string> checkScenario(const GuideExamples& examples, const std::string& name,
                                       const std::string& rootText) {
  std::vector<std::string> findings;
  const auto found = examples.scenarios.find(name);
  if (found == examples.scenarios.end()) return {"no example " + name};
  const Scenario& scenario = found->second;
  const fs::path root(rootText);
  qent_demo::prepareDemo(root);
  std::set<std::string> seen;
  writeScenario(examples, scenario, root, findings, seen);
  if (!findings.empty()) return findings;
  const int status = qent_execute(root.string().c_str(), (root / "session.json").string().c_str());
  const std::vector<LoggedMessage> messages = loggedMessages(root, findings);
  if (scenario.refusal.empty()) {
    if (status != 0) findings.push_back("the run failed (" + std::to_string(status) + ")");
    for (const LoggedMessage& message : messages) {
      if (message.error && !holdsAny(message.text, scenario.reports)) findings.push_back("ERROR " + message.text);
    }
  } else {
    if (status == 0) findings.push_back("the run completed instead of being refused");
    const bool named = std::any_of(messages.begin(), messages.end(), [&](const LoggedMessage& message) {
      return message.error && message.text.find(scenario.refusal) != std::string::npos;
    });
    if (!named) findings.push_back("no ERROR holds \"" + scenario.refusal + "\"");
  }
  for (const std::string& report : scenario.reports) {
    const bool logged = std::any_of(messages.begin(), messages.end(), [&](const LoggedMessage& message) {
      return message.text.find(report) != std::string::npos;
    });
    if (!logged) findings.push_back("no message holds \"" + report + "\"");
  }
  for (const ExampleBlock& block : scenario.blocks) {
    if (block.kind != ExampleBlock::Kind::Excerpt) continue;
    const fs::path file = root / block.file;
    if (!fs::is_regular_file(file) || !holdsLines(qent_test::readText(file.string()), block.text)) {
      findings.push_back(where(block.line) + block.file + " does not hold:\n" + block.text);
    }
  }
  return findings;
}

}  // namespace qent_guide
