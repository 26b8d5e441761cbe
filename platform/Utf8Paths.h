#pragma once

#include <filesystem>
#include <string>

// Paths are the library's narrow texts, in UTF-8 on both systems (a session
// file is JSON, whose texts are UTF-8): the Windows form converts them to
// UTF-16 once, in the platform layer, for the system's wide calls, and
// nothing else in the library reads a path in the ANSI code page. A name in
// the long form ("\\?\C:\...") is resolved there too (resolvedLongForm),
// whoever joined it with '/'.
namespace qent::platform {

// A path from its UTF-8 text, and back. Every std::filesystem::path the
// library builds from a text comes from here: on Windows the standard one
// widens a narrow text byte by byte (each byte one character) while its
// string() encodes UTF-8, so a name outside ASCII would not come back as it
// went in.
// (A path so built gives its UTF-8 text back through string() too with this
// toolchain, whose libstdc++ encodes UTF-8 on Windows; utf8FromPath says so
// wherever a path leaves for a text that is not a message.)
std::filesystem::path pathFromUtf8(const std::string& text);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace qent::platform
