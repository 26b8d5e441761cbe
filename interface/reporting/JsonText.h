#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qent {

// Serialisations of the texts handed to the host and of the log files. Bytes
// that are not valid UTF-8 (a Latin-1 path in a message, say) are replaced
// instead of failing, so a log is never lost to one bad character.
std::string compactJson(const nlohmann::json& value);
std::string indentedJson(const nlohmann::json& value);

}  // namespace qent
