#pragma once

// State and helpers shared by the exported functions.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "interface/api/qent_api.h"

class AppConfiguration;
class PlanManagerEngine;
class ReportHandler;

namespace qent {
class HeldOutputs;
}

namespace qent_api {

class SpiceErrorFile;

// The stepped session, process-wide; it exists while `logger` is set.
struct StepSession {
  ReportHandler* logger = nullptr;
  PlanManagerEngine* plm = nullptr;
  AppConfiguration* appConfig = nullptr;
  // Made once the session is read: the toolkit's errors of the session,
  // written at qent_close.
  SpiceErrorFile* spiceErrors = nullptr;
  // The initialisation answered true: only then may the session run.
  bool ready = false;
  // The two files the last qent_writeFiles wrote, which no JSON log may replace.
  std::vector<std::string> exported;
  // What the last qent_executeStep left: the export writes only a plan that
  // an execution answering true made.
  enum class Execution { none, failed, succeeded };
  Execution lastExecution = Execution::none;
};
StepSession& session();

class CallGuard;

char* allocateCharFromStr(const std::string& text);
std::string JSON_stringyfy(bool isSuccessfull, const nlohmann::json& log);
// The step result as a block the host frees with free().
char* stepResult(bool isSuccessfull, const nlohmann::json& log);
// The answer of a step function called while no session exists.
char* notInitialisedAnswer();
// Reports an error of the boundary through the handler (or a temporary one)
// when it can; a failure of the reporting itself is swallowed, so that the
// boundary's last handlers never throw.
void reportQuietly(const std::string& text, ReportHandler* handler) noexcept;
// Whether every output the call wrote was written whole: a file that could
// not be was reported when it failed; a count above zero is an ERROR, and
// fails the call.
bool outputsWritten(ReportHandler& handler);
// Whether every file the call read (the readers' files, the kernels) is still
// what it was when it was read; each that is not is an ERROR naming it and
// what changed, and fails the call. A file a stepped session read only at its
// initialisation and keeps in memory (the session file) fails nothing: its
// change is a WARNING.
// Each file whose reading failed (ReadFailures) is an ERROR too, and fails
// the call (inputsReadWhole).
bool inputsUnchanged(ReportHandler& handler);
// Whether every read of the call's inputs went to the end of its file: each
// file whose reading failed or ended short of its size at the open is an
// ERROR naming it and the system's reason, and fails the call.
bool inputsReadWhole(ReportHandler& handler);
// Puts the call's held outputs in place when its answer allows it (its
// inputs unchanged, its callback not thrown), else drops them; the failures
// of putting them in place are reported through the handler.
void settleHeldOutputs(qent::HeldOutputs& held, bool answerAllows, ReportHandler& handler);
// Drops the call's held outputs (the call fails); when there were any, an
// INFO names them as not put in place, since their writers' lines (".. file
// generated", "Overwriting the file") told them as written.
void dropHeldOutputs(qent::HeldOutputs& held, ReportHandler& handler);
// A call of `name` made from inside a run (from the host callback) is
// refused and leaves the run as it was: its ERROR is printed and joins the
// process-wide log, and never goes to the host callback, whose next message
// would call again.
void reportInsideRun(const char* name) noexcept;
// The step result of such a refused call: false and its one record, the
// process-wide log left to the run.
char* insideRunAnswer(const char* name) noexcept;
// A call of `name` from another process than the library's (a forked one)
// is refused and touches nothing: its ERROR is printed only, since even the
// process-wide log may be in the middle of a change the fork cut short.
void reportOtherProcess(const CallGuard& guard, const char* name) noexcept;
// The step result of such a refused call: false and its one record.
char* otherProcessAnswer(const CallGuard& guard, const char* name) noexcept;
// The step result when even reporting failed: false and no log; null when no
// memory is left.
char* lastResortAnswer() noexcept;
// A version text as a block the host frees; null when it cannot be made.
char* versionText(std::string (*getter)()) noexcept;

}  // namespace qent_api
