#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace yrkng
