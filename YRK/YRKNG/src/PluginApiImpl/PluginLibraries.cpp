#include "YRK/YRKNG/src/PluginApiImpl/PluginLibraries.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"
#include "YRK/YRKNG/src/Core/LibraryLoader.h"
#include "YRK/YRKNG/src/Core/PluginLibraryPlatform.h"
#include "YRK/YRKNG/src/PluginApi/PluginVersion.h"

namespace yrkng {

void* findPluginFactory(const std::string& library, const char* symbol, bool& opened) {
  LibraryLoader* loader = LibraryLoader::Instance();
  void* handle = loader->getLibraryHandle(library);
  opened = handle != nullptr;
  if (handle == nullptr) {
    IRReportErrorString2(YRK_SEVERITY_ERROR, 0, "Cannot open library %s because: %s", library.c_str(),
                         loader->getErrorMessage().c_str());
    return nullptr;
  }
  return platform::findSymbol(handle, symbol);
}

void unloadPluginLibraries(const std::vector<std::string>& names) {
  if (names.empty()) return;
  LibraryLoader* loader = LibraryLoader::Instance();
  for (const std::string& name : names)
    if (!loader->unloadLibrary(name))
      IRReportErrorString2(YRK_SEVERITY_ERROR, 0, "Cannot unload library %s because: %s", name.c_str(),
                           loader->getErrorMessage().c_str());
}

std::string invalidVersionText(std::uint32_t found, const std::string& library, std::uint32_t expected) {
  return "Invalid API Version " + pluginVersionText(found) + " used to compile library" + library + ", expected  " +
         pluginVersionText(expected);
}

bool registeringPlugin(const void* current, const std::string& function, const IPluginLogger& logger) {
  if (current == nullptr)
    logger.logError("Plugin function " + function + " can only be registered while its library is loaded");
  return current != nullptr;
}

}  // namespace yrkng
