#pragma once

#include <filesystem>
#include <string>

class EngineFactory;

namespace qent_fuzz {

// What a session does before it steps time: the session file read, checked,
// the engines it configures initialised (every input they read at start) and
// the timelines loaded, with the plan manager made by `factory`. Messages are
// dropped; the process-wide message record is emptied first, so that nothing
// piles up over millions of runs. True when every step succeeded and no error
// or fatal message was given.
bool runSession(const std::filesystem::path& root, const std::filesystem::path& sessionFile,
                const EngineFactory& factory);

// The demo's session file (examples/demo/session.json) narrowed to one engine,
// written into the workspace as "session.json": the other engine's section
// left out, the inputs of the folder "attitude" (the pointing timeline under
// `timelineKey`) or "instrument", the outputs in "output", no messages.
void writeAttitudeSession(const std::string& timelineKey, const std::string& timeline);
void writeExperimentSession(const std::string& timeline, const std::string& observations,
                            const std::string& events);

// The session file alone: read and checked, no engine started; true as for
// runSession.
bool readSession(const std::filesystem::path& root, const std::filesystem::path& sessionFile);

}  // namespace qent_fuzz
