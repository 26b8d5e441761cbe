#pragma once

#include <string>

// The platform calls of the plugin library loader. Each build compiles one
// implementation of these four functions: PluginLibraryPosix.cpp (dlopen) for
// Linux; the macOS form differs in the file name ("lib" + name + ".dylib") and
// the Windows form in all four (name + ".dll", LoadLibraryW with the name
// widened byte by byte, FreeLibrary, and the texts "Library could not be
// found: " + name for error 126, else "Unknown error: System Error (see MSDN
// System Error Codes) : " + the code).
namespace yrkng::platform {

std::string libraryFileName(const std::string& name);
// Null when the library cannot be opened.
void* openLibraryFile(const std::string& fileName);
// True when the library was closed.
bool closeLibrary(void* handle);
// The text of the last failure of this thread's open or close; `name` is the
// plain library name (the Windows form quotes it).
std::string lastLibraryError(const std::string& name);

}  // namespace yrkng::platform
