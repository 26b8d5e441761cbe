#pragma once

#include <string>

// The platform calls of the plugin library loader, over the library's
// platform layer (platform/SharedLibraries.h), which holds each system's form:
// dlopen on Linux; on Windows LoadLibraryW (the name converted from UTF-8),
// or for a name with a folder LoadLibraryExW, which finds its DLLs beside it;
// the macOS form differs from the Linux one in the file name
// ("lib" + name + ".dylib").
namespace yrkng::platform {

std::string libraryFileName(const std::string& name);
// Null when the library cannot be opened.
void* openLibraryFile(const std::string& fileName);
// True when the library was closed.
bool closeLibrary(void* handle);
// The address of an exported symbol of an open library, or null.
void* findSymbol(void* handle, const char* symbol);
// The text of the last failure of this thread's open or close; `name` is the
// plain library name (the Windows form quotes it).
std::string lastLibraryError(const std::string& name);

}  // namespace yrkng::platform
