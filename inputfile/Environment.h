#pragma once

#include <optional>
#include <string>

// The environment variables the library reads, all through one door, so that
// one rule decides which of them a program may take.
namespace qent {

// The value (UTF-8) of the environment variable `name` as the library takes
// it: none when it is not set, and none in a program that runs with rights
// its caller does not have (set-user-ID), whose environment that caller
// chose: a data folder or a lock wait named there would be someone else's
// word.
std::optional<std::string> environmentVariable(const std::string& name);

}  // namespace qent
