#pragma once

// Faults injected into the platform layer's calls (platform::CallObserver),
// for a program that commits a group (tests/outputfile/GroupWriterProgram):
// the process stops as a kill ends it, or one call fails as a failing disk
// fails it, at the N-th call of one kind, the same on Linux and under wine;
// or the machine loses its power there.
//
// The power loss modelled: the entries (names created, renamed, removed)
// reach the disk in the order they were made, as a file system that
// journals them in order keeps them, and a file's bytes only when it is
// flushed (flushFile, and the flush replaceFile makes), as under delayed
// allocation: a file written through the layer since its last flush is
// found empty after the loss. A file written by another writer (a handed
// output, written by the toolkit) counts as on the disk.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/CallObserver.h"

namespace qent_test {

// The exit status of a process stopped by an injected fault.
constexpr int kStoppedStatus = 86;

// The kinds of calls, by the names the faults are written with; the
// others (`identity`, asked at every look at a file) are let go uncounted.
constexpr const char* kCallNames[] = {"create", "write", "flushFile", "flushFolder", "rename", "link", "remove"};
constexpr int kCallKinds = sizeof kCallNames / sizeof kCallNames[0];

// The N-th call (from 1) of one kind stops the process (error 0) or fails
// with the errno value `error`.
struct InjectedFault {
  qent::platform::Call call = qent::platform::Call::create;
  int n = 0;
  int error = 0;
};

// "rename:3" (a stop) or "flushFile:1:EIO" (a failure; EIO and ENOSPC are
// known): false when `text` is none of them.
bool parseInjectedFault(const std::string& text, bool stop, InjectedFault& fault);

// Counts the calls by kind and makes the fault at its call. A stop first
// prints "stopped at <kind> <n>, <r> renames made" on standard error, then
// ends the process at once with kStoppedStatus (no destructor, no flush of
// any stream, as a kill: POSIX _exit, Windows TerminateProcess); a failure
// prints "failed <kind> <n>" and lets the process go on. With
// `lostBytesFile`, a stop is a power loss: the identities of the files
// written since their last flush are written there first, one a line
// ("<device> <index>"), for cutShortAfterPowerLoss.
class FaultInjector : public qent::platform::CallObserver {
public:
  explicit FaultInjector(const InjectedFault& fault, std::string lostBytesFile = std::string())
      : fault_(fault), lostBytesFile_(std::move(lostBytesFile)) {}
  int before(qent::platform::Call call, const std::string& name, int descriptor) override;

private:
  void noteBytes(qent::platform::Call call, const std::string& name, int descriptor);
  void writeLostBytes() const;

  InjectedFault fault_;
  std::string lostBytesFile_;
  int counts_[kCallKinds] = {};
  std::set<std::pair<unsigned long long, unsigned long long>> unflushed_;
};

// After a power loss: every regular file in `folders` whose identity the
// stopped process listed in `lostBytesFile` is cut to nothing.
void cutShortAfterPowerLoss(const std::string& lostBytesFile, const std::vector<std::string>& folders);

}  // namespace qent_test
