#include <dlfcn.h>

#include "YRK/YRKNG/src/Core/PluginLibraryPlatform.h"

namespace yrkng::platform {

std::string libraryFileName(const std::string& name) { return "lib" + name + ".so"; }

void* openLibraryFile(const std::string& fileName) { return dlopen(fileName.c_str(), RTLD_LAZY); }

bool closeLibrary(void* handle) { return dlclose(handle) == 0; }

void* findSymbol(void* handle, const char* symbol) { return dlsym(handle, symbol); }

std::string lastLibraryError(const std::string&) {
  const char* text = dlerror();
  return text ? text : "";
}

}  // namespace yrkng::platform
