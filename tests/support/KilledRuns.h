#pragma once

// A program killed at its N-th rename, as a machine or a user ends a run at
// any moment: the program runs under strace, which raises SIGKILL in it when
// it enters that call (the rename is not done). POSIX only; the tests skip
// where strace is missing (scripts/setup.sh installs it).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TextFiles.h"

namespace qent_test {

inline bool straceAvailable() { return std::system("strace -V >/dev/null 2>&1") == 0; }

// The system calls the output layer renames and removes entries with, by
// path (from AT_FDCWD) as in a folder it opened once.
constexpr const char* kRenameCall = "renameat";
constexpr const char* kRemoveCall = "unlinkat";

// A rename as strace -y prints it ("renameat(5</a/out>, \"x.partial\",
// 5</a/out>, \"x\") = 0"): each name joined to its folder's path, a name
// given absolute as it is. False for a line of any other call.
struct TracedRename {
  std::string from;
  std::string to;
};
inline bool tracedRename(const std::string& line, TracedRename& rename) {
  const std::string call = std::string(kRenameCall) + "(";
  std::size_t at = line.find(call);
  if (at == std::string::npos) return false;
  at += call.size();
  std::string paths[2];
  for (std::string& path : paths) {
    const std::size_t folder = line.find('<', at);
    const std::size_t folderEnd = line.find('>', folder);
    const std::size_t name = line.find('"', folderEnd);
    const std::size_t nameEnd = line.find('"', name + 1);
    if (nameEnd == std::string::npos) return false;
    const std::filesystem::path entry(line.substr(name + 1, nameEnd - name - 1));
    path = (entry.is_absolute() ? entry
                                : std::filesystem::path(line.substr(folder + 1, folderEnd - folder - 1)) / entry)
               .lexically_normal()
               .string();
    at = nameEnd + 1;
  }
  rename = {paths[0], paths[1]};
  return true;
}

// The calls `syscalls` (strace's -e trace= list) that `command` makes, as
// strace prints them with the descriptors' paths (-y), one a line.
inline std::string tracedCalls(const std::string& command, const std::string& syscalls,
                               const std::filesystem::path& scratch) {
  const std::string log = (scratch / "strace.log").string();
  runProgram("strace -f -qq -y -o '" + log + "' -e trace=" + syscalls + " " + command,
             (scratch / "strace.err").string());
  return readText(log);
}

// Runs `command` under strace with faults injected, each an -e inject= value
// of its own system call ("renameat:error=EIO:when=3", "unlinkat:signal=KILL:when=2"):
// a call refused as a failing disk refuses it, and a kill at any later call.
// The calls `syscalls` are traced into `log` (strace -y), one a line.
inline ProgramRun injectedRun(const std::string& command, const std::vector<std::string>& injections,
                              const std::string& syscalls, const std::filesystem::path& scratch,
                              const std::string& log = "/dev/null") {
  std::string faults;
  for (const std::string& injection : injections) faults += " -e inject=" + injection;
  return runProgram("strace -f -qq -y -o '" + log + "' -e trace=" + syscalls + faults + " " + command,
                    (scratch / "injected.err").string());
}

// What a trace of fsync, fdatasync and rename (tracedCalls) shows of the
// flushes: the renames, those whose source was not flushed before (strace
// names a descriptor's file by its path without doubled separators), and
// whether the folder `folder` was flushed after the last rename.
struct FlushOrder {
  int renames = 0;
  std::vector<std::string> unflushed;
  bool folderFlushedAfterLast = false;
};

inline FlushOrder flushOrder(const std::string& calls, const std::string& folder) {
  FlushOrder order;
  std::set<std::string> flushed;
  for (const std::string& line : splitLines(calls)) {
    const std::size_t open = line.find('<');
    if ((line.find(" fsync(") != std::string::npos || line.find(" fdatasync(") != std::string::npos) &&
        open != std::string::npos) {
      const std::string file = line.substr(open + 1, line.find('>', open) - open - 1);
      flushed.insert(file);
      order.folderFlushedAfterLast = order.folderFlushedAfterLast || file == folder;
    }
    TracedRename rename;
    if (!tracedRename(line, rename)) continue;
    const std::string& source = rename.from;
    ++order.renames;
    if (flushed.count(source) == 0) order.unflushed.push_back(line);
    order.folderFlushedAfterLast = false;
  }
  return order;
}

// The files traced group commits (tracedCalls of fsync, fdatasync and
// rename) rename over their outputs that were not flushed before their
// group's records went in place (the renames of "*.commit.partial" last
// before them): after a power loss a record would send its group forward
// onto files the disk never got.
inline std::vector<std::string> unflushedAtCommitPoint(const std::string& calls) {
  std::set<std::string> flushed;
  std::set<std::string> atPoint;
  bool pointSeen = false;
  bool inRecords = false;
  std::vector<std::string> unflushed;
  const std::string recordName = ".commit.partial";
  for (const std::string& line : splitLines(calls)) {
    const std::size_t open = line.find('<');
    if ((line.find(" fsync(") != std::string::npos || line.find(" fdatasync(") != std::string::npos) &&
        open != std::string::npos)
      flushed.insert(line.substr(open + 1, line.find('>', open) - open - 1));
    TracedRename rename;
    if (!tracedRename(line, rename)) continue;
    const std::string& source = rename.from;
    const bool record = source.size() > recordName.size() &&
                        source.compare(source.size() - recordName.size(), recordName.size(), recordName) == 0;
    if (record && !inRecords) atPoint = flushed;
    pointSeen = pointSeen || record;
    inRecords = record;
    if (!record && pointSeen && atPoint.count(source) == 0) unflushed.push_back(source);
  }
  return unflushed;
}

// How many renames `command` makes when nothing stops it.
inline int renamesOf(const std::string& command, const std::filesystem::path& scratch) {
  const std::string calls = tracedCalls(command, kRenameCall, scratch);
  int count = 0;
  TracedRename rename;
  for (const std::string& line : splitLines(calls)) count += tracedRename(line, rename) ? 1 : 0;
  return count;
}

// The count (from 1) among the calls `syscall` that `command` makes of its
// last one on an entry of the folder `folder` (strace -y names the folder
// of a call's first descriptor "<folder>"), 0 when it makes none there.
inline int lastCallIn(const std::string& command, const std::string& syscall, const std::string& folder,
                      const std::filesystem::path& scratch) {
  int count = 0;
  int last = 0;
  for (const std::string& line : splitLines(tracedCalls(command, syscall, scratch))) {
    if (line.find(syscall + "(") == std::string::npos) continue;
    ++count;
    if (line.find("<" + folder + ">") != std::string::npos) last = count;
  }
  return last;
}

// Runs `command` killed as it enters its `n`-th call `syscall` (from 1).
inline ProgramRun killedAtCall(const std::string& command, const std::string& syscall, int n,
                               const std::filesystem::path& scratch) {
  return injectedRun(command, {syscall + ":signal=KILL:when=" + std::to_string(n)}, syscall, scratch);
}

// Runs `command` killed as it enters its `n`-th rename (counted from 1).
inline ProgramRun killedAtRename(const std::string& command, int n, const std::filesystem::path& scratch) {
  return runProgram(std::string("strace -f -qq -o /dev/null -e trace=") + kRenameCall + " -e inject=" + kRenameCall +
                        ":signal=KILL:when=" +
                        std::to_string(n) + " " + command,
                    (scratch / "killed.err").string());
}

// The temporaries (`*.partial`, records aside) that `command`, killed as it
// enters its `n`-th rename, renamed over their outputs before (strace's
// trace of the renames), in their order.
inline std::vector<std::string> temporariesRenamedBeforeKill(const std::string& command, int n,
                                                             const std::filesystem::path& scratch) {
  const std::string log = (scratch / "renames.log").string();
  injectedRun(command, {std::string(kRenameCall) + ":signal=KILL:when=" + std::to_string(n)}, kRenameCall, scratch, log);
  const std::string partial = ".partial";
  std::vector<std::string> renamed;
  for (const std::string& line : splitLines(readText(log))) {
    TracedRename rename;
    if (!tracedRename(line, rename) || line.find(") = 0") == std::string::npos) continue;
    const std::string& source = rename.from;
    const bool temporary = source.size() > partial.size() &&
                           source.compare(source.size() - partial.size(), partial.size(), partial) == 0;
    if (temporary && source.find(".commit") == std::string::npos) renamed.push_back(source);
  }
  return renamed;
}

}  // namespace qent_test
