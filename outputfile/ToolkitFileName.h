#pragma once

#include <string>

namespace qent {

// A name under which the SPICE toolkit's narrow C calls (which read a name
// in the ANSI code page on Windows) reach the file `name`: the name itself
// when it is ASCII, or on Linux; else the file's short 8.3 form, or for a
// file not created yet its folder's short form followed by its own name when
// that name is ASCII. Empty when there is no such name.
std::string toolkitFileName(const std::string& name);

}  // namespace qent
