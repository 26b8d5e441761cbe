#pragma once

#include <map>
#include <string>

#include "YRK/YRKNG/src/Core/Singleton.h"

namespace yrkng {

// The one place that opens and closes plugin libraries. A library is asked for
// by its plain name, as the definition files write it; the loader builds the
// platform's file name ("lib" + name + ".so" on Linux), opens it through the
// dynamic loader's own search, and caches the handle under the plain name.
// Finding the factory symbol in it is the caller's business.
class LibraryLoader : public Singleton<LibraryLoader> {
public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::LibraryLoader;

  LibraryLoader() = default;
  ~LibraryLoader() override;
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // The handle of the library, opened first when not yet open; null when it
  // cannot be opened (getErrorMessage says why). A cached handle leaves the
  // error text as it was.
  void* getLibraryHandle(const std::string& name);
  // Closes and forgets the library; true also for a name never opened. False,
  // with the error text set and the entry kept, when the platform refuses.
  bool unloadLibrary(const std::string& name);
  std::string getErrorMessage() const { return errorText_; }

  // Only letters, digits, '_', '-' and '.' may form a plain name: the name
  // comes from definition files and must not reach a file outside the
  // loader's search (no separators, no absolute paths).
  static bool isValidLibraryName(const std::string& name);
  // The line written to the standard error stream when the destructor cannot
  // close a library, bounded to 5000 bytes with its end of line.
  static std::string closeFailureLine(const std::string& name, const std::string& reason);

private:
  void* openLibrary(const std::string& name);

  std::map<std::string, void*> libraries_;
  std::string errorText_;
};

}  // namespace yrkng
