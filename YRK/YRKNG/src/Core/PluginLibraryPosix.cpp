#include "YRK/YRKNG/src/Core/PluginLibraryPlatform.h"

#include "outputfile/PlatformFiles.h"

namespace yrkng::platform {

std::string libraryFileName(const std::string& name) { return qent::platform::sharedLibraryFileName(name); }

void* openLibraryFile(const std::string& fileName) { return qent::platform::openLibrary(fileName, false); }

bool closeLibrary(void* handle) { return qent::platform::closeLibrary(handle); }

void* findSymbol(void* handle, const char* symbol) { return qent::platform::librarySymbol(handle, symbol); }

std::string lastLibraryError(const std::string&) { return qent::platform::lastLibraryFailure().text; }

}  // namespace yrkng::platform
