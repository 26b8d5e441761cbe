#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/PluginApi/IPluginHelpers.h"

// The steps of loading a plugin library that the three plugin interfaces
// share: every open and close goes through the core's LibraryLoader, which
// takes plain names only and keeps each library under its name.

namespace yrkng {

// The factory `symbol` of `library`, opened through the loader first. Null
// when the library cannot be opened (the reason is listed as "Cannot open
// library <name> because: <reason>" and `opened` is false) or does not export
// the symbol (`opened` true; the caller words that message).
void* findPluginFactory(const std::string& library, const char* symbol, bool& opened);

// Asks the loader to unload each name in turn; a refusal is listed with the
// loader's reason and the other names still go.
void unloadPluginLibraries(const std::vector<std::string>& names);

// "Invalid API Version <found> used to compile library<library>, expected  <expected>"
// with the words in their "v1.0.0r9" form.
std::string invalidVersionText(std::uint32_t found, const std::string& library, std::uint32_t expected);

// False, after an error, when no plugin is being loaded: a function
// registered then would have no object to be called on.
bool registeringPlugin(const void* current, const std::string& function, const IPluginLogger& logger);

// A new plugin object from the factory `symbol` of `library`, or null after
// one message: the open failure, `missingFactory` when the symbol is absent,
// or "Could not create library instance <library>, failure in constructor".
template <typename Plugin>
Plugin* createPlugin(const std::string& library, const char* symbol, const std::string& missingFactory,
                     const IPluginLogger& logger) {
  typedef Plugin* (*Factory_t)();
  bool opened = false;
  auto factory = reinterpret_cast<Factory_t>(findPluginFactory(library, symbol, opened));
  if (!opened) return nullptr;
  if (factory == nullptr) {
    logger.logError(missingFactory);
    return nullptr;
  }
  Plugin* plugin = factory();
  if (plugin == nullptr) logger.logError("Could not create library instance " + library + ", failure in constructor");
  return plugin;
}

// Accepts a plugin whose version word is `expected`: `keep(plugin)` records
// it (and its library) before it registers with `api` while `current` names
// it, since what it registers points at it. A refused plugin is deleted
// (nothing else would). An exception from its registration is logged and
// answers false rather than leaving the definition-file reader mid-line.
template <typename Plugin, typename Api, typename Keep>
bool adoptPlugin(Plugin* plugin, std::uint32_t expected, const std::string& library, Api* api, Plugin*& current,
                 const IPluginLogger& logger, Keep keep) {
  const std::uint32_t version = plugin->getApiVersion();
  if (version != expected) {
    logger.logError(invalidVersionText(version, library, expected));
    delete plugin;
    return false;
  }
  keep(plugin);
  current = plugin;
  bool registered = true;
  try {
    plugin->registerApi(api);
  } catch (const std::exception& error) {
    logger.logError("Critical Failure during plugin " + library + " registration: " + error.what());
    registered = false;
  }
  current = nullptr;
  return registered;
}

}  // namespace yrkng
