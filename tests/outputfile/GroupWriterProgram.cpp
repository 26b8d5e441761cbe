// The group commit as a process of its own, for tests that end it at a chosen
// moment (a kill injected at the N-th rename): writes each TEXT to its TARGET
// and puts them in place together.
//
//   qent-test-group-writer [--finish] [--short-reads] [--stop-at KIND:N | --fail-at KIND:N:ERROR | --power-loss-at KIND:N LIST]
//                          TARGET TEXT [TARGET TEXT ...]
//
// With --finish it writes nothing: it finishes what a killed commit of the
// targets left (qent::finishInterruptedCommits, the folders held as a
// loader holds them to finish), the TEXTs unused, so that a finisher too is
// ended at any of its calls.
//
// The option injects a fault into the platform layer's calls from the
// program's start (tests/support/InjectedFaults.h): the process stops as a
// kill ends it at the N-th call of KIND (exit status 86), or that call fails
// with ERROR (EIO, ENOSPC, EWOULDBLOCK), or it stops there as a machine that loses its
// power, what its disk may lose of the targets' folders journaled in LIST
// (tests/support/PowerLoss.h); a run that ends before the call journals
// what a power loss just after its end may lose. With --short-reads every
// read of the platform layer brings back one byte at the most.
//
// A TARGET "handed:PATH" is written as the toolkit writes a kernel
// (qent::HandedOutputFile): the program writes TEXT under the name it hands out.
//
// Exit status 0 when the group is in place, 1 when it is not (the failures on
// standard error), 2 on a usage error.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "outputfile/CommitRecord.h"
#include "outputfile/FolderLock.h"
#include "outputfile/OutputFile.h"
#include "platform/CallObserver.h"
#include "platform/Utf8Paths.h"
#include "tests/support/InjectedFaults.h"

namespace {

// The killed commits of the targets finished, as the next use of them
// finishes them: 0, or 1 with the failure on standard error.
int finish(const std::vector<std::string>& targets) {
  const qent::WriteReporter report = [](const std::string& text) { std::cerr << text << "\n"; };
  qent::FolderLocks locks;
  if (!qent::lockGroupFolders(targets, locks, report)) return 1;
  const qent::InterruptedCommits found = qent::finishInterruptedCommits(targets);
  if (found.failure.empty()) return 0;
  std::cerr << found.failure << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage =
      "Usage: qent-test-group-writer [--finish] [--short-reads] [--stop-at KIND:N | --fail-at KIND:N:ERROR |"
      " --power-loss-at KIND:N LIST] TARGET TEXT [TARGET TEXT ...]\n";
  bool finishing = false;
  bool shortReads = false;
  int at = 1;
  for (; at < argc; ++at) {
    const std::string flag = argv[at];
    if (flag == "--finish")
      finishing = true;
    else if (flag == "--short-reads")
      shortReads = true;
    else
      break;
  }
  const std::string option = argc > at ? argv[at] : "";
  const bool powerLoss = option == "--power-loss-at";
  const bool injected = powerLoss || option == "--stop-at" || option == "--fail-at";
  const int first = at + (powerLoss ? 3 : injected ? 2 : 0);
  qent_test::InjectedFault fault;
  if ((injected && (argc <= first || !qent_test::parseInjectedFault(argv[at + 1], option != "--fail-at", fault))) ||
      argc - first < 2 || (argc - first) % 2 != 0) {
    std::cerr << usage;
    return 2;
  }
  const std::string handed = "handed:";
  std::vector<std::string> folders;
  for (int i = first; i + 1 < argc; i += 2) {
    std::string target = argv[i];
    if (target.rfind(handed, 0) == 0) target = target.substr(handed.size());
    const std::filesystem::path folder = qent::platform::pathFromUtf8(target).parent_path();
    folders.push_back(folder.empty() ? std::string(".") : qent::platform::utf8FromPath(folder));
  }
  std::unique_ptr<qent_test::PowerLossJournal> journal;
  if (powerLoss) journal = std::make_unique<qent_test::PowerLossJournal>(argv[at + 2], folders);
  qent_test::FaultInjector injector(fault, journal.get(), shortReads);
  if (injected || shortReads) qent::platform::observeCalls(&injector);
  if (finishing) {
    std::vector<std::string> targets;
    for (int i = first; i + 1 < argc; i += 2) {
      const std::string target = argv[i];
      targets.push_back(target.rfind(handed, 0) == 0 ? target.substr(handed.size()) : target);
    }
    const int status = finish(targets);
    if (journal) journal->close();
    return status;
  }
  const qent::WriteReporter report = [](const std::string& text) { std::cerr << text << "\n"; };
  std::vector<std::unique_ptr<qent::OutputFile>> files;
  std::vector<std::unique_ptr<qent::HandedOutputFile>> handedFiles;
  std::vector<qent::GroupedOutput> group;
  for (int i = first; i + 1 < argc; i += 2) {
    const std::string target = argv[i];
    if (target.rfind(handed, 0) == 0) {
      handedFiles.push_back(std::make_unique<qent::HandedOutputFile>(target.substr(handed.size()), report));
      const std::string& name = handedFiles.back()->writeName();
      std::ofstream(qent::platform::pathFromUtf8(name), std::ios::binary) << argv[i + 1];
      if (journal) journal->writtenOutside(name);
      group.emplace_back(*handedFiles.back());
      continue;
    }
    files.push_back(std::make_unique<qent::OutputFile>(target, report));
    files.back()->stream() << argv[i + 1];
    group.emplace_back(*files.back());
  }
  const bool inPlace = qent::commitTogether(group);
  if (journal) journal->close();
  return inPlace ? 0 : 1;
}
