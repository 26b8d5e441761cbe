#include "YRK/YRKNG/src/Core/PluginLibraryPlatform.h"

#include "platform/SharedLibraries.h"

namespace yrkng::platform {

namespace {

// The code GetLastError gives on Windows for a library file that is not found.
constexpr unsigned long kModuleNotFound = 126;

}  // namespace

std::string libraryFileName(const std::string& name) { return qent::platform::sharedLibraryFileName(name); }

void* openLibraryFile(const std::string& fileName) { return qent::platform::openLibrary(fileName, false); }

bool closeLibrary(void* handle) { return qent::platform::closeLibrary(handle); }

void* findSymbol(void* handle, const char* symbol) { return qent::platform::librarySymbol(handle, symbol); }

std::string lastLibraryError(const std::string& name) {
  const qent::platform::LibraryFailure failure = qent::platform::lastLibraryFailure(libraryFileName(name));
  // dlerror's text, which names the file; Windows tells a code alone.
  if (failure.code == 0) return failure.text;
  if (failure.code == kModuleNotFound) return "Library could not be found: " + name;
  return "Unknown error: System Error (see MSDN System Error Codes) : " + std::to_string(failure.code);
}

}  // namespace yrkng::platform
