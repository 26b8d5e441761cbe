#pragma once

// Faults injected into the platform layer's calls (platform::CallObserver),
// for a program that commits a group (tests/outputfile/GroupWriterProgram):
// the process stops as a kill ends it, or one call fails as a failing disk
// fails it, at the N-th call of one kind, the same on Linux and under wine;
// or the machine loses its power there (the disk's loss modelled in
// tests/support/PowerLoss.h).
#include <cstddef>
#include <string>

#include "platform/CallObserver.h"
#include "tests/support/PowerLoss.h"

namespace qent_test {

// The exit status of a process stopped by an injected fault.
constexpr int kStoppedStatus = 86;

// The kinds of calls, by the names the faults are written with, each with
// its call; the others (`identity`, asked at every look at a file) are let
// go uncounted.
constexpr const char* kCallNames[] = {"create", "write", "flushFile", "flushFolder", "rename", "link", "remove",
                                      "read",   "lock",  "move",      "open",        "close",  "mode"};
constexpr qent::platform::Call kCalls[] = {
    qent::platform::Call::create, qent::platform::Call::write,  qent::platform::Call::flushFile,
    qent::platform::Call::flushFolder, qent::platform::Call::rename, qent::platform::Call::link,
    qent::platform::Call::remove, qent::platform::Call::read, qent::platform::Call::lock, qent::platform::Call::move,
    qent::platform::Call::open, qent::platform::Call::close, qent::platform::Call::mode};
constexpr int kCallKinds = sizeof kCallNames / sizeof kCallNames[0];
static_assert(sizeof kCalls / sizeof kCalls[0] == kCallKinds, "one call for each name");

// The N-th call (from 1) of one kind stops the process (error 0) or fails
// with the errno value `error`.
struct InjectedFault {
  qent::platform::Call call = qent::platform::Call::create;
  int n = 0;
  int error = 0;
};

// "rename:3" (a stop) or "flushFile:1:EIO" (a failure; EIO, ENOSPC and,
// for another process's lock, EWOULDBLOCK are known): false when `text` is
// none of them.
bool parseInjectedFault(const std::string& text, bool stop, InjectedFault& fault);

// Counts the calls by kind and makes the fault at its call. A stop first
// prints "stopped at <kind> <n>, <r> renames made" on standard error, then
// ends the process at once with kStoppedStatus (no destructor, no flush of
// any stream, as a kill: POSIX _exit, Windows TerminateProcess); a failure
// prints "failed <kind> <n>" and lets the process go on. With a
// `powerLoss` journal, shown every call that goes ahead, a stop is a power
// loss: the journal is written first. With `shortReads`, every read brings
// back one byte at the most, as a read may.
class FaultInjector : public qent::platform::CallObserver {
public:
  explicit FaultInjector(const InjectedFault& fault, PowerLossJournal* powerLoss = nullptr, bool shortReads = false)
      : fault_(fault), powerLoss_(powerLoss), shortReads_(shortReads) {}
  int before(qent::platform::Call call, const std::string& name, int descriptor) override;
  std::size_t readable(int, std::size_t size) override { return shortReads_ ? 1 : size; }

private:
  InjectedFault fault_;
  PowerLossJournal* powerLoss_;
  bool shortReads_;
  int counts_[kCallKinds] = {};
};

}  // namespace qent_test
