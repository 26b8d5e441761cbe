// The group commit as a process of its own, for tests that end it at a chosen
// moment (a kill injected at the N-th rename): writes each TEXT to its TARGET
// and puts them in place together.
//
//   qent-test-group-writer TARGET TEXT [TARGET TEXT ...]
//
// A TARGET "handed:PATH" is written as the toolkit writes a kernel
// (qent::HandedOutputFile): the program writes TEXT under the name it hands out.
//
// Exit status 0 when the group is in place, 1 when it is not (the failures on
// standard error), 2 on a usage error.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::cerr << "Usage: qent-test-group-writer TARGET TEXT [TARGET TEXT ...]\n";
    return 2;
  }
  const qent::WriteReporter report = [](const std::string& text) { std::cerr << text << "\n"; };
  const std::string handed = "handed:";
  std::vector<std::unique_ptr<qent::OutputFile>> files;
  std::vector<std::unique_ptr<qent::HandedOutputFile>> handedFiles;
  std::vector<qent::GroupedOutput> group;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string target = argv[i];
    if (target.rfind(handed, 0) == 0) {
      handedFiles.push_back(std::make_unique<qent::HandedOutputFile>(target.substr(handed.size()), report));
      std::ofstream(handedFiles.back()->writeName(), std::ios::binary) << argv[i + 1];
      group.emplace_back(*handedFiles.back());
      continue;
    }
    files.push_back(std::make_unique<qent::OutputFile>(target, report));
    files.back()->stream() << argv[i + 1];
    group.emplace_back(*files.back());
  }
  return qent::commitTogether(group) ? 0 : 1;
}
