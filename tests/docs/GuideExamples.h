#pragma once

#include <map>
#include <string>
#include <vector>

// The worked examples of the user guide. A hidden marker on the line before a
// fenced block names the example (a scenario) the block belongs to and the
// file of the scenario's folder it gives:
//
//   <!-- example NAME: FILE -->                            the whole file
//   <!-- example NAME: FILE appended -->                   added at its end
//   <!-- example NAME: FILE excerpt -->                    lines the file holds once the run is over
//   <!-- example NAME: FILE, replacing the line "TEXT" --> in place of that line
//
// "(from BASE)" after NAME starts the scenario from the files of scenario
// BASE. A scenario runs over a copy of examples/demo with its kernels and
// must complete without an ERROR in its log, unless a marker
//
//   <!-- example NAME refused: TEXT -->
//
// says that the run fails with an ERROR holding TEXT. A run that completes
// with messages the guide states has a marker for each,
//
//   <!-- example NAME reports: TEXT -->
//
// saying that a message of its log (of any level), read as its simulated time
// (when it has one), a blank and its text, holds TEXT; an ERROR that holds the
// TEXT of such a marker is then no finding.
namespace qent_guide {

struct ExampleBlock {
  enum class Kind { Whole, Appended, Excerpt, Replacing };
  std::string file;
  Kind kind = Kind::Whole;
  // The line a Replacing block takes the place of.
  std::string replacedLine;
  std::string text;
  // Line of the marker in the guide, for messages.
  int line = 0;
};

struct Scenario {
  std::string name;
  std::string base;
  std::vector<ExampleBlock> blocks;
  // Empty: the run completes without an ERROR.
  std::string refusal;
  // Texts the messages of a completed run hold.
  std::vector<std::string> reports;
};

struct GuideExamples {
  std::map<std::string, Scenario> scenarios;
  // Markers that could not be read, with their line.
  std::vector<std::string> faults;
};

GuideExamples readExamples(const std::string& guideText);

// Runs a scenario in `root` (an empty folder): its findings, empty when the
// run is what the guide says.
std::vector<std::string> checkScenario(const GuideExamples& examples, const std::string& name,
                                       const std::string& root);

}  // namespace qent_guide
