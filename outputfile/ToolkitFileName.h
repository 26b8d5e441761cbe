#pragma once

#include <string>

namespace qent {

// A name under which the SPICE toolkit's narrow C calls (which read a name
// in the ANSI code page on Windows) reach the file `name`: the name itself
// when it is ASCII, or on Linux; else the path with each name outside ASCII
// replaced by its short 8.3 name, its ASCII names kept as written, or for a
// file not created yet the same of the deepest folder above it that is
// there, followed by the ASCII names below it. Empty when there is no such
// name, also when a short name reaches another entry: a volume may give two
// entries one short name, which reaches one of them alone.
std::string toolkitFileName(const std::string& name);
// The short 8.3 form that toolkitFileName could not take for `name` because
// it reaches another entry, for the refusal's reason; empty when that is not
// why there is no name (or there is one).
std::string sharedShortForm(const std::string& name);
// Why the toolkit has no name for `name`, the folder's own words `unreachable`
// ("... holds letters outside ASCII and has no short 8.3 form") unless a
// short form reaches another entry: "the short 8.3 form "<form>" reaches
// another entry, which the volume gave the same short name".
std::string toolkitNameRefusal(const std::string& name, const std::string& unreachable);

}  // namespace qent
