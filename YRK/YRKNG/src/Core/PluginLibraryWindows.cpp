#include "YRK/YRKNG/src/Core/PluginLibraryPlatform.h"

#include "outputfile/PlatformFiles.h"

namespace yrkng::platform {

namespace {

// The code GetLastError gives for a library file that is not found.
constexpr unsigned long kModuleNotFound = 126;

}  // namespace

std::string libraryFileName(const std::string& name) { return qent::platform::sharedLibraryFileName(name); }

// The name is UTF-8, as every path of the library: the system's loader gets
// it in UTF-16 (a byte-by-byte widening would turn each letter outside ASCII
// into two others).
void* openLibraryFile(const std::string& fileName) { return qent::platform::openLibrary(fileName, false); }

bool closeLibrary(void* handle) { return qent::platform::closeLibrary(handle); }

void* findSymbol(void* handle, const char* symbol) { return qent::platform::librarySymbol(handle, symbol); }

std::string lastLibraryError(const std::string& name) {
  const unsigned long code = qent::platform::lastLibraryFailure().code;
  if (code == kModuleNotFound) return "Library could not be found: " + name;
  return "Unknown error: System Error (see MSDN System Error Codes) : " + std::to_string(code);
}

}  // namespace yrkng::platform
