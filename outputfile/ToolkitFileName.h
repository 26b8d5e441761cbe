#pragma once

#include <string>

namespace qent {

// A name under which the SPICE toolkit's narrow C calls (which read a name
// in the ANSI code page on Windows) reach the file `name`: the name itself
// when it is ASCII, or on Linux; else the file's short 8.3 form, or for a
// file not created yet its folder's short form followed by its own name when
// that name is ASCII. Empty when there is no such name, also when the only
// short form reaches another entry: a volume may give two entries one short
// name, which reaches one of them alone.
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
