#pragma once

#include <string>
#include <vector>

struct sessionConfiguration_s;

namespace qent_api {

// What of the session reports to the host callback during a one-shot run:
// its external constraints, whose checks the host answers, and its CALLBACK
// data packs. Without a registered callback these would go unchecked and
// unsent without a word, so the run is refused: the ERROR naming them, or
// empty when the session needs no callback.
std::string missingCallbackRefusal(const sessionConfiguration_s& session);

// What of the session a stepped session leaves unused, one WARNING text
// each: it asks the host callback nothing, so the external constraints go
// unchecked, and it attaches no output subscribers, so no data pack (CSV or
// CALLBACK) is produced and none of the CSV outputs the session names
// (simulation data, solar arrays, antenna, mass-memory files, power) is
// written. Empty when the session names none.
std::vector<std::string> steppedSessionUnused(const sessionConfiguration_s& session);

}  // namespace qent_api
