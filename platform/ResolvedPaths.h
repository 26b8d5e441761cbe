#pragma once

#include <string>
#include <system_error>

// A path's text resolved from the working folder, and through the links of
// the file system, as std::filesystem resolves it on each system (on
// Windows mingw's forms, built on GetFullPathNameW): the one place the
// library asks for these. Texts in and out are UTF-8 (pathFromUtf8,
// utf8FromPath); a failure is the standard's std::error_code (on Windows the
// system's own code), its result then the standard's too.
namespace qent::platform {

// `path` from the working folder, as std::filesystem::absolute makes it:
// itself when the standard reads it as absolute, else joined to the working
// folder (POSIX keeps its "." and ".."; Windows resolves them). It fails when
// the working folder is gone, and with libstdc++ for an empty path. The standard sees
// no root in a Windows share or the system's long form: "\\srv\share\x" comes
// back on the working folder's drive ("Z:\srv\share\x"), "\\?\C:\x" as
// "Z:\?\C:\x". A caller that may hold one takes it as it stands
// (isAbsolutePath, isLongForm). The form without `error` throws the
// standard's std::filesystem::filesystem_error ("cannot make absolute path").
std::string absolutePath(const std::string& path, std::error_code& error);
std::string absolutePath(const std::string& path);
// `path` absolute, its "." and ".." resolved and its links followed, as
// std::filesystem::canonical: each of its names must be there. On Windows a
// drive letter stays as the system resolves it, and a path without one
// ("\dir", "dir") takes the working folder's drive ("C:\dir\file").
std::string canonicalPath(const std::string& path, std::error_code& error);
// The same of the part of `path` that is there, the rest joined to it as
// written and lexically normal, as std::filesystem::weakly_canonical: the
// place of a file whose folder is not there yet.
std::string weaklyCanonicalPath(const std::string& path, std::error_code& error);

}  // namespace qent::platform
